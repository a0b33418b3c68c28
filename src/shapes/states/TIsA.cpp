/*
 * Gives each relationship kind its symbol, report word and stored form, with one table linking the
 * kind number to a word, a figure and optional letters. The kind is the one field copied here on
 * top of the base clone, and both drawing and reporting look it up in that table. A number outside
 * the table draws nothing and reports an empty word. The binary record holds the base shape, the
 * kind, the entry name and the line list, and must be read back in that order. The XML form stores
 * the same three values as named children.
 */
#include "shapes/states/TIsA.h"

#include "runtime/files/BinaryStream.h"
#include "runtime/files/BlockIO.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/LineDrawing.h"
#include "runtime/draw/TextDrawing.h"
#include "shapes/classes/ClassShapeSupport.h"
#include "shapes/base/ShapeDrawing.h"
#include "shapes/importlang/ImportTerms.h"
#include "shapes/importlang/ImportVocabulary.h"
#include "shapes/importlang/ImportWriter.h"
#include "shapes/states/StateDrawing.h"
#include "shapes/storage/XmlLists.h"
#include "shapes/structured/StructuredDrawing.h"

#include <array>

using classshapes::c16;
using classshapes::rectLTRB;

namespace {

constexpr SystemColor kWhite = 0xFFFFFF;

enum class Figure {
    None,
    Cross,
    HalfCircleBelow,
    Triangle,
    FilledTriangle,
    Diamond,
    HalfCircleAbove,
    DiamondArc,
    Disc,
    Circle,
    Splitter
};

struct StructureRow {
    MessageNumber word;
    Figure figure;
    const char *letters; // "U", "+", "U+" or "^" under the triangle
};

// The place in the table is the stored kind: kind 1 is the first row and kind 5 the fifth, a
// triangle with a U. Saved documents hold these numbers, so rows must not be reordered and a new
// kind belongs at the end.
constexpr std::array<StructureRow, 22> kKinds{{
    {pwIsA, Figure::Cross, ""},
    {pwGenSpec, Figure::HalfCircleBelow, ""},
    {pwWholePart, Figure::Triangle, ""},
    {pwOSAIsA, Figure::Triangle, ""},
    {pwOSAIsAUnion, Figure::Triangle, "U"},
    {pwOSAIsAMutualExclusion, Figure::Triangle, "+"},
    {pwOSAIsAPartition, Figure::Triangle, "U+"},
    {pwOSAIsAIntersection, Figure::Triangle, "^"},
    {pwOSAIsAPartOf, Figure::FilledTriangle, ""},
    {pwOMTGenSpec, Figure::Triangle, ""},
    {pwOMTGenSpecNonDisjoint, Figure::FilledTriangle, ""},
    {pwOMTTernaryAssociation, Figure::Diamond, ""},
    {pwOMTBinaryLinkAttribute, Figure::HalfCircleAbove, ""},
    {pwOMTTernaryLinkAttribute, Figure::DiamondArc, ""},
    {pwIEGeneralization, Figure::FilledTriangle, ""},
    {pwIEComposition, Figure::Triangle, ""},
    {pwIEExclusivity, Figure::Disc, ""},
    {pwFusionGenSpec, Figure::FilledTriangle, ""},
    {pwFusionGenSpecNonDisjoint, Figure::Triangle, ""},
    {pwUMLNary, Figure::Diamond, ""},
    {pwUMLInterface, Figure::Circle, ""},
    {pwUMLSplitter, Figure::Splitter, ""},
}};

// Maps the 1-based kind to its row. Zero, negative numbers and anything above 22 give null, which
// both callers test before using the row.
const StructureRow *rowOf(std::int16_t kind)
{
    if (kind < 1 || kind > std::int16_t(kKinds.size()))
        return nullptr;
    return &kKinds[std::size_t(kind - 1)];
}

} // namespace

MessageNumber StructureTypeWord(std::int16_t kind)
{
    const StructureRow *row = rowOf(kind);
    return row ? row->word : 0;
}

void TIsA::IIsA(const SRect &itsExtent)
{
    INode(itsExtent);
    fRelationshipType = 1;
}

std::unique_ptr<TDgmShape> TIsA::CloneShape() const
{
    std::unique_ptr<TDgmShape> clone = TNode::CloneShape();
    // The cast relies on the base clone having created a TIsA.
    static_cast<TIsA &>(*clone).fRelationshipType = fRelationshipType;
    return clone;
}

