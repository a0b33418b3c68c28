/*
 * Edits a block of text in a modal window and hands it back with CR line ends.
 * EditTextInScriptEdit drives the whole trip: SetText converts the text for the Qt editor, the
 * dialog runs, and Text converts it back after OK. Menu choices and shortcuts both arrive at
 * CmdClick as a command number from kMenu, and it passes the work to shared edit helpers or
 * inserts a template. The editor's cursor is the state they share, and Find also starts from it
 * and moves it.
 */
#include "entrydialogs/codesettings/TScriptEditDlg.h"

#include "app/options/AppOptions.h"
#include "classmodel/generation/ModelDialogRunner.h"
#include "dictionary/commands/DictionaryCommands.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"
#include "runtime/dialogs/EditControls.h"
#include "runtime/dialogs/ScriptTagReference.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include <array>

namespace {

// The name becomes the action's object name, which PopupMenu1Popup compares to decide what to
// enable, so a rename must be made in both places. A null shortcut means none.
struct MenuItem {
    const char *name;
    const char *caption;
    CommandNumber command;
    const char *shortcut;
};

// The context menu; an empty name is a separator.
const std::array<MenuItem, 12> kMenu{{
    {"UndoCmd", "Undo", kUndoCmd, nullptr},
    {"CutCmd", "Cu&t", kCutCmd, "Ctrl+X"},
    {"CopyCmd", "&Copy", kCopyCmd, "Ctrl+C"},
    {"PasteCmd", "&Paste", kPasteCmd, "Ctrl+V"},
    {"", "", 0, nullptr},
    {"SelectAllCmd", "Select &All", kSelectAllCmd, nullptr},
    {"AlignCmd", "Align", 900, nullptr},
    {"ShiftLeftCmd", "Shift &Left", 901, "Ctrl+["},
    {"ShiftRightCmd", "Shift &Right", 902, "Ctrl+]"},
    {"", "", 0, nullptr},
    {"PasteTemplateCmd", "Paste &Template", 857, nullptr},
    {"InsertTagsCmd", "&Insert Script Tag...", 905, nullptr},
}};

} // namespace

TScriptEditDlg::TScriptEditDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ScriptEditDlg"));
    setWindowTitle(QStringLiteral("Script Edit"));
    setMinimumSize(600, 400);
    resize(659, 529);
    auto *layout = new QVBoxLayout(this);
    ScriptMemo = new QPlainTextEdit(this);
    ScriptMemo->setObjectName(QStringLiteral("ScriptMemo"));
    ScriptMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    ScriptMemo->setTabChangesFocus(false);
    ScriptMemo->setFont(QFont(QStringLiteral("Arial"), 8));
    ScriptMemo->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(ScriptMemo, 1);

    auto *row = new QHBoxLayout;
    FindEdit = new QLineEdit(this);
    FindEdit->setObjectName(QStringLiteral("FindEdit"));
    FindBtn = new QPushButton(QStringLiteral("Find"), this);
    FindBtn->setObjectName(QStringLiteral("FindBtn"));
    // Without this, Find would become the default button while it has the focus and take the Enter
    // key from OK.
    FindBtn->setAutoDefault(false);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);
    row->addWidget(FindEdit);
    row->addWidget(FindBtn);
    row->addStretch(1);
    row->addWidget(OKBtn);
    row->addWidget(CancelBtn);
    layout->addLayout(row);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    for (const MenuItem &item : kMenu) {
        // Separators are recognised by command 0, so a real command needs a nonzero number.
        if (item.command == 0) {
            PopupMenu1->addSeparator();
            continue;
        }
        QAction *action = PopupMenu1->addAction(QString::fromLatin1(item.caption));
        action->setObjectName(QString::fromLatin1(item.name));
        if (item.shortcut) {
            action->setShortcut(QKeySequence(QString::fromLatin1(item.shortcut)));
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            // The action must belong to the dialog as well as the menu, so that its keys work
            // while the menu is closed.
            addAction(action);
        }
        const CommandNumber command = item.command;
        connect(action, &QAction::triggered, this, [this, command] { CmdClick(command); });
    }
    connect(ScriptMemo, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // Runs before the menu opens, so that it shows the selection and clipboard as they are
        // now.
        PopupMenu1Popup();
        PopupMenu1->popup(ScriptMemo->viewport()->mapToGlobal(at));
    });
    connect(FindBtn, &QPushButton::clicked, this, [this] { FindBtnClick(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(1); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(2); });
}

