/*
 * Imports a textual listing of diagrams, state tables, icons and pictures into a document. Doit
 * fetches the text and RunImport walks it up to three times with the same group functions: the
 * syntax pass checks it, the creation pass makes diagrams and shapes, and the reference pass links
 * them by name. The functions share one current token, fToken, and a group function returns with
 * it on the first token it did not use, so loops must not read on after one. fNewShapes carries
 * the shapes from the creation to the reference pass by position. A snapshot taken before the
 * creation pass serves both a failed pass and undo.
 */
#include "diagram/import/TDgmImportCmd.h"
#include "platform/LocalPath.h"
#include "platform/FilePath.h"

#include "app/core/AppGlobals.h"
#include "app/core/CommandNumbers.h"
#include "app/core/TApp.h"
#include "diagram/import/ImportDefaults.h"
#include "diagram/import/TDiagramImport.h"
#include "diagram/model/CouplePlacement.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/ShapeModelRules.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/services/SequenceBarSwitches.h"
#include "diagram/services/TimingEventLists.h"
#include "diagram/view/NewShapeDefaults.h"
#include "runtime/text/CharClasses.h"
#include "runtime/files/ExchangeText.h"
#include "runtime/records/IDList.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ReportBuffer.h"
#include "runtime/options/RuntimeOptions.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/dialogs/FilePickers.h"
#include "runtime/draw/MyBitmap.h"
#include "runtime/draw/PixelText.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/importlang/ImportTerms.h"
#include "shapes/importlang/ImportVocabulary.h"
#include "shapes/lines/TLine.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr std::int32_t kMaxDocumentShapes = 32000;
// Used twice: for the titles of the text and the document's diagrams together, and for the table
// titles of the text alone.
constexpr std::size_t kMaxNames = 1000;
// Longer texts are cut to this many bytes, not refused. Diagram numbers, diagram fields and cell
// names share the limit.
constexpr std::size_t kMaxTitle = 200;
constexpr std::size_t kMaxTableCells = 250;
constexpr std::int32_t kMaxPictureSide = 4096;
constexpr std::size_t kIconBytes = 128;
constexpr MessageNumber kTooManyObjects = 36;
constexpr MessageNumber kTooManyDiagrams = 40;
constexpr MessageNumber kTooManyTables = 260;
constexpr MessageNumber kDuplicateDiagramName = 2003;
constexpr MessageNumber kInvalidObjectType = 2025;
constexpr MessageNumber kUnexpectedObjectType = 2041;
constexpr MessageNumber kGarbageText = 2042;
constexpr MessageNumber kIncompatibleDesignDefaults = 2009;
constexpr MessageNumber kInvalidCellPosition = 2011;
constexpr MessageNumber kInvalidStandardFont = 2056;
constexpr MessageNumber kIncompatibleSmoothing = 2065;
constexpr MessageNumber kIncompatibleLogical = 2734;
constexpr MessageNumber kCommandFailed = 2714;
constexpr MessageNumber kReportDoesNotFit = 2026;
constexpr MessageNumber kImportErrorReportName = 507;
constexpr MessageNumber kProcessingGroup = 2000;
constexpr MessageNumber kFileNotFound = 2600;
constexpr MessageNumber kNotAvailableError = 30001; // the import's own texts, never shown as boxes

const char *const kTwiceText = "The same diagram or table cannot be imported twice.";
const char *const kTablesNotAvailable = "State tables are not available in this version";

// The required statements of a kind that an object group lacks, for the report: "the statement
// "ExtentRectangle"" or "the statements "A" and "B"".
template <typename Seen>
std::string missingStatements(const ShapeImportRules &rules, Seen seen)
{
    // Called after HasRequiredStatements has answered false, so at least one statement is missing
    // here. Three missing ones read: the statements "A", "B" and "C".
    std::vector<std::string> missing;
    for (MessageNumber required : rules.required)
        if (!seen(required))
            missing.push_back("\"" + ImportTermText(required) + "\"");
    if (rules.oneOfRequired && missing.size() == 2) // a polygon needs either of its two
        return "the statement " + missing[0] + " or " + missing[1];
    std::string text = missing.size() == 1 ? "the statement " : "the statements ";
    for (std::size_t i = 0; i < missing.size(); ++i)
        text += (i == 0 ? "" : i + 1 == missing.size() ? " and " : ", ") + missing[i];
    return text;
}

// An error number can be the keyword of the failed statement itself. Such numbers have their text
// in the import vocabulary, the others in the message catalogue.
std::string catalogueText(MessageNumber number)
{
    if (number >= kFirstImportKeyword && number <= kLastImportWord)
        return ImportTermText(number);
    std::string text;
    GetMessageText(number, text);
    return text;
}

