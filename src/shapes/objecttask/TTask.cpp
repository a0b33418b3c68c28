/*
 * Implements four node kinds: a task, an ISR, a simple module and a resource, each with its
 * drawing, report lines, binary record and XML nodes. The first three build on TExplodeNode and
 * share one pair of helpers for their binary blocks, while the resource builds on TNode and uses
 * the name block methods. Each Draw sets the pen, fills the body, writes the name, draws the frame
 * and then resets the shared canvas state. The binary blocks have no names of their own, so each
 * reader must follow its writer step by step.
 */
#include "shapes/objecttask/TTask.h"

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
#include "shapes/importlang/ImportVocabulary.h"
#include "shapes/importlang/ImportWriter.h"
#include "shapes/objecttask/ObjectTaskSupport.h"
#include "shapes/storage/XmlLists.h"
#include "shapes/structured/StructuredDrawing.h"
#include "shapes/structured/TStore.h"

#include <array>
#include <cmath>
#include <cstdlib>

using namespace objecttask;

namespace {

constexpr std::int16_t kTaskCorner = 15;
constexpr std::int16_t kModuleCorner = 25;
// The smallest height that TISR::Resize accepts.
constexpr int kMinISR = 36;
constexpr SystemColor kWhite = 0xFFFFFF;

// The blocks task and ISR keep after their base record, in this order.
void writeExplodeNodeBlocks(TExplodeNode &node, BinaryStream &aFile, bool displayFirst)
{
    // Task and ISR put the entry name first, the simple module the display name. Each class must
    // pass the same flag when writing and reading, or the two names come back exchanged.
    WriteTypedBlock(displayFirst ? node.fDisplayName : node.fEntryName, kStrBlock, aFile);
    WriteTypedBlock(displayFirst ? node.fEntryName : node.fDisplayName, kStrBlock, aFile);
    WriteTypedBlock(node.fLinelst, kIDlst, aFile);
    WriteTypedBlock(node.fFileName, kStrBlock, aFile);
    WriteTypedBlock(node.fKey, kStrBlock, aFile);
}

// The mirror of writeExplodeNodeBlocks; a block added to one must be added to the other at the
// same place.
void readExplodeNodeBlocks(TExplodeNode &node, BinaryStream &aFile, bool displayFirst)
{
    ReadTypedBlock(displayFirst ? node.fDisplayName : node.fEntryName, kStrBlock, aFile);
    ReadTypedBlock(displayFirst ? node.fEntryName : node.fDisplayName, kStrBlock, aFile);
    ReadTypedBlock(node.fLinelst, kIDlst, aFile);
    ReadTypedBlock(node.fFileName, kStrBlock, aFile);
    ReadTypedBlock(node.fKey, kStrBlock, aFile);
}

// Uses CurrentCanvas without a test, so each Draw checks the canvas before calling it. When colour
// drawing is off, the pen and font colours stay as they are.
void preparePen(const TDgmShape &shape)
{
    if (ColorDrawing) {
        CurrentCanvas->Pen.Color = shape.fColor;
        CurrentCanvas->Font.Color = shape.fColor;
    }
}

void centredName(const std::string &name, const SRect &r)
{
    if (name.empty())
        return;
    // With a clear brush the text leaves the body's fill visible behind it. An empty name returns
    // earlier and leaves the brush alone.
    CurrentCanvas->Brush.Style = BrushStyle::Clear;
    DrawTextInRect(name, r, kJustifyCentre, true);
}

// Ordered by style number: the entry at index 0 belongs to style 1. The style is saved as a
// number, so moving an entry would change the word reported for existing resources.
constexpr std::array<MessageNumber, 9> kResourceWords{pwFlag,    pwSemaphore, pwQueue, pwMailbox,  pwInPort,
                                                      pwOutPort, pwInOutPort, pwLock,  pwInterface};

// The glyph coordinates are computed as long and clamped to 16 bits here, so a resource near the
// edge of the coordinate range cannot wrap round to the other side.
void glyphLine(long x1, long y1, long x2, long y2)
{
    LineZoomed({Clamp16(x1), Clamp16(y1)}, {Clamp16(x2), Clamp16(y2)});
}

void glyphBar(long l, long t, long r, long b, SystemColor color)
{
    PaintRectZoomed(RectLTRB(l, t, r, b), color);
}

// The glyph of a resource style near the top of the resource.
void drawResourceGlyph(std::int16_t style, long x, long top, SystemColor ink)
{
    // All glyphs but the interface circle are laid out from y, 3 units below the top edge. The
    // lowest points, those of the flag and the semaphore, are at y + 18, which is top + 21,
    // exactly where TResource::Draw starts the text.
    const long y = top + 3;
    switch (style) {
    case kFlagResource:
        // A pole 15 units high with a 9 by 9 frame at its upper end.
        glyphLine(x - 3, y + 3, x - 3, y + 18);
        FrameRectOnly(RectLTRB(x - 3, y + 3, x + 6, y + 12));
        break;
    case kSemaphoreResource:
        // A pole with two slanted lines that meet at (x + 6, y + 6), forming a pennant.
        glyphLine(x - 3, y, x - 3, y + 18);
        glyphLine(x - 3, y, x + 6, y + 6);
        glyphLine(x + 6, y + 6, x - 3, y + 12);
        break;
    case kQueueResource:
        // Two horizontal rails joined by two uprights; the mailbox below has shorter rails and a
        // single upright.
        glyphLine(x - 3, y + 3, x + 6, y + 3);
        glyphLine(x - 3, y + 15, x + 6, y + 15);
        glyphLine(x, y + 3, x, y + 15);
        glyphLine(x + 3, y + 3, x + 3, y + 15);
        break;
    case kMailboxResource:
        glyphLine(x - 3, y + 3, x + 3, y + 3);
        glyphLine(x - 3, y + 15, x + 3, y + 15);
        glyphLine(x, y + 3, x, y + 15);
        break;
    case kInPortResource:
        // A solid bar on the right and an arrow whose head touches it at x + 6, so it points at
        // the bar.
        glyphBar(x + 6, y + 3, x + 9, y + 15, ink);
        glyphLine(x - 9, y + 9, x + 6, y + 9);
        glyphLine(x + 6, y + 9, x + 3, y + 6);
        glyphLine(x + 6, y + 9, x + 3, y + 12);
        break;
    case kOutPortResource:
        // The same bar and shaft as for the in port, but with the head at the far end, x - 9, so
        // the arrow points away from the bar.
        glyphBar(x + 6, y + 3, x + 9, y + 15, ink);
        glyphLine(x + 6, y + 9, x - 9, y + 9);
        glyphLine(x - 9, y + 9, x - 6, y + 6);
        glyphLine(x - 9, y + 9, x - 6, y + 12);
        break;
    case kInOutPortResource:
        // Both arrows at once, moved apart to fit: the one at y + 6 points at the bar, the one at
        // y + 12 away from it.
        glyphBar(x + 6, y + 3, x + 9, y + 15, ink);
        glyphLine(x - 9, y + 6, x + 6, y + 6);
        glyphLine(x + 6, y + 6, x + 3, y + 3);
        glyphLine(x + 6, y + 6, x + 3, y + 9);
        glyphLine(x + 6, y + 12, x - 9, y + 12);
        glyphLine(x - 9, y + 12, x - 6, y + 9);
        glyphLine(x - 9, y + 12, x - 6, y + 15);
        break;
    case kLockResource:
        // A ring, a shaft to its right and a small solid block under the shaft's end, which
        // together look like a key.
        FrameOvalOnly(RectLTRB(x - 9, y + 6, x - 3, y + 12));
        glyphLine(x - 3, y + 9, x + 9, y + 9);
        glyphBar(x + 6, y + 9, x + 9, y + 12, ink);
        break;
    case kInterfaceResource: {
        // Measured from top, not from y: a circle 12 units across, from top + 4 to top + 16. It is
        // painted white before it is framed, so the body colour does not show inside.
        const SRect circle = RectLTRB(x - 6, top + 4, x + 6, top + 16);
        PaintOvalZoomed(circle, kWhite);
        FrameOvalOnly(circle);
        break;
    }
    default:
        // An unknown style draws no glyph; the rest of the resource is drawn as usual.
        break;
    }
}

} // namespace

