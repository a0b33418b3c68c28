/*
 * Runs a plain text document: it loads a file into the text control, saves it, handles the edit
 * and find commands and keeps the window title current. Text is Unicode in the control and
 * Windows-1252 with CR LF line ends on disk. ReadTextFile and WriteTextFile only record an error
 * in CustomMessage and LastError; the save commands show and clear it. Saving, closing and the
 * title all go by HasChanges and fReadOnly, so the change count is reset before the title is
 * rebuilt.
 */
#include "app/documents/TCodeDoc.h"

#include "app/AppGlobals.h"
#include "app/FileNames.h"
#include "app/AppOptions.h"
#include "app/CommandNumbers.h"
#include "app/MenuEnabling.h"
#include "platform/CodePage.h"
#include "platform/LocalPath.h"
#include "runtime/MsgB.h"
#include "runtime/dialogs/EditControls.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTextCursor>

namespace {

constexpr CommandNumber kSaveAsCmd = 32;

struct TextKind {
    std::int16_t kind;
    const char *type;
    const char *caption;
};

// The first row also serves every kind that is not listed, so it must stay first.
constexpr TextKind kTextKinds[] = {
    {14, "TEXT", "Text"}, {71, "CODE", "Code"}, {72, "BROW", "Browse"}, {76, "SPEC", "Specification"}, {78, "TEST", "Test"},
};

const TextKind &textKind(std::int16_t kind)
{
    for (const TextKind &row : kTextKinds) {
        if (row.kind == kind)
            return row;
    }
    return kTextKinds[0];
}

// The chooser is held in a static made on first use and returned by reference, so
// SetSaveAsPathChooser can replace the file dialog. An empty path from it means the user
// cancelled.
SaveAsPathChooser &saveAsChooser()
{
    static SaveAsPathChooser chooser = [](const std::string &proposed) {
        const QString chosen = QFileDialog::getSaveFileName(
            nullptr, QString(), platform::localPath(platform::fromCp1252(proposed)),
            QStringLiteral("Text Files (*.TXT *.txt);;All Files (*)"));
        return chosen.isEmpty() ? std::string() : platform::toCp1252(chosen);
    };
    return chooser;
}

QString localFile(const std::string &path)
{
    return platform::localPath(platform::fromCp1252(path));
}

} // namespace

std::string TextKindFileType(std::int16_t kind)
{
    return textKind(kind).type;
}

QString TextKindCaption(std::int16_t kind)
{
    return QString::fromLatin1(textKind(kind).caption);
}

SaveAsPathChooser SetSaveAsPathChooser(SaveAsPathChooser chooser)
{
    // The old chooser is handed back so that the caller can restore it later.
    SaveAsPathChooser previous = std::move(saveAsChooser());
    saveAsChooser() = std::move(chooser);
    return previous;
}

TCodeDoc::TCodeDoc(std::int16_t kind) : TDocument(TextKindFileType(kind)), fKind(kind) {}

TCodeDoc::~TCodeDoc() = default;

void TCodeDoc::ICodeDoc(std::int16_t kind)
{
    // The first document set up with kind 14 becomes the shared one; later ones leave it in place.
    if (!SharedTextDocument && kind == 14)
        SharedTextDocument = this;
    IDocument();
    fIgnorTabChanges = false;
}

void TCodeDoc::DoMenuCommand(CommandNumber number)
{
    switch (number) {
    case cmdSave:
        Save1Click();
        return;
    case kSaveAsCmd:
        SaveAs1Click();
        return;
    case kCutCmd:
    case kCopyCmd:
    case kPasteCmd:
    case kClearCmd:
    case kSelectAllCmd:
        // Without a text control these commands are dropped here and not passed on to TDocument.
        if (fMemo)
            DoEditCommand(number, fMemo);
        return;
    default:
        TDocument::DoMenuCommand(number);
    }
}

void TCodeDoc::DoSetupMenus()
{
    // The base class goes first, so the settings below have the last word on the commands they
    // name.
    TDocument::DoSetupMenus();
    if (!fMemo)
        return;
    const bool selection = fMemo->textCursor().hasSelection();
    const bool editable = !fMemo->isReadOnly();
    EnableCommand(kCutCmd, selection && editable);
    EnableCommand(kClearCmd, selection && editable);
    EnableCommand(kCopyCmd, selection);
    EnableCommand(kPasteCmd, editable && !QGuiApplication::clipboard()->text().isEmpty());
    EnableCommand(kSelectAllCmd, !fMemo->document()->isEmpty());
    // A document that has no file yet can be saved even when unchanged; Save1Click then asks for a
    // name.
    EnableCommand(cmdSave, !fReadOnly && (HasChanges() || fFilename.empty()));
    EnableCommand(kSaveAsCmd, true);
}

