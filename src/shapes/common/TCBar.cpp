/*
 * Keeps a solid bar and the rectangle of its name in step while a diagram node is created, moved,
 * resized, drawn, reported and stored. The bar rectangle leads: the centre is taken from it, the
 * name is placed below it, and the extent is rebuilt from the bar plus the name.
 * AdjustExtentForText sizes the name's rectangle but leaves the extent as it was, so CenterName,
 * which relies on a current fPos, has to follow it. The binary reader and writer must keep the
 * same field order.
 */
#include "shapes/common/TCBar.h"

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

#include <algorithm>

namespace {

// Saturates instead of wrapping: 40000 becomes 32767, where a plain cast would give -25536.
std::int16_t cbar16(long v)
{
    return std::int16_t(std::clamp<long>(v, -32768, 32767));
}

} // namespace

void TCBar::ICBar(const SRect &itsExtent)
{
    // Runs first, so that the settings below replace what the base set up. itsExtent goes to the
    // base alone; both rectangles start from one shared default.
    IExplodeNode(itsExtent);
    SetFileType("MSTD");
    SetDefaultLabelRect(fCBarRect);
    SetDefaultLabelRect(fTextRect);
}

std::unique_ptr<TDgmShape> TCBar::CloneShape() const
{
    std::unique_ptr<TDgmShape> clone = TExplodeNode::CloneShape();
    // The cast holds only if the base clone has the same concrete type as this object.
    auto &bar = static_cast<TCBar &>(*clone);
    bar.fTextRect = fTextRect;
    bar.fCBarRect = fCBarRect;
    return clone;
}

void TCBar::Move(SPoint delta)
{
    TExplodeNode::Move(delta);
    MoveRect(fCBarRect, delta.X, delta.Y);
    MoveRect(fTextRect, delta.X, delta.Y);
}

std::string TCBar::Name(bool) const
{
    return DisplayName();
}

std::string_view TCBar::NameView(bool NameType, std::string &scratch) const
{
    scratch = Name(NameType);
    // The view points into scratch, so it is valid only while the caller keeps scratch alive and
    // unchanged.
    return scratch;
}

void TCBar::CalcCenter()
{
    // The name plays no part in the centre. Half the size is rounded down: Left 10 and Right 15
    // give X = 12.
    fPos = {cbar16(fCBarRect.Left + (long(fCBarRect.Right) - fCBarRect.Left) / 2),
            cbar16(fCBarRect.Top + (long(fCBarRect.Bottom) - fCBarRect.Top) / 2)};
}

void TCBar::CalcExtent()
{
    fExtentRect = fCBarRect;
    // Without a name its rectangle still holds some position, which must not widen the extent.
    if (!DisplayName().empty())
        AddToExtent(fTextRect);
}

void TCBar::CenterName()
{
    const long width = long(fTextRect.Right) - fTextRect.Left, height = long(fTextRect.Bottom) - fTextRect.Top;
    // Centred on fPos.X, 3 below the bar: fPos.X 100 and a width of 40 give 80 to 120.
    const long left = fPos.X - width / 2, top = fCBarRect.Bottom + 3L;
    fTextRect = {cbar16(left), cbar16(top), cbar16(left + width), cbar16(top + height)};
    CalcExtent();
}

void TCBar::Resize(SPoint delta, std::int16_t)
{
    // With Top 100, Bottom 140 and delta.Y 10 the bar becomes 90 to 150 and its centre stays at
    // 120. The name moves down by the same 10, which keeps its gap to the bar.
    fCBarRect.Top = cbar16(long(fCBarRect.Top) - delta.Y);
    fCBarRect.Bottom = cbar16(long(fCBarRect.Bottom) + delta.Y);
    if (!DisplayName().empty())
        MoveRect(fTextRect, 0, delta.Y);
    CalcExtent();
    CalcCenter();
}

