/*
 * Checks the entries of a data dictionary or a requirement document and writes a report line for
 * each finding whose message is switched on. The Run functions get the choices for the run from an
 * installed asker or a dialog, then call the matching DoVerify function, which adds a head, the
 * findings and a completion line before handing the text to the command. The dictionary run takes
 * two passes: the first checks the entries and sets Referenced on those that others name, the
 * second reports the ones left unmarked. The requirements run takes one pass and compares the
 * fields in each entry's definition with those of the checked templates. The global LastError
 * carries errors out of the parsing and conversion calls, so it is cleared around them.
 */
#include "reports/verify/DictionaryVerify.h"

#include "app/dialogs/ReportDialogs.h"
#include "app/dialogs/VerifyScope.h"
#include "app/core/DocumentHelpers.h"
#include "app/documents/DocumentSlots.h"
#include "app/documents/DocumentPaths.h"
#include "dictionary/composition/CompositionParser.h"
#include "dictionary/composition/MemberLists.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/view/TDictView.h"
#include "dictionary/templates/TemplateFields.h"
#include "reports/text/ReportWalk.h"
#include "reports/text/TDDTextCom.h"
#include "requirements/dialogs/TCstmRqVDlg.h"
#include "requirements/document/TRqtDoc.h"
#include "runtime/records/CodeTables.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ReportBuffer.h"
#include "runtime/text/TimeStamp.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr MessageNumber kEntryLabel = 297;
constexpr MessageNumber kDictHead = 309;
constexpr MessageNumber kDictComplete = 310;
constexpr MessageNumber kEntriesTerm = 291;
constexpr MessageNumber kDateTerm = 276;
constexpr MessageNumber kRqtHead = 372;
constexpr MessageNumber kRqtComplete = 373;
constexpr MessageNumber kVerifyDictTitle = 2579;

// From here on a number has two uses: it picks the text of a finding and it is the key passed to
// VerifyCheckEnabled, so changing one changes both the wording and the switch that governs it.
constexpr MessageNumber kUnusedEntry = 193;
constexpr MessageNumber kEmptyDefinition = 194;
constexpr MessageNumber kUndefinedOperation = 2088;
constexpr MessageNumber kUnreferencedOperation = 2089;
constexpr MessageNumber kUnreferencedAttribute = 2090;
constexpr MessageNumber kUndefinedInComposition = 2106;
constexpr MessageNumber kNoCode = 2113;
constexpr MessageNumber kNoSpec = 2114;
constexpr MessageNumber kNoDetail = 2510;
constexpr MessageNumber kUndefinedEvent = 2688;
constexpr MessageNumber kNoNote = 2729;
constexpr MessageNumber kSQLNoDescription = 2730;
constexpr MessageNumber kSQLNoCode = 2731;
constexpr MessageNumber kUndefinedNamespace = 2733;
constexpr MessageNumber kEmptyParent = 363;
constexpr MessageNumber kEmptyChild = 364;
constexpr MessageNumber kMissingField = 543;
constexpr MessageNumber kMissingValue = 544;
constexpr MessageNumber kExtraField = 545;

// The two kinds are single bits tested against an entry's Type, so one entry can carry both.
constexpr std::uint32_t kModuleKind = 1;
constexpr std::uint32_t kSQLElementKind = 4194304;
constexpr std::size_t kMaxNamespace = 20;

// Holds the installed asker in a function-local static, which is built on first use. While it is
// empty, RunVerifyDictionary shows the dialog instead.
VerifyDictionaryAsker &dictionaryAsker()
{
    static VerifyDictionaryAsker asker;
    return asker;
}

VerifyRequirementsAsker &requirementsAsker()
{
    static VerifyRequirementsAsker asker;
    return asker;
}

std::string documentName(const TDictDoc &document)
{
    return document.fFilename.empty() ? std::string("Untitled") : DocumentFileName(document.fFilename).inMessage();
}

// Starts with an empty line so that the head stands apart from text already in the report. The
// entry count comes from the document's state, not from a count made during the run.
void writeHead(MessageNumber head, const TDictDoc &document)
{
    std::string time, date;
    GetTimeAndDate(time, date);
    AddReportLine("");
    AddReportLine(ReportMessageText(head) + documentName(document) + ReportMessageText(kEntriesTerm)
                  + std::to_string(document.fState.NumberOfEntries) + ReportMessageText(kDateTerm) + date + "  "
                  + time);
}

