#include "shapes/structured/TCouple.h"

#include "runtime/files/BinaryStream.h"
#include "runtime/files/BlockIO.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/Geometry.h"
#include "runtime/draw/LineDrawing.h"
#include "runtime/draw/TextDrawing.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/base/ShapeDrawing.h"
#include "shapes/importlang/ImportTerms.h"
#include "shapes/importlang/ImportVocabulary.h"
#include "shapes/importlang/ImportWriter.h"
#include "shapes/structured/StructuredDrawing.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kCoupleRecordBytes = 68;
constexpr std::int16_t kFlowDictionaryType = 12;
constexpr std::int16_t kOperationDictionaryType = 103;

double clampedPosition(double position)
{
    if (std::isnan(position))
        return 0;
    return std::clamp(position, 0.0, 1.0);
}

// The stored fixed-point and report forms truncate; float error must not take a whole unit off
// (0.29 × 100 is 28.999... in single precision).
std::int32_t truncatedTimes(float value, double scale)
{
    const double scaled = double(value) * scale;
    const double nearest = std::round(scaled);
    return std::int32_t(std::abs(scaled - nearest) < 1e-3 ? nearest : std::trunc(scaled));
}

} // namespace

MessageNumber CoupleDataTypeWord(std::int16_t dataType)
{
    switch (dataType) {
    case kDataCarried:
        return pwData;
    case kObjectInstanceCarried:
        return pwObjectInstance;
    case kProcedureCarried:
        return pwProcedure;
    case kLocalProcedureCarried:
        return pwLocalProcedure;
    case kObjectOperationCarried:
        return pwObjectOperation;
    default:
        return 0;
    }
}

MessageNumber CoupleTypeWord(std::int16_t coupleType)
{
    switch (coupleType) {
    case kDataCouple:
        return pwData;
    case kControlCouple:
        return pwControl;
    case kExceptionCouple:
        return pwException;
    case kSimpleMessage:
        return pwSimple;
    case kSynchronousMessage:
        return pwSynchronous;
    case kBalkingMessage:
        return pwBalking;
    case kTimeoutMessage:
        return pwTimeout;
    case kAsynchronousMessage:
        return pwAsynchronous;
    default:
        return 0;
    }
}

void TCouple::ICouple(const SRect &itsExtent)
{
    IShape(itsExtent);
    fLinkID = 0;
    fUpDown = fLeftRight = true;
    fInverted = false;
    fCoupleType = kDataCouple;
    fDataType = kDataCarried;
    fBidirectional = false;
    fMessageSequence = 0;
    fShowNameToDescription = true;
    fClipCopy = false;
}

std::int16_t TCouple::GetDictionaryType() const
{
    if ((fMethod == 4 || fMethod == 5) && fCoupleType == kDataCouple)
        return kFlowDictionaryType;
    if (fDataType == kObjectOperationCarried)
        return kOperationDictionaryType;
    if (fDataType == kLocalProcedureCarried)
        return 0;
    return Typ;
}

std::string TCouple::Name(bool) const
{
    return EntryName();
}

std::string_view TCouple::NameView(bool NameType, std::string &scratch) const
{
    scratch = Name(NameType);
    return scratch;
}

std::unique_ptr<TDgmShape> TCouple::CloneShape() const
{
    std::unique_ptr<TDgmShape> clone = TDgmShape::CloneShape();
    auto &k = static_cast<TCouple &>(*clone);
    k.fLeftRight = fLeftRight;
    k.fUpDown = fUpDown;
    k.fInverted = fInverted;
    k.fCoupleType = fCoupleType;
    k.fRelativeLinkPos = fRelativeLinkPos;
    k.fLinkID = fLinkID;
    k.fTip = fTip;
    k.fTipLeft = fTipLeft;
    k.fTipRight = fTipRight;
    k.fCoupleRect = fCoupleRect;
    k.fNamePos = fNamePos;
    k.fExceptionRec = fExceptionRec;
    k.fDataType = fDataType;
    k.fTip2 = fTip2;
    k.fTip2Left = fTip2Left;
    k.fTip2Right = fTip2Right;
    k.fBidirectional = fBidirectional;
    k.fMessageSequence = fMessageSequence;
    k.fShowNameToDescription = fShowNameToDescription;
    return clone;
}

