// State tables in the files: the 1048-byte table record with its texts and cells, the cell record
// and its size word, the older forms (144-byte tables, 40- and 60-character entry names), damaged
// counts, places and sizes, and the "Tables" XML group.

#include "StateModelTestSupport.h"

#include <QBuffer>

#include <functional>
#include <random>

#include "app/core/DocumentFromXML.h"
#include "runtime/files/BinaryStream.h"
#include "runtime/messages/MyException.h"
#include "runtime/xml/XMLNode.h"

using namespace statemodeltest;

namespace statetablefiletest {

// Fixture for the tests that send state tables through a document file or an XML tree and compare
// what comes back. makeTables fills the fixture's doc, a test saves or writes it, reads the result
// into a second document from fresh(), and expectSameTables compares the two. Tables, rows and
// columns count from 1 throughout. The binary tests also patch raw bytes, so their offsets must
// follow the record layout whenever that changes.
class StateTableFileTest : public StateModelFixture {
protected:
    // A document with two used tables (and a deleted one between them) holding cells.
    void makeTables()
    {
        // A new document comes first, so a test can call this once per loop round and start from
        // the same tables, whatever it changed in the round before.
        make();
        StateTableRec &first = doc->CurrentTable();
        first.Title = "Main";
        first.Number = "1";
        first.ScaleTable = false;
        first.ColumnWidths[0] = 120;
        first.RowHeights[1] = 30;
        // The low byte of a color is red: 0x0000FF comes out in the XML test as Red 255 and Blue
        // 0. The cell also has a display name that differs from its entry name, so a mix-up of the
        // two shows.
        put(3, 2, "Go", "Go|now")->fColor = 0x0000FF;
        put(2, 1, "Motor", "The motor");
        // Row 3, column 2 becomes the current cell. The tests find it again as EditRow 3 and
        // EditColumn 2, and after a load as CurrentCell.
        doc->SelectTableCell(CellKey(3, 2));
        // The two new tables get the numbers 2 and 3. Table 3 is current after the second call, so
        // the title, the layout and the DD:Beep cell below go to it.
        doc->NewStateTable(false);
        doc->NewStateTable(true);
        doc->CurrentTable().Title = "Second";
        doc->SetStateTableLayout(3);
        put(4, 3, "DD:Beep");
        // Deleting table 2 leaves its slot in place with Used false: the table count stays 3 and
        // the second used table keeps the number 3. That gap is what the readers and writers have
        // to carry through.
        doc->DeleteStateTable(2);
        doc->SelectStateTable(1);
    }

