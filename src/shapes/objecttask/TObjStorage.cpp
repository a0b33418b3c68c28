/*
 * Saves and restores an object shape in three forms: import-language report lines, a versioned
 * binary record and XML child nodes. The binary blocks are told apart by position alone, so the
 * writer and both readers must keep one order: record head, operations, one line list per
 * operation, the shape's own line list, time bars, then the stereotype and timing lists where the
 * version has them. Operations are installed before their line lists are read, because the number
 * of lists comes from the installed count. Files before version 800 take a separate reader, which
 * turns fixed 102-byte items into current operation records. XML goes by node name instead, one
 * node for each call.
 */
#include "shapes/objecttask/TObj.h"

#include "app/options/AppOptions.h"
#include "runtime/files/BinaryStream.h"
#include "runtime/files/BlockIO.h"
#include "runtime/records/CodeTables.h"
#include "runtime/messages/MyException.h"
#include "runtime/records/NameList.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/xml/XMLNode.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/classes/ClassShapeSupport.h"
#include "shapes/common/ShapeDecorations.h"
#include "shapes/importlang/ImportTerms.h"
#include "shapes/importlang/ImportVocabulary.h"
#include "shapes/importlang/ImportWriter.h"
#include "shapes/objecttask/ObjectTaskSupport.h"
#include "shapes/storage/XmlLists.h"
#include "shapes/storage/XmlValues.h"

#include <algorithm>

