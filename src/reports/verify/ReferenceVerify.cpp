/*
 * Checks the references between a diagram document and a dictionary or requirements document in
 * both directions and writes what it finds as a report. One check looks up the document's shapes,
 * operations and state table cells in the dictionary, marks the entries it meets, then walks the
 * entries to see whether their records for this document still lead to something. The other
 * compares the titles and object names that requirements cite with those the document has. The
 * functions at the end write a head, run a check and close the report, and the two Run functions
 * first ask whether to list to disk.
 */
#include "reports/verify/ReferenceVerify.h"

#include "app/dialogs/ReportDialogs.h"
#include "app/documents/DocumentPaths.h"
#include "diagram/commands/ShapeReportRules.h"
#include "diagram/links/ShapeEntries.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/model/VerifyFindings.h"
#include "diagram/services/DiagramModelServices.h"
#include "dictionary/merge/MergeDiagramObjects.h"
#include "dictionary/document/TDictDoc.h"
#include "reports/services/DiagramKindReports.h"
#include "reports/text/TDDTextCom.h"
#include "runtime/files/BlockIO.h"
#include "runtime/records/CodeTables.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/MyException.h"
#include "runtime/records/NameList.h"
#include "runtime/records/ObjOperationList.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/text/TimeStamp.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/common/ShapeHandles.h"
#include "shapes/objecttask/TObj.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

constexpr MessageNumber kDateTerm = 276;
constexpr MessageNumber kReferenceHead = 304;
constexpr MessageNumber kDiagramsIn = 305;
constexpr MessageNumber kReferenceComplete = 306;
constexpr MessageNumber kRequirementHead = 385;
constexpr MessageNumber kRequirementComplete = 386;
constexpr MessageNumber kVerifyReferencesTitle = 2577;
constexpr MessageNumber kVerifyRequirementReferencesTitle = 2578;

// These are written only when the document has the finding switched on. The namespace message
// needs two conditions at once, ErrUndefinedNamespace and ReportsFinding.
constexpr MessageNumber kMismatchingType = 89;
constexpr MessageNumber kMissingEntry = 93;
constexpr MessageNumber kMissingReference = 94;
constexpr MessageNumber kInvalidReference = 95;
constexpr MessageNumber kMismatchingInheritance = 2115;
constexpr MessageNumber kUndefinedNamespace = 2732;
constexpr MessageNumber kInvalidRequirementReference = 387;
constexpr MessageNumber kUnallocatedTarget = 388;

// Works as a wildcard: a reference record holding 99 agrees with a shape, operation or cell of any
// type.
constexpr std::int16_t kAnyType = 99;
constexpr std::int16_t kOperationType = 103;
constexpr std::int16_t kFlowType = 12;
constexpr std::int16_t kObjectType = 30;
// Limits the namespace lookup in checkObject: a prefix of 25 characters is searched by its first
// 20.
constexpr std::size_t kMaxNamespace = 20;

std::string upper(std::string text)
{
    UpperShortString(text);
    return text;
}

// Stored names and the wanted name must be folded with the same flag, or the set lookups miss.
// With caseSensitive false, "Order" becomes "ORDER".
std::string keyOf(const std::string &name, bool caseSensitive)
{
    return caseSensitive ? name : upper(name);
}

bool keepsEntry(const TDgmShape &shape)
{
    return IsValidEntryShapeChecked(shape);
}

std::string fileNameOf(const TDocument &document)
{
    return document.fFilename.empty() ? std::string("Untitled") : DocumentFileName(document.fFilename).inMessage();
}

// Called before a check runs so that the findings follow the head. A document with no filename is
// shown as Untitled.
void writeHead(MessageNumber title, const TDocument &reference, const TMultiDoc &document)
{
    std::string time, date;
    GetTimeAndDate(time, date);
    AddReportLine("");
    AddReportLine(ReportMessageText(title) + fileNameOf(reference));
    AddReportLine(ReportMessageText(kDiagramsIn) + fileNameOf(document) + ReportMessageText(kDateTerm) + date + "  "
                  + time);
}

// The key has to be built with the same CaseSensitive flag that the search receives. Absence shows
// as a null from EntryAt, so the id itself is not tested.
bool entryExists(const TDictDoc &dictionary, const std::string &name)
{
    std::int32_t position = 0;
    return dictionary.EntryAt(dictionary.SearchEntryTree(MakeEntryKey(name, dictionary.fState.CaseSensitive),
                                                         dictionary.fState.StartID, false, true,
                                                         dictionary.fState.CaseSensitive, position))
           != nullptr;
}