std::string entryPrefix(const TDDEntry &entry)
{
    return ReportMessageText(kEntryLabel) + entry.Name + "  ";
}

// The namespace of a name: what stands before its first ":", at most 20 characters.
std::string namespacePrefix(const std::string &name)
{
    // A name without a colon and one that starts with a colon both give an empty result, which
    // callers take as having no namespace. "Glossary:Term" gives "Glossary"; 25 characters before
    // the colon are cut to the first 20.
    const std::size_t colon = name.find(':');
    if (colon == std::string::npos)
        return {};
    return name.substr(0, std::min(colon, kMaxNamespace));
}

// These one-character items can turn up among the names parsed from a Composition without being
// entry names, so VerifyEntry leaves them out of the lookup.
bool isMark(const std::string &name)
{
    return name == "*" || name == "@" || name == "^" || name == "!" || name == "&";
}

// Runs the checks for one entry at a time. It keeps only a reference to the dictionary, which must
// outlive it; the marks it makes are stored in the entries themselves.
class DictionaryVerifier {
public:
    DictionaryVerifier(TDataDoc &dictionary) : fDoc(dictionary) {}

    // The switch is tested here, so callers can report without testing it first. The tail is
    // appended as given, and callers that need a space before a name pass it themselves.
    void Finding(const TDDEntry &entry, MessageNumber message, const std::string &tail = {})
    {
        if (fDoc.VerifyCheckEnabled(message))
            AddReportLine(entryPrefix(entry) + ReportMessageText(message) + tail);
    }

    // A finding left in the last-error word by a parse, walk or round trip; cleared here.
    void PendingFinding(const TDDEntry &entry)
    {
        // LastError is itself used as the message number. It is reset even when the switch
        // suppresses the line, so an error cannot be charged to a later check.
        if (LastError != 0)
            Finding(entry, static_cast<MessageNumber>(LastError));
        LastError = 0;
    }

    // One shared bit is enough: Type 5 with mask 4 gives 4 and qualifies, with mask 2 it gives 0
    // and does not. A mask of 0 turns the check off for all entries.
    bool Qualifies(const TDDEntry &entry, std::int32_t mask) const
    {
        return (static_cast<std::uint32_t>(entry.Type) & static_cast<std::uint32_t>(mask)) != 0;
    }

    // True as soon as one document referenced by the entry has one of the given file types. An
    // entry without references gives false.
    bool HasDocumentOfType(const TDDEntry &entry, std::initializer_list<const char *> types) const
    {
        const std::int64_t count = entryrefs::Count(entry.References, true);
        for (std::int64_t i = 1; i <= count; ++i) {
            const entryrefs::EntryReference item = entryrefs::GetEntryReference(entry.References, i);
            // ReferenceID counts from 1, so ID 1 reads element 0. An ID below 1 or past the end of
            // the table is skipped to keep the index in range.
            if (item.ReferenceID < 1 || static_cast<std::size_t>(item.ReferenceID) > fDoc.fDocumentReferences.size())
                continue;
            const std::string &type = fDoc.fDocumentReferences[static_cast<std::size_t>(item.ReferenceID - 1)].FileType;
            for (const char *wanted : types) {
                if (type == wanted)
                    return true;
            }
        }
        return false;
    }

    // Looks a name up as the Composition's names are: found marks the entry referenced.
    bool MarkName(const std::string &name)
    {
        // The mark is what keeps the found entry out of the unused list in DoVerifyDict, so this
        // call matters even where the caller's finding is switched off.
        const std::int32_t id = fDoc.FindEntryID(name);
        TDDEntry *found = id > 0 ? fDoc.EntryAt(id) : nullptr;
        if (found)
            found->Referenced = true;
        return found != nullptr;
    }

