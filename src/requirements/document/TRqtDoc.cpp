/*
 * Implements the requirement document: a dictionary document whose Parent and Child fields hold
 * reference lists. An entry keeps its parents as raw bytes in Composition and its children as a
 * block in References, so the rqtlists helpers convert the former whenever the two are handled
 * alike. Text becomes a list, and a list becomes text, through hooks that may be unregistered, and
 * each path here has a fallback for that. ValidateEntry checks the form's texts before storing,
 * and results travel in the global LastError, where 0 means accepted. References name documents by
 * 1-based position, so deleting a document reference rewrites the lists of the entries.
 */
#include "requirements/document/TRqtDoc.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/documents/DocumentPaths.h"
#include "app/documents/DocumentSlots.h"
#include "dictionary/DictionaryFormApi.h"
#include "dictionary/DictionaryWindowAndTeamApi.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/navigation/ReferenceNavigation.h"
#include "app/services/NotAvailable.h"
#include "dictionary/services/DictionaryCommandServices.h"
#include "dictionary/services/DictionaryNamespaceServices.h"
#include "dictionary/view/TDictView.h"
#include "requirements/model/RqtReferenceLines.h"
#include "runtime/messages/MsgB.h"

#include <algorithm>
#include <array>

namespace {

constexpr MessageNumber kInvalidEntryName = 55;
constexpr MessageNumber kDuplicateEntryName = 57;
constexpr MessageNumber kReferenceInUse = 2092;
constexpr MessageNumber kGlobalDeleteWarning = 2153;
// The one hook result that does not block an entry: ValidateEntry shows it and clears it, and
// TextToReferences puts the earlier LastError back.
constexpr MessageNumber kDuplicateTargetWarning = 381;
constexpr MessageNumber kUnknownReferenceKeyword = 365;

// Verification rules and the switches that govern them.
struct RuleSwitch {
    std::int32_t message;
    bool RqtDefaultsRec::*flag;
};
// Maps a message number to the setting that switches its rule, so 363 is governed by
// ErrEmptyParentField. A number missing from this table counts as always on in VerifyCheckEnabled,
// so a new switchable rule needs a row here.
constexpr RuleSwitch kRuleSwitches[] = {
    {363, &RqtDefaultsRec::ErrEmptyParentField}, {194, &RqtDefaultsRec::ErrEmptyDefinitionField},
    {364, &RqtDefaultsRec::ErrEmptyChildField},  {543, &RqtDefaultsRec::ErrMissingField},
    {544, &RqtDefaultsRec::ErrMissingValue},     {545, &RqtDefaultsRec::ErrExtraField},
};

bool isDataModelType(const std::string &type)
{
    return type == "MERD" || type == "CLAS";
}

// Types of one family may replace each other even while entries refer to the document: CODE to
// SPEC passes CheckDocRefTypeChange, CODE to CLAS does not.
bool isTextType(const std::string &type)
{
    return type == "TEXT" || type == "CODE" || type == "BROW" || type == "SPEC" || type == "TEST";
}

bool isBlank(const std::string &text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; });
}

// Folds the ASCII letters a to z only; other bytes stay as they are, so accented letters still
// compare with case.
std::string upper(std::string text)
{
    for (char &c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// A CR alone ends a line in the entry; the form's fields show CR LF.
std::string shownInField(const std::string &text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        // Adds the LF only where it is missing, so "a\rb" becomes "a\r\nb" while "a\r\nb" stays
        // unchanged. A CR at the very end of the text gets its LF too.
        if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))
            out += '\n';
    }
    return out;
}

// Refuses by setting LastError, with the wording in CustomMessage; it shows nothing itself. Both
// must be set together, since kCustomMessage only points at the text.
void setReferencesUnavailable()
{
    CustomMessage = "NOT AVAILABLE" + MessageSeparator
                    + "Requirement references are not available yet: an entry whose Parent or Child field holds "
                      "references cannot be saved, so that none of them is lost.";
    LastError = kCustomMessage;
}

} // namespace