// Turns a style from 1 to 9 into its report word and gives 0 for any other number, which
// TResource::Document takes as a sign to leave the line out. Style 3, for example, reads index 2
// and gives pwQueue.
MessageNumber ResourceStyleWord(std::int16_t style)
{
    if (style < 1 || style > std::int16_t(kResourceWords.size()))
        return 0;
    return kResourceWords[std::size_t(style - 1)];
}

// Task -----------------------------------------------------------------------------------------------------

void TTask::ITask(const SRect &itsExtent)
{
    IExplodeNode(itsExtent);
    // Set after IExplodeNode, so that the base initialisation cannot replace it.
    fExplosionType = kDescriptionExplosion;
}

std::unique_ptr<TDgmShape> TTask::CloneShape() const
{
    return TExplodeNode::CloneShape();
}

void TTask::Draw()
{
    if (!CurrentCanvas)
        return;
    preparePen(*this);
    // The fill and the frame use the same corner size, so the outline follows the painted edge.
    PaintRoundRectZoomed(fExtentRect, kTaskCorner, kTaskCorner, BodyFillColor(*this));
    FrameRoundRectOnly(fExtentRect, kTaskCorner, kTaskCorner);
    centredName(DisplayName(), fExtentRect);
    CurrentCanvas->Pen.Color = 0;
}