// Where diagram and table titles lead, as FindDiagramOrTableByName answers them (ignoring case,
// the last of a title winning), looked up once per title.
class TitleIndex {
public:
    explicit TitleIndex(TMultiDoc &document)
    {
        // Ascending order lets the later of two equal titles overwrite the earlier: with diagrams
        // 2 and 5 both titled "Main", the index holds 5. Untitled diagrams stay out, so an empty
        // title finds no diagram.
        for (std::int16_t d = 1; d <= std::min<std::int16_t>(document.NumberOfLevels, kMaxDiagrams); ++d)
            if (const DgmRec *record = document.UsedDiagram(d); record && !record->DiagramTitle.empty())
                fDiagrams[upper(record->DiagramTitle)] = d;
        // Only MSTD documents are asked for state tables; for the rest fTables stays empty and
        // Find gives table 0.
        if (document.itsFileType != "MSTD")
            return;
        if (StateTableNames *tables = document.StateTables())
            for (std::int16_t t = 1; t <= tables->StateTableCount(); ++t)
                if (tables->StateTableUsed(t))
                    fTables[upper(tables->StateTableName(t))] = t;
    }
    // A result of 0 means not found, which works because diagrams and tables are numbered from 1.
    // One title can fill both results, and the callers then try the diagram first.
    void Find(const std::string &title, std::int16_t &diagram, std::int16_t &table) const
    {
        const std::string key = upper(title);
        const auto d = fDiagrams.find(key);
        const auto t = fTables.find(key);
        diagram = d == fDiagrams.end() ? 0 : d->second;
        table = t == fTables.end() ? 0 : t->second;
    }

private:
    std::unordered_map<std::string, std::int16_t> fDiagrams;
    std::unordered_map<std::string, std::int16_t> fTables;
};

// Names kept per place: a diagram, a table, or 0 for anywhere in the document.
using PlaceNames = std::map<std::pair<std::int32_t, std::int16_t>, std::unordered_set<std::string>>;

// Keeps the spelling as given and its upper-case form, so one set answers an exact query as well
// as one folded by keyOf: "Order" is stored as "Order" and "ORDER".
void addName(PlaceNames &names, std::int32_t place, std::int16_t type, const std::string &name)
{
    names[{place, type}].insert(name);
    names[{place, type}].insert(upper(name));
}

// The caller folds the name beforehand. A place and type that nothing was stored under simply
// holds no name.
bool holds(const PlaceNames &names, std::int32_t place, std::int16_t type, const std::string &name)
{
    const auto found = names.find({place, type});
    return found != names.end() && found->second.count(name) != 0;
}

// Tables are kept apart from diagrams by a negative place.
std::int32_t tablePlace(std::int16_t table)
{
    // Table 3 becomes place -3, while diagram 3 is place 3 and 0 remains the whole document.
    return -static_cast<std::int32_t>(table);
}

} // namespace

// Gives the number by which the dictionary's records cite this document; both checks compare it
// with a record's own number to pick out the records that concern them. Clamping keeps the
// narrowing cast in range: 40000 becomes 32767 and a negative number becomes 0.
std::int16_t DocumentReferenceNumber(const TDictDoc &dictionary, const TMultiDoc &document)
{
    std::int32_t number = 0;
    // The reference list records the name as text, cut between letters.
    std::string name = RecordedDocumentName(document.fFilename);
    std::string type;
    dictionary.FindDocumentReference(number, name, type);
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(number, 0, 32767));
}

// A type for which IsDataValue throws MyException counts as carrying no value, so one odd record
// does not end the whole report.
bool ReferenceTypeCarriesValue(std::int16_t type)
{
    try {
        return IsDataValue(type);
    } catch (const MyException &) {
        return false;
    }
}

// A shape that is no TObj, or has no operation list, gives an empty vector, so callers can loop
// over the result without asking first. Names are qualified by the object's entry name: operation
// Close of Account gives "Account.Close", which then goes through CleanName.
std::vector<std::string> OperationEntryNames(const TDgmShape &shape)
{
    std::vector<std::string> names;
    const auto *object = dynamic_cast<const TObj *>(&shape);
    if (!object)
        return names;
    const std::string owner = shape.EntryName();
    // The list counts its operations from 1.
    std::int16_t position = 1;
    ObjOperationRec operation;
    const TypedBlock *list = object->OperationList();
    if (!list)
        return names;
    // The position lives outside the loop because the call moves it on to the next operation; the
    // loop ends when the call returns false.
    while (NextObjOperation(position, *list, operation)) {
        std::string name = owner + "." + operation.Name;
        CleanName(name);
        names.push_back(std::move(name));
    }
    return names;
}

// An unused diagram number gives an empty title, and findRecord then accepts only records whose
// target is empty too.
std::string DiagramTitleOf(const TMultiDoc &document, std::int16_t diagram)
{
    const DgmRec *record = document.UsedDiagram(diagram);
    return record ? record->DiagramTitle : std::string();
}

