/*
 * Shows one entry's notes in a resizable memo dialog with a pop-up edit menu. Run does the whole
 * round trip: it places the window, turns the stored line ends into the editor's, waits for the
 * answer and converts the text back on OK. Menu items carry a command number to CmdClick, which
 * inserts templates itself and passes the other commands to the shared edit handler. Line ends are
 * CR in the stored text and LF in the editor, so text crossing between them has to be converted.
 */
#include "entrydialogs/files/TNotesDlg.h"

#include "dictionary/commands/DictionaryCommands.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/services/DictionaryCommandServices.h"
#include "platform/CodePage.h"
#include "runtime/text/TextMacros.h"
#include "runtime/dialogs/EditControls.h"

#include <QGuiApplication>
#include <QClipboard>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

struct NotesItem {
    // Becomes the action's object name, which PopupMenu1Popup compares to decide whether the item
    // is enabled; a change here has to be made there too.
    const char *name;
    const char *caption;
    int command;
};

constexpr NotesItem kNotesItems[] = {
    {"UndoCmd", "Undo", kUndoCmd},
    {"CutCmd", "Cu&t", kCutCmd},
    {"CopyCmd", "&Copy", kCopyCmd},
    {"PasteCmd", "&Paste", kPasteCmd},
    {"SelectAllCmd", "Select &All", kSelectAllCmd},
    {"PasteTemplateCmd", "Paste &Template", 857},
};

constexpr int kMinWidth = 400;
constexpr int kMinHeight = 200;

// Turns the editor's LF line ends into CR before encoding: "a\nb" becomes "a\rb". The text is
// taken by value, so the caller's string is not changed.
std::string withCR(QString text)
{
    return platform::toCp1252(text.replace(QLatin1Char('\n'), QLatin1Char('\r')));
}

} // namespace

TNotesDlg::TNotesDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NotesDlg"));
    setWindowTitle(QStringLiteral("Notes"));
    setMinimumSize(kMinWidth, kMinHeight);
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setContextMenuPolicy(Qt::CustomContextMenu);
    // Applied while the memo is still empty, before Run puts the text in.
    ApplyNotesOptions(Memo);
    fPanel = new QWidget(this);
    fPanel->setFixedHeight(40);
    OKBtn = new QPushButton(QStringLiteral("OK"), fPanel);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), fPanel);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Memo, 1);
    layout->addWidget(fPanel);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    for (const NotesItem &entry : kNotesItems) {
        QAction *item = PopupMenu1->addAction(QString::fromLatin1(entry.caption));
        item->setObjectName(QString::fromLatin1(entry.name));
        // Copied so that the lambda keeps the number itself and not a reference to the loop
        // variable.
        const int command = entry.command;
        connect(item, &QAction::triggered, this, [this, command] { CmdClick(command); });
    }
    connect(Memo, &QWidget::customContextMenuRequested, this, &TNotesDlg::PopupMenu1Popup);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    resize(kMinWidth + 100, kMinHeight + 150);
}

bool TNotesDlg::Run(NotesDialogRequest &request)
{
    // Without a stored height the constructor's size of 500 by 350 stands. A stored size below the
    // minimum is raised, so a width of 300 becomes 400.
    if (request.Height > 0)
        setGeometry(request.Left, request.Top, std::max(request.Width, kMinWidth),
                    std::max(request.Height, kMinHeight));
    setWindowTitle(platform::fromCp1252(request.Caption));
    std::string text = request.Text;
    // Drops the LF of each CR LF pair, leaving a single CR as the line end. A lone LF is kept:
    // "a\r\n\nb" becomes "a\r\nb" here and two line breaks in the editor.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            text.erase(i + 1, 1);
    }
    QString shown = platform::fromCp1252(text);
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    Memo->setPlainText(shown);
    const bool ok = exec() == QDialog::Accepted;
    // On Cancel the request keeps its original text, including its original line ends.
    if (ok)
        request.Text = withCR(Memo->toPlainText());
    // Read after exec(), so moves and size changes made while the dialog was open are included.
    const QRect place = geometry();
    request.Top = place.top();
    request.Left = place.left();
    request.Height = place.height();
    request.Width = place.width();
    return ok;
}

void TNotesDlg::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    ResizeForm();
}

// The buttons are not in a layout, so they are placed by hand from the right edge of the panel. At
// a width of 500, OK starts at 312 and Cancel at 400.
void TNotesDlg::ResizeForm()
{
    const int right = fPanel->width();
    OKBtn->move(right - 188, 8);
    CancelBtn->move(right - 100, 8);
}

// Sets the enabled state afresh each time the menu opens, since selection, clipboard and undo
// state change in between. Select All matches none of the names and so stays enabled.
void TNotesDlg::PopupMenu1Popup(const QPoint &at)
{
    const bool selection = Memo->textCursor().hasSelection();
    for (QAction *item : PopupMenu1->actions()) {
        const QString name = item->objectName();
        if (name == QLatin1String("UndoCmd"))
            item->setEnabled(Memo->document()->isUndoAvailable());
        else if (name == QLatin1String("CutCmd") || name == QLatin1String("CopyCmd"))
            item->setEnabled(selection);
        else if (name == QLatin1String("PasteCmd"))
            item->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
        else if (name == QLatin1String("PasteTemplateCmd"))
            item->setEnabled(CurrentDictionary() != nullptr);
    }
    // The request gives a position within the memo, while popup() expects screen coordinates.
    PopupMenu1->popup(Memo->viewport()->mapToGlobal(at));
}

void TNotesDlg::CmdClick(int command)
{
    // 857 is the number of the Paste Template item in the table above; the other numbers go to the
    // shared edit handler with the memo as target.
    if (command != 857) {
        DoEditCommand(CommandNumber(command), Memo);
        return;
    }
    TDataDoc *dictionary = CurrentDictionary();
    if (!dictionary)
        return;
    std::string text;
    // Nothing is inserted when no template was chosen.
    if (!ChooseTemplate(*dictionary, text))
        return;
    ExpandBlockMacros(text);
    QString inserted = platform::fromCp1252(text);
    // CR LF pairs are replaced first; converting single CRs first would turn each pair into two
    // line breaks.
    inserted.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Replaces the selection, if there is one, and otherwise inserts at the cursor.
    Memo->textCursor().insertText(inserted);
}
