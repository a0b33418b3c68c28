#pragma once

#include <cstdint>
#include <string>

class TDgmShape;
class TDocument;
class TExplodeNode;
class TLine;
class TMultiDoc;

// Navigation from diagram objects to other places: a line continued on the parent or child
// diagram, an exploding node's target (a diagram and object of another document, a state table,
// a file opened by kind or by one of the user's custom applications) and a shape's dictionary
// entry, created on the spot when missing.
//
// Files named by documents are outside input: our own document kinds open in this program, a
// custom application gets the file as its one argument, web addresses go to the browser, and any
// other file opens with the desktop's handler only after the user confirms; a program or script
// named in a document is never run.

// Follows `line` from its node 1 end (fromNode1) or node 2 end to the node it reaches, through a
// subdiagram shape onto the child diagram or, from a free end, onto the parent diagram. `side`
// tells at which end of `found` the node sits (true: node 2); `above` whether a structure node
// lies above that end. True when a node was found.
bool FollowLine(TMultiDoc &document, TLine &line, bool fromNode1, bool &above, bool &side, std::int16_t &node,
                TLine *&found);

// Finds the document, diagram (or state table) and object the node's model explosion names,
// opening the document from the project or namespace folders when it is not open. The key is
// "title|object", the object an entry name or "ID=" and a decimal identifier. True when a diagram
// or a table was found.
bool ResolveDiagramReference(const TExplodeNode &node, TMultiDoc *&document, std::int16_t &diagram,
                             std::int16_t &object, std::int16_t &table);

// Opens what the node explodes to.
void OpenExplosionTarget(const TExplodeNode &node);

// Shows the entry of the name in the current dictionary, offering to create it when missing
// (message 96), with a reference to the diagram `target` of the file.
void OpenOrCreateDictionaryEntry(const std::string &name, std::int16_t kind, const std::string &target,
                                 const std::string &fileName, TMultiDoc &document);

// The entry of the single selected shape of the document (Show Entry).
void ShowSelectedShapeEntry(TMultiDoc &document);

// Adds a reference text to the loaded entry of the current requirement document: its parent
// references for 870, its child references for 871.
void AppendRqtReference(std::int16_t command, const std::string &reference);

// Makes the shape with the identifier the only selected one on its diagram and shows it.
void SelectAndShowShape(TMultiDoc &document, std::int16_t identifier);
