// The stored forms of a line: the 70-byte binary record with its four blocks, and the XML children.
// Readers and writers sit side by side.

#include "shapes/lines/TLine.h"

#include "runtime/files/BinaryStream.h"
#include "runtime/files/BlockIO.h"
#include "runtime/records/PointList.h"
#include "runtime/xml/XMLNode.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/storage/RecordBytes.h"
#include "shapes/storage/XmlLists.h"

#include <algorithm>
#include <array>

namespace {

// Four ids and heads take 8 bytes, ten points 40, two rectangles 16, three flags and the polygon
// type 4, and the style 2, which makes 70.
constexpr int kLineRecordBytes = 70;

// The polygon type of a stored record: only free figures have one, and only 0 to 100.
std::int16_t checkedPolygonType(std::int16_t typeCode, int stored)
{
    // Anything else becomes 0, the plain line: a stored 101 gives 0, and so does a 5 on a shape
    // that is not a free figure.
    if (typeCode != kLineSegmentType || stored < 0 || stored > 100)
        return 0;
    return std::int16_t(stored);
}

// A point list from a file keeps at most the points a line can hold.
void limitPoints(TypedBlock &list)
{
    // Lists of 120 points or fewer stay untouched. A longer one is rebuilt from its first 120
    // points, counted from 1, and the rest are dropped.
    const std::int16_t n = pointListCount(list);
    if (n <= kMaxLinePoints)
        return;
    TypedBlock kept;
    for (std::int16_t i = 1; i <= kMaxLinePoints; ++i)
        AddToPointlst(kept, pointListItem(list, i));
    list = std::move(kept);
}

// Fills the fixed record from front to back, with each call moving the position on by the size of
// what it wrote. Nothing checks the end of the array, so the calls for one record must add up to
// at most kLineRecordBytes.
struct RecordWriter {
    std::array<std::uint8_t, kLineRecordBytes> bytes{};
    int at = 0;
    void i16(std::int16_t v)
    {
        recordbytes::putBe16(&bytes[std::size_t(at)], v);
        at += 2;
    }
    void u8(bool v) { bytes[std::size_t(at++)] = v ? 1 : 0; }
    void byte(int v) { bytes[std::size_t(at++)] = std::uint8_t(v); }
    // Y is stored before X, and RecordReader::point takes them in the same order.
    void point(SPoint p)
    {
        i16(p.Y);
        i16(p.X);
    }
    void rect(const SRect &r)
    {
        recordbytes::putRect(&bytes[std::size_t(at)], r);
        at += 8;
    }
};

// The counterpart of RecordWriter. It only points at the bytes, so the buffer must outlive it, and
// it does not check for the end either.
struct RecordReader {
    const std::uint8_t *bytes;
    int at = 0;
    std::int16_t i16()
    {
        const std::int16_t v = recordbytes::be16(bytes + at);
        at += 2;
        return v;
    }
    std::uint8_t u8() { return bytes[at++]; }
    SPoint point()
    {
        // Two separate statements fix the order of the reads: Y has to be taken first.
        SPoint p;
        p.Y = i16();
        p.X = i16();
        return p;
    }
    SRect rect()
    {
        const SRect r = recordbytes::rectAt(bytes + at);
        at += 8;
        return r;
    }
};

} // namespace

// The order of these calls is the file format. A field added, moved or resized here needs the same
// change in ReadLineRecord and in kLineRecordBytes, or older files will be misread.
void TLine::WriteLineRecord(BinaryStream &aFile)
{
    RecordWriter w;
    w.i16(fNode1ID);
    w.i16(fNode2ID);
    w.i16(fNode1Head);
    w.i16(fNode2Head);
    // All the single tips come before the double ones, end 1 before end 2 in each group. The
    // reader's list of pointers must keep this order.
    for (SPoint p : {fNode1TipLeft, fNode1TipRight, fNode2TipLeft, fNode2TipRight, fNode1DblTip, fNode1TipLeftDbl,
                     fNode1TipRightDbl, fNode2DblTip, fNode2TipLeftDbl, fNode2TipRightDbl})
        w.point(p);
    w.rect(fMultiplicityNode1Rect);
    w.rect(fMultiplicityNode2Rect);
    w.u8(fLineDrawing);
    w.u8(fSmoothing);
    w.u8(fDataControl);
    // Only the low byte is kept, which is enough for the 0 to 100 that the reader accepts.
    w.byte(fPolygonType & 0xFF);
    w.i16(fStyle);
    aFile.writeBytes(w.bytes.data(), kLineRecordBytes);
    // The blocks follow the fixed part in this order: points, smoothed points, entry name, display
    // name. The reader has to take all four so that the stream stands at the right place for
    // whatever a subclass stored next.
    WriteTypedBlock(fPointlst, kPointlst, aFile);
    WriteTypedBlock(fGeneratedLst, kPointlst, aFile);
    WriteTypedBlock(fEntryName, kStrBlock, aFile);
    WriteTypedBlock(fDisplayName, kStrBlock, aFile);
}

