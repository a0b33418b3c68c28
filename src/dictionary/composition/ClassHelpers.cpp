/*
 * Answers questions about how class entries relate: which classes one names, which name it, what
 * it inherits and which class name is still free. A Composition is treated as a flat list in which
 * a mark such as "^", "!" or "&" stands just before the name it applies to. Forward lists parse
 * the text, reverse lists look through the cached names of the other entries, and the inheritance
 * walks recurse through "^" and "!" while recording visited classes, so that circles end. The
 * package functions work through the Alias detail instead, turning it into signed combo items and
 * back into class names.
 */
#include "dictionary/composition/ClassHelpers.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "dictionary/composition/CompositionParser.h"
#include "dictionary/composition/MemberLists.h"
#include "dictionary/current/EntryCombos.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/details/KeepDetailBuffers.h"
#include "dictionary/document/TDictDoc.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "platform/CodePage.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/NameList.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/text/StringLists.h"
#include "shapes/base/TDgmShape.h"

#include <QComboBox>
#include <algorithm>

#include <set>
#include <utility>

namespace {

constexpr int kDataTypeField = 41;
constexpr int kAliasField = 56;
constexpr int kVisibilityField = 62;
// Applied before a number is appended, so a numbered name can exceed it by its digits.
constexpr std::size_t kClassNameStem = 87;
constexpr std::int16_t kAdaLanguage = 6;
constexpr const char *kAddAllOperations = " (Add All Operations)";

// Type is a set of flags; a single bit in common with the mask is enough.
bool isClassLike(const TDDEntry &entry)
{
    return (static_cast<std::uint32_t>(entry.Type) & entrykind::ClassLike) != 0;
}

// The names after a mark item in a parsed Composition.
std::vector<std::string> namesAfterMark(const std::vector<std::string> &items, const char *mark)
{
    std::vector<std::string> names;
    // Stopping one short means a mark at the very end, with no name after it, is ignored; writing
    // the test as i + 1 also keeps it right for an empty list. The items "^", "Base", "Size" give
    // "Base" for the mark "^".
    for (std::size_t i = 0; i + 1 < items.size(); ++i)
        if (items[i] == mark)
            names.push_back(items[i + 1]);
    return names;
}

// Parses the Composition afresh, so it does not depend on the entry's cache being valid. A missing
// entry gives an empty list.
std::vector<std::string> parsedNames(const TDataDoc &dictionary, std::int32_t classID)
{
    const TDDEntry *entry = dictionary.EntryAt(classID);
    if (!entry)
        return {};
    CompositionLists lists;
    CheckComposition(&dictionary, entry->Composition, true, false, lists);
    return std::move(lists.Names);
}

// Compares entry keys, so the dictionary's case setting applies as it does in lookups.
bool sameClassName(const TDataDoc &dictionary, const std::string &a, const std::string &b)
{
    const bool caseSensitive = dictionary.fState.CaseSensitive;
    return MakeEntryKey(a, caseSensitive) == MakeEntryKey(b, caseSensitive);
}

// Every other class-like entry with a cached Composition that names the class after one of the
// marks, once per such mark: its ID.
std::vector<std::int32_t> referrers(const TDataDoc &dictionary, std::int32_t classID,
                                    std::initializer_list<const char *> marks)
{
    std::vector<std::int32_t> found;
    const TDDEntry *target = dictionary.EntryAt(classID);
    if (!target)
        return found;
    for (std::int32_t id = 1; id <= dictionary.MaxID(); ++id) {
        const TDDEntry *entry = dictionary.EntryAt(id);
        // Nothing is parsed here: an entry whose cached names are missing or out of date is passed
        // over, so the answer covers just the entries cached so far.
        if (!entry || id == classID || !isClassLike(*entry) || !entry->CompositionNamesValid())
            continue;
        const std::vector<std::string> &items = *entry->CompositionNames;
        for (std::size_t i = 0; i + 1 < items.size(); ++i) {
            bool marked = false;
            for (const char *mark : marks)
                marked = marked || items[i] == mark;
            // The search goes on after a hit, so an entry that names the class twice appears twice
            // in the result.
            if (marked && sameClassName(dictionary, items[i + 1], target->Name))
                found.push_back(id);
        }
    }
    return found;
}

std::vector<std::string> referrerNames(const TDataDoc &dictionary, std::int32_t classID, const char *mark)
{
    std::vector<std::string> names;
    // The IDs were found through existing entries, so EntryAt needs no null test here.
    for (const std::int32_t id : referrers(dictionary, classID, {mark}))
        names.push_back(dictionary.EntryAt(id)->Name);
    return names;
}

// The entry of exactly that name, inherited members aside.
std::int32_t entryNamed(const TDataDoc &dictionary, const std::string &name)
{
    // An empty name counts as not found, without a search.
    if (name.empty())
        return 0;
    const bool caseSensitive = dictionary.fState.CaseSensitive;
    std::int32_t position = 0;
    return dictionary.SearchEntryTree(MakeEntryKey(name, caseSensitive), dictionary.fState.StartID, false, false,
                                      caseSensitive, position);
}

// Gathers the members of all direct and indirect bases into Names, the farthest base first.
// Visited classes are recorded as a pair of dictionary and ID, because the walk can cross into a
// referenced dictionary, where the same ID belongs to a different entry.
class InheritedOperations {
public:
    explicit InheritedOperations(bool operations) : fOperations(operations) {}