namespace {

// The fixed part after the base record: a rectangle of four 16-bit values (8 bytes), one 16-bit
// value (2) and two flag bytes (2).
constexpr int kObjRecordBytes = 12;
constexpr std::int64_t kMaxShortBlock = 32767;
// This limit includes the line separator, so the code that builds lines subtracts the separator's
// size before comparing.
constexpr std::size_t kMaxReportLine = 255;

// Pre-800 operation items: two names of a length byte and 41 characters, the frame, four unused
// bytes, the ID, the three switches and a filler.
constexpr std::int64_t kOldItemBytes = 102;
constexpr int kOldNameBytes = 42;
// Offsets within one item. The two names fill 2 * 42 = 84 bytes, the rectangle runs from 84 to 91,
// and the four unused bytes put the ID at 96. The switches then sit at 98, 99 and 100, and byte
// 101 is the filler.
constexpr std::int64_t kOldRect = 84;
constexpr std::int64_t kOldID = 96;

constexpr std::int16_t kVersionWithCurrentObjects = 800;
constexpr std::int16_t kVersionWithTimingLists = 1000;
// Lower than 800, so on reading only ReadFromFile740 has to test it; ReadFromFile handles 800 and
// later, where the stereotype is present in every file.
constexpr std::int16_t kVersionWithStereotype = 610;

// The methods in which the record's 16-bit value is the concurrency, not the icon.
bool concurrencyMethod(std::int16_t method)
{
    // The writer and ReadRecordHead both decide by this test what the shared 16-bit field holds.
    // If they disagreed, an icon number would be loaded as a concurrency or the reverse.
    return method == kObjCommunicationMethod || method == kObjUMLMethod;
}

// Gives 0 for a value that has no word; Document relies on that to leave the line out.
MessageNumber concurrencyWord(std::int16_t concurrency)
{
    switch (concurrency) {
    case kSequentialObject:
        return pwSequential;
    case kGuardedObject:
        return pwGuarded;
    case kSynchronousObject:
        return pwSynchronous;
    case kActiveObject:
        return pwActive;
    default:
        return 0;
    }
}

// A name list on one report line: the keyword, the count and each name quoted, whole names only.
void reportNameListLine(MessageNumber keyword, const TypedBlock &list)
{
    const std::int16_t n = ListNameCount(list);
    // The count is that of the whole list and is written before the names are fitted. When the
    // line runs out of room it therefore shows a larger number than the names that follow it.
    std::string line = "..." + ImportTermText(keyword) + "  " + std::to_string(n);
    const std::size_t room = kMaxReportLine - LineSeparator.size();
    for (std::int16_t i = 1; i <= n; ++i) {
        const std::string item = "  " + QuoteShortString(GetListName(list, i));
        // Stops at the first name that does not fit, even if a later one is shorter, so the names
        // shown are an unbroken run from the start of the list.
        if (line.size() + item.size() > room)
            break;
        line += item;
    }
    ReportAppend(line + LineSeparator);
}

// The conversion to unsigned keeps the shift well defined for negative values: -2 becomes 0xFFFE
// and is stored as FF, FE.
void putBE16(std::string &bytes, std::size_t at, std::int16_t value)
{
    bytes[at] = char((std::uint16_t(value) >> 8) & 0xFF);
    bytes[at + 1] = char(std::uint16_t(value) & 0xFF);
}

// Names longer than 41 characters are cut, because the length byte takes the first of the 42. The
// characters replace the same number of bytes, so the buffer keeps its size and the rest of the
// field keeps its zero fill.
void putOldName(std::string &bytes, std::size_t at, const std::string &name)
{
    const std::size_t n = std::min<std::size_t>(name.size(), kOldNameBytes - 1);
    bytes[at] = char(n);
    bytes.replace(at + 1, n, name.substr(0, n));
}

// The operations as files before version 800 held them: 102-byte items, big-endian.
void writeOldOperations(const TypedBlock &list, BinaryStream &aFile)
{
    const std::int16_t count = ObjOperationCount(list);
    // No operations means a block of length zero, not a block that holds a count of 0.
    // ReadFromFile740 treats a null block as an empty list.
    if (count <= 0) {
        WriteRawBlock(nullptr, 0, aFile);
        return;
    }
    // Two bytes of count and then the items, so three operations take 2 + 3 * 102 = 308 bytes. The
    // zero fill supplies the unused bytes, the filler and the ends of short names.
    std::string bytes(std::size_t(2 + count * kOldItemBytes), '\0');
    putBE16(bytes, 0, count);
    for (std::int16_t i = 1; i <= count; ++i) {
        ObjOperationRec op;
        GetObjOperation(list, i, op);
        const std::size_t at = std::size_t(2 + (i - 1) * kOldItemBytes);
        putOldName(bytes, at, op.Name);
        putOldName(bytes, at + kOldNameBytes, op.OldName);
        const SRect &r = op.OperationRect;
        putBE16(bytes, at + kOldRect, r.Top);
        putBE16(bytes, at + kOldRect + 2, r.Left);
        putBE16(bytes, at + kOldRect + 4, r.Bottom);
        putBE16(bytes, at + kOldRect + 6, r.Right);
        putBE16(bytes, at + kOldID, op.ID);
        bytes[at + kOldID + 2] = char(op.Placement ? 1 : 0);
        bytes[at + kOldID + 3] = char(op.isPublic ? 1 : 0);
        bytes[at + kOldID + 4] = char(op.Exception ? 1 : 0);
    }
    WriteRawBlock(bytes.data(), std::int64_t(bytes.size()), aFile);
}

// Callers run this before they store or walk the list, so an excessive count stops the read first.
void checkCount(std::int64_t count, std::int64_t limit)
{
    if (count > limit)
        RaiseMyException("Read Failed");
}

} // namespace

// Report ---------------------------------------------------------------------------------------------------