// Typ must already hold the shape's type code, because the polygon type is checked against it.
void TLine::ReadLineRecord(BinaryStream &aFile)
{
    std::array<std::uint8_t, kLineRecordBytes> bytes{};
    aFile.requireBytes(kLineRecordBytes);
    aFile.readBytes(bytes.data(), kLineRecordBytes);
    RecordReader r{bytes.data()};
    fNode1ID = r.i16();
    fNode2ID = r.i16();
    fNode1Head = r.i16();
    fNode2Head = r.i16();
    for (SPoint *p : {&fNode1TipLeft, &fNode1TipRight, &fNode2TipLeft, &fNode2TipRight, &fNode1DblTip,
                      &fNode1TipLeftDbl, &fNode1TipRightDbl, &fNode2DblTip, &fNode2TipLeftDbl, &fNode2TipRightDbl})
        *p = r.point();
    fMultiplicityNode1Rect = r.rect();
    fMultiplicityNode2Rect = r.rect();
    // Any nonzero byte counts as true, although the writer stores only 0 or 1.
    fLineDrawing = r.u8() != 0;
    fSmoothing = r.u8() != 0;
    fDataControl = r.u8() != 0;
    fPolygonType = checkedPolygonType(Typ, r.u8());
    fStyle = r.i16();
    ReadTypedBlock(fPointlst, kPointlst, aFile);
    // Both lists are cut to the limit as soon as they are read, so an overlong list in a file does
    // not stay in the shape.
    limitPoints(fPointlst);
    ReadTypedBlock(fGeneratedLst, kPointlst, aFile);
    limitPoints(fGeneratedLst);
    ReadTypedBlock(fEntryName, kStrBlock, aFile);
    ReadTypedBlock(fDisplayName, kStrBlock, aFile);
}

void TLine::WriteToFile(BinaryStream &aFile)
{
    // The base part comes first in the file, and ReadFromFile reads in the same order.
    TDgmShape::WriteToFile(aFile);
    WriteLineRecord(aFile);
}

void TLine::ReadFromFile(BinaryStream &aFile)
{
    TDgmShape::ReadFromFile(aFile);
    ReadLineRecord(aFile);
}

void TLine::WriteToXML(TXMLNode *&DataNode)
{
    TDgmShape::WriteToXML(DataNode);
    // Taken only after the base call, which receives the pointer by reference and may set it. It
    // is used without a check, so it must not be null by then.
    TXMLNode *e = DataNode;
    e->CreateChildNodeNameIntValue("Node1ID", fNode1ID);
    e->CreateChildNodeNameIntValue("Node2ID", fNode2ID);
    e->CreateChildNodeNameIntValue("Node1Head", fNode1Head);
    e->CreateChildNodeNameIntValue("Node2Head", fNode2Head);
    e->CreateChildNodeNamePointValue("Node1TipLeft", fNode1TipLeft);
    e->CreateChildNodeNamePointValue("Node1TipRight", fNode1TipRight);
    e->CreateChildNodeNamePointValue("Node2TipLeft", fNode2TipLeft);
    e->CreateChildNodeNamePointValue("Node2TipRight", fNode2TipRight);
    // Some tags spell out what the field names shorten, such as DoubleTip for DblTip. ReadFromXML
    // compares the exact text, so a tag must be changed in both places.
    e->CreateChildNodeNamePointValue("Node1DoubleTip", fNode1DblTip);
    e->CreateChildNodeNamePointValue("Node1TipLeftDouble", fNode1TipLeftDbl);
    e->CreateChildNodeNamePointValue("Node1TipRightDouble", fNode1TipRightDbl);
    e->CreateChildNodeNamePointValue("Node2DoubleTip", fNode2DblTip);
    e->CreateChildNodeNamePointValue("Node2TipLeftDouble", fNode2TipLeftDbl);
    e->CreateChildNodeNamePointValue("Node2TipRightDouble", fNode2TipRightDbl);
    e->CreateChildNodeNameRectValue("MultiplicityNode1Rectangle", fMultiplicityNode1Rect);
    e->CreateChildNodeNameRectValue("MultiplicityNode2Rectangle", fMultiplicityNode2Rect);
    // fLineDrawing gets no element here, unlike in the binary record, so a line read from XML
    // keeps the value it had before.
    e->CreateChildNodeNameBoolValue("Smoothing", fSmoothing);
    e->CreateChildNodeNameBoolValue("DataControl", fDataControl);
    e->CreateChildNodeNameIntValue("PolygonType", fPolygonType);
    e->CreateChildNodeNameIntValue("Style", fStyle);
    WritePointListToXML("PointList", e, fPointlst);
    WritePointListToXML("GeneratedPointList", e, fGeneratedLst);
    e->CreateChildNodeNameValue("EntryName", EntryName());
    e->CreateChildNodeNameValue("DisplayName", DisplayName());
}