void TTask::Document()
{
    TExplodeNode::Document();
}

void TTask::Resize(SPoint delta, std::int16_t WhichKnob)
{
    // The limits are applied to the delta first, so the base class works only with the limited
    // change.
    TExplodeNode::Resize(LimitedResizeDelta(fExtentRect, delta, 18, 36, kMaxNodeSide), WhichKnob);
}

void TTask::WriteToFile(BinaryStream &aFile)
{
    TDgmShape::WriteToFile(aFile);
    // False puts the entry name first; ReadFromFile has to pass the same value.
    writeExplodeNodeBlocks(*this, aFile, false);
}

void TTask::ReadFromFile(BinaryStream &aFile)
{
    TDgmShape::ReadFromFile(aFile);
    readExplodeNodeBlocks(*this, aFile, false);
}

void TTask::WriteToXML(TXMLNode *&DataNode)
{
    TExplodeNode::WriteToXML(DataNode);
    TXMLNode *e = DataNode;
    WriteNamesToXML(e);
}

void TTask::ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode)
{
    // A null node, or a name that ReadNameKeyFromXML does not accept, goes to the base class. The
    // task has no XML values of its own to test first.
    if (!DataNode || !ReadNameKeyFromXML(NodeName, DataNode))
        TExplodeNode::ReadFromXML(NodeName, DataNode);
}

// ISR ------------------------------------------------------------------------------------------------------

void TISR::IISR(const SRect &itsExtent)
{
    IExplodeNode(itsExtent);
    fExplosionType = kDescriptionExplosion;
}

std::unique_ptr<TDgmShape> TISR::CloneShape() const
{
    return TExplodeNode::CloneShape();
}

void TISR::Draw()
{
    if (!CurrentCanvas)
        return;
    preparePen(*this);
    PaintOvalZoomed(fExtentRect, BodyFillColor(*this));
    // 0.707 is close to 1 / sqrt(2), which gives the square that fits inside the circle. For a
    // height of 60, 30 * 0.707 = 21.21 is cut to 21, so the name gets a 42 by 42 area around the
    // centre.
    const long half = long(std::trunc((long(fExtentRect.Bottom) - fExtentRect.Top) / 2.0 * 0.707));
    centredName(DisplayName(), RectLTRB(fPos.X - half, fPos.Y - half, fPos.X + half, fPos.Y + half));
    FrameOvalOnly(fExtentRect);
    CurrentCanvas->Pen.Color = 0;
}

void TISR::Document()
{
    TExplodeNode::Document();
}

void TISR::Resize(SPoint delta, std::int16_t)
{
    // The larger movement decides, and on a tie the vertical one; its sign is kept. With a delta
    // of (3, -8), d is -8 and the shape shrinks whichever knob is dragged.
    const std::int16_t d = std::abs(delta.Y) >= std::abs(delta.X) ? delta.Y : delta.X;
    // Every edge moves by d, so the height changes by twice that amount.
    const long height = long(fExtentRect.Bottom) - fExtentRect.Top + 2L * d;
    // A size out of range is refused as a whole, not trimmed to the limit. At height 40, d = -2
    // gives 36 and is accepted, while d = -3 gives 34 and changes nothing.
    if (height < kMinISR || height > kMaxNodeSide)
        return;
    fExtentRect = RectLTRB(long(fExtentRect.Left) - d, long(fExtentRect.Top) - d, long(fExtentRect.Right) + d,
                           long(fExtentRect.Bottom) + d);
    // The extent was set directly, so the centre has to be worked out again; Draw places the name
    // around fPos.
    CalcCenter();
}

