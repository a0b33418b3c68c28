/*
 * Draws a node as a page with a folded corner, in one of two styles that use the rectangles
 * differently. A diagram path has its body in fPathRect, its name below it and an extent computed
 * from the two; for a text note the extent is the body, fitNote sizes it around the notes, and
 * CalcExtent and CenterName leave it alone. For a diagram path, AdjustExtentForText changes the
 * name's rectangle without touching the extent, so CenterName should follow. Both file formats
 * store the style along with the rectangles, since the rectangles mean little without it.
 */
#include "shapes/common/TPath.h"
#include "platform/CharacterReferences.h"

#include "runtime/files/BinaryStream.h"
#include "runtime/files/BlockIO.h"
#include "runtime/records/CodeTables.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/Geometry.h"
#include "runtime/draw/TextDrawing.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/ShapeDrawing.h"
#include "shapes/importlang/ImportTerms.h"
#include "shapes/importlang/ImportWriter.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr SystemColor kWhite = 0xFFFFFF;
// 4 bytes of file type, two rectangles of 8 and a 16-bit style: 4 + 16 + 2 = 22.
constexpr int kPathFixedBytes = 22;
constexpr long kMaxNoteWidth = 576;

std::int16_t c16(long v)
{
    return std::int16_t(std::clamp<long>(v, -32768, 32767));
}

std::string cut255(const std::string &text)
{
    return platform::cutCp1252(text, 255); // never half a letter held as a reference
}

} // namespace

void TPath::IPath(const SRect &itsExtent)
{
    IExplodeNode(itsExtent);
    // Set after the base initialiser, so the values here are the ones that stay. A new path starts
    // as a diagram path without notes.
    fExplosionType = kPathExplosion;
    SetFileType("MDFD");
    SetDefaultLabelRect(fTextRect);
    SetDefaultLabelRect(fPathRect);
    fPathStyle = kDiagramPath;
    fNotes.clear();
    fBrowseVisible = false;
}

std::unique_ptr<TDgmShape> TPath::CloneShape() const
{
    std::unique_ptr<TDgmShape> clone = TExplodeNode::CloneShape();
    // Valid only because the clone is expected to have this object's concrete type.
    auto &p = static_cast<TPath &>(*clone);
    p.fTextRect = fTextRect;
    p.fPathRect = fPathRect;
    p.fDimmed = fDimmed;
    p.fPathStyle = fPathStyle;
    p.fNotes = fNotes;
    return clone;
}

void TPath::SetNotes(const std::string &notes)
{
    // The 255 limit is applied here, so callers such as the XML reader need not cut the notes
    // themselves.
    fNotes = cut255(notes);
}

void TPath::Move(SPoint delta)
{
    TExplodeNode::Move(delta);
    MoveRect(fPathRect, delta.X, delta.Y);
    MoveRect(fTextRect, delta.X, delta.Y);
}

std::string TPath::Name(bool) const
{
    return DisplayName();
}

std::string_view TPath::NameView(bool NameType, std::string &scratch) const
{
    scratch = Name(NameType);
    return scratch;
}

SRect TPath::CalcBodyRect() const
{
    // Draw takes its outline from this, which lets one piece of drawing code serve both styles.
    return fPathStyle == kDiagramPath ? fPathRect : fExtentRect;
}

void TPath::CalcExtent()
{
    if (fPathStyle == kTextNote)
        return; // its extent follows Resize and AdjustExtentForText
    fExtentRect = fPathRect;
    // The name's rectangle counts only when there is a name; otherwise the extent is exactly the
    // page.
    if (!DisplayName().empty())
        AddToExtent(fTextRect);
    CalcCenter();
}

void TPath::CenterName()
{
    if (fPathStyle == kTextNote)
        return;
    const long width = long(fTextRect.Right) - fTextRect.Left, height = long(fTextRect.Bottom) - fTextRect.Top;
    // Uses fPos as it stands, so the centre must be current. With fPos.X 100 and a name 40 wide
    // the rectangle runs from 80 to 120, 3 below the page.
    const long left = fPos.X - width / 2, top = fPathRect.Bottom + 3L;
    fTextRect = {c16(left), c16(top), c16(left + width), c16(top + height)};
    CalcExtent();
}