// Each line ends in a lone CR, the form entries use. A section opens with # and its name and
// closes with ##. GetEntryDetails reads its values from the section named "Details", so that
// heading must keep its spelling.
const char *const kStandardRequirementTemplate =
    "#Details\r"
    "Priority: $$String$$[Low|Medium|High]\r"
    "Status: $$String$$[Proposed|Approved|Implemented|Validated|Postponed]\r"
    "Author: $$String%%User\r"
    "Assigned: $$String\r"
    "Category: $$String$$[Interface|Functional|Data|Configuration|Performance|Reliability|Compatibility|Error "
    "Handling]\r"
    "Effort: $$Float\r"
    "Date: $$Date%%Date\r"
    "Summary: $$String\r"
    "##\r"
    "#Description\r"
    "##\r"
    "#Comments\r"
    "##\r";

// Reference lists in the entry's slots ---------------------------------------------------------------

namespace rqtlists {

// Empty bytes give a null block rather than an allocated one of size zero, which is what the null
// tests in ToBytes and ReferencesToText rely on.
TypedBlock FromBytes(const std::string &bytes)
{
    TypedBlock block;
    if (!bytes.empty())
        AllocBlockCopy(block, bytes.data(), static_cast<std::int64_t>(bytes.size()));
    return block;
}

// The inverse of FromBytes: a null block becomes an empty string, so an entry whose last parent
// reference was dropped ends with an empty Composition.
std::string ToBytes(const TypedBlock &block)
{
    if (block.isNull())
        return {};
    return std::string(reinterpret_cast<const char *>(block.data()), static_cast<std::size_t>(block.allocatedSize()));
}

} // namespace rqtlists

TRqtDoc::TRqtDoc(std::string fileType) : TDictDoc(std::move(fileType)) {}

TRqtDoc::~TRqtDoc()
{
    // Its slot goes whether or not it is the current one: no slot may name a freed document.
    ReleaseDocumentSlot(this);
}

// The field list is derived from the templates, so it is rebuilt last, after slot 1 has its text.
void TRqtDoc::IRqtDoc()
{
    fRqtDefaults = RqtDefaultsRec{};
    SetInfoDefaults();
    SetTextTemplate(1, "Standard", kStandardRequirementTemplate);
    RebuildTemplateFields();
}

void TRqtDoc::RebuildTemplateFields()
{
    BuildTemplateFieldList(*this, fTemplateFields);
}

// Entries ----------------------------------------------------------------------------------------------

void TRqtDoc::ShowEntryInForm(TDDEntry &entry)
{
    DictionaryFormApi *form = FormApi();
    if (!form)
        return;
    form->SetNameText(entry.Name);
    EntryFormTexts texts;
    texts.Composition = shownInField(ReferencesToText(rqtlists::FromBytes(entry.Composition), false));
    texts.Definition = shownInField(entry.Definition);
    texts.References = shownInField(ReferencesToText(entry.References, false));
    form->SetEntryFormTexts(texts);
    // Comes after all fields are filled, so that loading an entry does not leave the form marked
    // as changed by the user.
    form->ClearChangedMark();
}

std::string TRqtDoc::GetEntryDetails(std::int32_t entryID, const std::string &label) const
{
    const TDDEntry *entry = EntryAt(entryID);
    if (!entry)
        return {};
    return ExtractNamedSection(label, "Details", entry->Definition);
}

// A rule in the table reports only if its switch is on and no validation is running. With
// fValidating set, message 363 is off even when ErrEmptyParentField is true, while a number
// outside the table still gives true.
bool TRqtDoc::VerifyCheckEnabled(std::int32_t message) const
{
    for (const RuleSwitch &rule : kRuleSwitches) {
        if (rule.message == message)
            return fRqtDefaults.*rule.flag && !fValidating;
    }
    return true;
}

