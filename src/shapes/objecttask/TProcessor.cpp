/*
 * Draws, resizes, reports and stores two kinds of named box that may carry an icon: a device, and
 * a processor that can also be a UML node with a child diagram. Drawing passes one rectangle
 * along, from the painted face to the text area to the icon's place, so the order of the steps
 * decides where things land. The binary form is a base record, a small fixed record and the name
 * blocks, read back in the same order. Processor files before version 744 lack the explosion
 * fields and have their own reader. XML nodes are matched by name, and unknown ones are passed to
 * the base class.
 */
#include "shapes/objecttask/TTask.h"

#include "app/options/AppOptions.h"
#include "runtime/files/BinaryStream.h"
#include "runtime/files/BlockIO.h"
#include "runtime/records/CodeTables.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/Geometry.h"
#include "runtime/draw/Palette.h"
#include "runtime/draw/TextDrawing.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/classes/ClassShapeSupport.h"
#include "shapes/common/ShapeDecorations.h"
#include "shapes/base/ShapeDrawing.h"
#include "shapes/common/ShapeImages.h"
#include "shapes/importlang/ImportTerms.h"
#include "shapes/importlang/ImportWriter.h"
#include "shapes/objecttask/ObjectTaskSupport.h"
#include "shapes/storage/XmlLists.h"
#include "shapes/storage/XmlValues.h"
#include "shapes/structured/StructuredDrawing.h"
#include "shapes/structured/TStore.h"

#include <array>

using namespace objecttask;

namespace {

// Used for the shadow, the face and the frame alike; a different value in one of them would leave
// the frame off the painted edge.
constexpr std::int16_t kProcessorCorner = 25;
constexpr int kMinDeviceSide = 27;
// A 16-bit icon number, the border flag and a filler byte.
constexpr int kDeviceRecordBytes = 4;
// Icon number (2), border and UML flags (1 + 1), explosion type (2) and child diagram (2). The old
// record ends after the flags, which leaves 4.
constexpr int kProcessorRecordBytes = 8;
constexpr int kOldProcessorRecordBytes = 4;
// Processors before this version kept no explosion type and child diagram.
constexpr std::int16_t kVersionWithProcessorExplosion = 744;

// Icon and border report lines of devices and processors.
void documentIconAndBorder(const TNode &node)
{
    // The defaults are no icon and a visible border, so a node that has both adds no lines unless
    // the report is verbose.
    const bool verbose = CurrentDocumentVerbose();
    if (verbose || node.fIconNum != 0) {
        ReportIntLine(kwIcon, node.fIconNum);
        if (node.fIsLargeIcon)
            ReportKeywordLine(kwLargeIcon, BoolWordText(true));
    }
    if (verbose || !node.fBorder)
        ReportWordLine(kwBorder, node.fBorder ? pwBorderOn : pwBorderOff);
}

// The box of a device or a processor that is not a UML node: a shadow in the shape's colour and
// the face in the fill colour, square or rounded. Gives the face.
SRect shadowedFace(const TDgmShape &shape, bool rounded)
{
    SRect r = shape.fExtentRect;
    ShrinkRect(r, 2, 2);
    MoveRect(r, 1, -1);
    // The lambda holds r by reference, so each call paints the rectangle where it stands at that
    // moment. The moves between the calls are what separate the shadow from the face.
    auto paint = [&](SystemColor color) {
        if (rounded)
            PaintRoundRectZoomed(r, kProcessorCorner, kProcessorCorner, color);
        else
            PaintRectZoomed(r, color);
    };
    paint(InkColor(shape.fColor));
    // The shadow was painted one unit right and one up from the shrunk rectangle; this move puts
    // the face one left and one down from it. Painted second, the face covers all of the shadow
    // but a strip along the top and right.
    MoveRect(r, -2, 2);
    paint(BodyFillColor(shape));
    return r;
}

// With an icon the name stands below it; T then becomes the icon's place.
void nameBelowIcon(const TNode &node, const std::string &name, const SRect &R, SRect &T)
{
    // The distance from the top of R to the name: 4 units of margin plus 64 for a large icon or 32
    // for a small one.
    const long drop = node.fIsLargeIcon ? 68 : 36;
    T.Top = Clamp16(R.Top + drop);
    DrawTextInRect(name, T, kJustifyCentre, true);
    // T can change its role only after the text is drawn. For a small icon with R.Top at 100, the
    // name starts at 136 and the icon then gets the band from 104 to 136; left and right stay as
    // they were.
    T.Top = Clamp16(R.Top + 4L);
    T.Bottom = Clamp16(R.Top + drop);
}

} // namespace