void TScriptEditDlg::SetText(const CharBlock &text)
{
    QString shown = platform::fromCp1252(text);
    // Pairs must be replaced before single CRs. The other way round, "a\r\nb" would become
    // "a\n\nb" and gain an empty line.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    ScriptMemo->setPlainText(shown);
}

CharBlock TScriptEditDlg::Text() const
{
    QString text = ScriptMemo->toPlainText();
    // The editor gives its lines back separated by LF, whatever SetText received, so text that
    // came in with CR LF leaves with CR alone.
    text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    return platform::toCp1252(text);
}

void TScriptEditDlg::PopupMenu1Popup()
{
    const bool selection = ScriptMemo->textCursor().hasSelection();
    for (QAction *action : PopupMenu1->actions()) {
        const QString name = action->objectName();
        // The edit commands are told apart by object name. Separators have an empty one and are
        // left alone.
        if (name == QLatin1String("CutCmd") || name == QLatin1String("CopyCmd"))
            action->setEnabled(selection);
        else if (name == QLatin1String("PasteCmd"))
            action->setEnabled(!QApplication::clipboard()->text().isEmpty());
        else if (name != QLatin1String("UndoCmd") && !name.isEmpty())
            action->setEnabled(true);
    }
}

void TScriptEditDlg::CmdClick(CommandNumber command)
{
    switch (command) {
    case kUndoCmd:
    case kCutCmd:
    case kCopyCmd:
    case kPasteCmd:
    case kSelectAllCmd:
        DoEditCommand(command, ScriptMemo);
        break;
    case 900:
    case 901:
    case 902:
        ShiftSelectedLines(ScriptMemo, command);
        break;
    case 857: {
        TDataDoc *dictionary = CurrentDictionary();
        std::string text;
        if (dictionary && ChooseTemplate(*dictionary, text)) {
            QString inserted = platform::fromCp1252(text);
            inserted.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            inserted.replace(QLatin1Char('\r'), QLatin1Char('\n'));
            // Replaces the selection if there is one, otherwise inserts at the cursor.
            ScriptMemo->textCursor().insertText(inserted);
        }
        break;
    }
    case 905:
        ShowInsertTagDialog(ScriptMemo);
        break;
    default:
        break;
    }
}

bool TScriptEditDlg::FindBtnClick()
{
    const QTextCursor cursor = ScriptMemo->textCursor();
    // Starting behind the selection lets repeated clicks step on, since each match is left
    // selected. Looking for "ab" in "abab" from the top selects 0 to 2, then 2 to 4, and the third
    // click beeps.
    const int start = std::max(0, cursor.selectionEnd());
    if (AppOptions)
        AppOptions->FindEdit = platform::toCp1252(FindEdit->text());
    const QString wanted = FindEdit->text().toLower();
    const QString text = ScriptMemo->toPlainText().toLower();
    // An empty search text counts as not found, because indexOf would report a match for it at the
    // start position.
    const int found = wanted.isEmpty() ? -1 : static_cast<int>(text.indexOf(wanted, start));
    if (found < 0) {
        QApplication::beep();
        return false;
    }
    QTextCursor match(ScriptMemo->document());
    match.setPosition(found);
    // Keeping the anchor at the start of the match while the position moves to its end is what
    // selects it.
    match.setPosition(found + static_cast<int>(wanted.size()), QTextCursor::KeepAnchor);
    ScriptMemo->setTextCursor(match);
    ScriptMemo->ensureCursorVisible();
    ScriptMemo->setFocus();
    return true;
}

bool EditTextInScriptEdit(const std::string &caption, CharBlock &text)
{
    TScriptEditDlg dialog;
    dialog.setWindowTitle(platform::fromCp1252(caption));
    dialog.SetText(text);
    // Cancel returns 2, so only a result of 1 counts as OK. On any other result the caller's text
    // stays untouched.
    if (RunModelDialog(dialog) != 1)
        return false;
    text = dialog.Text();
    return true;
}
