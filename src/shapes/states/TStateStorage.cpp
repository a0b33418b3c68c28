// The stored forms of a state: the binary record of every file version, the XML element and the
// lines of the diagram report.
#include "shapes/states/TState.h"

#include "app/options/AppOptions.h"
#include "runtime/files/BinaryStream.h"
#include "runtime/files/BlockIO.h"
#include "runtime/records/CodeTables.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/draw/MyBitmap.h"
#include "runtime/draw/PixelText.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/classes/ClassShapeSupport.h"
#include "shapes/common/EntryShapes.h"
#include "shapes/common/ShapeDecorations.h"
#include "shapes/common/TPict.h"
#include "shapes/importlang/ImportTerms.h"
#include "shapes/importlang/ImportVocabulary.h"
#include "shapes/importlang/ImportWriter.h"
#include "shapes/storage/RecordBytes.h"
#include "shapes/storage/ShapeReport.h"
#include "shapes/storage/XmlLists.h"
#include "shapes/storage/XmlValues.h"

#include <array>

using namespace recordbytes;

namespace {

// The record is one flag byte, one unused byte that stays zero, then eight big-endian 16-bit
// values at offsets 2 to 16: 2 + 8 * 2 = 18. The writer and ReadFromFile share these offsets, so a
// change to one needs the same change to the other.
constexpr int kRecordBytes = 18;
// The narrow record packs the explosion type into byte 1 and has no child diagram or number: 2 + 5
// * 2 = 12 bytes.
constexpr int kOldRecordBytes = 12;
// Files from this version on hold the 18-byte record, earlier ones the 12-byte record. Nothing in
// the record itself tells which it is, so writer and reader must split at the same number.
constexpr std::int16_t kVersionWideRecord = 1200;
// From this version on the file name, the key and the picture block follow the concurrency block.
// Files from 1000 up to 1199 therefore have the narrow record with the full tail.
constexpr std::int16_t kVersionWithFiles = 1000;
constexpr MessageNumber kPictureTooBig = 500;      // "PICTURE TOO BIG"
constexpr MessageNumber kCannotLoadPicture = 2836; // "CANNOT LOAD PICTURE"

// Methods whose report gives the name offset and the position even when it is not verbose.
bool reportsPlaces(std::int16_t method)
{
    switch (method) {
    case kHarelMethod:
    case kHarelDictionaryMethod:
    case kStateTransitionGraphMethod:
    case kActivityMethod:
    case kUseCaseMethod:
    case kBusinessProcessMethod:
        return true;
    default:
        return false;
    }
}

// A range test: it counts every method number between the two constants, so a new method numbered
// in between is taken in as well.
bool numberedTypesMethod(std::int16_t method)
{
    return method >= kFlowChartMethod && method <= kPertChartMethod;
}

} // namespace

// A value from a file is made one the rest of the program understands: an image number that names
// no slot becomes 0, and an entry type of a method whose entry type is a dictionary type becomes 0
// when it names no dictionary type, so the entry rules never meet an unknown type.
static void repairReadValues(TState &s)
{
    s.fIconNum = CheckedImageNumber(s.fIconNum);
    // This limit holds for every method and runs before the dictionary test below, which then sees
    // only values inside the range.
    if (s.fEntryType < 0 || s.fEntryType >= 2 * kTransparentEntryType)
        s.fEntryType = 0;
    // The test uses the method the state has at this moment, so fMethod must be set before the
    // entry type is repaired.
    if ((s.fMethod == kStateTransitionGraphMethod || s.fMethod == kActivityMethod || s.fMethod == kUseCaseMethod)
        && !IsKnownDictionaryType(s.fEntryType))
        s.fEntryType = 0;
}

// Binary ---------------------------------------------------------------------------------------------

void TState::WriteToFile(BinaryStream &aFile)
{
    WriteToFileForVersion(aFile, ProgramVersion);
}

