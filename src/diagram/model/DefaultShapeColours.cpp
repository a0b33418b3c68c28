/*
 * Chooses the line and fill colours of shapes from the document's two tables of 30 slots. Shape
 * families register, by type code, a function that gives a slot index and, where needed, a reader
 * for the shape's sub-kind. To colour a shape, TMultiDoc turns its file type into a ColourKind,
 * reads the sub-kind, asks the registered function for an index and copies that slot. An index of
 * 0 at any stage leaves the shape's colour alone.
 */
#include "diagram/model/DefaultShapeColours.h"
#include "runtime/services/CodeIndexedTable.h"
#include "runtime/services/ServiceTable.h"

#include "diagram/model/TMultiDoc.h"
#include "runtime/files/ByteOrder.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/lines/TLine.h"
#include "shapes/structured/TCouple.h"
#include "shapes/structured/TModule.h"

#include <array>

namespace {

// Every shape asks for its background colour each time it is drawn, so the answers of the type
// codes in use are also kept in an array by code, rebuilt whenever the table changes.
CodeIndexedTable<ShapeColourBySubKind, 64> &colourRules()
{
    // Built on first use, so a registration made while other static objects are being initialised
    // already finds the table.
    static CodeIndexedTable<ShapeColourBySubKind, 64> table;
    return table;
}

const ShapeColourBySubKind *colourAnswerOf(std::int16_t type)
{
    // Asked on every draw or drag: the table is reached once, not through its accessor each time.
    static const CodeIndexedTable<ShapeColourBySubKind, 64> &table = colourRules();
    return table.Find(type);
}

ServiceTable<std::int16_t, ShapeSubKindReader> &subKindReaders()
{
    static ServiceTable<std::int16_t, ShapeSubKindReader> readers;
    return readers;
}

} // namespace

ColourKind ColourKindOf(const std::string &fileType)
{
    if (fileType == "DESD")
        return ColourKind::StructureChart;
    if (fileType == "MDFD")
        return ColourKind::DataFlow;
    if (fileType == "MERD" || fileType == "CLAS")
        return ColourKind::ClassModel;
    if (fileType == "MSTD")
        return ColourKind::State;
    if (fileType == "MOBJ")
        return ColourKind::Object;
    if (fileType == "MTSK")
        return ColourKind::Task;
    if (fileType == "MFRM")
        return ColourKind::Screen;
    return ColourKind::None;
}

int ShapeColourIndex(ColourKind kind, std::int16_t type, std::int16_t subKind)
{
    if (kind == ColourKind::None)
        return 0;
    // The second test catches an empty std::function, which would throw when called.
    if (const ShapeColourBySubKind *answer = colourAnswerOf(type); answer && *answer)
        return (*answer)(kind, subKind);
    return 0;
}

ShapeColourBySubKind FixedShapeColours(std::initializer_list<KindColourIndex> indexes)
{
    std::array<std::int8_t, kColourKinds> byKind{};
    // A kind listed twice takes its last index; kinds not listed stay at 0 from the
    // value-initialised array.
    for (const KindColourIndex &entry : indexes)
        byKind[static_cast<std::size_t>(entry.kind)] = static_cast<std::int8_t>(entry.index);
    // The array is captured by value, because the initializer list does not outlive the call. With
    // {DataFlow, 5}, DataFlow answers 5 and State answers 0.
    return [byKind](ColourKind kind, std::int16_t) { return int(byKind[static_cast<std::size_t>(kind)]); };
}

void RegisterShapeColours(std::int16_t type, ShapeColourBySubKind colours)
{
    colourRules().Register(type, std::move(colours));
}

void UnregisterShapeColours(std::int16_t type)
{
    colourRules().Unregister(type);
}

void RegisterShapeSubKind(std::int16_t type, ShapeSubKindReader reader)
{
    subKindReaders().Register(type, std::move(reader));
}

void UnregisterShapeSubKind(std::int16_t type)
{
    subKindReaders().Unregister(type);
}

std::int16_t ShapeSubKind(const TDgmShape &shape)
{
    const auto &readers = subKindReaders();
    // A registered reader comes before the class tests below, so a family can override what its
    // lines, modules or couples would answer.
    if (auto found = readers.find(shape.Typ); found != readers.end() && found->second)
        return found->second(shape);
    if (const auto *line = dynamic_cast<const TLine *>(&shape))
        return line->fDataControl ? 1 : 0;
    // Modules take their colour by module type and couples by couple type, in every kind that
    // draws them.
    if (const auto *module = dynamic_cast<const TModule *>(&shape))
        return module->fModuleType;
    if (const auto *couple = dynamic_cast<const TCouple *>(&shape))
        return couple->fCoupleType;
    return kUnknownSubKind;
}

// Slots count from 1 and array elements from 0, so index 1 reads element 0. The range test also
// covers the 0 that means no colour.
void TMultiDoc::SetDefaultColors(TDgmShape &shape)
{
    const int index = ShapeColourIndex(ColourKindOf(itsFileType), shape.Typ, ShapeSubKind(shape));
    if (index >= 1 && index <= kDefaultColorSlots)
        shape.fColor = RGBColorToColor(DefaultColor[static_cast<std::size_t>(index - 1)]);
}

void TMultiDoc::SetDefaultBackgroundColor(TDgmShape &shape)
{
    const int index = ShapeColourIndex(ColourKindOf(itsFileType), shape.Typ, ShapeSubKind(shape));
    if (index >= 1 && index <= kDefaultColorSlots)
        shape.fBkgdColor = RGBColorToColor(BackgroundColor[static_cast<std::size_t>(index - 1)]);
}

// Changes only the slots listed and skips numbers outside 1 to 30; a slot given twice keeps its
// last colour. Shapes already coloured do not change until their defaults are set again.
void TMultiDoc::SetKindColors(std::span<const SlotColor> lines, std::span<const SlotColor> fills)
{
    // Components come in as 8-bit values and are stored shifted up, so 255 becomes 0xFF00.
    const auto set = [](std::array<RGBColor, kDefaultColorSlots> &table, const SlotColor &colour) {
        if (colour.Slot >= 1 && colour.Slot <= kDefaultColorSlots)
            table[static_cast<std::size_t>(colour.Slot - 1)] = StoredColor(colour.Red, colour.Green, colour.Blue);
    };
    for (const SlotColor &colour : lines)
        set(DefaultColor, colour);
    for (const SlotColor &colour : fills)
        set(BackgroundColor, colour);
}
