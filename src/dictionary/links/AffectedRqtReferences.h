#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class TDictDoc;
class TypedBlock;
struct AffectedRqtChange;

// The requirement references (parent and child target lists of requirement entries) that follow a
// renamed or deleted diagram (mode 1) or diagram object (mode 2).

// Whether a target list holds a reference to the changed item of document reference `docRef`;
// with a new name, every such reference takes it. False for no list.
bool HasAffectedRqtReference(TypedBlock *list, std::int16_t docRef, const std::optional<std::string> &newName,
                             const std::string &oldName, const std::string &diagramName, std::int16_t mode);
// Takes the references to the deleted item out of the list, keeping the others in their order; a
// list left with none is freed.
void RemoveAffectedRqtReferences(TypedBlock &list, std::int16_t docRef, const std::string &oldName,
                                 const std::string &diagramName, std::int16_t mode);

// Asks which of the listed entries to change: false when not confirmed; else `entries` holds the
// checked ones. `requirementFile` is the document's file name as message text. The program's asks with the "Affected
// Requirement References" dialog.
using AffectedRqtChooser = std::function<bool(const std::string &requirementFile, std::vector<std::string> &entries,
                                              const AffectedRqtChange &change)>;
AffectedRqtChooser AffectedRqtDialogChooser();

// Updates one requirement document; answers whether anything was offered.
bool UpdateAffectedRqtReferencesIn(TDictDoc &requirements, const AffectedRqtChange &change,
                                   const AffectedRqtChooser &choose);
// Every open requirement document, through the dialog.
void UpdateAffectedRqtReferences(const AffectedRqtChange &change);
