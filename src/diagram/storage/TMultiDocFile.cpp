// The binary file of every diagram document: what follows the common head, in the order the
// kinds' files have always had it. Every count, identifier and size read is checked before it is
// used; a file that does not hold together raises "Read Failed", which the opening reports with
// the file's path, and the half-read document is discarded with its window.
// These are TMultiDoc's file members; they stand with the file records they read and write.

#include "diagram/model/TMultiDoc.h"

#include "app/core/AppGlobals.h"
#include "app/core/TDocument.h"
#include "app/documents/DocumentHeaderFormat.h"
#include "app/options/AppOptions.h"
#include "diagram/model/DiagramUpgrades.h"
#include "diagram/model/DiagramPaneLink.h"
#include "diagram/model/DiagramViewLink.h"
#include "diagram/model/KindFileTrailer.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/storage/DiagramHeaderRecord.h"
#include "diagram/storage/TitleBlockBinary.h"
#include "runtime/files/BinaryStream.h"
#include "runtime/files/BlockIO.h"
#include "runtime/records/IDList.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/MyException.h"
#include "runtime/draw/MyBitmap.h"
#include "runtime/draw/PixelText.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"

#include <QBuffer>
#include <QByteArray>

#include <algorithm>
#include <array>
#include <charconv>

namespace {

constexpr MessageNumber kErrorDetected = 2671;
constexpr int kDiagramRecordBytes = 34;
constexpr int kOldDiagramRecordBytes = 18;
// The oldest file version the readers know; a version word below it is damage, not an old file.
constexpr std::int16_t kOldestFileVersion = 600;
constexpr std::int16_t kCommentsVersion = 720;
constexpr std::int16_t kFieldsVersion = 810;
constexpr std::int16_t kPicturesVersion = 1100;
constexpr std::int16_t kIconBytes = 128;
constexpr std::int16_t kLastHeadStyle = 27;
constexpr const char *kFieldSeparator = "$|~";
// A stored name or title: a length byte and at most 255 characters.
constexpr std::int16_t kMaxStoredStringBytes = 256;
constexpr std::size_t kNameCharacters = 200;

[[noreturn]] void readFailed()
{
    RaiseMyException("Read Failed");
}

std::int16_t wordAt(const std::uint8_t *b, int at)
{
    return std::int16_t((b[at] << 8) | b[at + 1]);
}

void putWord(std::uint8_t *b, int at, std::int16_t value)
{
    b[at] = std::uint8_t(std::uint16_t(value) >> 8);
    b[at + 1] = std::uint8_t(value);
}

// A stored length-prefixed string of `n` bytes (0: none), cut to the 200 characters a name holds.
std::string readStoredString(BinaryStream &file, std::int16_t n)
{
    if (n == 0)
        return {};
    if (n < 0 || n > kMaxStoredStringBytes)
        readFailed();
    std::string bytes = file.readByteString(n);
    const std::size_t length = std::min<std::size_t>(static_cast<unsigned char>(bytes[0]), bytes.size() - 1);
    return bytes.substr(1, std::min<std::size_t>(length, kNameCharacters));
}

std::string storedString(const std::string &text)
{
    if (text.empty())
        return {};
    const std::size_t length = std::min<std::size_t>(text.size(), 255);
    std::string bytes(1, char(length));
    bytes.append(text, 0, length);
    return bytes;
}

void splitFields(const std::string &text, std::array<std::string, kTitleBlockFieldCount> &fields)
{
    fields = {};
    std::size_t start = 0;
    for (std::size_t k = 0; k < fields.size() && start < text.size(); ++k) {
        const std::size_t mark = text.find(kFieldSeparator, start);
        if (mark == std::string::npos) {
            fields[k] = text.substr(start);
            break;
        }
        fields[k] = text.substr(start, mark - start);
        start = mark + 3;
    }
}

bool parseNumber(const std::string &text, std::size_t from, std::size_t to, int &value)
{
    const char *first = text.data() + from;
    const char *last = text.data() + to;
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last;
}

// The line a node or line end names: an existing shape of the line family.
bool isExistingLine(const TMultiDoc &document, std::int16_t id)
{
    const TDgmShape *shape = document.ShapeByID(id);
    return shape && dynamic_cast<const TLine *>(shape) != nullptr;
}

bool isExistingNode(const TMultiDoc &document, std::int16_t id)
{
    const TDgmShape *shape = document.ShapeByID(id);
    return shape && dynamic_cast<const TNode *>(shape) != nullptr;
}

} // namespace

