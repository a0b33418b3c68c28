/*
 * Reads a listing marked with % keywords and stores its entries, document references, text
 * templates and namespaces in a data dictionary or requirement document. Doit obtains the options
 * and the source, then Run parses the same text up to twice: a check pass that gathers errors and,
 * if it is clean and more than a format check was asked for, a storing pass. Keyword handlers fill
 * the pending entry and the pending message; the next name keyword or the end of the text hands
 * both to storeParsedEntry. Member renames collected while storing are applied after the passes.
 */
#include "dictionary/import/TImportDict.h"

#include "app/documents/DocumentPaths.h"
#include "diagram/services/DiagramEditServices.h"
#include "dictionary/DictionaryWindowAndTeamApi.h"
#include "dictionary/composition/CompositionParser.h"
#include "dictionary/composition/MemberLists.h"
#include "dictionary/composition/PhysicalNames.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/files/CodeWindowBinding.h"
#include "dictionary/document/ReferencesText.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/namespaces/NamespaceMapping.h"
#include "dictionary/services/DictionaryNamespaceServices.h"
#include "dictionary/textlist/EntryTextList.h"
#include "platform/CodePage.h"
#include "runtime/text/CharClasses.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/MyException.h"
#include "runtime/text/ReportBuffer.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/files/ExchangeText.h"
#include "runtime/files/TMyFileStream.h"
#include "runtime/text/TimeStamp.h"
#include "runtime/dialogs/FilePickers.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <cstring>