    // Adds nothing for the class itself, just for the classes it names after "^" or "!".
    void AddBasesOf(TDataDoc &dictionary, std::int32_t classID)
    {
        const std::vector<std::string> items = parsedNames(dictionary, classID);
        for (std::size_t i = 0; i + 1 < items.size(); ++i)
            if (items[i] == "^" || items[i] == "!")
                addOperationsOf(dictionary, items[i + 1]);
    }

    void MarkExpanded(const TDataDoc &dictionary, std::int32_t classID) { fExpanded.insert({&dictionary, classID}); }

    std::vector<std::string> Names;

private:
    // The order of the steps sets the order of the list: first the class as the referenced
    // dictionary has it, then its bases, then its own members.
    void addOperationsOf(TDataDoc &dictionary, const std::string &baseName)
    {
        const std::int32_t baseID = dictionary.FindEntryID(baseName);
        const TDDEntry *base = dictionary.EntryAt(baseID);
        // A failed insert means that the class was expanded before. This ends circular inheritance
        // and keeps a base reached by two paths from being listed twice.
        if (!base || !fExpanded.insert({&dictionary, baseID}).second)
            return;
        TDocument *other = nullptr;
        std::string otherName;
        // A class may be defined in another dictionary, so it is looked up there by the name it
        // bears here and expanded with its bases in that dictionary.
        if (dictionary.FindReferencedDictionary(baseID, other, otherName))
            if (auto *otherDictionary = dynamic_cast<TDataDoc *>(other);
                otherDictionary && otherDictionary != &dictionary)
                addOperationsOf(*otherDictionary, base->Name);
        AddBasesOf(dictionary, baseID);
        const std::vector<std::string> members = fOperations ? ParseOperationNames(base->Definition, true)
                                                             : ParseEventNames(base->Definition, true);
        // An interface gets an extra item ahead of its members, for instance "IShape (Add All
        // Operations)"; one without members gets none.
        if ((static_cast<std::uint32_t>(base->Type) & entrykind::Interface) != 0 && !members.empty())
            Names.push_back(base->Name + kAddAllOperations);
        Names.insert(Names.end(), members.begin(), members.end());
    }

    bool fOperations;
    std::set<std::pair<const TDataDoc *, std::int32_t>> fExpanded;
};

// A combo that is not editable can just select an existing item, so a text missing from its list
// leaves the selection as it was.
void setComboText(QComboBox *combo, const std::string &text)
{
    if (combo->isEditable())
        combo->setEditText(platform::fromCp1252(text));
    else
        combo->setCurrentText(platform::fromCp1252(text));
}

} // namespace

