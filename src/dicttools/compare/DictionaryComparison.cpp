/*
 * Builds the name lists that set two data dictionaries against each other, and carries out the
 * deletions, copies and aliases chosen from them. The change functions take plain names and look
 * each one up again in the documents, so a name that is not found is skipped. Reference numbers
 * count only within one document, which is why data is compared as text and copied entries are
 * renumbered. Changes of a team document's references run under TeamGuard, while copied and
 * aliased entries are reported to the target one by one. Entry copies find more of their reference
 * targets when the target already has the source's document references.
 */
#include "dicttools/compare/DictionaryComparison.h"

#include "app/documents/DocumentPaths.h"
#include "dictionary/DictionaryFormApi.h"
#include "dictionary/DictionaryWindowAndTeamApi.h"
#include "dictionary/form/DictionaryFormState.h"
#include "dictionary/form/EntryFormCommands.h"
#include "dictionary/document/ReferencesText.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/files/DocumentReferenceOffer.h"
#include "runtime/records/CodeTables.h"
#include "runtime/messages/MsgB.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

namespace {

constexpr MessageNumber kClearReferences = 2078;
constexpr MessageNumber kGlobalDelete = 2153;
// Longest part of a name, in bytes, that DeleteDocRefs looks up.
constexpr std::size_t kDocumentNameLength = 225;
// Longest object name, in bytes, that an alias stores as its target.
constexpr std::size_t kTargetLength = 220;
// The kind an alias gets when the source entry's type yields none.
constexpr std::int16_t kKeyKind = 99;

// The views point into the document's own strings, so the set is good only while
// fDocumentReferences stays unchanged.
std::unordered_set<std::string_view> referenceNames(const TDataDoc &doc)
{
    std::unordered_set<std::string_view> names;
    names.reserve(doc.fDocumentReferences.size());
    for (const DocumentReference &reference : doc.fDocumentReferences)
        names.insert(reference.FileName);
    return names;
}

// Every entry in name order.
template <class Visit>
void eachEntry(const TDataDoc &doc, Visit visit)
{
    // The walk keeps its place in this object between calls; the visitors below only read entries
    // and collect names.
    EntryWalk walk;
    TDDEntry *entry = nullptr;
    while (doc.BinaryEach(walk, doc.fState.StartID, entry))
        visit(*entry);
}

std::string trimmedEnd(std::string text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    return text;
}

// A team document's shared state is read before and written after a change of its references.
class TeamGuard {
public:
    // Without a session, as for any document that is not a team document, the guard allows
    // everything and writes nothing.
    explicit TeamGuard(TDataDoc &doc) : fSession(doc.IsTeamDocument() ? doc.TeamSession() : nullptr)
    {
        // When the read fails, Allowed() is false: the caller must leave before changing anything,
        // and the destructor then skips the write.
        fAllowed = !fSession || fSession->ReadCommon();
    }
    // The write comes at the end of the scope on every way out, so the changes must be finished
    // while the guard lives.
    ~TeamGuard()
    {
        if (fSession && fAllowed)
            fSession->WriteCommon(true);
    }
    // A copy would write the shared state a second time.
    TeamGuard(const TeamGuard &) = delete;
    TeamGuard &operator=(const TeamGuard &) = delete;
    bool Allowed() const { return fAllowed; }

private:
    DictionaryTeamSessionApi *fSession;
    bool fAllowed = true;
};

// Called once after a whole batch, not per entry. The list is redrawn and the flags are brought up
// to date first, because SingleSelection decides whether the entry shown has to be loaded again.
void finishEntryChanges(TDataDoc &target)
{
    target.BumpChangeCount();
    RedrawDictionaryList(target);
    target.UpdateSelectionFlags();
    if (target.SingleSelection)
        ShowSelectedEntry(target);
}

} // namespace

bool CriterionListsPairs(CompareCriterion criterion)
{
    return criterion != CompareCriterion::UniqueDocRefs && criterion != CompareCriterion::UniqueEntryNames;
}

bool CriterionListsEntries(CompareCriterion criterion)
{
    return criterion != CompareCriterion::UniqueDocRefs && criterion != CompareCriterion::CommonDocRefs;
}

