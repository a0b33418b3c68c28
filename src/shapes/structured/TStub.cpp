/*
 * Keeps, draws and stores a shape shown as an oval with an optional number inside. The oval lies
 * in fStubRect, a rectangle separate from the extent given to IStub, so moving, cloning and both
 * file formats handle it on top of what the base classes do. The binary form depends on field
 * order and the XML form on element names, so in both the reader and the writer must change
 * together.
 */
#include "shapes/structured/TStub.h"

#include "runtime/files/BinaryStream.h"
#include "runtime/files/BlockIO.h"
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

namespace {

// Size of the fixed part ReadFromFile checks for: 2 + 2 bytes for the two numbers and 4 reserved,
// which leaves 8 for the rectangle.
constexpr int kStubRecordBytes = 16;

} // namespace

void TStub::IStub(const SRect &itsExtent)
{
    IShape(itsExtent);
    fBorder = false;
    fLinelst.reset();
    fStubNumber = 0;
    fFanDirection = 0;
}

std::unique_ptr<TDgmShape> TStub::CloneShape() const
{
    std::unique_ptr<TDgmShape> clone = TNode::CloneShape();
    // The cast relies on the base clone having the same dynamic type as this object.
    auto &stub = static_cast<TStub &>(*clone);
    stub.fStubNumber = fStubNumber;
    stub.fFanDirection = fFanDirection;
    stub.fStubRect = fStubRect;
    return clone;
}

void TStub::Move(SPoint delta)
{
    TDgmShape::Move(delta);
    // Without this the oval would stay behind while the rest of the shape moves.
    MoveRect(fStubRect, delta.X, delta.Y);
}

void TStub::Draw()
{
    if (!CurrentCanvas)
        return;
    Canvas &c = *CurrentCanvas;
    PaintOvalZoomed(fStubRect, BodyFillColor(*this));
    if (ColorDrawing) {
        c.Pen.Color = fColor;
        c.Font.Color = fColor;
    }
    if (fStubNumber != 0) {
        SRect inner = fStubRect;
        ShrinkRect(inner, 2, 2);
        // A clear brush keeps the text background from covering the fill painted above.
        c.Brush.Style = BrushStyle::Clear;
        DrawTextInRect(std::to_string(fStubNumber), inner, kJustifyCentre, true);
    }
    FrameOvalOnly(fStubRect);
    c.Pen.Color = 0;
}

void TStub::DrawOutline()
{
    if (!CurrentCanvas)
        return;
    Canvas &c = *CurrentCanvas;
    c.Pen.Color = fColor;
    FrameOvalOnly(fStubRect);
    c.Pen.Color = 0;
}

void TStub::Document()
{
    TDgmShape::Document();
    ReportIntLine(kwNumber, fStubNumber);
    if (CurrentDocumentVerbose())
        ReportKeywordLine(kwStubRectangle, RectValueText(fStubRect));
}

void TStub::WriteToFile(BinaryStream &aFile)
{
    TDgmShape::WriteToFile(aFile);
    aFile.writeInt16(fStubNumber);
    aFile.writeInt16(fFanDirection);
    // Holds the place of the four bytes the reader skips; dropping it would shift the rectangle
    // and the list.
    aFile.writeInt32(0);
    aFile.writeRect(fStubRect);
    WriteTypedBlock(fLinelst, kIDlst, aFile);
}

void TStub::ReadFromFile(BinaryStream &aFile)
{
    TDgmShape::ReadFromFile(aFile);
    aFile.requireBytes(kStubRecordBytes);
    fStubNumber = aFile.readInt16();
    fFanDirection = aFile.readInt16();
    (void)aFile.readInt32(); // reserved
    fStubRect = aFile.readRect();
    ReadTypedBlock(fLinelst, kIDlst, aFile);
}

void TStub::WriteToXML(TXMLNode *&DataNode)
{
    TDgmShape::WriteToXML(DataNode);
    // Taken after the base call, which gets the pointer by reference and may change it.
    TXMLNode *e = DataNode;
    e->CreateChildNodeNameIntValue("Number", fStubNumber);
    e->CreateChildNodeNameIntValue("FanDirection", fFanDirection);
    e->CreateChildNodeNameRectValue("Rectangle", fStubRect);
    WriteIDListToXML("LineListIDs", e, fLinelst);
}

void TStub::ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode)
{
    if (!DataNode) {
        TNode::ReadFromXML(NodeName, DataNode);
        return;
    }
    if (NodeName == "Number")
        fStubNumber = DataNode->GetSmallIntValue();
    else if (NodeName == "FanDirection")
        fFanDirection = DataNode->GetSmallIntValue();
    else if (NodeName == "Rectangle")
        fStubRect = DataNode->GetRectValue();
    else if (NodeName == "LineListIDs")
        ReadIDListFromXML(DataNode, fLinelst);
    else
        TNode::ReadFromXML(NodeName, DataNode);
}
