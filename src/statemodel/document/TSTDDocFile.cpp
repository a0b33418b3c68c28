/*
 * Saves and loads what the state model adds to a diagram document, once as a binary file and once
 * as XML. In the binary form the record (Rec and the simulation text) must be read before the
 * trailer, because the trailer takes the number of tables and the current table from Rec. Cell
 * walks and cell creation work on the current table, so both forms point Rec.CurrentTableID at one
 * table after another and put the kept value back afterwards. Bad table bounds or cell places end
 * the reading with an exception, while out-of-range table numbers among the XML settings are
 * clamped.
 */
#include "statemodel/document/TSTDDoc.h"

#include "app/options/AppOptions.h"
#include "runtime/files/BinaryStream.h"
#include "runtime/files/BlockIO.h"
#include "runtime/files/ByteOrder.h"
#include "runtime/messages/MyException.h"
#include "runtime/text/NumberConversions.h"
#include "runtime/xml/XMLNode.h"
#include "statemodel/document/StateTableWindowLink.h"

#include <algorithm>
#include <string_view>

namespace {

// Size of a table record from file version 700 on: 26 bytes of sizes, type and markers, 500 of
// column widths, 500 of row heights and 22 of position, bounds, flags and cell count.
constexpr int kTableRecordBytes = 1048;
// Size of the record before version 700. Its fields stand in another order, so the two layouts
// share no offsets beyond the first two words.
constexpr int kOldTableRecordBytes = 144;
constexpr std::int16_t kTableRecordVersion = 700;
// The old record has room for the sizes of the first 25 columns and 25 rows only.
constexpr int kOldTableSizes = 25;
// One length byte and at most 255 characters.
constexpr std::int16_t kMaxTextBytes = 256;
// 250 rows by 250 columns make 62500 cells. That is more than a signed 16-bit word can hold, so
// the newer record splits the count over two words.
constexpr std::int32_t kMaxCellsPerTable = std::int32_t(kMaxTableRows) * kMaxTableColumns;

[[noreturn]] void readFailed()
{
    RaiseMyException("Read Failed");
}

// Table records are big-endian on every machine: the bytes 0x01 0x2C give 300. The result is
// signed, so 0xFF 0xFE gives -2.
std::int16_t wordAt(const std::uint8_t *b, int at)
{
    return std::int16_t((b[at] << 8) | b[at + 1]);
}

// The counterpart of wordAt. Going through the unsigned type keeps the bit pattern of negative
// values, so -2 is stored as 0xFF 0xFE.
void putWord(std::uint8_t *b, int at, std::int16_t value)
{
    b[at] = std::uint8_t(std::uint16_t(value) >> 8);
    b[at + 1] = std::uint8_t(value);
}

// A table text as stored: a length byte and its characters, `size` bytes in all (0: none).
std::string readText(BinaryStream &file, std::int16_t size)
{
    // Size 0 means that no bytes were stored at all. An empty text written by storedText has size
    // 1, its length byte 0, and comes back empty through the code below.
    if (size == 0)
        return {};
    if (size < 0 || size > kMaxTextBytes)
        readFailed();
    file.requireBytes(size);
    const std::string bytes = file.readByteString(size);
    // The length byte may claim more than was stored, so the shorter of the two counts: size 5
    // with a length byte of 9 gives 4 characters.
    const std::size_t length = std::min<std::size_t>(static_cast<unsigned char>(bytes[0]), bytes.size() - 1);
    return bytes.substr(1, length);
}

// The counterpart of readText. A text of 300 characters is cut to 255 and takes 256 bytes, which
// is the largest size readText accepts.
std::string storedText(const std::string &text)
{
    const std::size_t length = std::min<std::size_t>(text.size(), 255);
    std::string bytes(1, char(length));
    bytes.append(text, 0, length);
    return bytes;
}

// A rectangle of cell places that a table can hold.
bool validBounds(const SRect &r)
{
    // Rows and columns count from 1 and both corners belong to the table, so the smallest valid
    // rectangle is a single cell such as 1,1,1,1. An all-zero rectangle is refused.
    return r.Left >= 1 && r.Top >= 1 && r.Right >= r.Left && r.Bottom >= r.Top && r.Right <= kMaxTableColumns
           && r.Bottom <= kMaxTableRows;
}

// Stored blocks have CR line ends; XML carries CR LF.
std::string crToCrLf(const std::string &text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        // Only a CR without a following LF gets one, so a CR LF already in the text is not
        // doubled. A CR at the very end counts as alone: "a\r" becomes "a\r\n".
        if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))
            out += '\n';
    }
    return out;
}

