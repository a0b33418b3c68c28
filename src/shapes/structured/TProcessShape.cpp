/*
 * Draws, resizes, reports and stores the process node of data flow diagrams. In Draw and
 * DrawOutline fMethod picks the notation: Gane-Sarson gives a rounded box whose text area follows
 * from the extent, and other methods give an oval whose text area is fProcTextRect. That rectangle
 * is state of its own beside the extent, so Move shifts it, Resize recomputes it, and cloning and
 * both storage formats carry it along. The binary writer and reader depend on the same field
 * order, while XML values are found by element name.
 */
#include "shapes/structured/TProcessShape.h"

#include "runtime/files/BinaryStream.h"
#include "runtime/files/BlockIO.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/Geometry.h"
#include "runtime/draw/TextDrawing.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/ShapeDrawing.h"
#include "shapes/importlang/ImportTerms.h"
#include "shapes/importlang/ImportWriter.h"
#include "shapes/storage/XmlLists.h"
#include "shapes/structured/StructuredDrawing.h"

#include <cmath>
#include <cstdlib>

namespace {

// Size of the fixed part that ReadFromFile asks for in one go: number 2, control flag 1, filler 1,
// text rectangle 8, then explosion type, child diagram and file number at 2 each, which makes 18.
// It must change together with those fields.
constexpr int kProcessRecordBytes = 18;
constexpr std::int16_t kRoundCorner = 25;
constexpr int kBandHeight = 18;
constexpr int kMinDiameter = 36;
constexpr int kMaxDiameter = 576;

} // namespace

// Leaves fProcTextRect alone; within this file it is Resize that computes it from the extent.
void TProcessShape::IProcessShape(const SRect &itsExtent)
{
    IExplodeNode(itsExtent);
    fNumber = 0;
    fExplosionType = kNoExplosion;
    fDataControl = false;
    SetFileType("MDFD");
}

std::unique_ptr<TDgmShape> TProcessShape::CloneShape() const
{
    std::unique_ptr<TDgmShape> clone = TExplodeNode::CloneShape();
    // The cast relies on the base clone being created as the same class as this object. Only the
    // two fields that this class adds are copied here.
    auto &p = static_cast<TProcessShape &>(*clone);
    p.fDataControl = fDataControl;
    p.fProcTextRect = fProcTextRect;
    return clone;
}

void TProcessShape::Move(SPoint delta)
{
    TDgmShape::Move(delta);
    MoveRect(fProcTextRect, delta.X, delta.Y);
}

// Drawing -------------------------------------------------------------------------------------------

void TProcessShape::Draw()
{
    if (!CurrentCanvas)
        return;
    Canvas &c = *CurrentCanvas;
    const SRect &e = fExtentRect;
    const SystemColor fill = BodyFillColor(*this);
    if (ColorDrawing) {
        c.Pen.Color = fColor;
        c.Font.Color = fColor;
    }
    if (fDataControl)
        c.Pen.Style = PenStyle::Dot;
    SRect textRect;
    if (fMethod == kGaneSarsonMethod) {
        textRect = e;
        // The text area starts below the number band: with e.Top at 100 the dividing line and the
        // top of the text are at 118.
        textRect.Top = Clamp16(e.Top + long(kBandHeight));
        // The fill comes before the frame and the dividing line, which it would otherwise cover.
        PaintRoundRectZoomed(e, kRoundCorner, kRoundCorner, fill);
        FrameRoundRectOnly(e, kRoundCorner, kRoundCorner);
        LineZoomed({e.Left, textRect.Top}, {Clamp16(e.Right - 1L), textRect.Top});
    } else {
        textRect = fProcTextRect;
        PaintOvalZoomed(e, fill);
        FrameOvalOnly(e);
    }
    c.Brush.Style = BrushStyle::Clear;
    if (const std::string name = DisplayName(); !name.empty())
        DrawTextInRect(name, textRect, kJustifyCentre, true);

    // Action DFD shows the entry name in the place where the other notations show the number;
    // fNumber is not drawn there even when the entry name is empty.
    if (fMethod == kActionDFDMethod) {
        const std::string entry = Name(false);
        if (!entry.empty()) {
            const std::int32_t w = UnzoomValue(std::int16_t(TextWidthPadded(entry)));
            DrawShortStringZoomed(fPos.X - w / 2, textRect.Top, entry);
        }
    } else if (fNumber != -1) {
        // A number of -1 means unnumbered and draws nothing, whereas the initial 0 is still drawn.
        const std::string number = NodeNumberText(fNumber, fExplosionType == kDFDExplosion);
        CanvasFontKeeper keep;
        int size = PrinterFontSize(8);
        // The size has to be set before the width is measured, or the number would be centred by
        // the width of another font. With a base size of 8 and a ZoomFactor of 1.5 it becomes 12.
        if (ZoomLevel != kDefaultZoomLevel)
            size = int(std::lround(size * double(ZoomFactor)));
        c.Font.Size = size;
        // The width is measured in the zoomed font, so it is converted back to document units
        // before it is combined with fPos.X; the drawing call applies the zoom itself.
        const std::int32_t w = UnzoomValue(std::int16_t(TextWidthPadded(number)));
        DrawShortStringZoomed(fPos.X - w / 2, textRect.Top, number);
    }
    // Ends the dotted pen of a control process and the colours set above, so that they do not
    // carry over to the next shape.
    ResetDrawingState();
}

