/*
 * Moves plain text between a file and the window's text area, and runs the editing, search and
 * title work around it. On opening, the base class calls DoRead, which picks the encoding into
 * fEncoding and fills fMemo. On saving, Save1Click first settles whether that encoding can hold
 * the text, then the base class opens a new file and calls DoWrite. Find, Find Next and Replace
 * share the search text and case choice in AppOptions, and pass a match on as the selection in
 * fMemo. A document may have no fMemo, so its users test for null.
 */
#include "app/core/TCodeDoc.h"

#include "runtime/dialogs/EditCommandNumbers.h"
#include "app/core/AppGlobals.h"
#include "app/core/CommandNumbers.h"
#include "app/core/MenuEnabling.h"
#include "app/core/DocumentHelpers.h"
#include "app/documents/DocumentPaths.h"
#include "app/services/RequirementServices.h"
#include "app/options/AppOptions.h"
#include "runtime/text/CharBlockControls.h"
#include "app/documents/TTextFindDlg.h"
#include "platform/CodePage.h"
#include "platform/FilePath.h"
#include "runtime/records/CodeTables.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/EditControls.h"

#include <QGuiApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace {

constexpr CommandNumber kReplaceSameCmd = 403;

struct TextKind {
    std::int16_t kind;
    const char *type;
    const char *caption;
};

constexpr TextKind kTextKinds[] = {
    {14, "TEXT", "Text"},          {71, "CODE", "Code"}, {72, "BROW", "Browse"},
    {76, "SPEC", "Specification"}, {78, "TEST", "Test"},
};