// Undoes crToCrLf when XML is read. The CR of a CR LF pair is skipped and its LF turned into CR,
// so the pair gives one line end; a lone LF becomes CR and a lone CR stays.
std::string lineEndsToCr(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        out += text[i] == '\n' ? '\r' : text[i];
    }
    return out;
}

// The record's integer keys in the "STDDefaults" group, in order (the reserved words are not written).
struct IntKey {
    std::string_view name;
    std::int16_t StateModelRec::*field;
};
// Writer and reader both go through this list, so a key added here is saved and loaded without
// further code. A key whose value must stay in a range also needs its check in
// ReadKindSettingFromXML.
constexpr IntKey kIntKeys[] = {
    {"StateHeight", &StateModelRec::StateHeight},
    {"StateWidth", &StateModelRec::StateWidth},
    {"SubdiagramHeight", &StateModelRec::SubdiagramHeight},
    {"SubdiagramWidth", &StateModelRec::SubdiagramWidth},
    {"CurrentTableID", &StateModelRec::CurrentTableID},
    {"NumberOfTables", &StateModelRec::NumberOfTables},
    {"TableContentsWidth", &StateModelRec::TableContentsWidth},
    {"ShowDiagramTable", &StateModelRec::ShowDiagramTable},
};

} // namespace

// Any non-zero value counts as set. The reader relies on this flag alone to know whether a block
// follows the record, so the header must be in place before ReadKindRecord runs.
bool HasSimulationBlock(const DiagramDocHeader &header)
{
    return header.ReservedFlag575 != 0;
}

void SetSimulationBlockFlag(DiagramDocHeader &header, bool on)
{
    header.ReservedFlag575 = on ? 1 : 0;
}

// The binary file ------------------------------------------------------------------------------------

void TSTDDoc::DoWrite()
{
    // Text editing is ended before anything is written.
    EndTextEdit(false);
    MinimalMargins = true;
    // The flag must be settled before TMultiDoc::DoWrite, because WriteKindRecord tests it to
    // decide whether the block goes out. Set from the text each time, it cannot disagree with
    // SimulationData.
    SetSimulationBlockFlag(*this, !SimulationData.empty());
    // A width outside 50..400 is replaced by 190 in the document itself, not just in the file.
    if (fDocInfo.ContentsWidth < 50 || fDocInfo.ContentsWidth > 400)
        fDocInfo.ContentsWidth = 190;
    // SaveGridSizes is left out for clipboard copies and comes before the write, so that the table
    // records are made after it has run.
    if (!fForClipboard)
        SaveGridSizes();
    TMultiDoc::DoWrite();
}

void TSTDDoc::DoRead()
{
    fReady = false;
    TMultiDoc::DoRead();
}

void TSTDDoc::WriteKindRecord(BinaryStream &file)
{
    const StateModelRecordBytes bytes = StateModelRecordToBytes(Rec);
    file.writeBytes(bytes.data(), kStateModelRecordBytes);
    // The block follows the record directly, with no mark between them. Nothing more is written
    // once a write has failed.
    if (!WriteFailed && HasSimulationBlock(*this))
        WriteRawBlockLong(SimulationData.data(), std::int64_t(SimulationData.size()), file);
}

void TSTDDoc::ReadKindRecord(BinaryStream &file)
{
    StateModelRecordBytes bytes{};
    file.requireBytes(kStateModelRecordBytes);
    file.readBytes(bytes.data(), kStateModelRecordBytes);
    // The record is decoded into a local copy and checked there, so a file with bad table numbers
    // leaves Rec as it was.
    StateModelRec read = StateModelRecordFromBytes(bytes.data());
    // A bad contents width is repaired, but bad table numbers are refused below: they index the
    // table slots and decide how many records the trailer reads.
    read.TableContentsWidth = RepairedTableContentsWidth(read.TableContentsWidth);
    if (read.NumberOfTables < 1 || read.NumberOfTables > kMaxStateTables || read.CurrentTableID < 1
        || read.CurrentTableID > kMaxStateTables)
        readFailed();
    Rec = read;
    // Clearing comes first so that a file without the block does not keep the text of an earlier
    // read.
    SimulationData.clear();
    if (HasSimulationBlock(*this))
        ReadRawBlockLong(file, SimulationData);
}

void TSTDDoc::WriteKindTrailer(BinaryStream &file)
{
    const std::int16_t kept = Rec.CurrentTableID;
    // Unused slots below NumberOfTables get a record too. A record carries no slot number, so its
    // position in the trailer is what tells the reader which slot it belongs to.
    for (std::int16_t t = 1; t <= Rec.NumberOfTables && !WriteFailed; ++t) {
        Rec.CurrentTableID = t;
        writeTableRecord(file);
    }
    Rec.CurrentTableID = kept;
}