std::int16_t ExpectedEntryType(const TDgmShape &shape, const std::string &dictionaryFileType)
{
    return EntryTypeOfShape(shape, dictionaryFileType);
}

// What the document offers to references, sorted by place and type. A stored shape name is entered
// under its diagram and again under 0, so a reference without a title needs one lookup instead of
// a scan of all diagrams.
struct DocumentObjectIndex::Tables {
    explicit Tables(TMultiDoc &document) : titles(document) {}
    bool caseSensitive = false;
    TitleIndex titles;
    PlaceNames names;                                            // expected type: names of the shapes
    PlaceNames operations;                                       // object.operation names of objects
    std::set<std::pair<std::int32_t, std::int16_t>> entryBacked; // places with a 103 or 12 shape that has an entry
};

// Everything is copied out of the document and dictionary here. Later changes to either are not
// seen, so the index has to be built anew for each run.
DocumentObjectIndex::DocumentObjectIndex(TMultiDoc &document, const TDictDoc &dictionary)
    : fTables(std::make_unique<Tables>(document))
{
    fTables->caseSensitive = dictionary.fState.CaseSensitive;
    const std::string fileType = DictionaryFileType(document);
    for (TDgmShape *shape : document.ShapeTable()) {
        if (!shape)
            continue;
        const std::int32_t diagram = shape->fMyLevel;
        const std::int16_t type = shape->GetDictionaryType();
        // Done before the branch for types 103 and 12 ends the iteration, so operation names are
        // gathered whichever way the shape goes on.
        if (HasOperationEntries(type))
            for (const std::string &name : OperationEntryNames(*shape)) {
                addName(fTables->operations, diagram, kOperationType, name);
                addName(fTables->operations, 0, kOperationType, name);
            }
        // Shapes of these two types are not stored by name. It is enough that one with a
        // dictionary entry lies on the place; HasReferencedObject then accepts a reference of that
        // type whatever name it carries.
        if (type == kOperationType || type == kFlowType) {
            if (entryExists(dictionary, shape->EntryName())) {
                fTables->entryBacked.insert({diagram, type});
                fTables->entryBacked.insert({0, type});
            }
            continue;
        }
        const std::string name = shape->EntryName();
        if (name.empty())
            continue;
        const std::int16_t expected = ExpectedEntryType(*shape, fileType);
        // A record of type 99 stands for an object of any type.
        for (const std::int16_t type : {expected, kAnyType}) {
            addName(fTables->names, diagram, type, name);
            addName(fTables->names, 0, type, name);
        }
    }
    if (document.itsFileType != "MSTD")
        return;
    StateTableNames *tables = document.StateTables();
    if (!tables)
        return;
    for (std::int16_t t = 1; t <= tables->StateTableCount(); ++t) {
        if (!tables->StateTableUsed(t))
            continue;
        for (const StateTableNames::TableCellFacts &cell : tables->StateTableCells(t))
            if (cell.NamesEntry && !cell.EntryName.empty()) {
                // The object type plays no part for cells. Type 0 under the table's place and type
                // -1 under place 0 are fixed slots that HasReferencedObject asks for directly.
                addName(fTables->names, tablePlace(t), 0, cell.EntryName);
                addName(fTables->names, 0, -1, cell.EntryName);
            }
    }
}

// Defined here, where Tables is a complete type, because the unique_ptr has to delete it.
DocumentObjectIndex::~DocumentObjectIndex() = default;

// The key is the title a reference names; an empty one means anywhere in the document. A title
// leads to a diagram first, to a table otherwise, and one found nowhere gives false. If "Main" is
// diagram 5, a reference of type 30 looks for the name under place 5 and type 30 only, while an
// empty key asks place 0.
bool DocumentObjectIndex::HasReferencedObject(const std::string &key, const std::string &name,
                                              std::int16_t objectType) const
{
    const std::string wanted = keyOf(name, fTables->caseSensitive);
    const auto onPlace = [&](std::int32_t place) {
        // An operation passes by its object.operation name or by an entry-backed 103 shape on the
        // place. When neither holds, the plain name is still tried below.
        if (objectType == kOperationType
            && (holds(fTables->operations, place, kOperationType, wanted)
                || fTables->entryBacked.count({place, kOperationType})))
            return true;
        if (objectType == kFlowType && fTables->entryBacked.count({place, kFlowType}))
            return true;
        return holds(fTables->names, place, objectType, wanted);
    };
    // The second lookup, with type -1, lets a state table cell satisfy a reference that names no
    // title.
    if (key.empty())
        return onPlace(0) || holds(fTables->names, 0, -1, wanted);
    std::int16_t diagram = 0;
    std::int16_t table = 0;
    fTables->titles.Find(key, diagram, table);
    if (diagram != 0)
        return onPlace(diagram);
    if (table != 0)
        return holds(fTables->names, tablePlace(table), 0, wanted);
    return false;
}

