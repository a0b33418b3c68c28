/*
 * Draws, resizes and stores a subdiagram box whose look depends on fStyle. The tab and body
 * rectangles are worked out from fExtentRect on demand, so drawing follows a resize with no cached
 * layout to refresh. Draw paints the frames for the style first, then fits stereotype, number and
 * name into the space left. The binary and XML forms each pair a writer with a reader; the binary
 * pair depends on an identical field order, the XML pair on identical key names.
 */
#include "shapes/classes/TPageShape.h"
#include "platform/CharacterReferences.h"

#include "runtime/files/BinaryStream.h"
#include "runtime/files/BlockIO.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/Geometry.h"
#include "runtime/draw/TextDrawing.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/classes/ClassShapeSupport.h"
#include "shapes/base/ShapeDrawing.h"
#include "shapes/importlang/ImportTerms.h"
#include "shapes/importlang/ImportWriter.h"
#include "shapes/storage/RecordBytes.h"
#include "shapes/storage/XmlLists.h"

#include <array>

using namespace classshapes;
using namespace recordbytes;

namespace {

// Four 16-bit fields: number, explosion type, child diagram and style. The older record ends
// before the style, hence 6 bytes.
constexpr int kRecordBytes = 8;
constexpr int kOldRecordBytes = 6;
constexpr long kMinSize = 36;
constexpr SystemColor kWhite = 0xFFFFFF;

// Leaves the brush solid and in the fill colour, so a caller that needs the earlier brush must
// save it first, as Draw does.
void fillAndFrame(const SRect &r, SystemColor fill, bool oval = false)
{
    Canvas &c = *CurrentCanvas;
    c.Brush.Style = BrushStyle::Solid;
    c.Brush.Color = fill;
    if (oval)
        FrameOvalZoomed(r);
    else
        FrameRectZoomed(r);
}

// Returns 0 for a value outside the four styles. Both readers store the style unchecked, so such a
// value can arrive here, and Document then leaves the line out.
MessageNumber styleWord(std::int16_t style)
{
    switch (style) {
    case kSubdiagramStandard:
        return pwStandard;
    case kSubdiagramPackage:
        return pwPackage;
    case kSubdiagramAggregate:
        return pwAggregate;
    case kSubdiagramComponent:
        return pwComponent;
    default:
        return 0;
    }
}

} // namespace

void TPageShape::IPage(const SRect &itsExtent)
{
    IExplodeNode(itsExtent);
    fStyle = kSubdiagramStandard;
}

// The cast requires the base clone to be a TPageShape already; only the style is added here.
std::unique_ptr<TDgmShape> TPageShape::CloneShape() const
{
    std::unique_ptr<TDgmShape> clone = TExplodeNode::CloneShape();
    static_cast<TPageShape &>(*clone).fStyle = fStyle;
    return clone; // the stereotype is copied with the base fields
}

std::string TPageShape::Name(bool) const
{
    return EntryName();
}

// The tab takes a third of the width plus 20: a shape 120 wide gets a tab of 60, and one at the
// minimum of 36 gets 32, still inside the extent. The aggregate tab is taller because it holds the
// name as well as the number and stereotype.
SRect TPageShape::CalcTabRect() const
{
    const SRect &e = fExtentRect;
    const long width = long(e.Right) - e.Left;
    return rectLTRB(e.Left, e.Top, e.Left + width / 3 + 20, e.Top + (fStyle == kSubdiagramAggregate ? 26L : 12L));
}

// The body starts one unit above the tab's bottom so that the two frames overlap instead of
// leaving a double line. With the extent's top at 100, a package tab ends at 112 and the body
// begins at 111. The other styles have no tab and use the whole extent.
SRect TPageShape::CalcBodyRect() const
{
    SRect r = fExtentRect;
    if (fStyle == kSubdiagramPackage || fStyle == kSubdiagramAggregate)
        r.Top = c16(CalcTabRect().Bottom - 1L);
    return r;
}

void TPageShape::Resize(SPoint delta, std::int16_t WhichKnob)
{
    const long width = long(fExtentRect.Right) - fExtentRect.Left;
    const long height = long(fExtentRect.Bottom) - fExtentRect.Top;
    // Each axis is judged alone: at width 40 a delta of -10 would give 30, so X becomes 0 while Y
    // may still change. The sign test lets a shape of width 20 grow by 5 although 25 is still
    // under the minimum.
    if (height + delta.Y < kMinSize && delta.Y < 0)
        delta.Y = 0;
    if (width + delta.X < kMinSize && delta.X < 0)
        delta.X = 0;
    TExplodeNode::Resize(delta, WhichKnob);
}

