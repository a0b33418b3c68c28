#include "diagram/commands/SharedEditCommands.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "diagram/commands/TAttrCmd.h"
#include "diagram/dialogs/TIconEditor.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/view/TMultiView.h"
#include "platform/Clipboard.h"
#include "runtime/dialogs/EditControls.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>

bool CanDoSharedEditCommand(const TMultiView &view, CommandNumber number)
{
    switch (number) {
    case kPropertiesCommand:
        return view.MultiDoc && view.MultiDoc->SingleSelected && view.MultiDoc->SelectedShape;
    case kIconManagerCommand:
        return view.MultiDoc != nullptr;
    default:
        return false;
    }
}

bool DoSharedEditCommand(TMultiView &view, CommandNumber number)
{
    if (!CanDoSharedEditCommand(view, number))
        return false;
    if (number == kIconManagerCommand) {
        ManageIcons(view.Doc());
        return true;
    }
    auto command = std::make_unique<TAttrCmd>(number, &view);
    if (App) {
        App->PostCommand(std::move(command));
    } else {
        command->Doit();
        if (command->fDoneIt)
            command->Commit();
    }
    return true;
}

void InstallCommentMenu(QPlainTextEdit *memo)
{
    if (!memo)
        return;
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
    memo->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(memo, &QWidget::customContextMenuRequested, memo, [memo, menu](const QPoint &at) {
        const bool selection = memo->textCursor().hasSelection();
        for (QAction *action : menu->actions()) {
            const int tag = action->data().toInt();
            action->setEnabled(tag == kSelectAllCmd || ((tag == kCutCmd || tag == kCopyCmd) && selection)
                               || (tag == kPasteCmd && platform::clipboardHasText()));
        }
        menu->popup(memo->mapToGlobal(at));
    });
}
