/*
 * Keeps, labels, draws, reports and stores a message line between two objects. NameToDraw builds
 * the label from the names, signature and sequence number; AdjustExtentForText measures that same
 * text, so what is fitted and what is drawn agree. The method number in fMethod decides which name
 * counts, whether a qualifier is dropped and which report lines appear. The relative positions are
 * fractions in memory and whole ten-thousandths in both storage formats. The binary writer and
 * reader must keep the same field order, and the XML pair the same element names.
 */
#include "shapes/objecttask/TObjConnect.h"

#include "runtime/files/BinaryStream.h"
#include "runtime/files/BlockIO.h"
#include "runtime/records/CodeTables.h"
#include "runtime/records/IDList.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/Geometry.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/classes/ClassShapeSupport.h"
#include "shapes/base/ShapeDrawing.h"
#include "shapes/importlang/ImportTerms.h"
#include "shapes/importlang/ImportVocabulary.h"
#include "shapes/importlang/ImportWriter.h"
#include "shapes/objecttask/ObjectTaskSupport.h"
#include "shapes/storage/ShapeReport.h"
#include "shapes/storage/XmlLists.h"
#include "shapes/structured/StructuredDrawing.h"

using namespace objecttask;

namespace {

// The fixed part of the record: two rectangles of 8 bytes, two 32-bit positions, three 16-bit
// numbers and two single bytes, 16 + 8 + 6 + 2 = 32. A field added to the record changes this sum.
constexpr int kMessageRecordBytes = 32;
constexpr std::size_t kMaxReportLine = 255;
// Scale of the stored positions: 0.25 is written as 2500 and divided back when read.
constexpr double kTenThousand = 10000.0;

// The methods in which a message is a dictionary entry of its own and drops its qualifier.
bool sequenceLike(std::int16_t method)
{
    return method == kObjShlaerMethod || method == kObjSequenceMethod || method == kObjFusionMethod;
}

// Here Name gives the entry name even when the description is asked for, and the report lists the
// couples.
bool namesEntry(std::int16_t method)
{
    return method == kObjStandardMethod || method == kObjCommunicationMethod;
}

} // namespace

void TObjConnect::IObjConnect(const SRect &itsExtent)
{
    // The base initialiser goes first so that the values set below have the last word.
    ILine(itsExtent);
    fTerminationName.reset();
    fCoupleLst.reset();
    SetDefaultLabelRect(fDisplayNameRect);
    SetDefaultLabelRect(fTerminationNameRect);
    fNode2Head = kHeadSingleArrow;
    fNode1RelativePos = fNode2RelativePos = 0;
    fNode1OpID = fNode2OpID = 0;
    fEntryType = kObjectOperationEntryType;
    fNode1Group = fNode2Group = 0;
    fMessageSequence = 0;
    fShowNameToDescription = false;
    fShowSignature = false;
    fSignature.clear();
}

// The base makes the clone and this method adds the fields of this class, so a new field must be
// added here by hand. The cast needs the base clone to be a TObjConnect itself. The couple list
// goes through CopyTypedBlock under its own block kind.
std::unique_ptr<TDgmShape> TObjConnect::CloneShape() const
{
    std::unique_ptr<TDgmShape> clone = TLineWithTermination::CloneShape();
    auto &m = static_cast<TObjConnect &>(*clone);
    m.fNode1RelativePos = fNode1RelativePos;
    m.fNode2RelativePos = fNode2RelativePos;
    m.fNode1OpID = fNode1OpID;
    m.fNode2OpID = fNode2OpID;
    m.fEntryType = fEntryType;
    m.fNode1Group = fNode1Group;
    m.fNode2Group = fNode2Group;
    m.fMessageSequence = fMessageSequence;
    m.fCoupleLst = CopyTypedBlock(fCoupleLst, kIDlst);
    m.fShowNameToDescription = fShowNameToDescription;
    m.fShowSignature = fShowSignature;
    m.fSignature = fSignature;
    return clone;
}

std::int16_t TObjConnect::GetDictionaryType() const
{
    return sequenceLike(fMethod) ? fEntryType : std::int16_t(0);
}

std::string TObjConnect::Name(bool NameType) const
{
    if (!NameType || namesEntry(fMethod))
        return EntryName();
    return DisplayName();
}