bool SameEntryData(const TDataDoc &doc1, const TDDEntry &entry1, const TDataDoc &doc2, const TDDEntry &entry2)
{
    // The plain string comparisons come first, as they spare building the reference texts.
    if (entry1.Composition != entry2.Composition || entry1.Definition != entry2.Definition)
        return false;
    // Two empty reference blocks are equal without being turned into text.
    if (entry1.References.isNull() && entry2.References.isNull())
        return true;
    // Each block is put into words by its own document: its numbers refer to that document's list,
    // so equal numbers may stand for different files and different numbers for the same one.
    return trimmedEnd(doc1.ReferencesToText(entry1.References, false))
           == trimmedEnd(doc2.ReferencesToText(entry2.References, false));
}

CompareLists BuildCompareLists(const TDataDoc *doc1, const TDataDoc *doc2, CompareCriterion criterion)
{
    CompareLists lists;
    switch (criterion) {
    case CompareCriterion::UniqueDocRefs: {
        // A missing side lists nothing; a missing counterpart makes every reference of the side
        // unique.
        const auto uniqueOf = [](const TDataDoc *side, const TDataDoc *other, std::vector<std::string> &out) {
            if (!side)
                return;
            std::unordered_set<std::string_view> names;
            if (other)
                names = referenceNames(*other);
            for (const DocumentReference &reference : side->fDocumentReferences)
                if (!names.count(reference.FileName))
                    out.push_back(reference.FileName);
        };
        uniqueOf(doc1, doc2, lists.Side1);
        uniqueOf(doc2, doc1, lists.Side2);
        break;
    }
    case CompareCriterion::CommonDocRefs: {
        // With one side missing nothing can be common, so both lists stay empty.
        if (!doc1 || !doc2)
            break;
        const std::unordered_set<std::string_view> names = referenceNames(*doc2);
        for (const DocumentReference &reference : doc1->fDocumentReferences) {
            if (names.count(reference.FileName)) {
                // The names matched exactly, so the same string serves both sides and the rows
                // stay level.
                lists.Side1.push_back(reference.FileName);
                lists.Side2.push_back(reference.FileName);
            }
        }
        break;
    }
    case CompareCriterion::UniqueEntryNames: {
        const auto uniqueOf = [](const TDataDoc *side, const TDataDoc *other, std::vector<std::string> &out) {
            if (!side)
                return;
            eachEntry(*side, [&](const TDDEntry &entry) {
                // FindEntryID answers 0 for a name the other dictionary does not have.
                if (!other || other->FindEntryID(entry.Name) == 0)
                    out.push_back(entry.Name);
            });
        };
        uniqueOf(doc1, doc2, lists.Side1);
        uniqueOf(doc2, doc1, lists.Side2);
        break;
    }
    case CompareCriterion::CommonEntryNames:
    case CompareCriterion::SameEntrySameData:
    case CompareCriterion::SameEntryDifferentData:
        if (!doc1 || !doc2)
            break;
        eachEntry(*doc1, [&](const TDDEntry &entry) {
            // The lookup goes by doc2's own rule, and the step relies on EntryAt giving null for
            // the ID 0 of a missing name.
            const TDDEntry *other = doc2->EntryAt(doc2->FindEntryID(entry.Name));
            if (!other)
                return;
            if (criterion != CompareCriterion::CommonEntryNames) {
                const bool same = SameEntryData(*doc1, entry, *doc2, *other);
                // Keeps the entry only when the result fits the criterion. Differing data gives
                // same = false: under SameEntrySameData false != true skips it, under
                // SameEntryDifferentData false != false lets it through.
                if (same != (criterion == CompareCriterion::SameEntrySameData))
                    return;
            }
            // Each side lists its own spelling, and both are added together so that row n means
            // the same entry in both lists.
            lists.Side1.push_back(entry.Name);
            lists.Side2.push_back(other->Name);
        });
        break;
    }
    return lists;
}

bool DeleteDocRefs(TDataDoc &dictionary, const std::vector<std::string> &names)
{
    // Both questions come before the guard, so declining neither reads nor writes the team's
    // shared state.
    if (!AskOkCancel(kClearReferences))
        return false;
    const bool team = dictionary.IsTeamDocument();
    if (team && !AskYesNo(kGlobalDelete))
        return false;
    // Lives to the end of the function, so the shared state is written after the last deletion.
    TeamGuard guard(dictionary);
    if (!guard.Allowed())
        return false;
    if (team) {
        // The others are frozen before the first reference goes, so none of them saves over a
        // half-done deletion.
        if (DictionaryTeamApi *teamApi = dictionary.TeamApi())
            teamApi->FreezeForOthers();
    }
    for (const std::string &wanted : names) {
        std::int32_t number = 0;
        // The lookup gets a copy cut to 225 bytes: of a name of 300 bytes only the first 225 are
        // searched for.
        std::string name = wanted.substr(0, std::min(wanted.size(), kDocumentNameLength));
        std::string type;
        dictionary.FindDocumentReference(number, name, type);
        // The number is still 0 when the dictionary has no such reference.
        if (number == 0)
            continue;
        dictionary.DeleteDocumentReference(number, name, type);
        dictionary.BumpChangeCount();
    }
    RedrawDictionaryList(dictionary);
    return true;
}

