/*
 * Builds a pop-up menu of edit commands for a plain text box and shows it in place of Qt's own
 * context menu. The menu is built once. Which items are enabled is worked out again on each
 * request, just before the menu opens, and a chosen item is passed to DoEditCommand together with
 * the text box.
 */
#include "diagram/dialogs/CommentMenu.h"

#include "platform/Clipboard.h"
#include "runtime/dialogs/EditCommandNumbers.h"
#include "runtime/dialogs/EditControls.h"
#include "runtime/records/QvTypes.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>

void InstallCommentMenu(QPlainTextEdit *memo)
{
    if (!memo)
        return;
    // The memo is the parent, so the menu is destroyed with it and the lambdas' pointers stay
    // valid.
    auto *menu = new QMenu(memo);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    struct Item {
        const char *name;
        const char *caption;
        CommandNumber tag;
    };
    const Item items[] = {{"CutCmd", "Cu&t", kCutCmd},
                          {"CopyCmd", "&Copy", kCopyCmd},
                          {"PasteCmd", "&Paste", kPasteCmd},
                          {"SelectAllCmd", "Select &All", kSelectAllCmd}};
    for (const Item &item : items) {
        QAction *action = menu->addAction(QString::fromLatin1(item.caption));
        action->setObjectName(QString::fromLatin1(item.name));
        action->setData(item.tag);
        QObject::connect(action, &QAction::triggered, memo, [memo, tag = item.tag] { DoEditCommand(tag, memo); });
    }
    // Without this policy Qt shows its standard menu and customContextMenuRequested is not
    // emitted.
    memo->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(memo, &QWidget::customContextMenuRequested, memo, [memo, menu](const QPoint &at) {
        const bool selection = memo->textCursor().hasSelection();
        for (QAction *action : menu->actions()) {
            const int tag = action->data().toInt();
            action->setEnabled(tag == kSelectAllCmd || ((tag == kCutCmd || tag == kCopyCmd) && selection)
                               || (tag == kPasteCmd && platform::clipboardHasText()));
        }
        // The signal gives widget coordinates, while popup needs screen coordinates.
        menu->popup(memo->mapToGlobal(at));
    });
}
