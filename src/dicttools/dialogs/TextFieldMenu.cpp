/*
 * Builds the edit menu for text fields and catches the Insert and Delete keys for list dialogs.
 * The two functions share no state: the menu reports a chosen command by number, while the key
 * handler calls one of the two callbacks it is given.
 */
#include "dicttools/dialogs/TextFieldMenu.h"

#include "runtime/dialogs/EditCommandNumbers.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>

QMenu *MakeTextFieldMenu(QWidget *owner, bool withPasteTemplate, std::function<void(int)> command)
{
    auto *menu = new QMenu(owner);
    menu->setObjectName("PopupMenu1");
    const struct {
        const char *caption;
        const char *name;
        int tag;
        QKeySequence key;
    } items[] = {
        {"Undo", "UndoCmd", kUndoCmd, {}},
        {"Cu&t", "CutCmd", kCutCmd, QKeySequence(Qt::CTRL | Qt::Key_X)},
        {"&Copy", "CopyCmd", kCopyCmd, QKeySequence(Qt::CTRL | Qt::Key_C)},
        {"&Paste", "PasteCmd", kPasteCmd, QKeySequence(Qt::CTRL | Qt::Key_V)},
        {nullptr, nullptr, 0, {}},
        {"Select &All", "SelectAllCmd", kSelectAllCmd, {}},
        {"Paste &Template", "PasteTemplateCmd", 857, {}},
    };
    for (const auto &item : items) {
        if (!item.caption) {
            menu->addSeparator();
            continue;
        }
        // Only the Paste Template row carries 857, so the flag drops that row and no other.
        if (item.tag == 857 && !withPasteTemplate)
            continue;
        QAction *action = menu->addAction(item.caption);
        action->setObjectName(item.name);
        action->setData(item.tag);
        // Rows with an empty sequence, such as Undo, get no shortcut.
        action->setShortcut(item.key);
        const int tag = item.tag;
        // The callback and the number are captured by value because both the parameter and the
        // table are gone once this function returns.
        QObject::connect(action, &QAction::triggered, owner, [command, tag] { command(tag); });
    }
    return menu;
}

bool HandleInsertDeleteKeys(QEvent *event, const std::function<void()> &insert, const std::function<void()> &remove)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Insert && key != Qt::Key_Delete)
        return false;
    // Claimed before any shortcut or the field's own editing sees it.
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepting the override makes Qt deliver the key as an ordinary KeyPress, and that second
        // event runs the action, so one press acts once.
        event->accept();
        return true;
    }
    if (key == Qt::Key_Insert)
        insert();
    else
        remove();
    return true;
}