namespace {

// Checks one dictionary against one document: construct it, then call Run. It also writes to the
// dictionary, since the Referenced flag of the entries carries the result of the shape, operation
// and cell passes over to checkEntries.
class ObjectReferenceCheck {
public:
    ObjectReferenceCheck(TDictDoc &dictionary, TMultiDoc &document)
        : fDict(dictionary), fDoc(document), fSwitches(document.ReferenceSwitches()),
          fCaseSensitive(dictionary.fState.CaseSensitive), fFileType(DictionaryFileType(document)),
          fNumber(DocumentReferenceNumber(dictionary, document))
    {
        // Bit k of the mask says that a shape of this name has kind k, so kinds 0 and 2 give 1 + 4
        // = 5. checkObject compares the mask with the one from referenceKinds, so both must use
        // the same kind numbers. A negative kind stands for none and cannot be shifted by.
        for (TDgmShape *shape : fDoc.ShapeTable())
            if (shape && keepsEntry(*shape) && !shape->EntryName().empty())
                if (const int kind = ReferenceKindOfShape(*shape); kind >= 0)
                    fShapeKinds[MakeEntryKey(shape->EntryName(), fCaseSensitive)] |= 1u << kind;
    }

    // The order matters: the flags are cleared, the three passes over shapes, operations and cells
    // set them, and checkEntries reads them last. Without the clearing, an entry marked by an
    // earlier run would still count as referenced.
    void Run()
    {
        for (std::int32_t id = 1; id <= fDict.MaxID(); ++id)
            if (TDDEntry *entry = fDict.EntryAt(id))
                entry->Referenced = false;
        for (TDgmShape *shape : fDoc.ShapeTable())
            if (shape && keepsEntry(*shape) && !shape->EntryName().empty())
                checkObject(*shape);
        // Operations are checked only if a test is registered for the file type and it answers
        // true for this document; a null pointer skips the pass.
        if (const OperationEntriesChecked *checked = OperationEntriesCheckedOf(fDoc.itsFileType);
            checked && (*checked)(fDoc))
            for (TDgmShape *shape : fDoc.ShapeTable())
                if (shape && HasOperationEntries(shape->Typ))
                    for (const std::string &name : OperationEntryNames(*shape))
                        checkOperation(*shape, name);
        if (fDoc.itsFileType == "MSTD")
            if (StateTableNames *tables = fDoc.StateTables())
                for (std::int16_t t = 1; t <= tables->StateTableCount(); ++t)
                    if (tables->StateTableUsed(t))
                        for (const StateTableNames::TableCellFacts &cell : tables->StateTableCells(t))
                            if (cell.NamesEntry && !cell.EntryName.empty())
                                checkCell(cell, tables->StateTableName(t));
        checkEntries();
    }

private:
    // Callers hand over the switch instead of testing it themselves, so entries are still marked
    // and the later tests still run when a finding is switched off.
    void finding(bool on, MessageNumber message, const std::string &name) const
    {
        if (on)
            AddFindingLine(message, name);
    }

    // The entry stays the dictionary's own and is returned mutable because the callers set
    // Referenced on it.
    TDDEntry *lookUp(const std::string &name) const
    {
        std::int32_t position = 0;
        return fDict.EntryAt(fDict.SearchEntryTree(MakeEntryKey(name, fCaseSensitive), fDict.fState.StartID, false,
                                                   true, fCaseSensitive, position));
    }

    // The first record of the entry for this document whose target is empty or `target`; 0 when
    // none.
    std::int64_t findRecord(const TDDEntry &entry, const std::string &target) const
    {
        // Records count from 1, which leaves 0 free for none. If records 1 and 2 are for this
        // document with targets "Main" and "Detail", a search for "Detail" gives 2; were the
        // target of record 1 empty, it would give 1.
        const std::int64_t count = entryrefs::Count(entry.References, true);
        for (std::int64_t i = 1; i <= count; ++i) {
            const entryrefs::EntryReference record = entryrefs::GetEntryReference(entry.References, i);
            if (record.ReferenceID == fNumber && (record.TargetString.empty() || record.TargetString == target))
                return i;
        }
        return 0;
    }