void DeleteNamedEntries(TDataDoc &dictionary, const std::vector<std::string> &names)
{
    // The deletion works on the selection, so whatever the user had selected must be dropped first
    // or it would be deleted too. The earlier selection is not brought back.
    dictionary.ClearSelectionChain();
    for (const std::string &name : names)
        if (const std::int32_t id = dictionary.FindEntryID(name))
            dictionary.AddToSelection(id);
    dictionary.UpdateSelectionFlags();
    // Both settings belong to the dictionary and are only borrowed: they are switched off for this
    // one call, so that it runs without questions, and then put back.
    const bool warning = dictionary.fState.UnsavedEntryWarning;
    const bool confirm = dictionary.fState.ConfirmDeletes;
    dictionary.fState.UnsavedEntryWarning = false;
    dictionary.fState.ConfirmDeletes = false;
    DeleteSelectedEntries(dictionary, false);
    dictionary.fState.UnsavedEntryWarning = warning;
    dictionary.fState.ConfirmDeletes = confirm;
}

void CopyDocRefs(const TDataDoc &source, TDataDoc &target, const std::vector<std::string> &names)
{
    // A team target whose shared state cannot be read is left untouched.
    TeamGuard guard(target);
    if (!guard.Allowed())
        return;
    for (const std::string &wanted : names) {
        std::int32_t number = 0;
        std::string name = wanted;
        std::string type;
        // Fetches the reference's type from the source, so that the target's new reference is of
        // the same type.
        source.FindDocumentReference(number, name, type);
        if (number == 0)
            continue;
        std::int32_t added = 0;
        target.AddDocRef(added, name, type);
        target.BumpChangeCount();
    }
}

// Expects an entry that already holds the source's references, still with the source's numbers.
// Each number is translated by way of the file name: if number 4 in the source is a file the
// target lists as number 2, the item's 4 becomes 2. Type and visibility are brought into line
// afterwards.
void RemapCopiedReferences(const TDataDoc &source, TDataDoc &target, TDDEntry &entry, std::int32_t sourceType)
{
    const std::int64_t count = entryrefs::Count(entry.References, true);
    if (count == 0) {
        // Without references there is nothing to calculate a type from, so the source entry's type
        // is taken over as it is.
        entry.References = TypedBlock();
        entry.Type = sourceType;
        target.UpdateEntryVisibility(entry.ID);
        return;
    }
    // All items are read out first, since the checks below look at the neighbours of an item as
    // they were before any change.
    std::vector<entryrefs::EntryReference> items;
    items.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 1; i <= count; ++i)
        items.push_back(entryrefs::GetEntryReference(entry.References, i));
    std::vector<entryrefs::EntryReference> kept;
    for (std::size_t i = 0; i < items.size(); ++i) {
        entryrefs::EntryReference item = items[i];
        if (item.ReferenceID != 0) {
            std::string name;
            std::string type;
            source.GetDocumentReference(item.ReferenceID, name, type);
            std::int32_t number = 0;
            // An empty name means the source has no such reference either; the number then stays 0
            // and the item is treated as unresolved.
            if (!name.empty())
                target.FindDocumentReference(number, name, type);
            if (number != 0) {
                // The record stores the number in 16 bits.
                item.ReferenceID = static_cast<std::int16_t>(number);
                kept.push_back(item);
                continue;
            }
        }
        // A target whose document the dictionary does not reference keeps its kind only, once.
        const bool before = std::any_of(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(i),
                                        [&](const auto &other) { return other.ObjectType == item.ObjectType; });
        const bool blankAfter = std::any_of(items.begin() + static_cast<std::ptrdiff_t>(i) + 1, items.end(),
                                            [&](const auto &other) {
                                                return other.ObjectType == item.ObjectType && other.ReferenceID == 0;
                                            });
        if (before || blankAfter)
            continue;
        item.ReferenceID = 0;
        // The target string names an object inside the document that was just dropped, so it goes
        // too.
        item.TargetString.clear();
        kept.push_back(item);
    }
    if (kept.empty()) {
        entry.References = TypedBlock();
    } else {
        TypedBlock list = entryrefs::NewList(static_cast<std::int64_t>(kept.size()), true);
        // List positions count from 1, the vector's from 0.
        for (std::size_t i = 0; i < kept.size(); ++i)
            entryrefs::SetEntryReference(list, static_cast<std::int64_t>(i + 1), kept[i]);
        entry.References = std::move(list);
    }
    // The type is derived from the new references and set before the visibility is updated.
    entry.Type = static_cast<std::int32_t>(CalculateType(entry.References));
    target.UpdateEntryVisibility(entry.ID);
}