// Device ---------------------------------------------------------------------------------------------------

void TDevice::IDevice(const SRect &itsExtent)
{
    INode(itsExtent);
}

std::unique_ptr<TDgmShape> TDevice::CloneShape() const
{
    return TNode::CloneShape();
}

void TDevice::Draw()
{
    // Without a current canvas there is nothing to draw on, and the drawing state is left
    // untouched.
    if (!CurrentCanvas)
        return;
    Canvas &c = *CurrentCanvas;
    ShapeBackgroundColor = NearWhiteColor();
    if (ColorDrawing) {
        c.Pen.Color = fColor;
        c.Font.Color = fColor;
    }
    c.Brush.Style = BrushStyle::Solid;
    // The border can be hidden only when there is an icon to show instead; a device without one is
    // always boxed, so it never vanishes from the diagram.
    const bool boxed = fBorder || fIconNum == 0;
    SRect R = fExtentRect;
    if (boxed)
        R = shadowedFace(*this, false);
    // T starts as the whole face. If there is both a name and an icon, nameBelowIcon narrows it to
    // the icon's band; without a name the icon gets the full rectangle.
    SRect T = R;
    c.Brush.Style = BrushStyle::Clear;
    const std::string name = DisplayName();
    if (!name.empty()) {
        if (fIconNum != 0)
            nameBelowIcon(*this, name, R, T);
        else
            DrawTextInRect(name, T, kJustifyCentre, true);
    }
    if (boxed)
        FrameRectOnly(R);
    if (fIconNum != 0)
        DrawIconInRect(*this, fIconNum, T, false, true);
    // The canvas is shared, so the pen colour is put back to black to keep this shape's colour out
    // of whatever is drawn next.
    c.Pen.Color = 0;
}

void TDevice::Document()
{
    TNode::Document();
    documentIconAndBorder(*this);
}

void TDevice::Resize(SPoint delta, std::int16_t WhichKnob)
{
    // The delta is limited before the base class applies it, with 27 as the smallest side in both
    // directions.
    TNode::Resize(LimitedResizeDelta(fExtentRect, delta, kMinDeviceSide, kMinDeviceSide, kMaxNodeSide), WhichKnob);
}

void TDevice::WriteToFile(BinaryStream &aFile)
{
    TDgmShape::WriteToFile(aFile);
    aFile.writeInt16(fIconNum);
    aFile.writeUInt8(fBorder ? 1 : 0);
    // The filler that completes the four-byte record; ReadFromFile reads it and drops it.
    aFile.writeUInt8(0);
    WriteNameBlocks(aFile);
}

void TDevice::ReadFromFile(BinaryStream &aFile)
{
    TDgmShape::ReadFromFile(aFile);
    // Checks that the whole fixed record is there before any field of it is read.
    aFile.requireBytes(kDeviceRecordBytes);
    fIconNum = CheckedImageNumber(aFile.readInt16());
    fBorder = aFile.readUInt8() != 0;
    (void)aFile.readUInt8(); // filler
    ReadNameBlocks(aFile);
}

void TDevice::WriteToXML(TXMLNode *&DataNode)
{
    TNode::WriteToXML(DataNode);
    TXMLNode *e = DataNode;
    e->CreateChildNodeNameIntValue("IconNumber", fIconNum);
    e->CreateChildNodeNameBoolValue("Border", fBorder);
    e->CreateChildNodeNameValue("DisplayName", DisplayName());
    e->CreateChildNodeNameValue("EntryName", EntryName());
    WriteIDListToXML("LineListIDs", e, fLinelst);
}

void TDevice::ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode)
{
    if (DataNode && NodeName == "IconNumber")
        fIconNum = IconNumberFromXML(DataNode);
    else if (DataNode && NodeName == "Border")
        fBorder = DataNode->GetBoolValue();
    else if (!DataNode || !ReadNameKeyFromXML(NodeName, DataNode))
        TNode::ReadFromXML(NodeName, DataNode);
}

// Processor ------------------------------------------------------------------------------------------------

void TProcessor::IProcessor(const SRect &itsExtent)
{
    IExplodeNode(itsExtent);
    fUMLNode = false;
}

std::unique_ptr<TDgmShape> TProcessor::CloneShape() const
{
    std::unique_ptr<TDgmShape> clone = TExplodeNode::CloneShape();
    // The cast relies on the base clone being a TProcessor. The UML flag is copied here by hand,
    // and a new field of this class would need the same.
    static_cast<TProcessor &>(*clone).fUMLNode = fUMLNode;
    return clone;
}

