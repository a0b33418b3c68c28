#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

class TDgmShape;

// Which of its document's 30 default colours a shape takes, by the document kind, the shape's
// type code and, for some types, a sub-kind of the shape. TMultiDoc::SetDefaultColors and
// SetDefaultBackgroundColor apply it (TMultiDoc.h).

enum class ColourKind { None, StructureChart, DataFlow, ClassModel, State, Object, Task, Screen };
// The number of ColourKind values, None included.
constexpr std::size_t kColourKinds = 8;

// The kind by the document's FileTypeCode; None for every other code (nothing is coloured).
ColourKind ColourKindOf(const std::string &fileType);

// Sub-kinds that choose among several indexes: the module type of a design module, the couple
// type of a couple or message, 1 for a control process, store or flow (0 data), the relationship
// type of a structure. kUnknownSubKind when the shape cannot tell (its class is not built).
constexpr std::int16_t kUnknownSubKind = -1;

// The table index 1 to 30, or 0 when the kind names no colour for the shape (it keeps its own).
int ShapeColourIndex(ColourKind kind, std::int16_t type, std::int16_t subKind);

// Every coloured type answers for itself, registered by the family that draws it: the index for
// the document kind and the sub-kind, 0 for none; a type without answer keeps its own colour. One
// answer per type code: a second is refused and recorded.
using ShapeColourBySubKind = std::function<int(ColourKind kind, std::int16_t subKind)>;
void RegisterShapeColours(std::int16_t type, ShapeColourBySubKind colours);
void UnregisterShapeColours(std::int16_t type);
// The answer of a type that takes one index per document kind whatever its sub-kind: the kinds
// listed give theirs, every other kind 0.
struct KindColourIndex {
    ColourKind kind;
    int index;
};
ShapeColourBySubKind FixedShapeColours(std::initializer_list<KindColourIndex> indexes);

// The shape classes of the kinds tell their sub-kind through a reader registered by type code.
// Lines (flows) answer their data/control flag without one.
using ShapeSubKindReader = std::function<std::int16_t(const TDgmShape &)>;
void RegisterShapeSubKind(std::int16_t type, ShapeSubKindReader reader);
void UnregisterShapeSubKind(std::int16_t type);
std::int16_t ShapeSubKind(const TDgmShape &shape);
