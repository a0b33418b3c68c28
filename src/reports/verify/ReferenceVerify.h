#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TDDTextCom;
class TDictDoc;
class TDgmShape;
class TMultiDoc;

// Reference verification: whether a diagram document and the current dictionary (Verify >
// Dictionary References) or the current requirement document (Verify > Requirement References)
// agree about each other. Both write their findings under the diagram document's switches.

// The two report routines as the text-report command runs them (518 and 532): the List To Disk
// dialog first, its setting kept with the dictionary (requirement document); false on Cancel.
bool RunVerifyDictionaryReferences(TDDTextCom &command);
bool RunVerifyRequirementReferences(TDDTextCom &command);

// The reports themselves, without the dialog.
bool DoObjectRefVerify(TDDTextCom &command);
bool DoRqtRefVerify(TDDTextCom &command);

// What a diagram document holds, indexed once for the reference checks and for merging: whether
// the document has, on the diagram (or state table) titled `key`, an object named `name` of the
// dictionary type `objectType` (`name` upper-cased unless the dictionary is case sensitive). An
// empty key stands for any diagram of the document, as it does when the objects are checked.
class DocumentObjectIndex {
public:
    DocumentObjectIndex(TMultiDoc &document, const TDictDoc &dictionary);
    ~DocumentObjectIndex();
    DocumentObjectIndex(const DocumentObjectIndex &) = delete;
    DocumentObjectIndex &operator=(const DocumentObjectIndex &) = delete;

    bool HasReferencedObject(const std::string &key, const std::string &name, std::int16_t objectType) const;

private:
    struct Tables;
    std::unique_ptr<Tables> fTables;
};

// The dictionary type a shape's entry is checked against: its own, except that a class box in a
// document the dictionary records as a data model stands for an entity (13) unless it is drawn
// as a table (class type 20).
std::int16_t ExpectedEntryType(const TDgmShape &shape, const std::string &dictionaryFileType);

// The position of the document among the dictionary's (requirement document's) references, by
// its file name; 0 when it is not listed.
std::int16_t DocumentReferenceNumber(const TDictDoc &dictionary, const TMultiDoc &document);
// Whether a reference's object type carries a data value; a type that no table knows (a damaged
// file) carries none.
bool ReferenceTypeCarriesValue(std::int16_t type);
// The title of the document's diagram; empty for a number that holds none.
std::string DiagramTitleOf(const TMultiDoc &document, std::int16_t diagram);
// The entry names of an object's operations: the object's name, ".", the operation, cleaned.
std::vector<std::string> OperationEntryNames(const TDgmShape &object);