std::string TPageShape::NumberText() const
{
    if (fNumber == 0)
        return {};
    std::string text = DocumentDiagramNumberPrefix() + std::to_string(fNumber);
    if (fExplosionType != kNoExplosion)
        text += '*';
    return text;
}

void TPageShape::Draw()
{
    if (fInvisible || !CurrentCanvas)
        return;
    Canvas &c = *CurrentCanvas;
    CanvasFontKeeper keepFont;
    // The brush is saved before the first fillAndFrame call, which overwrites its style and
    // colour.
    const BrushStyle keepBrush = c.Brush.Style;
    const SystemColor keepBrushColor = c.Brush.Color;
    if (ColorDrawing) {
        c.Pen.Color = fColor;
        c.Font.Color = fColor;
    }
    const SystemColor fill = ColorDrawing ? ShapeFillColor(*this) : kWhite;
    const SRect E = fExtentRect;
    SRect R = E;
    switch (fStyle) {
    case kSubdiagramPackage:
    case kSubdiagramAggregate:
        fillAndFrame(CalcTabRect(), fill);
        fillAndFrame(CalcBodyRect(), fill);
        // From here R is the area for text: the body of a package, but the tab of an aggregate,
        // whose body stays empty.
        R = fStyle == kSubdiagramPackage ? CalcBodyRect() : CalcTabRect();
        {
            const std::int16_t inset = ZoomLevel < kDefaultZoomLevel ? 1 : 2;
            ShrinkRect(R, inset, inset);
        }
        break;
    case kSubdiagramComponent: {
        SRect page = E;
        // The page is moved 4 to the right so that the three marks, drawn after it, straddle its
        // left edge.
        page.Left = c16(page.Left + 4L);
        fillAndFrame(page, fill);
        for (int i = 0; i < 3; ++i) {
            // Marks 6 high start at 4, 13 and 22 below the top, leaving gaps of 3. The last ends
            // at 28, within the minimum height of 36. The first one is an oval.
            const long top = E.Top + 4L + 9L * i;
            fillAndFrame(rectLTRB(E.Left, top, E.Left + 9L, top + 6), fill, i == 0);
        }
        R = E;
        R.Left = c16(R.Left + 9L);
        ShrinkRect(R, 2, 2);
        break;
    }
    // Also reached by an unknown style value, which is therefore drawn as a standard box. The
    // inner frame uses a clear brush to keep the fill beneath it, and the text inset of 6 lies 2
    // inside that frame.
    default: {
        fillAndFrame(E, fill);
        SRect inner = E;
        ShrinkRect(inner, 4, 4);
        c.Brush.Style = BrushStyle::Clear;
        FrameRectZoomed(inner);
        ShrinkRect(R, 6, 6);
        break;
    }
    }
    c.Brush.Style = BrushStyle::Clear;
    const std::string stereotype = GetStereoType();
    const std::string number = NumberText();
    const std::string name = EntryName();
    if (fStyle == kSubdiagramPackage || fStyle == kSubdiagramAggregate || fStyle == kSubdiagramComponent) {
        if (fStyle == kSubdiagramPackage) {
            if (!stereotype.empty())
                DrawTextInRect(stereotype, rectLTRB(R.Left, R.Top, R.Right, R.Top + 12L), kJustifyCentre, true);
            if (!number.empty())
                DrawTextInRect(number, rectLTRB(E.Left, E.Bottom - 25L, E.Right, E.Bottom - 1L), kJustifyCentre, true);
            // The name is measured from the whole body again, with an inset of 6 in place of the
            // smaller one. For a body top of 11 it starts at 17, or at 29 when a stereotype takes
            // the 12 above it.
            R = CalcBodyRect();
            ShrinkRect(R, 6, 6);
            if (!stereotype.empty())
                R.Top = c16(R.Top + 12L);
            if (!number.empty())
                R.Bottom = c16(R.Bottom - 12L);
            DrawTextInRect(name, R, kJustifyCentre, true);
        } else {
            const std::string first = number.empty() ? stereotype : number + " " + stereotype;
            const std::int16_t just = fStyle == kSubdiagramAggregate ? kJustifyCentre : kJustifyLeft;
            // Number and stereotype joined are at least two characters long, so the comparison
            // with one space matters only for a stereotype that is a single space and has no
            // number.
            if (!first.empty() && first != " ") {
                DrawTextInRect(first, rectLTRB(R.Left, R.Top, R.Right, R.Top + 12L), just, true);
                R.Top = c16(R.Top + 12L);
            }
            DrawTextInRect(name, R, just, true);
        }
    } else {
        if (!stereotype.empty())
            DrawTextInRect(stereotype, rectLTRB(R.Left, R.Top, R.Right, R.Top + 12L), kJustifyCentre, true);
        if (!number.empty())
            DrawTextInRect(number, rectLTRB(E.Left, E.Bottom - 25L, E.Right, E.Bottom - 1L), kJustifyCentre, true);
        R = E;
        ShrinkRect(R, 6, 6);
        if (!stereotype.empty())
            R.Top = c16(R.Top + 12L);
        if (!number.empty())
            R.Bottom = c16(R.Bottom - 12L);
        DrawTextInRect(name, R, kJustifyCentre, true);
    }
    c.Brush.Style = keepBrush;
    c.Brush.Color = keepBrushColor;
    // Pen and font colour go back to 0, not to their values on entry; only the brush is put back
    // as it was.
    c.Pen.Color = 0;
    c.Font.Color = 0;
}