    // Compares two documents slot by slot. Row heights are left out, so a test that cares for them
    // must compare them itself. A failed ASSERT returns from this helper alone; the calling test
    // runs on.
    static void expectSameTables(TSTDDoc &a, TSTDDoc &b)
    {
        ASSERT_EQ(a.Rec.NumberOfTables, b.Rec.NumberOfTables);
        // Slots count from 1 up to and including NumberOfTables. An unused slot must be unused in
        // both documents, and its contents are then not compared.
        for (std::int16_t t = 1; t <= a.Rec.NumberOfTables; ++t) {
            const StateTableRec &x = *a.Table(t);
            const StateTableRec &y = *b.Table(t);
            ASSERT_EQ(x.Used, y.Used) << t;
            if (!x.Used)
                continue;
            EXPECT_EQ(x.Title, y.Title) << t;
            EXPECT_EQ(x.Number, y.Number) << t;
            EXPECT_EQ(x.ScaleTable, y.ScaleTable) << t;
            EXPECT_EQ(x.TableType, y.TableType) << t;
            EXPECT_EQ(x.ColumnMarkers, y.ColumnMarkers) << t;
            EXPECT_EQ(x.BoundsRectangle, y.BoundsRectangle) << t;
            EXPECT_EQ(x.EditRow, y.EditRow) << t;
            EXPECT_EQ(x.EditColumn, y.EditColumn) << t;
            // Widths are stored from index 0, so column 1 is ColumnWidths[0]. Columns to the right
            // of the bounds are not compared.
            for (int c = 0; c < x.BoundsRectangle.Right; ++c)
                EXPECT_EQ(x.ColumnWidths[std::size_t(c)], y.ColumnWidths[std::size_t(c)]) << t;
            ASSERT_EQ(x.Cells.size(), y.Cells.size()) << t;
            for (const auto &[key, cell] : x.Cells) {
                // The cell is looked up by its own row and column instead of by the map key. With
                // the equal sizes checked above, finding all cells of x in y means that both
                // tables fill the same places.
                const TCell *other = y.CellAt(cell->fRow, cell->fColumn);
                ASSERT_NE(other, nullptr) << t << " " << cell->fRow << "," << cell->fColumn;
                EXPECT_EQ(other->fEntryName, cell->fEntryName);
                EXPECT_EQ(other->fDisplayName, cell->fDisplayName);
                EXPECT_EQ(other->fColor, cell->fColor);
            }
        }
    }
};

TEST_F(StateTableFileTest, TablesAndCellsReadBackWithEverySlotUpToTheLastUsed)
{
    // The saved file holds a used, an unused and a used slot. The count of 3 below shows that the
    // unused slot in the middle was not closed up, which would have renumbered the second table.
    makeTables();
    ASSERT_TRUE(save(*doc, path("tables.std")));
    auto read = fresh();
    load(*read, path("tables.std"));
    EXPECT_EQ(read->Rec.NumberOfTables, 3);
    EXPECT_FALSE(read->Table(2)->Used);
    EXPECT_EQ(read->Rec.CurrentTableID, 1);
    expectSameTables(*doc, *read);
    // The current cell is the one at the stored place.
    EXPECT_EQ(read->CurrentTable().CurrentCell, read->GetTableCell(3, 2));
}

// The size word counts what follows it: 6 bytes of color, 102 for the entry name with its length
// byte, then a length byte and the display name. For "Idle" that gives 6 + 102 + 1 + 4 = 113. The
// entry name keeps its full room however short it is, while the display name takes what it needs.
TEST_F(StateTableFileTest, CellRecordKeepsItsLayoutAndCutsLongEntryNamesToAHundred)
{
    make();
    TCell cell(doc.get(), 7, 3);
    // At 150 characters the name is longer than the record can hold, so both the written length
    // byte and the name read back must be 100.
    cell.fEntryName = std::string(150, 'e');
    cell.fDisplayName = "Idle";
    cell.fColor = 0x00FF00; // green
    EXPECT_EQ(cell.GetDiskSize(), 113);
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        BinaryStream out(&buffer);
        cell.WriteToFile(out);
    }
    // Two words for row and column and one for the size come before the 113 bytes counted by that
    // size. Offsets into the counted part therefore start at 6 in the checks below: the entry
    // name's length byte is at 6 + 6 = 12, the display name's at 6 + 108 = 114.
    ASSERT_EQ(bytes.size(), 4 + 2 + 113);
    EXPECT_EQ(wordAt(bytes, 0), 7);
    EXPECT_EQ(wordAt(bytes, 2), 3);
    EXPECT_EQ(wordAt(bytes, 4), 113);
    EXPECT_EQ(static_cast<unsigned char>(bytes[8]), 0xFF); // green, high byte
    EXPECT_EQ(static_cast<unsigned char>(bytes[12]), 100);
    EXPECT_EQ(static_cast<unsigned char>(bytes[6 + 108]), 4);
    EXPECT_EQ(bytes.mid(6 + 109, 4), QByteArray("Idle"));

    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    BinaryStream stream(&in);
    // ReadFromFile starts at the size word. The row and column in front of it are read first by
    // the caller, which needs them to make the cell.
    stream.readInt16();
    stream.readInt16();
    TCell read(doc.get(), 7, 3);
    read.ReadFromFile(stream, 1300);
    EXPECT_EQ(read.fEntryName, std::string(100, 'e'));
    EXPECT_EQ(read.fDisplayName, "Idle");
    EXPECT_EQ(read.fColor, 0x00FF00u);
}