// The view points into scratch, so it is valid only while the caller keeps that string alive and
// unchanged.
std::string_view TObjConnect::NameView(bool NameType, std::string &scratch) const
{
    scratch = Name(NameType);
    return scratch;
}

// Joins the parts in a fixed order with no separators except the colon after the number. With the
// entry "open" shown, signature "(x)", no description and number 3, a Sequence message without a
// qualifier reads "3:open(x)". fShowSignature is not consulted here; whatever fSignature holds is
// added.
std::string TObjConnect::NameToDraw() const
{
    const std::string entry = EntryName();
    std::string text = !entry.empty() && fShowNameToDescription ? entry : std::string();
    if (fMethod == kObjSequenceMethod)
        text += fSignature;
    text += DisplayName();
    // The qualifier is stripped before the number goes in front, because the call looks at the
    // head of the text. The kind it returns is not used.
    if (sequenceLike(fMethod)) {
        std::int16_t kind = 0;
        StripQualifierHead(text, kind);
    }
    // Zero means unnumbered. A number without any text stands alone, without the colon.
    if (fMessageSequence != 0)
        text = text.empty() ? std::to_string(fMessageSequence) : std::to_string(fMessageSequence) + ":" + text;
    return text;
}

// Geometry ------------------------------------------------------------------------------------------------

void TObjConnect::MoveNames(SPoint delta)
{
    MoveRect(fDisplayNameRect, delta.X, delta.Y);
    MoveRect(fTerminationNameRect, delta.X, delta.Y);
}

// Starts from the line's own extent and adds a label's rectangle only when there is something to
// show in it, so an empty label does not enlarge the shape. The termination name counts only while
// at least one end is attached to no node (ID 0).
void TObjConnect::CalcExtent()
{
    TLine::CalcExtent();
    if (!EntryName().empty() || !DisplayName().empty() || fMessageSequence != 0)
        AddToExtent(fDisplayNameRect);
    if (!TerminationName().empty() && (fNode1ID == 0 || fNode2ID == 0))
        AddToExtent(fTerminationNameRect);
}

// Each rectangle is first collapsed to its top left corner and then grown by WrappedExtent to the
// wrapped text. An empty message text keeps its old rectangle, while the termination rectangle is
// refitted in any case. Unlike CenterName, this method does not call CalcExtent itself.
void TObjConnect::AdjustExtentForText(std::int16_t NameWidth, std::int16_t TerminationNameWidth)
{
    const std::string text = NameToDraw();
    if (!text.empty()) {
        SRect fitted{fDisplayNameRect.Left, fDisplayNameRect.Top, fDisplayNameRect.Left, fDisplayNameRect.Top};
        classshapes::WrappedExtent(text, fitted, NameWidth);
        fDisplayNameRect = fitted;
    }
    SRect fitted{fTerminationNameRect.Left, fTerminationNameRect.Top, fTerminationNameRect.Left,
                 fTerminationNameRect.Top};
    classshapes::WrappedExtent(TerminationName(), fitted, TerminationNameWidth);
    fTerminationNameRect = fitted;
    fCenterRectOnLineOffset = 0;
    CenterRectOnLine(fDisplayNameRect);
    CenterRectOnLine(fTerminationNameRect);
}

// The extent is recomputed last because CalcExtent reads the two rectangles placed just before.
void TObjConnect::CenterName()
{
    fCenterRectOnLineOffset = 0;
    CenterRectOnLine(fDisplayNameRect);
    PosTermination();
    CalcExtent();
}

// Drawing ---------------------------------------------------------------------------------------------------

void TObjConnect::Draw()
{
    // The text is composed inside the callback, so a changed name, signature or number shows at
    // the next drawing without a cached string to refresh.
    DrawConnectionWithLabels(*this, [this](bool opaque) {
        if (!EntryName().empty() || fMessageSequence != 0)
            CentredLineText(NameToDraw(), fDisplayNameRect, opaque);
    });
}