    // Reports a code section that exists but is empty, and a missing description next to an
    // existing section. An entry that has no such section at all gets neither finding.
    void CheckCodeSections(TDDEntry &entry)
    {
        const bool noCodeOn = fDoc.VerifyCheckEnabled(kSQLNoCode);
        const bool noDescriptionOn = fDoc.VerifyCheckEnabled(kSQLNoDescription);
        if (!noCodeOn && !noDescriptionOn)
            return;
        const auto type = static_cast<std::uint32_t>(entry.Type);
        if ((type & (kModuleKind | kSQLElementKind)) == 0)
            return;
        static const char *const sqlSections[] = {"ConstraintCode", "DomainCode",      "CharacterCode",
                                                  "PrivilegeCode",  "MiscStartCode",   "MiscEndCode",
                                                  "CollationCode",  "TranslationCode", "AssertionCode"};
        bool found = false;
        std::string code;
        // The module bit decides first: an entry with both bits is judged by RoutineCode alone.
        // Otherwise the first section found in the order of the list is the one tested, even if a
        // later one also exists.
        if (type & kModuleKind) {
            code = GetEntrySection(fDoc, entry.ID, "RoutineCode", found);
        } else {
            for (const char *section : sqlSections) {
                code = GetEntrySection(fDoc, entry.ID, section, found);
                if (found)
                    break;
            }
        }
        if (!found)
            return;
        if (code.empty() && noCodeOn)
            Finding(entry, kSQLNoCode);
        if (noDescriptionOn && GetEntryDetailValue(fDoc, entry.ID, 1).empty())
            Finding(entry, kSQLNoDescription);
    }

    // Looks for the marker directly followed by a carriage return or line feed, with case treated
    // as the document's setting asks.
    bool HasGeneralDetailsLine(const TDDEntry &entry) const
    {
        const std::string &text = entry.Definition;
        const std::string mark = "#GeneralDetails";
        const bool caseSensitive = fDoc.fState.CaseSensitive;
        const std::string wanted = NameKey(mark, caseSensitive);
        // The strict bound keeps the character after the marker inside the text. A 15-character
        // definition holding just the marker therefore gives false, while the same text plus a
        // line end matches at position 0.
        for (std::size_t at = 0; at + mark.size() < text.size(); ++at) {
            const char after = text[at + mark.size()];
            // The line-end test comes first, so the substring and its key are built only at
            // positions that can still match.
            if ((after == '\r' || after == '\n') && NameKey(text.substr(at, mark.size()), caseSensitive) == wanted)
                return true;
        }
        return false;
    }

    // The member checks of an operation or attribute entry, written without the entry prefix.
    void CheckMemberEntry(const TDDEntry &entry)
    {
        // The first "." or "'" splits the name into owner and member. "Stack.Push" is looked for
        // among the operations in the Definition of Stack, and "Stack'Size" among the attributes
        // in its Composition. A name with no separator, or one that starts with it, is not a
        // member and is passed over.
        const std::size_t qualifier = entry.Name.find_first_of(".'");
        if (qualifier == std::string::npos || qualifier == 0)
            return;
        const bool operation = entry.Name[qualifier] == '.';
        const MessageNumber message = operation ? kUnreferencedOperation : kUnreferencedAttribute;
        if (!fDoc.VerifyCheckEnabled(message))
            return;
        const std::string member = entry.Name.substr(qualifier + 1);
        const std::int32_t classID = fDoc.FindEntryID(entry.Name.substr(0, qualifier));
        const TDDEntry *owner = classID > 0 ? fDoc.EntryAt(classID) : nullptr;
        bool listed = false;
        // A missing owner leaves listed false, so a member whose class has no entry is reported
        // just like one that its class does not list.
        if (owner) {
            const std::vector<std::string> names = operation ? ParseOperationNames(owner->Definition, false)
                                                             : ParseAttributeNames(owner->Composition, false, false);
            const bool caseSensitive = fDoc.fState.CaseSensitive;
            listed = std::any_of(names.begin(), names.end(), [&](const std::string &name) {
                return NameKey(name, caseSensitive) == NameKey(member, caseSensitive);
            });
        }
        if (!listed)
            AddReportLine(ReportMessageText(message) + " " + entry.Name);
    }

