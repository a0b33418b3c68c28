#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class TDataDoc;
class TDgmShape;
class TLine;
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

// A document's lines by the shapes they join, gathered in one walk: asking for many class boxes'
// superclasses then costs each box its own lines rather than a walk over every shape. It holds
// while the document's lines stay as they were.
class DiagramLineIndex {
public:
    explicit DiagramLineIndex(TMultiDoc &document);
    // The lines with an end at the shape (identifier 0: a free end), in identifier order; a line
    // joining the shape to itself once.
    const std::vector<TLine *> &At(std::int16_t shape) const;

private:
    std::unordered_map<std::int16_t, std::vector<TLine *>> fByShape;
};

// Adds the marks for every superclass and interface that the diagram shows for the class box, by
// the document's notation (Method). Nothing for a shape that is no class box. A caller merging
// many boxes passes the document's line index.
void MergeObjectNames(TDataDoc &dictionary, TMultiDoc &document, TDgmShape &classBox, TDDEntry &entry,
                      const DiagramLineIndex *lines = nullptr);

// Copies the class box's access default, symbol style, property kind, package and generic
// parameters into the entry's details.
void MergeClassShapeDetails(TDataDoc &dictionary, TMultiDoc &document, TDgmShape &classBox, TDDEntry &entry);

// The class boxes the diagram shows as superclasses (and UML interfaces) of the class box, by the
// document's notation; empty for a shape that is no class box.
std::vector<const TDgmShape *> DiagramSuperclasses(TMultiDoc &document, const TDgmShape &classBox);
std::vector<const TDgmShape *> DiagramSuperclasses(TMultiDoc &document, const TDgmShape &classBox,
                                                   const DiagramLineIndex &lines);

// Whether the Composition names the class as an item marked "^" or "!".
bool CompositionMarksClass(const std::string &composition, const std::string &className, bool caseSensitive);