// These three lists differ only in the mark; each holds the names in the order the parser gave
// them and is empty for a missing entry.
std::vector<std::string> ListCaretNames(const TDataDoc &dictionary, std::int32_t classID)
{
    return namesAfterMark(parsedNames(dictionary, classID), "^");
}

std::vector<std::string> ListAmpersandNames(const TDataDoc &dictionary, std::int32_t classID)
{
    return namesAfterMark(parsedNames(dictionary, classID), "&");
}

std::vector<std::string> ListExclamationNames(const TDataDoc &dictionary, std::int32_t classID)
{
    return namesAfterMark(parsedNames(dictionary, classID), "!");
}

// These three are the reverse of the lists above and depend on cached names, so an entry not yet
// cached is missing from them.
std::vector<std::string> FindCaretReferrers(const TDataDoc &dictionary, std::int32_t classID)
{
    return referrerNames(dictionary, classID, "^");
}

std::vector<std::string> FindAmpersandReferrers(const TDataDoc &dictionary, std::int32_t classID)
{
    return referrerNames(dictionary, classID, "&");
}

std::vector<std::string> FindExclamationReferrers(const TDataDoc &dictionary, std::int32_t classID)
{
    return referrerNames(dictionary, classID, "!");
}

// Takes the two marks that the inheritance walks follow, so it finds the direct heirs of a class.
// An heir that names it under both marks is returned twice.
std::vector<std::int32_t> FindClassesNaming(const TDataDoc &dictionary, std::int32_t classID)
{
    return referrers(dictionary, classID, {"^", "!"});
}

namespace {

// Appends the attributes of the bases to names, depth first. ownID stays the class the walk began
// with, through every level, so that its own attributes can be left out.
void collectInheritedAttributes(TDataDoc &dictionary, std::int32_t classID, std::int32_t ownID,
                                std::vector<std::int32_t> &visited, std::vector<std::string> &names)
{
    // A class reached again, by a circle or a second path, contributes nothing more.
    if (std::find(visited.begin(), visited.end(), classID) != visited.end())
        return;
    visited.push_back(classID);
    TDDEntry *entry = dictionary.EntryAt(classID);
    if (!entry)
        return;
    // A copy, so the list being walked stays intact whatever the recursion does to the entries.
    const std::vector<std::string> composition = CachedCompositionNames(dictionary, *entry);
    // An error left by getting the names is dropped; the walk goes on with the names it has.
    LastError = 0;
    std::vector<std::string> collected;
    bool baseNext = false;
    for (const std::string &name : composition) {
        if (name == "^" || name == "!") {
            // The next item is then a base class to descend into and not an attribute.
            baseNext = true;
            continue;
        }
        if (baseNext) {
            baseNext = false;
            if (const std::int32_t base = dictionary.FindEntryID(name))
                collectInheritedAttributes(dictionary, base, ownID, visited, names);
            continue;
        }
        if (name == "@" || name == "*" || name == "&")
            continue;
        if (classID != ownID)
            collected.push_back(name);
    }
    // The bases were added during the loop, so they come first, and each class's own names follow
    // in reverse. If the class derives from Mid (a, b) and Mid from Root (r, s), the result is s,
    // r, b, a.
    names.insert(names.end(), collected.rbegin(), collected.rend());
}

} // namespace

std::vector<std::string> InheritedAttributeNames(TDataDoc &dictionary, std::int32_t classID)
{
    std::vector<std::string> names;
    std::vector<std::int32_t> visited;
    // The class is passed twice: as the one to visit and as the one whose own attributes are left
    // out.
    collectInheritedAttributes(dictionary, classID, classID, visited, names);
    return names;
}