void TLine::ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode)
{
    // The branches below all read from the node, so a null one goes straight to the base class.
    if (!DataNode) {
        TDgmShape::ReadFromXML(NodeName, DataNode);
        return;
    }
    // Handles one element per call: its name picks the field to set. Elements may thus come in any
    // order, and a missing one leaves its field as it was. The exception is PolygonType, whose
    // check needs Typ to be set already.
    const std::pair<const char *, SPoint *> points[] = {{"Node1TipLeft", &fNode1TipLeft},
                                                        {"Node1TipRight", &fNode1TipRight},
                                                        {"Node2TipLeft", &fNode2TipLeft},
                                                        {"Node2TipRight", &fNode2TipRight},
                                                        {"Node1DoubleTip", &fNode1DblTip},
                                                        {"Node1TipLeftDouble", &fNode1TipLeftDbl},
                                                        {"Node1TipRightDouble", &fNode1TipRightDbl},
                                                        {"Node2DoubleTip", &fNode2DblTip},
                                                        {"Node2TipLeftDouble", &fNode2TipLeftDbl},
                                                        {"Node2TipRightDouble", &fNode2TipRightDbl}};
    // A match ends the call here, so the chain below sees only names that are not points. Names
    // unknown to both are passed on to the base class, which lets the shared shape elements sit
    // beside those of the line.
    for (const auto &[tag, field] : points)
        if (NodeName == tag) {
            *field = DataNode->GetPointValue();
            return;
        }
    if (NodeName == "Node1ID")
        fNode1ID = DataNode->GetSmallIntValue();
    else if (NodeName == "Node2ID")
        fNode2ID = DataNode->GetSmallIntValue();
    else if (NodeName == "Node1Head")
        fNode1Head = DataNode->GetSmallIntValue();
    else if (NodeName == "Node2Head")
        fNode2Head = DataNode->GetSmallIntValue();
    else if (NodeName == "MultiplicityNode1Rectangle")
        fMultiplicityNode1Rect = DataNode->GetRectValue();
    else if (NodeName == "MultiplicityNode2Rectangle")
        fMultiplicityNode2Rect = DataNode->GetRectValue();
    else if (NodeName == "Smoothing")
        fSmoothing = DataNode->GetBoolValue();
    else if (NodeName == "DataControl")
        fDataControl = DataNode->GetBoolValue();
    else if (NodeName == "PolygonType")
        fPolygonType = checkedPolygonType(Typ, DataNode->GetLongIntValue());
    else if (NodeName == "Style")
        fStyle = DataNode->GetSmallIntValue();
    else if (NodeName == "PointList")
        ReadPointListFromXML(DataNode, fPointlst);
    else if (NodeName == "GeneratedPointList")
        ReadPointListFromXML(DataNode, fGeneratedLst);
    else if (NodeName == "EntryName")
        SetEntryName(DataNode->GetValue());
    else if (NodeName == "DisplayName")
        SetDisplayName(DataNode->GetValue());
    else
        TDgmShape::ReadFromXML(NodeName, DataNode);
}