// The order is the format: base shape, fixed record, name blocks, action, concurrency, then file
// name, key and picture. The readers take the parts in this same order, with no names to find them
// by.
void TState::WriteToFileForVersion(BinaryStream &aFile, std::int16_t version)
{
    classshapes::WriteShapeBaseForVersion(*this, aFile, version);
    if (version >= kVersionWideRecord) {
        std::array<std::uint8_t, kRecordBytes> b{};
        b[0] = fLeftJustifyActions ? 1 : 0;
        putBe16(&b[2], fExplosionType);
        putBe16(&b[4], fChildDgm);
        putBe16(&b[6], fNumber);
        putBe16(&b[8], fStateType);
        putBe16(&b[10], fIconNum);
        putBe16(&b[12], fEntryType);
        // The offset is stored with Y before X, the reverse of the order in which the point is
        // built when it is read.
        putBe16(&b[14], fNameOffset.Y);
        putBe16(&b[16], fNameOffset.X);
        aFile.writeBytes(b.data(), kRecordBytes);
    } else {
        std::array<std::uint8_t, kOldRecordBytes> b{};
        b[0] = fLeftJustifyActions ? 1 : 0;
        // Only the low byte survives: an explosion type of 300 is stored as 44, and -1 comes back
        // as 255.
        b[1] = std::uint8_t(fExplosionType & 0xFF); // one byte in these files
        putBe16(&b[2], fStateType);
        putBe16(&b[4], fIconNum);
        putBe16(&b[6], fEntryType);
        putBe16(&b[8], fNameOffset.Y);
        putBe16(&b[10], fNameOffset.X);
        aFile.writeBytes(b.data(), kOldRecordBytes);
    }
    WriteNameBlocks(aFile);
    WriteTypedBlock(fActionName, kStrBlock, aFile);
    WriteTypedBlock(fConcurrency, kConcurrencyArray, aFile);
    // A reader of these older files stops here too; more blocks would be taken for the start of
    // whatever follows the state.
    if (version < kVersionWithFiles)
        return;
    WriteTypedBlock(fFileName, kStrBlock, aFile);
    WriteTypedBlock(fKey, kStrBlock, aFile);
    std::string block;
    std::int32_t length = 0;
    if (fPicture && !fPicture->isNull())
        fPicture->SaveToBlock(block, length);
    // A state without a picture still writes a block, of length 0, because the reader expects one
    // in each file that has the longer tail.
    WriteRawBlockLong(block.empty() ? nullptr : block.data(), block.empty() ? 0 : length, aFile);
}

// Reads the variable-length blocks after either fixed record. The caller passes withFiles from the
// file version, since the blocks do not show whether the last three are present.
void TState::ReadTail(BinaryStream &aFile, bool withFiles)
{
    ReadNameBlocks(aFile);
    ReadTypedBlock(fActionName, kStrBlock, aFile);
    ReadTypedBlock(fConcurrency, kConcurrencyArray, aFile);
    if (!withFiles)
        return;
    ReadTypedBlock(fFileName, kStrBlock, aFile);
    ReadTypedBlock(fKey, kStrBlock, aFile);
    std::string block;
    ReadRawBlockLong(aFile, block);
    // An empty block means no picture was stored, and fPicture is left as it was.
    if (!block.empty()) {
        LoadBitmapFromBlock(block, std::int32_t(block.size()), fPicture);
        // A block that yields no picture object still leaves an empty bitmap, so a stored picture
        // that could not be loaded differs from no picture at all.
        if (!fPicture)
            fPicture = std::make_unique<TMyBitmap>();
    }
}

void TState::ReadFromFile(BinaryStream &aFile)
{
    // The choice is made before anything is read, because ReadFromFile1100 reads the base shape
    // itself. Reading the base here first would consume it twice.
    if (DocumentFileVersion < kVersionWideRecord) {
        ReadFromFile1100(aFile);
        return;
    }
    TDgmShape::ReadFromFile(aFile);
    std::array<std::uint8_t, kRecordBytes> b{};
    aFile.requireBytes(kRecordBytes);
    aFile.readBytes(b.data(), kRecordBytes);
    fLeftJustifyActions = b[0] != 0;
    fExplosionType = be16(&b[2]);
    fChildDgm = be16(&b[4]);
    fNumber = be16(&b[6]);
    fStateType = be16(&b[8]);
    fIconNum = be16(&b[10]);
    fEntryType = be16(&b[12]);
    // The point takes X first, so offset 16 comes before offset 14.
    fNameOffset = {be16(&b[16]), be16(&b[14])};
    ReadTail(aFile, true);
    // The repair comes last, when the base part and the record have both been read.
    repairReadValues(*this);
}