// With operations false it lists events instead. An unknown class gives an empty list.
std::vector<std::string> InheritedOperationNames(TDataDoc &dictionary, std::int32_t classID, bool operations)
{
    InheritedOperations inherited(operations);
    if (dictionary.EntryAt(classID)) {
        // The class itself counts as expanded: a circle back to it adds none of its own members.
        inherited.MarkExpanded(dictionary, classID);
        inherited.AddBasesOf(dictionary, classID);
    }
    // A member of a local object is not moved on return by itself, so this saves copying the list.
    return std::move(inherited.Names);
}

// Adds to what the combo already holds and sorts the whole. Nothing removes duplicates, so a
// second call without refilling the combo lists the inherited names twice.
void FillInheritedOperationCombo(QComboBox *combo, std::int32_t classID, bool operations)
{
    TDataDoc *dictionary = CurrentDictionary();
    if (!combo || !dictionary)
        return;
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items.append(combo->itemText(i));
    for (const std::string &name : InheritedOperationNames(*dictionary, classID, operations))
        items.append(platform::fromCp1252(name));
    SortStrings(items, dictionary->fState.CaseSensitive);
    // Clearing the combo also clears its edit text, so what the user typed is saved first and put
    // back at the end.
    const QString text = combo->currentText();
    combo->clear();
    combo->addItems(items);
    if (combo->isEditable())
        combo->setEditText(text);
}

std::vector<std::string> ListInnerClassNames(TDataDoc &dictionary, std::int32_t classID)
{
    std::vector<std::string> names;
    const TDDEntry *owner = dictionary.EntryAt(classID);
    if (!owner)
        return names;
    const std::string className = owner->Name;
    KeepDetailBuffers keep(dictionary);
    for (const std::string &member : ParseAttributeNames(owner->Composition, false, true)) {
        const std::int32_t id = dictionary.FindEntryID(member);
        if (id == 0)
            continue;
        const std::string kind = GetEntryDetailValue(dictionary, id, kDataTypeField);
        // The data type must match one of the three words exactly; other members are ordinary
        // attributes.
        if (kind != "innerclass" && kind != "innerstruct" && kind != "innerinterface")
            continue;
        const std::size_t q = FirstQualifier(member);
        // The member's part before the first qualifier gives way to the class name and an
        // underscore: "Outer'Node" in the class "Outer" becomes "Outer_Node". A member without a
        // qualifier is used whole.
        names.push_back(className + "_" + (q == std::string::npos ? member : member.substr(q + 1)));
    }
    return names;
}

// Anything other than exactly "Private", an empty value included, gives "+".
std::string PrefixByVisibility(TDataDoc &dictionary, std::int32_t entryID, const std::string &name)
{
    KeepDetailBuffers keep(dictionary);
    return (GetEntryDetailValue(dictionary, entryID, kVisibilityField) == "Private" ? "-" : "+") + name;
}

// Fills the combo with one signed Alias per class that has one, such as "+Stacks";
// PackageComboToClassName takes that form apart again.
void FillPackageNameCombo(QComboBox *combo)
{
    TDataDoc *dictionary = CurrentDictionary();
    if (!combo || !dictionary)
        return;
    combo->clear();
    QStringList names;
    {
        // The block ends the guard once the details have been read, before the combo is filled.
        KeepDetailBuffers keep(*dictionary);
        for (std::int32_t id = 1; id <= dictionary->MaxID(); ++id) {
            const TDDEntry *entry = dictionary->EntryAt(id);
            if (!entry || !isClassLike(*entry))
                continue;
            const std::string alias = GetEntryDetailValue(*dictionary, id, kAliasField);
            if (!alias.empty())
                names.append(platform::fromCp1252(PrefixByVisibility(*dictionary, id, alias)));
        }
    }
    SortStrings(names, false);
    combo->addItems(names);
    SetComboStyleByContents(combo);
}