// The version is set on the document before saving, so the file is written and read in that
// version's form. Cell places, titles, widths and bounds must survive in all three; what differs
// is how much of a long entry name is kept.
TEST_F(StateTableFileTest, OlderFilesReadTheirTableAndCellFormsByVersion)
{
    struct Case {
        std::int16_t version;
        std::size_t entryLength;
    };
    for (const Case c : {Case{650, 60}, Case{605, 40}, Case{700, 100}}) {
        makeTables();
        // 120 characters are more than any of the three forms holds, so the length read back shows
        // which form was used: 40 for version 605, 60 for 650 and 100 for 700.
        doc->Table(1)->CellAt(3, 2)->fEntryName = std::string(120, 'n');
        doc->FileVersion = c.version;
        ASSERT_TRUE(save(*doc, path("old.std"))) << c.version;
        auto read = fresh();
        load(*read, path("old.std"));
        EXPECT_EQ(read->Table(1)->CellAt(3, 2)->fEntryName, std::string(c.entryLength, 'n')) << c.version;
        EXPECT_EQ(read->Table(1)->CellAt(3, 2)->fDisplayName, "Go|now") << c.version;
        EXPECT_EQ(read->Table(3)->CellAt(4, 3)->fEntryName, "DD:Beep") << c.version;
        EXPECT_EQ(read->Table(1)->Title, "Main") << c.version;
        EXPECT_EQ(read->Table(1)->ColumnWidths[0], 120) << c.version;
        EXPECT_EQ(read->Table(1)->EditRow, 3) << c.version;
        EXPECT_EQ(read->Table(1)->EditColumn, 2) << c.version;
        EXPECT_EQ(read->Table(3)->BoundsRectangle, doc->Table(3)->BoundsRectangle) << c.version;
    }
}

