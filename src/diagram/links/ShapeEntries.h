#pragma once

#include "diagram/services/DiagramLinkServices.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class TDgmShape;
class TMultiDoc;

// The diagram document's side of the link between shapes and dictionary entries: whether a shape
// keeps an entry, which dialog opens it, and keeping requirement references and path links right
// when shapes and diagrams are renamed or deleted. Every question about the dictionary answers
// "no" while the document is not listed in the current dictionary.

// The type the current dictionary (requirement document) records for the document's file name,
// compared without folder and ignoring case; four blanks when none.
// A document name as a document or a reference list records it (Windows-1252 text, a folder
// separated by "/" or "\\"), without its folder.
std::string RecordedNameWithoutFolder(const std::string &recorded);

std::string DictionaryFileType(const TMultiDoc &document);
std::string RequirementsFileType(const TMultiDoc &document);

bool ShapeKeepsEntry(TMultiDoc &document, const TDgmShape &shape);
// The kind a shape's entry is recorded with: its dictionary type, except that a box on a document
// the dictionary records as a data model stands for an entity (a view box stays a view), so that
// Details, Automatic Dictionary Entry, Show Entry and Merge all make the same entry.
std::int16_t ShapeEntryKind(const TMultiDoc &document, const TDgmShape &shape);
// A dictionary is current and either it enables templates or the selected shape keeps an entry.
bool SelectedHasEntry(TMultiDoc &document);
// 1 to 4: the access of the single selected shape's namespace (4 without a prefix).
std::int16_t SelectedNamespaceAccess(TMultiDoc &document);

// The detail dialog for an entry of kind `kind` named `name` in a document recorded as
// `documentType`; `redrawAfter` tells that the diagram shows what the dialog edits.
EntryDetailDialog ChooseEntryDetailDialog(const std::string &documentType, std::int16_t method, std::int16_t kind,
                                          const std::string &name, bool &redrawAfter);
// Opens the shape's entry in its detail dialog. An entry the dictionary lacks leaves a custom
// message (138 and the name) in the last-error word for the caller. prepare, when given, runs with
// the entry's name once the entry exists (made here or before) and before its dialog opens.
void EditShapeEntry(TMultiDoc &document, const std::string &name, std::int16_t kind,
                    const std::function<void(const std::string &entryName)> &prepare = {});

// A shape is about to be removed: when no other shape of its diagram bears its entry name, the
// requirement references to it are offered for deletion.
void CheckRqtReferencesOnDelete(TMultiDoc &document, const TDgmShape &shape);
// A diagram (mode 1) or an object (mode 2) got a new name, or none (deleted).
void ShowAffectedRqtReferences(TMultiDoc &document, std::int16_t mode, const std::string &diagramTitle,
                               const std::optional<std::string> &newName, const std::string &oldName);
// Path shapes of the documents that link to `document` follow its new diagram title (mode 1) or
// object name (mode 2). The open diagram documents are walked; the second form takes them given.
void RenamePathReferences(TMultiDoc &document, std::int16_t mode, const std::string &diagramTitle,
                          const std::string &newName, const std::string &oldName);
void RenamePathReferencesIn(const std::vector<TMultiDoc *> &documents, const TMultiDoc &document, std::int16_t mode,
                            const std::string &diagramTitle, const std::string &newName, const std::string &oldName);