// Reading ---------------------------------------------------------------------------------------

void TMultiDoc::DoRead()
{
    if (!fFile)
        return;
    ReadFromFile = true;
    AnySelected = SingleSelected = false;
    const std::int16_t tableSize = static_cast<std::int16_t>(ShapeTable().size());
    if (!ValidDocument())
        return;
    // The rest is read from memory: a file device answers every check of the bytes left with a
    // query of the file system, and a document makes hundreds of thousands of them.
    QByteArray rest = fFile->device() ? fFile->device()->readAll() : QByteArray();
    QBuffer buffer(&rest);
    buffer.open(QIODevice::ReadOnly);
    BinaryStream file(&buffer);

    const int headerBytes = DocumentHeaderFormat > 2 ? kDiagramHeaderBytes : kShortDiagramHeaderBytes;
    std::array<std::uint8_t, kDiagramHeaderBytes> bytes{};
    file.requireBytes(headerBytes);
    file.readBytes(bytes.data(), headerBytes);
    DiagramHeaderFromBytes(bytes.data(), headerBytes, *this);

    // A file of a newer program is refused before anything of it is taken for what it seems.
    DocumentVersion = FileVersion;
    if (!CheckDocumentVersion())
        return;
    if (FileVersion < kOldestFileVersion)
        readFailed();
    if (NumberOfLevels < 1 || NumberOfLevels > kMaxDiagrams || NumberOfIcons < 0 || NumberOfIcons > kImageTableSlots
        || MaxID < 1 || MaxID > kMaxShapeID)
        readFailed();

    if (fDocInfo.ContentsWidth < 50 || fDocInfo.ContentsWidth > 400)
        fDocInfo.ContentsWidth = 190;
    if (DefaultLanguage < 0 || DefaultLanguage > 13)
        DefaultLanguage = 0;
    // A document that names its language makes it the program's language as it is read.
    if (DefaultLanguage != 0)
        CurrentLanguage = DefaultLanguage;
    if (DocumentHeaderFormat < 5)
        ScaleFactor = HalfScale ? 2 : 4;
    if (ScaleFactor < 1 || ScaleFactor > 8)
        ScaleFactor = 4;
    LastID = std::clamp<std::int16_t>(LastID, 0, kMaxShapeID);
    DocumentFileVersion = FileVersion;

    // Older files lack settings that newer ones keep.
    UpgradeDocInfo(*this);
    UpgradeCaptionDefaults(*this);
    // Before pictures were kept, these header words held nothing of meaning.
    if (FileVersion < kPicturesVersion) {
        NumberOfPictures = 0;
        ReservedWordC = 0;
        DefaultCaptionNoteStyle = 0;
        ReservedWords = {};
    }
    if (NumberOfPictures < 0 || NumberOfPictures > kImageTableSlots)
        readFailed();

    ReadKindRecord(file);

    const std::int16_t fileMaxID = MaxID;
    MaxID = tableSize;
    if (fileMaxID > tableSize && !SetShapeTableSize(fileMaxID))
        readFailed();
    ReadShapes(file);
    // A file keeps each shape's selection as it was saved, but a document opens with nothing
    // selected (above): a shape still marked would be neither drawn selected nor selectable by a
    // click, which leaves a marked shape as it is, until a click elsewhere cleared the marks.
    for (TDgmShape *shape : ShapeTable())
        if (shape)
            shape->fIsSelected = false;
    if (auto *trailer = dynamic_cast<KindFileTrailer *>(this))
        trailer->ReadKindTrailer(file);
    // Every version's reader takes its file to the end. Bytes left over mean the file was read
    // as something it is not (a damaged version word makes a current file look like an old one
    // whose diagrams are all empty): refused, so that no Save writes the empty reading over it.
    if (file.bytesLeft() != 0)
        readFailed();
    if (!UsedDiagram(CurrentLevel)) {
        std::int16_t first = 0;
        CurrentLevel = NextUsedDiagram(first) ? first : 1;
    }
    // Read, the document is a current one; readers that follow must not branch on its old version.
    FileVersion = ProgramVersion;
    DocumentVersion = ProgramVersion;
    DocumentFileVersion = ProgramVersion;
}