// One good file is saved, the place of its table record is worked out, and copies with a single
// damage each are loaded. A load must end in a MyException saying "Read Failed"; reading a damaged
// copy quietly is a failure.
TEST_F(StateTableFileTest, DamagedTableRecordsAreReadFailedAndNeverReachTheTable)
{
    make();
    // The one-letter title gives a known text size of 2, a length byte and the letter, and the
    // number is left empty with size 1. The offsets below count on these 3 bytes of text.
    doc->CurrentTable().Title = "T";
    put(3, 3, "x");
    ASSERT_TRUE(save(*doc, path("good.std")));
    const QByteArray good = bytes(path("good.std"));
    // The file ends with the one table: record, texts ("\x01" "" and "\x01" "T" ... sizes 1 and 2),
    // then its cells. Find the record by its title size word 2 followed by the type word 0.
    const int record = int(good.size()) - 1048 - 1 - 2;
    // The cells vary in length with their display names, so their total is summed from a loaded
    // copy of the good file: 4 bytes of place, 2 of size word and the record itself for each cell.
    int cellBytes = 0;
    {
        auto read = fresh();
        load(*read, path("good.std"));
        std::int32_t counter = 0;
        // The rectangle spans the full 250 by 250 grid, so no cell is missed. EachCellInRect goes
        // on from counter and position, which must both start at 0 and stay untouched between
        // calls. It returns the place packed in position, with the row in the upper 16 bits and
        // the column in the lower.
        SRect all{1, 1, 250, 250};
        std::uint32_t position = 0;
        while (read->EachCellInRect(counter, all, position))
            cellBytes +=
                4 + 2
                + read->Table(1)->CellAt(std::int16_t(position >> 16), std::int16_t(position & 0xFFFF))->GetDiskSize();
    }
    // Going back from the end of the file by the cells, the 3 text bytes and the 1048-byte record
    // gives the record's start. The two asserts stop the test if the layout has moved, since the
    // damages would then hit other bytes and prove nothing.
    const int at = record - cellBytes;
    ASSERT_EQ(wordAt(good, at + 2), 2) << "title size";
    ASSERT_EQ(static_cast<unsigned char>(good[at + 1042]), 1) << "used";
    const int recordModel = headerOffset(good) + 580;

    struct Damage {
        const char *what;
        std::function<void(QByteArray &)> apply;
    };
    // The count of cells is 32 bits wide with its high word at 1044. A 1 there makes at least
    // 65536, above the 62500 that a 250 by 250 table can hold; -1 there makes the count negative,
    // and 9 in the low word at 1046 promises more cells than follow. The first cell starts at 1048
    // + 3, with its row, column and size word in that order. The longest cell record is 108 + 1 +
    // 255 = 364 bytes, so 365 is one too many.
    const Damage damages[] = {
        {"number of tables 0", [&](QByteArray &d) { putWord(d, recordModel + 10, 0); }},
        {"number of tables 1001", [&](QByteArray &d) { putWord(d, recordModel + 10, 1001); }},
        {"current table 0", [&](QByteArray &d) { putWord(d, recordModel + 8, 0); }},
        {"current table 2000", [&](QByteArray &d) { putWord(d, recordModel + 8, 2000); }},
        {"title size 300", [&](QByteArray &d) { putWord(d, at + 2, 300); }},
        {"title size -1", [&](QByteArray &d) { putWord(d, at + 2, -1); }},
        {"bounds right 251", [&](QByteArray &d) { putWord(d, at + 1040, 251); }},
        {"bounds bottom 0", [&](QByteArray &d) { putWord(d, at + 1038, 0); }},
        {"bounds left after right", [&](QByteArray &d) { putWord(d, at + 1036, 9); }},
        {"cell count beyond the file", [&](QByteArray &d) { putWord(d, at + 1046, 9); }},
        {"cell count negative", [&](QByteArray &d) { putWord(d, at + 1044, -1); }},
        {"cell count above 62500", [&](QByteArray &d) { putWord(d, at + 1044, 1); }},
        {"cell row outside the bounds", [&](QByteArray &d) { putWord(d, at + 1048 + 3, 11); }},
        {"cell column 0", [&](QByteArray &d) { putWord(d, at + 1048 + 3 + 2, 0); }},
        {"cell size below its fixed part", [&](QByteArray &d) { putWord(d, at + 1048 + 3 + 4, 100); }},
        {"cell size above the longest record", [&](QByteArray &d) { putWord(d, at + 1048 + 3 + 4, 365); }},
        {"record cut short", [&](QByteArray &d) { d.truncate(at + 500); }},
        {"cell cut short", [&](QByteArray &d) { d.truncate(at + 1048 + 3 + 20); }},
    };
    for (const Damage &damage : damages) {
        // Damage is done to a copy, so the cases don't add up and each load fails for its own
        // reason.
        QByteArray data = good;
        damage.apply(data);
        writeBytes(path("bad.std"), data);
        auto read = fresh();
        try {
            load(*read, path("bad.std"));
            ADD_FAILURE() << damage.what << ": read without complaint";
        } catch (const MyException &e) {
            EXPECT_STREQ(e.what(), "Read Failed") << damage.what;
        }
    }
}

