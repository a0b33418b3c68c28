/*
 * Keeps makers by type code and turns them into prototype objects held in an array that is indexed
 * by the same code. Makers have to be registered before BuildShapePrototypes runs, because a later
 * registration has no effect on the array until the next build. The array owns its objects, while
 * the maker table lives on its own: clearing one leaves the other as it was.
 */
#include "app/services/ShapeServices.h"
#include "runtime/services/ServiceTable.h"

#include <map>

std::array<std::unique_ptr<PrototypeShape>, kShapePrototypeCapacity> ShapePrototypes;

std::string ReportEllipsis;
std::string ReportIndent;
std::string DefaultCaptionFont;
std::int16_t DefaultCaptionSize = 0;
std::int16_t DefaultCaptionStyle = 0;

namespace {

constexpr SRect kSmallExtent{10, 50, 28, 70};
constexpr SRect kExtent{10, 90, 28, 110};

// The table is created on first use, so a registration made during static initialisation finds it
// ready, whatever the order of the source files.
ServiceTable<std::int16_t, PrototypeMaker> &makers()
{
    static ServiceTable<std::int16_t, PrototypeMaker> table;
    return table;
}

} // namespace

const std::vector<PrototypeSpec> &ShapePrototypeTable()
{
    static const std::vector<PrototypeSpec> table = {
        {1, "TCaption", kExtent, false},
        {2, "TModule", kSmallExtent, true},
        {3, "TLink", kExtent, false},
        {4, "TCouple", kExtent, false},
        {6, "TStub", kExtent, false},
        {7, "TUserSymbol", kExtent, false},
        {8, "TLineSegment", kExtent, false},
        {9, "TProcessShape", kExtent, false},
        {10, "TStore", kExtent, false},
        {11, "TExtEntity", kExtent, false},
        {12, "TFlow", kExtent, false},
        {13, "TEntity", kExtent, false},
        {14, "TRelation", kExtent, false},
        {15, "TPageShape", kExtent, false},
        {16, "TConnection", kExtent, false},
        {17, "TIsA", kExtent, false},
        {18, "TState", kExtent, false},
        {19, "TTransition", kExtent, false},
        {20, "TCBar", kExtent, false},
        {21, "TPath", kExtent, false},
        {22, "TField", kSmallExtent, false},
        {24, "TButtonShape", kSmallExtent, false},
        {25, "TMenuShape", kSmallExtent, false},
        {26, "TText", kExtent, false},
        {27, "TPict", kExtent, false},
        {28, "TTable", kSmallExtent, false},
        {29, "TTask", kExtent, false},
        {30, "TObj", kExtent, false},
        {31, "TTaskConnect", kExtent, false},
        {32, "TObjConnect", kExtent, false},
        {33, "TSimpleModule", kSmallExtent, false},
        {34, "TDevice", kSmallExtent, false},
        {35, "TProcessor", kSmallExtent, false},
        {36, "TISR", kSmallExtent, false},
        {37, "TResource", kSmallExtent, false},
    };
    return table;
}

void RegisterShapePrototype(std::int16_t typeCode, PrototypeMaker maker)
{
    makers().Register(typeCode, std::move(maker));
}

void UnregisterShapePrototypes()
{
    // Prototypes that are already built stay in the array until they are freed or the next build
    // replaces them.
    makers().Clear();
}

bool ShapePrototypeRegistered(std::int16_t typeCode)
{
    return makers().count(typeCode) != 0;
}

void BuildShapePrototypes()
{
    for (const PrototypeSpec &spec : ShapePrototypeTable()) {
        auto it = makers().find(spec.typeCode);
        // The type code is the index, not the row number: without code 5, TStub is the fifth row
        // but goes to slot 6. A row without a maker empties its slot, so a rebuild leaves no old
        // prototype there.
        ShapePrototypes[size_t(spec.typeCode)] = it == makers().end() ? nullptr : it->second(spec);
    }
    // The codes a diagram kind added.
    for (std::int16_t typeCode = kLastShapeType + 1; typeCode < kShapePrototypeCapacity; ++typeCode) {
        // Runs through codes 38 to 127, which have no row in the table.
        const PrototypeMaker *maker = makers().Find(typeCode);
        // The class name is null for these codes, so their makers must not read it as a string.
        ShapePrototypes[size_t(typeCode)] = maker ? (*maker)(PrototypeSpec{typeCode, nullptr, kExtent, false})
                                                  : nullptr;
    }
}

// The makers stay registered, so BuildShapePrototypes can fill the array again.
void FreeShapePrototypes()
{
    for (auto &prototype : ShapePrototypes)
        prototype.reset();
}