// Stored forms ---------------------------------------------------------------------------------------

void TPageShape::Document()
{
    TExplodeNode::Document();
    const bool verbose = CurrentDocumentVerbose();
    const std::string stereotype = StereoTypeText();
    if (verbose || !stereotype.empty())
        ReportQuotedLine(kwStereoType, stereotype);
    // The standard style is implied when no line is written, so it is reported only in verbose
    // mode.
    if (verbose || fStyle != kSubdiagramStandard) {
        if (const MessageNumber word = styleWord(fStyle))
            ReportWordLine(kwSubdiagramStyle, word);
    }
}

void TPageShape::WriteToFile(BinaryStream &aFile)
{
    // Calls TDgmShape directly, passing over TExplodeNode, because the number, explosion type and
    // child diagram are written in this record. ReadFromFile skips the same level, and the two
    // must stay in step.
    TDgmShape::WriteToFile(aFile);
    std::array<std::uint8_t, kRecordBytes> b{};
    putBe16(&b[0], fNumber);
    putBe16(&b[2], fExplosionType);
    putBe16(&b[4], fChildDgm);
    putBe16(&b[6], fStyle);
    aFile.writeBytes(b.data(), kRecordBytes);
    WriteNameBlocks(aFile);
    WriteTypedBlock(fStereoType, kStrBlock, aFile);
}

void TPageShape::ReadFromFile(BinaryStream &aFile)
{
    TDgmShape::ReadFromFile(aFile);
    // Files before version 610 have neither the style field nor the stereotype block; reading
    // either would consume bytes that belong to the next item.
    const bool current = DocumentFileVersion >= 610;
    const int bytes = current ? kRecordBytes : kOldRecordBytes;
    std::array<std::uint8_t, kRecordBytes> b{};
    aFile.requireBytes(bytes);
    aFile.readBytes(b.data(), bytes);
    fNumber = be16(&b[0]);
    fExplosionType = be16(&b[2]);
    fChildDgm = be16(&b[4]);
    // The explicit default matters: the zeroed buffer would otherwise give style 0, which is none
    // of the four.
    fStyle = current ? be16(&b[6]) : kSubdiagramStandard;
    ReadNameBlocks(aFile);
    if (current)
        ReadTypedBlock(fStereoType, kStrBlock, aFile);
    else
        fStereoType.reset();
}

void TPageShape::WriteToXML(TXMLNode *&DataNode)
{
    TDgmShape::WriteToXML(DataNode);
    TXMLNode *e = DataNode;
    e->CreateChildNodeNameIntValue("Number", fNumber);
    e->CreateChildNodeNameIntValue("ExplosionType", fExplosionType);
    e->CreateChildNodeNameIntValue("ChildDiagramID", fChildDgm);
    e->CreateChildNodeNameIntValue("Style", fStyle);
    WriteNamesToXML(e);
    e->CreateChildNodeNameValue("Stereotype", StereoTypeText());
}

void TPageShape::ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode)
{
    // Handles one key per call. Keys not matched here are offered to the name reader and then to
    // the base class, so a new key needs a branch before those two.
    if (!DataNode) {
        TExplodeNode::ReadFromXML(NodeName, DataNode);
        return;
    }
    if (NodeName == "Number")
        fNumber = DataNode->GetSmallIntValue();
    else if (NodeName == "ExplosionType")
        fExplosionType = DataNode->GetSmallIntValue();
    else if (NodeName == "ChildDiagramID")
        fChildDgm = DataNode->GetSmallIntValue();
    else if (NodeName == "Style")
        fStyle = DataNode->GetSmallIntValue();
    else if (NodeName == "Stereotype")
        SetStereoType(platform::cutCp1252(DataNode->GetValue(), 255));
    else if (!ReadNameKeyFromXML(NodeName, DataNode))
        TExplodeNode::ReadFromXML(NodeName, DataNode);
}
