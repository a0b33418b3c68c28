/*
 * Links object diagrams to the current dictionary: it finds or makes the entry "Class.Operation"
 * and collects the names that messages and couples can be given. Each function first asks
 * CurrentDictionary() and does nothing, or returns an empty result, when there is none. Names come
 * from the Definition text of class entries, and the list functions gather them unsorted and pass
 * them to sorted() at the end. Only EnsureObjectOperationEntry changes the dictionary.
 */
#include "objecttask/object/ObjectOperationEntries.h"

#include "app/documents/DocumentPaths.h"
#include "diagram/properties/DialogNameLists.h"
#include "dictionary/composition/ClassHelpers.h"
#include "dictionary/composition/MemberLists.h"
#include "dictionary/document/TDictDoc.h"
#include "objecttask/object/TOBJDoc.h"
#include "platform/CodePage.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/NameList.h"
#include "runtime/text/StringLists.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/objecttask/TObjConnect.h"
#include "shapes/structured/TCouple.h"

#include <QFileInfo>
#include <QStringList>

namespace {

constexpr std::int16_t kOperationEntry = 103;
// Entry kinds whose Definition lists operations.
constexpr std::uint32_t kClassKinds = 436209664;
constexpr std::uint32_t kDataKind = 1;

// Sorting is done on QStrings, so the Windows-1252 bytes are converted first and turned back
// afterwards.
std::vector<std::string> sorted(const std::vector<std::string> &names, bool caseSensitive)
{
    QStringList items;
    for (const std::string &name : names)
        items.append(platform::fromCp1252(name));
    SortStrings(items, caseSensitive);
    std::vector<std::string> result;
    for (const QString &item : items)
        result.push_back(platform::toCp1252(item));
    return result;
}

// The operations the entry of that name lists in its Definition, without their class prefix.
void addOperationsOf(TDataDoc &dictionary, std::int32_t id, std::vector<std::string> &names)
{
    // An id without an entry adds nothing, so callers can pass the result of FindEntryID
    // unchecked.
    if (const TDDEntry *entry = dictionary.EntryAt(id))
        for (const std::string &name : ParseOperationNames(entry->Definition, false))
            names.push_back(name);
}

} // namespace

bool ObjectOperationEntryExists(const std::string &className, const std::string &operation)
{
    const TDataDoc *dictionary = CurrentDictionary();
    return dictionary && !className.empty() && !operation.empty()
           && dictionary->FindEntryID(className + "." + operation) != 0;
}

void EnsureObjectOperationEntry(TOBJDoc &document, const std::string &className, const std::string &operation)
{
    TDataDoc *dictionary = CurrentDictionary();
    if (!dictionary || className.empty() || operation.empty() || !DocumentInDictionary(&document))
        return;
    const std::string name = className + "." + operation;
    // The dictionary calls below may set LastError. It is put back at the end, so a caller's
    // pending message is neither lost nor replaced.
    const MessageNumber kept = LastError;
    if (dictionary->FindEntryID(name) == 0) {
        // Made the way every automatic entry is: template, reference, type, visibility and, for a
        // team dictionary, its change record; the class lists it when it is an entry.
        const std::string file = RecordedDocumentName(document.fFilename);
        const DgmRec *diagram = document.UsedDiagram(document.CurrentLevel);
        const std::string title = diagram ? diagram->DiagramTitle.substr(0, 220) : std::string();
        std::int32_t id = 0;
        dictionary->DefineObjectEntry(name, kOperationEntry, title, file, id, false);
    } else if (const std::int32_t classID = dictionary->FindEntryID(className); classID != 0) {
        // The operation already has its entry, so only the class's Definition may need the
        // addition. This is skipped when the class has no entry (id 0).
        dictionary->AddMemberToDefinition(classID, name, kOperationEntry);
    }
    LastError = kept;
}

std::vector<std::string> MessageNameList(const std::string &className, bool operations)
{
    TDataDoc *dictionary = CurrentDictionary();
    if (!dictionary || className.empty())
        return {};
    const std::int32_t classID = dictionary->FindEntryID(className);
    const TDDEntry *entry = dictionary->EntryAt(classID);
    if (!entry)
        return {};
    // Inherited names are gathered first and the class's own appended. That order does not
    // survive, since the whole list is sorted together.
    std::vector<std::string> names = InheritedOperationNames(*dictionary, classID, operations);
    for (const std::string &name :
         operations ? ParseOperationNames(entry->Definition, false) : ParseEventNames(entry->Definition, false))
        names.push_back(name);
    return sorted(names, dictionary->fState.CaseSensitive);
}

std::vector<std::string> CoupleNameList(TOBJDoc &document, const TCouple &couple)
{
    TDataDoc *dictionary = CurrentDictionary();
    const auto *line = dynamic_cast<const TObjConnect *>(document.ShapeByID(couple.fLinkID));
    if (!dictionary || !line)
        return {};
    std::vector<std::string> names;
    // Handles one end of the line. An id of 0, or one whose shape is not found, counts as
    // unattached and falls back on the termination name.
    const auto addEnd = [&](std::int16_t nodeID) {
        const TDgmShape *node = nodeID != 0 ? document.ShapeByID(nodeID) : nullptr;
        if (node && node->Typ == kObjType) {
            addOperationsOf(*dictionary, dictionary->FindEntryID(node->EntryName()), names);
        } else if (node && node->Typ == kSimpleModuleType) {
            names.push_back(node->EntryName());
        } else if (!node) {
            const std::string termination = line->TerminationName();
            const std::int32_t id = termination.empty() ? 0 : dictionary->FindEntryID(termination);
            if (const TDDEntry *entry = dictionary->EntryAt(id)) {
                const auto type = static_cast<std::uint32_t>(entry->Type);
                // The class bits are tested first, so an entry with both kinds gives its
                // operations and not its own name.
                if (type & kClassKinds)
                    addOperationsOf(*dictionary, id, names);
                else if (type & kDataKind)
                    names.push_back(entry->Name);
            }
        }
    };
    // With both ends unattached, one call already covers the termination name. The second call
    // would add the same names again, so it runs only when at least one end has a node.
    addEnd(line->fNode2ID);
    if (line->fNode1ID != 0 || line->fNode2ID != 0)
        addEnd(line->fNode1ID);
    return sorted(names, dictionary->fState.CaseSensitive);
}
