#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TDataDoc;
class TDgmShape;
class TMultiDoc;
struct TDDEntry;

// What the merge scan of the text reports brings from class diagrams into the dictionary: the
// superclasses and interfaces a class box is drawn with become inheritance marks in its entry's
// Composition, and the box's settings become its entry's details.

// Adds a "^" (superclass) or "!" (interface) mark for `className` to the entry's Composition. A
// name already marked the same way changes nothing; one marked the other way has its mark turned.
// A new mark that would make the class inherit from itself (through any chain) or nest deeper than
// the composition walk allows is taken back and the walk's message (340, 341) is shown.
void AddInheritanceMark(TDataDoc &dictionary, TDDEntry &entry, const std::string &className, bool interface);

// Adds the marks for every superclass and interface that the diagram shows for the class box, by
// the document's notation (Method). Nothing for a shape that is no class box.
void MergeObjectNames(TDataDoc &dictionary, TMultiDoc &document, TDgmShape &classBox, TDDEntry &entry);

// Copies the class box's access default, symbol style, property kind, package and generic
// parameters into the entry's details.
void MergeClassShapeDetails(TDataDoc &dictionary, TMultiDoc &document, TDgmShape &classBox, TDDEntry &entry);

// The class boxes the diagram shows as superclasses (and UML interfaces) of the class box, by the
// document's notation; empty for a shape that is no class box.
std::vector<const TDgmShape *> DiagramSuperclasses(TMultiDoc &document, const TDgmShape &classBox);

// Whether the Composition names the class as an item marked "^" or "!".
bool CompositionMarksClass(const std::string &composition, const std::string &className, bool caseSensitive);
