#include "shapes/structured/TFlow.h"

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
#include "shapes/importlang/ImportVocabulary.h"
#include "shapes/importlang/ImportWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

constexpr int kFlowRecordBytes = 10;
// Files of this version kept the rotation but not yet the displayed text.
constexpr std::int16_t kVersionWithFlowRotation = 1000;
constexpr std::int16_t kUnwrappedWidth = 1000;
constexpr std::size_t kTextLinePiece = 225;
constexpr std::size_t kMaxReportLine = 255;
constexpr SystemColor kWhite = 0xFFFFFF;
// Pixels between a slanting flow and the nearest corner of its name.
constexpr long kNameGapFromLine = 4;

enum FlowFlag : std::uint8_t {
    kVisibleNameBit = 0x01,
    kDataFromDictionaryBit = 0x02,
    kFormatNamePerLineBit = 0x04,
    kFullDecompositionBit = 0x08,
    kLeftJustifyPerLineBit = 0x10,
};

// A long text as continued report lines: pieces of at most 225 characters, each quoted on a line
// of its own after the keyword; double quotes become apostrophes and line feeds are dropped, so a
// piece never needs escaping. Nothing for an empty text.
void reportTextLines(MessageNumber keyword, const std::string &text)
{
    std::string clean;
    clean.reserve(text.size());
    for (char c : text) {
        if (c == '\n')
            continue;
        clean.push_back(c == '"' ? '\'' : c);
    }
    const std::string head = "..." + ImportTermText(keyword) + "  \"";
    for (std::size_t at = 0; at < clean.size(); at += kTextLinePiece) {
        std::string line = head + clean.substr(at, kTextLinePiece) + "\"";
        if (line.size() > kMaxReportLine - LineSeparator.size())
            line.resize(kMaxReportLine - LineSeparator.size());
        ReportAppend(line + LineSeparator);
    }
}

std::int16_t toCoordinate(long v)
{
    return static_cast<std::int16_t>(std::clamp<long>(v, INT16_MIN, INT16_MAX));
}

// Puts the name with its corner `kNameGapFromLine` off the bend in the first quarter around it
// (right and up, right and down, left and up, left and down) that neither segment at the bend runs
// into: a segment along an axis runs into none.
void placeNameBesideBend(SPoint before, SPoint bend, SPoint after, SRect &name)
{
    const long width = long(name.Right) - name.Left;
    const long height = long(name.Bottom) - name.Top;
    auto runsInto = [bend](SPoint end, int right, int down) {
        const long dx = long(end.X) - bend.X;
        const long dy = long(end.Y) - bend.Y;
        return dx != 0 && dy != 0 && (dx > 0) == (right > 0) && (dy > 0) == (down > 0);
    };
    for (const auto &[right, down] : {std::pair{1, -1}, std::pair{1, 1}, std::pair{-1, -1}, std::pair{-1, 1}}) {
        if (runsInto(before, right, down) || runsInto(after, right, down))
            continue;
        const long left = right > 0 ? bend.X + kNameGapFromLine : bend.X - kNameGapFromLine - width;
        const long top = down > 0 ? bend.Y + kNameGapFromLine : bend.Y - kNameGapFromLine - height;
        name = {toCoordinate(left), toCoordinate(top), toCoordinate(left + width), toCoordinate(top + height)};
        return;
    }
}

// A name centred on a straight flow's middle, or on a bent flow's middle bend, lies across the
// line; it goes beside it instead. A level straight flow keeps its name above it, a loop and a
// smoothed flow keep theirs, and so does a name placed elsewhere (above a long level segment).
void PlaceNameBesideSlantingLine(const std::vector<SPoint> &points, bool loop, bool smooth, SRect &name)
{
    if (loop || smooth || points.size() < 2)
        return;
    const long width = long(name.Right) - name.Left;
    const long height = long(name.Bottom) - name.Top;
    const long centreX = name.Left + width / 2;
    const long centreY = name.Top + height / 2;
    // A line whose ends are level has its name lifted 10 pixels off the anchor.
    const long lift = points.front().Y == points.back().Y ? 10 : 0;
    auto centredOn = [&](long x, long y) {
        return std::labs(centreX - x) <= 1 && std::labs(centreY - (y - lift)) <= 1;
    };
    if (points.size() > 2) {
        const std::size_t middle = points.size() / 2;
        if (centredOn(points[middle].X, points[middle].Y))
            placeNameBesideBend(points[middle - 1], points[middle], points[middle + 1], name);
        return;
    }
    const SPoint first = points.front();
    const SPoint last = points.back();
    if (first.Y == last.Y)
        return;
    const long middleX = first.X + (long(last.X) - first.X) / 2;
    const long middleY = first.Y + (long(last.Y) - first.Y) / 2;
    if (!centredOn(middleX, middleY))
        return;
    // Right of the middle, on the side the line leaves free there: above a line that falls to the
    // right, below one that rises, level with the middle of an upright one.
    const long left = middleX + kNameGapFromLine;
    long top;
    if (first.X == last.X)
        top = middleY - height / 2;
    else if ((long(last.X) - first.X > 0) == (long(last.Y) - first.Y > 0))
        top = middleY - kNameGapFromLine - height;
    else
        top = middleY + kNameGapFromLine;
    name = {toCoordinate(left), toCoordinate(top), toCoordinate(left + width), toCoordinate(top + height)};
}

} // namespace

