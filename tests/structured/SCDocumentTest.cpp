// The structure chart document: its settings record by file version, damaged records, the stub
// lists before every diagram record, the "SCDefaults" and "Stubs" XML, numbering and the grid.

#include "SCTestSupport.h"

#include "diagram/import/ImportDefaults.h"
#include "diagram/import/TDgmImportCmd.h"
#include "structured/import/StructuredImportRules.h"
#include "runtime/messages/MyException.h"
#include "runtime/text/ReportBuffer.h"
#include "runtime/xml/XMLNode.h"
#include "shapes/ShapeDocumentApi.h"

using namespace sctest;

namespace {

// Distance in bytes from the position headerOffset() finds to the start of the settings record;
// the tests that look at or damage single bytes count from there.
constexpr int kChartHeaderBytes = 580;

class SCDocumentTest : public SCFixture {
protected:
    static int recordOffset(const QByteArray &data) { return headerOffset(data) + kChartHeaderBytes; }
};

TEST_F(SCDocumentTest, RecordBytesRoundTripEveryFieldAtTheirOffsets)
{
    // Sizes are filled with 1, 2, 3 and so on and switches alternate between on and off, so a size
    // written to another's place shows up. Each key points to either a size or a switch, never
    // both.
    SCSettingsRec record;
    std::int16_t word = 1;
    bool flag = false;
    for (const SCSettingsKey &key : SCSettingsKeys()) {
        if (key.size)
            record.*key.size = word++;
        else
            record.*key.flag = (flag = !flag);
    }
    // 101 characters is the longest name that fits: the length byte stands at offset 48 and the
    // characters fill offsets 49 to 149, the end of the 150 byte record.
    record.RootModule = std::string(101, 'r');
    const SCSettingsBytes bytes = SCSettingsToBytes(record);
    // Words are stored high byte first, so the value of the first word, at offsets 0 and 1, is
    // seen in byte 1, and that of the ninth, at 16 and 17, in byte 17.
    EXPECT_EQ(bytes[1], 1);  // LastStub
    EXPECT_EQ(bytes[17], 9); // ModuleType
    EXPECT_EQ(bytes[47], record.HighlightChildLinks ? 1 : 0);
    EXPECT_EQ(bytes[48], 101);
    EXPECT_EQ(bytes[149], 'r');
    SCSettingsRec read;
    ASSERT_TRUE(SCSettingsFromBytes(bytes.data(), kSCSettingsBytes, read));
    EXPECT_EQ(read, record);
}

TEST_F(SCDocumentTest, OlderFilesStoreOnlyTheFirstPartOfTheRecord)
{
    // The versions lie on both sides of each change: 609 still has 90 bytes and 610 has 110, 699
    // still has 110 and 700 has 150.
    const struct {
        std::int16_t version;
        int bytes;
    } thresholds[] = {{500, 90}, {609, 90}, {610, 110}, {699, 110}, {700, 150}, {900, 150}};
    for (const auto &t : thresholds)
        EXPECT_EQ(SCSettingsBytesForVersion(t.version), t.bytes) << t.version;

    SCSettingsRec written;
    written.GridWidth = 200;
    // Every switch is set to the opposite of its default, so one that was not read would be
    // noticed by its default value.
    for (const SCSettingsKey &key : SCSettingsKeys())
        if (key.flag)
            written.*key.flag = !(SCSettingsRec().*key.flag);
    // The name has 88 characters, more than either short record can hold. The characters start at
    // offset 49, so 90 bytes leave room for 41 of them and 110 bytes for 61.
    written.RootModule = "MainProgramOfTheWholeSystem_" + std::string(60, 'x');
    const SCSettingsBytes bytes = SCSettingsToBytes(written);
    // 90 bytes: the words, the switches up to offset 47 and the first 41 characters of the name;
    // nothing later is taken from the file.
    SCSettingsRec read;
    ASSERT_TRUE(SCSettingsFromBytes(bytes.data(), 90, read));
    EXPECT_EQ(read.GridWidth, 200);
    EXPECT_EQ(read.ErrUnnamedObject, written.ErrUnnamedObject);
    EXPECT_EQ(read.RootModule, written.RootModule.substr(0, 41));
    ASSERT_TRUE(SCSettingsFromBytes(bytes.data(), 110, read));
    EXPECT_EQ(read.RootModule, written.RootModule.substr(0, 61));
}

TEST_F(SCDocumentTest, FileHoldsTheRecordThenStubListLengthsBeforeEveryDiagramRecord)
{
    make();
    doc->Rec.GridWidth = 150;
    doc->Rec.ErrUnusedStub = false;
    doc->Rec.RootModule = "Main";
    TModule *main = addModule("Main", {100, 40});
    TStub *stub = addStub(2, {100, 200});
    ASSERT_TRUE(main && stub);
    // The last stub number is set past the stub in slot 2, so the file must also hold an empty
    // list after the filled one.
    doc->Rec.LastStub = 3;
    const std::string file = path("chart.sc");
    ASSERT_TRUE(save(*doc, file));
    const QByteArray data = bytes(file);
    const int at = recordOffset(data);
    const SCSettingsBytes expected = SCSettingsToBytes(doc->Rec);
    // The loop asserts, so it stops at the first differing byte and names its offset instead of
    // reporting every byte after a shift.
    for (int i = 0; i < kSCSettingsBytes; ++i)
        ASSERT_EQ(static_cast<std::uint8_t>(data[at + i]), expected[std::size_t(i)]) << "byte " << i;
    // Three lengths for diagram 1: slot 1 empty, slot 2 one ID (count and ID, 4 bytes), slot 3 empty.
    const int lists = at + kSCSettingsBytes;
    EXPECT_EQ(wordAt(data, lists), 0);
    EXPECT_EQ(wordAt(data, lists + 2), 4);
    EXPECT_EQ(wordAt(data, lists + 4), 1);
    EXPECT_EQ(wordAt(data, lists + 6), stub->fIdentifier);
    EXPECT_EQ(wordAt(data, lists + 8), 0);

    TSCDoc read;
    read.ISCDoc(0);
    load(read, file);
    EXPECT_EQ(read.Rec, doc->Rec);
    // StubList() returns a pointer that is dereferenced on the next line, so a missing list has to
    // end the test here.
    ASSERT_NE(read.StubList(1, 2), nullptr);
    EXPECT_EQ(items(*read.StubList(1, 2)), std::vector<std::int16_t>{stub->fIdentifier});
    EXPECT_EQ(IDlstCount(*read.StubList(1, 1)), 0);
    EXPECT_TRUE(read.MinimalMargins);
    EXPECT_FALSE(read.ConfineObjects);
    EXPECT_NE(read.FindShapeByEntryName("Main"), nullptr);
}

TEST_F(SCDocumentTest, EveryDiagramKeepsItsOwnStubLists)
{
    make();
    // Two slots are written for each diagram although just one of them holds a stub, so a reader
    // that lost count of the lists would go wrong at the next diagram.
    doc->Rec.LastStub = 2;
    const std::int16_t child = doc->AddDiagram(1, "Child", 0);
    ASSERT_GT(child, 1);
    doc->SetCurrentLevel(child);
    addStub(1, {50, 50});
    // The chart is saved with diagram 1 current although the stub is on the child. The lists
    // written must therefore follow the diagram being stored and not the current level.
    doc->SetCurrentLevel(1);
    const std::string file = path("levels.sc");
    ASSERT_TRUE(save(*doc, file));
    TSCDoc read;
    read.ISCDoc(0);
    load(read, file);
    EXPECT_EQ(IDlstCount(*read.StubList(child, 1)), 1);
    EXPECT_EQ(IDlstCount(*read.StubList(1, 1)), 0);
}

TEST_F(SCDocumentTest, DamagedRecordsAndStubListsAreReadFailed)
{
    make();
    addStub(1, {60, 60});
    // With one stub number in use, exactly one list follows the record, and the last damage below
    // changes its length.
    doc->Rec.LastStub = 1;
    const std::string file = path("good.sc");
    ASSERT_TRUE(save(*doc, file));
    const QByteArray good = bytes(file);
    const int at = recordOffset(good);
    struct Damage {
        const char *what;
        int offset; // a byte from the record's start to set; -1 value cuts the file there
        int value;
    };
    // LastStub takes bytes 0 and 1, high byte first: 51 in byte 1 is one past the table's 50
    // entries, and 0x80 in byte 0 makes the word negative. The last case sets the high byte of the
    // list length to 0x7F, which asks for at least 32512 bytes.
    const Damage damages[] = {
        {"cut inside the record", 40, -1},
        {"switch neither on nor off", 30, 2},
        {"LastStub beyond the table", 1, 51},
        {"negative LastStub", 0, 0x80},
        {"module type outside the types", 17, 13},
        {"root name longer than its field", 48, 102},
        {"stub list longer than the file", kSCSettingsBytes, 0x7F},
    };
    for (const Damage &d : damages) {
        // Every case starts from a fresh copy of the good file, so damages do not pile up and each
        // one has to be detected by itself.
        QByteArray data = good;
        if (d.value == -1)
            data = data.left(at + d.offset);
        else
            data[at + d.offset] = char(d.value);
        const std::string damaged = path("damaged.sc");
        writeBytes(damaged, data);
        TSCDoc read;
        read.ISCDoc(0);
        // Reading without an exception is the failure here. Just MyException is caught, so a crash
        // out of some other exception type is not taken for a proper refusal.
        try {
            load(read, damaged);
            ADD_FAILURE() << d.what << ": read without complaint";
        } catch (const MyException &e) {
            EXPECT_STREQ(e.what(), "Read Failed") << d.what;
        }
    }
}

TEST_F(SCDocumentTest, ZeroSizesFromAFileSnapWithoutDividingByZero)
{
    make();
    // Zeros survive both saving and loading, so code that divides by a grid size cannot rely on
    // the reader to have replaced them.
    doc->Rec.GridWidth = 0;
    doc->Rec.GridHeight = 0;
    doc->Rec.ModuleWidth = 0;
    const std::string file = path("zero.sc");
    ASSERT_TRUE(save(*doc, file));
    TSCDoc read;
    read.ISCDoc(0);
    load(read, file);
    EXPECT_EQ(read.Rec.GridWidth, 0);
    TModule module;
    // With no grid to snap to, the module is placed exactly at the point asked for.
    SnapModuleToGrid(read, module, {37, 41});
    EXPECT_EQ(module.fPos.X, 37);
    EXPECT_EQ(module.fPos.Y, 41);

    // Clamping limits sizes at both ends: 32000 comes down to kMaxSCSize and -5 goes up to 0. Zero
    // stays a possible result, which is why snapping has to cope with it.
    SCSettingsRec huge;
    huge.GridWidth = 32000;
    huge.ModuleHeight = -5;
    ClampSCSizes(huge);
    EXPECT_EQ(huge.GridWidth, kMaxSCSize);
    EXPECT_EQ(huge.ModuleHeight, 0);
}

TEST_F(SCDocumentTest, SnappingCentresTheModuleInItsCellWithTheHeadBandWhenShown)
{
    make();
    TModule module;
    // The point 150, 100 falls in the second column (144 to 288) and the second row (72 to 144).
    // Their centre is 216, 108, and the default module of 126 by 36 reaches 63 to each side and 18
    // up and down.
    SnapModuleToGrid(*doc, module, {150, 100});
    EXPECT_EQ(module.fPos.X, 144 + 72);
    EXPECT_EQ(module.fPos.Y, 72 + 36);
    EXPECT_EQ(module.fModuleRect.Left, 216 - 63);
    EXPECT_EQ(module.fModuleRect.Bottom, 108 + 18);
    EXPECT_EQ(module.fExtentRect.Top, module.fModuleRect.Top);
    doc->Rec.HeaderType = true;
    SnapModuleToGrid(*doc, module, {150, 100});
    // With headers on, the extent grows 14 units above the module rectangle to take in the band.
    // The band's bottom lies one unit below the module's top, so the two overlap.
    EXPECT_EQ(module.fModuleRect.Top - module.fExtentRect.Top, 14);
    EXPECT_EQ(module.fHeadRect.Bottom, module.fModuleRect.Top + 1);
}

TEST_F(SCDocumentTest, XmlWritesKeysInOrderAndReadsThemInAnyOrderWithTheStubs)
{
    make();
    doc->Rec.GridHeight = 80;
    doc->Rec.ShowLibLinks = true;
    doc->Rec.RootModule = "Root";
    addModule("Top", {100, 40});
    TStub *stub = addStub(1, {100, 200});
    doc->DoWriteToXML("NODETREE");
    // The writer leaves its tree to be taken, and the caller owns it from here; `group` and
    // `defaults` point into it, so it must outlive them.
    std::unique_ptr<TXMLNode> tree = TakeDiagramXMLTree();
    ASSERT_NE(tree, nullptr);
    TXMLNode *group = tree->ChildAt(1) ? tree->ChildAt(1)->FindChild("SCDocument") : nullptr;
    ASSERT_NE(group, nullptr);
    TXMLNode *defaults = group->FindChild("SCDefaults");
    ASSERT_NE(defaults, nullptr);
    std::vector<std::string> order;
    // Child positions count from 1 up to and including ChildCount().
    for (std::int32_t i = 1; i <= defaults->ChildCount(); ++i)
        order.push_back(defaults->ChildAt(i)->Tag());
    const auto where = [&order](const char *key) { return std::find(order.begin(), order.end(), key) - order.begin(); };
    // The XML order is not the byte order: in the binary record HighlightChildLinks stands
    // directly before the name, at offset 47, while here it comes between ShowLibLinks and
    // CollapseOnImport.
    EXPECT_EQ(where("HighlightChildLinks"), where("ShowLibLinks") + 1);
    EXPECT_EQ(where("CollapseOnImport"), where("HighlightChildLinks") + 1);
    EXPECT_EQ(order.back(), "RootModule");
    EXPECT_LT(where("LastStub"), where("GridWidth"));

    TSCDoc read;
    read.ISCDoc(0);
    read.ReadFromXML(*group);
    EXPECT_EQ(read.Rec, doc->Rec);
    ASSERT_NE(read.StubList(1, 1), nullptr);
    EXPECT_EQ(items(*read.StubList(1, 1)), std::vector<std::int16_t>{stub->fIdentifier});

    // Keys in another order, a root name too long, LastStub beyond the table.
    TXMLNode partial(kXmlElement);
    TXMLNode *keys = partial.CreateChildNodeNameValue("SCDefaults", {});
    keys->CreateChildNodeNameValue("RootModule", std::string(300, 'n'));
    keys->CreateChildNodeNameIntValue("ModuleWidth", 90);
    keys->CreateChildNodeNameBoolValue("HighlightChildLinks", true);
    keys->CreateChildNodeNameIntValue("LastStub", 60);
    partial.CreateChildNodeNameValue("Diagrams", {});
    TSCDoc some;
    some.ISCDoc(0);
    LastError = 0;
    // Unlike the binary reader, which throws on such values, the XML reader repairs them. The 300
    // character name is cut to kRootModuleChars, and a LastStub of 60 becomes 0, not the table's
    // limit.
    some.ReadFromXML(partial);
    EXPECT_EQ(some.Rec.ModuleWidth, 90);
    EXPECT_TRUE(some.Rec.HighlightChildLinks);
    EXPECT_EQ(some.Rec.RootModule.size(), kRootModuleChars);
    EXPECT_EQ(some.Rec.LastStub, 0);
}

TEST_F(SCDocumentTest, StubsElementRefusesListsOutsideTheTableAndUnexpectedChildren)
{
    make();
    // With LastStub at 3, number 4 is refused although the table itself goes up to 50, so both
    // limits are tested separately.
    doc->Rec.LastStub = 3;
    struct Case {
        const char *what;
        std::vector<std::pair<const char *, const char *>> children; // tag, value ("" for the list)
        bool listRead;
    };
    const Case cases[] = {
        {"number then list", {{"Number", "2"}, {"IDList", ""}}, true},
        {"list before its number", {{"IDList", ""}, {"Number", "2"}}, false},
        {"number beyond LastStub", {{"Number", "4"}, {"IDList", ""}}, false},
        {"number beyond the table", {{"Number", "5000"}, {"IDList", ""}}, false},
        {"negative number", {{"Number", "-1"}, {"IDList", ""}}, false},
        {"unexpected child", {{"Number", "2"}, {"Colour", "red"}, {"IDList", ""}}, true},
    };
    for (const Case &c : cases) {
        // All cases read into the same document and look at slot 2. A case that expects no list
        // can pass after one that filled the slot only if reading starts by emptying the lists.
        TXMLNode stubs(kXmlElement);
        TXMLNode *element = stubs.CreateChildNodeNameValue("Stubs", {});
        TXMLNode *stub = element->CreateChildNodeNameValue("Stub", {});
        for (const auto &[tag, value] : c.children) {
            if (std::string(tag) == "IDList") {
                TXMLNode *list = stub->CreateChildNodeNameValue("IDList", {});
                list->SetAttribute("Count", "1");
                list->CreateChildNodeNameIntValue("ID", 7);
            } else {
                stub->CreateChildNodeNameValue(tag, value);
            }
        }
        element->CreateChildNodeNameValue("Other", {}); // skipped: not a "Stub"
        LastError = 0;
        // The call returns true even when a list is refused. The complaint is left in LastError,
        // so the rest of a chart can still be read.
        ASSERT_TRUE(doc->ReadKindDiagramXML(*element, 1)) << c.what;
        const bool read = IDlstCount(*doc->StubList(1, 2)) == 1;
        EXPECT_EQ(read, c.listRead) << c.what;
        // The unexpected child sets the error as well, although its list is read. The "Other"
        // element added to each case raises none, or the first case could not end with 0.
        const bool clean = c.listRead && std::string(c.what) == "number then list";
        EXPECT_EQ(LastError, clean ? 0 : 2743) << c.what;
    }
}

TEST_F(SCDocumentTest, StubAndModuleNumbering)
{
    make();
    for (std::int16_t n = 1; n <= 3; ++n)
        addStub(n, {std::int16_t(40 * n), 100});
    EXPECT_EQ(NextFreeStubNumber(*doc), 4);
    // Slot 2 held a single stub, so taking out its ID empties the list. The lowest free number is
    // then 2, even though 3 is still in use.
    RemoveFromIDlst(*doc->StubList(1, 2), items(*doc->StubList(1, 2)).front());
    EXPECT_EQ(NextFreeStubNumber(*doc), 2);
    EXPECT_TRUE(boxes.empty());
    // The IDs are put into the lists directly, without drawing stubs, since a number counts as
    // used once its list holds an ID. Filling 1 to 49 leaves just the last entry of the table, and
    // handing that out brings the warning.
    for (std::int16_t n = 1; n <= 49; ++n)
        AddToIDlst(*doc->StubList(1, n), 99, false);
    EXPECT_EQ(NextFreeStubNumber(*doc), 50);
    EXPECT_EQ(doc->Rec.LastStub, 50);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes.front().find("TOO MANY STUBS"), std::string::npos);

