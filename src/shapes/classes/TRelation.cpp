/*
 * Keeps a relationship diamond and the rectangles for its two names, and draws, resizes and stores
 * them. fRelationRect is the master geometry: fPos is derived from it by CalcCenter, and the
 * drawing and text layout code relies on that centre being current. The text rectangles are
 * separate state, set by ResizeToDiamond or AdjustExtentForText, and CalcExtent joins them to the
 * diamond to form fExtentRect. Code that changes fRelationRect must therefore refresh the centre
 * before laying out text or drawing.
 */
#include "shapes/classes/TRelation.h"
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

#include <algorithm>
#include <array>

using namespace classshapes;
using namespace recordbytes;

namespace {

// Three rectangles of 8 bytes each, the inverse flag at offset 24, and a last byte that is written
// as 0 and ignored on reading.
constexpr int kRecordBytes = 26;
constexpr long kMinDiamond = 18;
constexpr long kMaxDiamond = 576;
constexpr SystemColor kWhite = 0xFFFFFF;

// The rectangle a diamond's name is drawn in: its text rectangle, widened about the centre line to
// the name's longest word, which would otherwise be broken inside the word ("CONT" / "AINS").
SRect relationWordRect(const std::string &text, const SRect &r, std::int16_t centreX)
{
    std::int32_t widest = 0;
    std::string word;
    // Runs one step past the last character so that the final word is measured too. A bar
    // separates words just as a space does.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ' ' || text[i] == '|') {
            if (!word.empty())
                widest = std::max(widest, TextWidthPadded(word));
            word.clear();
        } else {
            word += text[i];
        }
    }
    SRect wide = r;
    if (widest > long(r.Right) - r.Left) {
        // The extra 1 makes up for the halving: a word 51 wide gives 26 on each side, 52 in all.
        // Only left and right change, so the height available for the text stays the same.
        const long half = widest / 2 + 1;
        wide.Left = c16(centreX - half);
        wide.Right = c16(centreX + half);
    }
    return wide;
}

// Lists the corners as left, top, right, bottom, which is the order the polygon needs to avoid
// crossing itself. The middle coordinates come from pos, so an outdated centre would skew the
// diamond.
std::vector<QPoint> diamondPoints(const SRect &r, SPoint pos)
{
    std::vector<QPoint> d;
    for (SPoint p : {SPoint{r.Left, pos.Y}, SPoint{pos.X, r.Top}, SPoint{r.Right, pos.Y}, SPoint{pos.X, r.Bottom}}) {
        ZoomPoint(p);
        d.push_back(ToDevice(p.X, p.Y));
    }
    return d;
}

} // namespace

void TRelation::IRelation(const SRect &itsExtent)
{
    INode(itsExtent);
    fInverseRelationName.reset();
    fDisplayName.reset();
    // All three rectangles start as the full extent; the centre can be computed only after
    // fRelationRect is set.
    fRelationRect = itsExtent;
    fTextRect = itsExtent;
    fInverseTextRect = itsExtent;
    CalcCenter();
}

std::unique_ptr<TDgmShape> TRelation::CloneShape() const
{
    std::unique_ptr<TDgmShape> clone = TNode::CloneShape();
    auto &r = static_cast<TRelation &>(*clone);
    r.fTextRect = fTextRect;
    r.fInverseTextRect = fInverseTextRect;
    r.fRelationRect = fRelationRect;
    r.fDisplayInverseRelations = fDisplayInverseRelations;
    r.fInverseRelationName = CopyTypedBlock(fInverseRelationName, kStrBlock);
    return clone;
}

std::string TRelation::InverseName() const
{
    return StrBlockText(fInverseRelationName);
}

void TRelation::SetInverseName(const std::string &name)
{
    // The limit of 200 applies to names set through here, including those from XML; ReadFromFile
    // fills the block directly.
    AssignStrBlock(fInverseRelationName, platform::cutCp1252(name, 200));
}

// Shifts the rectangles this class adds by the same delta as the base, which keeps the names in
// place relative to the diamond.
void TRelation::Move(SPoint delta)
{
    TNode::Move(delta);
    for (SRect *r : {&fRelationRect, &fTextRect, &fInverseTextRect})
        MoveRect(*r, delta.X, delta.Y);
}

// Takes the middle of the diamond, not of fExtentRect, which may reach further to one side because
// of a text rectangle.
void TRelation::CalcCenter()
{
    fPos = {c16((long(fRelationRect.Left) + fRelationRect.Right) / 2),
            c16((long(fRelationRect.Top) + fRelationRect.Bottom) / 2)};
}

// A text rectangle counts only when its name is not empty, so a leftover rectangle cannot enlarge
// the extent. The inverse name counts even while fDisplayInverseRelations is off.
void TRelation::CalcExtent()
{
    fExtentRect = fRelationRect;
    if (!EntryName().empty())
        AddToExtent(fTextRect);
    if (!InverseName().empty())
        AddToExtent(fInverseTextRect);
    CalcCenter();
}