// Reads the narrow record. The child diagram and the number are not in it, so those fields keep
// the values they had before the call.
void TState::ReadFromFile1100(BinaryStream &aFile)
{
    TDgmShape::ReadFromFile(aFile);
    std::array<std::uint8_t, kOldRecordBytes> b{};
    aFile.requireBytes(kOldRecordBytes);
    aFile.readBytes(b.data(), kOldRecordBytes);
    fLeftJustifyActions = b[0] != 0;
    fExplosionType = std::int16_t(b[1]);
    fStateType = be16(&b[2]);
    fIconNum = be16(&b[4]);
    fEntryType = be16(&b[6]);
    fNameOffset = {be16(&b[10]), be16(&b[8])};
    // A file of version 1100 has all the tail blocks; one of version 900 ends after the
    // concurrency block.
    ReadTail(aFile, DocumentFileVersion >= kVersionWithFiles);
    repairReadValues(*this);
}

// XML ------------------------------------------------------------------------------------------------

void TState::WriteToXML(TXMLNode *&DataNode)
{
    TDgmShape::WriteToXML(DataNode);
    // The node is passed by reference, so it is picked up only after the base call, which may have
    // set it.
    TXMLNode *e = DataNode;
    e->CreateChildNodeNameIntValue("Number", fNumber);
    e->CreateChildNodeNameBoolValue("LeftJustifyActions", fLeftJustifyActions);
    e->CreateChildNodeNameIntValue("StateType", fStateType);
    e->CreateChildNodeNameIntValue("IconNumber", fIconNum);
    e->CreateChildNodeNameIntValue("EntryType", fEntryType);
    e->CreateChildNodeNamePointValue("NameOffset", fNameOffset);
    WriteNamesToXML(e);
    e->CreateChildNodeNameValue("ActionName", ActionName());
    WriteConcurrencyArrayToXML(e, fConcurrency);
    e->CreateChildNodeNameValue("FileName", FileName());
    e->CreateChildNodeNameValue("Key", Key());
    e->CreateChildNodeNameIntValue("ExplosionType", fExplosionType);
    // Height and width go out before the pixels because ReadPixelString needs both. An empty
    // bitmap is written as 0 by 0 with an empty text, which reads back as an empty bitmap without
    // a message.
    if (fPicture) {
        const bool has = !fPicture->isNull();
        e->CreateChildNodeNameIntValue("PictureHeight", has ? fPicture->height() : 0);
        e->CreateChildNodeNameIntValue("PictureWidth", has ? fPicture->width() : 0);
        std::string pixels;
        if (has)
            fPicture->GetPixelString(pixels);
        e->CreateChildNodeNameValue("PixelString", pixels);
    }
}

// Handles one child element per call, chosen by its name. Names not known here go to the name
// reader and, if that declines them, to the base class.
void TState::ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode)
{
    // The branches below use the node without a check, so a null one is handed to the base first.
    if (!DataNode) {
        TExplodeNode::ReadFromXML(NodeName, DataNode);
        return;
    }
    if (NodeName == "Number") {
        fNumber = DataNode->GetSmallIntValue();
    } else if (NodeName == "LeftJustifyActions") {
        fLeftJustifyActions = DataNode->GetBoolValue();
    } else if (NodeName == "StateType") {
        fStateType = DataNode->GetSmallIntValue();
    } else if (NodeName == "IconNumber") {
        fIconNum = IconNumberFromXML(DataNode);
    } else if (NodeName == "EntryType") {
        fEntryType = DataNode->GetSmallIntValue();
        // The repair also checks the image number. Saving the icon and putting it back limits its
        // effect here to the entry type.
        const std::int16_t icon = fIconNum;
        repairReadValues(*this);
        fIconNum = icon;
    } else if (NodeName == "NameOffset") {
        fNameOffset = DataNode->GetPointValue();
    } else if (NodeName == "ExplosionType") {
        fExplosionType = DataNode->GetSmallIntValue();
    } else if (NodeName == "ActionName") {
        SetActionName(DataNode->GetValue());
    } else if (NodeName == "FileName") {
        SetFileName(DataNode->GetValue());
    } else if (NodeName == "Key") {
        SetKey(DataNode->GetValue());
    } else if (NodeName == "ConcurrencyArray") {
        // The sections are created first so that the reader has an array to fill.
        CreateConcurrencySections();
        ReadConcurrencyArrayFromXML(DataNode, fConcurrency);
    } else if (NodeName == "PictureHeight") {
        // The height is kept until the pixel text arrives. The empty bitmap made here means that
        // an element with sizes but no pixels still gives the state a picture object.
        fXmlPictureHeight = DataNode->GetLongIntValue();
        if (!fPicture)
            fPicture = std::make_unique<TMyBitmap>();
    } else if (NodeName == "PictureWidth") {
        fXmlPictureWidth = DataNode->GetLongIntValue();
    } else if (NodeName == "PixelString") {
        ReadPixelString(DataNode->GetValue());
    } else if (!ReadNameKeyFromXML(NodeName, DataNode)) {
        TExplodeNode::ReadFromXML(NodeName, DataNode);
    }
}

