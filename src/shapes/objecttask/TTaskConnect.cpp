/*
 * Keeps, draws and stores a line between task diagram nodes that carries three labels: the entry
 * name, the termination name and a time made of a period and units. Each label has its own
 * rectangle, which the text fitting, the centring and the reading code change and which drawing,
 * extent and report then use. A period of 0 hides the time but does not erase its units or
 * rectangle. The binary and XML forms both let TLine handle its own part and add the label data,
 * including the termination name.
 */
#include "shapes/objecttask/TTaskConnect.h"

#include "runtime/files/BinaryStream.h"
#include "runtime/files/BlockIO.h"
#include "runtime/text/ShortStrings.h"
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
#include "shapes/objecttask/ObjectTaskSupport.h"
#include "shapes/structured/StructuredDrawing.h"

using namespace objecttask;

namespace {

// Three file rectangles, the period, the units (a length byte and 10 characters) and a filler.
constexpr int kTaskConnectRecordBytes = 38;
// One length byte plus the 10 characters of kMaxTimeUnits. With three rectangles of 8 bytes, a
// 2-byte period and the filler this gives 24 + 2 + 11 + 1 = 38, the record size above, so the two
// constants must change together.
constexpr int kUnitsBytes = 11;
constexpr std::int16_t kTimeBelowName = 20;

// Measures from an empty rectangle at r's top left corner, so the old size has no influence and
// the corner is the starting point for the wrapped text.
void fitToText(const std::string &text, SRect &r, long width)
{
    SRect fitted{r.Left, r.Top, r.Left, r.Top};
    classshapes::WrappedExtent(text, fitted, width);
    r = fitted;
}

} // namespace

void TTaskConnect::ITaskConnect(const SRect &itsExtent)
{
    // The base set-up runs first, so the label rectangles and the single arrow head set below have
    // the last word.
    ILine(itsExtent);
    fTerminationName.reset();
    SetDefaultLabelRect(fDisplayNameRect);
    SetDefaultLabelRect(fTerminationNameRect);
    SetDefaultLabelRect(fTimeRect);
    fNode2Head = kHeadSingleArrow;
    fTimePeriod = 0;
    fTimeUnits.clear();
}

std::unique_ptr<TDgmShape> TTaskConnect::CloneShape() const
{
    std::unique_ptr<TDgmShape> clone = TLineWithTermination::CloneShape();
    // The cast needs the base clone to be a TTaskConnect already. Only the three time fields are
    // copied here, so a field added to this class needs a line here too.
    auto &t = static_cast<TTaskConnect &>(*clone);
    t.fTimePeriod = fTimePeriod;
    t.fTimeRect = fTimeRect;
    t.fTimeUnits = fTimeUnits;
    return clone;
}

std::string TTaskConnect::Name(bool) const
{
    return EntryName();
}

std::string_view TTaskConnect::NameView(bool NameType, std::string &scratch) const
{
    // The returned view points into scratch, so it holds only while the caller keeps that string
    // alive and unchanged.
    scratch = Name(NameType);
    return scratch;
}

std::string TTaskConnect::TimeText() const
{
    if (fTimePeriod == 0)
        return {};
    // A period of 5 with units "ms" gives "5 ms", and without units just "5".
    std::string text = std::to_string(fTimePeriod);
    if (!fTimeUnits.empty())
        text += " " + fTimeUnits;
    return text;
}

void TTaskConnect::SetTimeUnits(const std::string &units)
{
    fTimeUnits = units.substr(0, kMaxTimeUnits);
}

// Geometry --------------------------------------------------------------------------------------------------

void TTaskConnect::MoveNames(SPoint delta)
{
    MoveRect(fDisplayNameRect, delta.X, delta.Y);
    MoveRect(fTerminationNameRect, delta.X, delta.Y);
    MoveRect(fTimeRect, delta.X, delta.Y);
}

void TTaskConnect::CalcExtent()
{
    TLine::CalcExtent();
    if (!EntryName().empty())
        AddToExtent(fDisplayNameRect);
    // The termination name counts only while at least one end is attached to no node (ID 0). With
    // both ends attached, its rectangle must not enlarge the extent.
    if (!TerminationName().empty() && (fNode1ID == 0 || fNode2ID == 0))
        AddToExtent(fTerminationNameRect);
    if (fTimePeriod != 0)
        AddToExtent(fTimeRect);
}

// Sizes the three labels to their texts first and centres them on the line afterwards, because
// centring needs the final sizes. The names wrap at the given widths, while the time stays on one
// line of the default text size.
void TTaskConnect::AdjustExtentForText(std::int16_t NameWidth, std::int16_t TerminationNameWidth)
{
    fitToText(EntryName(), fDisplayNameRect, NameWidth);
    fitToText(TerminationName(), fTerminationNameRect, TerminationNameWidth);
    fTimeRect.Right = Clamp16(long(fTimeRect.Left) + TextWidthDefaultSize(TimeText()));
    fTimeRect.Bottom = Clamp16(long(fTimeRect.Top) + BaseTextSize);
    fCenterRectOnLineOffset = 0;
    CenterRectOnLine(fDisplayNameRect);
    CenterRectOnLine(fTerminationNameRect);
    CenterRectOnLine(fTimeRect);
}