void TRqtDoc::ValidateEntry(const std::string &name)
{
    LastError = 0;
    if (name.empty())
        LastError = kInvalidEntryName;
    fValidating = true;
    // Clears fValidating on whatever path leaves the function, an exception included; left set, it
    // would silence the switchable rules for good.
    struct EndValidation {
        bool &flag;
        ~EndValidation() { flag = false; }
    } endValidation{fValidating};

    EntryFormTexts texts;
    if (DictionaryFormApi *form = FormApi())
        form->GetEntryFormTexts(texts);

    if (LastError == 0) {
        const std::string key = MakeEntryKey(name, fState.CaseSensitive);
        // An existing key is a clash only for a new entry, when no entry is loaded, or when the
        // name was changed. Saving a loaded entry under its own key finds that same entry and must
        // pass.
        if ((NewEntryMode || CurrentEntryID == 0 || key != CurrentEntryKey) && TDictDoc::FindEntryID(key) != 0)
            LastError = kDuplicateEntryName;
    }
    // Without the reference language a stored list is not shown in its field: saving the entry
    // would drop it.
    if (LastError == 0 && !DictionaryNamespaceHooks.RequirementTextToReferences.Available() && !NewEntryMode) {
        if (const TDDEntry *loaded = EntryAt(CurrentEntryID)) {
            const TypedBlock parents = rqtlists::FromBytes(loaded->Composition);
            if (entryrefs::Count(parents, false) > 0 || entryrefs::Count(loaded->References, false) > 0)
                setReferencesUnavailable();
        }
    }
    // Parent is checked before Child, and the first error stops the loop, so the user gets one
    // fault at a time. A field of at most one character is taken as holding no references.
    for (const std::string *field : {&texts.Composition, &texts.References}) {
        if (LastError != 0 || field->size() <= 1)
            continue;
        // Called only for its effect on LastError: blank text passes, and other text is refused as
        // unavailable.
        if (!DictionaryNamespaceHooks.RequirementTextToReferences.Available()) {
            (void)TextToReferences(*field, false);
            continue;
        }
        (void)DictionaryNamespaceHooks.RequirementTextToReferences(*this, *field);
        // Two references to one target are kept; the document's setting says whether to warn.
        if (LastError == kDuplicateTargetWarning) {
            ShowLastError();
            LastError = 0;
        } else if (LastError != 0) {
            // The pointer comparison tells which of the two texts is being checked, and so which
            // field name the message carries.
            nameFaultyReferenceLine(*field, field == &texts.Composition ? "Parent" : "Child");
        }
    }
}

// A refused Parent or Child field would leave the user hunting through its lines for the one at
// fault: the message names the field, the line's number and the line, and for a word that is no
// reference keyword the words that are.
void TRqtDoc::nameFaultyReferenceLine(const std::string &text, const char *field)
{
    // The trial conversions below overwrite LastError, so the fault and its text are taken first
    // and the fault is put back after the loop.
    const MessageNumber fault = LastError;
    const std::string faultText = MessageTextForBox(fault);
    int number = 0;
    std::string line;
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        std::string candidate = text.substr(start, end - start);
        // Steps over CR LF as one line end and over a lone CR or LF as one character. For "A\r\nB"
        // the starts are 0 and 3; the last line then moves start past the size, which ends the
        // loop.
        start = end + (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);
        // Blank lines are counted before they are skipped, so the number matches the line the user
        // sees in the field.
        ++number;
        if (candidate.find_first_not_of(' ') == std::string::npos)
            continue;
        // Each line is converted by itself, with LastError cleared, so an error can only come from
        // this line. A doubled target is not a fault here.
        LastError = 0;
        (void)DictionaryNamespaceHooks.RequirementTextToReferences(*this, candidate);
        if (LastError != 0 && LastError != kDuplicateTargetWarning) {
            line = std::move(candidate);
            break;
        }
    }
    LastError = fault;
    // No single line failed by itself, so the original message stands without a line number.
    if (line.empty())
        return;
    std::string detail = std::string(field) + ": line " + std::to_string(number) + ": " + line;
    if (fault == kUnknownReferenceKeyword) {
        // The line is known to hold a non-blank character, as blank ones were skipped, so the
        // search succeeds. The word runs to the next space, or to the end of the line if there is
        // none.
        const std::string first = line.substr(line.find_first_not_of(' '));
        const std::string word = first.substr(0, first.find(' '));
        detail += "\r\r\"" + word + "\" is no reference keyword. A reference line starts with one of "
                  + rqtrefs::KnownReferenceKeywords()
                  + " and the quoted document, target and object, as in DFD \"Shop.DFD\" \"Context\" \"orders\"; "
                    "a note starts with ^.";
    }
    CustomMessage = faultText + "\r\r" + detail;
    LastError = kCustomMessage;
}