// An unlisted kind gets the first row, so the result is a valid row for whatever number comes in:
// 76 gives "SPEC", 99 gives "TEXT".
const TextKind &textKind(std::int16_t kind)
{
    for (const TextKind &row : kTextKinds) {
        if (row.kind == kind)
            return row;
    }
    return kTextKinds[0];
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

// The type code handed to the base becomes itsFileType, which later selects the title word and the
// Save As filter: kind 76 becomes "SPEC" and so proposes the extension SPC.
TCodeDoc::TCodeDoc(std::int16_t kind) : TDocument(TextKindFileType(kind)), fKind(kind) {}

TCodeDoc::~TCodeDoc() = default;

void TCodeDoc::ICodeDoc(std::int16_t kind)
{
    if (!SharedTextDocument && kind == 14)
        SharedTextDocument = this;
    // Clears the file name, the read-only mark and the change count, so values set on them before
    // this call are lost.
    IDocument();
    fIgnorTabChanges = false;
}

void TCodeDoc::DoMenuCommand(CommandNumber number)
{
    switch (number) {
    case cmdSave:
        Save1Click();
        return;
    case cmdSaveAs:
        saveAs();
        return;
    case kCutCmd:
    case kCopyCmd:
    case kPasteCmd:
    case kClearCmd:
    case kSelectAllCmd:
    case cmdUndo:
        if (fMemo)
            DoEditCommand(number, fMemo);
        return;
    case kFindCommand:
        if (AskTextFind(false))
            findAndTell();
        return;
    case kFindNextCommand:
        findAndTell();
        return;
    case kReplaceCommand:
        if (AskTextFind(true))
            ReplaceSame();
        return;
    case kReplaceSameCmd:
        ReplaceSame();
        return;
    case cmdShowRequirements:
        if (RequirementHooks.ShowRequirementsForText.Available())
            RequirementHooks.ShowRequirementsForText(*this, QGuiApplication::queryKeyboardModifiers().testFlag(
                                                                Qt::ShiftModifier));
        return;
    // Write XML and Notes are handled by the base class.
    default:
        TDocument::DoMenuCommand(number);
    }
}

void TCodeDoc::DoSetupMenus()
{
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
    // An untitled document can be saved even when unchanged, because the base save turns into Save
    // As when there is no file name.
    EnableCommand(cmdSave, !fReadOnly && (HasChanges() || fFilename.empty()));
    EnableCommand(cmdSaveAs, true);
    EnableCommand(cmdShowRequirements, RequirementHooks.ShowRequirementsForText.Available()
                                           && IsDocListedInRqt(DocumentFileName(fFilename), itsFileType));
    // The text area keeps its own undo history; Undo takes back the last typing.
    EnableCommand(cmdUndo, editable && fMemo->document()->isUndoAvailable());
    SetCommandCaption(cmdUndo, "Undo");
    // Find Next and Replace Same repeat a remembered text and stay disabled until there is one;
    // Find and Replace ask for it themselves.
    const bool findText = AppOptions && !AppOptions->FindEdit.empty();
    EnableCommand(kFindCommand, true);
    EnableCommand(kFindNextCommand, findText);
    EnableCommand(kReplaceCommand, editable);
    EnableCommand(kReplaceSameCmd, editable && findText);
}

void TCodeDoc::findAndTell()
{
    if (FindSame())
        return;
    const std::string text = AppOptions ? AppOptions->FindEdit : std::string();
    CustomMessage = "Search string '" + text + "' not found.";
    LastError = kCustomMessage;
    ShowLastInfo();
}

// The selection decides the step: if it equals the search text it is replaced at once, otherwise
// the next match is looked for first and then replaced. With case sensitivity off, a selected
// "Cat" counts as "cat".
bool TCodeDoc::ReplaceSame()
{
    if (!fMemo || fMemo->isReadOnly() || !AppOptions || AppOptions->FindEdit.empty())
        return false;
    const QString wanted = platform::fromCp1252(AppOptions->FindEdit);
    QTextCursor cursor = fMemo->textCursor();
    const Qt::CaseSensitivity sensitivity = AppOptions->FindCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // The found text is selected: it is replaced, and the next one is found.
    if (!cursor.hasSelection() || cursor.selectedText().compare(wanted, sensitivity) != 0) {
        if (!FindSame()) {
            // Searches again from the unmoved caret, which fails the same way and so shows the
            // message.
            findAndTell();
            return false;
        }
        // textCursor() returns a copy, and the one taken above still holds the selection from
        // before the search.
        cursor = fMemo->textCursor();
    }
    cursor.insertText(platform::fromCp1252(AppOptions->ReplaceEdit));
    fMemo->setTextCursor(cursor);
    // The caret now stands behind the inserted text, so replacing "a" by "aa" does not match its
    // own result. Finding no further match still counts as success, since one replacement was
    // made.
    FindSame();
    return true;
}

namespace {

// Text files hold no NUL bytes in either encoding a text window reads; pictures, archives and
// programs do within their first few kilobytes.
bool holdsBinaryData(const std::string &bytes)
{
    constexpr std::size_t kLookedAt = 8192;
    // With no NUL, find returns npos, the largest size_t, and the test is false. A NUL at offset
    // 8191 counts as binary, one at 8192 does not.
    return bytes.find('\0') < kLookedAt;
}

} // namespace

void TCodeDoc::DoRead()
{
    // A file the user opened (Ctrl+O, the command line, a link) is the user's own: reports never
    // write into it, and it never takes the report window's title. The next report gets an
    // untitled window of its own.
    if (SharedTextDocument == this)
        SharedTextDocument = nullptr;
    const std::string bytes = fFile ? fFile->readByteString(fFile->bytesLeft()) : std::string();
    // Laid out as text, a large picture stalls the window for a long time, and a save would
    // change its bytes: such a file is refused, and left as it is.
    if (holdsBinaryData(bytes)) {
        CustomMessage =
            "NOT A TEXT FILE" + MessageSeparator
            + "The file holds binary data (a picture, an archive or a program), not text, and is not opened "
              "as a text document.\r\r"
            + fFilename.inMessage();
        // DoOpen takes a LastError set here as a refused opening: it drops the stream, shows this
        // message and closes the window. Returning before fMemo is touched leaves the text area as
        // it was.
        LastError = kCustomMessage;
        return;
    }
    if (fMemo) {
        fIgnorTabChanges = true;
        // The encoding must be known before decoding, and it is kept because DoWrite encodes with
        // the same one.
        fEncoding = DetectTextFileEncoding(bytes);
        fMemo->setPlainText(DecodeTextFile(bytes, fEncoding));
        fMemo->document()->setModified(false);
        fMemo->setReadOnly(fReadOnly);
        fIgnorTabChanges = false;
    }
    fChangeCount = 0;
}

void TCodeDoc::DoWrite()
{
    if (!fFile)
        return;
    QString text = fMemo ? DocumentPlainText(fMemo->document()) : QString();
    // Relies on lines ending in a bare LF: "a\nb" becomes "a\r\nb", while a CR already before the
    // LF would be doubled.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    std::string bytes;
    QString unheld;
    if (!EncodeTextFile(text, fEncoding, bytes, unheld)) {
        // Never a silent '?': the old file stays as it was.
        WriteFailed = true;
        return;
    }
    fFile->writeBytes(bytes);
}

void TCodeDoc::ProtectDocument()
{
    // Runs after the text has been read, when the base class lets go of a read-only file's stream,
    // and again after Save As on a read-only document.
    if (fMemo)
        fMemo->setReadOnly(true);
}

// Encodes once as a trial and throws the bytes away, so that the question comes before any file is
// created; DoWrite can only fail, not ask. UTF-8 and read-only documents skip the trial.
void TCodeDoc::Save1Click()
{
    if (fMemo && !fReadOnly && !fEncoding.utf8) {
        std::string bytes;
        QString unheld;
        if (!EncodeTextFile(DocumentPlainText(fMemo->document()), fEncoding, bytes, unheld)) {
            // toUcs4 gives the whole code point even when the character takes two UTF-16 units;
            // the hex is padded to four digits, so 0x3B1 is shown as U+03B1.
            CustomMessage = "CHARACTERS NOT IN WINDOWS-1252" + MessageSeparator
                            + "The text holds characters "
                              "that a Windows-1252 file cannot hold (the first is U+"
                            + QString::number(unheld.toUcs4().value(0), 16)
                                  .toUpper()
                                  .rightJustified(4, QLatin1Char('0'))
                                  .toStdString()
                            + ").  Save the file as UTF-8?  No keeps the changes unsaved.";
            if (!AskYesNo(kCustomMessage)) {
                // SaveAsFile reads this flag after the save and, when it is set, gives the
                // document its old name back.
                WriteFailedFlag() = true;
                return;
            }
            // The choice stays with the document, so later saves write UTF-8 without asking.
            fEncoding = {true, false};
        }
    }
    TDocument::Save1Click();
    StuffTitle();
}

void TCodeDoc::saveAs()
{
    // A read-only text saved under a new name becomes an editable copy; a cancelled choice keeps
    // it read-only.
    const bool wasReadOnly = fReadOnly;
    const platform::FilePath before = fFilename;
    // Must be cleared before the call: SaveAsFile restores the read-only state it finds, which
    // would leave the new copy protected.
    fReadOnly = false;
    SaveAs1Click(true);
    // An unchanged name means that the choice was cancelled or the save failed, since SaveAsFile
    // puts the old name back after a failure.
    if (fFilename == before) {
        fReadOnly = wasReadOnly;
    } else if (fMemo) {
        fMemo->setReadOnly(false);
    }
    StuffTitle();
}

bool TCodeDoc::SaveBeforeClosing()
{
    if (fReadOnly)
        return AskBeforeDroppingReadOnlyChanges();
    if (!HasChanges())
        return true;
    std::string text;
    GetMessageText(2563, text);
    CustomMessage = text + "\r\r" + (fFilename.empty() ? std::string("Untitled") : fFilename.inMessage());
    bool yes = false;
    bool cancel = false;
    AskYesNoCancel(kCustomMessage, yes, cancel);
    if (cancel)
        return false;
    if (yes) {
        Save1Click();
        // A failed or cancelled save keeps the window open: nothing is lost.
        if (HasChanges())
            return false;
    }
    // Reached on No as well as after a completed save; on No this gives up the changes.
    fChangeCount = 0;
    return true;
}

std::string TextKindTitleWord(const TCodeDoc &document)
{
    std::string word;
    if (document.itsFileType == "SPEC")
        GetMessageText(2569, word);
    else if (document.itsFileType == "TEXT")
        GetMessageText(SharedTextDocument == &document ? 539 : 521, word);
    else
        word = DocTypeTermText(document.itsFileType);
    return word;
}

void TCodeDoc::StuffTitle()
{
    if (!fMainForm)
        return;
    const bool full = AppOptions && AppOptions->FullFileNameInWindowTitles;
    QString title = platform::fromCp1252(TextKindTitleWord(*this) + " : ")
                    + (full ? fFilename : DocumentFileName(fFilename)).toQString();
    if (fMemo) {
        // Uses the start of the selection, so a selection over several lines shows its first one.
        // The total counts paragraphs, not wrapped rows, and is 1 for an empty text.
        const int line = EditLineFromChar(fMemo, fMemo->textCursor().selectionStart());
        title += QStringLiteral(" [Line %1 of %2]").arg(line).arg(fMemo->document()->blockCount());
    }
    if (fReadOnly)
        title += QStringLiteral(" [READONLY]");
    fMainForm->setWindowTitle(title);
}

bool TCodeDoc::FindSame()
{
    if (!fMemo || !AppOptions || AppOptions->FindEdit.empty())
        return false;
    const std::string &pattern = AppOptions->FindEdit;
    const bool exactCase = AppOptions->FindCaseSensitive;
    QTextCursor cursor = fMemo->textCursor();
    // A search never wraps around by itself: Find offers to go on from the start.
    const std::int32_t found = FindInControlText(fMemo, pattern, cursor.selectionEnd(), exactCase, true);
    if (found < 0)
        return false;
    cursor.setPosition(found);
    // The length is taken from the decoded text because cursor positions count UTF-16 units.
    // ReplaceSame later compares exactly this selection.
    cursor.setPosition(found + int(platform::fromCp1252(pattern).size()), QTextCursor::KeepAnchor);
    fMemo->setTextCursor(cursor);
    return true;
}