// Draws only when both ends have exactly the same Y. Each end is pulled in by 4, whichever way the
// message runs: from X 100 to 200 the trace goes from 104 to 196, and from 200 to 100 it goes from
// 196 to 104.
void TObjConnect::DrawTrace()
{
    if (!CurrentCanvas || CountPoints() != 2 || fStyle != kStylePlain)
        return;
    Canvas &c = *CurrentCanvas;
    if (ColorDrawing) {
        c.Pen.Color = fColor;
        c.Brush.Color = fColor;
    }
    const SPoint a = PrntNodePos(), b = ChldNodePos();
    if (a.Y == b.Y) {
        if (a.X >= b.X)
            LineZoomed({Clamp16(a.X - 4L), a.Y}, {Clamp16(b.X + 4L), b.Y});
        else
            LineZoomed({Clamp16(a.X + 4L), a.Y}, {Clamp16(b.X - 4L), b.Y});
    }
    c.Pen.Color = 0;
}

// Report ---------------------------------------------------------------------------------------------------

void TObjConnect::Document()
{
    TLineWithTermination::Document();
    const bool verbose = CurrentDocumentVerbose();
    ReportKeywordLine(kwDisplayedRectangle, RectValueText(fDisplayNameRect));
    if (fMethod == kObjStandardMethod) {
        ReportKeywordLine(kwAttachedOperations, QuoteShortString(ObjectOperationNameByID(fNode1ID, fNode1OpID)) + "  "
                                                    + QuoteShortString(ObjectOperationNameByID(fNode2ID, fNode2OpID)));
        // The report gives the positions as whole percentages, 0.25 as 25, coarser than the stored
        // ten-thousandths.
        ReportKeywordLine(kwOperationPositions, std::to_string(TruncatedTimes(fNode1RelativePos, 100)) + "  "
                                                    + std::to_string(TruncatedTimes(fNode2RelativePos, 100)));
    }
    if (namesEntry(fMethod) && !fCoupleLst.isNull()) {
        // Whole items only: an item cut in the middle would read back as another couple.
        std::string line = "..." + ImportTermText(kwCoupleList);
        // The separator counts towards the 255 characters, so with a separator of two characters
        // the text itself may reach 253.
        const std::size_t room = kMaxReportLine - LineSeparator.size();
        const std::int16_t n = IDlstCount(fCoupleLst);
        for (std::int16_t i = 1; i <= n; ++i) {
            const std::int16_t id = GetIDlstItem(fCoupleLst, i);
            const std::string item = "  " + QuoteShortString(ShapeNameByID(id)) + "  " + ShapePositionText(id);
            // The first item that does not fit ends the list; later ones are not tried even if
            // they are shorter, so the line holds an unbroken run from the start of the list.
            if (line.size() + item.size() > room)
                break;
            line += item;
        }
        ReportAppend(line + LineSeparator);
    }
    // Outside the Communication method an unnumbered message gets this line only in a verbose
    // report.
    if (fMethod != kObjCommunicationMethod && (verbose || fMessageSequence != 0))
        ReportQuotedLine(kwSequence, std::to_string(fMessageSequence));
    if (fMethod != kObjSequenceMethod)
        return;
    // The default type, 103, is left out of a brief report.
    if (verbose || fEntryType != kObjectOperationEntryType)
        ReportKeywordLine(kwEntryType, DictTypeKeyword(fEntryType));
    ReportWordLine(kwShowSignature, fShowSignature ? pwOn : pwOff);
    ReportQuotedLine(kwSignature, fSignature);
}

// Binary record --------------------------------------------------------------------------------------------

void TObjConnect::WriteToFile(BinaryStream &aFile)
{
    // The base part comes from TLine; the termination name is written by this method, behind the
    // fixed fields. ReadFromFile must take everything in this same order.
    TLine::WriteToFile(aFile);
    aFile.writeRect(fDisplayNameRect);
    aFile.writeRect(fTerminationNameRect);
    aFile.writeInt32(TruncatedTimes(fNode1RelativePos, kTenThousand));
    aFile.writeInt32(TruncatedTimes(fNode2RelativePos, kTenThousand));
    aFile.writeInt16(fNode1OpID);
    aFile.writeInt16(fNode2OpID);
    aFile.writeInt16(fEntryType);
    aFile.writeUInt8(fShowSignature ? 1 : 0);
    // The record has one byte for it: numbers above 255 keep their low 8 bits.
    aFile.writeUInt8(std::uint8_t(fMessageSequence & 0xFF));
    WriteTypedBlock(fTerminationName, kStrBlock, aFile);
    WriteTypedBlock(fCoupleLst, kIDlst, aFile);
}