// The delta is applied to both opposite sides, so the size changes by twice its value and the
// centre stays put. At width 30, a delta of -7 would give 16, below 18, and X is dropped while Y
// is still considered. The knob plays no part. The text rectangles are not adjusted, and the
// extent becomes the bare diamond until CalcExtent runs.
void TRelation::Resize(SPoint delta, std::int16_t)
{
    const long width = long(fRelationRect.Right) - fRelationRect.Left;
    const long height = long(fRelationRect.Bottom) - fRelationRect.Top;
    const long newHeight = height + 2L * delta.Y, newWidth = width + 2L * delta.X;
    if (newHeight < kMinDiamond || newHeight > kMaxDiamond)
        delta.Y = 0;
    if (newWidth < kMinDiamond || newWidth > kMaxDiamond)
        delta.X = 0;
    fRelationRect = rectLTRB(long(fRelationRect.Left) - delta.X, long(fRelationRect.Top) - delta.Y,
                             long(fRelationRect.Right) + delta.X, long(fRelationRect.Bottom) + delta.Y);
    fExtentRect = fRelationRect;
    CalcCenter();
}

// A rectangle inset by a quarter on every side touches the diamond's edges with its corners; 2
// more keeps the text off the line. A diamond 80 by 40 at the origin gives 22, 12, 58, 28. The
// centre line at 20 then splits it, with the name above and the inverse below; if inverses are not
// shown, the name keeps the full height. fPos must be current.
void TRelation::ResizeToDiamond()
{
    const SRect &r = fRelationRect;
    const long w4 = (long(r.Right) - r.Left) / 4, h4 = (long(r.Bottom) - r.Top) / 4;
    fTextRect = rectLTRB(r.Left + w4 + 2, r.Top + h4 + 2, r.Right - w4 - 2, r.Bottom - h4 - 2);
    fInverseTextRect = fTextRect;
    fInverseTextRect.Top = fPos.Y;
    if (fDisplayInverseRelations)
        fTextRect.Bottom = fPos.Y;
}

// Changes only the two text rectangles; fExtentRect is not updated here.
void TRelation::AdjustExtentForText(std::int16_t NameWidth, std::int16_t InverseNameWidth, bool ConfineRelation)
{
    const long height = long(fRelationRect.Bottom) - fRelationRect.Top;
    auto fit = [&](const std::string &text, SRect &r, long width, long confinedBottom) {
        // Measuring starts from an empty rectangle at the old top left corner, so the previous
        // size has no influence on the result.
        SRect fitted{r.Left, r.Top, r.Left, r.Top};
        WrappedExtent(text, fitted, width);
        if (ConfineRelation) {
            // Confining centres the text on the diamond and trims 2 from each side: a measured
            // width of 40 becomes 36. The measured bottom is replaced by the given limit, while
            // the top stays.
            const long half = (long(fitted.Right) - fitted.Left) / 2 - 2;
            fitted.Bottom = c16(confinedBottom);
            fitted.Left = c16(fPos.X - half);
            fitted.Right = c16(fPos.X + half);
        }
        r = fitted;
    };
    // The name may reach down to the centre line when the inverse is shown below it, otherwise to
    // a quarter of the height above the bottom corner.
    fit(DisplayName(), fTextRect, NameWidth,
        fDisplayInverseRelations ? long(fPos.Y) : long(fRelationRect.Bottom) - height / 4);
    fit(InverseName(), fInverseTextRect, InverseNameWidth, long(fRelationRect.Bottom) - height / 4);
}

void TRelation::Draw()
{
    if (fInvisible || !CurrentCanvas)
        return;
    Canvas &c = *CurrentCanvas;
    CanvasFontKeeper keepFont;
    if (ColorDrawing) {
        c.Pen.Color = fColor;
        c.Font.Color = fColor;
    }
    const BrushStyle keep = c.Brush.Style;
    c.Brush.Style = BrushStyle::Solid;
    c.Brush.Color = ColorDrawing ? ShapeFillColor(*this) : kWhite;
    c.polygon(diamondPoints(fRelationRect, fPos));
    // The solid brush was for the diamond alone; clearing it keeps the text from being drawn with
    // a filled background.
    c.Brush.Style = BrushStyle::Clear;
    const std::string name = DisplayName();
    if (!name.empty())
        DrawTextInRect(name, relationWordRect(name, fTextRect, fPos.X), kJustifyCentre, true);
    const std::string inverse = InverseName();
    if (fDisplayInverseRelations && !inverse.empty())
        DrawTextInRect(inverse, relationWordRect(inverse, fInverseTextRect, fPos.X), kJustifyCentre, true);
    c.Brush.Style = keep;
    c.Pen.Color = 0;
    c.Font.Color = 0;
}