    TModule *a = addModule("A", {100, 40});
    TModule *b = addModule("B", {300, 40});
    a->fNumber = 1;
    b->fNumber = 3;
    EXPECT_EQ(NextFreeModuleNumber(*doc), 2);
    // The ID names a module to leave out of the search. With 0 none is left out and B's number 3
    // is found; with B's own ID it is not, so a module may keep its number.
    EXPECT_TRUE(ModuleNumberUsed(*doc, 0, 3));
    EXPECT_FALSE(ModuleNumberUsed(*doc, b->fIdentifier, 3));
    EXPECT_FALSE(ModuleNumberUsed(*doc, 0, 0));
    const struct {
        std::int16_t number;
        MessageNumber error;
    } checks[] = {{-1, 0}, {0, 0}, {2, 0}, {999, 0}, {1000, 9}, {-2, 9}, {3, 149}};
    // Accepted are -1, 0 and numbers up to 999. Outside that range the error is 9, and 3 gives 149
    // because module B already has it.
    for (const auto &c : checks) {
        EXPECT_EQ(CheckModuleNumber(*doc, a->fIdentifier, c.number), c.error == 0) << c.number;
        EXPECT_EQ(LastError, c.error) << c.number;
    }
}

TEST_F(SCDocumentTest, ClipboardCopyTakesTheSettingsAndOneDiagram)
{
    make();
    doc->Rec.GridWidth = 100;
    doc->Rec.HeaderType = true;
    auto clip = TSCDoc::MakeClipboardCopy(*doc);
    EXPECT_TRUE(clip->fForClipboard);
    // The records are compared whole, so settings the test did not touch must be copied too.
    EXPECT_EQ(clip->Rec, doc->Rec);
    EXPECT_EQ(clip->NumberOfLevels, 1);
}

} // namespace