// Draws one of three forms: a UML box with depth, a rounded face with a shadow, or an icon alone
// when the border is off. The fill comes first, then the name, and last the frame, the child
// diagram mark and the icon, so that these lie over the fill.
void TProcessor::Draw()
{
    if (!CurrentCanvas)
        return;
    Canvas &c = *CurrentCanvas;
    ShapeBackgroundColor = NearWhiteColor();
    SRect R = fExtentRect;
    if (ColorDrawing) {
        c.Pen.Color = fColor;
        c.Font.Color = fColor;
    }
    c.Brush.Style = BrushStyle::Solid;
    const SystemColor fill = BodyFillColor(*this);
    const bool icon = fIconNum != 0;
    SRect K;
    if (fUMLNode) {
        // K becomes the back face, up and to the right, and R the front face, 6 units left of it
        // and 6 below. With K's top left corner at (20, 10), R's is at (14, 16).
        ShrinkRect(R, 4, 4);
        MoveRect(R, 4, -4);
        K = R;
        MoveRect(R, -6, 6);
        // The joint silhouette of both faces, so one polygon fills the front, top and right sides
        // together. The pen is cleared for it, as the edges are drawn separately below, and its
        // style is put back afterwards.
        const std::array<SPoint, 6> outline{{{R.Left, R.Bottom},
                                             {R.Right, R.Bottom},
                                             {K.Right, K.Bottom},
                                             {K.Right, K.Top},
                                             {K.Left, K.Top},
                                             {R.Left, R.Top}}};
        const PenStyle keepPen = c.Pen.Style;
        c.Pen.Style = PenStyle::Clear;
        c.Brush.Style = BrushStyle::Solid;
        c.Brush.Color = fill;
        PolygonWithCurrentBrush(outline);
        c.Pen.Style = keepPen;
        c.Brush.Style = BrushStyle::Clear;
        FrameRectOnly(R);
        PolylineZoomed({{R.Left, R.Top},
                        {K.Left, K.Top},
                        {K.Right, K.Top},
                        {K.Right, Clamp16(K.Bottom - 1L)},
                        {R.Right, Clamp16(R.Bottom - 1L)}});
        // The slanted edge between the front and back top right corners, the one edge that lies
        // inside the silhouette and that the polyline does not cover.
        LineZoomed({R.Right, R.Top}, {K.Right, K.Top});
    } else if (fBorder || !icon) {
        R = shadowedFace(*this, true);
    }

    SRect T = R;
    // The inset keeps the text off the frame. An icon without a border has no frame, so it keeps
    // the full extent.
    if (fBorder || fUMLNode || !icon)
        ShrinkRect(T, 5, 5);
    c.Brush.Style = BrushStyle::Clear;
    const std::string name = DisplayName();
    if (!name.empty()) {
        if (fUMLNode) {
            // Starts with no size at the text corner and is measured by WrappedExtent for the
            // width of T. The larger bottom wins: if T ends at 60 and the wrapped name needs 75,
            // the text area runs to 75 and the name continues below the box instead of being cut.
            SRect fitted{T.Left, T.Top, T.Left, T.Top};
            classshapes::WrappedExtent(name, fitted, long(T.Right) - T.Left);
            fitted.Top = T.Top;
            fitted.Bottom = std::max(fitted.Bottom, T.Bottom);
            fitted.Right = T.Right;
            DrawTextInRect(name, fitted, kJustifyLeft, true);
        } else if (icon) {
            nameBelowIcon(*this, name, R, T);
        } else {
            DrawTextInRect(name, T, kJustifyCentre, true);
        }
    }

    const SystemColor ink = InkColor(fColor);
    if (fUMLNode) {
        // The front frame was already drawn with the box; drawn again after the name, it lies over
        // any text that crosses it.
        FrameRectOnly(R);
        if (fExplosionType == kTaskExplosion)
            DrawChildDiagramIndicator(R, 8, ink);
        // A UML node does not use nameBelowIcon, so T is still the text area. The icon gets a
        // fixed 32 by 32 place, 16 units below the top of T and at its left edge.
        if (icon)
            DrawIconInRect(*this, fIconNum, RectLTRB(T.Left, T.Top + 16L, T.Left + 32L, T.Top + 48L), false, true);
    } else {
        if (fBorder || !icon)
            FrameRoundRectOnly(R, kProcessorCorner, kProcessorCorner);
        if (fExplosionType == kTaskExplosion)
            DrawChildDiagramIndicator(R, 10, ink);
        if (icon)
            DrawIconInRect(*this, fIconNum, T, false, true);
    }
    c.Pen.Color = 0;
}