// The sizes come first in the element; a size out of bounds, or a text that does not hold exactly
// one pixel for each place of the picture, leaves an empty or white picture and a message instead
// of a picture read past its text.
void TState::ReadPixelString(const std::string &value)
{
    // The sizes are widened to 64 bits so that the product of two large 32-bit values cannot
    // overflow in the limit test.
    const std::int64_t w = fXmlPictureWidth, h = fXmlPictureHeight;
    fPicture = std::make_unique<TMyBitmap>();
    // Without a usable size the picture stays empty; that is an error only if pixel text was
    // supplied.
    if (w <= 0 || h <= 0) {
        if (!value.empty())
            LastError = kCannotLoadPicture;
        return;
    }
    if (w > kMaxPictureSide || h > kMaxPictureSide || w * h > kMaxPicturePixels) {
        LastError = kPictureTooBig;
        return;
    }
    std::string text = value;
    // Each pixel takes six hex digits, so a picture of 4 by 3 needs 4 * 3 * 6 = 72 characters.
    const std::size_t needed = std::size_t(w * h * 6);
    // A bracket marks shortened runs. The bound is one character over the need, so a text that
    // expands too far still fails the exact length test below.
    if (text.find('[') != std::string::npos)
        ExpandHexRuns(text, needed + 1);
    std::unique_ptr<TMyBitmap> picture = CreateSizedBitmap(int(w), int(h));
    if (!picture) {
        LastError = kPictureTooBig;
        return;
    }
    // The length is compared first, so the conversion runs only on a text of the right size. On
    // failure the picture keeps its size but is filled white, wiping pixels already converted.
    if (text.size() != needed || !HexToBitmapPixels(text, *picture)) {
        picture->image().fill(Qt::white);
        LastError = kCannotLoadPicture;
    }
    fPicture = std::move(picture);
}

// Report ---------------------------------------------------------------------------------------------

void TState::Document()
{
    TExplodeNode::Document();
    // A verbose report also writes values that are at their defaults; otherwise most lines appear
    // only when they say something.
    const bool verbose = CurrentDocumentVerbose();
    const std::string action = ActionName();
    if (verbose || !action.empty())
        ReportQuotedLine(kwAction, action);
    if (verbose || fLeftJustifyActions)
        ReportWordLine(kwJustifyActions, fLeftJustifyActions ? pwLeft : pwCenter);
    if (numberedTypesMethod(fMethod)) {
        // These methods report state and entry types as plain numbers, while the others turn them
        // into words. A state type with no keyword gives no line.
        ReportIntLine(kwStateType, fStateType);
    } else if (verbose || fStateType != kStandardState) {
        if (const MessageNumber word = StateTypeKeyword(fStateType))
            ReportWordLine(kwStateType, word);
    }
    // Slots count from 1, and a section without a name is left out together with its position.
    for (int slot = 1; slot <= kConcurrencySections; ++slot) {
        const std::string name = SectionName(slot);
        if (!name.empty())
            ReportKeywordLine(kwConcurrencySection,
                              QuoteShortString(name) + "  " + std::to_string(SectionPosition(slot)));
    }
    if (verbose || fIconNum != 0) {
        ReportIntLine(kwIcon, fIconNum);
        if (fIsLargeIcon)
            ReportWordLine(kwLargeIcon, pwOn);
    }
    if (numberedTypesMethod(fMethod))
        ReportIntLine(kwEntryType, fEntryType);
    else if (verbose || fEntryType != 0)
        ReportKeywordLine(kwEntryType, DictTypeKeyword(fEntryType));
    const bool places = reportsPlaces(fMethod);
    if (verbose || places)
        ReportKeywordLine(kwNameOffset, PointValueText(fNameOffset));
    // This position line belongs to the shorter report only; a verbose one does not get it here.
    if (!verbose && places)
        ReportKeywordLine(kwhvPosition, PointValueText(fPos));
    // Picture data is reported for the activity method alone, and only when the bitmap has some
    // height.
    if (fMethod == kActivityMethod && fPicture && !fPicture->isNull() && fPicture->height() != 0) {
        std::string block;
        std::int32_t length = 0;
        fPicture->SaveToBlock(block, length);
        WriteHexDataToReport(block.data(), std::int64_t(block.size()));
    }
}