void TObj::Document()
{
    // In a report that is not verbose, the collection, concurrency, icon and stereotype lines
    // appear only when their values differ from the defaults. The body rectangle and the
    // operations are listed in both modes.
    TNode::Document();
    const bool verbose = CurrentDocumentVerbose();
    // An object's position is not the middle of its extent (its operation rows, its lifeline):
    // listed always, so that an import puts it back where it was.
    if (!verbose)
        ReportKeywordLine(kwhvPosition, PointValueText(fPos));
    ReportKeywordLine(kwObjectRectangle, RectValueText(fBodyRect));
    const std::int16_t count = OperationCount();
    for (std::int16_t i = 1; i <= count; ++i) {
        ObjOperationRec op;
        GetObjOperation(fOperationRecs, i, op);
        std::string line = ImportTermText(kwOperation) + "  " + QuoteShortString(op.Name) + "  "
                           + QuoteShortString(op.OldName);
        // This cut goes by characters, unlike reportNameListLine, which leaves out whole names.
        if (line.size() > kMaxReportLine - LineSeparator.size())
            line.resize(kMaxReportLine - LineSeparator.size());
        ReportAppend(line + LineSeparator);
        ReportKeywordLine(kwOperationRectangle, RectValueText(op.OperationRect));
        ReportKeywordLine(kwCharacteristics, ImportTermText(op.Placement ? pwRight : pwLeft) + "  "
                                                 + ImportTermText(op.isPublic ? pwPublic : pwPrivate) + "  "
                                                 + ImportTermText(op.Exception ? pwException : pwPlain));
    }
    if (fMethod == kObjSequenceMethod && !fTimeRects.isNull()) {
        const std::int16_t bars = TimeBarCount();
        ReportIntLine(kwNumTimeRect, bars);
        for (std::int16_t i = 1; i <= bars; ++i) {
            SRect r;
            GetTimeBar(i, r);
            ReportKeywordLine(kwTimeRectangle, RectValueText(r));
        }
    }
    if (verbose || fCollectionOfObjects)
        ReportWordLine(kwCollection, fCollectionOfObjects ? pwMultipleInstance : pwSingleInstance);
    // One line carries both the concurrency and the utility word, so either one differing from its
    // default brings it out: a sequential utility is still reported.
    if (concurrencyMethod(fMethod) && (verbose || fClassUtility || fConcurrency != kSequentialObject)) {
        // A concurrency without a word cannot be read back; the line is left out for it.
        if (const MessageNumber word = concurrencyWord(fConcurrency))
            ReportKeywordLine(kwConcurrency, ImportTermText(word) + "  "
                                                 + ImportTermText(fClassUtility ? pwUtility : pwObjectInstance));
    }
    // The large-icon line depends on the icon line and is written only when true; its absence
    // stands for a small icon.
    if (verbose || fIconNum != 0) {
        ReportIntLine(kwIcon, fIconNum);
        if (fIsLargeIcon)
            ReportKeywordLine(kwLargeIcon, BoolWordText(true));
    }
    const std::string stereotype = StereoTypeText();
    if (verbose || !stereotype.empty())
        ReportQuotedLine(kwStereoType, stereotype);
    // Both timing lists are tested by count alone, so a verbose report does not show empty ones
    // either.
    if (ListNameCount(fTimingStateNames) > 0)
        reportNameListLine(kwStateNames, fTimingStateNames);
    if (ListNameCount(fTimingTimelineState) > 0)
        reportNameListLine(kwTimelineState, fTimingTimelineState);
}

// Binary record --------------------------------------------------------------------------------------------

void TObj::WriteToFile(BinaryStream &aFile)
{
    WriteToFileForVersion(aFile, ProgramVersion);
}

// Writes the layout of the given version, with each later addition behind its own test. A file for
// version 740, for example, gets the old operation items and the stereotype but no timing lists.
// Any change of order here must be matched in ReadFromFile and ReadFromFile740.
void TObj::WriteToFileForVersion(BinaryStream &aFile, std::int16_t version)
{
    classshapes::WriteShapeBaseForVersion(*this, aFile, version);
    aFile.writeRect(fBodyRect);
    // One field serves two members, so the binary record keeps only the one that the method uses.
    // The XML form stores both.
    aFile.writeInt16(concurrencyMethod(fMethod) ? fConcurrency : fIconNum);
    aFile.writeUInt8(fCollectionOfObjects ? 1 : 0);
    aFile.writeUInt8(fClassUtility ? 1 : 0);
    WriteTypedBlock(fEntryName, kStrBlock, aFile);
    WriteTypedBlock(fDisplayName, kStrBlock, aFile);
    std::int16_t count = OperationCount();
    if (version < kVersionWithCurrentObjects) {
        writeOldOperations(fOperationRecs, aFile);
    } else {
        // The line list numbers mean nothing outside this program: the file carries zeros.
        TypedBlock operations = CopyTypedBlock(fOperationRecs, kObjOperationLst);
        // Only the copy is cleared. The shape's own operation records keep their line list
        // numbers, and OperationLines is still called for those operations below.
        ClearOperationLineLists(operations);
        // A list too large for its length field is refused (and the save reported as failed);
        // the file then holds no operations, so it must hold no line lists for them either.
        if (TypedBlockSize(operations, kObjOperationLst) > kMaxShortBlock)
            count = 0;
        WriteTypedBlock(operations, kObjOperationLst, aFile);
    }
    // An operation without a line list still gets an empty block. Skipping it would make the
    // reader take the next operation's list, and then every later block, one place too early.
    for (std::int16_t i = 1; i <= count; ++i) {
        TypedBlock lines;
        if (const TypedBlock *own = OperationLines(i))
            lines = CopyTypedBlock(*own, kIDlst);
        WriteTypedBlock(lines, kIDlst, aFile);
    }
    WriteTypedBlock(fLinelst, kIDlst, aFile);
    WriteTypedBlock(fTimeRects, kRectsRec, aFile);
    if (version >= kVersionWithStereotype)
        WriteTypedBlock(fStereoType, kStrBlock, aFile);
    if (version >= kVersionWithTimingLists) {
        WriteTypedBlock(fTimingStateNames, kKeyStrlst, aFile);
        WriteTypedBlock(fTimingTimelineState, kKeyStrlst, aFile);
    }
}