void TSTDDoc::ReadKindTrailer(BinaryStream &file)
{
    // The table and cell readers choose their layout by this version, so it is set before the
    // first record is read.
    fReadingVersion = FileVersion;
    const std::int16_t kept = Rec.CurrentTableID;
    fTables.clear();
    // All 1000 slots are made whatever NumberOfTables says, so that a slot number in 1..1000 can
    // be used as an index without growing the vector.
    fTables.resize(kMaxStateTables);
    for (StateTableRec &slot : fTables)
        ClearStateTableRec(slot);
    for (std::int16_t t = 1; t <= Rec.NumberOfTables; ++t) {
        // readTableRecord fills the current table, and so does GetOrMakeTableCell inside it. The
        // table named by the file is put back after the loop.
        Rec.CurrentTableID = t;
        readTableRecord(file, t == kept);
    }
    Rec.CurrentTableID = kept;
}

// Writes the fixed record of the current table, then its number, title and cells. The byte offsets
// here must match those in readTableRecord, for the old and the new layout alike.
void TSTDDoc::writeTableRecord(BinaryStream &file)
{
    StateTableRec &slot = CurrentTable();
    const bool old = FileVersion < kTableRecordVersion;
    std::int32_t count = 0;
    if (slot.Used) {
        // The cells are walked twice: once here for the count, which stands in the record ahead of
        // them, and again below to write them.
        std::int32_t counter = 0;
        SRect all{1, 1, kMaxTableColumns, kMaxTableRows};
        std::uint32_t position = 0;
        while (EachCellInRect(counter, all, position))
            ++count;
    }
    const std::string number = storedText(slot.Number);
    const std::string title = storedText(slot.Title);
    if (old) {
        std::array<std::uint8_t, kOldTableRecordBytes> b{};
        putWord(b.data(), 0, std::int16_t(number.size()));
        putWord(b.data(), 2, std::int16_t(title.size()));
        putWord(b.data(), 4, std::int16_t(std::min<std::int32_t>(count, 32767)));
        putWord(b.data(), 6, slot.TableType);
        for (int k = 0; k < kTableColumnMarkers; ++k)
            putWord(b.data(), 8 + 2 * k, slot.ColumnMarkers[std::size_t(k)]);
        for (int i = 0; i < kOldTableSizes; ++i) {
            putWord(b.data(), 28 + 2 * i, slot.ColumnWidths[std::size_t(i)]);
            putWord(b.data(), 78 + 2 * i, slot.RowHeights[std::size_t(i)]);
        }
        // The old record keeps the edit place in single bytes, column first. The newer one uses
        // words with the row first, so these two lines cannot be copied from one layout to the
        // other.
        b[128] = std::uint8_t(std::clamp<std::int32_t>(slot.EditColumn, 0, 255));
        b[129] = std::uint8_t(std::clamp<std::int32_t>(slot.EditRow, 0, 255));
        putWord(b.data(), 130, slot.ScrollPosition.Y);
        putWord(b.data(), 132, slot.ScrollPosition.X);
        putWord(b.data(), 134, slot.BoundsRectangle.Top);
        putWord(b.data(), 136, slot.BoundsRectangle.Left);
        putWord(b.data(), 138, slot.BoundsRectangle.Bottom);
        putWord(b.data(), 140, slot.BoundsRectangle.Right);
        b[142] = slot.Used ? 1 : 0;
        file.writeBytes(b.data(), kOldTableRecordBytes);
    } else {
        std::array<std::uint8_t, kTableRecordBytes> b{};
        putWord(b.data(), 0, std::int16_t(number.size()));
        putWord(b.data(), 2, std::int16_t(title.size()));
        putWord(b.data(), 4, slot.TableType);
        for (int k = 0; k < kTableColumnMarkers; ++k)
            putWord(b.data(), 6 + 2 * k, slot.ColumnMarkers[std::size_t(k)]);
        for (int i = 0; i < kMaxTableColumns; ++i)
            putWord(b.data(), 26 + 2 * i, slot.ColumnWidths[std::size_t(i)]);
        for (int i = 0; i < kMaxTableRows; ++i)
            putWord(b.data(), 526 + 2 * i, slot.RowHeights[std::size_t(i)]);
        putWord(b.data(), 1026, std::int16_t(slot.EditRow));
        putWord(b.data(), 1028, std::int16_t(slot.EditColumn));
        putWord(b.data(), 1030, slot.ScrollPosition.Y);
        putWord(b.data(), 1032, slot.ScrollPosition.X);
        putWord(b.data(), 1034, slot.BoundsRectangle.Top);
        putWord(b.data(), 1036, slot.BoundsRectangle.Left);
        putWord(b.data(), 1038, slot.BoundsRectangle.Bottom);
        putWord(b.data(), 1040, slot.BoundsRectangle.Right);
        b[1042] = slot.Used ? 1 : 0;
        b[1043] = slot.ScaleTable ? 1 : 0;
        // High word first, then low word: 62500 is 0xF424 and is stored as 0x0000 and 0xF424.
        putWord(b.data(), 1044, std::int16_t(count >> 16));
        putWord(b.data(), 1046, std::int16_t(count & 0xFFFF));
        file.writeBytes(b.data(), kTableRecordBytes);
    }
    // An unused slot ends with its fixed record. readTableRecord returns at the same point, which
    // keeps the next record in step.
    if (!slot.Used)
        return;
    file.writeBytes(number);
    file.writeBytes(title);
    std::int32_t counter = 0;
    SRect all{1, 1, kMaxTableColumns, kMaxTableRows};
    std::uint32_t position = 0;
    // A position packs the row in the high word and the column in the low word: row 3, column 2 is
    // 0x00030002. The test of WriteFailed stops the walk at the first cell that could not be
    // written.
    while (EachCellInRect(counter, all, position) && !WriteFailed)
        slot.CellAt(std::int16_t(position >> 16), std::int16_t(position & 0xFFFF))->WriteToFile(file, FileVersion);
}