    // Runs the checks for one entry and marks the entries it names. Referenced must have been
    // reset for the whole dictionary beforehand, because the marks reach entries with lower and
    // higher IDs alike.
    void VerifyEntry(TDDEntry &entry)
    {
        LastError = 0;
        std::vector<std::string> names;
        const MessageNumber parseError = ParseComposition(&fDoc, entry.Composition, &names);
        // The parsed names are kept with the entry for later use; after a failed parse the old
        // list is dropped so that it cannot disagree with the present Composition.
        if (parseError == 0)
            entry.CompositionNames = std::make_unique<std::vector<std::string>>(names);
        else
            entry.DropCompositionNames();
        // The walk runs only on a Composition that parsed without error, so a parse error still in
        // LastError is not overwritten before PendingFinding reports it.
        if (parseError == 0 && LastError == 0)
            fDoc.WalkComposition(entry.ID, entry.Name, true, entry.References, entry.Composition);
        PendingFinding(entry);

        if (entry.Definition.empty())
            Finding(entry, kEmptyDefinition);
        const DDDefaultsRec &d = fDoc.fDefaults;
        if (Qualifies(entry, d.ErrCodeTypes) && !HasDocumentOfType(entry, {"CODE", "BROW"}))
            Finding(entry, kNoCode);
        if (Qualifies(entry, d.ErrSpecTypes) && !HasDocumentOfType(entry, {"SPEC"}))
            Finding(entry, kNoSpec);
        if (Qualifies(entry, d.ErrTestTypes) && !HasDocumentOfType(entry, {"TEST"}))
            Finding(entry, kNoTest);
        if (Qualifies(entry, d.ErrNoteTypes)) {
            bool found = false;
            const std::string notes = GetEntrySection(fDoc, entry.ID, "Notes", found);
            // Unlike the code sections, a missing Notes section counts the same as an empty one.
            if (!found || notes.empty())
                Finding(entry, kNoNote);
        }
        CheckCodeSections(entry);
        if (fDoc.VerifyCheckEnabled(kUndefinedNamespace)) {
            const std::string prefix = namespacePrefix(entry.Name);
            // A negative index means that the dictionary does not know the namespace. Names
            // without a prefix are not tested.
            if (!prefix.empty() && fDoc.FindNamespaceIndex(prefix) < 0)
                Finding(entry, kUndefinedNamespace);
        }
        if (parseError == 0) {
            for (const std::string &name : names) {
                // MarkName runs whether or not the finding is switched on. Putting a switch test
                // around this loop would leave the named entries unmarked and make them show up as
                // unused.
                if (!isMark(name) && !MarkName(name))
                    Finding(entry, kUndefinedInComposition, " " + name);
            }
        }
        // Members are entries of their own under a combined name: operation Push of class Stack is
        // looked up as "Stack.Push", event Full as "Stack-Full". A hit also marks that member
        // entry as referenced.
        if (IsClassLikeEntry(static_cast<std::uint32_t>(entry.Type)) && !entry.Definition.empty()) {
            for (const std::string &operation : ParseOperationNames(entry.Definition, false)) {
                if (!MarkName(entry.Name + "." + operation))
                    Finding(entry, kUndefinedOperation, " " + operation);
            }
            for (const std::string &event : ParseEventNames(entry.Definition, false)) {
                if (!MarkName(entry.Name + "-" + event))
                    Finding(entry, kUndefinedEvent, " " + event);
            }
        }
        if (Qualifies(entry, d.ErrDetailTypes) && !HasGeneralDetailsLine(entry))
            Finding(entry, kNoDetail);
        // The references are turned into text and back only for the error this may leave in
        // LastError; the resulting block is discarded. Clearing first keeps earlier lookups from
        // being reported as a conversion error.
        LastError = 0;
        const TypedBlock roundTrip = fDoc.TextToReferences(fDoc.ReferencesToText(entry.References, false), false);
        (void)roundTrip;
        PendingFinding(entry);
        TDictDoc::MarkEntryReferenced(entry);
        CheckMemberEntry(entry);
    }

    // Usable in VerifyEntry above although declared after it, since member function bodies see the
    // whole class.
    static constexpr MessageNumber kNoTest = 2751;

private:
    TDataDoc &fDoc;
};

} // namespace

// Returns the asker that was installed before, so a caller can put it back afterwards.
VerifyDictionaryAsker SetVerifyDictionaryAsker(VerifyDictionaryAsker asker)
{
    return std::exchange(dictionaryAsker(), std::move(asker));
}

VerifyRequirementsAsker SetVerifyRequirementsAsker(VerifyRequirementsAsker asker)
{
    return std::exchange(requirementsAsker(), std::move(asker));
}