void TISR::WriteToFile(BinaryStream &aFile)
{
    TDgmShape::WriteToFile(aFile);
    writeExplodeNodeBlocks(*this, aFile, false);
}

void TISR::ReadFromFile(BinaryStream &aFile)
{
    TDgmShape::ReadFromFile(aFile);
    readExplodeNodeBlocks(*this, aFile, false);
}

void TISR::WriteToXML(TXMLNode *&DataNode)
{
    TExplodeNode::WriteToXML(DataNode);
    TXMLNode *e = DataNode;
    e->CreateChildNodeNameValue("DisplayName", DisplayName());
    e->CreateChildNodeNameValue("EntryName", EntryName());
    WriteIDListToXML("LineListIDs", e, fLinelst);
}

void TISR::ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode)
{
    if (!DataNode || !ReadNameKeyFromXML(NodeName, DataNode))
        TExplodeNode::ReadFromXML(NodeName, DataNode);
}

// Simple module --------------------------------------------------------------------------------------------

void TSimpleModule::ISimpleModule(const SRect &itsExtent)
{
    IExplodeNode(itsExtent);
    fLocalprocedure = false;
    fObjectInstance = false;
}

std::int16_t TSimpleModule::GetDictionaryType() const
{
    // Tested first, so a local procedure gives 0 even when it is also marked as an object
    // instance.
    if (fLocalprocedure)
        return 0;
    return fObjectInstance ? std::int16_t(30) : std::int16_t(2);
}

std::unique_ptr<TDgmShape> TSimpleModule::CloneShape() const
{
    std::unique_ptr<TDgmShape> clone = TExplodeNode::CloneShape();
    // The cast relies on the base clone being a TSimpleModule; the two flags of this class are
    // then copied by hand.
    auto &m = static_cast<TSimpleModule &>(*clone);
    m.fLocalprocedure = fLocalprocedure;
    m.fObjectInstance = fObjectInstance;
    return clone;
}

void TSimpleModule::Draw()
{
    if (!CurrentCanvas)
        return;
    preparePen(*this);
    const SystemColor fill = BodyFillColor(*this);
    if (fObjectInstance)
        PaintRoundRectZoomed(fExtentRect, kModuleCorner, kModuleCorner, fill);
    else
        PaintRectZoomed(fExtentRect, fill);
    centredName(DisplayName(), fExtentRect);
    // The dotted style is set only now, after the fill and the name, so it marks the outline of a
    // local procedure.
    if (fLocalprocedure)
        CurrentCanvas->Pen.Style = PenStyle::Dot;
    if (fObjectInstance)
        FrameRoundRectOnly(fExtentRect, kModuleCorner, kModuleCorner);
    else
        FrameRectOnly(fExtentRect);
    // The pen style may still be dotted here, so resetting the pen colour alone, as the other Draw
    // methods do, would not be enough.
    ResetDrawingState();
}

void TSimpleModule::Document()
{
    TExplodeNode::Document();
    const bool verbose = CurrentDocumentVerbose();
    // Global and procedure are the defaults; their words are written only in a verbose report.
    if (verbose || fLocalprocedure)
        ReportWordLine(kwScopeType, fLocalprocedure ? pwLocal : pwGlobal);
    if (verbose || fObjectInstance)
        ReportWordLine(kwCharacteristics, fObjectInstance ? pwObjectInstance : pwProcedure);
}

void TSimpleModule::WriteToFile(BinaryStream &aFile)
{
    TDgmShape::WriteToFile(aFile);
    // The two flag bytes stand between the base record and the blocks, and the display name comes
    // first among the blocks here. ReadFromFile depends on both.
    aFile.writeUInt8(fLocalprocedure ? 1 : 0);
    aFile.writeUInt8(fObjectInstance ? 1 : 0);
    writeExplodeNodeBlocks(*this, aFile, true);
}

void TSimpleModule::ReadFromFile(BinaryStream &aFile)
{
    TDgmShape::ReadFromFile(aFile);
    aFile.requireBytes(2);
    fLocalprocedure = aFile.readUInt8() != 0;
    fObjectInstance = aFile.readUInt8() != 0;
    readExplodeNodeBlocks(*this, aFile, true);
}

