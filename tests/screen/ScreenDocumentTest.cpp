// The screen document: the new document's values, the fourteen setting bytes right after the
// diagram record (both header forms, short files), the "ScreenDefaults" XML group and the
// contents width written at each save.

#include "diagram/DiagramFileSupport.h"

#include "runtime/messages/MyException.h"
#include "runtime/xml/XMLNode.h"
#include "screen/document/TScreenDoc.h"

#include <memory>

namespace screendoctest {

// Length of the diagram record in a newly saved file; the setting block starts right behind it.
// The older form's record is 192 bytes shorter.
constexpr int kHeaderBytes = 580;
constexpr int kShortHeaderBytes = 388;

// A window link that gives the document a pane width chosen by the test.
class FixedPane : public ScreenWindowLink {
public:
    std::int16_t PaletteWidth() const override { return width; }
    std::int16_t width = 0;
};

class ScreenDocumentTest : public diagramtest::DiagramFileFixture {
protected:
    void make()
    {
        doc = std::make_unique<TScreenDoc>();
        doc->IScreenDoc(kScreenDocumentKind);
        doc->fDocInfo.WindowsStdTextFont = "Arial";
        doc->fDocInfo.WindowsStdTextSize = 10;
        doc->SetPageCount(1, 1);
    }
    // Holds for files with the long record; in the older form the block starts after
    // kShortHeaderBytes instead.
    static int blockOffset(const QByteArray &data) { return headerOffset(data) + kHeaderBytes; }
    static std::vector<int> blockAt(const QByteArray &data, int at)
    {
        std::vector<int> out;
        for (int i = 0; i < int(ScreenSettingBlock::kSize); ++i)
            out.push_back(static_cast<unsigned char>(data[at + i]));
        return out;
    }
    void TearDown() override
    {
        // The document goes before the base fixture takes its own things down.
        doc.reset();
        DiagramFileFixture::TearDown();
    }