bool TCodeDoc::ReadTextFile(const std::string &path)
{
    QFile file(localFile(path));
    // On failure the name, text and change count stay as they were, and the message waits for the
    // caller to show it.
    if (!file.open(QIODevice::ReadOnly)) {
        std::string text;
        GetMessageText(35, text);
        CustomMessage = text + path;
        LastError = kCustomMessage;
        return false;
    }
    const QByteArray bytes = file.readAll();
    std::string text(bytes.constData(), std::size_t(bytes.size()));
    fFilename = path;
    if (fMemo) {
        // Setting the text makes the control signal a change although the user typed nothing, so
        // the flag is up just for that step.
        fIgnorTabChanges = true;
        fMemo->setPlainText(platform::fromCp1252(text));
        fMemo->document()->setModified(false);
        fIgnorTabChanges = false;
    }
    fChangeCount = 0;
    StuffTitle();
    return true;
}

bool TCodeDoc::WriteTextFile(const std::string &path)
{
    QString text = fMemo ? fMemo->toPlainText() : QString();
    // The control separates lines with a single LF: "a", LF, "b" is written as the four bytes a,
    // CR, LF, b.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const std::string bytes = platform::toCp1252(text);
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed write
    // leaves the previous file intact.
    QSaveFile file(localFile(path));
    const bool written = file.open(QIODevice::WriteOnly)
                         && file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size())
                         && file.commit();
    if (!written) {
        std::string message;
        GetMessageText(2590, message);
        CustomMessage = message + path;
        LastError = kCustomMessage;
        WriteFailedFlag() = true;
        return false;
    }
    return true;
}

void TCodeDoc::Save1Click()
{
    // This test comes before the read-only one, so an unnamed document always goes to Save As.
    if (fFilename.empty()) {
        SaveAs1Click();
        return;
    }
    if (fReadOnly)
        return;
    if (WriteTextFile(fFilename)) {
        fChangeCount = 0;
        StuffTitle();
    } else {
        ShowLastError();
        LastError = 0;
    }
}

void TCodeDoc::SaveAs1Click()
{
    // A missing chooser is treated like a cancelled one.
    const std::string path = saveAsChooser() ? saveAsChooser()(fFilename) : std::string();
    if (path.empty())
        return;
    if (!WriteTextFile(path)) {
        ShowLastError();
        LastError = 0;
        return;
    }
    // The new name is taken over only after the write succeeded. The document now stands for the
    // file just written, so it stops being read-only.
    fFilename = path;
    fReadOnly = false;
    fChangeCount = 0;
    if (fMemo)
        fMemo->setReadOnly(false);
    StuffTitle();
}

bool TCodeDoc::SaveBeforeClosing()
{
    if (fReadOnly || !HasChanges())
        return true;
    std::string text;
    GetMessageText(2563, text);
    CustomMessage = text + "\r\r" + (fFilename.empty() ? std::string("Untitled") : fFilename);
    bool yes = false;
    bool cancel = false;
    AskYesNoCancel(kCustomMessage, yes, cancel);
    if (cancel)
        return false;
    // Save1Click returns no result, so HasChanges is asked afterwards. After "no" the changes are
    // given up, and the count is zeroed below before closing is allowed.
    if (yes) {
        Save1Click();
        // A failed or cancelled save keeps the window open: nothing is lost.
        if (HasChanges())
            return false;
    }
    fChangeCount = 0;
    return true;
}

void TCodeDoc::StuffTitle()
{
    if (!fMainForm)
        return;
    QString title = TextKindCaption(fKind);
    if (!fFilename.empty())
        title += QStringLiteral(" : ") + platform::fromCp1252(FileNameWithoutFolder(fFilename));
    if (fReadOnly)
        title += QStringLiteral(" [READONLY]");
    if (HasChanges())
        title += QStringLiteral(" *");
    fMainForm->setWindowTitle(title);
}

bool TCodeDoc::FindSame()
{
    if (!fMemo || !AppOptions || AppOptions->FindEdit.empty())
        return false;
    const std::string &pattern = AppOptions->FindEdit;
    const bool exactCase = AppOptions->FindCaseSensitive;
    QTextCursor cursor = fMemo->textCursor();
    // Starting at the end of the selection moves past the previous hit. If nothing follows, the
    // search starts again at 0, so a sole match is found anew each time.
    std::int32_t found = FindInControlText(fMemo, pattern, cursor.selectionEnd(), exactCase, true);
    if (found < 0)
        found = FindInControlText(fMemo, pattern, 0, exactCase, true);
    if (found < 0)
        return false;
    cursor.setPosition(found);
    // Cursor positions count Unicode units, so the length is taken from the converted pattern and
    // not from its bytes. A hit for "loop" at 10 selects 10 to 14, and the next search starts at
    // 14.
    cursor.setPosition(found + int(platform::fromCp1252(pattern).size()), QTextCursor::KeepAnchor);
    fMemo->setTextCursor(cursor);
    return true;
}
