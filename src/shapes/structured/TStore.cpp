/*
 * Draws, resizes and stores the data store node of data flow diagrams. Draw sets colour and pen,
 * lets DrawBorder paint the body and border chosen by fBorderType, and then puts the display name
 * on top. Resize filters the drag through LimitedResizeDelta before the base class applies it. The
 * control flag and the border type are the only state added to the node, and cloning, the binary
 * record and XML each carry both.
 */
#include "shapes/structured/TStore.h"

#include "runtime/files/BinaryStream.h"
#include "runtime/files/BlockIO.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/TextDrawing.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/ShapeDrawing.h"
#include "shapes/importlang/ImportTerms.h"
#include "shapes/importlang/ImportWriter.h"
#include "shapes/storage/XmlLists.h"
#include "shapes/structured/StructuredDrawing.h"
#include "shapes/structured/TProcessShape.h"

namespace {

constexpr std::int16_t kRoundCorner = 25;
// Files before this version kept no border type: every store was open-ended.
constexpr std::int16_t kVersionWithStoreBorders = 910;

} // namespace

// Each axis is judged alone, by adding delta to Bottom or Right. For an extent 100 wide and 50
// high with limits 36 and 18, a drag of (-70, 5) would leave a width of 30, so X is dropped while
// Y still applies. An extent already outside its range changes on that axis only if the drag
// brings it inside at once.
SPoint LimitedResizeDelta(const SRect &extent, SPoint delta, int minHeight, int minWidth, int maxSize)
{
    const long height = long(extent.Bottom) + delta.Y - extent.Top;
    const long width = long(extent.Right) + delta.X - extent.Left;
    if (height < minHeight || height > maxSize)
        delta.Y = 0;
    if (width < minWidth || width > maxSize)
        delta.X = 0;
    return delta;
}

void TStore::IStore(const SRect &itsExtent)
{
    INode(itsExtent);
    fDataControl = false;
    fBorderType = 0;
}

std::unique_ptr<TDgmShape> TStore::CloneShape() const
{
    std::unique_ptr<TDgmShape> clone = TNode::CloneShape();
    auto &s = static_cast<TStore &>(*clone);
    s.fDataControl = fDataControl;
    s.fBorderType = fBorderType;
    return clone;
}

void TStore::DrawBorder()
{
    const SRect &e = fExtentRect;
    const std::int16_t l = e.Left, t = e.Top, r = e.Right, b = e.Bottom;
    const long h = long(b) - t;
    // The height of the tip for the pointed borders: a store from 0 to 40 has it at 20.
    const std::int16_t mid = Clamp16(t + h / 2);
    auto at = [](long x, long y) { return SPoint{Clamp16(x), Clamp16(y)}; };
    const SystemColor fill = BodyFillColor(*this);
    switch (fBorderType) {
    // Open at both ends, except that Gane-Sarson closes the left side.
    case 0:
        PaintRectZoomed(e, fill);
        LineZoomed({l, t}, {r, t});
        LineZoomed({l, b}, {r, b});
        if (fMethod == kGaneSarsonMethod)
            LineZoomed({l, t}, {l, b});
        break;
    case 1:
        PaintRectZoomed(e, fill);
        FrameRectOnly(e);
        break;
    case 2:
        PaintRoundRectZoomed(e, kRoundCorner, kRoundCorner, fill);
        FrameRoundRectOnly(e, kRoundCorner, kRoundCorner);
        break;
    case 3: {
        // The slanted edges take the last 9 units of the width. An extent from (0, 0) to (100, 40)
        // gives (0, 0), (91, 0), (100, 20), (91, 40), (0, 40).
        const SPoint p[] = {{l, t}, at(r - 9L, t), {r, mid}, at(r - 9L, b), {l, b}};
        PolygonZoomed(p, fill);
        break;
    }
    case 4: {
        const SPoint p[] = {{r, t}, at(l + 9L, t), {l, mid}, at(l + 9L, b), {r, b}};
        PolygonZoomed(p, fill);
        break;
    }
    case 5: {
        // The polygon is the silhouette of the box. The polyline and the last line then add the
        // inner edges: the front face lies 9 units lower and ends 9 units short of the right side,
        // and its upper right corner is joined to that of the extent.
        const SPoint p[] = {at(l, t + 9L), at(l + 9L, t), {r, t}, at(r, b - 9L), at(r - 9L, b), {l, b}};
        PolygonZoomed(p, fill);
        PolylineZoomed({at(l, t + 9L), at(r - 9L, t + 9L), at(r - 9L, b)});
        LineZoomed(at(r - 9L, t + 9L), {r, t});
        break;
    }
    case 6: {
        // The order builds the cylinder: the body's fill hides the upper half of the bottom oval,
        // and the top oval is painted over the body. For a store from 0 to 60 the ovals span 42 to
        // 60 and 0 to 18, and body and sides run from 9 to 51. At the minimum height of 18 the two
        // ovals coincide.
        const SRect bottom{l, Clamp16(b - 18L), r, b};
        PaintOvalZoomed(bottom, fill);
        FrameOvalOnly(bottom);
        PaintRectZoomed({l, Clamp16(t + 9L), r, Clamp16(b - 9L)}, fill);
        const SRect top{l, t, r, Clamp16(t + 18L)};
        PaintOvalZoomed(top, fill);
        FrameOvalOnly(top);
        LineZoomed(at(l, t + 9L), at(l, b - 9L));
        LineZoomed(at(r, t + 9L), at(r, b - 9L));
        break;
    }
    // Stored values above 6 draw neither fill nor border; the name still appears.
    default:
        break;
    }
}