    std::unique_ptr<TScreenDoc> doc;
};

TEST_F(ScreenDocumentTest, NewDocumentHasItsTypeSwitchesAndColours)
{
    make();
    EXPECT_EQ(doc->itsFileType, "MFRM");
    EXPECT_EQ(doc->itsExplosionType, 12);
    EXPECT_FALSE(doc->fForClipboard);
    EXPECT_FALSE(doc->GridOn);
    EXPECT_FALSE(doc->PerpendicularLines);
    EXPECT_FALSE(doc->DoubleClickDescriptions);
    // The first three bytes are the browse switches, which start off; the other eleven start on.
    const std::vector<int> expected{0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(std::vector<int>(doc->Settings.bytes.begin(), doc->Settings.bytes.end()), expected);

    // Colour channels are 16 bits wide with the 8-bit value in the high byte: 225 becomes 57600.
    const auto c = [](int r, int g, int b) {
        return RGBColor{std::uint16_t(r << 8), std::uint16_t(g << 8), std::uint16_t(b << 8)};
    };
    // Slots count from 1 and the arrays from 0, so slot 2 is element 1.
    for (int slot : {2, 3, 4, 5})
        EXPECT_EQ(doc->DefaultColor[std::size_t(slot - 1)], c(0, 0, 255)) << slot;
    for (int slot : {2, 5})
        EXPECT_EQ(doc->BackgroundColor[std::size_t(slot - 1)], c(255, 255, 225)) << slot;
    for (int slot : {3, 4, 6, 9})
        EXPECT_EQ(doc->BackgroundColor[std::size_t(slot - 1)], c(225, 225, 225)) << slot;

    TScreenDoc clip;
    clip.IScreenDoc(kScreenClipboardKind);
    EXPECT_TRUE(clip.fForClipboard);
}

TEST_F(ScreenDocumentTest, SettingBlockFollowsTheRecordAndReadsBack)
{
    struct Case {
        const char *what;
        std::vector<std::pair<ScreenSettingBlock::Byte, bool>> changes;
        std::vector<int> bytes;
    };
    // The whole block is listed for each case, so a switch written to the wrong place shows too.
    // The two options turned off in the last case are the bytes at index 3 and 13.
    const Case cases[] = {
        {"new document", {}, {0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"browse settings on",
         {{ScreenSettingBlock::BrowseUseShapeIDs, true},
          {ScreenSettingBlock::BrowseWithoutScript, true},
          {ScreenSettingBlock::PresentScriptDuringBrowse, true}},
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"verification options off",
         {{ScreenSettingBlock::ErrPathWithoutExplosion, false}, {ScreenSettingBlock::ErrDuplicateName, false}},
         {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        make();
        for (const auto &[byte, on] : c.changes)
            doc->Settings.Set(byte, on);
        const std::string file = path("screen.srn");
        ASSERT_TRUE(save(*doc, file));
        const QByteArray data = bytes(file);
        // blockAt does not check the length itself, so a file that is too short has to stop the
        // test here.
        ASSERT_GE(data.size(), blockOffset(data) + int(ScreenSettingBlock::kSize));
        EXPECT_EQ(blockAt(data, blockOffset(data)), c.bytes);

        // Reading into a separate document makes sure that equal settings came from the file.
        TScreenDoc read;
        read.IScreenDoc(kScreenDocumentKind);
        load(read, file);
        EXPECT_EQ(read.Settings, doc->Settings);
    }
}

TEST_F(ScreenDocumentTest, OlderHeaderFormIsReadAndSavedWithTheLongRecord)
{
    make();
    doc->Settings.Set(ScreenSettingBlock::BrowseWithoutScript, true);
    doc->Settings.bytes[ScreenSettingBlock::Reserved10] = 0; // kept though nothing reads it
    const std::string file = path("new.srn");
    ASSERT_TRUE(save(*doc, file));
    QByteArray data = bytes(file);
    const int header = headerOffset(data);
    // A first word of 2 marks the older header form.
    putWord(data, 0, 2);
    // Takes out the end of the record, from byte 388 up to 580, so the setting block moves up and
    // directly follows the short record.
    data.remove(header + kShortHeaderBytes, kHeaderBytes - kShortHeaderBytes);
    const std::string old = path("old.srn");
    writeBytes(old, data);

    TScreenDoc read;
    read.IScreenDoc(kScreenDocumentKind);
    load(read, old);
    EXPECT_EQ(read.Settings, doc->Settings);

    const std::string again = path("again.srn");
    ASSERT_TRUE(save(read, again));
    const QByteArray resaved = bytes(again);
    // blockOffset counts 580 bytes, so finding the settings there shows that the file was saved
    // with the long record, the Reserved10 byte included.
    EXPECT_EQ(blockAt(resaved, blockOffset(resaved)),
              std::vector<int>(doc->Settings.bytes.begin(), doc->Settings.bytes.end()));
}

TEST_F(ScreenDocumentTest, ShortFileIsReadFailedAndKeepsTheSettings)
{
    make();
    const std::string file = path("good.srn");
    ASSERT_TRUE(save(*doc, file));
    const QByteArray good = bytes(file);
    const int at = blockOffset(good);
    // Three places to break off: inside the record, right before the setting block, and after 7 of
    // its 14 bytes.
    for (int cut : {at - 100, at, at + 7}) {
        SCOPED_TRACE(cut);
        const std::string bad = path("short.srn");
        writeBytes(bad, good.left(cut));
        TScreenDoc read;
        read.IScreenDoc(kScreenDocumentKind);
        // Set away from its default, so that a failed read which reset the block would be noticed,
        // as would one that took over half of it.
        read.Settings.Set(ScreenSettingBlock::BrowseUseShapeIDs, true);
        const ScreenSettingBlock before = read.Settings;
        EXPECT_THROW(load(read, bad), MyException);
        EXPECT_EQ(read.Settings, before);
    }
}

TEST_F(ScreenDocumentTest, XmlKeepsBrowseSettingsAndTurnsVerificationBackOn)
{
    make();
    doc->Settings.Set(ScreenSettingBlock::PresentScriptDuringBrowse, true);
    doc->Settings.Set(ScreenSettingBlock::BrowseUseShapeIDs, true);
    doc->Settings.Set(ScreenSettingBlock::ErrUnnamedObject, false);
    doc->DoWriteToXML("NODETREE");
    // Owns the nodes; group and defaults point into it and are usable only as long as it lives.
    std::unique_ptr<TXMLNode> tree = TakeDiagramXMLTree();
    ASSERT_NE(tree, nullptr);
    TXMLNode *group = tree->ChildAt(1) ? tree->ChildAt(1)->FindChild("ScreenDocument") : nullptr;
    ASSERT_NE(group, nullptr);
    TXMLNode *defaults = group->FindChild("ScreenDefaults");
    ASSERT_NE(defaults, nullptr);
    EXPECT_EQ(defaults->FindChild("PresentScriptDuringBrowse")->GetValue(), "true");
    EXPECT_EQ(defaults->FindChild("BrowseWithoutScript")->GetValue(), "false");
    EXPECT_EQ(defaults->FindChild("BrowseUseShapeIDs")->GetValue(), "true");
    // This option is not written, so its being off is lost and it reads back as on.
    EXPECT_EQ(defaults->FindChild("ErrUnnamedObject"), nullptr);

    TScreenDoc read;
    read.IScreenDoc(kScreenDocumentKind);
    read.ReadFromXML(*group);
    EXPECT_TRUE(read.Settings.On(ScreenSettingBlock::PresentScriptDuringBrowse));
    EXPECT_FALSE(read.Settings.On(ScreenSettingBlock::BrowseWithoutScript));
    EXPECT_TRUE(read.Settings.On(ScreenSettingBlock::BrowseUseShapeIDs));
    EXPECT_TRUE(read.Settings.On(ScreenSettingBlock::ErrUnnamedObject));
}

TEST_F(ScreenDocumentTest, ContentsWidthIsTheOneAtThisSave)
{
    make();
    FixedPane pane;
    doc->fWindow = &pane;
    const std::string file = path("pane.srn");
    struct Case {
        std::int16_t pane;
        std::int16_t written;
    };
    // One document is saved three times to the same file. The last save, with a pane width of 0,
    // writes 190 and not the 220 of the save before.
    for (const Case &c : {Case{150, 150}, Case{220, 220}, Case{0, 190}}) {
        pane.width = c.pane;
        ASSERT_TRUE(save(*doc, file));
        TScreenDoc read;
        read.IScreenDoc(kScreenDocumentKind);
        load(read, file);
        EXPECT_EQ(read.fDocInfo.ContentsWidth, c.written) << c.pane;
    }
    // The pane is a local and is gone before the fixture's document, so the pointer to it is
    // cleared first.
    doc->fWindow = nullptr;
}

} // namespace screendoctest
