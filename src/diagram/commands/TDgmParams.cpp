/*
 * Fills the diagram parameters form from the current diagram's record and writes confirmed values
 * back. Doit takes CurrentValues, lets the form hook edit them or uses them unasked, and hands
 * them to Apply, which cuts and stores them. PrepareFieldEdit turns each title-block format into
 * the text and choices to show. Problems travel through the global LastError: Doit clears it
 * first, Apply and the duplicate check set it, and Doit shows at most one such message at the end;
 * only a shortened title is reported at once.
 */
#include "diagram/commands/TDgmParams.h"

#include "app/core/TDocument.h"
#include "platform/CharacterReferences.h"
#include "app/services/NotAvailable.h"
#include "diagram/links/ShapeEntries.h"
#include "diagram/model/DiagramViewLink.h"
#include "diagram/model/TMultiDoc.h"
#include "shapes/base/TDgmShape.h"
#include "diagram/titleblock/TitleBlockFields.h"
#include "runtime/text/CharBlockOps.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/NumberConversions.h"
#include "runtime/text/ShortStrings.h"

namespace {

constexpr MessageNumber kReadOnlyDocument = 16;
constexpr MessageNumber kInvalidName = 2744;
constexpr MessageNumber kDuplicateDiagramName = 2093;
constexpr std::size_t kTitleLimit = 79;
constexpr std::size_t kNamespaceLimit = 20;
constexpr std::size_t kCommentLimit = 32000;

} // namespace

// Field numbers start at 1 while the arrays start at 0, hence the `field - 1`. A number outside
// the range leaves the value as it is, with no choices.
void PrepareFieldEdit(const TMultiDoc &doc, std::int16_t field, const std::string &value, std::string &shown,
                      std::vector<std::string> &choices)
{
    shown = value;
    choices.clear();
    if (field < 1 || field > kTitleBlockFieldCount)
        return;
    std::string format = doc.TitleBlock.DiagramParameterChoice[static_cast<std::size_t>(field - 1)];
    // With the format "<Draft|Final>" and the stored value "Old", the choices are Draft and Final
    // and `shown` becomes "Draft"; the stored value "Final" stays. A missing ">" lets the list run
    // to the end of the format, and empty entries are dropped.
    const std::size_t open = format.find('<');
    if (open != std::string::npos) {
        const std::size_t close = format.find('>', open + 1);
        const std::string list = format.substr(open + 1,
                                               close == std::string::npos ? std::string::npos : close - open - 1);
        std::size_t start = 0;
        while (start <= list.size()) {
            const std::size_t bar = list.find('|', start);
            const std::string choice = list.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
            if (!choice.empty())
                choices.push_back(choice);
            if (bar == std::string::npos)
                break;
            start = bar + 1;
        }
        bool found = false;
        for (const std::string &choice : choices)
            found = found || choice == value;
        if (!found && !choices.empty())
            shown = choices.front();
        return;
    }
    // Text before the first percent sign is dropped, and the expansion happens only for an empty
    // value, so what the user stored is not replaced.
    const std::size_t percent = format.find('%');
    if (percent == std::string::npos)
        return;
    format = format.substr(percent);
    if (value.empty() && !format.empty()) {
        shown = format;
        ExpandTitleBlockFields(doc, doc.TitleBlock, shown, doc.CurrentLevel);
    }
}

TDgmParams::TDgmParams(CommandNumber number, TView *view, bool runAtOnce)
    : TMultiCmd(number, view), fRunAtOnce(runAtOnce)
{
    fCanUndo = false;
}

TDgmParams::TDgmParams(CommandNumber number, TView *view, TMultiDoc *document, bool runAtOnce)
    : TMultiCmd(number, view, document), fRunAtOnce(runAtOnce)
{
    fCanUndo = false;
}

// Without a used current diagram the result keeps its defaults. The values are what the form
// shows, not a plain copy of the record: an empty title becomes for instance "Untitled-3" for
// diagram 3, and fields may hold a first choice or expanded text. None of this reaches the record
// until Apply.
DiagramParameterValues TDgmParams::CurrentValues() const
{
    DiagramParameterValues values;
    const DgmRec *record = fMultiDoc ? fMultiDoc->UsedDiagram(fMultiDoc->CurrentLevel) : nullptr;
    if (!record)
        return values;
    values.Number = record->DiagramNumber;
    values.Namespace = NamespacePrefix(record->DiagramTitle);
    values.Title = StripNamespacePrefix(record->DiagramTitle);
    if (values.Title.empty())
        values.Title = "Untitled-" + std::to_string(fMultiDoc->CurrentLevel);
    values.PagesAcross = record->HPages;
    values.PagesDown = record->VPages;
    values.Comment = TextBlockToAnsi(record->Comment);
    for (std::size_t i = 0; i < kTitleBlockFieldCount; ++i) {
        values.FieldLabels[i] = fMultiDoc->TitleBlock.DiagramParameterField[i] + ":";
        PrepareFieldEdit(*fMultiDoc, static_cast<std::int16_t>(i + 1), record->Fields[i], values.Fields[i],
                         values.FieldChoices[i]);
    }
    return values;
}