TEST_F(StateTableFileTest, TablesGroupRoundTripsAndPassesUnknownChildrenOver)
{
    makeTables();
    // The marker 5 is the last column of table 3, so the markers behind it have no meaning and are
    // not written. They are filled here to show that the writer stops at the second one.
    doc->Table(3)->ColumnMarkers = {2, 5, 7, 8, 9, 10, 11, 12, 13, 14};
    // The name "NODETREE" makes the writer keep the tree for TakeDiagramXMLTree, where a path
    // makes it write a file.
    doc->DoWriteToXML("NODETREE");
    std::unique_ptr<TXMLNode> tree = TakeDiagramXMLTree();
    ASSERT_TRUE(tree && tree->ChildAt(1));
    TXMLNode *group = tree->ChildAt(1)->FindChild("STDDocument");
    ASSERT_NE(group, nullptr);
    TXMLNode *tables = group->FindChild("Tables");
    ASSERT_NE(tables, nullptr);
    // The deleted table is not written, so the group counts 2 where the document has 3 slots. The
    // TableID in each written table lets the reader put "Second" back in slot 3.
    EXPECT_EQ(tables->Attribute("Count"), "2");
    const TXMLNode *first = tables->FindChild("Table");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->ChildAt(1)->Tag(), "TableID");
    EXPECT_EQ(first->FindChild("Title")->GetValue(), "Main");
    EXPECT_EQ(first->FindChild("NumberOfCells")->GetValue(), "5");
    const TXMLNode *cells = first->FindChild("Cells");
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->Attribute("Count"), "5");
    // Cells are written row by row. In a Coordinate H is the column and V the row, the reverse of
    // the row-first order used by put and CellAt.
    const TXMLNode *cell = cells->ChildAt(3); // row 2, column 1 (children count from 1)
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->FindChild("Coordinate")->Attribute("H"), "1");
    EXPECT_EQ(cell->FindChild("Coordinate")->Attribute("V"), "2");
    EXPECT_EQ(cell->FindChild("EntryName")->GetValue(), "Motor");
    const TXMLNode *go = cells->ChildAt(4);
    EXPECT_EQ(go->FindChild("Color")->Attribute("Red"), "255");
    EXPECT_EQ(go->FindChild("Color")->Attribute("Blue"), "0");
    // Markers up to the first that is the last column.
    const TXMLNode *markers = tables->ChildAt(2)->FindChild("ColumnMarkers");
    ASSERT_NE(markers, nullptr);
    EXPECT_EQ(markers->Attribute("Count"), "2");
    EXPECT_EQ(first->FindChild("CellsColumnWidths")->Attribute("Count"), "5");
    // A child nobody knows is passed over.
    const_cast<TXMLNode *>(first)->CreateChildNodeNameValue("Unknown", "x");

    auto read = fresh();
    read->ReadFromXML(*group);
    EXPECT_EQ(read->Table(3)->Marker(1), 2);
    EXPECT_EQ(read->Table(3)->Marker(2), 5);
    // The markers after the second were not in the XML, so they are copied over before the
    // comparison, which looks at the whole array.
    read->Table(3)->ColumnMarkers = doc->Table(3)->ColumnMarkers;
    expectSameTables(*doc, *read);
}

TEST_F(StateTableFileTest, XmlCellsOutsideTheirTableAreRefused)
{
    makeTables();
    doc->DoWriteToXML("NODETREE");
    std::unique_ptr<TXMLNode> tree = TakeDiagramXMLTree();
    TXMLNode *group = tree->ChildAt(1)->FindChild("STDDocument");
    TXMLNode *table = group->FindChild("Tables")->FindChild("Table");
    TXMLNode *cell = table->FindChild("Cells")->ChildAt(1);
    // V is the row, and 400 lies beyond the 250 rows a table can have. The read must throw and
    // also drop the tables it had begun, as the checks below show.
    cell->FindChild("Coordinate")->SetAttribute("V", "400");
    auto read = fresh();
    EXPECT_THROW(read->ReadFromXML(*group), MyException);
    // The document is left as a new one.
    EXPECT_EQ(read->CountStateTables(), 1);
    EXPECT_EQ(read->CurrentTable().Cells.size(), 0u);
}