void TProcessor::Document()
{
    TExplodeNode::Document();
    documentIconAndBorder(*this);
    // An ordinary processor is the default, so its word appears only in a verbose report.
    if (CurrentDocumentVerbose() || fUMLNode)
        ReportWordLine(kwCharacteristics, fUMLNode ? pwUML : pwProcessor);
}

void TProcessor::Resize(SPoint delta, std::int16_t WhichKnob)
{
    TExplodeNode::Resize(LimitedResizeDelta(fExtentRect, delta, kMinDeviceSide, kMinDeviceSide, kMaxNodeSide),
                         WhichKnob);
}

void TProcessor::WriteToFile(BinaryStream &aFile)
{
    WriteToFileForVersion(aFile, ProgramVersion);
}

// Versions below 744 get the four-byte record, so the explosion type and the child diagram are not
// saved for them; from 744 on the record has eight bytes. The name blocks follow in both cases.
void TProcessor::WriteToFileForVersion(BinaryStream &aFile, std::int16_t version)
{
    classshapes::WriteShapeBaseForVersion(*this, aFile, version);
    aFile.writeInt16(fIconNum);
    aFile.writeUInt8(fBorder ? 1 : 0);
    aFile.writeUInt8(fUMLNode ? 1 : 0);
    if (version >= kVersionWithProcessorExplosion) {
        aFile.writeInt16(fExplosionType);
        aFile.writeInt16(fChildDgm);
    }
    WriteNameBlocks(aFile);
}

void TProcessor::ReadFromFile(BinaryStream &aFile)
{
    // The choice must be made before anything is read, since both readers begin with the base
    // record.
    if (DocumentFileVersion < kVersionWithProcessorExplosion) {
        ReadFromFile740(aFile);
        return;
    }
    TDgmShape::ReadFromFile(aFile);
    aFile.requireBytes(kProcessorRecordBytes);
    fIconNum = CheckedImageNumber(aFile.readInt16());
    fBorder = aFile.readUInt8() != 0;
    fUMLNode = aFile.readUInt8() != 0;
    fExplosionType = aFile.readInt16();
    fChildDgm = aFile.readInt16();
    ReadNameBlocks(aFile);
}

// Leaves fExplosionType and fChildDgm as they were set up before the read, because the old record
// has no values for them.
void TProcessor::ReadFromFile740(BinaryStream &aFile)
{
    TDgmShape::ReadFromFile(aFile);
    aFile.requireBytes(kOldProcessorRecordBytes);
    fIconNum = CheckedImageNumber(aFile.readInt16());
    fBorder = aFile.readUInt8() != 0;
    fUMLNode = aFile.readUInt8() != 0;
    ReadNameBlocks(aFile);
}

void TProcessor::WriteToXML(TXMLNode *&DataNode)
{
    TExplodeNode::WriteToXML(DataNode);
    TXMLNode *e = DataNode;
    // The explosion type and child diagram are stored without a version test, unlike in the binary
    // record.
    e->CreateChildNodeNameIntValue("ExplosionType", fExplosionType);
    e->CreateChildNodeNameIntValue("ChildDiagramID", fChildDgm);
    e->CreateChildNodeNameIntValue("IconNumber", fIconNum);
    e->CreateChildNodeNameBoolValue("Border", fBorder);
    e->CreateChildNodeNameBoolValue("UMLNode", fUMLNode);
    e->CreateChildNodeNameValue("DisplayName", DisplayName());
    e->CreateChildNodeNameValue("EntryName", EntryName());
    WriteIDListToXML("LineListIDs", e, fLinelst);
}

void TProcessor::ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode)
{
    if (DataNode && NodeName == "ExplosionType")
        fExplosionType = DataNode->GetSmallIntValue();
    else if (DataNode && NodeName == "ChildDiagramID")
        fChildDgm = DataNode->GetSmallIntValue();
    else if (DataNode && NodeName == "IconNumber")
        fIconNum = IconNumberFromXML(DataNode);
    else if (DataNode && NodeName == "Border")
        fBorder = DataNode->GetBoolValue();
    else if (DataNode && NodeName == "UMLNode")
        fUMLNode = DataNode->GetBoolValue();
    else if (!DataNode || !ReadNameKeyFromXML(NodeName, DataNode))
        TExplodeNode::ReadFromXML(NodeName, DataNode);
}