// The record and protection checks come before the first change, so a false result leaves the
// document and its change count untouched.
bool TDgmParams::Apply(const DiagramParameterValues &values)
{
    TMultiDoc &doc = *fMultiDoc;
    DgmRec *record = doc.UsedDiagram(doc.CurrentLevel);
    if (!record)
        return false;
    if (doc.Protected) {
        LastError = kReadOnlyDocument;
        return false;
    }
    doc.BumpChangeCount();
    record->DiagramNumber = values.Number.substr(0, 200);
    // The limit is in stored bytes, where a letter beyond Windows-1252 takes its reference's several:
    // the title is cut at a whole letter, never inside a reference, and the user is told what went.
    std::string title = platform::cutCp1252(values.Title, kTitleLimit);
    if (title.size() < values.Title.size()) {
        // ShowLastError works on the global, so the earlier value is put aside and restored; the
        // shortening message then does not hide a message Doit has still to show.
        const MessageNumber pending = LastError;
        CustomMessage = "TITLE SHORTENED" + MessageSeparator + "A diagram title is stored in at most "
                        + std::to_string(kTitleLimit)
                        + " bytes of Windows-1252, where a letter the code page lacks takes several.  The title is \""
                        + title + "\"; \"" + values.Title.substr(title.size()) + "\" was left out.";
        LastError = kCustomMessage;
        ShowLastError();
        LastError = pending;
    }
    // A title that is only a number gets a prefix, "12" becoming "X12". It is stored all the same,
    // and Doit shows the message afterwards.
    if (IsIntegerText(title)) {
        title = "X" + title;
        LastError = kInvalidName;
    }
    const std::string space = values.Namespace.substr(0, kNamespaceLimit);
    // Copied before the record is overwritten, because the reference updates below need both the
    // old and the new full title, namespace included.
    const std::string oldTitle = record->DiagramTitle;
    record->DiagramTitle = space.empty() ? title : space + ":" + title;
    // Requirement references and path links to the diagram follow its new title.
    if (!oldTitle.empty() && oldTitle != record->DiagramTitle) {
        ShowAffectedRqtReferences(doc, 1, oldTitle, record->DiagramTitle, oldTitle);
        RenamePathReferences(doc, 1, oldTitle, record->DiagramTitle, oldTitle);
    }
    // SetPageCount may set LastError itself. An earlier message wins over it; with none pending,
    // its own error stays for Doit to show.
    if (values.PagesAcross != record->HPages || values.PagesDown != record->VPages) {
        const MessageNumber pending = LastError;
        doc.SetPageCount(values.PagesAcross, values.PagesDown);
        if (pending != 0)
            LastError = pending;
    }
    AnsiToTextBlock(values.Comment.substr(0, kCommentLimit), record->Comment);
    if (doc.fViewLink)
        doc.fViewLink->RebuildContents();
    // Fields are stored as shown, so a default that PrepareFieldEdit picked or expanded becomes
    // the stored value once confirmed, also when run at once.
    for (std::size_t i = 0; i < kTitleBlockFieldCount; ++i)
        record->Fields[i] = values.Fields[i];
    return true;
}

// A missing form ends the command before anything is touched. A cancelled one still refreshes the
// title and the view, but leaves fDoneIt false.
void TDgmParams::Doit()
{
    fDoneIt = false;
    if (!fMultiDoc || !fMultiDoc->UsedDiagram(fMultiDoc->CurrentLevel))
        return;
    TMultiDoc &doc = *fMultiDoc;
    LastError = 0;
    DiagramParameterValues values = CurrentValues();
    bool confirmed = false;
    // Documents made without the user (a new project, an XML import) get the defaults unasked.
    if (fRunAtOnce || GeneratingDocuments) {
        values.Title = "Main";
        confirmed = true;
    } else if (!DiagramCommandHooks.EditDiagramParameters.Available()) {
        ReportNotAvailable("Diagram Parameters");
        return;
    } else {
        confirmed = DiagramCommandHooks.EditDiagramParameters(doc, values);
    }
    if (confirmed)
        fDoneIt = Apply(values);
    doc.StuffTitle();
    // Tested after storing: a duplicate title stays in the record and is only reported. This
    // message replaces one left by Apply, such as that for a numeric title.
    if (fDoneIt && !doc.IsDiagramNameUnique(doc.CurrentLevel))
        LastError = kDuplicateDiagramName;
    if (LastError != 0) {
        ShowLastError();
        LastError = 0;
    }
    RedrawView();
    if (doc.fViewLink)
        doc.fViewLink->ShowCurrentDiagramInContents();
}