    // Takes a shape through its tests in turn: entry, type, superclasses, record, namespace. A
    // missing entry ends them because the rest read the entry. A missing record does not, so one
    // shape can give several findings.
    void checkObject(TDgmShape &shape)
    {
        const std::string name = shape.EntryName();
        TDDEntry *entry = lookUp(name);
        if (!entry) {
            finding(fSwitches.MissingEntry, kMissingEntry, name);
            return;
        }
        entry->Referenced = true;
        const std::int64_t at = findRecord(*entry, DiagramTitleOf(fDoc, shape.fMyLevel));
        const std::int16_t expected = ExpectedEntryType(shape, fFileType);
        if (at != 0) {
            const std::int16_t type = entryrefs::GetEntryReference(entry->References, at).ObjectType;
            if (type != expected && type != kAnyType) {
                // A differing type is still accepted when it carries a value and the kinds of this
                // document's records, from this one on, equal the kinds of the shapes with this
                // name. Records and shapes both of kinds 0 and 2 give 5 on each side and no
                // finding; shapes of kind 0 alone give 1 against 5 and a finding.
                if (!ReferenceTypeCarriesValue(type) || referenceKinds(*entry, at) != shapeKinds(name))
                    finding(fSwitches.MismatchingObjectType, kMismatchingType, name);
            }
        }
        // Stays null when this shape type shows no superclasses or no reader exists for the file
        // type, and inheritance is then not compared.
        const ShownSuperclassReader *superclasses = ShowsSuperclasses(shape.Typ)
                                                        ? ShownSuperclassReaderOf(fDoc.itsFileType)
                                                        : nullptr;
        // Each shown parent that the entry's Composition does not mark gives a finding of its own,
        // under the name of the shape and not of the parent.
        if (superclasses)
            for (const TDgmShape *parent : (*superclasses)(fDoc, shape))
                if (!CompositionMarksClass(entry->Composition, parent->EntryName(), fCaseSensitive))
                    finding(fSwitches.MismatchingInheritance, kMismatchingInheritance, name);
        if (at == 0)
            finding(fSwitches.MissingReference, kMissingReference, name);
        // What stands before the first colon is taken as the namespace: "ord:Item" looks up "ord".
        // Names without a colon, and dictionaries that are no TDataDoc, skip the test.
        const std::size_t colon = name.find(':');
        const auto *data = dynamic_cast<const TDataDoc *>(&fDict);
        if (data && colon != std::string::npos
            && data->NamespaceIndexOf(name.substr(0, std::min(colon, kMaxNamespace))) < 0)
            finding(fDoc.ErrUndefinedNamespace && ReportsFinding(fDoc, VerifyFinding::UndefinedNamespace),
                    kUndefinedNamespace, name);
    }

    // The name is the full object.operation form, and the record sought is the one for the diagram
    // the object lies on. Types 30 and 103 are both accepted, so a record may carry the type of
    // the object or that of the operation.
    void checkOperation(const TDgmShape &object, const std::string &name)
    {
        TDDEntry *entry = lookUp(name);
        if (!entry) {
            finding(fSwitches.MissingEntry, kMissingEntry, name);
            return;
        }
        entry->Referenced = true;
        const std::int64_t at = findRecord(*entry, DiagramTitleOf(fDoc, object.fMyLevel));
        if (at == 0) {
            finding(fSwitches.MissingReference, kMissingReference, name);
            return;
        }
        const std::int16_t type = entryrefs::GetEntryReference(entry->References, at).ObjectType;
        if (type != kObjectType && type != kAnyType && type != kOperationType)
            finding(fSwitches.MismatchingObjectType, kMismatchingType, name);
    }

    // The name of the state table takes the part that a diagram title has for shapes when the
    // record is sought.
    void checkCell(const StateTableNames::TableCellFacts &cell, const std::string &table)
    {
        TDDEntry *entry = lookUp(cell.EntryName);
        if (!entry) {
            finding(fSwitches.MissingEntry, kMissingEntry, cell.EntryName);
            return;
        }
        entry->Referenced = true;
        const std::int64_t at = findRecord(*entry, table);
        if (at == 0) {
            finding(fSwitches.MissingReference, kMissingReference, cell.EntryName);
            return;
        }
        // For a cell of flow or class-like type, a record of another type is no mismatch as long
        // as that type carries a value.
        const bool valueTolerant = cell.EntryType == kFlowType || IsClassLikeType(cell.EntryType);
        const std::int64_t count = entryrefs::Count(entry->References, true);
        for (std::int64_t i = 1; i <= count; ++i) {
            if (i == at)
                continue;
            const std::int16_t type = entryrefs::GetEntryReference(entry->References, i).ObjectType;
            if (type == kAnyType || type == cell.EntryType)
                continue;
            if (valueTolerant && ReferenceTypeCarriesValue(type))
                continue;
            finding(fSwitches.MismatchingObjectType, kMismatchingType, cell.EntryName);
        }
    }