void TSTDDoc::readTableRecord(BinaryStream &file, bool current)
{
    (void)current;
    StateTableRec &slot = CurrentTable();
    const bool old = fReadingVersion < kTableRecordVersion;
    std::int16_t numberSize = 0, titleSize = 0;
    std::int32_t count = 0;
    // Everything is gathered in a local record first, so the slot stays untouched until the count,
    // the bounds and both texts have been accepted.
    StateTableRec read;
    ClearStateTableRec(read);
    if (old) {
        std::array<std::uint8_t, kOldTableRecordBytes> b{};
        file.requireBytes(kOldTableRecordBytes);
        file.readBytes(b.data(), kOldTableRecordBytes);
        numberSize = wordAt(b.data(), 0);
        titleSize = wordAt(b.data(), 2);
        count = wordAt(b.data(), 4);
        read.TableType = wordAt(b.data(), 6);
        for (int k = 0; k < kTableColumnMarkers; ++k)
            read.ColumnMarkers[std::size_t(k)] = wordAt(b.data(), 8 + 2 * k);
        // The old record has sizes for 25 columns and rows only, so the other 225 of each keep the
        // defaults of 100 and 16.
        read.ColumnWidths.fill(kDefaultColumnWidth);
        read.RowHeights.fill(kDefaultRowHeight);
        for (int i = 0; i < kOldTableSizes; ++i) {
            read.ColumnWidths[std::size_t(i)] = wordAt(b.data(), 28 + 2 * i);
            read.RowHeights[std::size_t(i)] = wordAt(b.data(), 78 + 2 * i);
        }
        read.EditColumn = b[128];
        read.EditRow = b[129];
        read.ScrollPosition = {wordAt(b.data(), 132), wordAt(b.data(), 130)};
        // The file stores top, left, bottom, right, while SRect takes left, top, right, bottom;
        // that is why the offsets are not in rising order. The scroll position is likewise stored
        // with Y before X.
        read.BoundsRectangle = {wordAt(b.data(), 136), wordAt(b.data(), 134), wordAt(b.data(), 140),
                                wordAt(b.data(), 138)};
        read.Used = b[142] != 0;
    } else {
        std::array<std::uint8_t, kTableRecordBytes> b{};
        file.requireBytes(kTableRecordBytes);
        file.readBytes(b.data(), kTableRecordBytes);
        numberSize = wordAt(b.data(), 0);
        titleSize = wordAt(b.data(), 2);
        read.TableType = wordAt(b.data(), 4);
        for (int k = 0; k < kTableColumnMarkers; ++k)
            read.ColumnMarkers[std::size_t(k)] = wordAt(b.data(), 6 + 2 * k);
        for (int i = 0; i < kMaxTableColumns; ++i)
            read.ColumnWidths[std::size_t(i)] = wordAt(b.data(), 26 + 2 * i);
        for (int i = 0; i < kMaxTableRows; ++i)
            read.RowHeights[std::size_t(i)] = wordAt(b.data(), 526 + 2 * i);
        read.EditRow = wordAt(b.data(), 1026);
        read.EditColumn = wordAt(b.data(), 1028);
        read.ScrollPosition = {wordAt(b.data(), 1032), wordAt(b.data(), 1030)};
        read.BoundsRectangle = {wordAt(b.data(), 1036), wordAt(b.data(), 1034), wordAt(b.data(), 1040),
                                wordAt(b.data(), 1038)};
        read.Used = b[1042] != 0;
        read.ScaleTable = b[1043] != 0;
        // Each half passes through an unsigned 16-bit type. Without that, a low word of 0x9C40
        // would be read as -25536 and its sign bits would spoil the high word, instead of giving
        // 40000. A set top bit makes the count negative, which the check below refuses.
        count = std::int32_t(std::uint32_t(std::uint16_t(wordAt(b.data(), 1044))) << 16
                             | std::uint16_t(wordAt(b.data(), 1046)));
    }
    if (!read.Used) {
        // An unused slot keeps nothing of its record.
        ClearStateTableRec(slot);
        return;
    }
    // Every count and place is checked before anything reaches the table.
    if (count < 0 || count > kMaxCellsPerTable || !validBounds(read.BoundsRectangle))
        readFailed();
    read.Number = readText(file, numberSize);
    read.Title = readText(file, titleSize);
    slot = std::move(read);
    // The cell array has to stand before the loop below puts cells into the slot.
    AllocateCellArray(slot);
    for (std::int32_t i = 0; i < count; ++i) {
        file.requireBytes(4);
        const std::int16_t row = file.readInt16();
        const std::int16_t column = file.readInt16();
        // A cell outside the table's bounds ends the reading before it is created.
        if (!CellInRect(row, column, slot.BoundsRectangle))
            readFailed();
        GetOrMakeTableCell(row, column)->ReadFromFile(file, fReadingVersion);
    }
    // This has to follow the cells, because it looks up the cell at the edit place.
    repairCurrentCell(slot);
}