// A reader may hold the whole tree, or leave the tables in the file and let the document take them
// one by one. Both ways must give the same tables, the same exception text and the same LastError,
// for good input and for damaged input alike.
TEST_F(StateTableFileTest, TablesReadOneAtATimeEndAsTheWholeTreeLeavesThem)
{
    makeTables();
    put(5, 4, "A & <b>", "line\r\nnext");
    struct Case {
        const char *what;
        std::function<void(TXMLNode &tables)> damage;
    };
    const auto cellOf = [](TXMLNode &tables) { return tables.FindChild("Table")->FindChild("Cells")->ChildAt(1); };
    const Case cases[] = {
        {"as written", [](TXMLNode &) {}},
        {"an unknown child", [](TXMLNode &t) { t.FindChild("Table")->CreateChildNodeNameValue("Unknown", "x"); }},
        {"a table without its id first",
         [](TXMLNode &t) { t.CreateChildNodeNameValue("Table", {})->CreateChildNodeNameValue("Title", "x"); }},
        {"text and CDATA in place of a table",
         [](TXMLNode &t) {
             t.CreateChildNodeNameValue("Table", "loose");
             t.CreateChildCDATANodeNameValue("Table", "kept");
         }},
        {"a table id out of range", [](TXMLNode &t) { t.FindChild("Table")->FindChild("TableID")->SetValue("0"); }},
        {"a cell outside its table",
         [&](TXMLNode &t) { cellOf(t)->FindChild("Coordinate")->SetAttribute("V", "400"); }},
        {"a place that is no number",
         [](TXMLNode &t) { t.FindChild("Table")->FindChild("ScrollPosition")->SetAttribute("H", "x"); }},
    };
    for (const Case &c : cases) {
        doc->DoWriteToXML("NODETREE");
        std::unique_ptr<TXMLNode> written = TakeDiagramXMLTree();
        ASSERT_TRUE(written && written->ChildAt(1));
        // The damage is done to a newly written tree in each round and saved to a file first,
        // because both readers have to start from the same text.
        c.damage(*written->ChildAt(1)->FindChild("STDDocument")->FindChild("Tables"));
        ASSERT_TRUE(written->WriteXML(path("tables.xml")));
        // The same file read both ways: whole, and with its tables left for the document.
        TXMLNode whole(kXmlDocument);
        whole.ReadXML(path("tables.xml"));
        TXMLNode parts(kXmlDocument);
        parts.ReadXMLDeferring(path("tables.xml"), DeferredXMLElements());
        // Turns the outcome into a string: empty for success, otherwise the text of the exception.
        // LastError is cleared first, so a message from an earlier read can't pass for one of this
        // read.
        const auto readInto = [](TSTDDoc &read, TXMLNode &tree) {
            LastError = 0;
            try {
                read.ReadFromXML(*tree.ChildAt(1)->FindChild("STDDocument"));
            } catch (const std::exception &e) {
                return std::string(e.what());
            }
            return std::string();
        };
        auto fromWhole = fresh();
        const std::string wholeFailure = readInto(*fromWhole, whole);
        // Has to be saved here, since the second readInto clears LastError before it reads.
        const MessageNumber wholeError = LastError;
        auto fromParts = fresh();
        EXPECT_EQ(readInto(*fromParts, parts), wholeFailure) << c.what;
        EXPECT_EQ(LastError, wholeError) << c.what;
        EXPECT_EQ(fromParts->Rec, fromWhole->Rec) << c.what;
        // After a failed read this compares what both documents were left with, so the two ways
        // must clean up alike as well.
        expectSameTables(*fromWhole, *fromParts);
        for (std::int16_t t = 1; t <= fromWhole->Rec.NumberOfTables; ++t) {
            if (fromWhole->Table(t)->Used) {
                EXPECT_EQ(fromParts->Table(t)->RowHeights, fromWhole->Table(t)->RowHeights) << c.what;
            }
        }
    }
}