void TCouple::Move(SPoint delta)
{
    TDgmShape::Move(delta);
    for (SPoint *p : {&fTip, &fTipLeft, &fTipRight, &fTip2, &fTip2Left, &fTip2Right, &fNamePos, &fExceptionRec.P1,
                      &fExceptionRec.P2, &fExceptionRec.P3, &fExceptionRec.P4})
        AddPoints(delta, *p);
    MoveRect(fCoupleRect, delta.X, delta.Y);
}

void TCouple::SetRelativeLinkPos(double position)
{
    fRelativeLinkPos = float(clampedPosition(position));
}

std::string TCouple::LabelText() const
{
    std::string text = fShowNameToDescription ? EntryName() : std::string();
    if (fDataType == kObjectOperationCarried && !text.empty()) {
        std::int16_t kind = 0;
        StripQualifierHead(text, kind);
    }
    text += DisplayName();
    if (fMessageSequence != 0)
        text = std::to_string(fMessageSequence) + ":" + text;
    return text;
}

// Drawing -------------------------------------------------------------------------------------------

void TCouple::Draw()
{
    if (!CurrentCanvas)
        return;
    const TDgmShape *link = CurrentShapeByID(fLinkID);
    if (!link || !link->DecendentOfLine())
        return;
    Canvas &c = *CurrentCanvas;
    if (ColorDrawing) {
        c.Pen.Color = fColor;
        c.Font.Color = fColor;
    }
    const SystemColor fill = BodyFillColor(*this);
    const SystemColor ink = InkColor(fColor);
    const bool twoHeaded = fBidirectional || fCoupleType == kSimpleMessage || fCoupleType == kSynchronousMessage
                           || fCoupleType == kBalkingMessage;
    LineZoomed(fTip, twoHeaded ? fTip2 : fPos);

    auto openHead = [&] { PolylineZoomed({fTipLeft, fTip, fTipRight}); };
    auto filledHead = [&] { DrawHeadFilledArrow(fTip, fTipLeft, fTipRight, false); };
    switch (fCoupleType) {
    case kDataCouple:
        PaintOvalZoomed(fCoupleRect, fill);
        FrameOvalOnly(fCoupleRect);
        openHead();
        break;
    case kControlCouple:
        PaintOvalZoomed(fCoupleRect, ink);
        FrameOvalOnly(fCoupleRect);
        openHead();
        break;
    case kExceptionCouple: {
        const SystemColor brush = c.Brush.Color;
        const SPoint corners[] = {fExceptionRec.P1, fExceptionRec.P2, fExceptionRec.P3, fExceptionRec.P4};
        PolygonZoomed(corners, ink);
        c.Brush.Color = brush;
        openHead();
        break;
    }
    case kSimpleMessage:
        filledHead();
        openHead();
        break;
    case kSynchronousMessage:
        LineZoomed(fTip2Left, fTip2Right);
        filledHead();
        break;
    case kBalkingMessage:
        PolylineZoomed({fTip2Left, fTip2, fTip2Right});
        filledHead();
        break;
    case kTimeoutMessage: {
        PaintOvalZoomed(fCoupleRect, fill);
        FrameOvalOnly(fCoupleRect);
        const long x = fPos.X, y = fPos.Y;
        PolylineZoomed({{Clamp16(x), Clamp16(y - 2)}, {Clamp16(x), Clamp16(y)}, {Clamp16(x + 2), Clamp16(y)}});
        filledHead();
        break;
    }
    case kAsynchronousMessage:
        LineZoomed(fTip, fTipRight);
        break;
    default:
        break;
    }
    if (fBidirectional)
        PolylineZoomed({fTip2Left, fTip2, fTip2Right});

    if (!EntryName().empty() || fMessageSequence != 0 || !DisplayName().empty()) {
        const std::string text = LabelText();
        const bool shifted = Printing && !fLeftRight;
        c.Brush.Style = BrushStyle::Clear;
        DrawShortStringZoomed(fNamePos.X + (shifted ? 10 : 0), fNamePos.Y, text);
        if (fDataType >= kObjectInstanceCarried && fDataType <= kLocalProcedureCarried) {
            const long size = BaseTextSize > 0 ? BaseTextSize : UnzoomValue(std::int16_t(c.Font.Size));
            const long left = fNamePos.X + (shifted ? 8 : -2);
            const long width = UnzoomValue(std::int16_t(TextWidthPadded(text)));
            const SRect frame{Clamp16(left), Clamp16(fNamePos.Y - size - 3), Clamp16(left + width), fNamePos.Y};
            if (fDataType == kObjectInstanceCarried) {
                FrameRoundRectOnly(frame, 8, 8);
            } else if (fDataType == kProcedureCarried) {
                FrameRectOnly(frame);
            } else {
                c.Pen.Style = PenStyle::Dot;
                FrameRectOnly(frame);
                c.Pen.Style = PenStyle::Solid;
            }
        }
    }
    c.Pen.Color = 0;
    c.Font.Color = 0;
}