// Needs SetOperations to have run, because OperationCount decides how many blocks are consumed.
// Three operations mean exactly three blocks, empty ones included.
void TObj::readOperationLineLists(BinaryStream &aFile)
{
    const std::int16_t count = OperationCount();
    for (std::int16_t i = 1; i <= count; ++i) {
        TypedBlock lines;
        ReadTypedBlock(lines, kIDlst, aFile);
        SetOperationLines(i, std::move(lines));
    }
}

// The block goes into a local first, so a count above the limit raises before fTimeRects is
// touched. A null block has no count to check and simply replaces the bars with nothing.
void TObj::readTimeBars(BinaryStream &aFile)
{
    TypedBlock bars;
    ReadTypedBlock(bars, kRectsRec, aFile);
    if (!bars.isNull())
        checkCount(bars.int16At(0), kMaxTimeBars);
    fTimeRects = std::move(bars);
}

// Shared by both readers, since the base record, the fixed part and the two name blocks come in
// the same order in either layout.
void TObj::ReadRecordHead(BinaryStream &aFile)
{
    TDgmShape::ReadFromFile(aFile);
    aFile.requireBytes(kObjRecordBytes);
    fBodyRect = aFile.readRect();
    const std::int16_t value = aFile.readInt16();
    fCollectionOfObjects = aFile.readUInt8() != 0;
    fClassUtility = aFile.readUInt8() != 0;
    // Only one of the two members is set; the other keeps the value it had before the read. An
    // icon number passes through CheckedImageNumber, while a concurrency is taken as stored.
    if (concurrencyMethod(fMethod))
        fConcurrency = value;
    else
        fIconNum = CheckedImageNumber(value);
    ReadTypedBlock(fEntryName, kStrBlock, aFile);
    ReadTypedBlock(fDisplayName, kStrBlock, aFile);
}

void TObj::ReadFromFile(BinaryStream &aFile)
{
    // Version 799 still goes to the old reader; 800 is the first one handled below.
    if (DocumentFileVersion < kVersionWithCurrentObjects) {
        ReadFromFile740(aFile);
        return;
    }
    ReadRecordHead(aFile);
    TypedBlock operations;
    ReadTypedBlock(operations, kObjOperationLst, aFile); // line list numbers come back as 0
    checkCount(ObjOperationCount(operations), kMaxObjOperations);
    // Must come before readOperationLineLists, which takes its count from the installed
    // operations.
    SetOperations(std::move(operations));
    readOperationLineLists(aFile);
    ReadTypedBlock(fLinelst, kIDlst, aFile);
    readTimeBars(aFile);
    ReadTypedBlock(fStereoType, kStrBlock, aFile);
    if (DocumentFileVersion >= kVersionWithTimingLists) {
        ReadTypedBlock(fTimingStateNames, kKeyStrlst, aFile);
        ReadTypedBlock(fTimingTimelineState, kKeyStrlst, aFile);
    }
}