void TProcessShape::DrawOutline()
{
    if (!CurrentCanvas)
        return;
    Canvas &c = *CurrentCanvas;
    const SRect &e = fExtentRect;
    c.Pen.Color = fColor;
    if (fMethod == kGaneSarsonMethod) {
        FrameRoundRectOnly(e, kRoundCorner, kRoundCorner);
        LineZoomed({e.Left, Clamp16(e.Top + 9L)}, {Clamp16(e.Right - 1L), Clamp16(e.Top + 9L)});
    } else {
        FrameOvalOnly(e);
    }
    c.Pen.Color = 0;
}

void TProcessShape::Resize(SPoint delta, std::int16_t)
{
    // The component with the larger absolute value wins and keeps its sign; on a tie it is Y. A
    // drag of (10, -4) gives 10, one of (-20, 5) gives -20.
    long d = std::abs(delta.X) > std::abs(delta.Y) ? delta.X : delta.Y;
    // Both top and bottom move by d, hence twice d. A bubble 72 high grows to 92 with d = 10; with
    // d = -20 it would be 32, below the minimum, so d becomes 0 and the extent stays as it is.
    const long height = long(fExtentRect.Bottom) - fExtentRect.Top + 2 * d;
    if (height < kMinDiameter || height > kMaxDiameter)
        d = 0;
    fExtentRect = {Clamp16(fExtentRect.Left - d), Clamp16(fExtentRect.Top - d), Clamp16(fExtentRect.Right + d),
                   Clamp16(fExtentRect.Bottom + d)};
    // The factor 0.707 is about half the square root of two, so f is half the side of the square
    // inscribed in the circle. A width of 92 gives 46 * 0.707 = 32.5, cut to 32. This also runs
    // when the drag was refused, which brings the text rectangle back in line with the extent.
    const long f = long(std::trunc(double((long(fExtentRect.Right) - fExtentRect.Left) / 2) * 0.707));
    // Must come before fPos is read, since the text rectangle is laid around the new centre. With
    // f = 32 it reaches from 23 above the centre to 32 below, the top being lowered by 9.
    CalcCenter();
    const long x = fPos.X, y = fPos.Y;
    fProcTextRect = {Clamp16(x - f), Clamp16(y - f + 9), Clamp16(x + f), Clamp16(y + f)};
}

// Report --------------------------------------------------------------------------------------------

void TProcessShape::Document()
{
    TExplodeNode::Document();
    const bool verbose = CurrentDocumentVerbose();
    // The short report names the type only for a control process, so a missing type line there
    // means a data process.
    if (verbose || fDataControl)
        ReportWordLine(kwType, fDataControl ? pwControl : pwData);
    if (verbose)
        ReportKeywordLine(kwTextRectangle, RectValueText(fProcTextRect));
}

// Binary record -------------------------------------------------------------------------------------