// Report --------------------------------------------------------------------------------------------

void TCouple::Document()
{
    TDgmShape::Document();
    const bool verbose = CurrentDocumentVerbose();
    auto word = [](MessageNumber term, std::int16_t value) {
        return term ? ImportTermText(term) : std::to_string(value);
    };
    ReportKeywordLine(kwCharacteristics, word(CoupleDataTypeWord(fDataType), fDataType) + "  "
                                             + ImportTermText(fLeftRight ? pwRight : pwLeft) + "  "
                                             + ImportTermText(fUpDown ? pwDown : pwUp) + "  "
                                             + ImportTermText(fBidirectional ? pwBiDirectional : pwUniDirectional)
                                             + "  " + word(CoupleTypeWord(fCoupleType), fCoupleType));
    ReportIntLine(kwRelativePosition, truncatedTimes(fRelativeLinkPos, 100));
    if (verbose || fMessageSequence != 0)
        ReportQuotedLine(kwSequence, std::to_string(fMessageSequence));
    if (verbose)
        ReportKeywordLine(kwTextRectangle, RectValueText(fCoupleRect));
}

// Binary record -------------------------------------------------------------------------------------

void TCouple::WriteToFile(BinaryStream &aFile)
{
    TDgmShape::WriteToFile(aFile);
    aFile.writeUInt8(fLeftRight ? 1 : 0);
    aFile.writeUInt8(fUpDown ? 1 : 0);
    aFile.writeUInt8(fInverted ? 1 : 0);
    aFile.writeUInt8(fBidirectional ? 1 : 0);
    aFile.writeInt16(fCoupleType);
    aFile.writeInt16(fLinkID);
    aFile.writeInt16(fDataType);
    aFile.writeInt16(fMessageSequence);
    aFile.writeInt32(truncatedTimes(fRelativeLinkPos, 10000));
    aFile.writePoint(fTip);
    aFile.writePoint(fTipLeft);
    aFile.writePoint(fTipRight);
    aFile.writeRect(fCoupleRect);
    aFile.writePoint(fNamePos);
    for (SPoint p : {fExceptionRec.P1, fExceptionRec.P2, fExceptionRec.P3, fExceptionRec.P4})
        aFile.writePoint(p);
    aFile.writePoint(fTip2);
    aFile.writePoint(fTip2Left);
    aFile.writePoint(fTip2Right);
    WriteTypedBlock(fEntryName, kStrBlock, aFile);
    WriteTypedBlock(fDisplayName, kStrBlock, aFile);
}

void TCouple::ReadFromFile(BinaryStream &aFile)
{
    fClipCopy = false;
    TDgmShape::ReadFromFile(aFile);
    aFile.requireBytes(kCoupleRecordBytes);
    fLeftRight = aFile.readUInt8() != 0;
    fUpDown = aFile.readUInt8() != 0;
    fInverted = aFile.readUInt8() != 0;
    fBidirectional = aFile.readUInt8() != 0;
    fCoupleType = aFile.readInt16();
    fLinkID = aFile.readInt16();
    fDataType = aFile.readInt16();
    fMessageSequence = aFile.readInt16();
    SetRelativeLinkPos(double(aFile.readInt32()) / 10000.0);
    fTip = aFile.readPoint();
    fTipLeft = aFile.readPoint();
    fTipRight = aFile.readPoint();
    fCoupleRect = aFile.readRect();
    fNamePos = aFile.readPoint();
    for (SPoint *p : {&fExceptionRec.P1, &fExceptionRec.P2, &fExceptionRec.P3, &fExceptionRec.P4})
        *p = aFile.readPoint();
    fTip2 = aFile.readPoint();
    fTip2Left = aFile.readPoint();
    fTip2Right = aFile.readPoint();
    ReadTypedBlock(fEntryName, kStrBlock, aFile);
    ReadTypedBlock(fDisplayName, kStrBlock, aFile);
}

// XML -----------------------------------------------------------------------------------------------