// Brings the edit place back into 1..250, each coordinate on its own: row 300, column 7 becomes
// row 1, column 7. CurrentCell is then null where the place has no cell or a deleted one, so it
// never points at a deleted cell after loading.
void TSTDDoc::repairCurrentCell(StateTableRec &slot)
{
    if (slot.EditRow < 1 || slot.EditRow > kMaxTableRows)
        slot.EditRow = 1;
    if (slot.EditColumn < 1 || slot.EditColumn > kMaxTableColumns)
        slot.EditColumn = 1;
    slot.CurrentCell = slot.CellAt(slot.EditRow, slot.EditColumn);
    if (slot.CurrentCell && slot.CurrentCell->fDeleted)
        slot.CurrentCell = nullptr;
}

// XML -------------------------------------------------------------------------------------------------

void TSTDDoc::WriteKindSettingsToXML(TXMLNode &defaults)
{
    for (const IntKey &k : kIntKeys)
        defaults.CreateChildNodeNameIntValue(k.name, Rec.*k.field);
    defaults.CreateChildNodeNameRectValue("TableRectangle", Rec.TableRectangle);
    // The switches are written by name, not by index, and the reader finds the index from the
    // name. Their order in Rec.Verify is therefore not part of the file format.
    for (int i = 0; i < kStateModelVerifySwitches; ++i)
        defaults.CreateChildNodeNameBoolValue(StateModelVerifySwitchNames()[std::size_t(i)],
                                              Rec.Verify[std::size_t(i)]);
    defaults.CreateChildNodeNameBoolValue("TableVerifyToDisk", Rec.TableVerifyToDisk);
    defaults.CreateChildNodeNameBoolValue("ErrUnnamedObject", Rec.ErrUnnamedObject);
    defaults.CreateChildNodeNameValue("SimulationData", crToCrLf(SimulationData));
}