void TMultiDoc::ReadShapes(BinaryStream &file)
{
    CurrentShapeDocumentScope scope(&ShapeApi());
    const std::int16_t keptLevel = CurrentLevel;
    for (std::int16_t d = 1; d <= NumberOfLevels; ++d) {
        CurrentLevel = d;
        ReadDiagramPrefix(file, d);
        const std::int16_t count = ReadDiagramRecord(file);
        if (UsedDiagram(d)) {
            for (std::int16_t i = 0; i < count; ++i)
                ReadShape(file);
        }
    }
    CurrentLevel = keptLevel;

    ReadRawBlockLong(file, fNoteText);
    ReadExtraBlocks(file);
    for (std::int16_t i = 0; i < NumberOfIcons; ++i) {
        TypedBlock icon;
        ReadTypedBlock(icon, kIconType, file);
        if (!icon.isNull() && icon.allocatedSize() != kIconBytes)
            readFailed();
        SetUserIcon(static_cast<std::int16_t>(kFirstUserIcon + i), std::move(icon));
    }
    ReadPictures(file);
    ReadTitleBlock(file);
}

std::int16_t TMultiDoc::ReadDiagramRecord(BinaryStream &file)
{
    const bool old = FileVersion < kCommentsVersion;
    std::array<std::uint8_t, kDiagramRecordBytes> b{};
    file.readBytes(b.data(), old ? kOldDiagramRecordBytes : kDiagramRecordBytes);
    DgmRec &record = *Diagram(CurrentLevel);
    const std::int16_t count = wordAt(b.data(), 2);
    record.Used = b[0] != 0;
    // An unused record carries no shapes; a count beyond the identifiers cannot be true.
    if (count < 0 || count > kMaxShapeID || (!record.Used && count != 0))
        readFailed();
    record.ParentDiagramID = wordAt(b.data(), 4);
    if (record.ParentDiagramID < 0 || record.ParentDiagramID > kMaxDiagrams || record.ParentDiagramID == CurrentLevel)
        record.ParentDiagramID = 0;
    const std::int16_t numberBytes = wordAt(b.data(), 6);
    const std::int16_t titleBytes = wordAt(b.data(), 8);
    record.HPages = std::clamp<std::int16_t>(wordAt(b.data(), 10), kMinPages, kMaxPages);
    record.VPages = std::clamp<std::int16_t>(wordAt(b.data(), 12), kMinPages, kMaxPages);
    record.ScrollPosition = SPoint{wordAt(b.data(), 16), wordAt(b.data(), 14)};
    std::int16_t commentWord = 0;
    if (old) {
        record.DiagramPresentation = 2;
        record.ShowLogical = true;
        record.Locked = false;
    } else {
        record.DiagramPresentation = wordAt(b.data(), 18);
        commentWord = wordAt(b.data(), 20);
        record.ShowLogical = b[30] != 0;
        record.Locked = b[31] != 0;
    }
    record.DiagramNumber = readStoredString(file, numberBytes);
    record.DiagramTitle = readStoredString(file, titleBytes);
    record.Comment.clear();
    if (!old && commentWord != 0)
        ReadRawBlockLong(file, record.Comment);
    record.Fields = {};
    if (FileVersion >= kFieldsVersion) {
        std::string fields;
        ReadRawBlockLong(file, fields);
        splitFields(fields, record.Fields);
    }
    // Every record read gets a list of its own, an unused one too. The document is a new one:
    // shapes already in it would mix with the file's.
    if (!record.ShapeList)
        record.ShapeList = std::make_unique<TDgmShapeList>();
    else if (!record.ShapeList->IsEmpty())
        readFailed();
    return count;
}