void TFlow::IFlow(const SRect &itsExtent)
{
    ILine(itsExtent);
    fDataControl = false;
    fVisibleName = true;
    SetDefaultLabelRect(fTextRect);
    fNode2Head = kHeadSingleArrow;
    fRotate = 0;
    fDataFromDictionary = fFormatNamePerLine = fFullDecomposition = fLeftJustifyPerLine = false;
    fAttributeStrs.reset();
    fDisplayedFlow.clear();
}

std::unique_ptr<TDgmShape> TFlow::CloneShape() const
{
    std::unique_ptr<TDgmShape> clone = TLine::CloneShape();
    auto &f = static_cast<TFlow &>(*clone);
    f.fTextRect = fTextRect;
    f.fVisibleName = fVisibleName;
    f.fRotate = fRotate;
    f.fDataFromDictionary = fDataFromDictionary;
    f.fFormatNamePerLine = fFormatNamePerLine;
    f.fFullDecomposition = fFullDecomposition;
    f.fLeftJustifyPerLine = fLeftJustifyPerLine;
    f.fDisplayedFlow = fDisplayedFlow;
    return clone;
}

void TFlow::MoveNames(SPoint delta)
{
    MoveRect(fTextRect, delta.X, delta.Y);
}

std::string TFlow::Name(bool NameType) const
{
    return NameType ? fDisplayedFlow : EntryName();
}

std::string_view TFlow::NameView(bool NameType, std::string &scratch) const
{
    scratch = Name(NameType);
    return scratch;
}

void TFlow::CalcExtent()
{
    TLine::CalcExtent();
    if (!EntryName().empty())
        AddToExtent(fTextRect);
}

void TFlow::CenterName()
{
    fCenterRectOnLineOffset = 0;
    CenterRectOnLine(fTextRect);
    // The offset grows only when the name was placed; a name the user put somewhere stays there.
    if (fCenterRectOnLineOffset != 0)
        PlaceNameBesideSlantingLine(Points(), fNode1ID != 0 && fNode1ID == fNode2ID, fSmoothing, fTextRect);
    CalcExtent();
}

void TFlow::AdjustExtentForText(std::int16_t BoxWidth)
{
    if (!CurrentCanvas)
        return;
    const std::int16_t width = fDataFromDictionary && fFormatNamePerLine ? kUnwrappedWidth : BoxWidth;
    CanvasFontKeeper keep;
    if (BaseTextSize > 0 && CurrentCanvas->Font.Size != BaseTextSize)
        CurrentCanvas->Font.Size = BaseTextSize;
    SRect r{fTextRect.Left, fTextRect.Top, fTextRect.Left, fTextRect.Top};
    DrawWrappedText(fDisplayedFlow, r, width);
    fTextRect = r;
}

// Drawing -------------------------------------------------------------------------------------------

void TFlow::Draw()
{
    TLine::Draw();
    if (!CurrentCanvas)
        return;
    Canvas &c = *CurrentCanvas;
    if (ColorDrawing) {
        c.Pen.Color = fColor;
        c.Font.Color = fColor;
    }
    if (CountPoints() > 0 && fVisibleName && !fDisplayedFlow.empty()) {
        const ShapeDocumentApi *doc = CurrentShapeDocument();
        if (doc && doc->OpaqueLineNames()) {
            SRect inner;
            TextAreaOfRect(fTextRect, inner);
            PaintRectZoomed(inner, kWhite);
        }
        CanvasFontKeeper keep;
        RotateFont(c.Font, fRotate * 10 + (fRotate < 0 ? 3600 : 0));
        c.Brush.Style = BrushStyle::Clear;
        DrawTurnedTextInRect(fDisplayedFlow, fTextRect, fLeftJustifyPerLine ? kJustifyLeft : kJustifyCentre, fRotate);
        c.Font.Escapement = 0;
    }
    c.Pen.Color = 0;
    c.Font.Color = 0;
}

void TFlow::DrawOutline()
{
    if (fLineDrawing)
        TLine::Draw();
}

// Report --------------------------------------------------------------------------------------------

