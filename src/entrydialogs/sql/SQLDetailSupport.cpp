/*
 * Converts texts between the dictionary's form (Windows-1252, CR line ends) and Qt's (Unicode, LF
 * line ends), and gives code boxes an edit menu and dialogs their messages. The box functions come
 * in pairs: SetBoxText turns stored line ends into LF and BoxText turns them back into CR.
 * Messages pass through the global LastError and CustomMessage, which are set just before the
 * message is shown.
 */
#include "entrydialogs/sql/SQLDetailSupport.h"
#include "platform/CharacterReferences.h"

#include "app/core/AppGlobals.h"
#include "dictionary/commands/DictionaryCommands.h"
#include "dictionary/model/TDDEntry.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/EditControls.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>

namespace sqldetail {

QString toQ(const std::string &text)
{
    return platform::fromCp1252(text);
}

std::string fromQ(const QString &text)
{
    return platform::toCp1252(text);
}

std::string cutTo(const std::string &text, std::size_t length)
{
    return platform::cutCp1252(text, length); // never half a letter held as a reference
}

void SetBoxText(QPlainTextEdit *box, const std::string &text)
{
    std::string shown;
    shown.reserve(text.size());
    // The CR of a CR LF pair is skipped and its LF kept, while a lone CR becomes LF. "A\r\nB\rC"
    // is thus shown as three lines without an empty one between A and B.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        shown += text[i] == '\r' ? '\n' : text[i];
    }
    box->setPlainText(toQ(shown));
}

std::string BoxText(const QPlainTextEdit *box)
{
    std::string text = fromQ(box->toPlainText());
    for (char &c : text)
        if (c == '\n')
            c = '\r';
    return text;
}

std::string BoxLine(const QPlainTextEdit *box)
{
    std::string text = fromQ(box->toPlainText());
    for (char &c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    return text;
}

std::string MemberOf(const std::string &entryName)
{
    const std::size_t q = FirstQualifier(entryName);
    return q == std::string::npos ? entryName : entryName.substr(q + 1);
}

QMenu *AttachEditMenu(QPlainTextEdit *box, const char *menuName, bool withUndo)
{
    auto *menu = new QMenu(box);
    menu->setObjectName(menuName);
    struct Item {
        const char *caption;
        int tag;
    };
    const Item items[] = {{"Undo", kUndoCmd},      {"Cu&t", kCutCmd}, {"&Copy", kCopyCmd},
                          {"&Paste", kPasteCmd},   {nullptr, 0},      {"Select &All", kSelectAllCmd},
                          {"Paste &Template", 857}};
    // The separator has no caption and is handled before the tag is looked at.
    for (const Item &item : items) {
        if (!item.caption) {
            menu->addSeparator();
            continue;
        }
        if (item.tag == kUndoCmd && !withUndo)
            continue;
        QAction *action = menu->addAction(item.caption);
        action->setData(item.tag);
        const int tag = item.tag;
        // With box as context object the connection ends when the box is destroyed, so the
        // captured pointer is not used after that. The dictionary is looked up at the click, since
        // another may be current by then.
        QObject::connect(action, &QAction::triggered, box, [box, tag] {
            if (tag != 857) {
                DoEditCommand(CommandNumber(tag), box);
                return;
            }
            TDataDoc *dictionary = CurrentDictionary();
            std::string text;
            if (!dictionary || !ChooseTemplate(*dictionary, text))
                return;
            std::string shown;
            for (std::size_t i = 0; i < text.size(); ++i) {
                if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                    continue;
                shown += text[i] == '\r' ? '\n' : text[i];
            }
            // Inserting through the cursor replaces the selection, if there is one, and can be
            // undone.
            box->textCursor().insertText(toQ(shown));
        });
    }
    // Selection and clipboard change between openings, so Cut, Copy and Paste are enabled afresh
    // each time.
    QObject::connect(menu, &QMenu::aboutToShow, box, [box, menu] {
        const bool selection = box->textCursor().hasSelection();
        const QMimeData *clip = QGuiApplication::clipboard() ? QGuiApplication::clipboard()->mimeData() : nullptr;
        for (QAction *action : menu->actions()) {
            const int tag = action->data().toInt();
            if (tag == kCutCmd || tag == kCopyCmd)
                action->setEnabled(selection);
            else if (tag == kPasteCmd)
                action->setEnabled(clip && clip->hasText());
        }
    });
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(box, &QWidget::customContextMenuRequested, box,
                     [box, menu](const QPoint &at) { menu->popup(box->viewport()->mapToGlobal(at)); });
    return menu;
}

void ShowMessage(MessageNumber number)
{
    LastError = number;
    ShowLastError();
    // Cleared so that later code testing LastError does not take a shown message for a new
    // failure.
    LastError = 0;
}

void ShowText(const std::string &text)
{
    CustomMessage = text;
    ShowMessage(kCustomMessage);
}

} // namespace sqldetail