namespace {

// The import text of the current diagram as the diagram listing writes it.
std::string chartText(TSCDoc &doc)
{
    std::string out;
    // Shapes write their text with this document's shape interface as the current one, so the
    // scope has to last until the walk has ended.
    CurrentShapeDocumentScope scope(&doc.ShapeApi());
    AppendDiagramHeaderText(doc, doc.CurrentLevel, out);
    // Document() takes no argument and gathers its text in the shared ReportBuffer. Emptying it
    // first keeps out text left from before, and it is copied to `out` before being freed again.
    FreeReportBuffer();
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(doc, walk, shape))
        shape->Document();
    out += ReportBuffer;
    FreeReportBuffer();
    return out;
}

TEST_F(SCDocumentTest, AnImportedChartKeepsItsStubListsThroughSaving)
{
    make();
    doc->Diagram(1)->DiagramTitle = "Calls";
    doc->Diagram(1)->DiagramNumber = "1";
    addModule("A", {70, 30});
    // Slot 3 holds two stubs and slot 5 one, with 1, 2 and 4 left empty. This shows that the
    // numbers themselves are imported, not just the order of the stubs.
    addStub(3, {70, 150});
    addStub(3, {250, 200});
    addStub(5, {400, 200});
    const std::string text = chartText(*doc);

    auto imported = std::make_unique<TSCDoc>();
    imported->ISCDoc(0);
    imported->fDocInfo = doc->fDocInfo;
    std::unique_ptr<TSCView> importedView = imported->MakeView();
    {
        // The structured rules have to be registered before the import runs. The block ends the
        // command's life before the document is examined, and the command has only a plain pointer
        // to that document.
        RegisterStructuredImportRules();
        TDgmImportCmd command(kImportDiagramsCommand, nullptr, imported.get());
        ASSERT_EQ(command.RunImport(text), kImportComplete) << command.Report();
    }
    std::int16_t d = 0, table = 0;
    imported->FindDiagramOrTableByName("Calls", d, table);
    // The result is used as a diagram index below, so 0, meaning not found, must end the test.
    ASSERT_NE(d, 0);
    ASSERT_NE(imported->StubList(d, 3), nullptr);
    EXPECT_EQ(IDlstCount(*imported->StubList(d, 3)), 2);
    EXPECT_EQ(IDlstCount(*imported->StubList(d, 5)), 1);
    EXPECT_EQ(imported->Rec.LastStub, 5);

    const std::string file = path("imported.SC");
    ASSERT_TRUE(save(*imported, file));
    auto read = std::make_unique<TSCDoc>();
    read->ISCDoc(0);
    load(*read, file);
    EXPECT_EQ(read->Rec.LastStub, 5);
    // The lists are compared with those of the imported chart and not of the first one, since the
    // import makes new shapes with IDs of their own.
    for (std::int16_t n : {3, 5}) {
        ASSERT_NE(read->StubList(d, n), nullptr);
        EXPECT_EQ(items(*read->StubList(d, n)), items(*imported->StubList(d, n))) << n;
    }
}

} // namespace
