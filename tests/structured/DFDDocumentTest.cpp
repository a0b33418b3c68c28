// The data flow document: its settings record in the file (both header forms), damaged records,
// the "DFDDefaults" XML group, the new document's values, clipboard copies and process numbering.

#include "DFDTestSupport.h"

#include "runtime/messages/MyException.h"
#include "runtime/xml/XMLNode.h"

using namespace dfdtest;

namespace {

// Length of the diagram header in the current file form; the settings record starts right behind
// it.
constexpr int kHeaderBytes = 580;
// Length of the header in format 2, which is 192 bytes shorter.
constexpr int kShortHeaderBytes = 388;

// Works on files as raw bytes: a test saves a document, finds the record in the bytes, compares or
// alters it there, and loads the result into a second document. That second document is always set
// up with IDFDDoc(0) before it reads anything.
class DFDDocumentTest : public DFDFixture {
protected:
    // Valid for files in the current form only; in a format 2 file the record starts 192 bytes
    // earlier.
    static int recordOffset(const QByteArray &data) { return headerOffset(data) + kHeaderBytes; }
};

TEST_F(DFDDocumentTest, NewDocumentHasTheKindsSizesSwitchesMethodAndColours)
{
    make();
    EXPECT_EQ(doc->itsFileType, "MDFD");
    EXPECT_EQ(doc->Method, DFDMethod::YourdonDeMarco);
    EXPECT_EQ(doc->Rec, DFDSettingsRec());
    EXPECT_EQ(doc->Rec.ProcessShapeDiameter, 72);
    EXPECT_EQ(doc->Rec.ProcTextRad, 25);
    EXPECT_EQ(doc->Rec.StoreWidth, 72);
    EXPECT_EQ(doc->Rec.StoreHeight, 36);
    // A key describes either a size or a switch and leaves the other member pointer null, so the
    // pointer is tested before use. All switches of a new document are on.
    for (const DFDSettingsKey &key : DFDSettingsKeys()) {
        if (key.flag) {
            EXPECT_TRUE(doc->Rec.*key.flag) << key.name;
        }
    }
    struct Colour {
        int slot;
        RGBColor line, fill;
    };
    // Widens 8-bit colour parts to the 16-bit parts of RGBColor: 255 becomes 65280, not 65535.
    const auto c = [](int r, int g, int b) {
        return RGBColor{std::uint16_t(r << 8), std::uint16_t(g << 8), std::uint16_t(b << 8)};
    };
    const Colour colours[] = {
        {2, c(0, 0, 255), c(255, 255, 225)}, {3, c(255, 0, 0), c(255, 225, 255)},   {4, c(0, 0, 255), c(255, 255, 225)},
        {5, c(255, 0, 0), c(255, 225, 255)}, {6, c(255, 0, 255), c(240, 255, 255)}, {7, c(0, 0, 255), c(255, 255, 255)},
        {8, c(255, 0, 0), c(255, 255, 255)}, {9, c(255, 0, 0), c(255, 255, 255)},   {10, c(0, 0, 0), c(225, 225, 225)},
    };
    // Slots count from 1 and the arrays from 0, so slot 2 is read at index 1.
    for (const Colour &colour : colours) {
        EXPECT_EQ(doc->DefaultColor[std::size_t(colour.slot - 1)], colour.line) << colour.slot;
        EXPECT_EQ(doc->BackgroundColor[std::size_t(colour.slot - 1)], colour.fill) << colour.slot;
    }
}

TEST_F(DFDDocumentTest, RecordIsFortyTwoBytesRightAfterTheHeaderAndReadsBack)
{
    make();
    doc->Rec.ProcessShapeDiameter = 90;
    // The two bytes differ, so swapped byte order would be noticed.
    doc->Rec.StoreWidth = 0x0102;
    doc->Rec.ErrUnnamedFlow = false;
    // This switch is the record's last byte, which shows that the record is written to its end.
    doc->Rec.ErrUnnamedObject = false;
    doc->Method = DFDMethod::GaneSarson;
    addProcess("Take order", 1);
    const std::string file = path("model.dfd");
    ASSERT_TRUE(save(*doc, file));
    const QByteArray data = bytes(file);
    const int at = recordOffset(data);
    const DFDSettingsBytes expected = DFDSettingsToBytes(doc->Rec);
    // Stops the test before the loop can read past the end of a file that is too short.
    ASSERT_GE(data.size(), at + kDFDSettingsBytes);
    for (int i = 0; i < kDFDSettingsBytes; ++i)
        EXPECT_EQ(static_cast<std::uint8_t>(data[at + i]), expected[std::size_t(i)]) << "byte " << i;
    // Sizes big-endian, switches one byte each.
    EXPECT_EQ(wordAt(data, at), 90);
    // The store width sits at bytes 6 and 7, with the high byte 01 first.
    EXPECT_EQ(static_cast<unsigned char>(data[at + 6]), 0x01);
    EXPECT_EQ(static_cast<unsigned char>(data[at + 7]), 0x02);
    // A switch that was left on is written as 1; the two turned off above are written as 0.
    EXPECT_EQ(static_cast<unsigned char>(data[at + 12]), 1);
    EXPECT_EQ(static_cast<unsigned char>(data[at + 22]), 0); // ErrUnnamedFlow
    EXPECT_EQ(static_cast<unsigned char>(data[at + 41]), 0); // ErrUnnamedObject

    TDFDDoc read;
    read.IDFDDoc(0);
    load(read, file);
    EXPECT_EQ(read.Rec, doc->Rec);
    EXPECT_EQ(read.Method, DFDMethod::GaneSarson);
    // The shapes come after the record, so finding this one shows that reading used up exactly the
    // record's 42 bytes.
    EXPECT_NE(read.FindShapeByEntryName("Take order"), nullptr);
}

TEST_F(DFDDocumentTest, OlderHeaderFormReadsTheShortHeaderAndStillTheWholeRecord)
{
    make();
    // Values other than the defaults, so a record that was skipped instead of read would be
    // noticed.
    doc->Rec.ExtEntityWidth = 99;
    doc->Rec.ErrDFlowOnCBar = false;
    addProcess("Ship", 3);
    const std::string file = path("new.dfd");
    ASSERT_TRUE(save(*doc, file));
    QByteArray data = bytes(file);
    // Taken from the file before it is altered; overwriting the format word doesn't change any
    // positions.
    const int header = headerOffset(data);
    // Header format 2: the diagram header stops after 388 bytes; the record follows at once.
    putWord(data, 0, 2);
    // Drops the last 580 - 388 = 192 bytes of the header, so the record moves up to directly
    // behind the short form.
    data.remove(header + kShortHeaderBytes, kHeaderBytes - kShortHeaderBytes);
    const std::string old = path("old.dfd");
    writeBytes(old, data);
    TDFDDoc read;
    read.IDFDDoc(0);
    load(read, old);
    EXPECT_EQ(read.Rec, doc->Rec);
    // A wrong header length would shift everything behind it, the shapes included.
    EXPECT_NE(read.FindShapeByEntryName("Ship"), nullptr);
}

TEST_F(DFDDocumentTest, DamagedRecordIsReadFailedAndLeavesTheSettings)
{
    make();
    const std::string file = path("good.dfd");
    ASSERT_TRUE(save(*doc, file));
    const QByteArray good = bytes(file);
    const int at = recordOffset(good);
    // The diameter 72 is stored as 00 48, so clearing byte 1 makes it 0. Setting byte 4 to 80
    // turns the store height 36 into a negative number. Switch bytes other than 0 and 1 are
    // refused too.
    struct Damage {
        const char *what;
        int offset; // a byte of the record to set; -1 cuts the file there instead
        int value;
    };
    const Damage damages[] = {
        {"cut inside the record", 20, -1},  {"cut before the record", 0, -1},     {"diameter of nothing", 1, 0},
        {"negative store height", 4, 0x80}, {"switch neither on nor off", 30, 2}, {"last switch garbage", 41, 0xFF},
    };
    for (const Damage &d : damages) {
        // Each case damages a new copy of the good bytes, so damage doesn't add up; the file on
        // disk is simply written again.
        QByteArray data = good;
        if (d.value == -1)
            data = data.left(at + d.offset);
        else
            data[at + d.offset] = char(d.value);
        const std::string damaged = path("damaged.dfd");
        writeBytes(damaged, data);
        TDFDDoc read;
        read.IDFDDoc(0);
        try {
            load(read, damaged);
            // Reached only when load() returns normally, which would mean that the damage went
            // unnoticed.
            ADD_FAILURE() << d.what << ": read without complaint";
        } catch (const MyException &e) {
            EXPECT_STREQ(e.what(), "Read Failed") << d.what;
        }
        // The record is taken whole or not at all: fields read before the bad byte must not reach
        // the document.
        EXPECT_EQ(read.Rec, DFDSettingsRec()) << d.what;
    }
}

TEST_F(DFDDocumentTest, RecordBytesRoundTripEveryField)
{
    DFDSettingsRec record;
    std::int16_t size = 11;
    bool flag = false;
    // Sizes count up from 11 and the switches alternate, starting with on, so neighbouring fields
    // that changed places would be noticed. Sizes start above zero because a diameter of 0 would
    // be refused on reading.
    for (const DFDSettingsKey &key : DFDSettingsKeys()) {
        if (key.size)
            record.*key.size = size++;
        else
            record.*key.flag = (flag = !flag);
    }
    const DFDSettingsBytes bytes = DFDSettingsToBytes(record);
    DFDSettingsRec read;
    ASSERT_TRUE(DFDSettingsFromBytes(bytes.data(), read));
    EXPECT_EQ(read, record);
}

TEST_F(DFDDocumentTest, XmlGroupRoundTripsAndTakesMissingUnknownAndOddValues)
{
    make();
    doc->Rec.StoreWidth = 80;
    doc->Rec.ErrNoFlowInOut = false;
    doc->Rec.ErrUnallocatedTarget = false;
    addProcess("Bill", 2);
    // With this name the writer leaves a tree in memory, which TakeDiagramXMLTree() then hands
    // over to the test.
    doc->DoWriteToXML("NODETREE");
    std::unique_ptr<TXMLNode> tree = TakeDiagramXMLTree();
    ASSERT_NE(tree, nullptr);
    TXMLNode *group = tree->ChildAt(1) ? tree->ChildAt(1)->FindChild("DFDDocument") : nullptr;
    ASSERT_NE(group, nullptr);
    TXMLNode *defaults = group->FindChild("DFDDefaults");
    ASSERT_NE(defaults, nullptr);
    // Asserted before the values are read, since the checks that follow use the found children
    // directly.
    ASSERT_NE(defaults->FindChild("ErrUnnamedObject"), nullptr);
    EXPECT_EQ(defaults->FindChild("StoreWidth")->GetValue(), "80");
    EXPECT_EQ(defaults->FindChild("ErrNoFlowInOut")->GetValue(), "false");
    TDFDDoc read;
    read.IDFDDoc(0);
    // The reader is given the "DFDDocument" group itself, not the root of the tree.
    read.ReadFromXML(*group);
    EXPECT_EQ(read.Rec, doc->Rec);
    EXPECT_NE(read.FindShapeByEntryName("Bill"), nullptr);

    // Only some keys, one that is no number, switches written other than exactly "true", and a
    // shared setting in the same group.
    TXMLNode partial(kXmlElement);
    TXMLNode *keys = partial.CreateChildNodeNameValue("DFDDefaults", {});
    keys->CreateChildNodeNameIntValue("StoreWidth", 96);
    keys->CreateChildNodeNameValue("StoreHeight", "tall");
    // Switches start on, so "True" and "1" have to turn them off for the check to mean anything;
    // "true" keeps its switch on.
    keys->CreateChildNodeNameValue("ErrUnnamedStore", "True");
    keys->CreateChildNodeNameValue("ErrUnnamedPath", "1");
    keys->CreateChildNodeNameValue("ErrMissingEntry", "true");
    keys->CreateChildNodeNameValue("NoSuchKey", "7");
    // The grid size is not part of the record, yet it is taken from the same group.
    keys->CreateChildNodeNameIntValue("GridSize", 7);
    partial.CreateChildNodeNameValue("Diagrams", {});
    TDFDDoc some;
    some.IDFDDoc(0);
    some.ReadFromXML(partial);
    // Starts from the defaults, as keys missing from the group leave their fields alone.
    DFDSettingsRec expected;
    expected.StoreWidth = 96;
    // A height that is no number would give stores no height at all: the default stays.
    expected.ErrUnnamedStore = false;
    expected.ErrUnnamedPath = false;
    EXPECT_EQ(some.Rec, expected);
    EXPECT_EQ(some.GridSize, 7);
    // False tells the caller that the key isn't one of this kind's settings; an unknown key is not
    // an error.
    EXPECT_FALSE(some.ReadKindSettingFromXML(*keys->FindChild("NoSuchKey")));
}

TEST_F(DFDDocumentTest, ClipboardCopyTakesTheSettingsAndOneDiagram)
{
    make(DFDMethod::GaneSarson);
    doc->Rec.ProcessShapeDiameter = 90;
    // Gives the source more than the single diagram that the copy may have.
    doc->AddDiagram(doc->CurrentLevel, "Second", 1);
    std::unique_ptr<TDFDDoc> clip = TDFDDoc::MakeClipboardCopy(*doc);
    EXPECT_TRUE(clip->fForClipboard);
    EXPECT_EQ(clip->Method, DFDMethod::GaneSarson);
    EXPECT_EQ(clip->Rec.ProcessShapeDiameter, 90);
    // The copy numbers its diagram from 1, whatever else the source holds.
    EXPECT_EQ(clip->NumberOfLevels, 1);
    EXPECT_EQ(clip->CurrentLevel, 1);
    EXPECT_EQ(clip->CountDiagrams(), 1);
}

TEST_F(DFDDocumentTest, NextProcessNumberFillsGapsAndFollowsTheMethodAndContext)
{
    make();
    EXPECT_EQ(NextProcessNumber(*doc), 1);
    addProcess("A", 1);
    addProcess("B", 2, {250, 100});
    addProcess("D", 4, {400, 100});
    // Numbers 1, 2 and 4 are taken, so the answer is the gap at 3 and not 5.
    EXPECT_EQ(NextProcessNumber(*doc), 3);

    make(DFDMethod::ActionDFD);
    addProcess("A", -1);
    // Action DFD gives no numbers, so a new process gets -1 as well.
    EXPECT_EQ(NextProcessNumber(*doc), -1);

    // A top diagram holding one unnumbered process is a context diagram.
    make();
    // Number 0 marks the context process, and the next number then stays 0 instead of going on to
    // 1.
    addProcess("System", 0);
    EXPECT_EQ(NextProcessNumber(*doc), 0);
}

TEST_F(DFDDocumentTest, ProcessNumberInUseSkipsTheShapeAndNeverCountsMinusOne)
{
    make();
    TProcessShape *a = addProcess("A", 1);
    TProcessShape *b = addProcess("B", -1, {250, 100});
    EXPECT_TRUE(ProcessNumberInUse(*doc, nullptr, 1));
    // Leaving out the shape that is being edited lets it keep its own number without a false
    // clash.
    EXPECT_FALSE(ProcessNumberInUse(*doc, a, 1));
    EXPECT_FALSE(ProcessNumberInUse(*doc, nullptr, 2));
    // `b` does hold -1, but that means "no number", and several processes may share it.
    EXPECT_FALSE(ProcessNumberInUse(*doc, nullptr, -1));
    (void)b;
}

} // namespace