// Returns true when the key belongs to the state model and has been taken, and false for a name it
// does not know.
bool TSTDDoc::ReadKindSettingFromXML(const TXMLNode &key)
{
    const std::string_view name = key.TagView();
    for (const IntKey &k : kIntKeys) {
        if (name == k.name) {
            Rec.*k.field = key.GetSmallIntValue();
            // Values from XML are clamped where the binary reader would fail: 0 tables become 1
            // and 1500 become 1000. Either number would otherwise lead to a slot that does not
            // exist.
            if (k.field == &StateModelRec::NumberOfTables)
                Rec.NumberOfTables = std::clamp<std::int16_t>(Rec.NumberOfTables, 1, kMaxStateTables);
            if (k.field == &StateModelRec::CurrentTableID)
                Rec.CurrentTableID = std::clamp<std::int16_t>(Rec.CurrentTableID, 1, kMaxStateTables);
            if (k.field == &StateModelRec::TableContentsWidth)
                Rec.TableContentsWidth = RepairedTableContentsWidth(Rec.TableContentsWidth);
            return true;
        }
    }
    if (name == "TableRectangle") {
        try {
            Rec.TableRectangle = key.GetRectValue();
        } catch (const std::exception &) {
            // A rectangle that cannot be read becomes an empty one and the key still counts as
            // taken, so this setting alone does not stop the reading.
            Rec.TableRectangle = SRect{};
        }
        return true;
    }
    if (const int i = StateModelVerifySwitchIndex(name); i >= 0) {
        Rec.Verify[std::size_t(i)] = key.GetBoolValue();
        return true;
    }
    if (name == "TableVerifyToDisk") {
        Rec.TableVerifyToDisk = key.GetBoolValue();
        return true;
    }
    if (name == "ErrUnnamedObject") {
        Rec.ErrUnnamedObject = key.GetBoolValue();
        return true;
    }
    if (name == "SimulationData") {
        SimulationData = lineEndsToCr(key.GetValue());
        return true;
    }
    return false;
}

void TSTDDoc::WriteKindGroupsToXML(TXMLNode &group, bool madeOnWrite)
{
    TXMLNode *tables = group.CreateChildNodeNameValue("Tables", {});
    std::int32_t written = 0;
    // NumberOfTables is the highest slot to visit, not the number of tables in use, so unused
    // slots are skipped and counted out of the "Count" attribute.
    for (std::int16_t t = 1; t <= Rec.NumberOfTables; ++t) {
        if (!Table(t)->Used)
            continue;
        if (madeOnWrite) {
            tables->CreateChildNodeNameIntValue("Table", t)->SetMadeOnWrite();
        } else {
            writeTableToXML(*tables->CreateChildNodeNameValue("Table", {}), t);
        }
        ++written;
    }
    tables->SetAttribute("Count", std::to_string(written));
}

void TSTDDoc::MakeKindElementXML(const TXMLNode &placeholder, TXMLNode &element)
{
    if (placeholder.TagView() != "Table")
        return;
    element.SetAttribute("Name", "Table");
    // The value of the placeholder is the slot number that WriteKindGroupsToXML stored in it.
    writeTableToXML(element, std::int16_t(placeholder.GetLongIntValue()));
}

// The order of the elements matters to readTableFromXML: "TableID" must come first because it
// chooses the slot, and "BoundsRectangle" must precede "Cells" because each cell is checked
// against the bounds.
void TSTDDoc::writeTableToXML(TXMLNode &table, std::int16_t t)
{
    const StateTableRec &slot = *Table(t);
    table.CreateChildNodeNameIntValue("TableID", t);
    table.CreateChildNodeNameBoolValue("ScaleTable", slot.ScaleTable);
    table.CreateChildNodeNamePointValue("ScrollPosition", slot.ScrollPosition);
    table.CreateChildNodeNameRectValue("BoundsRectangle", slot.BoundsRectangle);
    table.CreateChildNodeNameValue("Number", slot.Number);
    table.CreateChildNodeNameValue("Title", slot.Title);
    std::int32_t count = 0;
    // This counts straight from the slot's cells, since the number is written before the walk over
    // the cells begins. The reader ignores it and takes the cells it finds.
    for (const auto &[key, cell] : slot.Cells)
        if (!cell->fDeleted && CellInRect(cell->fRow, cell->fColumn, slot.BoundsRectangle))
            ++count;
    table.CreateChildNodeNameIntValue("NumberOfCells", count);
    table.CreateChildNodeNameIntValue("EditRow", slot.EditRow);
    table.CreateChildNodeNameIntValue("EditColumn", slot.EditColumn);
    table.CreateChildNodeNameIntValue("TableType", slot.TableType);
    TXMLNode *markers = table.CreateChildNodeNameValue("ColumnMarkers", {});
    int written = 0;
    for (int k = 1; k <= kTableColumnMarkers; ++k) {
        markers->CreateChildNodeNameIntValue("Marker", slot.Marker(k));
        ++written;
        // The list stops after the marker that equals the last column: with markers 1, 2, 3, 4, 5,
        // 6 and so on and a last column of 5, five are written. If none equals it, all are
        // written.
        if (slot.Marker(k) == slot.BoundsRectangle.Right)
            break;
    }
    markers->SetAttribute("Count", std::to_string(written));
    TXMLNode *widths = table.CreateChildNodeNameValue("CellsColumnWidths", {});
    // Widths start at column 1 even if the bounds start further right, because the reader assigns
    // them by position. The array counts from 0, hence c - 1.
    for (int c = 1; c <= slot.BoundsRectangle.Right; ++c)
        widths->CreateChildNodeNameIntValue("Width", slot.ColumnWidths[std::size_t(c - 1)]);
    widths->SetAttribute("Count", std::to_string(slot.BoundsRectangle.Right));
    TXMLNode *heights = table.CreateChildNodeNameValue("CellsRowHeights", {});
    for (int r = 1; r <= slot.BoundsRectangle.Bottom; ++r)
        heights->CreateChildNodeNameIntValue("Height", slot.RowHeights[std::size_t(r - 1)]);
    heights->SetAttribute("Count", std::to_string(slot.BoundsRectangle.Bottom));
    TXMLNode *cells = table.CreateChildNodeNameValue("Cells", {});
    const std::int16_t kept = Rec.CurrentTableID;
    // EachCellInRect walks the current table, which need not be the one being written.
    Rec.CurrentTableID = t;
    std::int32_t counter = 0;
    SRect all = slot.BoundsRectangle;
    std::uint32_t position = 0;
    while (EachCellInRect(counter, all, position))
        slot.CellAt(std::int16_t(position >> 16), std::int16_t(position & 0xFFFF))->WriteToXML(*cells);
    Rec.CurrentTableID = kept;
    cells->SetAttribute("Count", std::to_string(count));
}