    // Goes the other way, from the dictionary's records back to the document. A record fails if no
    // pass marked its entry or if the index finds no matching object. An entry whose type 30
    // record names "Main" while its shape now lies only on "Detail" is marked, yet the lookup on
    // "Main" fails.
    void checkEntries()
    {
        DocumentObjectIndex objects(fDoc, fDict);
        for (std::int32_t id = 1; id <= fDict.MaxID(); ++id) {
            const TDDEntry *entry = fDict.EntryAt(id);
            if (!entry)
                continue;
            const std::int64_t count = entryrefs::Count(entry->References, true);
            for (std::int64_t i = 1; i <= count; ++i) {
                const entryrefs::EntryReference record = entryrefs::GetEntryReference(entry->References, i);
                if (record.ReferenceID != fNumber)
                    continue;
                if (!entry->Referenced
                    || !objects.HasReferencedObject(record.TargetString, entry->Name, record.ObjectType)) {
                    finding(fSwitches.InvalidObjectReference, kInvalidReference, entry->Name);
                    // One finding is enough for an entry, so its remaining records are not read.
                    break;
                }
            }
        }
    }

    // Begins at the record findRecord chose, because earlier records for this document name other
    // targets. Kind numbers have to stay below 32 to fit the mask.
    std::uint32_t referenceKinds(const TDDEntry &entry, std::int64_t from) const
    {
        std::uint32_t kinds = 0;
        const std::int64_t count = entryrefs::Count(entry.References, true);
        for (std::int64_t i = from; i <= count; ++i) {
            const entryrefs::EntryReference record = entryrefs::GetEntryReference(entry.References, i);
            if (record.ReferenceID != fNumber)
                continue;
            if (const int kind = ReferenceKindOfType(record.ObjectType); kind >= 0)
                kinds |= 1u << kind;
        }
        return kinds;
    }

    // Gives 0 when no shape of this name has a kind. The key must be built exactly as in the
    // constructor.
    std::uint32_t shapeKinds(const std::string &name) const
    {
        const auto found = fShapeKinds.find(MakeEntryKey(name, fCaseSensitive));
        return found == fShapeKinds.end() ? 0 : found->second;
    }

    TDictDoc &fDict;
    TMultiDoc &fDoc;
    TMultiDoc::ReferenceVerifySwitches fSwitches;
    bool fCaseSensitive;
    std::string fFileType;
    // Number of this document in the dictionary; records with another ReferenceID concern other
    // documents and are passed over.
    std::int16_t fNumber;
    std::unordered_map<std::string, std::uint32_t> fShapeKinds;
};

// The parent references of a requirement are kept in its Composition, its child references in its
// References.
TypedBlock parentList(const TDDEntry &entry)
{
    // The copy turns Composition into a block, so the entryrefs functions can read parents the
    // same way as References. An empty Composition skips the copy and gives the block as
    // constructed.
    TypedBlock parents;
    if (!entry.Composition.empty())
        AllocBlockCopy(parents, entry.Composition.data(), static_cast<std::int64_t>(entry.Composition.size()));
    return parents;
}

// Looks for titles that no requirement cites and for requirements whose references lead nowhere in
// this document. The constructor gathers the names, and Run works from them without changing the
// entries.
class RequirementReferenceCheck {
public:
    RequirementReferenceCheck(TDictDoc &requirements, TMultiDoc &document)
        : fRqt(requirements), fDoc(document), fSwitches(document.ReferenceSwitches()), fTitles(document),
          fNumber(DocumentReferenceNumber(requirements, document))
    {
        // Case follows the diagram document here, not the requirements. objectsExist has to fold
        // with the same flag, or its keys would miss the names stored below.
        const bool cs = fDoc.CaseSensitive;
        for (TDgmShape *shape : fDoc.ShapeTable()) {
            if (!shape)
                continue;
            // A reference may use either name, so both are kept under the diagram of the shape.
            for (const std::string &name : {shape->EntryName(), shape->DisplayName()})
                if (!name.empty())
                    fShapeNames[shape->fMyLevel].insert(keyOf(name, cs));
        }
        // Cell names go into a map of their own, keyed by table number, so that table 2 and
        // diagram 2 do not mix. The text and the display form of a cell both count.
        if (fDoc.itsFileType == "MSTD")
            if (StateTableNames *tables = fDoc.StateTables())
                for (std::int16_t t = 1; t <= tables->StateTableCount(); ++t)
                    if (tables->StateTableUsed(t))
                        for (const StateTableNames::TableCellFacts &cell : tables->StateTableCells(t))
                            for (const std::string &text : {cell.Text, cell.Display})
                                if (!text.empty())
                                    fCellNames[t].insert(keyOf(text, cs));
    }