// A file gets its tables made one at a time while it is written; its bytes are those of the whole
// tree (the one kept for callers) written at once.
TEST_F(StateTableFileTest, TablesWrittenOneAtATimeGiveTheBytesOfTheWholeTree)
{
    // Writes the current doc twice, once as a kept tree and once straight to a file, and compares
    // the bytes.
    const auto expectSameBytes = [this](const std::string &what) {
        doc->DoWriteToXML("NODETREE");
        std::unique_ptr<TXMLNode> whole = TakeDiagramXMLTree();
        ASSERT_TRUE(whole) << what;
        // Written as the export writes its file: for other tools, every text escaped.
        XmlWriteOptions forOtherTools;
        forOtherTools.escapeMarkup = true;
        ASSERT_TRUE(whole->WriteXML(path("whole.xml"), forOtherTools)) << what;
        doc->DoWriteToXML(path("parts.xml"));
        const QByteArray expected = bytes(path("whole.xml"));
        // Makes sure there is a Tables group to compare; without it two files that both lack their
        // tables would pass as equal.
        ASSERT_TRUE(expected.contains("<Tables Count=")) << what;
        EXPECT_EQ(bytes(path("parts.xml")), expected) << what;
    };
    struct Case {
        const char *what;
        std::function<void()> fill;
    };
    const Case cases[] = {
        {"a new document", [] {}},
        {"one table without cells",
         [this] {
             // The cells are flagged as deleted and stay in the map, so the map isn't changed
             // while the loop walks over it.
             for (const auto &[key, cell] : doc->CurrentTable().Cells)
                 cell->fDeleted = true;
         }},
        {"names and texts needing escapes",
         [this] {
             doc->CurrentTable().Title = "A & <b> \"q\" 'a'";
             doc->CurrentTable().Number = "<1>";
             put(5, 4, "A & <b>", "line\r\nnext");
             // The characters "]]>" end a CDATA section in XML, so a text that contains them can't
             // go into one unchanged. Here they stand at the start of one text and in the middle
             // of another.
             put(6, 1, "]]> ends", "x]]>y\r\n<z/>");
         }},
        {"tables with a deleted one between", [this] { makeTables(); }},
        {"an empty table after one with cells",
         [this] {
             makeTables();
             doc->NewStateTable(true);
         }},
    };
    for (const Case &c : cases) {
        make();
        c.fill();
        expectSameBytes(c.what);
    }
    // Random documents: tables added and deleted, cells with texts of awkward characters.
    std::mt19937 random(143);
    // Characters are drawn one byte at a time, so the two bytes of the accented letter at the end
    // can also appear apart. Both writers must treat such bytes alike. The brackets and the ">"
    // occur twice, which makes them more frequent.
    const std::string alphabet = "ab Z09<>&\"'\r\n]]>\t\xc3\xa9";
    const auto text = [&](int most) {
        std::string t;
        const int length = std::uniform_int_distribution<int>(0, most)(random);
        for (int i = 0; i < length; ++i)
            t.push_back(alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)]);
        return t;
    };
    for (int round = 0; round < 12; ++round) {
        make();
        // This counts the tables added to the one that make() provides, so a document starts with
        // one to six. Round 0 of the inner loop fills the existing table and adds none.
        const int tables = std::uniform_int_distribution<int>(0, 5)(random);
        for (int t = 0; t <= tables; ++t) {
            if (t > 0)
                doc->NewStateTable(std::uniform_int_distribution<int>(0, 1)(random) == 1);
            doc->CurrentTable().Title = text(12);
            const int cells = std::uniform_int_distribution<int>(0, 30)(random);
            for (int k = 0; k < cells; ++k)
                put(std::uniform_int_distribution<int>(1, 20)(random), std::uniform_int_distribution<int>(1, 8)(random),
                    text(20), text(20));
        }
        // With two or more tables added there are at least three, and the number drawn stops one
        // short of the last. With 4 added, for example, one of tables 1 to 4 goes and table 5
        // remains.
        if (tables > 1)
            doc->DeleteStateTable(std::int16_t(std::uniform_int_distribution<int>(1, tables)(random)));
        expectSameBytes("random document " + std::to_string(round));
    }
}

} // namespace statetablefiletest