void CopyEntries(const TDataDoc &source, TDataDoc &target, const std::vector<std::string> &names, bool replace)
{
    bool any = false;
    for (const std::string &name : names) {
        const TDDEntry *from = source.EntryAt(source.FindEntryID(name));
        if (!from)
            continue;
        TDDEntry *to = nullptr;
        if (replace) {
            // Replacing needs an entry of that name in the target; a name without one is skipped,
            // not added.
            to = target.EntryAt(target.FindEntryID(name));
        } else {
            to = target.AddEntry(from->Name);
            // A refused name only drops out of the batch; its error must not linger for later code
            // to find.
            LastError = 0;
        }
        if (!to)
            continue;
        CopyEntryContent(*from, *to);
        // Must follow the content copy directly: until then the entry carries reference numbers
        // that belong to the source.
        RemapCopiedReferences(source, target, *to, from->Type);
        // A team dictionary shares only the entries it has change records for: without one a
        // copied entry would never reach the team file and would be gone on reopening.
        if (replace)
            target.MarkEntryChanged(to->ID);
        else
            target.NoteEntryAddedForTeam(to->ID);
        any = true;
    }
    // If no entry was copied, the target's change count stays as it was.
    if (any)
        finishEntryChanges(target);
}

void AliasEntries(const TDataDoc &source, TDataDoc &target, const std::vector<std::string> &names)
{
    // An alias names its dictionary's file: a dictionary never saved has none to name.
    if (source.fFilename.empty()) {
        // The text is set before the code that tells ShowLastError to use it, and the code is
        // cleared once shown.
        CustomMessage = "The dictionary has no file name yet: save it before making aliases of its entries.";
        LastError = kCustomMessage;
        ShowLastError();
        LastError = 0;
        return;
    }
    // The reference records the name whole or not at all: a name cut short names another file.
    std::string fileName;
    if (!RecordReferenceName(source.fFilename, "The dictionary's document references", fileName))
        return;
    // Stays 0 if the target does not reference the source's file yet; otherwise the existing
    // reference is used again. All aliases of the batch share this one number.
    std::int32_t number = 0;
    {
        std::string found = fileName;
        std::string type;
        target.FindDocumentReference(number, found, type);
    }
    if (number == 0) {
        // The guard covers this block only, so a team target's shared state already has the new
        // reference before the first alias is added.
        TeamGuard guard(target);
        if (!guard.Allowed())
            return;
        std::string added = fileName;
        target.AddDocRef(number, added, "MDIC");
        // An empty name after the call counts as a refusal, and without the reference no alias can
        // be made.
        if (added.empty())
            return;
    }
    bool any = false;
    for (const std::string &name : names) {
        const TDDEntry *from = source.EntryAt(source.FindEntryID(name));
        if (!from)
            continue;
        TDDEntry *to = target.AddEntry(from->Name);
        LastError = 0;
        if (!to)
            continue;
        // The alias's kind comes from the source entry's type flags, with 99 standing in when they
        // give no kind.
        std::int16_t kind = ObjectKindFromFlag(static_cast<std::uint32_t>(from->Type));
        if (kind == 0)
            kind = kKeyKind;
        // The list holds a single item: the source file's number in the target, the kind and the
        // entry's name, cut to 220 bytes.
        TypedBlock list = entryrefs::NewList(1, true);
        entryrefs::SetEntryReference(list, 1,
                                     {static_cast<std::int16_t>(number), kind,
                                      from->Name.substr(0, std::min(from->Name.size(), kTargetLength))});
        to->References = std::move(list);
        to->Type = static_cast<std::int32_t>(CalculateType(to->References));
        target.UpdateEntryVisibility(to->ID);
        target.NoteEntryAddedForTeam(to->ID);
        any = true;
    }
    if (any)
        finishEntryChanges(target);
}