void TTaskConnect::CenterName()
{
    fCenterRectOnLineOffset = 0;
    CenterRectOnLine(fDisplayNameRect);
    // The time follows the name on first placement, when the document's names cling, or when its
    // rectangle has a negative coordinate. Otherwise it stays where it is.
    if (fFirstTime || classshapes::DocumentNamesCling() || RectHasNegative(fTimeRect)) {
        const long width = long(fTimeRect.Right) - fTimeRect.Left;
        const long height = long(fTimeRect.Bottom) - fTimeRect.Top;
        const long left = fDisplayNameRect.Left;
        // Keeps the time's size and aligns it with the name's left edge: a name ending at 40 puts
        // the time's top at 60.
        const long top = long(fDisplayNameRect.Bottom) + kTimeBelowName;
        fTimeRect = RectLTRB(left, top, left + width, top + height);
    }
    PosTermination();
    // Comes last because the extent is built from the rectangles just moved.
    CalcExtent();
}

// Drawing ---------------------------------------------------------------------------------------------------

void TTaskConnect::Draw()
{
    DrawConnectionWithLabels(
        *this, [this](bool opaque) { CentredLineText(EntryName(), fDisplayNameRect, opaque); },
        [this](bool opaque) {
            if (fTimePeriod == 0)
                return;
            // An opaque label first paints its area white, so that what was drawn beneath does not
            // show through the text.
            if (opaque) {
                SRect area;
                TextAreaOfRect(fTimeRect, area);
                PaintRectZoomed(area, 0xFFFFFF);
            }
            DrawShortStringZoomed(fTimeRect.Left, fTimeRect.Bottom, TimeText());
        });
}

// Report ---------------------------------------------------------------------------------------------------

void TTaskConnect::Document()
{
    TLineWithTermination::Document();
    const bool verbose = CurrentDocumentVerbose();
    if (verbose || !EntryName().empty())
        ReportKeywordLine(kwDisplayedRectangle, RectValueText(fDisplayNameRect));
    if (verbose || fTimePeriod != 0)
        ReportIntLine(kwTimePeriod, fTimePeriod);
    if (verbose || !fTimeUnits.empty())
        ReportQuotedLine(kwTimeUnits, fTimeUnits);
    // Units without a period are still reported with their rectangle, although the drawing shows
    // no time then.
    if (verbose || fTimePeriod != 0 || !fTimeUnits.empty())
        ReportKeywordLine(kwTimeRectangle, RectValueText(fTimeRect));
}

// Binary record --------------------------------------------------------------------------------------------

void TTaskConnect::WriteToFile(BinaryStream &aFile)
{
    TLine::WriteToFile(aFile);
    aFile.writeRect(fDisplayNameRect);
    aFile.writeRect(fTerminationNameRect);
    aFile.writeRect(fTimeRect);
    aFile.writeInt16(fTimePeriod);
    // Zero-filled, so the unused characters have a fixed value: "ms" is stored as the byte 2, the
    // two letters and eight zeros.
    std::string units(kUnitsBytes, '\0');
    const std::size_t n = std::min(fTimeUnits.size(), kMaxTimeUnits);
    units[0] = char(n);
    units.replace(1, n, fTimeUnits.substr(0, n));
    units.resize(kUnitsBytes);
    aFile.writeBytes(units);
    aFile.writeUInt8(0);
    // The termination name has variable length and follows the fixed part; ReadFromFile must take
    // everything in this same order.
    WriteTypedBlock(fTerminationName, kStrBlock, aFile);
}

void TTaskConnect::ReadFromFile(BinaryStream &aFile)
{
    TLine::ReadFromFile(aFile);
    // Checks for the whole fixed part before any of its fields is read.
    aFile.requireBytes(kTaskConnectRecordBytes);
    fDisplayNameRect = aFile.readRect();
    fTerminationNameRect = aFile.readRect();
    fTimeRect = aFile.readRect();
    fTimePeriod = aFile.readInt16();
    const std::string units = aFile.readByteString(kUnitsBytes);
    // The length byte is taken as unsigned and capped, so a stored 200 yields 10 characters and
    // never reaches past the 11 bytes read.
    const std::size_t n = std::min<std::size_t>(std::uint8_t(units[0]), kMaxTimeUnits);
    fTimeUnits = units.substr(1, n);
    (void)aFile.readUInt8(); // filler
    ReadTypedBlock(fTerminationName, kStrBlock, aFile);
}

// XML --------------------------------------------------------------------------------------------------------

void TTaskConnect::WriteToXML(TXMLNode *&DataNode)
{
    TLine::WriteToXML(DataNode);
    TXMLNode *e = DataNode;
    e->CreateChildNodeNameRectValue("DisplayNameRectangle", fDisplayNameRect);
    e->CreateChildNodeNameRectValue("TerminationNameRectangle", fTerminationNameRect);
    e->CreateChildNodeNameValue("TerminationName", TerminationName());
    e->CreateChildNodeNameRectValue("TimeRectangle", fTimeRect);
    e->CreateChildNodeNameIntValue("TimePeriod", fTimePeriod);
    e->CreateChildNodeNameValue("TimeUnits", fTimeUnits);
}

void TTaskConnect::ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode)
{
    // Handles one named value per call. A null node goes straight to TLine, since the branches
    // below dereference it, and names not known here end there as well.
    if (!DataNode) {
        TLine::ReadFromXML(NodeName, DataNode);
        return;
    }
    if (NodeName == "DisplayNameRectangle")
        fDisplayNameRect = DataNode->GetRectValue();
    else if (NodeName == "TerminationNameRectangle")
        fTerminationNameRect = DataNode->GetRectValue();
    else if (NodeName == "TerminationName")
        SetTerminationName(DataNode->GetValue());
    else if (NodeName == "TimeRectangle")
        fTimeRect = DataNode->GetRectValue();
    else if (NodeName == "TimePeriod")
        fTimePeriod = DataNode->GetSmallIntValue();
    else if (NodeName == "TimeUnits")
        SetTimeUnits(DataNode->GetValue());
    else
        TLine::ReadFromXML(NodeName, DataNode);
}