void TIsA::Draw()
{
    if (fInvisible || !CurrentCanvas)
        return;
    const StructureRow *row = rowOf(fRelationshipType);
    if (!row)
        return;
    Canvas &c = *CurrentCanvas;
    CanvasFontKeeper keepFont;
    c.Font.Name = "Courier New";
    SetFontSizeZoomed(PrinterFontSize(8));
    const SystemColor ink = InkColor(fColor);
    c.Pen.Color = ink;
    c.Font.Color = ink;
    const long L = fExtentRect.Left, T = fExtentRect.Top, R = fExtentRect.Right, B = fExtentRect.Bottom;
    const long X = fPos.X, Y = fPos.Y;
    // The apex stands above fPos.X, while the base follows the extent's bottom edge. The diamond
    // touches the extent at fPos.X and fPos.Y, so a position off the centre skews both figures.
    const SPoint triangle[] = {{c16(X), c16(T)}, {c16(R), c16(B)}, {c16(L), c16(B)}};
    const SPoint diamond[] = {{c16(L), c16(Y)}, {c16(X), c16(T)}, {c16(R), c16(Y)}, {c16(X), c16(B)}};
    switch (row->figure) {
    case Figure::Cross:
        LineZoomed({c16(X), c16(T)}, {c16(X), c16(B)});
        LineZoomed({c16(L), c16(Y)}, {c16(R), c16(Y)});
        DrawShortStringZoomed(std::int32_t(L - 6), std::int32_t(Y + 12), "is a");
        break;
    case Figure::HalfCircleBelow:
        LineZoomed({c16(L), c16(B)}, {c16(R - 1), c16(B)});
        // The arc's rectangle reaches 18 below the extent. For a symbol 18 high that makes it 36
        // high, so the straight line lies at its middle and closes the half circle.
        FrameArcZoomed(rectLTRB(L, T, R, B + 18), 2, 4);
        break;
    case Figure::Triangle:
        // A polyline does not close itself, so the first corner is repeated at the end.
        PolylineZoomed({triangle[0], triangle[1], triangle[2], triangle[0]});
        break;
    case Figure::FilledTriangle:
        PolygonZoomed(triangle, ink);
        break;
    case Figure::Diamond:
        PolygonZoomed(diamond, kWhite);
        break;
    case Figure::HalfCircleAbove:
        LineZoomed({c16(L), c16(T)}, {c16(R - 1), c16(T)});
        FrameArcZoomed(rectLTRB(L, T - 18, R, B), 4, 2);
        break;
    case Figure::DiamondArc:
        PolygonZoomed(diamond, kWhite);
        FrameArcZoomed(rectLTRB(L + 1, T + 1, R - 1, B + 3), 4, 2);
        break;
    case Figure::Disc:
        PaintOvalZoomed(rectLTRB(L + 3, T + 3, R - 3, B - 3), ink);
        break;
    case Figure::Circle:
        FrameOvalOnly(fExtentRect);
        break;
    case Figure::Splitter:
        PaintRectZoomed(rectLTRB(L + 6, T + 6, R - 6, B - 6), ink);
        ResetPolygonBrush();
        break;
    case Figure::None:
        break;
    }
    // With a clear brush the letters do not paint a background box at the figure's bottom edge.
    c.Brush.Style = BrushStyle::Clear;
    // The partition shows both marks of union and exclusion side by side, as one centred text.
    const std::string letters = row->letters;
    if (!letters.empty()) {
        const long w = classshapes::TextWidthInDiagram(letters);
        // Half the measured width goes to each side of X. With X 100 and width 9 the text starts
        // at 96, because 9 / 2 truncates to 4; a lone plus starts at 97.
        const long left = X - w / 2 + (letters == "+" ? 1 : 0);
        DrawShortStringZoomed(std::int32_t(left), std::int32_t(B - 1), letters);
    }
    // The pen and the font colour go back to defaults so that the next shape does not inherit this
    // one's ink.
    c.Pen = CanvasPen{};
    c.Font.Color = 0;
}

void TIsA::Document()
{
    TDgmShape::Document();
    const MessageNumber word = StructureTypeWord(fRelationshipType);
    // Word 0 stands for a kind outside the table and becomes an empty text instead of a lookup.
    ReportKeywordLine(kwStructureType, word ? ImportTermText(word) : std::string());
}

void TIsA::WriteToFile(BinaryStream &aFile)
{
    // Calls TDgmShape directly, not TNode, then writes the kind, name and line list itself.
    // ReadFromFile mirrors this sequence, so a change here needs the same change there.
    TDgmShape::WriteToFile(aFile);
    aFile.writeInt16(fRelationshipType);
    WriteTypedBlock(fEntryName, kStrBlock, aFile);
    WriteTypedBlock(fLinelst, kIDlst, aFile);
}

void TIsA::ReadFromFile(BinaryStream &aFile)
{
    TDgmShape::ReadFromFile(aFile);
    aFile.requireBytes(2);
    // The number is taken as it comes, without a range check; rowOf later turns an out-of-range
    // kind into an undrawn symbol.
    fRelationshipType = aFile.readInt16();
    ReadTypedBlock(fEntryName, kStrBlock, aFile);
    ReadTypedBlock(fLinelst, kIDlst, aFile);
}

void TIsA::WriteToXML(TXMLNode *&DataNode)
{
    TDgmShape::WriteToXML(DataNode);
    // The base call takes the pointer by reference and may set it, so the node is fetched only
    // afterwards.
    TXMLNode *e = DataNode;
    e->CreateChildNodeNameIntValue("RelationshipType", fRelationshipType);
    e->CreateChildNodeNameValue("EntryName", EntryName());
    WriteIDListToXML("LineListIDs", e, fLinelst);
}

void TIsA::ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode)
{
    // The branches below dereference the node, so a null one is left to the base class.
    if (!DataNode) {
        TNode::ReadFromXML(NodeName, DataNode);
        return;
    }
    if (NodeName == "RelationshipType")
        fRelationshipType = DataNode->GetSmallIntValue();
    else if (NodeName == "EntryName")
        SetEntryName(DataNode->GetValue());
    else if (NodeName == "LineListIDs")
        ReadIDListFromXML(DataNode, fLinelst);
    else
        TNode::ReadFromXML(NodeName, DataNode);
}