    // Each step needs the one before: collect which requirements cite which title, mark those
    // whose title the document has, then report the ones left over. All marking must be done
    // before the last loop, since any title may be the one that clears a requirement.
    void Run()
    {
        // One slot more than MaxID lets an id index the vectors directly: MaxID 7 gives 8 slots,
        // with slot 0 unused. The lower bound keeps a negative MaxID from turning into a huge
        // size.
        const std::size_t count = static_cast<std::size_t>(std::max<std::int32_t>(fRqt.MaxID(), 0)) + 1;
        std::vector<char> parentMark(count, 0);
        std::vector<char> childMark(count, 0);
        // Which requirements name each title of this document, parents and children apart.
        std::unordered_map<std::string, std::vector<std::int32_t>> byParentTarget;
        std::unordered_map<std::string, std::vector<std::int32_t>> byChildTarget;
        for (std::int32_t id = 1; id <= fRqt.MaxID(); ++id) {
            const TDDEntry *entry = fRqt.EntryAt(id);
            if (!entry)
                continue;
            collect(parentList(*entry), id, byParentTarget);
            collect(entry->References, id, byChildTarget);
        }
        // Marks the requirements that cite the title, and reports the title if there are none.
        // When requirement 7 has "Main" among its child references only, a diagram titled "MAIN"
        // sets childMark[7] and leaves parentMark[7] at 0.
        const auto allocate = [&](const std::string &title) {
            bool named = false;
            const std::string key = upper(title);
            if (const auto found = byParentTarget.find(key); found != byParentTarget.end())
                for (std::int32_t id : found->second) {
                    parentMark[static_cast<std::size_t>(id)] = 1;
                    named = true;
                }
            if (const auto found = byChildTarget.find(key); found != byChildTarget.end())
                for (std::int32_t id : found->second) {
                    childMark[static_cast<std::size_t>(id)] = 1;
                    named = true;
                }
            if (!named && fSwitches.UnallocatedTarget)
                AddFindingLine(kUnallocatedTarget, title);
        };
        for (std::int16_t d = 1; d <= std::min<std::int16_t>(fDoc.NumberOfLevels, kMaxDiagrams); ++d)
            if (fDoc.UsedDiagram(d))
                allocate(DiagramTitleOf(fDoc, d));
        if (fDoc.itsFileType == "MSTD")
            if (StateTableNames *tables = fDoc.StateTables())
                for (std::int16_t t = 1; t <= tables->StateTableCount(); ++t)
                    if (tables->StateTableUsed(t))
                        allocate(tables->StateTableName(t));

        for (std::int32_t id = 1; id <= fRqt.MaxID(); ++id) {
            const TDDEntry *entry = fRqt.EntryAt(id);
            if (!entry)
                continue;
            const TypedBlock parents = parentList(*entry);
            // A list fails here only if it cites this document and none of the titles it cites
            // exists; a single existing title is enough for the mark. Parents and children are
            // judged apart, so a good parent list does not cover for the child list.
            const bool unmarked = (listsDocument(parents) && !parentMark[static_cast<std::size_t>(id)])
                                  || (listsDocument(entry->References) && !childMark[static_cast<std::size_t>(id)]);
            if (unmarked)
                finding(entry->Name);
            // The tests do not exclude each other, so one requirement can be listed up to three
            // times.
            if (!objectsExist(parents))
                finding(entry->Name);
            if (!objectsExist(entry->References))
                finding(entry->Name);
        }
    }

private:
    void finding(const std::string &name) const
    {
        if (fSwitches.InvalidRequirementReference)
            AddFindingLine(kInvalidRequirementReference, name);
    }

    void collect(const TypedBlock &list, std::int32_t id,
                 std::unordered_map<std::string, std::vector<std::int32_t>> &byTarget) const
    {
        const std::int64_t count = entryrefs::Count(list, false);
        for (std::int64_t i = 1; i <= count; ++i) {
            const entryrefs::TargetRef reference = entryrefs::GetTargetRef(list, i);
            if (reference.DocRefID != fNumber)
                continue;
            std::vector<std::int32_t> &ids = byTarget[upper(reference.TargetStr)];
            // Comparing with the last id is enough to drop repeats because Run passes ids in
            // ascending order: two references from requirement 5 to one title leave a single 5.
            if (ids.empty() || ids.back() != id)
                ids.push_back(id);
        }
    }

    // Tells a list that has nothing to do with this document from one whose titles were not found.
    // Without it, requirements that cite only other documents would be reported.
    bool listsDocument(const TypedBlock &list) const
    {
        const std::int64_t count = entryrefs::Count(list, false);
        for (std::int64_t i = 1; i <= count; ++i)
            if (entryrefs::GetTargetRef(list, i).DocRefID == fNumber)
                return true;
        return false;
    }