void TCouple::WriteToXML(TXMLNode *&DataNode)
{
    TDgmShape::WriteToXML(DataNode);
    TXMLNode *e = DataNode;
    e->CreateChildNodeNameBoolValue("LeftRight", fLeftRight);
    e->CreateChildNodeNameBoolValue("UpDown", fUpDown);
    e->CreateChildNodeNameIntValue("CoupleType", fCoupleType);
    e->CreateChildNodeNameIntValue("RelativeLinkPosition", truncatedTimes(fRelativeLinkPos, 10000));
    e->CreateChildNodeNamePointValue("Tip", fTip);
    e->CreateChildNodeNamePointValue("TipLeft", fTipLeft);
    e->CreateChildNodeNamePointValue("TipRight", fTipRight);
    e->CreateChildNodeNameIntValue("LinkID", fLinkID);
    e->CreateChildNodeNameRectValue("CoupleRectangle", fCoupleRect);
    e->CreateChildNodeNamePointValue("NamePosition", fNamePos);
    e->CreateChildNodeNameBoolValue("Inverted", fInverted);
    e->CreateChildNodeNamePointValue("fExceptionPoint1", fExceptionRec.P1);
    e->CreateChildNodeNamePointValue("fExceptionPoint2", fExceptionRec.P2);
    e->CreateChildNodeNamePointValue("fExceptionPoint3", fExceptionRec.P3);
    e->CreateChildNodeNamePointValue("fExceptionPoint4", fExceptionRec.P4);
    e->CreateChildNodeNameIntValue("DataType", fDataType);
    e->CreateChildNodeNamePointValue("Tip2", fTip2);
    e->CreateChildNodeNamePointValue("Tip2Left", fTip2Left);
    e->CreateChildNodeNamePointValue("Tip2Right", fTip2Right);
    e->CreateChildNodeNameBoolValue("Bidirectional", fBidirectional);
    e->CreateChildNodeNameIntValue("MessageSequence", fMessageSequence);
    e->CreateChildNodeNameValue("EntryName", EntryName());
    e->CreateChildNodeNameValue("DisplayName", DisplayName());
}

void TCouple::ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode)
{
    if (!DataNode) {
        TDgmShape::ReadFromXML(NodeName, DataNode);
        return;
    }
    // The exception corners come under the names this program writes and, from other writers,
    // without the leading "f".
    const std::pair<const char *, SPoint *> points[] = {
        {"Tip", &fTip},
        {"TipLeft", &fTipLeft},
        {"TipRight", &fTipRight},
        {"NamePosition", &fNamePos},
        {"fExceptionPoint1", &fExceptionRec.P1},
        {"fExceptionPoint2", &fExceptionRec.P2},
        {"fExceptionPoint3", &fExceptionRec.P3},
        {"fExceptionPoint4", &fExceptionRec.P4},
        {"ExceptionPoint1", &fExceptionRec.P1},
        {"ExceptionPoint2", &fExceptionRec.P2},
        {"ExceptionPoint3", &fExceptionRec.P3},
        {"ExceptionPoint4", &fExceptionRec.P4},
        {"Tip2", &fTip2},
        {"Tip2Left", &fTip2Left},
        {"Tip2Right", &fTip2Right},
    };
    for (const auto &[tag, field] : points)
        if (NodeName == tag) {
            *field = DataNode->GetPointValue();
            return;
        }
    if (NodeName == "LeftRight")
        fLeftRight = DataNode->GetBoolValue();
    else if (NodeName == "UpDown")
        fUpDown = DataNode->GetBoolValue();
    else if (NodeName == "CoupleType")
        fCoupleType = DataNode->GetSmallIntValue();
    else if (NodeName == "RelativeLinkPosition")
        SetRelativeLinkPos(double(DataNode->GetLongIntValue()) / 10000.0);
    else if (NodeName == "LinkID")
        fLinkID = DataNode->GetSmallIntValue();
    else if (NodeName == "CoupleRectangle")
        fCoupleRect = DataNode->GetRectValue();
    else if (NodeName == "Inverted")
        fInverted = DataNode->GetBoolValue();
    else if (NodeName == "DataType")
        fDataType = DataNode->GetSmallIntValue();
    else if (NodeName == "Bidirectional")
        fBidirectional = DataNode->GetBoolValue();
    else if (NodeName == "MessageSequence")
        fMessageSequence = DataNode->GetSmallIntValue();
    else if (NodeName == "EntryName")
        SetEntryName(DataNode->GetValue());
    else if (NodeName == "DisplayName")
        SetDisplayName(DataNode->GetValue());
    else
        TDgmShape::ReadFromXML(NodeName, DataNode);
}