// Turns "+Stacks" into the name of the class whose Alias is "Stacks". It applies to Ada alone, and
// when it returns false the combo is unchanged.
bool PackageComboToClassName(QComboBox *combo)
{
    TDataDoc *dictionary = CurrentDictionary();
    if (!combo || !dictionary || CurrentLanguage != kAdaLanguage)
        return false;
    const std::string text = platform::toCp1252(combo->currentText());
    if (text.empty() || (text[0] != '+' && text[0] != '-'))
        return false;
    // Only the sign is removed; it is not checked against the visibility of the class found.
    const std::string package = text.substr(1);
    std::string className;
    {
        KeepDetailBuffers keep(*dictionary);
        for (std::int32_t id = 1; id <= dictionary->MaxID(); ++id) {
            const TDDEntry *entry = dictionary->EntryAt(id);
            // The loop does not stop at a match, so of several classes with the same Alias the one
            // with the highest ID is taken.
            if (entry && isClassLike(*entry) && GetEntryDetailValue(*dictionary, id, kAliasField) == package)
                className = entry->Name;
        }
    }
    if (className.empty())
        return false;
    setComboText(combo, className);
    return true;
}

// The pointers are borrowed from the application's document list and hold only while those
// documents stay open. Without an application the list is empty.
std::vector<TMultiDoc *> OpenDiagramDocuments()
{
    std::vector<TMultiDoc *> diagrams;
    if (!App)
        return diagrams;
    for (TDocument *document : App->fDocumentList)
        if (auto *diagram = dynamic_cast<TMultiDoc *>(document))
            diagrams.push_back(diagram);
    return diagrams;
}

bool DiagramsHaveShapeNamed(const std::vector<TMultiDoc *> &diagrams, const std::string &name)
{
    std::string scratch;
    for (TMultiDoc *diagram : diagrams) {
        if (!diagram)
            continue;
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDocumentShapeDo(*diagram, walk, shape)) {
            // A shape can show its name in two forms, and either one counts as taken. Each view is
            // copied into a string at once, because both calls are given the same scratch buffer.
            if (SameShortString(std::string(shape->NameView(false, scratch)), name, false)
                || SameShortString(std::string(shape->NameView(true, scratch)), name, false)) {
                // The walk is left at its end so that the next walk starts afresh.
                while (EachDocumentShapeDo(*diagram, walk, shape)) {
                }
                return true;
            }
        }
    }
    return false;
}

// Returns the unqualified name, or that name with the first number that makes it usable. If
// "Circle" belongs to another class and "Circle1" is free, the result is "Circle1".
std::string MakeUniqueClassName(TDataDoc &dictionary, const std::string &qualified,
                                const std::vector<TMultiDoc *> &diagrams)
{
    std::string stem = UnqualifiedName(qualified);
    if (stem.size() > kClassNameStem)
        stem.resize(kClassNameStem);
    KeepDetailBuffers keep(dictionary);
    std::string candidate = stem;
    // Each candidate in use is followed by the next number; the numbers run out long before the
    // dictionary and the diagrams could use them all.
    for (std::int32_t i = 1; i < kMaxDictionaryEntries * 2; ++i) {
        const std::int32_t id = entryNamed(dictionary, candidate);
        // A class whose Alias is already this qualified name is the very class asked about, so its
        // existing name is returned and no second one is made up.
        if (id != 0 && isClassLike(*dictionary.EntryAt(id))
            && GetEntryDetailValue(dictionary, id, kAliasField) == qualified)
            break;
        // A name must be free on the diagrams too, since a shape can bear a name that has no entry
        // yet.
        if (id == 0 && !DiagramsHaveShapeNamed(diagrams, candidate))
            break;
        candidate = stem + std::to_string(i);
    }
    CleanName(candidate);
    return candidate;
}

std::string TDataDoc::MakeUniqueClassName(const std::string &qualified)
{
    // The leading :: picks the free function; without it the name would find this member, which
    // takes one argument.
    return ::MakeUniqueClassName(*this, qualified, OpenDiagramDocuments());
}
