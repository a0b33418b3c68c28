// The task document: its settings record in the file (both header forms, the reserved byte), the
// "TSKDefaults" XML group, the new document's values, clipboard copies, sizes of no value, and the
// menu items of the kind.

#include "TaskTestSupport.h"

#include "diagram/services/DiagramEditRules.h"
#include "runtime/messages/MyException.h"
#include "runtime/xml/XMLNode.h"

using namespace tasktest;

namespace taskdocumenttest {

// Follows a task document's settings record into the saved file, the XML group and the clipboard
// copy, and back again. Most tests change Rec, write the document, inspect the bytes or nodes, and
// read them into a second document that was first initialised with ITaskDoc. The two header
// lengths locate the record: it comes straight after the header, whichever form that has. Sizes
// without a usable value are stored and read back as they are, and defaults are put in their place
// only where a size is needed for drawing or editing.
constexpr int kTaskHeaderBytes = 580;
// 580 - 388 = 192 bytes fewer than the full header, which is exactly the piece the older-form test
// cuts out.
constexpr int kTaskShortHeaderBytes = 388;

class TaskDocumentTest : public TaskFixture {
protected:
    // Holds only for files with the full header; in the older form the record starts 192 bytes
    // earlier.
    static int recordOffset(const QByteArray &data) { return headerOffset(data) + kTaskHeaderBytes; }