// Draws the four edges without a fill, returning to the left corner to close the path. Unlike
// Draw, it tests neither fInvisible nor ColorDrawing, and it puts the previous pen colour back.
void TRelation::DrawOutline()
{
    if (!CurrentCanvas)
        return;
    Canvas &c = *CurrentCanvas;
    const SystemColor keep = c.Pen.Color;
    c.Pen.Color = fColor;
    const SRect &r = fRelationRect;
    MoveToZoomed(r.Left, fPos.Y);
    LineToZoomed(fPos.X, r.Top);
    LineToZoomed(r.Right, fPos.Y);
    LineToZoomed(fPos.X, r.Bottom);
    LineToZoomed(r.Left, fPos.Y);
    c.Pen.Color = keep;
}

// Stored forms ---------------------------------------------------------------------------------------

void TRelation::Document()
{
    TDgmShape::Document();
    const bool verbose = CurrentDocumentVerbose();
    // The diamond's rectangle is written unconditionally, while the text rectangles depend on
    // their names or on verbose mode.
    ReportKeywordLine(kwRelationRectangle, RectValueText(fRelationRect));
    if (verbose || !DisplayName().empty())
        ReportKeywordLine(kwDisplayedRectangle, RectValueText(fTextRect));
    const std::string inverse = InverseName();
    if (verbose || !inverse.empty()) {
        ReportQuotedLine(kwInverseRelationName, inverse);
        ReportKeywordLine(kwInverseRelationRectangle, RectValueText(fInverseTextRect));
    }
}

void TRelation::WriteToFile(BinaryStream &aFile)
{
    TDgmShape::WriteToFile(aFile);
    std::array<std::uint8_t, kRecordBytes> b{};
    putRect(&b[0], fTextRect);
    putRect(&b[8], fInverseTextRect);
    putRect(&b[16], fRelationRect);
    b[24] = fDisplayInverseRelations ? 1 : 0;
    aFile.writeBytes(b.data(), kRecordBytes);
    // The blocks follow in the order ReadFromFile expects: entry name, inverse name, display name,
    // line list. Reordering one side alone would put blocks into the wrong fields.
    WriteTypedBlock(fEntryName, kStrBlock, aFile);
    WriteTypedBlock(fInverseRelationName, kStrBlock, aFile);
    WriteTypedBlock(fDisplayName, kStrBlock, aFile);
    WriteTypedBlock(fLinelst, kIDlst, aFile);
}

void TRelation::ReadFromFile(BinaryStream &aFile)
{
    TDgmShape::ReadFromFile(aFile);
    std::array<std::uint8_t, kRecordBytes> b{};
    aFile.requireBytes(kRecordBytes);
    aFile.readBytes(b.data(), kRecordBytes);
    fTextRect = rectAt(&b[0]);
    fInverseTextRect = rectAt(&b[8]);
    fRelationRect = rectAt(&b[16]);
    // Any value other than 0 counts as true, although the writer stores just 0 or 1.
    fDisplayInverseRelations = b[24] != 0;
    ReadTypedBlock(fEntryName, kStrBlock, aFile);
    ReadTypedBlock(fInverseRelationName, kStrBlock, aFile);
    ReadTypedBlock(fDisplayName, kStrBlock, aFile);
    ReadTypedBlock(fLinelst, kIDlst, aFile);
}

void TRelation::WriteToXML(TXMLNode *&DataNode)
{
    TDgmShape::WriteToXML(DataNode);
    TXMLNode *e = DataNode;
    e->CreateChildNodeNameRectValue("TextRectangle", fTextRect);
    e->CreateChildNodeNameRectValue("InverseTextRectangle", fInverseTextRect);
    e->CreateChildNodeNameRectValue("RelationRectangle", fRelationRect);
    e->CreateChildNodeNameBoolValue("DisplayInverseRelations", fDisplayInverseRelations);
    e->CreateChildNodeNameValue("EntryName", EntryName());
    e->CreateChildNodeNameValue("InverseRelationName", InverseName());
    e->CreateChildNodeNameValue("DisplayName", DisplayName());
    // This key has no branch of its own in ReadFromXML, nor do EntryName and DisplayName; they go
    // on to the name reader and then to TNode.
    WriteIDListToXML("LineListIDs", e, fLinelst);
}

void TRelation::ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode)
{
    // A null node goes straight to the base, since the branches below read from it.
    if (!DataNode) {
        TNode::ReadFromXML(NodeName, DataNode);
        return;
    }
    if (NodeName == "TextRectangle")
        fTextRect = DataNode->GetRectValue();
    else if (NodeName == "InverseTextRectangle")
        fInverseTextRect = DataNode->GetRectValue();
    else if (NodeName == "RelationRectangle")
        fRelationRect = DataNode->GetRectValue();
    else if (NodeName == "DisplayInverseRelations")
        fDisplayInverseRelations = DataNode->GetBoolValue();
    else if (NodeName == "InverseRelationName")
        SetInverseName(DataNode->GetValue());
    else if (!ReadNameKeyFromXML(NodeName, DataNode))
        TNode::ReadFromXML(NodeName, DataNode);
}