namespace {

// These numbers serve as state as well as texts: Run and Doit compare Message with some of them to
// choose the outcome, and setPending keeps them as the error of the current entry.
constexpr MessageNumber kInsufficientMemory = 7;
constexpr MessageNumber kFileWillNotOpen = 35;
constexpr MessageNumber kInvalidEntryName = 55;
constexpr MessageNumber kDuplicateEntryName = 57;
constexpr MessageNumber kImportError = 73;
constexpr MessageNumber kNoFormatErrors = 74;
constexpr MessageNumber kImportComplete = 75;
constexpr MessageNumber kKeywordNotFound = 76;
constexpr MessageNumber kMultipleDefinitions = 77;
constexpr MessageNumber kMultipleCompositions = 78;
constexpr MessageNumber kMultipleReferences = 79;
constexpr MessageNumber kReferenceWarning = 89;
constexpr MessageNumber kInvalidDocumentReference = 2097;
constexpr MessageNumber kInvalidStringLength = 2678;
constexpr MessageNumber kTooManyReferences = 2701;
constexpr MessageNumber kConversionQuestion = 2723;

// Keyword codes.
constexpr int kName = 1;
constexpr int kDefinition = 12;
constexpr int kComposition = 13;
constexpr int kReferences = 14;
// Codes 28 to 42 stand for kinds of document. ParseSource sends the whole range to onDocument, so
// another kind needs a code inside it and a row in kDocumentKeywords.
constexpr int kFirstDocument = 28;
constexpr int kLastDocument = 42;
constexpr int kTemplate = 43;
constexpr int kPackage = 44;
constexpr int kNamespace = 45;
constexpr int kDictionaryReport = 48;

// Ties the message number whose text is the keyword to the code the parser switches on and to the
// four-character type stored with the reference.
struct DocumentKeyword {
    MessageNumber term;
    int code;
    const char *fileType;
};
// Terms 521 and 2085 share code 39, so two different keywords give the type TEXT.
const DocumentKeyword kDocumentKeywords[] = {
    {1128, 28, "DESD"}, {1129, 29, "MDFD"}, {1130, 30, "MERD"}, {1265, 31, "CLAS"},
    {1131, 32, "MSTD"}, {1132, 33, "MFRM"}, {1133, 34, "MTSK"}, {1134, 35, "MOBJ"},
    {523, 36, "MRQT"},  {2084, 37, "BROW"}, {2083, 38, "CODE"}, {521, 39, "TEXT"},
    {2085, 39, "TEXT"}, {522, 40, "SPEC"},  {540, 41, "HTML"},  {541, 42, "TEST"},
};

// Goes from a code back to its file type and takes the first row that matches. A code without a
// row gives four blanks, which keeps the width of four characters.
const char *documentType(int code)
{
    for (const DocumentKeyword &keyword : kDocumentKeywords)
        if (keyword.code == code)
            return keyword.fileType;
    return "    ";
}

// Limits two things: findKeyword ends a candidate word at 200 characters, the % included, and
// onName refuses a longer name.
constexpr std::size_t kMaxWord = 200;
constexpr std::size_t kMaxFileName = 225;
constexpr std::size_t kMaxQuotedValue = 224;

// Raises a to z alone and leaves other bytes as they are, so the length stays the same.
// onReferences needs that: it finds an offset in the raised copy and cuts the original text there.
std::string upperAZ(std::string text)
{
    for (char &c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The cast is needed where char is signed: bytes from 0x80 up would otherwise be negative and pass
// for blanks.
bool isBlankOrControl(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

// CR LF and lone LF become CR.
std::string toCrLineEnds(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            // The CR of a CR LF pair has been copied by the time its LF is reached, so that LF is
            // dropped; another LF turns into a CR. For example, a CR LF b LF LF c becomes a CR b
            // CR CR c.
            if (i == 0 || text[i - 1] != '\r')
                out.push_back('\r');
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

// Line ends go, blanks stay: a text that ends in spaces keeps them.
void trimTrailingCRs(std::string &text)
{
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
}

// Does nothing when the document has no team interface, so callers need no test of their own.
void noteTeam(TDictDoc &document, DictionaryTeamApi::ChangeCode code, std::int32_t id)
{
    if (document.TeamApi())
        document.TeamApi()->AddChangeRec(code, id);
}

} // namespace

// fData is set for a data dictionary and null for a requirement document; the other methods use it
// as the test between the two kinds.
TImportDict::TImportDict(TDictDoc &document, CommandNumber number, TView *view)
    : TDDCommand(number, view, document), fDocument(document)
{
    fData = document.IsDataDictionary() ? dynamic_cast<TDataDoc *>(&document) : nullptr;
    if (fData) {
        // Arms the question about converting member names. checkConversion disarms it at the first
        // table-like entry that has members, so it is put at most once.
        AskConversion = fData->fDefaults.EnhancedDataModel;
        fData->AdaValidationPending = true;
    }
}

TImportDict::~TImportDict() = default;

// The import cannot run without its options dialog. Doit tests this again, so a direct call also
// stops before the document is changed.
bool TImportDict::Available()
{
    return DictionaryNamespaceHooks.AskImportEntries.Available();
}

// The keywords come from these texts as well, so what the parser accepts depends on the message
// texts in use.
std::string TImportDict::termText(MessageNumber number) const
{
    std::string text;
    GetMessageText(number, text);
    return text;
}

// The command -------------------------------------------------------------------------------------

void TImportDict::Doit()
{
    if (!Available()) {
        ReportNotAvailable("Import Entries");
        return;
    }
    if (DiagramEditHooks.SaveLoadedEntryEdits.Available())
        DiagramEditHooks.SaveLoadedEntryEdits();
    // A team document has its common data read before anything else changes, and a failed read
    // ends the command. Run writes it back later.
    const bool team = fDocument.IsTeamDocument();
    if (team && DictionaryNamespaceHooks.TeamReadCommon.Available()
        && !DictionaryNamespaceHooks.TeamReadCommon(fDocument))
        return;
    fDocument.ClearSelection();
    if (DictionaryWindowApi *window = fDocument.WindowApi())
        window->EmptyEntryForm();
    // The dialog is told whether a data dictionary has namespaces to work with. A false answer
    // ends the command; after a true one the options are taken from fState.
    const bool namespaces = fData && fData->NumberOfCodeFolders() != 0;
    if (!DictionaryNamespaceHooks.AskImportEntries(fDocument, namespaces))
        return;
    if (fDocument.fState.ImportFromDisk) {
        SFReply reply;
        if (!GetListImportFile(true, reply))
            return;
        SourcePath = reply.fName;
    } else {
        SourceText = DictionaryNamespaceHooks.TextWindowText.Available() ? DictionaryNamespaceHooks.TextWindowText()
                                                                         : std::string();
        // Fewer than five characters in the text window count as no listing. LastError is set for
        // ShowLastError to read and is cleared again, so that it does not look like the error of a
        // later action.
        if (SourceText.size() < 5) {
            LastError = kImportError;
            ShowLastError();
            LastError = 0;
            return;
        }
    }
    // Qt keeps override cursors on a stack, so this call needs its one restoreOverrideCursor after
    // Run.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Run();
    QApplication::restoreOverrideCursor();
    // Message is 0 after a cancelled import, and then nothing is shown. Import errors and refused
    // files go through ShowLastError, the other outcomes through ShowLastInfo.
    if (Message != 0) {
        if (Message == kCustomMessage)
            CustomMessage = MessageText;
        LastError = Message;
        if (Message == kImportError || !fRefusal.empty())
            ShowLastError();
        else
            ShowLastInfo();
        LastError = 0;
    }
    // Run sets ReportFinished through finishReport when there is something to show; a cleared
    // report leaves it false and this step is passed over.
    if (ReportFinished) {
        CharBlock block = Report;
        if (fDocument.fState.ImportErrorsToDisk)
            SaveListReport(block, Message == kImportError ? 507 : 2101);
        else if (DictionaryNamespaceHooks.ShowReportInTextWindow.Available())
            DictionaryNamespaceHooks.ShowReportInTextWindow(Report);
    }
    if (fData)
        UpdateCodeWindows(*fData, true);
    // The form is emptied again because the import may have replaced or deleted entries.
    if (DictionaryWindowApi *window = fDocument.WindowApi())
        window->EmptyEntryForm();
}

// Turns the result of the passes into Message and Report. As the check covers the whole source
// first, an error in the last entry of a listing keeps the entries before it from being stored
// too.
void TImportDict::Run()
{
    const bool team = fDocument.IsTeamDocument();
    bool commonWritten = false;
    // Writes the team's common data at most once in a run: after a clean check, before entries are
    // stored, or else at the end. The flag makes the second call harmless.
    const auto writeCommon = [&] {
        if (team && !commonWritten && DictionaryNamespaceHooks.TeamWriteCommon.Available())
            DictionaryNamespaceHooks.TeamWriteCommon(fDocument, true);
        commonWritten = true;
    };
    Message = 0;
    MessageText.clear();
    fRefusal.clear();
    writeHeader();
    CheckPass = true;
    ReplacementsListed = AdditionsListed = false;
    buildKeywords();
    const bool clean = ParseSource();
    if (clean) {
        writeCommon();
        if (fDocument.fState.CheckFormatOnly) {
            Message = kNoFormatErrors;
        } else {
            CheckPass = false;
            // Starts the report afresh; otherwise lines such as PROCESSING, which both passes
            // write, would stand in it twice.
            writeHeader();
            if (ParseSource())
                Message = kImportComplete;
            else if (Message != kInsufficientMemory)
                Message = kImportError;
        }
    } else if (Message == 0) {
        Message = kImportError;
    }
    // Cancelling is the user's own choice, so no closing message follows, and the report is
    // dropped below.
    if (ImportCancelled)
        Message = 0;
    // A run without an import error keeps its report when a replacement or an addition was really
    // listed; a report of header and progress lines alone is not shown.
    const bool listed = (ReplacementsListed && fDocument.fState.ListReplacements)
                        || (AdditionsListed && fDocument.fState.ListAdditions);
    if (ImportCancelled || (Message != kImportError && !listed))
        Report.clear();
    else
        finishReport();
    // Renames wait for the end of the storing pass, so that a member's own entry is found whether
    // it stood before or after its table in the listing.
    if (!CheckPass)
        applyRenames();
    writeCommon();
}

void TImportDict::writeHeader()
{
    Report.clear();
    ReportFinished = false;
    std::string time, date;
    GetTimeAndDate(time, date);
    Report += '\r';
    Report += termText(fData ? 330 : 376) + DocumentFileName(fDocument.fFilename).inMessage() + termText(276) + date
              + "   " + time;
}

// Adds the closing line and marks the report as complete, which is what Doit looks for before it
// shows or saves it.
void TImportDict::finishReport()
{
    reportLine(termText(fData ? 331 : 377));
    Report += '\r';
    ReportFinished = true;
}

// The line end goes before the text, not after it, so the report has no open line at its end until
// finishReport adds one.
void TImportDict::reportLine(const std::string &text)
{
    Report += '\r';
    Report += text;
}

// Source ---------------------------------------------------------------------------------------------

bool TImportDict::loadSource(std::string &text)
{
    // Fills the text, with CR line ends, from the text window, from one file or from the files a
    // list names. On false the pass cannot start, and fRefusal tells ParseSource whether a message
    // is already set.
    fFromList = false;
    if (!fDocument.fState.ImportFromDisk) {
        text = toCrLineEnds(SourceText);
        return true;
    }
    const QString path = SourcePath.toQString();
    const QFileInfo info(path);
    std::string block;
    // A listing another program wrote is read in its own encoding; one that is no text is refused
    // whole, with its file and line named, rather than imported garbled.
    if (!info.isFile() || readListing(path, block) != OutsideTextRead::Read)
        return false;
    // The ending is compared in capitals, so .list and .LIST both mark a list; another ending
    // means the file is the listing itself.
    if (info.suffix().toUpper() != QStringLiteral("LIST")) {
        text = toCrLineEnds(block);
        return true;
    }
    // A list names one file a line, relative to the list's folder unless absolute. The files are
    // only read.
    fFromList = true;
    text.clear();
    const std::string lines = toCrLineEnds(block);
    std::size_t start = 0;
    while (start < lines.size()) {
        std::size_t end = lines.find('\r', start);
        if (end == std::string::npos)
            end = lines.size();
        std::string line = lines.substr(start, end - start);
        start = end + 1;
        // Blanks and control characters around a line go, while blanks inside a file name stay. A
        // line left empty is passed over.
        while (!line.empty() && isBlankOrControl(line.back()))
            line.pop_back();
        std::size_t first = 0;
        while (first < line.size() && isBlankOrControl(line[first]))
            ++first;
        line.erase(0, first);
        if (line.empty())
            continue;
        // The list names each file as its text records a path.
        const QString named = info.dir().absoluteFilePath(platform::FilePath::fromRecorded(line).toQString());
        std::string part;
        // A named file that is missing or cannot be read is left out and the others still load. A
        // refused one ends the whole load.
        if (!QFileInfo(named).isFile())
            continue;
        const OutsideTextRead read = readListing(named, part);
        if (read == OutsideTextRead::Refused)
            return false;
        if (read != OutsideTextRead::Read)
            continue;
        // The inserted line is itself a keyword with a quoted name. The parser thus comes to
        // onDictionaryReport just before this file's own text and reports the file name there.
        if (fDocument.fState.ShowProcessingMessages)
            text += "%" + termText(2675) + " \"" + line + "\"\r";
        text += toCrLineEnds(part);
    }
    return true;
}

// Puts the reason of a refusal into Message as a custom text. Run replaces Message after the check
// pass only when it is 0, so the reason reaches the user.
OutsideTextRead TImportDict::readListing(const QString &path, std::string &text)
{
    const OutsideTextRead read = ReadOutsideTextFile(path, text, fRefusal);
    if (read == OutsideTextRead::Refused) {
        Message = kCustomMessage;
        MessageText = fRefusal;
    }
    return read;
}

// Maps % and the capitalized term to its code. The two kinds of document use different terms for
// composition and references, and if two terms had the same text, the one added later would count.
void TImportDict::buildKeywords()
{
    fKeywords.clear();
    const auto add = [&](MessageNumber term, int code) { fKeywords["%" + upperAZ(termText(term))] = code; };
    add(286, kName);
    add(fData ? 287 : 370, kComposition);
    add(288, kDefinition);
    add(fData ? 289 : 371, kReferences);
    for (const DocumentKeyword &keyword : kDocumentKeywords)
        add(keyword.term, keyword.code);
    add(2585, kTemplate);
    add(2676, kPackage);
    add(2677, kNamespace);
    add(2675, kDictionaryReport);
}

// Returns the code of the next known keyword, with its start and the position behind it, or 0 and
// the text's length when none follows. The word up to a space or CR must match as a whole, so a %
// in running text, as in 50% of, does not end a section.
int TImportDict::findKeyword(std::size_t from, std::size_t &at, std::size_t &after) const
{
    std::size_t position = from;
    while ((position = fText.find('%', position)) != std::string::npos) {
        std::size_t end = position + 1;
        while (end < fText.size() && fText[end] != ' ' && fText[end] != '\r' && end - position < kMaxWord)
            ++end;
        const auto found = fKeywords.find(upperAZ(fText.substr(position, end - position)));
        if (found != fKeywords.end()) {
            at = position;
            after = end;
            return found->second;
        }
        // Moves one character on, not past the word, because the word may hold a further %: in %%X
        // the second % gets its own try.
        ++position;
    }
    at = after = fText.size();
    return 0;
}

// Called after a keyword, so that a handler starts on the value. It passes control characters too,
// line ends among them.
void TImportDict::skipSeparators()
{
    while (fPosition < fText.size() && isBlankOrControl(fText[fPosition]))
        ++fPosition;
}

// The word ends at a space or CR, which is left in place. At the end of the text the result is
// empty, and the callers check for that.
std::string TImportDict::readNameWord()
{
    while (fPosition < fText.size()
           && (fText[fPosition] == ' ' || fText[fPosition] == '\r' || fText[fPosition] == '\n'))
        ++fPosition;
    const std::size_t start = fPosition;
    while (fPosition < fText.size() && fText[fPosition] != ' ' && fText[fPosition] != '\r')
        ++fPosition;
    return fText.substr(start, fPosition - start);
}

// Accepts a name with or without quotes: it runs to the next quote or the line end, so "a b" and a
// b alone on a line give the same name.
std::string TImportDict::readQuotedFileName()
{
    while (fPosition < fText.size() && (fText[fPosition] == ' ' || fText[fPosition] == '"'))
        ++fPosition;
    const std::size_t start = fPosition;
    while (fPosition < fText.size() && fText[fPosition] != '"' && fText[fPosition] != '\r')
        ++fPosition;
    std::string name = fText.substr(start, fPosition - start);
    if (fPosition < fText.size() && fText[fPosition] == '"')
        ++fPosition;
    return name;
}

// Reads one value in quotes. If no quote comes next, the value is UNMAPPED and the position stays
// on what follows, so values left out at the end of a line are no error. Without a closing quote
// the value runs to the end of the text.
bool TImportDict::readQuotedValue(std::string &value)
{
    while (fPosition < fText.size()
           && (fText[fPosition] == ' ' || fText[fPosition] == '\r' || fText[fPosition] == '\n'))
        ++fPosition;
    if (fPosition >= fText.size() || fText[fPosition] != '"') {
        value = "UNMAPPED";
        return true;
    }
    const std::size_t start = fPosition + 1;
    std::size_t close = fText.find('"', start);
    if (close == std::string::npos)
        close = fText.size();
    value = fText.substr(start, close - start);
    // Without a closing quote, close is the size of the text and close + 1 would lie beyond it.
    // The position moves before the length test, so the value after an overlong one is still read
    // correctly.
    fPosition = std::min(close + 1, fText.size());
    if (value.size() > kMaxQuotedValue) {
        value.resize(kMaxQuotedValue);
        setPending(kInvalidStringLength);
        return false;
    }
    return true;
}

// Takes the text up to the next known keyword and leaves the position on it for ParseSource.
// Handlers also call it for a section they reject, to get past its text. A text that reaches the
// limit is returned whole, with a message pending.
std::string TImportDict::readSection()
{
    std::size_t at = 0, after = 0;
    findKeyword(fPosition, at, after);
    std::string text = fText.substr(fPosition, at - fPosition);
    fPosition = at;
    trimTrailingCRs(text);
    if (text.size() >= kSectionLimit) {
        const std::string limit = std::to_string(kSectionLimit);
        setPending(kCustomMessage,
                   fData ? "Text of Composition, Definition or References field exceeded " + limit + " character limit."
                         : "Text Parent, Definition or Child field exceeded " + limit + " character limit.");
    }
    return text;
}

// Holds a message until storeParsedEntry reports it together with the entry's name. Number 0 means
// that none is pending.
void TImportDict::setPending(MessageNumber number, const std::string &custom)
{
    // The first message of an entry is the one reported.
    if (fMessage.number != 0)
        return;
    fMessage.number = number;
    fMessage.custom = custom;
}

// Turns an error left in LastError into the pending message and clears it. Callers set LastError
// to 0 before the call they watch, so an older error is not charged to this entry. A reference
// warning is dropped and does not fail the entry.
void TImportDict::takeLastError()
{
    if (LastError != 0 && LastError != kReferenceWarning)
        setPending(LastError, LastError == kCustomMessage ? CustomMessage : std::string());
    LastError = 0;
}

bool TImportDict::stopNow() const
{
    return fStopped || ImportCancelled;
}

// The pass --------------------------------------------------------------------------------------------

bool TImportDict::ParseSource()
{
    // Makes one pass over the source and returns true if it found no error. State left by an
    // earlier pass is reset and the source is loaded again; CheckPass tells the handlers whether
    // to store.
    ErrorsFound = false;
    fStopped = false;
    fPending.reset();
    fMessage = PendingMessage();
    fAddedReferences.clear();
    LastError = 0;
    if (!loadSource(fText)) {
        if (fRefusal.empty())
            Message = kFileWillNotOpen;
        ErrorsFound = true;
        return false;
    }
    if (CheckPass)
        fCombined = fFromList ? fText : std::string();
    fPosition = 0;
    // onDocument adds this count to the references made in the pass to test the limit. The change
    // count is put back when a check leaves the document as it was.
    fStartReferences = fDocument.fDocumentReferences.size();
    fStartChangeCount = fDocument.fChangeCount;

    while (!stopNow()) {
        // Looks for anything but blanks first; otherwise the empty lines at the end of a listing
        // would count as text without a keyword.
        std::size_t rest = fPosition;
        while (rest < fText.size() && isBlankOrControl(fText[rest]))
            ++rest;
        if (rest >= fText.size())
            break;
        std::size_t at = 0, after = 0;
        const int code = findKeyword(fPosition, at, after);
        // Text is left but no keyword follows, which is an error unless the option ignores it.
        // Text in front of a keyword is simply passed over, because the position jumps behind the
        // keyword.
        if (code == 0) {
            if (!fDocument.fState.IgnoreKeywordNotFound)
                setPending(kKeywordNotFound);
            fPosition = fText.size();
            break;
        }
        fPosition = after;
        skipSeparators();
        try {
            switch (code) {
            case kName:
                onName();
                break;
            case kDefinition:
                onDefinition();
                break;
            case kComposition:
                onComposition();
                break;
            case kReferences:
                onReferences();
                break;
            case kTemplate:
                onTemplate();
                break;
            // The value is read to get past it and is not stored; an overlong one still raises its
            // message.
            case kPackage: {
                std::string value;
                readQuotedValue(value);
                break;
            }
            case kNamespace:
                onNamespace();
                break;
            case kDictionaryReport:
                onDictionaryReport();
                break;
            default:
                if (code >= kFirstDocument && code <= kLastDocument)
                    onDocument(code);
                break;
            }
        } catch (const std::bad_alloc &) {
            // Assigned directly because setPending would keep an earlier message, and the test
            // below must see this number to end the pass.
            fMessage = {kInsufficientMemory, {}};
        } catch (const MyException &) {
            // A reference list the text made that the dictionary cannot take.
            setPending(kInvalidDocumentReference);
        }
        // These two messages end the pass at once. They are reported here, since storeParsedEntry
        // is not called for a stopped pass.
        if (fMessage.number == kInsufficientMemory || fMessage.number == kTooManyReferences) {
            reportLine(termText(328) + termText(fMessage.number));
            fMessage = PendingMessage();
            ErrorsFound = true;
            fStopped = true;
        }
        // ErrorsFound is set when an entry is handed to storeParsedEntry, so the stop comes at the
        // name keyword that follows the entry in error.
        if (ErrorsFound && fDocument.fState.AbortFirstError)
            fStopped = true;
    }
    // No name keyword follows the last entry, so it is stored here. A stopped or cancelled pass
    // drops it.
    if (!fStopped && !ImportCancelled)
        storeParsedEntry();
    fPending.reset();
    // A clean check that leads to an import keeps its references, because onDocument adds them in
    // the check pass and not in the storing pass.
    if (CheckPass && (ErrorsFound || fDocument.fState.CheckFormatOnly)) {
        // The pass changed no entry; with its references gone the document is as it was.
        removeAddedReferences();
        fDocument.fChangeCount = fStartChangeCount;
    }
    // Done in the check pass, so the joined text of the list is written once per import, and also
    // when the format alone is checked.
    if (CheckPass && !ErrorsFound && fFromList && fDocument.fState.WriteCombinedDictionary) {
        // Beside the list, and nowhere else.
        const QFileInfo list(SourcePath.toQString());
        CharBlock block = fCombined;
        SaveBlockToFile(block, list.dir().absoluteFilePath(QString::fromLatin1(kCombinedFileName)));
    }
    return !ErrorsFound;
}

// Takes back the references the pass added. Their numbers are looked up by name one at a time,
// because removing one can shift the numbers of those behind it.
void TImportDict::removeAddedReferences()
{
    bool changed = false;
    for (auto it = fAddedReferences.rbegin(); it != fAddedReferences.rend(); ++it) {
        std::int32_t number = 0;
        std::string name = *it, type;
        fDocument.FindDocumentReference(number, name, type);
        if (number == 0)
            continue;
        if (fData) {
            fData->DeleteDocumentReference(number, name, type);
        } else {
            // Reference numbers count from 1 and the vector from 0, so reference 3 is at index 2.
            // NewReferenceMarks runs parallel to the references but may be shorter, hence the test
            // before its own erase.
            fDocument.fDocumentReferences.erase(fDocument.fDocumentReferences.begin() + (number - 1));
            if (static_cast<std::size_t>(number - 1) < fDocument.NewReferenceMarks.size())
                fDocument.NewReferenceMarks.erase(fDocument.NewReferenceMarks.begin() + (number - 1));
            changed = true;
        }
    }
    if (changed)
        fDocument.DocumentReferencesChanged();
    fAddedReferences.clear();
}

// Keywords ------------------------------------------------------------------------------------------

void TImportDict::onName()
{
    // A name keyword closes the entry before it. That entry must be stored first, since the lines
    // below reset what belongs to it.
    storeParsedEntry();
    fSeenDefinition = fSeenComposition = fSeenReferences = false;
    std::string name = readNameWord();
    bool valid = !name.empty() && name.size() <= kMaxWord;
    for (const char c : name)
        valid = valid && IsNameChar(static_cast<unsigned char>(c));
    // Only a valid name is mapped, and before the duplicate search below, so that the search uses
    // the name under which the entry would be stored.
    if (valid && fDocument.fState.DefaultImportNamespace)
        MapNamespace(fDocument, name);
    if (!valid) {
        setPending(kInvalidEntryName);
        if (name.size() > kMaxWord)
            name.resize(kMaxWord);
    }
    // An invalid name gets a pending entry too. Its sections then have an entry to belong to, and
    // its error is reported with the name.
    fPending.reset(fDocument.NewEntry());
    fPending->Name = name.substr(0, std::min(name.size(), kKeyStringLength));
    // A known name is an error when duplicates are neither updated nor ignored. The check pass
    // inserts nothing, so the search sees the names the document already held.
    if (CheckPass && valid && !fDocument.fState.UpdateDuplicates && !fDocument.fState.IgnoreDuplicates
        && fDocument.FindEntryID(fPending->Name) != 0)
        setPending(kDuplicateEntryName);
}

void TImportDict::onDefinition()
{
    // A definition outside an entry, or a second one within it, is read past and flagged.
    if (!fPending) {
        readSection();
        setPending(kImportError);
        return;
    }
    if (fSeenDefinition) {
        readSection();
        setPending(kMultipleDefinitions);
        return;
    }
    fSeenDefinition = true;
    std::string text = readSection();
    // The check pass needs the text for its length test alone, which readSection has made by now.
    if (!CheckPass)
        fPending->Definition = std::move(text);
}

void TImportDict::onComposition()
{
    if (!fPending) {
        readSection();
        setPending(kImportError);
        return;
    }
    // The message differs because this keyword gives a composition in a data dictionary but parent
    // references in a requirement document.
    if (fSeenComposition) {
        readSection();
        setPending(fData ? kMultipleCompositions : kMultipleReferences);
        return;
    }
    fSeenComposition = true;
    std::string text = readSection();
    if (!fData) {
        // The parent references of a requirement entry.
        if (text.empty())
            return;
        if (!DictionaryNamespaceHooks.RequirementTextToReferences.Available()) {
            setPending(kCustomMessage, "Requirement references are not available.");
            return;
        }
        LastError = 0;
        TypedBlock list = DictionaryNamespaceHooks.RequirementTextToReferences(fDocument, text);
        takeLastError();
        // For a requirement entry Composition holds the bytes of the reference list, not readable
        // text. The conversion above runs in both passes, so that the check meets its errors.
        if (!CheckPass && list) {
            fPending->Composition.assign(reinterpret_cast<const char *>(list.data()),
                                         static_cast<std::size_t>(list.allocatedSize()));
        }
        return;
    }
    // The syntax is tested once, in the check pass, and not after an earlier message, since the
    // first one is what gets reported. The entry is not in the dictionary yet, so its key is made
    // from the name if it has none.
    if (CheckPass && fMessage.number == 0) {
        LastError = 0;
        ParseComposition(fData, text, nullptr);
        if (LastError == 0)
            fData->WalkComposition(-1,
                                   fPending->Key.empty() ? MakeEntryKey(fPending->Name, fDocument.fState.CaseSensitive)
                                                         : fPending->Key.str(),
                                   false, TypedBlock(), text);
        takeLastError();
    }
    // Stored in both passes. DropCompositionNames follows the change of text, as it does in
    // convertNames, so that names taken from an earlier text are not used again.
    fPending->Composition = std::move(text);
    fPending->DropCompositionNames();
}

void TImportDict::onReferences()
{
    if (!fPending) {
        readSection();
        setPending(kImportError);
        return;
    }
    if (fSeenReferences) {
        readSection();
        setPending(kMultipleReferences);
        return;
    }
    fSeenReferences = true;
    std::string text = readSection();
    // What stands from this marker term on is not part of the references. Capitals are ignored in
    // the search, and if nothing is left before the marker, the entry gets no references.
    const std::string cut = upperAZ(termText(fData ? 290 : 369));
    const std::size_t marker = upperAZ(text).find(cut);
    if (marker != std::string::npos)
        text.resize(marker);
    trimTrailingCRs(text);
    if (text.empty())
        return;
    LastError = 0;
    TypedBlock list;
    if (fData) {
        list = fData->TextToReferences(text, false);
    } else if (DictionaryNamespaceHooks.RequirementTextToReferences.Available()) {
        list = DictionaryNamespaceHooks.RequirementTextToReferences(fDocument, text);
    } else {
        setPending(kCustomMessage, "Requirement references are not available.");
        return;
    }
    takeLastError();
    // The conversion has run in the check pass as well, to find its errors; the list itself is
    // kept when storing.
    if (!CheckPass)
        fPending->References = std::move(list);
}

void TImportDict::onDocument(int code)
{
    const std::string name = readQuotedFileName();
    if (name.empty() || name.size() > kMaxFileName) {
        setPending(kInvalidDocumentReference);
        return;
    }
    if (fDocument.fState.ShowProcessingMessages)
        reportLine("FILENAME... " + name);
    // References are added during the check pass, so they exist when the storing pass runs. A
    // failed or format-only check removes them again.
    if (!CheckPass)
        return;
    if (fStartReferences + fAddedReferences.size() >= kMaxDocumentReferences) {
        setPending(kTooManyReferences);
        return;
    }
    const std::string type = documentType(code);
    std::int32_t number = 0;
    std::string found = name, foundType;
    fDocument.FindDocumentReference(number, found, foundType);
    // A document already referenced is not added twice, but its type must agree. The one
    // exception: an existing TRQT reference also satisfies the keyword for MRQT.
    if (number != 0) {
        if (foundType != type && !(foundType == "TRQT" && type == "MRQT"))
            setPending(kInvalidDocumentReference);
        return;
    }
    std::string added = name;
    fDocument.AddDocRef(number, added, type);
    // Records the name as it stands after AddDocRef, because removeAddedReferences later searches
    // for it by that name.
    if (!added.empty())
        fAddedReferences.push_back(added);
    LastError = 0;
}

void TImportDict::onTemplate()
{
    const std::string word = readNameWord();
    std::string name;
    readQuotedValue(name);
    // The text starts on the line after the name.
    while (fPosition < fText.size() && fText[fPosition] == ' ')
        ++fPosition;
    if (fPosition < fText.size() && fText[fPosition] == '\r')
        ++fPosition;
    std::string text = readSection();
    // One to three digits are accepted, so std::stoi cannot fail: 007 gives 7. Another word counts
    // as 0 and fails the range test. The template's text has been read by then, so parsing goes on
    // behind it.
    bool numeric = !word.empty() && word.size() <= 3;
    for (const char c : word)
        numeric = numeric && c >= '0' && c <= '9';
    const int number = numeric ? std::stoi(word) : 0;
    if (number < 1 || number > kTextTemplateCount) {
        // Outside the table: an error of the pass, never a write beyond the templates.
        setPending(kCustomMessage,
                   "TEMPLATE number must be 1 to 100: " + word.substr(0, std::min<std::size_t>(word.size(), 20)));
        return;
    }
    // A message still pending, even from the entry before the template, keeps the template from
    // being stored. Its name is cut to 40 characters.
    if (!CheckPass && fMessage.number == 0)
        fDocument.SetTextTemplate(number, name.substr(0, std::min<std::size_t>(name.size(), 40)), text);
}

void TImportDict::onNamespace()
{
    // Values left out come back as UNMAPPED, which is how the shorter form is recognized: with
    // five values a b c d e the sixth is UNMAPPED, so e becomes the access word and the Linux path
    // is empty.
    std::string values[6];
    for (std::string &value : values)
        readQuotedValue(value);
    std::string access = values[5];
    std::string linuxPath = values[4];
    if (access == "UNMAPPED") {
        // The five-value form names no Linux path; its fifth value is the access word.
        access = values[4];
        linuxPath.clear();
    }
    if (values[0].empty() || values[0] == "UNMAPPED") {
        setPending(kCustomMessage, "NAMESPACE without a name.");
        return;
    }
    if (!fData)
        return;
    // Stored by the import pass alone, so a check changes nothing; the check finds a full table.
    if (CheckPass) {
        // A name already in the table needs no new place. For a new one, the number of code
        // folders plus 1 must stay below room: with room for 10, a count of 8 passes and a count
        // of 9 is refused.
        const std::size_t room = std::min(fData->fNamespaces.size(), kNamespaceRecordCount);
        if (fData->NamespaceIndexOf(values[0]) < 0
            && static_cast<std::size_t>(fData->NumberOfCodeFolders() + 1) >= room)
            setPending(kCustomMessage, "Namespace table full: " + values[0]);
        return;
    }
    // The arguments do not follow the order of the listing: the access word and the Linux path
    // come after the second value, then the fourth value before the third.
    if (!fData->StoreNamespaceRecord(values[0], values[1], access, linuxPath, values[3], values[2]))
        setPending(kCustomMessage, "Namespace table full: " + values[0]);
}

// Adds the name of a source file to the report when processing messages are wanted. loadSource
// inserts this keyword under the same option.
void TImportDict::onDictionaryReport()
{
    const std::string name = readQuotedFileName();
    if (fDocument.fState.ShowProcessingMessages)
        reportLine("DICTIONARYREPORT... " + name);
}

// Storing --------------------------------------------------------------------------------------------

void TImportDict::reportPending(const std::string &name)
{
    // Too many references concern the document's table rather than one entry, so that line leaves
    // out the name.
    const std::string text = fMessage.number == kCustomMessage ? fMessage.custom : termText(fMessage.number);
    if (fMessage.number == kTooManyReferences)
        reportLine(termText(328) + text);
    else
        reportLine(termText(328) + name + " " + text);
}

// Compares the texts and the bytes of the references; name, type and ID do not count. The sizes
// are compared first, so memcmp runs on lists of equal length.
bool TImportDict::entriesDiffer(const TDDEntry &a, const TDDEntry &b) const
{
    if (a.Definition != b.Definition || a.Composition != b.Composition)
        return true;
    const std::int64_t sa = a.References.allocatedSize();
    const std::int64_t sb = b.References.allocatedSize();
    if (sa != sb)
        return true;
    return sa > 0 && std::memcmp(a.References.data(), b.References.data(), static_cast<std::size_t>(sa)) != 0;
}

// Adds template 1 on a new line, or without a line end if the definition is empty. Callers run it
// after MoveEntryContent, which brings in the definition it extends.
void TImportDict::appendFirstTemplate(TDDEntry &entry) const
{
    if (!fDocument.fState.AppendTemplate)
        return;
    if (!entry.Definition.empty())
        entry.Definition += '\r';
    entry.Definition += fDocument.TextTemplateText(1);
}

void TImportDict::storeParsedEntry()
{
    // Moved out first, so fPending is empty whichever way the function ends and the same entry
    // cannot be stored twice.
    std::unique_ptr<TDDEntry> parsed = std::move(fPending);
    // Without an entry, a pending message comes from text or keywords outside one, so it is
    // reported without a name.
    if (!parsed) {
        if (fMessage.number == 0)
            return;
        ErrorsFound = true;
        if (fMessage.number == kInvalidDocumentReference)
            reportLine(termText(kInvalidDocumentReference));
        else if (fMessage.number == kTooManyReferences)
            reportLine(termText(328) + termText(kTooManyReferences));
        else
            reportLine(termText(329)
                       + (fMessage.number == kCustomMessage ? fMessage.custom : termText(fMessage.number)));
        fMessage = PendingMessage();
        return;
    }
    TDDEntry &p = *parsed;
    if (fData) {
        try {
            p.Type = static_cast<std::int32_t>(CalculateType(p.References));
        } catch (const MyException &) {
            setPending(kInvalidDocumentReference);
        }
        // With this type bit set, a name that starts with base:_ loses its first five characters:
        // base:_x becomes _x. The type must therefore be known before the key is made.
        if ((static_cast<std::uint32_t>(p.Type) & 0x400000u) && p.Name.rfind("base:_", 0) == 0)
            p.Name.erase(0, 5);
    }
    if (fDocument.fState.ShowProcessingMessages)
        reportLine("PROCESSING... " + p.Name);
    // An entry with a message is reported and not stored. Clearing the message gives the next
    // entry a fresh start, so one pass can report errors of several entries.
    if (fMessage.number != 0) {
        reportPending(p.Name);
        fMessage = PendingMessage();
        ErrorsFound = true;
        return;
    }
    // The check ends here, before the document's entries are touched.
    if (CheckPass)
        return;

    const bool caseSensitive = fDocument.fState.CaseSensitive;
    const std::string key = MakeEntryKey(p.Name, caseSensitive);
    std::int32_t position = 0;
    TDDEntry *existing = fDocument.EntryAt(
        fDocument.SearchEntryTree(key, fDocument.fState.StartID, false, false, caseSensitive, position));
    const auto writeBlock = [&](TDDEntry &entry) {
        EntryTextWriter writer(fDocument, Report);
        writer.WriteEntryAsText(entry);
    };
    // Listed before anything changes, while the existing entry still has its old texts and p still
    // holds the new ones, which are moved out below.
    if (existing && fDocument.fState.ListReplacements && entriesDiffer(*existing, p)) {
        ReplacementsListed = true;
        reportLine(termText(2099));
        writeBlock(*existing);
        writeBlock(p);
        reportLine(termText(2100));
    } else if (!existing && fDocument.fState.ListAdditions) {
        AdditionsListed = true;
        reportLine(termText(2102));
        writeBlock(p);
        reportLine(termText(2100));
    }
    const auto insertNew = [&] {
        TDDEntry *made = fDocument.InsertEntry(key, fDocument.fState.StartID, fDocument.fState.NumberOfEntries);
        if (!made) {
            // The dictionary is full: the message says so; the entries stored before stay.
            ErrorsFound = true;
            reportLine(termText(328) + p.Name + " " + termText(LastError == 0 ? kInsufficientMemory : LastError));
            LastError = 0;
            return;
        }
        finishNewEntry(*made, p);
        noteTeam(fDocument, DictionaryTeamApi::kAdded, made->ID);
    };
    if (!existing) {
        insertNew();
    } else if (!fDocument.fState.IgnoreDuplicates) {
        // With case-sensitive names the old entry is deleted and a new one inserted. Otherwise the
        // entry is changed in place, and one with equal content is left alone, without a change
        // count or a team record.
        if (caseSensitive) {
            // Noted before the deletion, because the ID is read from the entry that is about to
            // go.
            noteTeam(fDocument, DictionaryTeamApi::kDeleted, existing->ID);
            fDocument.DeleteEntry(key, fDocument.fState.StartID, fDocument.fState.NumberOfEntries);
            insertNew();
        } else if (entriesDiffer(*existing, p)) {
            // A replacement takes the namespace-mapped texts, as a new entry does; the entry keeps
            // its ID and the spelling of its name.
            if (fDocument.fState.DefaultImportNamespace) {
                if (fData) {
                    MapNamespacesInText(fDocument, p.Composition);
                    MapNamespacesInReferences(*fData, p);
                }
                MapNamespacesInText(fDocument, p.Definition);
            }
            // The imported texts bring their own member record (none: made again from them).
            MoveEntryContent(p, *existing);
            ++existing->ChangeCount;
            appendFirstTemplate(*existing);
            if (fData) {
                // The type is derived from the references, so it is calculated again once the new
                // ones are in place.
                existing->Type = static_cast<std::int32_t>(CalculateType(existing->References));
                ConvertOldDetails(*fData, existing->ID);
            }
            fDocument.UpdateEntryVisibility(existing->ID);
            noteTeam(fDocument, DictionaryTeamApi::kChanged, existing->ID);
            fDocument.BumpChangeCount();
        }
    }
}

void TImportDict::finishNewEntry(TDDEntry &target, TDDEntry &parsed)
{
    // Mapping works on the parsed texts before they are moved into the entry. The name needs none
    // here, as onName has mapped it.
    if (fDocument.fState.DefaultImportNamespace) {
        if (fData) {
            MapNamespacesInText(fDocument, parsed.Composition);
            MapNamespacesInText(fDocument, parsed.Definition);
            MapNamespacesInReferences(*fData, parsed);
        }
    }
    target.Name = parsed.Name;
    MoveEntryContent(parsed, target);
    appendFirstTemplate(target);
    ++target.ChangeCount;
    fDocument.BumpChangeCount();
    if (!fData) {
        fDocument.UpdateEntryVisibility(target.ID);
        return;
    }
    // Comes after the move, since the type depends on the new references, and before the
    // table-like test below, which reads it.
    target.Type = static_cast<std::int32_t>(CalculateType(target.References));
    ConvertOldDetails(*fData, target.ID);
    fDocument.UpdateEntryVisibility(target.ID);
    if (fData->fDefaults.EnhancedDataModel && (static_cast<std::uint32_t>(target.Type) & entrykind::TableLike)) {
        // The question comes before the conversion, so the entry that caused it is converted too.
        // The answer then holds for the table-like entries that follow.
        if (AskConversion)
            checkConversion(target);
        if (ConvertNames)
            convertNames(target);
    }
}

void TImportDict::checkConversion(TDDEntry &entry)
{
    const std::vector<std::string> members = ParseAttributeNames(entry.Composition, false, true);
    // An entry without members shows nothing about the form of its names, so the question stays
    // armed for a later one.
    if (members.empty())
        return;
    AskConversion = false;
    // An apostrophe in the first member means that the names already have the form owner'member,
    // so there is no question and no conversion.
    if (members.front().find('\'') != std::string::npos)
        return;
    // Answering no does not just skip the conversion: it cancels the import, and stopNow ends the
    // pass.
    if (AskYesNo(kConversionQuestion))
        ConvertNames = true;
    else
        ImportCancelled = true;
}

// Rewrites the members as owner'member and notes the renames for applyRenames. The marks * and @
// arrive as items of their own and go before the next name: for Order, the items *, Id and Total
// give *Order'Id + and, on the next line, Order'Total.
void TImportDict::convertNames(TDDEntry &entry)
{
    const std::vector<std::string> items = ParseAttributeNames(entry.Composition, true, true);
    const std::string owner = entry.Name + "'";
    std::string composition;
    std::string marks;
    for (const std::string &item : items) {
        if (item == "*" || item == "@") {
            marks += item;
            continue;
        }
        std::string renamed = item;
        // A member of this entity already is in the physical form.
        if (MakeEntryKey(item, false).rfind(MakeEntryKey(owner, false), 0) != 0) {
            renamed = owner + StripNamespacePrefix(item);
            if (renamed.size() > kKeyStringLength)
                renamed.resize(kKeyStringLength);
            // The two lists are filled in step, as applyRenames pairs them by index.
            OldNames.push_back(item);
            NewNames.push_back(renamed);
        }
        if (!composition.empty())
            composition += " +\r";
        composition += marks + renamed;
        marks.clear();
    }
    entry.Composition = composition;
    entry.DropCompositionNames();
    // Called once the entry holds its new composition.
    UpdatePhysicalName(*fData, entry.Name, true, true);
}

void TImportDict::applyRenames()
{
    // Gives renamed members entries under their new names and then removes the old ones. The lists
    // are filled by convertNames alone, so without a conversion nothing happens here.
    if (!fData || NewNames.empty())
        return;
    const bool caseSensitive = fDocument.fState.CaseSensitive;
    for (std::size_t i = 0; i < NewNames.size() && i < OldNames.size(); ++i) {
        // An entry that already has the new name is kept as it is, which also covers a rename
        // noted twice.
        if (fDocument.FindEntryID(NewNames[i]) != 0)
            continue;
        TDDEntry *made = fDocument.InsertEntry(MakeEntryKey(NewNames[i], caseSensitive), fDocument.fState.StartID,
                                               fDocument.fState.NumberOfEntries);
        // No entry could be made: this rename is passed over and the others go on.
        if (!made) {
            LastError = 0;
            continue;
        }
        made->Name = NewNames[i];
        if (const TDDEntry *old = fDocument.EntryAt(fDocument.FindEntryID(OldNames[i]))) {
            // Copied, not moved, because several tables may share a member: Id in Order and in
            // Customer gives Order'Id and Customer'Id, both filled from the one entry Id.
            CopyEntryContent(*old, *made);
        }
        made->Type = static_cast<std::int32_t>(CalculateType(made->References));
        fDocument.UpdateEntryVisibility(made->ID);
        UpdatePhysicalName(*fData, made->Name, true, true);
        noteTeam(fDocument, DictionaryTeamApi::kAdded, made->ID);
    }
    // Removal waits until the copies are made, since an old entry may serve more than one new
    // name. An old name listed twice is no longer found the second time and is passed over.
    for (const std::string &old : OldNames) {
        const std::int32_t id = fDocument.FindEntryID(old);
        if (id == 0)
            continue;
        noteTeam(fDocument, DictionaryTeamApi::kDeleted, id);
        fDocument.RemoveEntry(old);
    }
    LastError = 0;
    // Emptied so that the same renames cannot be applied again.
    OldNames.clear();
    NewNames.clear();
    fDocument.BumpChangeCount();
}