    // The TSKDefaults group of the document's XML tree.
    static std::unique_ptr<TXMLNode> xmlTree(TTaskDoc &document, TXMLNode *&group)
    {
        document.DoWriteToXML("NODETREE");
        std::unique_ptr<TXMLNode> tree = TakeDiagramXMLTree();
        // The group is a pointer into the returned tree, so the caller must keep the tree for as
        // long as it uses the group. It is null if the tree or its child is not there.
        group = tree && tree->ChildAt(1) ? tree->ChildAt(1)->FindChild("TSKDocument") : nullptr;
        return tree;
    }
};

RGBColor taskColour(int r, int g, int b)
{
    // Widens each 8-bit part by shifting, so 255 becomes 0xFF00 and not 0xFFFF. The document's
    // colours must match in exactly this form.
    return RGBColor{std::uint16_t(r << 8), std::uint16_t(g << 8), std::uint16_t(b << 8)};
}

TEST_F(TaskDocumentTest, NewDocumentHasTheKindsSizesSwitchesSettingsAndColours)
{
    make();
    EXPECT_EQ(doc->itsFileType, "MTSK");
    EXPECT_EQ(doc->itsExplosionType, kTaskExplosion);
    const TaskSettingsRec &r = doc->Rec;
    EXPECT_EQ(r.TaskHeight, 36);
    EXPECT_EQ(r.TaskWidth, 72);
    EXPECT_EQ(r.ModuleHeight, 36);
    EXPECT_EQ(r.ModuleWidth, 72);
    for (std::int16_t size : {r.SubdiagramHeight, r.SubdiagramWidth, r.DeviceWidth, r.DeviceHeight, r.ProcessorWidth,
                              r.ProcessorHeight, r.ISRSize, r.ResourceWidth, r.ResourceHeight})
        EXPECT_EQ(size, 54);
    for (const TaskSettingsKey &key : TaskSettingsKeys()) {
        // The key table mixes sizes and switches, and only the switches have a flag pointer. Each
        // of them starts out on.
        if (key.flag) {
            EXPECT_TRUE(r.*key.flag) << key.name;
        }
    }
    EXPECT_FALSE(doc->DoubleClickDescriptions);
    EXPECT_TRUE(doc->GridOn);
    EXPECT_TRUE(doc->PerpendicularLines);
    EXPECT_FALSE(doc->CenterAttachments);
    EXPECT_FALSE(doc->NamesCling);
    struct Slot {
        int slot;
        RGBColor line, fill;
    };
    // Slots count from 1 and the colour arrays from 0, hence the slot - 1 below. A colour taken
    // from the document itself is equal by construction, so such a row tests only its other
    // colour.
    const Slot rows[] = {
        {2, taskColour(0, 0, 255), taskColour(255, 255, 225)},   {3, doc->DefaultColor[2], taskColour(198, 255, 255)},
        {4, taskColour(255, 0, 0), doc->BackgroundColor[3]},     {5, doc->DefaultColor[4], taskColour(225, 225, 225)},
        {6, taskColour(128, 0, 128), taskColour(255, 240, 255)}, {7, doc->DefaultColor[6], taskColour(255, 255, 240)},
        {8, taskColour(255, 0, 0), taskColour(225, 225, 225)},   {9, doc->DefaultColor[8], taskColour(240, 240, 255)},
        {10, taskColour(0, 0, 255), taskColour(240, 255, 240)},
    };
    for (const Slot &s : rows) {
        EXPECT_EQ(doc->DefaultColor[std::size_t(s.slot - 1)], s.line) << s.slot;
        EXPECT_EQ(doc->BackgroundColor[std::size_t(s.slot - 1)], s.fill) << s.slot;
    }
}

TEST_F(TaskDocumentTest, RecordIsFiftyBytesAfterTheHeaderWithTheReservedByteCarried)
{
    make();
    // Two different bytes, so that the byte order can be seen in the file.
    doc->Rec.TaskWidth = 0x0102;
    doc->Rec.ResourceHeight = 90;
    doc->Rec.ErrUnnamedTask = false;
    doc->Rec.ErrUnnamedObject = false;
    doc->Rec.Reserved = 0x5A;
    node(*doc, kTaskType, "Poll", {100, 100});
    const std::string file = path("model.tsk");
    ASSERT_TRUE(save(*doc, file));
    const QByteArray data = bytes(file);
    const int at = recordOffset(data);
    // Makes sure the whole record is there before single bytes are read.
    ASSERT_GE(data.size(), at + kTaskSettingsBytes);
    const TaskSettingsBytes expected = TaskSettingsToBytes(doc->Rec);
    for (int i = 0; i < kTaskSettingsBytes; ++i)
        EXPECT_EQ(static_cast<std::uint8_t>(data[at + i]), expected[std::size_t(i)]) << "byte " << i;
    // The loop above would still pass if the converter's layout moved, so fixed offsets are
    // checked as well. Thirteen two-byte sizes fill bytes 0 to 25, the switches fill 26 to 48, one
    // byte each, and the reserved byte at 49 ends the 50.
    EXPECT_EQ(wordAt(data, at), 36);                           // TaskHeight
    EXPECT_EQ(static_cast<unsigned char>(data[at + 2]), 0x01); // TaskWidth, big-endian
    EXPECT_EQ(static_cast<unsigned char>(data[at + 3]), 0x02);
    EXPECT_EQ(wordAt(data, at + 24), 90);                       // ResourceHeight
    EXPECT_EQ(static_cast<unsigned char>(data[at + 26]), 0);    // ErrUnnamedTask
    EXPECT_EQ(static_cast<unsigned char>(data[at + 27]), 1);    // ErrUnnamedSubdiagram
    EXPECT_EQ(static_cast<unsigned char>(data[at + 48]), 0);    // ErrUnnamedObject
    EXPECT_EQ(static_cast<unsigned char>(data[at + 49]), 0x5A); // reserved

    TTaskDoc read;
    read.ITaskDoc(0);
    load(read, file);
    EXPECT_EQ(read.Rec, doc->Rec);
    EXPECT_NE(read.FindShapeByEntryName("Poll"), nullptr);
}

TEST_F(TaskDocumentTest, OlderHeaderFormHasTheRecordRightAfterTheShortHeader)
{
    make();
    doc->Rec.ISRSize = 99;
    doc->Rec.ErrInconsistentConnection = false;
    node(*doc, kDeviceType, "Timer", {200, 200});
    const std::string file = path("new.tsk");
    ASSERT_TRUE(save(*doc, file));
    QByteArray data = bytes(file);
    const int header = headerOffset(data);
    // Turns the new file into the older form: the first word becomes 2, and the 192 bytes after
    // the short header are removed, which leaves the record right behind it.
    putWord(data, 0, 2);
    data.remove(header + kTaskShortHeaderBytes, kTaskHeaderBytes - kTaskShortHeaderBytes);
    const std::string old = path("old.tsk");
    writeBytes(old, data);
    TTaskDoc read;
    read.ITaskDoc(0);
    load(read, old);
    EXPECT_EQ(read.Rec, doc->Rec);
    EXPECT_NE(read.FindShapeByEntryName("Timer"), nullptr);
}

TEST_F(TaskDocumentTest, ShortRecordIsReadFailedAndARecordOfZeroSizesOpensAgain)
{
    make();
    const std::string file = path("good.tsk");
    ASSERT_TRUE(save(*doc, file));
    const QByteArray good = bytes(file);
    const int at = recordOffset(good);
    // Cuts the file before the record, in the middle of the sizes, and one byte before the
    // record's end.
    for (const int cut : {0, 20, 49}) {
        writeBytes(path("cut.tsk"), good.left(at + cut));
        TTaskDoc read;
        read.ITaskDoc(0);
        // Differs from the 72 in the file. With a cut at 20 the bytes of TaskWidth are still
        // present, so keeping 100 shows that an incomplete record changes nothing.
        read.Rec.TaskWidth = 100;
        try {
            load(read, path("cut.tsk"));
            ADD_FAILURE() << cut << ": read without complaint";
        } catch (const MyException &e) {
            EXPECT_STREQ(e.what(), "Read Failed") << cut;
        }
        EXPECT_EQ(read.Rec.TaskWidth, 100) << cut;
    }
    // Sizes an XML group left at 0 or below are written as they are and read back, so that the
    // file the program saved opens again.
    doc->Rec.TaskWidth = 0;
    doc->Rec.ISRSize = -9;
    ASSERT_TRUE(save(*doc, path("zero.tsk")));
    TTaskDoc read;
    read.ITaskDoc(0);
    load(read, path("zero.tsk"));
    EXPECT_EQ(read.Rec, doc->Rec);
}

TEST_F(TaskDocumentTest, XmlGroupWritesEveryKeyInOrderAndRoundTrips)
{
    make();
    doc->Rec.DeviceWidth = 63;
    doc->Rec.ErrUnnamedISR = false;
    node(*doc, kISRType, "Tick", {100, 100});
    TXMLNode *group = nullptr;
    std::unique_ptr<TXMLNode> tree = xmlTree(*doc, group);
    ASSERT_NE(group, nullptr);
    TXMLNode *defaults = group->FindChild("TSKDefaults");
    ASSERT_NE(defaults, nullptr);
    // The kind's keys come after the document settings, in the record's order; ErrUnnamedObject last.
    std::vector<std::string> names;
    std::int32_t position = 0;
    TXMLNode *child = nullptr;
    while (defaults->IterateChildren(position, child))
        if (child->fNodeType == kXmlElement)
            names.emplace_back(child->TagView());
    ASSERT_GE(names.size(), TaskSettingsKeys().size());
    // The number of document settings before the kind's keys is left open, so the keys are located
    // by counting back from the end.
    const std::size_t first = names.size() - TaskSettingsKeys().size();
    for (std::size_t i = 0; i < TaskSettingsKeys().size(); ++i)
        EXPECT_EQ(names[first + i], TaskSettingsKeys()[i].name);
    EXPECT_EQ(names.back(), "ErrUnnamedObject");
    EXPECT_EQ(defaults->FindChild("DeviceWidth")->GetValue(), "63");
    EXPECT_EQ(defaults->FindChild("TaskWidth")->GetValue(), "72");
    EXPECT_EQ(defaults->FindChild("ErrUnnamedISR")->GetValue(), "false");
    EXPECT_EQ(defaults->FindChild("ErrUnnamedObject")->GetValue(), "true");

    TTaskDoc read;
    read.ITaskDoc(0);
    // Reads straight from the written tree, which `tree` must still own at this point.
    read.ReadFromXML(*group);
    EXPECT_EQ(read.Rec.DeviceWidth, 63);
    EXPECT_FALSE(read.Rec.ErrUnnamedISR);
    EXPECT_NE(read.FindShapeByEntryName("Tick"), nullptr);
}

TEST_F(TaskDocumentTest, XmlKeysTakeExactTrueNumbersOrZeroAndPassUnknownOnes)
{
    TXMLNode partial(kXmlElement);
    TXMLNode *keys = partial.CreateChildNodeNameValue("TSKDefaults", {});
    keys->CreateChildNodeNameIntValue("TaskWidth", 96);
    keys->CreateChildNodeNameValue("ISRSize", "round");
    // Only the exact text "true" turns a switch on, so "True" and "1" both give false. "round" is
    // no number and gives 0. The misspelt path key matches nothing, and its switch stays on.
    keys->CreateChildNodeNameValue("ErrUnnamedTask", "True");
    keys->CreateChildNodeNameValue("ErrUnnamedDevice", "1");
    keys->CreateChildNodeNameValue("ErrUnnamedObject", "false");
    keys->CreateChildNodeNameValue("errUnnamedPath", "false"); // names are compared exactly
    keys->CreateChildNodeNameIntValue("GridSize", 27);
    partial.CreateChildNodeNameValue("Diagrams", {});
    TTaskDoc read;
    read.ITaskDoc(0);
    read.ReadFromXML(partial);
    // Starts from the default record, so keys the group does not mention must keep their defaults.
    TaskSettingsRec expected;
    expected.TaskWidth = 96;
    expected.ISRSize = 0;
    expected.ErrUnnamedTask = false;
    expected.ErrUnnamedDevice = false;
    expected.ErrUnnamedObject = false;
    EXPECT_EQ(read.Rec, expected);
    EXPECT_EQ(read.GridSize, 27); // a document setting in the same group
    // False means the key is not one of the kind's own, although GridSize was still read as a
    // document setting.
    EXPECT_FALSE(read.ReadKindSettingFromXML(*keys->FindChild("GridSize")));
}

TEST_F(TaskDocumentTest, SizesOfNoValueDrawNewShapesAtTheDefaultSize)
{
    // A defaults group whose sizes were no numbers leaves 0 (or less) in the record; new shapes,
    // the rules the resize and snap code ask, and the view's number width must still get a size.
    make();
    doc->Rec.TaskWidth = 0;
    doc->Rec.TaskHeight = -4;
    doc->Rec.SubdiagramWidth = 0;
    doc->AttrPrompts = false;
    // Starts and ends at the same point, so the shape's size comes from the defaults and not from
    // a drag.
    TDgmShape *task = sketch(view->ChooseShape(TaskTool::Task), {200, 200}, {200, 200});
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->fExtentRect.Right - task->fExtentRect.Left, 72);
    EXPECT_EQ(task->fExtentRect.Bottom - task->fExtentRect.Top, 36);
    DiagramEditRules *rules = doc->EditRules();
    ASSERT_NE(rules, nullptr);
    // The record's 0 is answered with the default of 72, while ResourceWidth, which was not
    // changed, gives its own 54.
    EXPECT_EQ(rules->DefaultSize(DefaultSizeKey::TaskWidth), 72);
    EXPECT_EQ(rules->DefaultSize(DefaultSizeKey::SubdiagramWidth), 54);
    EXPECT_EQ(rules->DefaultSize(DefaultSizeKey::ResourceWidth), 54);
    EXPECT_EQ(rules->DefaultSize(DefaultSizeKey::StoreWidth), 0); // not a task size
    view->Draw();
    EXPECT_EQ(view->NumberWidth, 54);
    // The record keeps what was read, so that it is written back unchanged.
    EXPECT_EQ(doc->Rec.TaskWidth, 0);
}

TEST_F(TaskDocumentTest, ClipboardCopyTakesTheSettingsOneDiagramAndACutFontName)
{
    make();
    doc->Rec.TaskWidth = 90;
    doc->ConfineObjects = true;
    doc->fDocInfo.WindowsStdTextFont = std::string(40, 'F');
    // The source gets a second diagram so that the single level of the clipboard copy means
    // something.
    doc->AddDiagram(doc->CurrentLevel, "Second", 1);
    std::unique_ptr<TTaskDoc> clip = TTaskDoc::MakeClipboardCopy(*doc);
    EXPECT_TRUE(clip->fForClipboard);
    EXPECT_EQ(clip->Rec.TaskWidth, 90);
    EXPECT_TRUE(clip->ConfineObjects);
    EXPECT_EQ(clip->NumberOfLevels, 1);
    // The copy's font name is cut from 40 characters to 31.
    EXPECT_EQ(clip->fDocInfo.WindowsStdTextFont.size(), 31u);
}

} // namespace taskdocumenttest