    // Every reference of the list to this document that names an object finds it.
    bool objectsExist(const TypedBlock &list) const
    {
        const bool cs = fDoc.CaseSensitive;
        const std::int64_t count = entryrefs::Count(list, false);
        for (std::int64_t i = 1; i <= count; ++i) {
            const entryrefs::TargetRef reference = entryrefs::GetTargetRef(list, i);
            // A reference without a Name means the diagram or table as a whole, and the marks in
            // Run deal with its title.
            if (reference.DocRefID != fNumber || reference.Name.empty())
                continue;
            std::int16_t diagram = 0;
            std::int16_t table = 0;
            fTitles.Find(reference.TargetStr, diagram, table);
            const std::string wanted = keyOf(reference.Name, cs);
            bool found = false;
            // A title the document does not have leaves both numbers at 0, so found stays false
            // and the reference fails.
            if (diagram != 0) {
                const auto names = fShapeNames.find(diagram);
                found = names != fShapeNames.end() && names->second.count(wanted) != 0;
            } else if (table != 0) {
                const auto names = fCellNames.find(table);
                found = names != fCellNames.end() && names->second.count(wanted) != 0;
            }
            if (!found)
                return false;
        }
        return true;
    }

    TDictDoc &fRqt;
    TMultiDoc &fDoc;
    TMultiDoc::ReferenceVerifySwitches fSwitches;
    TitleIndex fTitles;
    std::int16_t fNumber;
    std::unordered_map<std::int32_t, std::unordered_set<std::string>> fShapeNames;
    std::unordered_map<std::int32_t, std::unordered_set<std::string>> fCellNames;
};

} // namespace

// Runs without asking anything. It returns false, with no line written, when a document is absent
// or the dictionary is no TDictDoc. Findings must lie between head and completion line, and
// AddText comes after the last line.
bool DoObjectRefVerify(TDDTextCom &command)
{
    auto *dictionary = dynamic_cast<TDictDoc *>(command.fDictDoc);
    if (!dictionary || !command.fDgmDoc)
        return false;
    writeHead(kReferenceHead, *dictionary, *command.fDgmDoc);
    ObjectReferenceCheck(*dictionary, *command.fDgmDoc).Run();
    AddReportLine(ReportMessageText(kReferenceComplete));
    command.AddText();
    return true;
}

// Has the same frame and the same failure rule as DoObjectRefVerify, with fRqtDoc in the place of
// the dictionary.
bool DoRqtRefVerify(TDDTextCom &command)
{
    auto *requirements = dynamic_cast<TDictDoc *>(command.fRqtDoc);
    if (!requirements || !command.fDgmDoc)
        return false;
    writeHead(kRequirementHead, *requirements, *command.fDgmDoc);
    RequirementReferenceCheck(*requirements, *command.fDgmDoc).Run();
    AddReportLine(ReportMessageText(kRequirementComplete));
    command.AddText();
    return true;
}

// False covers a declined question as well as an absent document, so a caller cannot tell the two
// apart from the result.
bool RunVerifyDictionaryReferences(TDDTextCom &command)
{
    auto *dictionary = dynamic_cast<TDictDoc *>(command.fDictDoc);
    if (!dictionary || !command.fDgmDoc)
        return false;
    // ListToDisk is shared between reports. Loading it with the choice kept in this dictionary
    // makes the question start from that choice and not from what another report left behind.
    const bool kept = dictionary->fState.VerifyReferencesToDisk;
    ListToDisk = kept;
    const bool ok = AskListToDisk(kVerifyReferencesTitle);
    // Only a confirmed answer is remembered; after a refusal the dictionary keeps its former
    // choice.
    dictionary->fState.VerifyReferencesToDisk = ok ? ListToDisk : kept;
    return ok && DoObjectRefVerify(command);
}

// Works like RunVerifyDictionaryReferences, but the choice is read from and kept in the
// requirements document.
bool RunVerifyRequirementReferences(TDDTextCom &command)
{
    auto *requirements = dynamic_cast<TDictDoc *>(command.fRqtDoc);
    if (!requirements || !command.fDgmDoc)
        return false;
    const bool kept = requirements->fState.VerifyReferencesToDisk;
    ListToDisk = kept;
    // The question changes ListToDisk, so the saved state can be updated only after it returns,
    // and the report runs last with the confirmed choice in force.
    const bool ok = AskListToDisk(kVerifyRequirementReferencesTitle);
    requirements->fState.VerifyReferencesToDisk = ok ? ListToDisk : kept;
    return ok && DoRqtRefVerify(command);
}