void TMultiDoc::ReadShape(BinaryStream &file)
{
    const std::int16_t type = file.readInt16();
    if (!ShapeTypeHasClass(type) || !ShapePrototype(type))
        readFailed();
    std::unique_ptr<TDgmShape> shape = CloneShapeOfType(type);
    shape->Typ = type;
    TDgmShape *added = shape.get();
    if (!AddShapeToDiagram(shape, false))
        readFailed();
    added->ReadFromFile(file);
    added->fMyLevel = CurrentLevel;
    // Each identifier names one shape, within the table the file sized.
    if (!SetShapeTableEntry(added))
        readFailed();
}

void TMultiDoc::ReadExtraBlocks(BinaryStream &file)
{
    ReadRawBlockLong(file, ExtraBlock1);
    ReadRawBlockLong(file, ExtraBlock2);
    ReadRawBlockLong(file, ExtraBlock3);
}

void TMultiDoc::ReadPictures(BinaryStream &file)
{
    for (std::int16_t i = 0; i < NumberOfPictures; ++i) {
        std::string text;
        ReadRawBlockLong(file, text);
        const std::int16_t number = static_cast<std::int16_t>(kFirstPicture + i);
        if (text.empty()) {
            SetPicture(number, nullptr);
            continue;
        }
        const std::size_t first = text.find(';');
        const std::size_t second = first == std::string::npos ? first : text.find(';', first + 1);
        int width = 0, height = 0;
        if (second == std::string::npos || !parseNumber(text, 0, first, width)
            || !parseNumber(text, first + 1, second, height) || width < 1 || height < 1)
            readFailed();
        // The size must describe the hex text that follows, 6 digits a pixel.
        if (std::int64_t(text.size() - second - 1) != std::int64_t(width) * height * 6)
            readFailed();
        std::unique_ptr<TMyBitmap> picture = HexToBitmap(width, height, text.substr(second + 1));
        if (!picture || picture->isNull())
            readFailed();
        SetPicture(number, std::move(picture));
    }
}

void TMultiDoc::ReadTitleBlock(BinaryStream &file)
{
    if (FileVersion < kFieldsVersion)
        return;
    ReadTitleBlockRecord(file, TitleBlock);
}

// Writing ---------------------------------------------------------------------------------------

void TMultiDoc::WriteKeepingPaneWidth(const DiagramPaneLink *window, std::int16_t withoutWindow)
{
    EndTextEdit(false);
    MinimalMargins = true;
    if (!window)
        fDocInfo.ContentsWidth = withoutWindow;
    else
        fDocInfo.ContentsWidth = window->PaletteWidth() > 0 ? window->PaletteWidth() : kDefaultContentsWidth;
    TMultiDoc::DoWrite();
}