// Reads the layout before version 800. Each fixed-size item is unpacked into an ObjOperationRec
// and added to a new list, so the rest of the program meets only the current form.
void TObj::ReadFromFile740(BinaryStream &aFile)
{
    ReadRecordHead(aFile);

    TypedBlock old;
    ReadTypedBlock(old, kOldObjOperationLst, aFile);
    TypedBlock operations;
    if (!old.isNull()) {
        // The reader checked that the count matches the block's length.
        const std::int16_t count = old.int16At(0);
        checkCount(count, kMaxObjOperations);
        for (std::int16_t i = 1; i <= count; ++i) {
            // Items are numbered from 1 after the two count bytes. The third one starts at 2 + 2 *
            // 102 = 206, and its ID is at 206 + 96 = 302.
            const std::int64_t at = 2 + (i - 1) * kOldItemBytes;
            ObjOperationRec op;
            op.Name = old.shortStringAt(at, kOldNameBytes);
            op.OldName = old.shortStringAt(at + kOldNameBytes, kOldNameBytes);
            op.OperationRect = {old.int16At(at + kOldRect), old.int16At(at + kOldRect + 2),
                                old.int16At(at + kOldRect + 4), old.int16At(at + kOldRect + 6)};
            op.ID = old.int16At(at + kOldID);
            op.Placement = old.byteAt(at + kOldID + 2) != 0;
            op.isPublic = old.byteAt(at + kOldID + 3) != 0;
            op.Exception = old.byteAt(at + kOldID + 4) != 0;
            AddObjOperation(operations, op);
        }
    }
    // Also runs for a null block, which installs an empty list, so that no line lists are then
    // expected.
    SetOperations(std::move(operations));
    readOperationLineLists(aFile);
    ReadTypedBlock(fLinelst, kIDlst, aFile);
    readTimeBars(aFile);
    // A file older than 610 ends its record after the time bars; reading one more block would run
    // into the data that follows.
    if (DocumentFileVersion >= kVersionWithStereotype)
        ReadTypedBlock(fStereoType, kStrBlock, aFile);
}

// XML ----------------------------------------------------------------------------------------------------

void TObj::WriteToXML(TXMLNode *&DataNode)
{
    TNode::WriteToXML(DataNode);
    // Taken only after the base call, because DataNode is passed by reference and the base may
    // change it.
    TXMLNode *e = DataNode;
    e->CreateChildNodeNameIntValue("IconNumber", fIconNum);
    e->CreateChildNodeNameRectValue("BodyRectangle", fBodyRect);
    e->CreateChildNodeNameBoolValue("CollectionOfObjects", fCollectionOfObjects);
    e->CreateChildNodeNameIntValue("Concurrency", fConcurrency);
    e->CreateChildNodeNameBoolValue("Utility", fClassUtility);
    e->CreateChildNodeNameValue("EntryName", EntryName());
    e->CreateChildNodeNameValue("DisplayName", DisplayName());
    WriteObjectOperationsToXML(e, fOperationRecs);
    WriteIDListToXML("LineListIDs", e, fLinelst);
    WriteRectArrayToXML("TimeRectangles", e, fTimeRects);
    e->CreateChildNodeNameValue("StereoType", StereoTypeText());
    WriteStringListToXML("TimingStateNames", e, fTimingStateNames);
    WriteStringListToXML("TimingTimelineState", e, fTimingTimelineState);
}

void TObj::ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode)
{
    // A null node has no value to read, so it goes straight to the base class and the branches
    // below can use DataNode freely.
    if (!DataNode) {
        TNode::ReadFromXML(NodeName, DataNode);
        return;
    }
    if (NodeName == "IconNumber") {
        fIconNum = IconNumberFromXML(DataNode);
    } else if (NodeName == "BodyRectangle") {
        fBodyRect = DataNode->GetRectValue();
    } else if (NodeName == "CollectionOfObjects") {
        fCollectionOfObjects = DataNode->GetBoolValue();
    } else if (NodeName == "Concurrency") {
        fConcurrency = DataNode->GetSmallIntValue();
    } else if (NodeName == "Utility") {
        fClassUtility = DataNode->GetBoolValue();
    } else if (NodeName == "ObjectOperations") {
        // The list is built apart and then handed to SetOperations, the same way in as for the
        // binary readers.
        TypedBlock operations;
        ReadObjectOperationsFromXML(DataNode, operations);
        SetOperations(std::move(operations));
    } else if (NodeName == "TimeRectangles") {
        ReadRectArrayFromXML(DataNode, fTimeRects);
    } else if (NodeName == "StereoType") {
        SetStereoType(DataNode->GetValue());
    } else if (NodeName == "TimingStateNames") {
        ReadStringListFromXML(DataNode, fTimingStateNames);
    } else if (NodeName == "TimingTimelineState") {
        ReadStringListFromXML(DataNode, fTimingTimelineState);
    } else if (!ReadNameKeyFromXML(NodeName, DataNode)) {
        TNode::ReadFromXML(NodeName, DataNode);
    }
}