bool TSTDDoc::ReadKindGroupFromXML(const TXMLNode &group)
{
    if (group.TagView() != "Tables")
        return false;
    // The tables the group names replace the new document's first table.
    Table(1)->Used = false;
    // Each table read makes itself the current one, so the choice already in Rec is kept and put
    // back after the loop.
    const std::int16_t kept = Rec.CurrentTableID;
    std::int32_t position = 0;
    TXMLNode *child = nullptr;
    // A table left unread by the file's reader is read here into one scratch tree after another,
    // so that a model of a thousand tables never holds all their trees at once.
    TXMLNode scratch;
    while (group.IterateChildren(position, child)) {
        const TXMLNode *table = child;
        if (child->IsDeferred()) {
            child->ReadDeferred(scratch);
            table = &scratch;
        }
        if (table->fNodeType == kXmlElement && table->TagView() == "Table")
            readTableFromXML(*table);
    }
    Rec.CurrentTableID = std::clamp<std::int16_t>(kept, 1, kMaxStateTables);
    // A document whose group named no table keeps one, as every state model has.
    if (CountStateTables() == 0) {
        ClearStateTableRec(*Table(1));
        Table(1)->Used = true;
        AllocateCellArray(*Table(1));
        Table(1)->ColumnWidths.fill(kDefaultColumnWidth);
        Table(1)->RowHeights.fill(kDefaultRowHeight);
    }
    // The caption and the grid come last, when the current table is chosen again and at least one
    // table is in use.
    UpdateTableCaption();
    SizeTableGrid();
    return true;
}