std::string TRqtDoc::ReferencesToText(const TypedBlock &list, bool /*kindsOnly*/) const
{
    if (list.isNull() || entryrefs::Count(list, false) == 0)
        return {};
    // The const_cast is needed because the hook takes a document it may change, while this method
    // is const.
    if (DictionaryNamespaceHooks.RequirementReferencesText.Available())
        return DictionaryNamespaceHooks.RequirementReferencesText(const_cast<TRqtDoc &>(*this), list);
    // Shown so that the user sees the entry has references; such an entry is not saved (above).
    std::string text;
    for (std::int64_t i = 1, n = entryrefs::Count(list, false); i <= n; ++i) {
        const entryrefs::TargetRef ref = entryrefs::GetTargetRef(list, i);
        text += "(reference " + std::to_string(ref.DocRefID) + ") " + ref.TargetStr;
        if (!ref.Name.empty())
            text += " " + ref.Name;
        text += "\r";
    }
    return text;
}

TypedBlock TRqtDoc::TextToReferences(const std::string &text, bool /*noCheck*/) const
{
    if (isBlank(text))
        return {};
    if (DictionaryNamespaceHooks.RequirementTextToReferences.Available()) {
        // Remembered so that a warning for a doubled target leaves LastError as the caller had it:
        // 0 before and 381 after gives 0 again. Other errors stay set for the caller to see.
        const MessageNumber before = LastError;
        TypedBlock list = DictionaryNamespaceHooks.RequirementTextToReferences(const_cast<TRqtDoc &>(*this), text);
        // The warning of a doubled target was given when the entry was validated; the list is kept.
        if (LastError == kDuplicateTargetWarning)
            LastError = before;
        return list;
    }
    setReferencesUnavailable();
    return {};
}

// Runs through the whole list without stopping, so of several equal targets the last position is
// returned. With matches at 2 and 5 the result is 5.
std::int32_t TRqtDoc::FindObjectReference(const TypedBlock *list, std::int16_t documentNumber,
                                          const std::string &target)
{
    if (!list || list->isNull())
        return 0;
    std::int32_t found = 0;
    const std::string wanted = upper(target);
    for (std::int64_t i = 1, n = entryrefs::Count(*list, false); i <= n; ++i) {
        const entryrefs::TargetRef ref = entryrefs::GetTargetRef(*list, i);
        if (ref.DocRefID == documentNumber && upper(ref.TargetStr) == wanted)
            found = static_cast<std::int32_t>(i);
    }
    return found;
}

// Document references ------------------------------------------------------------------------------------

namespace {

// Drops the references to document `removed`, renumbers those to later documents; true when the
// list held any reference at all (the entry's lists were rewritten).
bool dropDocumentReference(TypedBlock &list, std::int16_t removed)
{
    const std::int64_t count = entryrefs::Count(list, false);
    if (count <= 0)
        return false;
    std::vector<entryrefs::TargetRef> kept;
    for (std::int64_t i = 1; i <= count; ++i) {
        entryrefs::TargetRef ref = entryrefs::GetTargetRef(list, i);
        // With document 2 removed, references to 1, 2 and 3 become references to 1 and 2: the
        // middle one goes and the last moves down, following its document's new position.
        if (ref.DocRefID == removed)
            continue;
        if (ref.DocRefID > removed)
            --ref.DocRefID;
        kept.push_back(std::move(ref));
    }
    // An emptied list becomes a null block, the same form as an entry that never had references.
    if (kept.empty()) {
        list.reset();
        return true;
    }
    TypedBlock fresh = entryrefs::NewList(static_cast<std::int64_t>(kept.size()), false);
    for (std::size_t i = 0; i < kept.size(); ++i)
        entryrefs::SetTargetRef(fresh, static_cast<std::int64_t>(i + 1), kept[i]);
    list = std::move(fresh);
    return true;
}

bool listUsesDocument(const TypedBlock &list, std::int32_t number)
{
    for (std::int64_t i = 1, n = entryrefs::Count(list, false); i <= n; ++i) {
        if (entryrefs::GetTargetRef(list, i).DocRefID == number)
            return true;
    }
    return false;
}

} // namespace

