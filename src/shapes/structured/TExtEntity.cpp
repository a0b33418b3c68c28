/*
 * Draws, sizes, reports and stores a node that shows either as a box with a coloured band or as an
 * icon with its name below. The icon number and the border flag together choose the look; drawing,
 * the report and both storage forms work from that pair. The binary record is positional, so its
 * reader takes the fields in the writer's order. The XML reader handles one named element per call
 * and passes on the names it does not know.
 */
#include "shapes/structured/TExtEntity.h"

#include "runtime/files/BinaryStream.h"
#include "runtime/files/BlockIO.h"
#include "runtime/records/CodeTables.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/Geometry.h"
#include "runtime/draw/TextDrawing.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/common/ShapeDecorations.h"
#include "shapes/base/ShapeDrawing.h"
#include "shapes/common/ShapeImages.h"
#include "shapes/importlang/ImportTerms.h"
#include "shapes/importlang/ImportWriter.h"
#include "shapes/storage/XmlLists.h"
#include "shapes/storage/XmlValues.h"
#include "shapes/structured/StructuredDrawing.h"
#include "shapes/structured/TStore.h"

void TExtEntity::IExtEntity(const SRect &itsExtent)
{
    INode(itsExtent);
}

std::unique_ptr<TDgmShape> TExtEntity::CloneShape() const
{
    // The class declares no fields of its own, so there is nothing to copy beyond what the node's
    // clone does.
    return TNode::CloneShape();
}

void TExtEntity::Draw()
{
    if (!CurrentCanvas)
        return;
    Canvas &c = *CurrentCanvas;
    if (ColorDrawing) {
        c.Pen.Color = fColor;
        c.Font.Color = fColor;
    }
    const bool icon = fIconNum != 0;
    // With neither border nor icon the box is still drawn, so the entity keeps a visible shape.
    const bool boxed = fBorder || !icon;
    SRect p = fExtentRect;
    if (boxed) {
        // The band: the box in the shape's colour, then the box's face 4 pixels down and right.
        ShrinkRect(p, 4, 4);
        // The band lies 2 pixels up and left of the shrunken box and the face 2 pixels down and
        // right of it (-2 + 4). From here on p is the face, which the name, frame and icon are
        // placed by.
        MoveRect(p, -2, -2);
        PaintRectZoomed(p, InkColor(fColor));
        MoveRect(p, 4, 4);
        PaintRectZoomed(p, BodyFillColor(*this));
    }
    const std::string name = DisplayName();
    // Without a name the icon gets the whole face; a name narrows this to a fixed square below.
    SRect iconRect = p;
    c.Brush.Style = BrushStyle::Clear;
    if (!name.empty()) {
        if (icon) {
            // The text starts where the icon ends. A large icon runs from 4 to 68 pixels below the
            // top and 32 to either side, so 64 by 64; a small one from 4 to 36, so 32 by 32.
            const long drop = fIsLargeIcon ? 68 : 36, half = fIsLargeIcon ? 32 : 16;
            SRect textRect = p;
            textRect.Top = Clamp16(p.Top + drop);
            DrawTextInRect(name, textRect, kJustifyCentre, true);
            iconRect = {Clamp16(fPos.X - half), Clamp16(p.Top + 4L), Clamp16(fPos.X + half), Clamp16(p.Top + drop)};
        } else {
            DrawTextInRect(name, p, kJustifyCentre, true);
        }
    }
    if (boxed)
        FrameRectOnly(p);
    if (icon)
        DrawIconInRect(*this, fIconNum, iconRect, false, false);
    c.Pen.Color = 0;
}

void TExtEntity::Resize(SPoint delta, std::int16_t WhichKnob)
{
    TDgmShape::Resize(LimitedResizeDelta(fExtentRect, delta, 27, 27, 576), WhichKnob);
}

void TExtEntity::Document()
{
    TDgmShape::Document();
    const bool verbose = CurrentDocumentVerbose();
    if (verbose || fIconNum != 0) {
        ReportIntLine(kwIcon, fIconNum);
        if (fIsLargeIcon)
            ReportKeywordLine(kwLargeIcon, BoolWordText(true));
    }
    // Outside verbose mode a missing border line means that the border is on.
    if (verbose || !fBorder)
        ReportWordLine(kwBorder, fBorder ? pwBorderOn : pwBorderOff);
}

void TExtEntity::WriteToFile(BinaryStream &aFile)
{
    TDgmShape::WriteToFile(aFile);
    aFile.writeInt16(fIconNum);
    aFile.writeUInt8(fBorder ? 1 : 0);
    // Filler that brings the fixed part to the 4 bytes the reader asks for: 2 for the icon, 1 for
    // the border and this one.
    aFile.writeUInt8(0);
    WriteNameBlocks(aFile);
}

void TExtEntity::ReadFromFile(BinaryStream &aFile)
{
    TDgmShape::ReadFromFile(aFile);
    aFile.requireBytes(4);
    // The binary document carries its pictures, so a picture number stays; a number that names no
    // icon or picture slot reads as none.
    fIconNum = CheckedImageNumber(aFile.readInt16());
    fBorder = aFile.readUInt8() != 0;
    (void)aFile.readUInt8(); // filler
    ReadNameBlocks(aFile);
}

void TExtEntity::WriteToXML(TXMLNode *&DataNode)
{
    TDgmShape::WriteToXML(DataNode);
    TXMLNode *e = DataNode;
    e->CreateChildNodeNameIntValue("IconNumber", fIconNum);
    e->CreateChildNodeNameBoolValue("Border", fBorder);
    WriteNamesToXML(e);
}

void TExtEntity::ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode)
{
    // A null node has to leave here, because the branches below read its value.
    if (!DataNode) {
        TNode::ReadFromXML(NodeName, DataNode);
        return;
    }
    if (NodeName == "IconNumber") {
        fIconNum = IconNumberFromXML(DataNode);
    } else if (NodeName == "Border") {
        fBorder = DataNode->GetBoolValue();
    } else if (!ReadNameKeyFromXML(NodeName, DataNode)) {
        TNode::ReadFromXML(NodeName, DataNode);
    }
}