void TStore::Draw()
{
    if (!CurrentCanvas)
        return;
    Canvas &c = *CurrentCanvas;
    if (ColorDrawing) {
        c.Pen.Color = fColor;
        c.Font.Color = fColor;
    }
    if (fDataControl) {
        c.Pen.Style = PenStyle::Dot;
        DrawBorder();
        // Runs before the name is drawn, so the dotted pen and the font colour set above end with
        // the border.
        ResetDrawingState();
    } else {
        DrawBorder();
    }
    c.Brush.Style = BrushStyle::Clear;
    if (const std::string name = DisplayName(); !name.empty())
        DrawTextInRect(name, fExtentRect, kJustifyCentre, true);
    c.Pen.Color = 0;
}

void TStore::DrawOutline()
{
    if (!CurrentCanvas)
        return;
    Canvas &c = *CurrentCanvas;
    const SRect &e = fExtentRect;
    c.Pen.Color = fColor;
    // Draws the open-ended form whatever fBorderType says.
    LineZoomed({e.Left, e.Top}, {e.Right, e.Top});
    LineZoomed({e.Left, e.Bottom}, {e.Right, e.Bottom});
    if (fMethod == kGaneSarsonMethod)
        LineZoomed({e.Left, e.Top}, {e.Left, e.Bottom});
    c.Pen.Color = 0;
}

void TStore::Resize(SPoint delta, std::int16_t WhichKnob)
{
    TDgmShape::Resize(LimitedResizeDelta(fExtentRect, delta, 18, 36, 576), WhichKnob);
}

void TStore::Document()
{
    TDgmShape::Document();
    ReportIntLine(kwNumber, fBorderType);
}

void TStore::WriteToFile(BinaryStream &aFile)
{
    TDgmShape::WriteToFile(aFile);
    aFile.writeUInt8(fDataControl ? 1 : 0);
    aFile.writeUInt8(fBorderType);
    WriteNameBlocks(aFile);
}

void TStore::ReadFromFile(BinaryStream &aFile)
{
    TDgmShape::ReadFromFile(aFile);
    aFile.requireBytes(2);
    fDataControl = aFile.readUInt8() != 0;
    fBorderType = aFile.readUInt8();
    // The byte is read in old files as well, because the name blocks follow it; only its value is
    // discarded.
    if (DocumentFileVersion < kVersionWithStoreBorders)
        fBorderType = 0;
    ReadNameBlocks(aFile);
}

void TStore::WriteToXML(TXMLNode *&DataNode)
{
    TDgmShape::WriteToXML(DataNode);
    TXMLNode *e = DataNode;
    e->CreateChildNodeNameBoolValue("DataControl", fDataControl);
    e->CreateChildNodeNameIntValue("BorderType", fBorderType);
    WriteNamesToXML(e);
}

void TStore::ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode)
{
    if (!DataNode) {
        TNode::ReadFromXML(NodeName, DataNode);
        return;
    }
    // The border type keeps its low eight bits, so 257 would be taken as 1.
    if (NodeName == "DataControl")
        fDataControl = DataNode->GetBoolValue();
    else if (NodeName == "BorderType")
        fBorderType = std::uint8_t(DataNode->GetLongIntValue() & 0xFF);
    else if (!ReadNameKeyFromXML(NodeName, DataNode))
        TNode::ReadFromXML(NodeName, DataNode);
}