void TProcessShape::WriteToFile(BinaryStream &aFile)
{
    // Calls TDgmShape rather than TExplodeNode, because the node and explosion fields are written
    // right here in this record's own order.
    TDgmShape::WriteToFile(aFile);
    aFile.writeInt16(fNumber);
    aFile.writeUInt8(fDataControl ? 1 : 0);
    aFile.writeUInt8(0);
    aFile.writeRect(fProcTextRect);
    aFile.writeInt16(fExplosionType);
    aFile.writeInt16(fChildDgm);
    aFile.writeInt16(fFileNumber);
    WriteTypedBlock(fEntryName, kStrBlock, aFile);
    WriteTypedBlock(fDisplayName, kStrBlock, aFile);
    WriteTypedBlock(fFileName, kStrBlock, aFile);
    WriteTypedBlock(fKey, kStrBlock, aFile);
    WriteTypedBlock(fLinelst, kIDlst, aFile);
}

void TProcessShape::ReadFromFile(BinaryStream &aFile)
{
    TDgmShape::ReadFromFile(aFile);
    // Covers the fixed part only; the five blocks after it vary in length and are read one by one
    // in the order they were written.
    aFile.requireBytes(kProcessRecordBytes);
    fNumber = aFile.readInt16();
    fDataControl = aFile.readUInt8() != 0;
    (void)aFile.readUInt8(); // filler
    fProcTextRect = aFile.readRect();
    fExplosionType = aFile.readInt16();
    fChildDgm = aFile.readInt16();
    fFileNumber = aFile.readInt16();
    ReadTypedBlock(fEntryName, kStrBlock, aFile);
    ReadTypedBlock(fDisplayName, kStrBlock, aFile);
    ReadTypedBlock(fFileName, kStrBlock, aFile);
    ReadTypedBlock(fKey, kStrBlock, aFile);
    ReadTypedBlock(fLinelst, kIDlst, aFile);
}

// XML -----------------------------------------------------------------------------------------------

void TProcessShape::WriteToXML(TXMLNode *&DataNode)
{
    TDgmShape::WriteToXML(DataNode);
    TXMLNode *e = DataNode;
    e->CreateChildNodeNameIntValue("Number", fNumber);
    e->CreateChildNodeNameBoolValue("DataControl", fDataControl);
    e->CreateChildNodeNameRectValue("TextRectangle", fProcTextRect);
    e->CreateChildNodeNameIntValue("ExplosionType", fExplosionType);
    e->CreateChildNodeNameIntValue("ChildDiagramID", fChildDgm);
    e->CreateChildNodeNameValue("EntryName", EntryName());
    e->CreateChildNodeNameValue("DisplayName", DisplayName());
    e->CreateChildNodeNameValue("FileName", FileName());
    e->CreateChildNodeNameValue("Key", Key());
    WriteIDListToXML("LineListIDs", e, fLinelst);
}

void TProcessShape::ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode)
{
    if (!DataNode) {
        TExplodeNode::ReadFromXML(NodeName, DataNode);
        return;
    }
    // Takes one element per call. Names not matched here go first to the shared name reader and
    // then to the base class, which is also where LineListIDs ends up unless the name reader takes
    // it. File name and key are cut to kShortStringMax characters.
    if (NodeName == "Number")
        fNumber = DataNode->GetSmallIntValue();
    else if (NodeName == "DataControl")
        fDataControl = DataNode->GetBoolValue();
    else if (NodeName == "TextRectangle")
        fProcTextRect = DataNode->GetRectValue();
    else if (NodeName == "ExplosionType")
        fExplosionType = DataNode->GetSmallIntValue();
    else if (NodeName == "ChildDiagramID")
        fChildDgm = DataNode->GetSmallIntValue();
    else if (NodeName == "FileName")
        SetFileName(DataNode->GetValue().substr(0, kShortStringMax));
    else if (NodeName == "Key")
        SetKey(DataNode->GetValue().substr(0, kShortStringMax));
    else if (!ReadNameKeyFromXML(NodeName, DataNode))
        TExplodeNode::ReadFromXML(NodeName, DataNode);
}