void TMultiDoc::DoWrite()
{
    if (!fFile)
        return;
    if (fDocInfo.ContentsWidth < 50 || fDocInfo.ContentsWidth > 400)
        fDocInfo.ContentsWidth = 190;
    TDocument::DoWrite();
    // Written to memory first and handed to the file in one piece (many small writes to a file
    // device cost more than the encoding itself).
    QByteArray body;
    QBuffer buffer(&body);
    buffer.open(QIODevice::WriteOnly);
    BinaryStream file(&buffer);
    MinimalMargins = true;
    // Counts beyond the tables are never stored: a reader refuses them.
    NumberOfIcons = std::clamp<std::int16_t>(NumberOfIcons, 0, kImageTableSlots);
    NumberOfPictures = std::clamp<std::int16_t>(NumberOfPictures, 0, kImageTableSlots);
    NumberOfLevels = std::clamp<std::int16_t>(NumberOfLevels, 1, kMaxDiagrams);
    MaxID = static_cast<std::int16_t>(std::max<std::size_t>(ShapeTable().size(), 1));
    const auto bytes = DiagramHeaderToBytes(*this);
    file.writeBytes(bytes.data(), bytes.size());
    WriteKindRecord(file);
    WriteShapes(file);
    if (auto *trailer = dynamic_cast<KindFileTrailer *>(this); trailer && !WriteFailed)
        trailer->WriteKindTrailer(file);
    buffer.close();
    fFile->writeBytes(body.constData(), body.size());
}

void TMultiDoc::WriteShapes(BinaryStream &file)
{
    RepairReferences();
    CurrentShapeDocumentScope scope(&ShapeApi());
    const std::int16_t keptLevel = CurrentLevel;
    for (std::int16_t d = 1; d <= NumberOfLevels && !WriteFailed; ++d) {
        CurrentLevel = d;
        WriteDiagramPrefix(file, d);
        WriteDiagramRecord(file);
        if (!UsedDiagram(d) || !Diagram(d)->ShapeList)
            continue;
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(*this, walk, shape) && !WriteFailed)
            shape->WriteToFile(file);
    }
    CurrentLevel = keptLevel;
    if (WriteFailed)
        return;
    WriteRawBlockLong(fNoteText.data(), std::int64_t(fNoteText.size()), file);
    WriteExtraBlocks(file);
    for (std::int16_t i = 0; i < NumberOfIcons && !WriteFailed; ++i) {
        TypedBlock copy;
        if (const TypedBlock *icon = UserIcon(static_cast<std::int16_t>(kFirstUserIcon + i)))
            copy = CopyTypedBlock(*icon, kIconType);
        WriteTypedBlock(copy, kIconType, file);
    }
    WritePictures(file);
    WriteTitleBlock(file);
}

void TMultiDoc::WriteDiagramRecord(BinaryStream &file)
{
    const DgmRec &record = *Diagram(CurrentLevel);
    std::int32_t count = 0;
    if (record.Used && record.ShapeList) {
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(*this, walk, shape))
            ++count;
    }
    const std::string number = storedString(record.DiagramNumber);
    const std::string title = storedString(record.DiagramTitle);
    const bool old = FileVersion < kCommentsVersion;
    std::array<std::uint8_t, kDiagramRecordBytes> b{};
    b[0] = record.Used ? 1 : 0;
    putWord(b.data(), 2, static_cast<std::int16_t>(count));
    putWord(b.data(), 4, record.ParentDiagramID);
    putWord(b.data(), 6, static_cast<std::int16_t>(number.size()));
    putWord(b.data(), 8, static_cast<std::int16_t>(title.size()));
    putWord(b.data(), 10, record.HPages);
    putWord(b.data(), 12, record.VPages);
    putWord(b.data(), 14, record.ScrollPosition.Y);
    putWord(b.data(), 16, record.ScrollPosition.X);
    putWord(b.data(), 18, record.DiagramPresentation);
    // Readers only ask whether a comment follows. The stored word is the comment's length where
    // 16 bits hold it; a longer comment stores the largest word, so that it is never taken for
    // none (the low 16 bits of 65,536 bytes are 0) and the bytes after it stay in step.
    const std::size_t commentLength = record.Comment.size();
    putWord(b.data(), 20, static_cast<std::int16_t>(std::min<std::size_t>(commentLength, 0xFFFF)));
    b[30] = record.ShowLogical ? 1 : 0;
    b[31] = record.Locked ? 1 : 0;
    file.writeBytes(b.data(), old ? kOldDiagramRecordBytes : kDiagramRecordBytes);
    if (!number.empty())
        file.writeBytes(number);
    if (!title.empty())
        file.writeBytes(title);
    if (!old && commentLength != 0)
        WriteRawBlockLong(record.Comment.data(), std::int64_t(commentLength), file);
    if (FileVersion >= kFieldsVersion) {
        std::string fields;
        for (const std::string &field : record.Fields)
            fields += field + kFieldSeparator;
        WriteRawBlockLong(fields.data(), std::int64_t(fields.size()), file);
    }
}

