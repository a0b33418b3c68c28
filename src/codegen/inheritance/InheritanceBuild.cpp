/*
 * Turns the base and interface marks in class compositions into a tree of nodes below a chosen
 * root, and lists or finds the classes that can be such a root. Build clears the tree and the
 * indexes, then descends recursively, adding a class before its subclasses, which is the node
 * order the tree's layout relies on. The current depth serves as the node's column. When a class
 * stands for one in another open dictionary, the descent goes on there, with an index made for
 * that dictionary on first use.
 */
#include "codegen/inheritance/InheritanceBuild.h"

#include "dictionary/composition/CompositionParser.h"
#include "dictionary/model/TDDEntry.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"
#include "runtime/records/CodeTables.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/StringLists.h"

#include <QStringList>

#include <algorithm>

namespace {

constexpr std::size_t kNameLimit = 201;

bool classLike(const TDDEntry &entry)
{
    return IsClassLikeEntry(static_cast<std::uint32_t>(entry.Type));
}

} // namespace

// The tree is held by reference and has to outlive the builder.
InheritanceBuilder::InheritanceBuilder(InheritanceTree &tree, InheritanceTree::WidthOf widthOf, bool alphabetize)
    : fTree(tree), fWidthOf(std::move(widthOf)), fAlphabetize(alphabetize)
{}

const InheritanceBuilder::Index &InheritanceBuilder::indexOf(TDataDoc &dictionary)
{
    auto found = fIndexes.find(&dictionary);
    if (found != fIndexes.end())
        return found->second;
    Index &index = fIndexes[&dictionary];
    const bool caseSensitive = dictionary.fState.CaseSensitive;
    // A parse error of one class must neither stop the others nor reach the user from here.
    const MessageNumber savedError = LastError;
    for (std::int32_t id = 1; id <= dictionary.MaxID(); ++id) {
        TDDEntry *entry = dictionary.EntryAt(id);
        if (!entry || !classLike(*entry))
            continue;
        // Names cached earlier are dropped so that the composition is read afresh for this index.
        entry->DropCompositionNames();
        LastError = 0;
        const std::vector<std::string> &items = CachedCompositionNames(dictionary, *entry);
        std::vector<std::string> bases;
        // Stopping one short of the end leaves out a mark with no name after it; writing the bound
        // as i + 1 also keeps an empty list from wrapping below zero.
        for (std::size_t i = 0; i + 1 < items.size(); ++i)
            if (items[i] == "^" || items[i] == "!")
                bases.push_back(MakeEntryKey(items[i + 1], caseSensitive));
        for (const std::string &base : bases) {
            // A class that names itself as a base would otherwise become its own subclass.
            if (base == MakeEntryKey(entry->Name, caseSensitive))
                continue;
            std::vector<std::int32_t> &list = index.Subclasses[base];
            // IDs are visited in rising order, so a repeat of this class can only be the last
            // element. A class naming the same base after both "^" and "!" is listed once.
            if (list.empty() || list.back() != id)
                list.push_back(id);
        }
    }
    LastError = savedError;
    return index;
}

bool InheritanceBuilder::Build(TDataDoc &dictionary, std::int32_t rootID)
{
    fTree.Reset();
    fTruncated = false;
    fDepth = 0;
    fIndexes.clear();
    indexOf(dictionary);
    // Parent 0 marks the root. A root ID without an entry leaves the tree empty, and Build still
    // returns true.
    buildSubtree(&dictionary, rootID, 0);
    return !fTruncated;
}

void InheritanceBuilder::buildSubtree(TDataDoc *dictionary, std::int32_t entryID, int parent)
{
    const TDDEntry *entry = dictionary->EntryAt(entryID);
    if (!entry)
        return;
    ++fDepth;
    const std::string name = entry->Name.substr(0, kNameLimit);
    const int n = fTree.AddNode(name, parent, fDepth, fWidthOf(name));
    // The tree refused the node, so the depth is restored and nothing below this class is tried.
    if (n == 0) {
        fTruncated = true;
        --fDepth;
        return;
    }
    // A class standing for one of another open dictionary has its subclasses there.
    TDataDoc *home = dictionary;
    std::int32_t homeID = entryID;
    TDocument *other = nullptr;
    std::string otherName;
    if (dictionary->FindReferencedDictionary(entryID, other, otherName)) {
        if (auto *otherDictionary = dynamic_cast<TDataDoc *>(other)) {
            if (const std::int32_t there = otherDictionary->FindEntryID(name); there != 0) {
                home = otherDictionary;
                homeID = there;
            }
        }
    }
    const Index &index = indexOf(*home);
    std::vector<std::int32_t> subclasses;
    if (const TDDEntry *homeEntry = home->EntryAt(homeID)) {
        auto found = index.Subclasses.find(MakeEntryKey(homeEntry->Name, home->fState.CaseSensitive));
        if (found != index.Subclasses.end())
            for (std::int32_t id : found->second)
                if (id != homeID)
                    subclasses.push_back(id);
    }
    // Equal names keep their entry-ID order, which is also the order used when no sorting is asked
    // for.
    if (fAlphabetize)
        std::stable_sort(subclasses.begin(), subclasses.end(), [home](std::int32_t a, std::int32_t b) {
            return home->EntryAt(a)->Name < home->EntryAt(b)->Name;
        });
    // The depth limit also ends the recursion when classes derive from each other in a circle.
    // Stopping here does not set fTruncated.
    if (fDepth < InheritanceTree::kMaxLevels) {
        for (std::int32_t sub : subclasses) {
            if (fTree.MaxNode() >= InheritanceTree::kMaxNodes) {
                fTruncated = true;
                break;
            }
            const int before = fTree.MaxNode();
            buildSubtree(home, sub, n);
            // The first node a call adds is the subclass itself, so its number is before + 1,
            // whatever the call added below it. A call that added nothing leaves no link.
            if (fTree.MaxNode() > before)
                fTree.AddChild(n, before + 1);
        }
    }
    --fDepth;
}

std::vector<std::string> InheritanceClassNames(const TDataDoc &dictionary)
{
    QStringList names;
    for (std::int32_t id = 1; id <= dictionary.MaxID(); ++id) {
        const TDDEntry *entry = dictionary.EntryAt(id);
        if (entry && classLike(*entry))
            names.append(platform::fromCp1252(entry->Name));
    }
    SortStrings(names, dictionary.fState.CaseSensitive);
    std::vector<std::string> result;
    result.reserve(static_cast<std::size_t>(names.size()));
    for (const QString &name : names)
        result.push_back(platform::toCp1252(name));
    return result;
}

std::int32_t FindInheritanceClass(const TDataDoc &dictionary, const std::string &name)
{
    // A name that belongs to an entry of another kind gives 0, the same as an unknown name.
    const std::int32_t id = dictionary.FindEntryID(name);
    const TDDEntry *entry = id != 0 ? dictionary.EntryAt(id) : nullptr;
    return entry && classLike(*entry) ? id : 0;
}