// Two separate checks: a team document asks before a change of family on an unused, older
// reference, and any document refuses such a change while entries use the reference. Each refusal
// puts the old type back in newType and returns false.
bool TRqtDoc::CheckDocRefTypeChange(std::int32_t index, const std::string &oldType, std::string &newType)
{
    LastError = 0;
    bool inUse = false;
    for (std::int32_t id = 1; id <= MaxID() && !inUse; ++id) {
        if (const TDDEntry *entry = EntryAt(id))
            inUse = listUsesDocument(rqtlists::FromBytes(entry->Composition), index)
                    || listUsesDocument(entry->References, index);
    }
    const bool changed = newType != oldType;
    // The marks are 0-based while index is 1-based, and the list may be shorter than the
    // references, hence the range test. A marked reference is changed without the team question.
    const bool newlyAdded = index >= 1 && static_cast<std::size_t>(index) <= NewReferenceMarks.size()
                            && NewReferenceMarks[static_cast<std::size_t>(index - 1)];
    if (IsTeamDocument() && !inUse && !newlyAdded && changed && !(isDataModelType(oldType) && isDataModelType(newType))
        && (!isTextType(oldType) || !isTextType(newType))) {
        if (AskYesNo(kGlobalDeleteWarning)) {
            if (DictionaryTeamApi *team = TeamApi())
                team->FreezeForOthers();
        } else {
            // The user said no, so the call returns without setting LastError or showing a further
            // message.
            newType = oldType;
            return false;
        }
    }
    if (inUse && changed) {
        const bool allowed = (isDataModelType(oldType) && isDataModelType(newType))
                             || (isTextType(oldType) && isTextType(newType));
        if (!allowed)
            LastError = kReferenceInUse;
    }
    if (LastError != 0) {
        ShowLastError();
        newType = oldType;
        return false;
    }
    return true;
}

void TRqtDoc::DeleteDocumentReference(std::int32_t &index, std::string &name, std::string &fileType)
{
    const std::int32_t count = static_cast<std::int32_t>(fDocumentReferences.size());
    if (index < 1 || index > count)
        return;
    // Kept apart because index is also an output and may be set to 0 below, while the entries must
    // still be rewritten for the number that was removed.
    const std::int16_t removed = static_cast<std::int16_t>(index);
    fDocumentReferences.erase(fDocumentReferences.begin() + (index - 1));
    // Erased in step with the references, so that each later mark stays with its own reference.
    if (static_cast<std::size_t>(index) <= NewReferenceMarks.size())
        NewReferenceMarks.erase(NewReferenceMarks.begin() + (index - 1));
    // count is the size before the erase. Deleting 2 of 3 leaves the former third at position 2,
    // which is handed back; deleting 3 of 3 leaves nothing there, so index becomes 0.
    if (index < count) {
        name = fDocumentReferences[static_cast<std::size_t>(index - 1)].FileName;
        fileType = fDocumentReferences[static_cast<std::size_t>(index - 1)].FileType;
    } else {
        index = 0;
        fileType = "MDFD";
        name.clear();
    }
    for (std::int32_t id = 1; id <= MaxID(); ++id) {
        TDDEntry *entry = EntryAt(id);
        if (!entry)
            continue;
        TypedBlock parents = rqtlists::FromBytes(entry->Composition);
        const bool parentsRewritten = dropDocumentReference(parents, removed);
        // References is rewritten in place, whereas the parents were edited in a copy and must be
        // stored back.
        const bool childrenRewritten = dropDocumentReference(entry->References, removed);
        if (parentsRewritten)
            entry->Composition = rqtlists::ToBytes(parents);
        // dropDocumentReference returns true for a list that held any reference, even if none was
        // dropped, so an entry with references gets one change record although its numbers may be
        // unchanged.
        if ((parentsRewritten || childrenRewritten) && IsTeamDocument() && TeamApi())
            TeamApi()->AddChangeRec(DictionaryTeamApi::kChanged, id);
    }
    DocumentReferencesChanged();
}