void TMultiDoc::WriteExtraBlocks(BinaryStream &file)
{
    WriteRawBlockLong(ExtraBlock1.data(), std::int64_t(ExtraBlock1.size()), file);
    WriteRawBlockLong(ExtraBlock2.data(), std::int64_t(ExtraBlock2.size()), file);
    WriteRawBlockLong(ExtraBlock3.data(), std::int64_t(ExtraBlock3.size()), file);
}

void TMultiDoc::WritePictures(BinaryStream &file)
{
    // A file of a version before pictures were kept has none (its readers take the count as 0).
    const std::int16_t count = FileVersion < kPicturesVersion ? 0 : NumberOfPictures;
    for (std::int16_t i = 0; i < count && !WriteFailed; ++i) {
        std::string text;
        if (const TMyBitmap *picture = Picture(static_cast<std::int16_t>(kFirstPicture + i));
            picture && !picture->isNull()) {
            TMyBitmap copy(picture->image());
            std::string hex;
            BitmapToHex(copy, hex);
            text = std::to_string(copy.width()) + ";" + std::to_string(copy.height()) + ";" + hex;
        }
        WriteRawBlockLong(text.data(), std::int64_t(text.size()), file);
    }
}

void TMultiDoc::WriteTitleBlock(BinaryStream &file)
{
    if (FileVersion < kFieldsVersion)
        return;
    WriteTitleBlockRecord(TitleBlock, file);
}

// Repair before writing ---------------------------------------------------------------------------

bool TMultiDoc::RepairReferences()
{
    bool repaired = false;
    TDgmShape *danglingCouple = nullptr;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(*this, walk, shape)) {
        if (auto *node = dynamic_cast<TNode *>(shape)) {
            // One entry per node and save: the last one that names no line.
            std::int16_t dangling = 0;
            std::int16_t position = 1, id = 0;
            bool found = false;
            while (NextIDlstItem(position, node->fLinelst, id)) {
                if (!isExistingLine(*this, id)) {
                    dangling = id;
                    found = true;
                }
            }
            if (found) {
                RemoveOnceFromIDlst(node->fLinelst, dangling);
                repaired = true;
            }
        }
        if (auto *line = dynamic_cast<TLine *>(shape)) {
            for (std::int16_t *head : {&line->fNode1Head, &line->fNode2Head}) {
                if (*head < 1 || *head > kLastHeadStyle) {
                    *head = 1;
                    repaired = true;
                }
            }
            for (std::int16_t *end : {&line->fNode1ID, &line->fNode2ID}) {
                if (*end != 0 && !isExistingNode(*this, *end)) {
                    *end = 0;
                    repaired = true;
                }
            }
        }
        TDgmShape *couple = nullptr;
        if (RepairKindReferences(*shape, couple))
            repaired = true;
        if (couple)
            danglingCouple = couple;
    }
    // A couple whose line is gone leaves the document; nothing else holds it, so it is freed.
    if (danglingCouple) {
        std::unique_ptr<TDgmShape> removed = RemoveShape(danglingCouple);
        repaired = true;
    }
    if (repaired) {
        LastError = kErrorDetected;
        ShowLastError();
        LastError = 0;
    }
    return repaired;
}