void TObjConnect::ReadFromFile(BinaryStream &aFile)
{
    TLine::ReadFromFile(aFile);
    // Asked for once, after the base part is consumed and before the first field is read. It
    // covers the fixed fields only; the two blocks behind them vary in length.
    aFile.requireBytes(kMessageRecordBytes);
    fDisplayNameRect = aFile.readRect();
    fTerminationNameRect = aFile.readRect();
    fNode1RelativePos = FractionFromTenThousandths(aFile.readInt32());
    fNode2RelativePos = FractionFromTenThousandths(aFile.readInt32());
    fNode1OpID = aFile.readInt16();
    fNode2OpID = aFile.readInt16();
    fEntryType = aFile.readInt16();
    fShowSignature = aFile.readUInt8() != 0;
    // Comes back as 0 to 255: a message numbered 300 was written as 44.
    fMessageSequence = aFile.readUInt8();
    ReadTypedBlock(fTerminationName, kStrBlock, aFile);
    ReadTypedBlock(fCoupleLst, kIDlst, aFile);
}

// XML --------------------------------------------------------------------------------------------------------

void TObjConnect::WriteToXML(TXMLNode *&DataNode)
{
    TLine::WriteToXML(DataNode);
    // Taken after the base call, since the pointer is passed by reference and the base may set it.
    TXMLNode *e = DataNode;
    e->CreateChildNodeNameRectValue("DisplayNameRectangle", fDisplayNameRect);
    e->CreateChildNodeNameRectValue("TerminationNameRectangle", fTerminationNameRect);
    e->CreateChildNodeNameIntValue("Node1RelativePosition", TruncatedTimes(fNode1RelativePos, kTenThousand));
    e->CreateChildNodeNameIntValue("Node2RelativePosition", TruncatedTimes(fNode2RelativePos, kTenThousand));
    e->CreateChildNodeNameIntValue("Node1OperationID", fNode1OpID);
    e->CreateChildNodeNameIntValue("Node2OperationID", fNode2OpID);
    e->CreateChildNodeNameIntValue("EntryType", fEntryType);
    e->CreateChildNodeNameBoolValue("ShowSignature", fShowSignature);
    e->CreateChildNodeNameIntValue("MessageSequence", fMessageSequence);
    e->CreateChildNodeNameValue("TerminationName", TerminationName());
    WriteIDListToXML("CoupleListIDs", e, fCoupleLst);
}

// Handles one named element per call and passes names it does not know to TLine. A field whose
// element never arrives keeps the value it had. A null node goes straight to the base because the
// branches below dereference it.
void TObjConnect::ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode)
{
    if (!DataNode) {
        TLine::ReadFromXML(NodeName, DataNode);
        return;
    }
    if (NodeName == "DisplayNameRectangle")
        fDisplayNameRect = DataNode->GetRectValue();
    else if (NodeName == "TerminationNameRectangle")
        fTerminationNameRect = DataNode->GetRectValue();
    else if (NodeName == "Node1RelativePosition")
        fNode1RelativePos = FractionFromTenThousandths(DataNode->GetLongIntValue());
    else if (NodeName == "Node2RelativePosition")
        fNode2RelativePos = FractionFromTenThousandths(DataNode->GetLongIntValue());
    else if (NodeName == "Node1OperationID")
        fNode1OpID = DataNode->GetSmallIntValue();
    else if (NodeName == "Node2OperationID")
        fNode2OpID = DataNode->GetSmallIntValue();
    else if (NodeName == "EntryType")
        fEntryType = DataNode->GetSmallIntValue();
    else if (NodeName == "ShowSignature")
        fShowSignature = DataNode->GetBoolValue();
    else if (NodeName == "MessageSequence")
        fMessageSequence = DataNode->GetSmallIntValue();
    else if (NodeName == "TerminationName")
        SetTerminationName(DataNode->GetValue());
    else if (NodeName == "CoupleListIDs")
        ReadIDListFromXML(DataNode, fCoupleLst);
    else
        TLine::ReadFromXML(NodeName, DataNode);
}