// Changes the letters a to z alone. Bytes of accented letters stay as they are, so titles that
// differ in the case of such a letter count as different.
std::string upperAscii(std::string text)
{
    for (char &c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

bool sameTitle(const TMultiDoc &doc, const std::string &a, const std::string &b)
{
    return doc.CaseSensitive ? a == b : upperAscii(a) == upperAscii(b);
}

bool listHas(const TMultiDoc &doc, const std::vector<std::string> &names, const std::string &name)
{
    return std::any_of(names.begin(), names.end(), [&](const std::string &n) { return sameTitle(doc, n, name); });
}

// Titles the document looks up ignoring case: two titles of one text that differ only in case
// would make the second replace the first, which the import has just made.
bool listHasAnyCase(const std::vector<std::string> &names, const std::string &name)
{
    const std::string upper = upperAscii(name);
    return std::any_of(names.begin(), names.end(), [&](const std::string &n) { return upperAscii(n) == upper; });
}

// The diagram kind word that suits the document's type (TABLE too in state models).
bool kindSuits(const std::string &type, MessageNumber word)
{
    // The icon table word falls under default and answers false, which is why diagramGroup deals
    // with it before asking here.
    switch (word) {
    case pwDESIGN:
        return type == "DESD";
    case pwDFD:
        return type == "MDFD";
    case pwERD:
        return type == "MERD";
    case pwCLASS:
        return type == "CLAS";
    case pwSTD:
    case pwTABLE:
        return type == "MSTD";
    case pwSCREEN:
        return type == "MFRM";
    case pwTASK:
        return type == "MTSK";
    case pwOBJECT:
        return type == "MOBJ";
    default:
        return false;
    }
}

std::int16_t tableKindOf(MessageNumber word)
{
    switch (word) {
    case pwProcessActivationTable:
        return 1;
    case pwStateTransitionMatrix:
        return 2;
    case pwStateTransitionTable:
        return 3;
    case pwShlaerMellorStateTransitionTable:
        return 4;
    case pwEventList:
        return 5;
    case pwMultipleStateTransitionMatrix:
        return 6;
    default:
        return 0;
    }
}

// "width|height|pixels": a picture of at most 4096 pixels a side whose pixel text holds every
// pixel. Null for anything else.
std::unique_ptr<TMyBitmap> pictureFromText(const std::string &text)
{
    // Example: "2|1|FF000000FF00" has its bars at 1 and 3, so the width is 2, the height 1, and 2
    // * 1 * 6 = 12 digits must follow.
    const std::size_t bar1 = text.find('|');
    const std::size_t bar2 = bar1 == std::string::npos ? std::string::npos : text.find('|', bar1 + 1);
    if (bar2 == std::string::npos)
        return nullptr;
    int width = 0, height = 0;
    const char *begin = text.data();
    if (std::from_chars(begin, begin + bar1, width).ec != std::errc()
        || std::from_chars(begin + bar1 + 1, begin + bar2, height).ec != std::errc())
        return nullptr;
    // The sides are limited before they are multiplied: the largest product, 4096 * 4096 * 6, is
    // about 100 million and fits std::size_t.
    if (width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide)
        return nullptr;
    const std::string pixels = text.substr(bar2 + 1);
    // Six hexadecimal digits a pixel: a shorter text cannot fill the bitmap and is refused.
    if (pixels.size() < std::size_t(width) * std::size_t(height) * 6)
        return nullptr;
    // The listing writes each pixel as red, green and blue (BitmapToHexByPixels): read it the same
    // way, so a picture comes back in its own colours.
    std::unique_ptr<TMyBitmap> bitmap = CreateSizedBitmap(width, height);
    // Digits beyond the last pixel are cut off here, so a text that is too long is accepted and
    // its tail ignored.
    if (!bitmap || bitmap->isNull()
        || !HexToBitmapPixels(pixels.substr(0, std::size_t(width) * std::size_t(height) * 6), *bitmap))
        return nullptr;
    return bitmap;
}

} // namespace

TDgmImportCmd::TDgmImportCmd(CommandNumber number, TView *view) : TMultiCmd(number, view)
{
    // There is nothing to undo until Doit has run an import that changed the document; it then
    // sets this from fChanged.
    fCanUndo = false;
}

TDgmImportCmd::TDgmImportCmd(CommandNumber number, TView *view, TMultiDoc *document) : TMultiCmd(number, view, document)
{
    fCanUndo = false;
}

TDgmImportCmd::~TDgmImportCmd() = default;

// Tokens ---------------------------------------------------------------------------------------------

void TDgmImportCmd::next()
{
    // The token's value lies in the parser (fKeyword, fParameter, fInteger, fString), so a caller
    // must take what it needs from there before it calls next() again.
    fToken = fParser.GetToken();
}

bool TDgmImportCmd::atKeyword(MessageNumber keyword) const
{
    return fToken == kTokenKeyword && fParser.fKeyword == keyword;
}

// The end test of object groups. Icon tables and cells have their own, because there a cell
// keyword ends the group and an object keyword does not.
bool TDgmImportCmd::endsGroup() const
{
    return fToken == kTokenEnd || atKeyword(kwDiagramType) || atKeyword(kwObjectType);
}

// Without the abort option a pass goes on after an error, so that one run reports the faults of
// many groups. The pass still fails at its end, because fLastError stays set. fStopped ends it
// whatever the option says.
bool TDgmImportCmd::abortNow() const
{
    return fStopped || (fMultiDoc->DiagramImportAbortFirstError && fLastError != 0);
}

// Does not move when the token already is a diagram keyword, so a header that breaks off right
// before the next diagram does not swallow that diagram.
void TDgmImportCmd::skipToNextDiagram()
{
    while (fToken != kTokenEnd && !atKeyword(kwDiagramType))
        next();
}

// Errors and the report -------------------------------------------------------------------------------

void TDgmImportCmd::recordError(MessageNumber number, const std::string &text)
{
    // The group keeps its latest error for its report line, while fLastError keeps the first error
    // of the whole run: RunImport clears it once, and later calls return before the switch below.
    fGroupError = number;
    fGroupErrorText = text;
    // A statement found missing at the group's end is missing from the group that starts there.
    fGroupErrorLine = number == kErrRequiredStatementMissing && fGroupLine > 0 ? fGroupLine : currentLine();
    // The hint is set anew for each error, so explainError has to be called after recordError;
    // called before it, its text would be lost here.
    fGroupErrorExpected.clear();
    if (number >= kFirstImportKeyword && number <= kLastImportKeyword)
        fGroupErrorExpected = "the statement \"" + ImportTermText(number) + "\" with its values";
    if (fLastError != 0)
        return;
    switch (fPass) {
    case Pass::Syntax:
        // The two duplicate errors keep their own numbers as the result of the import. Other
        // syntax errors become the general format error, and their exact cause appears in the
        // report alone.
        fLastError = number == kImportTwice || number == kDuplicateIconNumber ? number : kImportFormatError;
        break;
    case Pass::Creation:
        fLastError = kImportCreationError;
        break;
    case Pass::Reference:
        fLastError = kImportReferenceError;
        break;
    }
}

std::string TDgmImportCmd::groupErrorText() const
{
    return fGroupErrorText.empty() ? catalogueText(fGroupError) : fGroupErrorText;
}

void TDgmImportCmd::explainError(const std::string &expected)
{
    fGroupErrorExpected = expected;
}

std::int32_t TDgmImportCmd::currentLine() const
{
    // The line of the token just read (the text has CR line ends; LF ones are counted too). Every
    // group asks for the line it starts on, so the count goes on from where the last one stopped:
    // counting from the text's beginning each time made a long import quadratic in its length.
    const std::int32_t end = std::clamp<std::int32_t>(fParser.fIndex - 1, 0, fParser.fLen);
    // fIndex counts from 1, so `end` is the number of characters already read. The breaks among
    // them are kept in fLineCount between calls, which this const method updates.
    const char *text = fParser.fCharPtr;
    const auto isBreak = [text](std::int32_t i) {
        return text[i] == '\r' || (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'));
    };
    if (fLineCount.text != text)
        fLineCount = {text, 0, 0};
    // This also takes the count back when runPass starts over at index 1: the breaks between the
    // old place and the new one are subtracted again, which leaves the count exact without a
    // reset.
    for (; fLineCount.upTo > end; --fLineCount.upTo) // a token read again after a look ahead
        fLineCount.breaks -= isBreak(fLineCount.upTo - 1) ? 1 : 0;
    for (; fLineCount.upTo < end; ++fLineCount.upTo)
        fLineCount.breaks += isBreak(fLineCount.upTo) ? 1 : 0;
    std::int32_t line = 1 + fLineCount.breaks;
    // A token that ends a line is reported on that line, not the next one.
    if (end > 0 && (fParser.fCharPtr[end - 1] == '\r' || fParser.fCharPtr[end - 1] == '\n'))
        --line;
    return line;
}

std::string TDgmImportCmd::errorPlace() const
{
    std::string place = " - line " + std::to_string(fGroupErrorLine);
    if (!fGroupErrorExpected.empty())
        place += ": expected " + fGroupErrorExpected;
    return place;
}

// Writes one line for each group, with or without an error. It has to run after the last step that
// can record an error for the group, or the report would show a failed group as processed.
void TDgmImportCmd::reportGroup(GroupKind kind)
{
    fReport += '\r';
    if (fGroupError) {
        fReport += "ERROR... ";
        fReport += groupErrorText();
        fReport += ", ";
    }
    fReport += catalogueText(kProcessingGroup);
    switch (kind) {
    case GroupKind::Diagram:
        fReport += '"' + fGroupWord + "\" in diagram \"" + fGroupName + '"';
        break;
    case GroupKind::Object:
        fReport += '"' + fGroupWord + "\" in object \"" + fGroupName + '"';
        break;
    case GroupKind::Cell:
        fReport += '"' + fGroupWord + '"';
        break;
    case GroupKind::IconTable:
        fReport += " IconTable";
        break;
    }
    if (fGroupError)
        fReport += errorPlace();
}

// The import --------------------------------------------------------------------------------------------

MessageNumber TDgmImportCmd::RunImport(const std::string &text)
{
    // 0 stands for "nothing to tell": Doit shows no message for it.
    if (!fMultiDoc)
        return 0;
    TMultiDoc &doc = *fMultiDoc;
    fLastError = 0;
    fStopped = false;
    fChanged = false;
    fNewShapes.clear();
    fMadeDiagrams.clear();
    fNextShape = 0;
    fObjectCount = 0;
    fDiagramNames.clear();
    fTableNames.clear();
    fFontChanged = false;
    fResize = false;
    doc.ResetDiagramMarks();
    const std::int16_t keptLevel = doc.CurrentLevel;
    // The parser counts in 32 bits, so a text beyond INT32_MAX bytes is read up to that length.
    fParser.Init(text.data(), static_cast<std::int32_t>(std::min<std::size_t>(text.size(), INT32_MAX)));
    // A new text can lie at the same address as the one before, which the pointer comparison in
    // currentLine could not tell apart, so the line count starts over here.
    fLineCount = {};

    fReport.clear();
    // A text that fails here has made no diagram or shape yet, and no snapshot is taken, so
    // putting back the current level is enough.
    if (!runPass(Pass::Syntax)) {
        doc.CurrentLevel = keptLevel;
        return fLastError;
    }
    // The check stops before the snapshot and leaves fChanged false, so it cannot be undone as if
    // it had been an import.
    if (doc.DiagramImportCheckFormatOnly)
        return kImportFormatOk;

    // Everything the creation and reference passes change is kept, so that a pass that fails puts
    // the document back as it was and the import is undone as one step.
    if (!fSnapshot.Take(doc)) {
        fLastError = kCommandFailed;
        return fLastError;
    }
    // Each pass reports the groups afresh. Without this the report would list them once per pass;
    // so it holds the last pass that ran.
    fReport.clear();
    fNewShapes.reserve(static_cast<std::size_t>(std::max<std::int32_t>(fObjectCount, 0)));
    bool ok = runPass(Pass::Creation);
    if (ok) {
        doc.BumpChangeCount();
        fReport.clear();
        ok = runPass(Pass::Reference);
    }
    // The swap puts the old contents back and leaves the half-imported ones in the snapshot, where
    // Clear drops them. The pointers in fNewShapes belong to those dropped contents and have to go
    // as well.
    if (!ok) {
        fSnapshot.SwapWith(doc);
        fSnapshot.Clear();
        fNewShapes.clear();
        doc.StuffTitle();
        if (doc.fViewLink) {
            doc.fViewLink->RebuildContents();
            doc.fViewLink->Redraw();
        }
        return fLastError;
    }
    fChanged = true;
    // The reference pass names, numbers and links what the creation pass made: the Table of
    // Contents is built again from the finished diagrams, not from what it showed between passes.
    if (doc.fViewLink)
        doc.fViewLink->RebuildContents();
    // A different standard font does not fail the import; it only changes the closing message.
    return fFontChanged ? kImportFontChanged : kImportComplete;
}

bool TDgmImportCmd::runPass(Pass pass)
{
    TMultiDoc &doc = *fMultiDoc;
    fPass = pass;
    // The index holds shape pointers and a diagram number from earlier work, so no pass may start
    // with the entries of the one before.
    fNodeIndex.clear();
    // Starting at 1 reads the same text from its beginning. fNextShape goes back to 0 with it, so
    // that the first object group of the reference pass meets the first shape made.
    fParser.fIndex = 1;
    fNextShape = 0;
    fContext.stateTypeInteger = doc.itsFileType == "MSTD" && doc.Method >= 31 && doc.Method <= 33;
    next();
    while (fToken != kTokenEnd && !fStopped) {
        if (atKeyword(kwDiagramType)) {
            // diagramGroup stops on the next diagram keyword or at the end of the text, so the
            // loop goes on without next(), which would jump over that keyword.
            if (diagramGroup())
                break;
            continue;
        }
        if (doc.DiagramImportAbortFirstError && fLastError)
            break;
        // Text before the first diagram group, or left over behind an icon table, is passed over
        // token by token.
        next();
    }
    // The limits are tested only for a text without errors, as the counts of a faulty one would be
    // incomplete. A limit that is exceeded sets fLastError, and the pass then fails below.
    if (pass == Pass::Syntax && fLastError == 0)
        finishSyntaxPass();
    if (pass == Pass::Reference && fLastError == 0) {
        // Waits for the end of the reference pass, when the shapes of all diagrams exist and are
        // linked. The text is refitted last, so it meets the shapes in the sizes the resize left.
        if (fResize)
            ResizeShapesToDefaults(*this);
        RefitAllShapeText(*this);
    }
    return fLastError == 0;
}

void TDgmImportCmd::finishSyntaxPass()
{
    TMultiDoc &doc = *fMultiDoc;
    // These errors belong to no group, so they write their own report line instead of going
    // through reportGroup.
    const auto limit = [&](MessageNumber error) {
        recordError(error);
        fReport += "\rERROR... " + catalogueText(error) + errorPlace();
    };
    std::int32_t shapes = 0;
    for (const DgmRec &record : doc.DgmArray)
        if (record.Used && record.ShapeList)
            shapes += record.ShapeList->Count();
    // With 31990 shapes in the document, 10 object groups still pass (10 < 10 is false) and 11 are
    // refused. Shapes on a diagram that the import is going to replace are counted too.
    if (kMaxDocumentShapes - shapes < fObjectCount) {
        limit(kTooManyObjects);
        return;
    }
    // Adds the document's own titles to those of the text, so the limit applies to what the
    // document would hold afterwards. A title found in both counts once, since that diagram is
    // replaced and not added.
    for (std::int16_t d = 1; d <= std::min<std::int16_t>(doc.NumberOfLevels, kMaxDiagrams); ++d)
        if (const DgmRec *record = doc.UsedDiagram(d); record && !listHas(doc, fDiagramNames, record->DiagramTitle))
            fDiagramNames.push_back(record->DiagramTitle);
    if (fDiagramNames.size() > kMaxNames) {
        limit(kTooManyDiagrams);
        return;
    }
    if (doc.itsFileType == "MSTD" && fTableNames.size() > kMaxNames)
        limit(kTooManyTables);
}

// Diagram groups ------------------------------------------------------------------------------------------

bool TDgmImportCmd::diagramGroup()
{
    // Called on the diagram keyword. True tells runPass to end the pass; false means that the
    // token is at the next diagram, at the end of the text, or where an icon table broke off.
    TMultiDoc &doc = *fMultiDoc;
    fGroupError = 0;
    // Object and cell groups set a start line, a diagram header has none. With 0, recordError
    // reports a missing icon table statement at the token being read.
    fGroupLine = 0;
    fGroupErrorText.clear();
    fGroupWord.clear();
    fGroupName.clear();
    // Set by makeDiagram alone. The later steps that write to the current diagram test it, so that
    // a header without a diagram of its own never writes to another one.
    fDiagramMade = false;
    next();
    if (fToken != kTokenParameter) {
        recordError(kwDiagramType);
        reportGroup(GroupKind::Diagram);
        skipToNextDiagram();
        return abortNow();
    }
    const MessageNumber kind = fParser.fParameter;
    fGroupWord = ImportTermText(kind);
    // An icon table belongs to no diagram and fits any document type, so it branches off before
    // kindSuits, which would refuse it. Its report line is written first; an error follows as a
    // line of its own.
    if (kind == pwIconTable) {
        reportGroup(GroupKind::IconTable);
        return iconTable();
    }
    if (!kindSuits(doc.itsFileType, kind)) {
        recordError(kwDiagramType);
        reportGroup(GroupKind::Diagram);
        skipToNextDiagram();
        return abortNow();
    }
    const bool table = kind == pwTABLE;

    next();
    std::string number;
    std::int16_t across = 1, down = 1;
    ImportedTableHeader header;
    // The comma expression reads on only when the keyword is there. If it is missing, the token
    // stays where it is and the error is reported at that place.
    if (!atKeyword(kwTitle) || (next(), fToken != kTokenString)) {
        recordError(kwTitle);
    } else {
        fGroupName = StripNamespacePrefix(fParser.fString).substr(0, kMaxTitle);
        // The titles are collected in the syntax pass only; the later passes read the same titles
        // again and would find each of them taken.
        if (fPass == Pass::Syntax) {
            std::vector<std::string> &names = table ? fTableNames : fDiagramNames;
            if (listHasAnyCase(names, fGroupName))
                recordError(kImportTwice, kTwiceText);
            else
                names.push_back(fGroupName);
        }
        next();
    }
    if (!fGroupError) {
        if (!atKeyword(kwDiagramNumber) || (next(), fToken != kTokenString))
            recordError(kwDiagramNumber);
        else {
            number = fParser.fString.substr(0, kMaxTitle);
            next();
        }
    }
    // A table has no page counts and no default sizes. From here on its header and its cells are
    // read by functions of their own.
    if (!fGroupError && table) {
        header.Title = fGroupName;
        header.Number = number;
        readTableHeader(header);
        reportGroup(GroupKind::Diagram);
        if (fStopped)
            return true;
        if (fGroupError) {
            skipToNextDiagram();
            return abortNow();
        }
        return tableGroup(false);
    }
    if (!fGroupError) {
        if (!atKeyword(kwhvPages))
            recordError(kwhvPages);
        else {
            next();
            // fInteger is copied before it is known to be a number, but across and down are used
            // only when both tokens were integers.
            const bool first = fToken == kTokenInteger;
            across = fParser.fInteger;
            next();
            const bool second = fToken == kTokenInteger;
            down = fParser.fInteger;
            if (!first || !second)
                recordError(kwhvPages);
            else
                next();
        }
    }
    if (!fGroupError) {
        // Runs in each pass: the creation pass makes the diagram, the reference pass selects it
        // again, and the syntax pass changes nothing.
        makeDiagram(across, down, number);
        if (fStopped) {
            reportGroup(GroupKind::Diagram);
            return true;
        }
    }
    if (!fGroupError)
        readDefaults();
    // Comments, fields and event times: read in every pass, kept by the creation pass.
    std::string comment, fields;
    // Repeated comment and field statements are joined, while a later list of event times replaces
    // an earlier one. The flags tell a statement with an empty value from one that was not given.
    bool anyFields = false, anyEvents = false;
    std::vector<std::string> events;
    while (!fGroupError && (atKeyword(kwComment) || atKeyword(kwFields) || atKeyword(kwEventTimes))) {
        const MessageNumber k = fParser.fKeyword;
        if (!ReadStatementValues(fParser, k, fContext, fValues)) {
            recordError(k);
            break;
        }
        if (k == kwComment)
            comment += fValues.string(0);
        else if (k == kwFields) {
            fields += fValues.string(0);
            anyFields = true;
        } else if (k == kwEventTimes) {
            events = fValues.names;
            anyEvents = true;
        }
        next();
    }
    if (fPass == Pass::Creation && !fGroupError && fDiagramMade) {
        if (DgmRec *record = doc.UsedDiagram(doc.CurrentLevel)) {
            if (!comment.empty())
                record->Comment = comment;
            // Without a field statement the new diagram keeps the fields it was made with. With
            // one, all of them are set, and those the text does not reach are cleared.
            if (anyFields) {
                std::size_t start = 0;
                for (std::size_t i = 0; i < record->Fields.size(); ++i) {
                    // Example: "A$|~B" has its mark at 1, so field 0 becomes "A" and the next part
                    // starts at 4. No mark follows, field 1 becomes "B", and start turns to npos,
                    // which clears the remaining fields. Parts beyond the last field are dropped.
                    const std::size_t mark = start == std::string::npos ? std::string::npos : fields.find("$|~", start);
                    if (start == std::string::npos)
                        record->Fields[i].clear();
                    else
                        record->Fields[i] = fields
                                                .substr(start,
                                                        mark == std::string::npos ? std::string::npos : mark - start)
                                                .substr(0, kMaxTitle);
                    start = mark == std::string::npos ? std::string::npos : mark + 3;
                }
            }
            // Only object documents keep event times; a list that would not read back as the
            // timing view's layout and events is left out rather than shown shifted.
            if (anyEvents)
                if (auto *timing = dynamic_cast<TimingEventLists *>(&doc))
                    (void)timing->SetTimingEventItems(doc.CurrentLevel, events);
        }
    }
    reportGroup(GroupKind::Diagram);
    // A header with an error has no diagram of its own: its objects must not land on whatever
    // diagram is current, so the group is passed over.
    if (fGroupError || fStopped) {
        skipToNextDiagram();
        return abortNow();
    }

    while (fToken != kTokenEnd && !atKeyword(kwDiagramType)) {
        if (atKeyword(kwObjectType)) {
            // objectGroup leaves the token on the next object or diagram keyword, so the loop
            // continues without reading on.
            if (objectGroup()) { // an unknown word ends the diagram group
                skipToNextDiagram();
                break;
            }
            if (abortNow())
                return true;
            continue;
        }
        if (fToken == kTokenUnknown) {
            skipToNextDiagram();
            break;
        }
        next();
    }
    // Has to happen while this diagram is still the current one, because the header of the next
    // group selects another.
    if (fPass == Pass::Reference)
        finishDiagramReferences();
    return abortNow();
}

// Looks the title up in each pass. The reference pass relies on that to find the diagram which the
// creation pass made under the same title.
void TDgmImportCmd::makeDiagram(std::int16_t across, std::int16_t down, const std::string &number)
{
    TMultiDoc &doc = *fMultiDoc;
    std::int16_t found = 0, table = 0;
    doc.FindDiagramOrTableByName(fGroupName, found, table);
    if (fPass == Pass::Reference) {
        if (found) {
            doc.SetCurrentLevel(found);
            fDiagramMade = true;
        }
        return;
    }
    if (fPass != Pass::Creation)
        return;
    // With the update option an existing diagram of this title is deleted and made anew; without
    // it the title is an error and the old diagram stays untouched.
    if (found && !doc.DiagramImportUpdateDuplicates) {
        recordError(kDuplicateDiagramName);
        return;
    }
    if (found && std::find(fMadeDiagrams.begin(), fMadeDiagrams.end(), found) != fMadeDiagrams.end()) {
        // Never replace a diagram this import made: the shapes on it are the import's own.
        recordError(kImportTwice, kTwiceText);
        return;
    }
    // The old diagram goes before the new one is added, so the document never holds two diagrams
    // of this title.
    if (found)
        doc.UnlinkAndDeleteDiagram(found);
    // Cleared first, so that the test after AddDiagram sees an error of that call and not one left
    // from earlier work.
    LastError = 0;
    const std::int16_t made = doc.AddDiagram(0, fGroupName, 0);
    if (LastError != 0 || !doc.UsedDiagram(made)) {
        // Where the design ends the program, the import stops and puts the document back.
        LastError = 0;
        recordError(kCommandFailed);
        fStopped = true;
        return;
    }
    doc.SetCurrentLevel(made);
    doc.SetPageCount(across, down);
    LastError = 0;
    // Remembered for the test above, which keeps a later group from deleting this diagram under
    // the update option.
    fMadeDiagrams.push_back(made);
    DgmRec &record = *doc.UsedDiagram(made);
    // The record gets page counts within kMinPages and kMaxPages whatever the text asks for: a 0,
    // for instance, is raised to kMinPages if that is higher.
    record.HPages = std::clamp<std::int16_t>(across, kMinPages, kMaxPages);
    record.VPages = std::clamp<std::int16_t>(down, kMinPages, kMaxPages);
    record.DiagramNumber = number;
    doc.StuffTitle();
    fDiagramMade = true;
}

// Reads the defaults in one fixed order; the layout of the document type says which parts are
// present. Each part must be consumed exactly, or the ones after it would be read from the wrong
// token. Some differences from the document are errors, others only set fResize or fFontChanged.
void TDgmImportCmd::readDefaults()
{
    TMultiDoc &doc = *fMultiDoc;
    const ImportDefaultsLayout layout = DefaultsLayoutOf(doc.itsFileType);
    // A type without such a statement consumes nothing here, and the caller goes on at the same
    // token.
    if (!layout.keyword)
        return;
    const std::string defaultsWord = "\"" + ImportTermText(layout.keyword) + "\"";
    if (!atKeyword(layout.keyword)) {
        recordError(layout.keyword);
        explainError("the statement " + defaultsWord + " after the diagram's \"hvPages\"");
        return;
    }
    next();
    // The document's own list decides how many numbers the text must give, since the loop below
    // expects one for each entry.
    const std::vector<std::int16_t> sizes = DocumentDefaultSizes(doc);
    bool sizesDiffer = false;
    for (std::int16_t size : sizes) {
        if (fToken != kTokenInteger) {
            recordError(layout.keyword);
            explainError(std::to_string(sizes.size()) + " whole numbers (the default sizes) after " + defaultsWord);
            return;
        }
        // Reading goes on after a difference, because the remaining numbers still have to be
        // consumed.
        sizesDiffer = sizesDiffer || fParser.fInteger != size;
        next();
    }
    bool incompatible = false;
    if (layout.headers) {
        const MessageNumber want = DocumentShowsHeaders(doc) ? pwHeadersOn : pwHeadersOff;
        // Types with a headers word are strict: sizes that differ, or another headers word, refuse
        // the diagram. For the other types differing sizes are accepted and may lead to a resize.
        incompatible = sizesDiffer || fToken != kTokenParameter || fParser.fParameter != want;
        if (fToken == kTokenParameter)
            next();
        if (incompatible) {
            recordError(kIncompatibleDesignDefaults);
            return;
        }
    }
    bool confineOn = false;
    if (layout.confine) {
        if (fToken != kTokenParameter) {
            recordError(layout.keyword);
            explainError("\"" + ImportTermText(pwConfineSizesOn) + "\" or \"" + ImportTermText(pwConfineSizesOff)
                         + "\" after the sizes of " + defaultsWord);
            return;
        }
        // Any word other than the "on" word counts as off.
        confineOn = fParser.fParameter == pwConfineSizesOn;
        next();
    }
    // A document whose method has no word in its kind writes none, and reads one when it is there.
    if (layout.method && (DocumentMethodWord(doc) != 0 || fToken == kTokenParameter)) {
        const MessageNumber mine = DocumentMethodWord(doc);
        const std::string notation = mine ? "\"" + ImportTermText(mine) + "\"" : std::string("a notation word");
        if (fToken != kTokenParameter) {
            recordError(layout.keyword);
            explainError("the notation word " + notation + " after the confine word of " + defaultsWord);
            return;
        }
        // For methods 29 and 32 of a state document a word has to be present, but which one it is
        // does not matter.
        const bool compared = mine != 0 && !(doc.itsFileType == "MSTD" && (doc.Method == 29 || doc.Method == 32));
        if (compared && fParser.fParameter != mine) {
            recordError(layout.methodError);
            explainError(notation + ", the notation of this document");
            return;
        }
        next();
    }
    // Needed only where this document confines its sizes and the text either used other sizes or
    // was written without confinement. runPass acts on it once all diagrams are linked.
    if (layout.resizes && doc.ConfineObjects && (sizesDiffer || !confineOn))
        fResize = true;
    // The standard font.
    if (fToken != kTokenString) {
        recordError(kInvalidStandardFont);
        return;
    }
    const std::string font = fParser.fString;
    next();
    if (fToken != kTokenInteger) {
        recordError(kInvalidStandardFont);
        return;
    }
    const std::int16_t size = fParser.fInteger;
    next();
    if (doc.itsFileType != "MFRM" && (font != DocumentStandardFont(doc) || size != DocumentStandardSize(doc)))
        fFontChanged = true;
    if (layout.smoothing) {
        // A design document counts as unsmoothed whatever its Smoothing switch says. Unlike the
        // font, a different word here is an error.
        const bool smooth = doc.itsFileType != "DESD" && doc.Smoothing;
        if (fToken != kTokenParameter || fParser.fParameter != (smooth ? pwSmooth : pwUnsmooth)) {
            recordError(kIncompatibleSmoothing);
            return;
        }
        next();
    }
    if (layout.logical) {
        if (fToken != kTokenParameter || (fParser.fParameter != pwLogical && fParser.fParameter != pwPhysical)) {
            recordError(kIncompatibleLogical);
            return;
        }
        // Both words are valid, so the choice is kept with the new diagram and not compared with
        // the document.
        if (fPass == Pass::Creation && fDiagramMade)
            if (DgmRec *record = doc.UsedDiagram(doc.CurrentLevel))
                record->ShowLogical = fParser.fParameter == pwLogical;
        next();
    }
    // This word is optional and is consumed whichever it is. It takes effect only in the creation
    // pass and only for the two time bar words.
    if (doc.itsFileType == "MOBJ" && doc.Method == 10 && fToken == kTokenParameter) {
        if (auto *bars = dynamic_cast<SequenceBarSwitches *>(&doc);
            bars && fPass == Pass::Creation && fDiagramMade
            && (fParser.fParameter == pwAutoTimeBars || fParser.fParameter == pwManualTimeBars))
            bars->SetAutoBars(doc.CurrentLevel, fParser.fParameter == pwAutoTimeBars);
        next();
    }
}

void TDgmImportCmd::finishDiagramReferences()
{
    TMultiDoc &doc = *fMultiDoc;
    // Nothing is finished when the reference pass did not find the diagram, as the current shape
    // list would then belong to another one.
    if (!fDiagramMade || !doc.CurrentShapeList())
        return;
    // Automatic bars follow the messages just read.
    if (auto *bars = dynamic_cast<SequenceBarSwitches *>(&doc))
        bars->UpdateActivationBars();
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(doc, walk, shape)) {
        FinishImportedDiagramShape(doc, *shape);
        shape->ClearTemporaryName();
    }
    // Runs once all shapes of the diagram are finished, so the document's own step meets them in
    // their final state.
    doc.KindDiagramImported(doc.CurrentLevel);
    LastError = 0;
}

// Object groups ------------------------------------------------------------------------------------------

std::unique_ptr<TDgmShape> TDgmImportCmd::makeShape(std::int16_t type)
{
    // May throw for a type whose maker is not registered; objectGroup catches that and reports the
    // shape as not available. The type's own preparation comes after the document's defaults and
    // so can override them.
    std::unique_ptr<TDgmShape> shape = CloneShapeOfType(type);
    ApplyNewShapeDefaults(*fMultiDoc, *shape);
    if (const ShapeImportRules *rules = ShapeImportRulesOf(type); rules && rules->prepare)
        rules->prepare(*shape);
    return shape;
}

// True means that an unknown word was met, and the caller then gives up the rest of the diagram
// group. Ordinary errors are recorded and answer false, so the next object is still read.
bool TDgmImportCmd::objectGroup()
{
    TMultiDoc &doc = *fMultiDoc;
    fGroupError = 0;
    fGroupErrorText.clear();
    fGroupLine = currentLine();
    fGroupName.clear();
    fGroupWord.clear();
    fSeen.reset();
    ImportGroupState state;
    std::unique_ptr<TDgmShape> made;
    TDgmShape *shape = nullptr;
    bool unknownWord = false;

    next();
    if (fToken != kTokenParameter || fParser.fParameter < pwNoType || fParser.fParameter > pwObjectConnection) {
        recordError(kInvalidObjectType);
    } else {
        fGroupWord = ImportTermText(fParser.fParameter);
        const std::int16_t type = ShapeTypeOfObjectTypeWord(fParser.fParameter);
        // The word is valid in the language, but it names no shape that an object group can make;
        // hence an error of its own.
        if (type == 0 || !ShapeTypeHasClass(type)) {
            recordError(kUnexpectedObjectType);
        } else if (fPass == Pass::Reference) {
            // Shapes are matched by position: the third object group of the text gets the third
            // entry of fNewShapes. With a null entry the statements are still read, but nothing is
            // resolved.
            shape = fNextShape < fNewShapes.size() ? fNewShapes[fNextShape] : nullptr;
            ++fNextShape;
        } else {
            if (fPass == Pass::Syntax)
                ++fObjectCount;
            try {
                // The syntax pass makes a shape too, though it is thrown away at the end of the
                // group. That way an unavailable shape is found before the document is changed.
                made = makeShape(type);
                shape = made.get();
                if (!ShapeImportRulesOf(type)) {
                    // A shape of a kind whose part is not in the program: it has its class but
                    // nothing that reads its statements.
                    made.reset();
                    shape = nullptr;
                    recordError(kNotAvailableError, "The shape " + fGroupWord + " is not available in this version");
                }
            } catch (...) { // a class whose maker is not registered (the screen widgets), or none
                const ShapeModelRules *rules = ShapeModelRulesOf(type);
                recordError(kNotAvailableError, rules && rules->unavailableText
                                                    ? std::string(rules->unavailableText)
                                                    : "The shape " + fGroupWord + " is not available in this version");
            }
        }
    }
    next();

    while (!endsGroup()) {
        if (fToken == kTokenUnknown) {
            unknownWord = true;
            break;
        }
        // Leaves the group in the middle of its statements. The caller then ends the pass through
        // abortNow.
        if (doc.DiagramImportAbortFirstError && fGroupError)
            break;
        if (fToken != kTokenKeyword) {
            if (!fGroupError)
                recordError(kGarbageText);
            next();
            continue;
        }
        const MessageNumber k = fParser.fKeyword;
        // After the first error the rest of the group is passed over, so a group reports one error
        // and not those that follow from it.
        if (fGroupError) {
            next();
            continue;
        }
        // One bit for each keyword, counted from the first one. The check for required statements
        // below uses the same offset.
        fSeen.set(static_cast<std::size_t>(k - kFirstImportKeyword));
        // The values are read in all three passes, since reading them is what takes the parser to
        // the next statement; only what is done with them differs.
        if (!ReadStatementValues(fParser, k, fContext, fValues)) {
            recordError(k);
        } else if (k == kwName) {
            fGroupName = fValues.string(0);
        }
        if (!fGroupError && shape) {
            MessageNumber error = 0;
            try {
                if (fPass == Pass::Creation)
                    error = ApplyImportStatement(doc, k, *shape, fValues, state);
                else if (fPass == Pass::Reference)
                    error = ResolveImportReferences(*this, k, *shape, fValues, fNodeIndex);
            } catch (...) {
                // A rule of the kind that refuses what the text asks is an error of the statement,
                // never the end of the program.
                LastError = 0;
                // Node names that cannot be resolved get the error for undefined nodes. Otherwise
                // the keyword itself is the error, which recordError turns into a hint at the
                // expected statement.
                error = fPass == Pass::Reference && k == kwLineAttachments ? kErrUndefinedNodeReference : k;
            }
            if (error)
                recordError(error);
        }
        next();
    }

    // Skipped after an error, because the statements behind it were never marked as seen and would
    // be reported as missing. The rule set exists here: a shape without one was reset to null
    // above.
    if (fPass == Pass::Syntax && shape && !fGroupError) {
        const auto seen = [&](MessageNumber k) {
            return fSeen.test(static_cast<std::size_t>(k - kFirstImportKeyword));
        };
        if (!HasRequiredStatements(shape->Typ, seen)) {
            recordError(kErrRequiredStatementMissing);
            explainError(missingStatements(*ShapeImportRulesOf(shape->Typ), seen));
        }
    }
    if (fPass == Pass::Creation) {
        if (made && !fGroupError) {
            // The identifier is requested only while no shape of the document has it; 0 means that
            // the text named none. In a clash the shape is added without a request.
            if (state.wantedID && !doc.ShapeByID(state.wantedID))
                doc.ReservedID = state.wantedID;
            // AddShapeToDiagram can take the shape out of `made`, so the plain pointer has to be
            // kept before the call.
            TDgmShape *added = made.get();
            if (doc.AddShapeToDiagram(made, true)) {
                CompleteImportedShape(doc, *added);
                fNewShapes.push_back(added);
            } else {
                LastError = 0;
                recordError(kTooManyObjects);
                // Failed groups get a null entry as well, so that the positions in fNewShapes go
                // on matching the groups of the text.
                fNewShapes.push_back(nullptr);
            }
        } else {
            fNewShapes.push_back(nullptr);
        }
    }
    reportGroup(GroupKind::Object);
    return unknownWord;
}

// The icon table -------------------------------------------------------------------------------------------

bool TDgmImportCmd::iconTable()
{
    // An icon statement chooses a number, and the hex data that follow are stored under it. The
    // table ends at a diagram or cell keyword, at an unknown word or at the end of the text.
    TMultiDoc &doc = *fMultiDoc;
    bool sawIcon = false, sawData = false, unknownWord = false;
    std::int16_t current = 0;
    next();
    while (fToken != kTokenEnd && !atKeyword(kwDiagramType) && !atKeyword(kwCell)) {
        if (fToken == kTokenUnknown) {
            unknownWord = true;
            break;
        }
        if (fToken != kTokenKeyword || fGroupError) {
            next();
            continue;
        }
        const MessageNumber k = fParser.fKeyword;
        if (k != kwIcon && k != kwHexData) {
            recordError(kErrUnexpectedStatement);
            next();
            continue;
        }
        if (!ReadStatementValues(fParser, k, fContext, fValues)) {
            recordError(k);
            next();
            continue;
        }
        if (k == kwIcon) {
            sawIcon = true;
            current = fValues.ints[0];
            const bool icon = current >= kFirstUserIcon && current < kFirstUserIcon + kImageTableSlots;
            // Without the replace option a number already in use is an error. It is tested in the
            // syntax pass only; in the creation pass an icon stored earlier from the same text
            // would be taken for a duplicate.
            if (fPass == Pass::Syntax && icon && !doc.DiagramImportReplaceDuplicateIcons && doc.UserIcon(current))
                recordError(kDuplicateIconNumber);
        } else {
            sawData = true;
            const bool icon = current >= kFirstUserIcon && current < kFirstUserIcon + kImageTableSlots;
            // Icons and pictures have separate ranges of kImageTableSlots numbers each. Data under
            // a number outside both ranges are read but not stored.
            const bool picture = current >= kFirstPicture && current < kFirstPicture + kImageTableSlots;
            if (icon && fValues.hex.size() != kIconBytes) {
                recordError(kwHexData); // an icon is exactly 128 bytes; a short block is refused
            } else if (picture && fPass != Pass::Reference) {
                std::unique_ptr<TMyBitmap> bitmap = pictureFromText(fValues.hex);
                if (!bitmap)
                    recordError(kwHexData);
                else if (fPass == Pass::Creation) {
                    // The old image has to be kept before the new one is set; afterwards the
                    // snapshot would only find the new one.
                    fSnapshot.KeepImageSlot(doc, current);
                    doc.SetPicture(current, std::move(bitmap));
                    // The count grows to cover the slot and never shrinks: the number
                    // kFirstPicture + 4 makes it at least 5.
                    doc.NumberOfPictures = std::max<std::int16_t>(doc.NumberOfPictures,
                                                                  static_cast<std::int16_t>(current - kFirstPicture
                                                                                            + 1));
                }
            } else if (icon && fPass == Pass::Creation) {
                fSnapshot.KeepImageSlot(doc, current);
                TypedBlock block;
                if (AllocBlock(block, static_cast<std::int64_t>(kIconBytes))) {
                    std::copy(fValues.hex.begin(), fValues.hex.end(), block.data());
                    doc.SetUserIcon(current, std::move(block));
                    doc.NumberOfIcons = std::max<std::int16_t>(doc.NumberOfIcons,
                                                               static_cast<std::int16_t>(current - kFirstUserIcon + 1));
                }
            }
        }
        next();
    }
    if (fPass == Pass::Syntax && !fGroupError && (!sawIcon || !sawData))
        recordError(kErrRequiredStatementMissing);
    if (fGroupError) {
        fReport += "\rERROR... " + groupErrorText() + errorPlace();
        if (fStopped)
            return true;
    }
    if (unknownWord)
        skipToNextDiagram();
    return abortNow();
}

// State tables -------------------------------------------------------------------------------------------

bool TDgmImportCmd::readTableHeader(ImportedTableHeader &header)
{
    // On failure the error is recorded as well as answered; diagramGroup looks at fGroupError and
    // fStopped, not at the result.
    TMultiDoc &doc = *fMultiDoc;
    if (!atKeyword(kwTableType) || (next(), fToken != kTokenParameter)) {
        recordError(kwTableType);
        return false;
    }
    header.Kind = tableKindOf(fParser.fParameter);
    next();
    if (!atKeyword(kwColumnMarkers)) {
        recordError(kwColumnMarkers);
        return false;
    }
    // The text must give one integer for each entry of the array. next() comes first in the loop,
    // so the token is still on the last marker afterwards and is passed by the next() below it.
    for (std::int16_t &marker : header.ColumnMarkers) {
        next();
        if (fToken != kTokenInteger) {
            recordError(kwColumnMarkers);
            return false;
        }
        marker = fParser.fInteger;
    }
    next();
    // The two lists may be left out, but when given they stand in this order. A keyword without
    // any number, or with more than 250, is an error.
    for (MessageNumber k : {kwCellWidths, kwCellHeights}) {
        std::vector<std::int16_t> &list = k == kwCellWidths ? header.CellWidths : header.CellHeights;
        if (!atKeyword(k)) {
            if (fToken != kTokenKeyword)
                next(); // consumed; the list stays empty
            continue;
        }
        next();
        while (fToken == kTokenInteger) {
            if (list.size() >= kMaxTableCells) {
                recordError(k);
                return false;
            }
            list.push_back(fParser.fInteger);
            next();
        }
        if (list.empty()) {
            recordError(k);
            return false;
        }
    }
    // The syntax pass ends before the table functions are asked for, so the header can be checked
    // without them.
    if (fPass == Pass::Syntax)
        return true;
    if (!DiagramImportHooks.NewStateTable.Available()) {
        recordError(kNotAvailableError, kTablesNotAvailable);
        return false;
    }
    const std::int16_t found = DiagramImportHooks.FindStateTable(doc, header.Title);
    if (fPass == Pass::Reference) {
        // Selects the table that the creation pass made under this title; 0 means that there is
        // none.
        fTableNumber = found;
        if (found)
            DiagramImportHooks.SelectStateTable(doc, found);
        return true;
    }
    if (found && !doc.DiagramImportUpdateDuplicates) {
        recordError(kDuplicateDiagramName);
        return false;
    }
    // `found` is 0 for a new table, otherwise the number of the one to be replaced. An answer of 0
    // is a failure, which ends the import whatever the abort option says.
    fTableNumber = DiagramImportHooks.NewStateTable(doc, found, header);
    if (!fTableNumber) {
        recordError(kCommandFailed);
        fStopped = true;
        return false;
    }
    return true;
}

bool TDgmImportCmd::tableGroup(bool)
{
    // cellGroup leaves the token on the next cell keyword, so only tokens outside a cell are
    // passed over by next().
    while (fToken != kTokenEnd && !atKeyword(kwDiagramType)) {
        if (atKeyword(kwCell)) {
            if (cellGroup()) {
                skipToNextDiagram();
                break;
            }
            if (abortNow())
                return true;
            continue;
        }
        next();
    }
    return abortNow();
}

bool TDgmImportCmd::cellGroup()
{
    TMultiDoc &doc = *fMultiDoc;
    fGroupError = 0;
    fGroupErrorText.clear();
    // A missing statement shows only at the end of the cell, but recordError reports it at this
    // line, where the cell starts.
    fGroupLine = currentLine();
    fGroupWord.clear();
    bool sawPosition = false, sawText = false, sawColour = false, unknownWord = false;
    SPoint position;
    std::string displayed;
    RGBColor colour;
    next();
    if (fToken != kTokenString)
        recordError(kwCell);
    else {
        fGroupWord = fParser.fString.substr(0, kMaxTitle);
        next();
    }
    // The flag is set on a copy, so that the statements of other groups are still read in the
    // ordinary way.
    ImportReadContext cellContext = fContext;
    cellContext.cellGroup = true;
    while (fToken != kTokenEnd && !atKeyword(kwDiagramType) && !atKeyword(kwCell)) {
        if (fToken == kTokenUnknown) {
            unknownWord = true;
            break;
        }
        if (fToken != kTokenKeyword || fGroupError) {
            next();
            continue;
        }
        const MessageNumber k = fParser.fKeyword;
        if (k != kwhvPosition && k != kwDisplayedAs && k != kwColor) {
            recordError(kErrUnexpectedStatement);
            next();
            continue;
        }
        if (!ReadStatementValues(fParser, k, cellContext, fValues)) {
            recordError(k);
            next();
            continue;
        }
        if (k == kwhvPosition) {
            sawPosition = true;
            position = fValues.points.empty() ? SPoint{} : fValues.points[0];
        } else if (k == kwDisplayedAs) {
            sawText = true;
            displayed = fValues.string(0);
        } else {
            sawColour = true;
            // The parts of a colour are unsigned 16-bit values, and the cast turns a -1 into
            // 65535.
            colour = {static_cast<std::uint16_t>(fValues.ints[0]), static_cast<std::uint16_t>(fValues.ints[1]),
                      static_cast<std::uint16_t>(fValues.ints[2])};
        }
        next();
    }
    if (fPass == Pass::Syntax && !fGroupError && !(sawPosition && sawText && sawColour))
        recordError(kErrRequiredStatementMissing);
    if (fPass == Pass::Creation && !fGroupError) {
        // Cell positions count from 1 in both directions. They are tested before the call, so
        // PutTableCell never gets a smaller one; a nonzero answer from it is the error of the
        // cell.
        if (!DiagramImportHooks.PutTableCell.Available())
            recordError(kNotAvailableError, kTablesNotAvailable);
        else if (position.X < 1 || position.Y < 1)
            recordError(kInvalidCellPosition);
        else if (const MessageNumber error = DiagramImportHooks.PutTableCell(doc, position.X, position.Y, fGroupWord,
                                                                             displayed, colour))
            recordError(error);
    }
    reportGroup(GroupKind::Cell);
    return unknownWord;
}

// The command ------------------------------------------------------------------------------------------------

void TDgmImportCmd::Doit()
{
    // Set first, so that each early return, such as a cancelled dialog, leaves a command that
    // cannot be undone.
    fDoneIt = false;
    fCanUndo = false;
    if (!fMultiDoc)
        return;
    TMultiDoc &doc = *fMultiDoc;
    if (!RunDiagramImportDialog(doc))
        return;

    std::string text;
    if (doc.DiagramImportFromDisk) {
        SFReply reply;
        const platform::FilePath preset = ListImportFilePathOption();
        // No file and no preset means that the user gave up. With a preset its path goes on to the
        // reader below, whose failure then names that file.
        if (!GetListImportFile(true, reply) || !reply.good) {
            // The list file of the options is gone: say so rather than import nothing silently.
            if (!preset.empty())
                reply.fName = platform::FilePath::fromQString(platform::localPath(preset.toQString()));
            else
                return;
        }
        std::string refusal;
        const OutsideTextRead read = ReadOutsideTextFile(reply.fName.toQString(), text, refusal);
        if (read != OutsideTextRead::Read) {
            CustomMessage = read == OutsideTextRead::Refused ? refusal
                                                             : catalogueText(kFileNotFound) + reply.fName.inMessage();
            // ShowLastError takes its message from LastError. The number is cleared afterwards, so
            // that no later test takes it for a new error.
            LastError = kCustomMessage;
            ShowLastError();
            LastError = 0;
            return;
        }
    } else {
        text = SharedTextWindowText();
    }

    const MessageNumber result = RunImport(text);
    fDoneIt = true;
    fCanUndo = fChanged;
    if (App && App->fLastCommand.get() == this)
        App->fLastCommand->fCanUndo = fChanged;
    if (result) {
        LastError = result;
        // A finished import is news, not a warning.
        if (result == kImportFormatOk || result == kImportComplete || result == kImportFontChanged)
            ShowLastInfo();
        else
            ShowLastError();
        LastError = 0;
    }
    // The report goes out for these failures only. A finished import, a passed format check and
    // the duplicate errors show their message and nothing more.
    if (result == kImportFormatError || result == kImportCreationError || result == kImportReferenceError
        || result == kTooManyObjects) {
        if (doc.DiagramImportErrorsToDisk) {
            CharBlock block = fReport;
            SaveListReport(block, kImportErrorReportName);
        } else if (DiagramImportHooks.AppendReportToTextWindow.Available()) {
            // The hook is given only the document, so the report waits for it in the shared
            // buffer, which is freed right after the call.
            ReportBuffer = fReport;
            DiagramImportHooks.AppendReportToTextWindow(doc);
            FreeReportBuffer();
        } else if (!AppendToSharedTextWindow(fReport)) {
            LastError = kReportDoesNotFit;
            ShowLastError();
            LastError = 0;
        }
    }
    if (doc.fViewLink) {
        doc.fViewLink->Redraw();
        doc.fViewLink->ShowCurrentDiagramInContents();
    }
}

void TDgmImportCmd::Undoit()
{
    // Without a change there is nothing to swap: the snapshot was either never taken or cleared
    // after a failed pass, and swapping it in would lose the document's contents.
    if (!fMultiDoc || !fChanged)
        return;
    // After the swap the snapshot holds the imported state, ready for the next redo.
    fSnapshot.SwapWith(*fMultiDoc);
    fMultiDoc->BumpChangeCount();
    fMultiDoc->StuffTitle();
    RedrawView();
}

void TDgmImportCmd::Redoit()
{
    // A second swap reverses the first, so redo is the same step as undo.
    Undoit();
}