// On a line that does not parse, reference is left untouched and the result is false.
bool TRqtDoc::ParseFollowedReference(const std::string &line, ParsedEntryReference &reference) const
{
    entryrefs::TargetRef parsed;
    if (!rqtrefs::ParseReferenceLine(*this, line, parsed, rqtrefs::CurrentApplicationNames()))
        return false;
    reference.number = parsed.DocRefID;
    reference.kind = 0;
    reference.target = parsed.TargetStr;
    reference.objectName = parsed.Name;
    return true;
}

// EntryDocumentApi ---------------------------------------------------------------------------------------

bool TRqtDoc::ShowVerifyRqtDialog()
{
    // The range dialog is the dictionary tools' own, shared with data dictionaries.
    if (!DictionaryCommandHooks.ShowVerifyRqtDialog.Available()) {
        ReportNotAvailable("Verify Requirements");
        return false;
    }
    return DictionaryCommandHooks.ShowVerifyRqtDialog(*this);
}

VerifyRangeSettings TRqtDoc::VerifyRange()
{
    return {fState.VerifyRange, fState.VerifyNamespace, fState.CaseSensitive};
}

// For an ID without an entry the default facts are returned, so callers must look at exists before
// using the name.
VerifyEntryFacts TRqtDoc::VerifyEntry(std::int32_t entry)
{
    VerifyEntryFacts facts;
    if (const TDDEntry *found = EntryAt(entry)) {
        facts.exists = true;
        facts.selected = found->SelectionID != 0;
        facts.name = found->Name;
    }
    return facts;
}

void TRqtDoc::ShowEntry(std::int32_t entry)
{
    const TDDEntry *found = EntryAt(entry);
    if (!found)
        return;
    GotoEntryByName(found->Key, found->Key);
    if (TDictView *view = DictView())
        view->ScrollToEntry(entry);
}

void TRqtDoc::SetCaseSensitive(bool caseSensitive)
{
    fState.CaseSensitive = caseSensitive;
}

// Starts from number 0 and passes copies; whatever the base call leaves in number and name is
// dropped, as this interface returns nothing.
void TRqtDoc::AddDocRef(const std::string &fileName, const std::string &type)
{
    std::int32_t number = 0;
    std::string name = fileName;
    TDictDoc::AddDocRef(number, name, type);
}

// The registry ---------------------------------------------------------------------------------------------

std::int32_t CountRqtDocs()
{
    std::int32_t count = 0;
    for (int slot = 1; slot <= kDocumentSlotCount; ++slot)
        count += RqtSlots.Taken(slot) ? 1 : 0;
    return count;
}

TRqtDoc *CurrentRqtDoc()
{
    // The cast gives null for an empty slot as well as for a document that is not a TRqtDoc.
    return dynamic_cast<TRqtDoc *>(CurrentRqtDocument());
}

TRqtDoc *FindRqtDocByFileName(const std::string &name)
{
    // Later slots overwrite earlier finds: if slots 2 and 7 both match, the document in 7 is
    // returned.
    TRqtDoc *found = nullptr;
    for (int slot = 1; slot <= kDocumentSlotCount; ++slot) {
        if (!RqtSlots.Taken(slot))
            continue;
        auto *document = dynamic_cast<TRqtDoc *>(RqtSlots[slot].document);
        // Exactly the name recorded (in whichever form a build recorded it), case included.
        if (document
            && (name == DocumentFileName(document->fFilename).bytes()
                || platform::FilePath::fromRecorded(name) == DocumentFileName(document->fFilename)))
            found = document;
    }
    return found;
}