void TFlow::Document()
{
    TLine::Document();
    const bool verbose = CurrentDocumentVerbose();
    if (verbose || !fVisibleName)
        ReportWordLine(kwNameVisibility, fVisibleName ? pwVisible : pwInvisible);
    if (verbose || fDataControl)
        ReportWordLine(kwType, fDataControl ? pwControl : pwData);
    ReportKeywordLine(kwTextRectangle, RectValueText(fTextRect));
    ReportIntLine(kwRotate, fRotate);
    ReportKeywordLine(kwDataFromDictionary, BoolWordText(fDataFromDictionary));
    ReportKeywordLine(kwFormatNamePerLine, BoolWordText(fFormatNamePerLine));
    ReportKeywordLine(kwFullDecomposition, BoolWordText(fFullDecomposition));
    ReportKeywordLine(kwLeftJustifyPerLine, BoolWordText(fLeftJustifyPerLine));
    reportTextLines(kwDisplayedName, fDisplayedFlow);
}

// Binary record -------------------------------------------------------------------------------------

void TFlow::WriteToFile(BinaryStream &aFile)
{
    TLine::WriteToFile(aFile);
    aFile.writeRect(fTextRect);
    std::uint8_t flags = 0;
    if (fVisibleName)
        flags |= kVisibleNameBit;
    if (fDataFromDictionary)
        flags |= kDataFromDictionaryBit;
    if (fFormatNamePerLine)
        flags |= kFormatNamePerLineBit;
    if (fFullDecomposition)
        flags |= kFullDecompositionBit;
    if (fLeftJustifyPerLine)
        flags |= kLeftJustifyPerLineBit;
    aFile.writeUInt8(flags);
    aFile.writeUInt8(std::uint8_t(fRotate));
    WriteStringBlock(fDisplayedFlow, aFile);
}

void TFlow::ReadFromFile(BinaryStream &aFile)
{
    TLine::ReadFromFile(aFile);
    aFile.requireBytes(kFlowRecordBytes);
    fTextRect = aFile.readRect();
    const std::uint8_t flags = aFile.readUInt8();
    fVisibleName = (flags & kVisibleNameBit) != 0;
    fDataFromDictionary = (flags & kDataFromDictionaryBit) != 0;
    fFormatNamePerLine = (flags & kFormatNamePerLineBit) != 0;
    fFullDecomposition = (flags & kFullDecompositionBit) != 0;
    fLeftJustifyPerLine = (flags & kLeftJustifyPerLineBit) != 0;
    const auto rotate = std::int8_t(aFile.readUInt8());
    fRotate = DocumentFileVersion >= kVersionWithFlowRotation ? rotate : std::int8_t(0);
    if (DocumentFileVersion > kVersionWithFlowRotation)
        ReadStringBlock(aFile, fDisplayedFlow);
    else
        fDisplayedFlow = DisplayName();
}

// XML -----------------------------------------------------------------------------------------------

void TFlow::WriteToXML(TXMLNode *&DataNode)
{
    TLine::WriteToXML(DataNode);
    TXMLNode *e = DataNode;
    e->CreateChildNodeNameBoolValue("VisibleName", fVisibleName);
    e->CreateChildNodeNameRectValue("TextRectangle", fTextRect);
    e->CreateChildNodeNameIntValue("Rotate", fRotate);
    e->CreateChildNodeNameBoolValue("DataFromDictionary", fDataFromDictionary);
    e->CreateChildNodeNameBoolValue("FormatNamePerLine", fFormatNamePerLine);
    e->CreateChildNodeNameBoolValue("FullDecomposition", fFullDecomposition);
    e->CreateChildNodeNameBoolValue("LeftJustifyPerLine", fLeftJustifyPerLine);
    e->CreateChildNodeNameValue("DisplayedFlow", fDisplayedFlow);
}

void TFlow::ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode)
{
    if (!DataNode) {
        TLine::ReadFromXML(NodeName, DataNode);
        return;
    }
    if (NodeName == "VisibleName")
        fVisibleName = DataNode->GetBoolValue();
    else if (NodeName == "TextRectangle")
        fTextRect = DataNode->GetRectValue();
    else if (NodeName == "Rotate")
        fRotate = std::int8_t(std::uint8_t(DataNode->GetSmallIntValue() & 0xFF));
    else if (NodeName == "DataFromDictionary")
        fDataFromDictionary = DataNode->GetBoolValue();
    else if (NodeName == "FormatNamePerLine")
        fFormatNamePerLine = DataNode->GetBoolValue();
    else if (NodeName == "FullDecomposition")
        fFullDecomposition = DataNode->GetBoolValue();
    else if (NodeName == "LeftJustifyPerLine")
        fLeftJustifyPerLine = DataNode->GetBoolValue();
    else if (NodeName == "DisplayedFlow")
        fDisplayedFlow = DataNode->GetValue();
    else
        TLine::ReadFromXML(NodeName, DataNode);
}