void TSimpleModule::WriteToXML(TXMLNode *&DataNode)
{
    TExplodeNode::WriteToXML(DataNode);
    TXMLNode *e = DataNode;
    e->CreateChildNodeNameBoolValue("LocalProcedure", fLocalprocedure);
    e->CreateChildNodeNameBoolValue("ObjectInstance", fObjectInstance);
    e->CreateChildNodeNameValue("DisplayName", DisplayName());
    e->CreateChildNodeNameValue("EntryName", EntryName());
    WriteIDListToXML("LineListIDs", e, fLinelst);
}

void TSimpleModule::ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode)
{
    if (DataNode && NodeName == "LocalProcedure")
        fLocalprocedure = DataNode->GetBoolValue();
    else if (DataNode && NodeName == "ObjectInstance")
        fObjectInstance = DataNode->GetBoolValue();
    else if (!DataNode || !ReadNameKeyFromXML(NodeName, DataNode))
        TExplodeNode::ReadFromXML(NodeName, DataNode);
}

// Resource -------------------------------------------------------------------------------------------------

void TResource::IResource(const SRect &itsExtent)
{
    INode(itsExtent);
    // A new resource starts as a queue until another style is set or read.
    fResourceStyle = kQueueResource;
}

std::unique_ptr<TDgmShape> TResource::CloneShape() const
{
    std::unique_ptr<TDgmShape> clone = TNode::CloneShape();
    static_cast<TResource &>(*clone).fResourceStyle = fResourceStyle;
    return clone;
}

void TResource::Draw()
{
    if (!CurrentCanvas)
        return;
    preparePen(*this);
    PaintRectZoomed(fExtentRect, BodyFillColor(*this));
    // The glyph is centred on the shape's horizontal position but hangs from its top edge, so
    // making the resource taller does not move it down.
    drawResourceGlyph(fResourceStyle, fPos.X, fExtentRect.Top, InkColor(fColor));
    SRect text = fExtentRect;
    // The name is centred in the space left under the glyph, which ends at most 21 units below the
    // top.
    text.Top = Clamp16(text.Top + 21L);
    centredName(DisplayName(), text);
    FrameRectOnly(fExtentRect);
    CurrentCanvas->Pen.Color = 0;
}

void TResource::Document()
{
    TNode::Document();
    // A style without a word cannot be read back; its line is left out.
    if (const MessageNumber word = ResourceStyleWord(fResourceStyle))
        ReportWordLine(kwResourceStyle, word);
}

void TResource::Resize(SPoint delta, std::int16_t WhichKnob)
{
    // The same minimum of 36 applies in both directions, which leaves some height for the name
    // under the 21 units of the glyph.
    TNode::Resize(LimitedResizeDelta(fExtentRect, delta, 36, 36, kMaxNodeSide), WhichKnob);
}

void TResource::WriteToFile(BinaryStream &aFile)
{
    TDgmShape::WriteToFile(aFile);
    aFile.writeInt16(fResourceStyle);
    WriteNameBlocks(aFile);
}

void TResource::ReadFromFile(BinaryStream &aFile)
{
    TDgmShape::ReadFromFile(aFile);
    aFile.requireBytes(2);
    // The number is kept as stored, without a range check. Code that uses the style must therefore
    // cope with unknown values, as drawResourceGlyph and ResourceStyleWord do.
    fResourceStyle = aFile.readInt16();
    ReadNameBlocks(aFile);
}

void TResource::WriteToXML(TXMLNode *&DataNode)
{
    TNode::WriteToXML(DataNode);
    TXMLNode *e = DataNode;
    e->CreateChildNodeNameIntValue("ResourceStyle", fResourceStyle);
    e->CreateChildNodeNameValue("DisplayName", DisplayName());
    e->CreateChildNodeNameValue("EntryName", EntryName());
    WriteIDListToXML("LineListIDs", e, fLinelst);
}

void TResource::ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode)
{
    // The style travels as a number in XML as well, and it is not range-checked here either.
    if (DataNode && NodeName == "ResourceStyle")
        fResourceStyle = DataNode->GetSmallIntValue();
    else if (!DataNode || !ReadNameKeyFromXML(NodeName, DataNode))
        TNode::ReadFromXML(NodeName, DataNode);
}