std::int16_t TPath::CalcMinWidth()
{
    if (!CurrentCanvas)
        return 36;
    CanvasFontKeeper keep;
    CurrentCanvas->Font.Size = BaseTextSize > 0 ? BaseTextSize : CurrentCanvas->Font.Size;
    // A padded name width of 50 gives 68, while 10 gives 28 and is raised to 36, the same value
    // used when there is no canvas to measure with.
    const long width = TextWidthPadded(DisplayName()) + 18L;
    return c16(std::max(36L, width));
}

// Wraps the notes at the given width and builds the extent around the result. The border of 1 and
// the strip of 12 at the top are taken off before the wrap and added back after it: a Top of 100
// becomes 113 for the text and returns to 100.
void TPath::fitNote(std::int16_t width)
{
    SRect r = fExtentRect;
    ShrinkRect(r, 1, 1);
    r.Top = c16(r.Top + 12L);
    DrawWrappedText(fNotes, r, width);
    r.Top = c16(r.Top - 12L);
    ShrinkRect(r, -1, -1);
    fExtentRect = r;
    // The name gets the top 8 of the strip that was kept free of notes.
    fTextRect = {r.Left, r.Top, r.Right, c16(r.Top + 8L)};
    CalcCenter();
}

void TPath::Resize(SPoint delta, std::int16_t)
{
    if (fPathStyle != kTextNote || !CurrentCanvas)
        return;
    // The delta counts twice: a note 100 wide with delta.X 10 asks for 120. A width below the
    // minimum or above 576 is refused outright, not clamped, and the note keeps its size.
    const long width = long(fExtentRect.Right) - fExtentRect.Left + 2L * delta.X;
    if (width < CalcMinWidth() || width > kMaxNoteWidth)
        return;
    fitNote(std::int16_t(width));
}

void TPath::AdjustExtentForText(std::int16_t BoxWidth)
{
    if (!CurrentCanvas)
        return;
    CanvasFontKeeper keep;
    long width = BoxWidth;
    if (CurrentCanvas->Font.Size != BaseTextSize && BaseTextSize > 0) {
        CurrentCanvas->Font.Size = BaseTextSize;
        // Once the font is back at its base size, the width must be unzoomed to match: 100 at a
        // factor of 0.5 gives 50 + 1 = 51.
        width = std::lround(BoxWidth * UnzoomFactor) + 1;
    }
    if (fPathStyle == kTextNote) {
        // A note is refitted to its smallest allowed width, whatever BoxWidth says.
        fitNote(CalcMinWidth());
    } else {
        SRect r{fTextRect.Left, fTextRect.Top, fTextRect.Left, fTextRect.Top};
        DrawWrappedText(DisplayName(), r, c16(width));
        fTextRect = r;
    }
    CalcCenter();
}

void TPath::Draw()
{
    if (fInvisible || !CurrentCanvas)
        return;
    Canvas &c = *CurrentCanvas;
    if (ColorDrawing) {
        c.Pen.Color = fColor;
        c.Font.Color = fColor;
    }
    c.Brush.Style = BrushStyle::Solid;
    c.Brush.Color = ColorDrawing ? ShapeFillColor(*this) : kWhite;
    const SRect b = CalcBodyRect();
    std::vector<QPoint> d;
    // Five corners, since the top right one is cut 9 to the left and 9 down; the lines after the
    // polygon add the fold.
    for (SPoint p : {SPoint{c16(b.Right - 9L), b.Top}, SPoint{b.Left, b.Top}, SPoint{b.Left, b.Bottom},
                     SPoint{b.Right, b.Bottom}, SPoint{b.Right, c16(b.Top + 9L)}}) {
        ZoomPoint(p);
        d.push_back(ToDevice(p.X, p.Y));
    }
    c.polygon(d);
    c.Brush.Style = BrushStyle::Clear;
    MoveToZoomed(b.Right - 9L, b.Top);
    LineToZoomed(b.Right - 9L, b.Top + 9L);
    LineToZoomed(b.Right, b.Top + 9L);
    const std::string name = DisplayName();
    if (fPathStyle == kTextNote) {
        if (!name.empty())
            DrawShortStringZoomed(fPos.X - TextWidthPadded(name) / 2, fTextRect.Bottom, name);
        SRect notes = fExtentRect;
        // The same 12 and 1 as in fitNote, so the notes are drawn in the area they were wrapped
        // for.
        notes.Top = c16(notes.Top + 12L);
        ShrinkRect(notes, 1, 1);
        DrawTextInRect(fNotes, notes, kJustifyCentre, true);
    } else if (!name.empty()) {
        DrawTextInRect(name, fTextRect, kJustifyCentre, true);
    }
    c.Pen.Color = 0;
    c.Font.Color = 0;
}