// Fills one slot from a "Table" element. Elements with unknown names are ignored, and values
// missing from the file keep the defaults set when the slot is chosen.
void TSTDDoc::readTableFromXML(const TXMLNode &table)
{
    std::int32_t position = 0;
    TXMLNode *child = nullptr;
    bool chosen = false;
    while (table.IterateChildren(position, child)) {
        // A title or number with markup characters comes back as a CDATA element.
        if (child->fNodeType != kXmlElement && child->fNodeType != kXmlCDATA)
            continue;
        const std::string_view name = child->TagView();
        if (!chosen) {
            // "TableID" comes first and chooses the slot; a table without one is passed over.
            if (name != "TableID")
                return;
            const std::int32_t id = child->GetLongIntValue();
            if (id < 1 || id > kMaxStateTables)
                RaiseMyException("Read Failed");
            StateTableRec &slot = *Table(id);
            // The slot is cleared before it is filled, so when two tables carry the same ID, the
            // later one replaces the earlier.
            ClearStateTableRec(slot);
            slot.Used = true;
            slot.ColumnWidths.fill(kDefaultColumnWidth);
            slot.RowHeights.fill(kDefaultRowHeight);
            // The group lists the markers only up to the last column; the rest keep the
            // values headings give them.
            for (int k = 0; k < kTableColumnMarkers; ++k)
                slot.ColumnMarkers[std::size_t(k)] = std::int16_t(k + 1);
            AllocateCellArray(slot);
            Rec.CurrentTableID = std::int16_t(id);
            // The loops over tables stop at NumberOfTables, so it must reach the highest slot
            // read: with a setting of 1 and a table 7 it becomes 7.
            Rec.NumberOfTables = std::max<std::int16_t>(Rec.NumberOfTables, std::int16_t(id));
            chosen = true;
            continue;
        }
        StateTableRec &slot = CurrentTable();
        if (name == "ScaleTable") {
            slot.ScaleTable = child->GetBoolValue();
        } else if (name == "ScrollPosition") {
            slot.ScrollPosition = child->GetPointValue();
        } else if (name == "BoundsRectangle") {
            const SRect bounds = child->GetRectValue();
            if (!validBounds(bounds))
                RaiseMyException("Read Failed");
            // Cells already read outside the new extent would break the table's invariant.
            for (const auto &[key, cell] : slot.Cells)
                if (!CellInRect(cell->fRow, cell->fColumn, bounds))
                    RaiseMyException("Read Failed");
            slot.BoundsRectangle = bounds;
        } else if (name == "Number") {
            // The same limit as in storedText, so a number or title read from XML is not cut again
            // when saved as binary.
            slot.Number = child->GetValue().substr(0, 255);
        } else if (name == "Title") {
            slot.Title = child->GetValue().substr(0, 255);
        } else if (name == "EditRow") {
            slot.EditRow = child->GetLongIntValue();
        } else if (name == "EditColumn") {
            slot.EditColumn = child->GetLongIntValue();
        } else if (name == "TableType") {
            slot.TableType = child->GetSmallIntValue();
        } else if (name == "ColumnMarkers" || name == "CellsColumnWidths" || name == "CellsRowHeights") {
            const std::string_view item = name == "ColumnMarkers"       ? "Marker"
                                          : name == "CellsColumnWidths" ? "Width"
                                                                        : "Height";
            // The limit for columns serves the row heights as well, which requires that
            // kMaxTableRows is not smaller than kMaxTableColumns.
            const std::size_t room = name == "ColumnMarkers" ? std::size_t(kTableColumnMarkers)
                                                             : std::size_t(kMaxTableColumns);
            std::int16_t *values = name == "ColumnMarkers"       ? slot.ColumnMarkers.data()
                                   : name == "CellsColumnWidths" ? slot.ColumnWidths.data()
                                                                 : slot.RowHeights.data();
            std::size_t index = 0;
            std::int32_t at = 0;
            TXMLNode *value = nullptr;
            while (child->IterateChildren(at, value)) {
                if (value->fNodeType != kXmlElement || value->TagView() != item)
                    continue;
                // Values beyond the room are passed over without an error. Elements of another
                // name do not advance the index, so the values stay aligned with their columns or
                // rows.
                if (index < room)
                    values[index] = value->GetSmallIntValue();
                ++index;
            }
        } else if (name == "Cells") {
            std::int32_t at = 0;
            TXMLNode *element = nullptr;
            while (child->IterateChildren(at, element)) {
                if (element->fNodeType != kXmlElement || element->TagView() != "Cell")
                    continue;
                // The cell is null until its "Coordinate" has been read; names and colours that
                // stand before it are dropped.
                TCell *cell = nullptr;
                std::int32_t part = 0;
                TXMLNode *field = nullptr;
                while (element->IterateChildren(part, field)) {
                    if (field->fNodeType != kXmlElement && field->fNodeType != kXmlCDATA)
                        continue;
                    const std::string_view tag = field->TagView();
                    if (tag == "Coordinate") {
                        const SPoint place = field->GetPointValue();
                        // The Y of the point is the row and X the column. The check uses the
                        // bounds held at this moment, so the table's rectangle has to be read
                        // before its cells.
                        if (!CellInRect(place.Y, place.X, slot.BoundsRectangle))
                            RaiseMyException("Read Failed");
                        cell = GetOrMakeTableCell(place.Y, place.X);
                    } else if (cell && tag == "EntryName") {
                        cell->fEntryName = field->ValueView().substr(0, kCellTextLength);
                    } else if (cell && tag == "DisplayName") {
                        cell->fDisplayName = field->ValueView().substr(0, kCellTextLength);
                    } else if (cell && tag == "Color") {
                        const auto component = [field](const char *attribute) {
                            return std::clamp(int(SafeAnsiStrToInt(field->Attribute(attribute))), 0, 255);
                        };
                        // Each component is held to 0..255 and moved to the high byte of a 16-bit
                        // value: 255 becomes 65280, and 300 is first cut to 255.
                        RGBColor stored{std::uint16_t(component("Red") << 8), std::uint16_t(component("Green") << 8),
                                        std::uint16_t(component("Blue") << 8)};
                        cell->fColor = RGBColorToColor(stored);
                    }
                }
            }
        }
    }
    // Without a "TableID" no slot was filled, and the current table is then some other one that
    // must be left alone.
    if (chosen)
        repairCurrentCell(CurrentTable());
}
