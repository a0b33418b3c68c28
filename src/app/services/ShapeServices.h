#pragma once

#include "app/services/NotAvailable.h"
#include "runtime/records/QvTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What the start-up needs of the diagram shapes: one prototype object per shape type code, which
// the diagram views clone to make new shapes, and the shape globals that the start-up sets.

// The part of a shape that the prototype table sees. The shape classes derive from it.
class PrototypeShape {
public:
    virtual ~PrototypeShape() = default;
    virtual std::int16_t TypeCode() const = 0;
};

// One row of the prototype table: the type code, the class the code stands for, the placeholder
// extent the prototype is initialised with, and (module only) head type 0 with numbering on.
struct PrototypeSpec {
    std::int16_t typeCode;
    const char *className;
    SRect extent;
    bool moduleDefaults;
};

using PrototypeMaker = std::function<std::unique_ptr<PrototypeShape>(const PrototypeSpec &)>;

constexpr int kLastShapeType = 37;
// The prototype table takes a code below this: as many as the shape type codes a diagram kind can
// register (shapes/base/ShapeTypes.h).
constexpr int kShapePrototypeCapacity = 128;

// The 35 built-in rows, type codes 1 to 37 without 5 and 23.
const std::vector<PrototypeSpec> &ShapePrototypeTable();

// Registers the maker of one type code (the shapes and the screen widgets call this at start-up; a
// diagram kind for the codes it adds).
void RegisterShapePrototype(std::int16_t typeCode, PrototypeMaker maker);
void UnregisterShapePrototypes();
bool ShapePrototypeRegistered(std::int16_t typeCode);

// Indexed by type code; entries without a registered maker (and 5, 23) stay empty.
extern std::array<std::unique_ptr<PrototypeShape>, kShapePrototypeCapacity> ShapePrototypes;

// Makes a prototype of every registered type (a code outside the built-in rows with the common
// placeholder extent); frees them again at shut-down.
void BuildShapePrototypes();
void FreeShapePrototypes();

// Globals of the shapes that the start-up sets.
extern std::string ReportEllipsis;
extern std::string ReportIndent;
extern std::string DefaultCaptionFont;
extern std::int16_t DefaultCaptionSize;
extern std::int16_t DefaultCaptionStyle;
