#pragma once

#include "platform/FilePath.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ScriptInterpreter;
class TDataDoc;
class TDocument;
class TMultiDoc;
struct TDDEntry;
class TDgmShape;

// What the model tags share: the context of the current loop level read the same way by every
// family, and the few conversions their results go through.
namespace scriptmodel {

// The dictionary's case setting, which every name comparison and sort of the model tags follows.
bool CaseSensitive(const ScriptInterpreter &s);
// The current entry of the run's dictionary: null at level 1, for no entry or no dictionary.
TDDEntry *CurrentEntry(ScriptInterpreter &s);
// Whether the document is still in the application's list (always, when there is no application).
bool DocumentIsOpen(const TDocument *document);
// The current level's document as a diagram document; null when it is none or no longer open.
TMultiDoc *CurrentDiagramDocument(ScriptInterpreter &s);
// With the selection "AddBRforCR", trailing line ends go and "<BR>" comes before each line end.
void AddLineBreaksForHTML(const ScriptInterpreter &s, std::string &text);
// The file name of a path a document or script records (its text) without its folder (either separator).
std::string FileNameOnly(const std::string &path);
// A document's file name without its folder as a script sees it: text, a letter beyond Windows-1252
// as its reference.
std::string FileNameOnly(const platform::FilePath &path);
// A diagram or state table is visited by loops when it exists and, with the option
// IgnoreUntitledDiagram, has a title.
bool IsDiagramIncluded(const TMultiDoc &document, std::int16_t diagram);
bool IsTableIncluded(TMultiDoc &document, std::int16_t table);

// The report page made of a linked file (HTMLPageName) with the page extension of the options.
std::string PageNameOf(const std::string &fileName);
// The address of the page of a file of the kind ("CODE", "BROW", "SPEC", "TEST", "HTML"), with the
// entry's anchor for the kinds whose pages hold entries; empty for another kind.
std::string LinkURL(const std::string &kind, const std::string &fileName, bool quote, const std::string &anchor);
// The quoted address of the current entry's file of the kind; two double quotes when it has none.
std::string EntryReferenceURL(ScriptInterpreter &s, const std::string &kind);
// The current entry's part of its specification (kind "SPEC", extension ".SPC") or test page.
std::string EntryPageText(ScriptInterpreter &s, const std::string &kind, const std::string &extension);
// The shapes of diagram d in drawing order: for the current diagram the walk of the editor (which
// passes over shapes a cut took away and adds pending ones), for another its stored list.
void ForEachShape(TMultiDoc &document, std::int16_t d, const std::function<void(TDgmShape &)> &visit);
// The open document whose file name without folder is `name`, exactly; null when none is.
TDocument *OpenDocumentNamed(const std::string &name);
// The loop over the entries behind the current image whose IDs `take` accepts (all with an empty
// filter), when the selection is set.
void RunImageEntryLoop(ScriptInterpreter &s, const char *selection, const std::function<bool(std::int32_t)> &take);

// Adds to `names` the requirement entries of the current requirement document whose parent (or
// child) references name the current diagram or state table (and, with objectLevel, the current
// object or no object).
void CollectImageRqtNames(ScriptInterpreter &s, bool parent, bool objectLevel, std::vector<std::string> &names);

} // namespace scriptmodel
