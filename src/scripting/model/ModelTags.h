#pragma once

class ScriptTagTable;

// The tag families that read and walk the model, each registered from its own file.

// Dictionary entry loops, entry, namespace and data-type tags, and the tags that change entries.
void RegisterEntryTags(ScriptTagTable &table);
// Document, diagram and state table loops, the current diagram, table and object, and the data
// of the current document, diagram and object, with the loops over a diagram's objects and entries.
void RegisterDocumentTags(ScriptTagTable &table);
// The addresses of entries' code, specification, test and HTML pages, the loops over entries with
// such files, and an entry's specification and test text.
void RegisterReferenceTags(ScriptTagTable &table);
// The loops over the requirements whose references name the current picture or object.
void RegisterRequirementLoops(ScriptTagTable &table);
// The loop over a requirement document's entries and over entries' reference lines, the
// requirement entry and reference data, and the requirement matrix window's rows and columns.
void RegisterRequirementTags(ScriptTagTable &table);
// The loops over the report's pictures, the current picture's file, anchor and size, the
// inheritance graph pictures, and the objects selected when the run started.
void RegisterPictureTags(ScriptTagTable &table);