void TPath::Document()
{
    // A path is reported as a path explosion whatever it keeps; the node itself is not changed.
    DocumentExplosion(kPathExplosion);
    const bool verbose = CurrentDocumentVerbose();
    // A style other than these two gets no style line.
    if (fPathStyle == kDiagramPath)
        ReportWordLine(kwPathStyle, pwDiagramPath);
    else if (fPathStyle == kTextNote)
        ReportWordLine(kwPathStyle, pwTextNote);
    if (fPathStyle == kTextNote && (verbose || !fNotes.empty()))
        ReportQuotedLine(kwCharacters, fNotes);
    if (verbose || !DisplayName().empty())
        ReportKeywordLine(kwTextRectangle, RectValueText(fTextRect));
    ReportKeywordLine(kwPathRectangle, RectValueText(fPathRect));
    ReportQuotedLine(kwFileType, DocTypeToModelName(FileType()));
}

void TPath::WriteToFile(BinaryStream &aFile)
{
    // The fields below must keep the order in which ReadFromFile takes them.
    TDgmShape::WriteToFile(aFile);
    aFile.writeBytes(fFileType, 4);
    aFile.writeRect(fTextRect);
    aFile.writeRect(fPathRect);
    aFile.writeInt16(fPathStyle);
    WriteTypedBlock(fDisplayName, kStrBlock, aFile);
    WriteTypedBlock(fFileName, kStrBlock, aFile);
    WriteTypedBlock(fKey, kStrBlock, aFile);
    // The notes live in a plain string, so a block is made just for writing.
    TypedBlock notes = NewStrBlock(fNotes);
    WriteTypedBlock(notes, kStrBlock, aFile);
}

void TPath::ReadFromFile(BinaryStream &aFile)
{
    TDgmShape::ReadFromFile(aFile);
    // Covers the fixed part alone; the blocks that follow vary in length.
    aFile.requireBytes(kPathFixedBytes);
    aFile.readBytes(fFileType, 4);
    fTextRect = aFile.readRect();
    fPathRect = aFile.readRect();
    fPathStyle = aFile.readInt16();
    ReadTypedBlock(fDisplayName, kStrBlock, aFile);
    ReadTypedBlock(fFileName, kStrBlock, aFile);
    ReadTypedBlock(fKey, kStrBlock, aFile);
    TypedBlock notes;
    ReadTypedBlock(notes, kStrBlock, aFile);
    fNotes = StrBlockText(notes);
}

void TPath::WriteToXML(TXMLNode *&DataNode)
{
    TDgmShape::WriteToXML(DataNode);
    TXMLNode *e = DataNode;
    e->CreateChildNodeNameValue("FileType", DocTypeToModelName(FileType()));
    e->CreateChildNodeNameRectValue("TextRectangle", fTextRect);
    e->CreateChildNodeNameRectValue("PathRectangle", fPathRect);
    // The element name carries the "f" prefix, and the reader compares against exactly this
    // spelling.
    e->CreateChildNodeNameIntValue("fPathStyle", fPathStyle);
    e->CreateChildNodeNameValue("DisplayName", DisplayName());
    e->CreateChildNodeNameValue("FileName", FileName());
    e->CreateChildNodeNameValue("Key", Key());
    e->CreateChildNodeNameValue("Notes", fNotes);
}

void TPath::ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode)
{
    if (!DataNode) {
        TDgmShape::ReadFromXML(NodeName, DataNode);
        return;
    }
    if (NodeName == "FileType")
        SetFileType(ModelNameToDocType(DataNode->GetValue()));
    else if (NodeName == "TextRectangle")
        fTextRect = DataNode->GetRectValue();
    else if (NodeName == "PathRectangle")
        fPathRect = DataNode->GetRectValue();
    else if (NodeName == "fPathStyle")
        fPathStyle = DataNode->GetSmallIntValue();
    else if (NodeName == "DisplayName")
        SetDisplayName(DataNode->GetValue());
    else if (NodeName == "FileName")
        SetFileName(cut255(DataNode->GetValue()));
    else if (NodeName == "Key")
        SetKey(cut255(DataNode->GetValue()));
    else if (NodeName == "Notes")
        SetNotes(DataNode->GetValue());
    else
        TExplodeNode::ReadFromXML(NodeName, DataNode);
}