// Returns false only when the user stops the run. In that case the unused pass, the completion
// line and the handover of the text are all left out.
bool DoVerifyDict(TDDTextCom &command, TDataDoc &dictionary, bool selectUnused)
{
    if (selectUnused)
        dictionary.ClearSelection();
    writeHead(kDictHead, dictionary);
    // The reset needs a loop of its own. If each flag were cleared just before its entry is
    // checked, a mark that entry 2 had set on entry 5 would be lost when the run reached 5.
    for (std::int32_t id = 1; id <= dictionary.MaxID(); ++id) {
        if (TDDEntry *entry = dictionary.EntryAt(id))
            entry->Referenced = false;
    }
    DictionaryVerifier verifier(dictionary);
    ReportProgress progress(QStringLiteral("Verifying Entries"));
    for (std::int32_t id = 1; id <= dictionary.MaxID(); ++id) {
        TDDEntry *entry = dictionary.EntryAt(id);
        // IDs run up to MaxID but need not all have an entry, so gaps are skipped here and in the
        // other loops.
        if (!entry)
            continue;
        verifier.VerifyEntry(*entry);
        if (!progress.Continue()) {
            LastError = 0;
            return false;
        }
    }
    const bool unusedOn = dictionary.VerifyCheckEnabled(kUnusedEntry);
    // Can start only after all entries have been checked, because the last one may still mark the
    // first.
    for (std::int32_t id = 1; id <= dictionary.MaxID(); ++id) {
        TDDEntry *entry = dictionary.EntryAt(id);
        // Entries in the Glossary namespace are exempt from both the report and the selection. The
        // comparison is exact, so another spelling of the prefix is not exempt.
        if (!entry || entry->Referenced || namespacePrefix(entry->Name) == "Glossary")
            continue;
        if (unusedOn)
            AddReportLine(entryPrefix(*entry) + ReportMessageText(kUnusedEntry));
        // Selecting does not depend on the message switch: with the finding off, unused entries
        // are still selected when asked for.
        if (selectUnused)
            dictionary.AddToSelection(id);
    }
    dictionary.UpdateSelectionFlags();
    AddReportLine(ReportMessageText(kDictComplete));
    command.AddText();
    LastError = 0;
    if (selectUnused && dictionary.DictView())
        dictionary.DictView()->ForceRedraw();
    return true;
}

