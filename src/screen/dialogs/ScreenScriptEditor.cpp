/*
 * Builds a plain-text script editor with a context menu made from one table, and converts between
 * text stored with bars and text shown in lines. Each menu action carries its command number to a
 * dispatcher, which shifts lines, pastes a template, opens the tag dialog or hands the number to
 * the shared edit commands. The template place is captured when the menu is built, so it stays
 * fixed for that editor.
 */
#include "screen/dialogs/ScreenScriptEditor.h"

#include "dictionary/commands/DictionaryCommands.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"
#include "runtime/dialogs/EditControls.h"
#include "runtime/dialogs/ScriptTagReference.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QMenu>
#include <QPlainTextEdit>

#include <array>

namespace {

struct MenuItem {
    const char *caption;
    CommandNumber command;
    const char *shortcut;
};

// Command 0 marks a separator, and a null shortcut leaves the item without a key of its own. The
// count must match the rows: with fewer than 12, the zeroed remainder would come out as extra
// separators.
const std::array<MenuItem, 12> kMenu{{
    {"Undo", kUndoCmd, nullptr},
    {"Cu&t", kCutCmd, "Ctrl+X"},
    {"&Copy", kCopyCmd, "Ctrl+C"},
    {"&Paste", kPasteCmd, "Ctrl+V"},
    {"", 0, nullptr},
    {"Select &All", kSelectAllCmd, nullptr},
    {"Align", 900, nullptr},
    {"Shift &Left", 901, "Ctrl+["},
    {"Shift &Right", 902, "Ctrl+]"},
    {"", 0, nullptr},
    {"Paste &Template", 857, nullptr},
    {"&Insert Script Tag...", 905, nullptr},
}};

void runCommand(QPlainTextEdit *editor, CommandNumber command, ScriptTemplatePlace templatePlace)
{
    switch (command) {
    case 900:
    case 901:
    case 902:
        ShiftSelectedLines(editor, command);
        break;
    case 857: {
        TDataDoc *dictionary = CurrentDictionary();
        std::string text;
        // With no dictionary, or when ChooseTemplate returns false, the script is left untouched.
        if (!dictionary || !ChooseTemplate(*dictionary, text))
            break;
        const QString lines = BarsToLines(text).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        // Inserting replaces only the selection, while setPlainText replaces the whole script and
        // also resets the undo history.
        if (templatePlace == ScriptTemplatePlace::AtCaret)
            editor->insertPlainText(lines);
        else
            editor->setPlainText(lines);
        break;
    }
    case 905:
        ShowInsertTagDialog(editor);
        break;
    default:
        DoEditCommand(command, editor);
        break;
    }
}

} // namespace

QString BarsToLines(const std::string &stored)
{
    QString shown = platform::fromCp1252(stored);
    shown.replace(QLatin1Char('|'), QLatin1Char('\n'));
    return shown;
}

// Carriage returns are dropped before line feeds become bars, so "a\r\nb" is stored as "a|b" and
// not with a stray character. A bar already in the text reads back as a line break.
std::string LinesToBars(const QString &shown)
{
    QString stored = shown;
    stored.remove(QLatin1Char('\r'));
    stored.replace(QLatin1Char('\n'), QLatin1Char('|'));
    return platform::toCp1252(stored);
}

QPlainTextEdit *MakeScreenScriptEditor(QWidget *parent, ScriptTemplatePlace templatePlace)
{
    auto *editor = new QPlainTextEdit(parent);
    editor->setObjectName(QStringLiteral("CalculationsEdit"));
    editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *menu = new QMenu(editor);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    for (const MenuItem &item : kMenu) {
        if (item.command == 0) {
            menu->addSeparator();
            continue;
        }
        QAction *action = menu->addAction(QString::fromLatin1(item.caption));
        action->setData(item.command);
        if (item.shortcut) {
            action->setShortcut(QKeySequence(QString::fromLatin1(item.shortcut)));
            // The shortcut belongs to the widget that holds the action, so the action is also
            // added to the editor. It then fires only while this editor has the focus.
            action->setShortcutContext(Qt::WidgetShortcut);
            editor->addAction(action);
        }
        const CommandNumber command = item.command;
        QObject::connect(action, &QAction::triggered, editor,
                         [editor, command, templatePlace] { runCommand(editor, command, templatePlace); });
    }
    QObject::connect(editor, &QWidget::customContextMenuRequested, editor, [editor, menu](const QPoint &at) {
        const bool selection = editor->textCursor().hasSelection();
        for (QAction *action : menu->actions()) {
            // Separators carry no data, so they read as 0 and match none of the cases below.
            const int command = action->data().toInt();
            if (command == kCutCmd || command == kCopyCmd)
                action->setEnabled(selection);
            else if (command == kPasteCmd)
                action->setEnabled(!QApplication::clipboard()->text().isEmpty());
        }
        menu->popup(editor->viewport()->mapToGlobal(at));
    });
    return editor;
}