void TCBar::AdjustExtentForText(std::int16_t BoxWidth)
{
    if (!CurrentCanvas)
        return;
    CanvasFontKeeper keep;
    CurrentCanvas->Font.Size = BaseTextSize > 0 ? BaseTextSize : CurrentCanvas->Font.Size;
    // Starts with no width or height at the name's top-left corner, so the old size has no
    // influence on the new one.
    SRect r{fTextRect.Left, fTextRect.Top, fTextRect.Left, fTextRect.Top};
    DrawWrappedText(DisplayName(), r, BoxWidth);
    fTextRect = r;
}

void TCBar::Draw()
{
    if (!CurrentCanvas)
        return;
    Canvas &c = *CurrentCanvas;
    if (ColorDrawing) {
        c.Pen.Color = fColor;
        c.Font.Color = fColor;
    }
    PaintRectZoomed(fCBarRect, InkColor(fColor));
    const std::string name = DisplayName();
    if (!name.empty()) {
        // The clear brush keeps the text from painting a background; the earlier style is put back
        // afterwards.
        const BrushStyle keep = c.Brush.Style;
        c.Brush.Style = BrushStyle::Clear;
        DrawTextInRect(name, fTextRect, kJustifyCentre, true);
        c.Brush.Style = keep;
    }
    // Reset so that the bar's colour does not carry over to what is drawn next on this canvas.
    c.Pen.Color = 0;
    c.Font.Color = 0;
}

void TCBar::Document()
{
    TExplodeNode::Document();
    if (CurrentDocumentVerbose() || !DisplayName().empty())
        ReportKeywordLine(kwTextRectangle, RectValueText(fTextRect));
    ReportKeywordLine(kwCBarRectangle, RectValueText(fCBarRect));
}

void TCBar::WriteToFile(BinaryStream &aFile)
{
    TDgmShape::WriteToFile(aFile);
    aFile.writeRect(fTextRect);
    aFile.writeRect(fCBarRect);
    WriteTypedBlock(fDisplayName, kStrBlock, aFile);
    WriteTypedBlock(fLinelst, kIDlst, aFile);
    WriteTypedBlock(fFileName, kStrBlock, aFile);
    WriteTypedBlock(fKey, kStrBlock, aFile);
}

void TCBar::ReadFromFile(BinaryStream &aFile)
{
    TDgmShape::ReadFromFile(aFile);
    // Two rectangles of 8 bytes each, checked together before either is read.
    aFile.requireBytes(16);
    fTextRect = aFile.readRect();
    fCBarRect = aFile.readRect();
    ReadTypedBlock(fDisplayName, kStrBlock, aFile);
    ReadTypedBlock(fLinelst, kIDlst, aFile);
    ReadTypedBlock(fFileName, kStrBlock, aFile);
    ReadTypedBlock(fKey, kStrBlock, aFile);
}

void TCBar::WriteToXML(TXMLNode *&DataNode)
{
    TDgmShape::WriteToXML(DataNode);
    // Taken after the base call, which receives the pointer by reference and may change it.
    TXMLNode *e = DataNode;
    e->CreateChildNodeNameRectValue("TextRectangle", fTextRect);
    e->CreateChildNodeNameRectValue("CBarRectangle", fCBarRect);
    e->CreateChildNodeNameValue("DisplayName", DisplayName());
    WriteIDListToXML("LineListIDs", e, fLinelst);
    e->CreateChildNodeNameValue("FileName", FileName());
    e->CreateChildNodeNameValue("Key", Key());
}

void TCBar::ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode)
{
    // Handled apart because the branches below read the node's value.
    if (!DataNode) {
        TDgmShape::ReadFromXML(NodeName, DataNode);
        return;
    }
    if (NodeName == "TextRectangle")
        fTextRect = DataNode->GetRectValue();
    else if (NodeName == "CBarRectangle")
        fCBarRect = DataNode->GetRectValue();
    else if (NodeName == "DisplayName")
        SetDisplayName(DataNode->GetValue());
    else if (NodeName == "LineListIDs")
        ReadIDListFromXML(DataNode, fLinelst);
    else if (NodeName == "FileName")
        SetFileName(DataNode->GetValue().substr(0, 255));
    else if (NodeName == "Key")
        SetKey(DataNode->GetValue().substr(0, 255));
    else
        TExplodeNode::ReadFromXML(NodeName, DataNode);
}