// Writes the report for the entries in scope. There is no progress check here, so the run goes
// through to the end and returns true.
bool DoVerifyRqts(TDDTextCom &command, TDictDoc &requirements)
{
    auto *rqt = dynamic_cast<TRqtDoc *>(&requirements);
    writeHead(kRqtHead, requirements);
    // A document that is not a TRqtDoc has no switches to consult, so all messages count as
    // enabled for it.
    const auto enabled = [&](MessageNumber message) { return !rqt || rqt->VerifyCheckEnabled(message); };
    const bool fieldChecks = enabled(kMissingField) || enabled(kMissingValue) || enabled(kExtraField);
    std::vector<std::string> templateFields;
    // Builds the union of the fields of the checked templates. Duplicates are dropped so that a
    // field shared by two templates is reported once per entry. With no template checked the list
    // stays empty: nothing can be missing, and each field of an entry counts as extra.
    if (fieldChecks && rqt) {
        for (int slot = 1; slot <= kTextTemplateCount; ++slot) {
            if (!rqtverify::SelectionChecked(rqt->fRqtDefaults.VerifyTemplates, static_cast<std::size_t>(slot)))
                continue;
            auto fields = std::make_unique<TemplateFieldsType>();
            const std::string &name = requirements.fState.TextTemplate[static_cast<std::size_t>(slot - 1)].Name;
            CollectTemplateFields(requirements, name, *fields, false, requirements.TextTemplateText(slot));
            // Both limits are needed: FieldCount ends the used part, and kMaxTemplateFields bounds
            // the read if the count is larger.
            for (std::int32_t i = 0; i < fields->FieldCount && i < kMaxTemplateFields; ++i) {
                const std::string &field = fields->FieldNames[static_cast<std::size_t>(i)];
                if (std::find(templateFields.begin(), templateFields.end(), field) == templateFields.end())
                    templateFields.push_back(field);
            }
        }
    }
    TDataDoc *dataDictionary = dynamic_cast<TDataDoc *>(CurrentDictionaryDocument());
    const auto line = [&](const TDDEntry &entry, MessageNumber message, const std::string &tail = {}) {
        if (enabled(message))
            AddReportLine(entryPrefix(entry) + ReportMessageText(message) + tail);
    };
    for (std::int32_t id = 1; id <= requirements.MaxID(); ++id) {
        TDDEntry *entry = requirements.EntryAt(id);
        if (!entry || !EntryPassesScope(&requirements, dataDictionary, id))
            continue;
        if (entry->Composition.empty())
            line(*entry, kEmptyParent);
        if (entry->Definition.empty())
            line(*entry, kEmptyDefinition);
        if (entryrefs::Count(entry->References, entry->IsDictionaryEntry) == 0)
            line(*entry, kEmptyChild);
        // With all three field messages off, the definition need not be parsed for fields.
        if (!fieldChecks)
            continue;
        auto own = std::make_unique<TemplateFieldsType>();
        CollectTemplateFields(requirements, "", *own, true, entry->Definition);
        const std::int32_t ownCount = std::min<std::int32_t>(own->FieldCount, kMaxTemplateFields);
        // Gives the index of the first field with exactly this name, or -1. If an entry repeats a
        // field, only the value of its first occurrence is judged.
        const auto ownField = [&](const std::string &name) -> int {
            for (std::int32_t i = 0; i < ownCount; ++i) {
                if (own->FieldNames[static_cast<std::size_t>(i)] == name)
                    return i;
            }
            return -1;
        };
        // With template fields Priority and Owner, an entry holding an empty Priority and a filled
        // Risk gets a missing value for Priority and a missing field for Owner here, then an extra
        // field for Risk in the loop below.
        for (const std::string &field : templateFields) {
            const int at = ownField(field);
            if (at < 0)
                line(*entry, kMissingField, field);
            else if (own->FieldValues[static_cast<std::size_t>(at)].empty())
                line(*entry, kMissingValue, field);
        }
        if (enabled(kExtraField)) {
            for (std::int32_t i = 0; i < ownCount; ++i) {
                const std::string &field = own->FieldNames[static_cast<std::size_t>(i)];
                if (std::find(templateFields.begin(), templateFields.end(), field) == templateFields.end())
                    line(*entry, kExtraField, field);
            }
        }
    }
    AddReportLine(ReportMessageText(kRqtComplete));
    command.AddText();
    return true;
}

bool RunVerifyDictionary(TDDTextCom &command)
{
    // Gives null when the command has no document or one of another class; the run then ends
    // without a dialog or report.
    auto *dictionary = dynamic_cast<TDataDoc *>(command.fDictDoc);
    if (!dictionary)
        return false;
    bool toDisk = dictionary->fState.VerifyToDisk;
    bool selectUnused = false;
    bool ok = false;
    // An asker works on the local copies, and ListToDisk takes its answer only on acceptance. The
    // dialog works on ListToDisk directly, so that is preset from the document's stored choice.
    if (dictionaryAsker()) {
        ok = dictionaryAsker()(toDisk, selectUnused);
        if (ok)
            ListToDisk = toDisk;
    } else {
        ListToDisk = toDisk;
        ok = AskListToDiskOption(kVerifyDictTitle, selectUnused);
        // After a cancelled dialog the stored choice is taken again, so the assignment below
        // leaves the document's setting as it was.
        toDisk = ok ? ListToDisk : dictionary->fState.VerifyToDisk;
    }
    dictionary->fState.VerifyToDisk = toDisk;
    if (!ok)
        return false;
    return DoVerifyDict(command, *dictionary, selectUnused);
}

bool RunVerifyRequirements(TDDTextCom &command)
{
    auto *requirements = dynamic_cast<TDictDoc *>(command.fDictDoc);
    if (!requirements)
        return false;
    // Set before asking, so that the dialog starts from the document's stored choice. The choice
    // is not written back to the document in this function.
    ListToDisk = requirements->fState.VerifyToDisk;
    const bool ok = requirementsAsker() ? requirementsAsker()(*requirements) : ShowVerifyRqtDialog(requirements);
    if (!ok)
        return false;
    return DoVerifyRqts(command, *requirements);
}
