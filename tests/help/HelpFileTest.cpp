/*
 * Builds help documents in memory, writes them to text or disk, damages that text in known ways
 * and checks what reading makes of it. Data goes from one HelpDocument through treeText or
 * WriteHelpFile into a second, reset document, and two documents count as equal when their trees
 * give the same text. Reads report through their outcome, the document's ReadInPart flag and
 * message and, for files, the globals HelpError and HelpCustomMessage, which the fixture clears
 * around its tests. Record arrays are filled from index 1, and a text stored in hex takes four
 * digits a character, low byte first, so "4100" is A.
 */
#include "help/dialogs/HelpActionTable.h"
#include "help/model/HelpDocument.h"
#include "help/storage/HelpCodecs.h"
#include "help/storage/HelpFile.h"
#include "help/utilities/HelpMessages.h"
#include "platform/SaveFile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace helpfiletest {

std::string fileBytes(const QString &path)
{
    return qvtest::readFileBytes(path);
}

// Returns void because the ASSERT macros need it. A failed ASSERT leaves this helper only, so the
// calling test runs on with whatever is on disk. The QFile closes when it goes out of scope, so
// the bytes are flushed before the caller reads the path.
void putFile(const QString &path, const std::string &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
}

// Gives the document as XML text without touching the disk or the document, so the revision number
// stays as it is. A field that the tree does not carry cannot make two of these texts differ,
// which is why some tests also compare fields directly.
std::string treeText(const HelpDocument &doc)
{
    return BuildHelpTree(doc)->WriteXMLToText();
}

// The reset gives the model its default settings before a test fills it or reads into it. Reading
// relies on this: settings that a file does not mention keep the values set here.
std::unique_ptr<HelpDocument> freshDocument()
{
    auto doc = std::make_unique<HelpDocument>();
    ResetHelpDocument(*doc);
    return doc;
}

// One record of every kind, with texts that need their encodings: accents, a character outside
// Windows-1252, "<" and "&".
std::unique_ptr<HelpDocument> smallDocument()
{
    // Other tests depend on the exact values below. One compares the written bytes with a stored
    // file, and the damage cases search the text for literals such as "<Level>1</Level>" and
    // "<CellMarginRight>3</CellMarginRight>". A changed value has to be changed there as well.
    auto doc = freshDocument();
    doc->Revision = 7;
    doc->WindowsFont = "Arial & Co";
    doc->ParameterFile = "Tobrinel.prm";
    doc->CustomTitles = QStringLiteral("Inhalt$|~Index$|~Suche");
    doc->HideIndex = true;
    doc->GlobalLinkCount = 1;
    doc->GlobalLinksArray[1] = {QStringLiteral("caf\u00e9"), QStringLiteral("Caf\u00e9 topic")};
    doc->ConditionalCount = 1;
    // One byte, E9, stands for the accented letter: condition names are held as narrow strings,
    // unlike the titles and bodies, which are QString.
    doc->ConditionalNameArray[1] = "Pro\xe9";
    doc->ConditionalStates[1] = true;
    // Three slots are counted but slot 2 stays empty, so picture 3 has to come back under its own
    // number instead of moving up into the gap.
    doc->ImageCount = 3;
    // Packed form: a digit followed by a number in brackets stands for that many copies of the
    // digit. "FF0000F[6]" unpacks to "FF0000FFFFFF", which is two pixels of six digits, red and
    // white, and fits the size of 2 by 1.
    doc->ImagePixelStringArray[1] = "FF0000F[6]";
    doc->ImageWidths[1] = 2;
    doc->ImageHeights[1] = 1;
    // Unpacks to 24 zeros, six for each of the four pixels of a 2 by 2 picture.
    doc->ImagePixelStringArray[3] = "0[24]";
    doc->ImageWidths[3] = 2;
    doc->ImageHeights[3] = 2;
    doc->ImageBackgroundLoad[3] = true;

    doc->TopicCount = 2;
    TopicRec &first = doc->TopicArray[1];
    first.Title = QStringLiteral("A");
    first.Condition = "Pro";
    first.ID = "Contents";
    first.Level = 0;
    first.Body = QStringLiteral("x < y \u2192 z");
    first.TopicLinks[1] = {QStringLiteral("second"), QStringLiteral("B")};
    first.Keywords[1] = QStringLiteral("start");
    first.Keywords[2] = QStringLiteral("\u00e9t\u00e9");
    TopicRec &second = doc->TopicArray[2];
    second.Title = QStringLiteral("B");
    // The level differs from the first topic's 0, so a search for "<Level>1</Level>" in the
    // written text finds this topic.
    second.Level = 1;
    second.Expanded = false;

    doc->ActionCount = 1;
    ActionRec &action = doc->ActionArray[1];
    action.Title = QStringLiteral("Open site");
    action.WindowsAction = 4;
    action.WindowsEdit1 = QStringLiteral("https://example.org/?a=1&b=2");
    action.MacOSXAction = 4;
    action.MacOSXEdit2 = QStringLiteral("x");

    doc->TableCount = 1;
    TableRec &table = doc->TableArray[1];
    InitTable(table, 1, 1, 1);
    // The second cell gets its initial values before ColumnCount takes it in, so the row does not
    // count a cell that has not been set up.
    InitTableCell(table, 1, 2);
    table.Rows[1].ColumnCount = 2;
    table.Rows[1].Columns[1].Text = QStringLiteral("Price");
    table.Rows[1].Columns[2].CellMarginRight = 3;
    table.Rows[1].Columns[2].ActionID = 1;

    doc->CustomTagArray[2].TagName = "Note";
    doc->CustomTagArray[2].Italic = true;
    doc->CustomTagArray[2].Color = "Dark Green";
    // The flag is kept apart from the text, so an index that is present can be told from one that
    // is not. The Mac OS X index is left unset, and the round trip checks that it comes back as
    // not present.
    doc->PreCompiledIndexWindows = {true, QStringLiteral("start|A")};
    return doc;
}

// Gives a test its own folder and a clean error state. HelpError and HelpCustomMessage are
// globals, so a message left by one test could otherwise satisfy or break a check in the next one.
struct HelpFileFixture : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        HelpError = 0;
        HelpCustomMessage.clear();
    }
    void TearDown() override
    {
        HelpError = 0;
        HelpCustomMessage.clear();
        // An empty function takes out the flush hook that the failed-save test installs. TearDown
        // also runs after a failed ASSERT, so a test that stops early does not leave later saves
        // failing.
        platform::setDiskFlushForTest({});
    }
    QString path(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }

    // GoogleTest makes a new fixture object for each test, so each one gets a new folder. The
    // folder and its files are removed when the object is destroyed.
    QTemporaryDir dir;
};

TEST_F(HelpFileFixture, WritesTheElementTreeOfEveryKindOfRecord)
{
    auto doc = smallDocument();
    doc->FileName = path(QStringLiteral("Small.tbnl"));
    // The line ends are fixed to LF because the result is compared byte for byte with a stored
    // file.
    ASSERT_EQ(WriteHelpFile(*doc, {HelpSaveKind::Requested, XmlLineEnds::LF}), HelpSaveOutcome::Saved);
    const std::string expected = fileBytes(QStringLiteral(QV_HELP_TEST_DATA "/SmallDocument.tbnl"));
    // Stops here if the stored file gives no bytes, so that a missing reference is reported as
    // such and not as a difference in the output.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(fileBytes(doc->FileName), expected);
    EXPECT_EQ(doc->Revision, 8) << "the file holds the number before the save";
}

TEST_F(HelpFileFixture, AWrittenDocumentReadsBackEqual)
{
    auto doc = smallDocument();
    doc->FileName = path(QStringLiteral("Round.tbnl"));
    ASSERT_EQ(WriteHelpFile(*doc), HelpSaveOutcome::Saved);

    auto back = freshDocument();
    back->FileName = doc->FileName;
    ASSERT_EQ(ReadHelpFile(*back), HelpReadOutcome::Read) << HelpCustomMessage.toStdString();
    EXPECT_FALSE(back->ReadInPart);
    EXPECT_EQ(back->Version, 4);
    EXPECT_EQ(back->Revision, 7);
    // The save wrote 7 and then raised the number in memory to 8. Both documents are brought to 7
    // here and below, since otherwise the tree texts would differ in the revision alone.
    back->Revision = doc->Revision - 1;
    // The picture decoded while reading is kept unpacked, as it is written from now on.
    EXPECT_EQ(back->ImagePixelStringArray[1], "FF0000FFFFFF");
    // Has to be an ASSERT: the next line reads a pixel, which needs a decoded picture.
    ASSERT_FALSE(back->ImageBitmaps[1].isNull());
    EXPECT_EQ(back->ImageBitmaps[1].pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_TRUE(back->ImageBitmaps[3].isNull()) << "a background picture waits for the loader";
    // Puts the packed form back, once the unpacked one has been checked, so that the tree
    // comparison does not fail on two spellings of the same pixels.
    back->ImagePixelStringArray[1] = doc->ImagePixelStringArray[1];
    doc->Revision -= 1;
    EXPECT_EQ(treeText(*back), treeText(*doc));

    EXPECT_EQ(back->TopicArray[1].Body, QStringLiteral("x < y \u2192 z"));
    EXPECT_EQ(back->ConditionalNameArray[1], "Pro\xe9");
    EXPECT_EQ(back->TableArray[1].Rows[1].Columns[2].CellMarginRight, 3);
    EXPECT_EQ(back->WindowsFont, "Arial & Co");
    EXPECT_TRUE(back->PreCompiledIndexWindows.present);
    EXPECT_FALSE(back->PreCompiledIndexMacOSX.present);
    EXPECT_EQ(back->CustomTagArray[2].Color, "Dark Green");
    EXPECT_TRUE(back->HideIndex);
}

TEST_F(HelpFileFixture, EmptyTextsAreLeftOutAndReadBackEmpty)
{
    auto doc = freshDocument();
    doc->TopicCount = 1;
    doc->TopicArray[1].Title = QStringLiteral("No ID");
    const std::string text = treeText(*doc);
    EXPECT_EQ(text.find("<ID>"), std::string::npos);
    EXPECT_EQ(text.find("<Condition>"), std::string::npos);
    EXPECT_EQ(text.find("<ParameterFile>"), std::string::npos);
    auto back = freshDocument();
    // Put into the record before reading. The text has no ID element for this topic, so the check
    // below passes only if the reader clears the old value instead of leaving fields it does not
    // meet.
    back->TopicArray[1].ID = "stale";
    ASSERT_EQ(ReadHelpText(*back, text), HelpReadOutcome::Read);
    EXPECT_TRUE(back->TopicArray[1].ID.empty());
    EXPECT_EQ(back->TopicArray[1].Title, QStringLiteral("No ID"));
}

// Custom titles of too few digits for one character read as no titles given, as the writer leaves
// them out: the document reads the same after it is saved.
TEST_F(HelpFileFixture, CustomTitlesOfTooFewDigitsReadAsNoneGiven)
{
    auto doc = freshDocument();
    // "32" is two digits where one character takes four, so no title can be formed from it and the
    // defaults from the reset have to remain.
    ReadHelpText(*doc, "<Tobrinel><General><Version>4</Version><CustomTitles>32</CustomTitles></General></Tobrinel>");
    EXPECT_EQ(doc->CustomTitles, freshDocument()->CustomTitles);
    const std::string written = treeText(*doc);
    auto back = freshDocument();
    ReadHelpText(*back, written);
    EXPECT_EQ(treeText(*back), written);
}

// The version decides how every text and action is read: it is taken before anything else, wherever
// the file gives it (what was read then comes back the same), and a second one changes nothing.
TEST_F(HelpFileFixture, TheVersionIsKnownBeforeAnythingIsReadAndAGivenSecondOneChangesNothing)
{
    // The actions come before the version here. A reader that took elements strictly in order
    // would meet the hex texts before it knew how they are stored.
    const std::string late =
        "<Tobrinel><Actions Count=\"1\"><Action><Title>52007500</Title><LinuxAction>2</LinuxAction>"
        "<LinuxEdit1>6C007300</LinuxEdit1></Action></Actions>"
        "<General><Version>4</Version></General></Tobrinel>";
    // Version 2 keeps action texts plain. If the second version word took effect, "Run" and "ls"
    // would be treated as hex and the Linux action would be dropped.
    const std::string twice = "<Tobrinel><General><Version>2</Version><Version>4</Version></General>"
                              "<Actions Count=\"1\"><Action><Title>Run</Title><LinuxAction>2</LinuxAction>"
                              "<LinuxEdit1>ls</LinuxEdit1></Action></Actions></Tobrinel>";
    auto doc = freshDocument();
    EXPECT_EQ(ReadHelpText(*doc, late), HelpReadOutcome::Read);
    EXPECT_EQ(doc->Version, 4);
    // "52007500" splits into 5200 and 7500, the letters R and u.
    EXPECT_EQ(doc->ActionArray[1].Title, QStringLiteral("Ru")) << "a version 4 text, in hex";
    EXPECT_EQ(doc->ActionArray[1].LinuxAction, 0) << "version 4 keeps no Linux actions";
    const std::string written = treeText(*doc);
    auto back = freshDocument();
    ReadHelpText(*back, written);
    EXPECT_EQ(treeText(*back), written);
    auto second = freshDocument();
    // The repeated version changes no field, but the read still counts as partial so that the user
    // is told about it.
    EXPECT_EQ(ReadHelpText(*second, twice), HelpReadOutcome::ReadInPart);
    EXPECT_EQ(second->Version, 2);
    EXPECT_EQ(second->ActionArray[1].LinuxEdit1, QStringLiteral("ls")) << "read as the first version says";
    EXPECT_TRUE(second->ReadInPartMessage.contains(QStringLiteral("gives its version more than once")));
}

// The fields the versions store differently, each written "4100" (the letter A in hex).
std::string versionedFile(int version)
{
    // The same body goes under whichever version is asked for, so any difference between the
    // results comes from the version number alone. The four platforms have the action numbers 2 to
    // 5, which lets a mix-up between them show.
    return "<Tobrinel><General><Version>" + std::to_string(version)
           + "</Version><GlobalTopicLinks Count=\"1\"><TopicLink><MatchingWord>4100</MatchingWord></TopicLink>"
             "</GlobalTopicLinks><Conditionals Count=\"1\"><Condition Title=\"4100\" State=\"true\"/></Conditionals>"
             "<CustomTitles>4100</CustomTitles><WindowsFont>4100</WindowsFont></General>"
             "<Topics Count=\"1\"><Topic><Title>4100</Title><Condition>4100</Condition><ID>4100</ID>"
             "<Body>4100</Body><TopicLinks Count=\"1\"><TopicLink><MatchingWord>4100</MatchingWord>"
             "<TopicTitle>4100</TopicTitle></TopicLink></TopicLinks><Keywords Count=\"1\"><Keyword>4100</Keyword>"
             "</Keywords></Topic></Topics>"
             "<Actions Count=\"1\"><Action><Title>4100</Title><MacOS9Action>2</MacOS9Action>"
             "<MacOS9Edit1>4100</MacOS9Edit1><MacOSXAction>3</MacOSXAction><MacOSXEdit4>4100</MacOSXEdit4>"
             "<WindowsAction>4</WindowsAction><WindowsEdit1>4100</WindowsEdit1><LinuxAction>5</LinuxAction>"
             "<LinuxEdit1>4100</LinuxEdit1></Action></Actions>"
             "<Tables Count=\"1\"><Table><Title>4100</Title><Rows Count=\"1\"><Row><Columns Count=\"1\"><Column>"
             "<Text>4100</Text></Column></Columns></Row></Rows></Table></Tables>"
             "<PreCompiledIndexMacOS9>4100</PreCompiledIndexMacOS9>"
             "<PreCompiledIndexWindows>4100</PreCompiledIndexWindows></Tobrinel>";
}

// Reads one body under versions 1 to 4 and checks which fields turn "4100" into A. The fields fall
// into three groups that changed their storage at different versions, and each group has one
// expected value in the table.
TEST(HelpFileVersions, EachVersionDecodesItsFieldsByItsOwnEncodings)
{
    const QString A = QStringLiteral("A"), hex = QStringLiteral("4100");
    struct Case {
        int version;
        QString early;        // titles, bodies, links, index words
        std::string narrowed; // topic conditions, condition names
        QString late;         // custom titles, table titles, cells, actions, the Windows index
    };
    // Version 3 is the mixed case: a topic title reads as A, while a topic condition and a table
    // title stay "4100". In version 4 the three groups are all decoded.
    const Case cases[] = {
        {1, hex, "4100", hex},
        {2, hex, "4100", hex},
        {3, A, "4100", hex},
        {4, A, "A", A},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        auto doc = freshDocument();
        // A full Read is expected even for versions 1 and 2, whose plain texts consist of hex
        // digits here. Four digits are too few for the reader to take them as texts of a later
        // version.
        ASSERT_EQ(ReadHelpText(*doc, versionedFile(c.version)), HelpReadOutcome::Read);
        EXPECT_EQ(doc->Version, c.version);
        const TopicRec &topic = doc->TopicArray[1];
        EXPECT_EQ(topic.Title, c.early);
        EXPECT_EQ(topic.Body, c.early);
        EXPECT_EQ(topic.TopicLinks[1].MatchingWord, c.early);
        EXPECT_EQ(topic.TopicLinks[1].TopicTitle, c.early);
        EXPECT_EQ(topic.Keywords[1], c.early);
        EXPECT_EQ(doc->GlobalLinksArray[1].MatchingWord, c.early);
        EXPECT_EQ(topic.Condition, c.narrowed);
        EXPECT_EQ(doc->ConditionalNameArray[1], c.narrowed);
        EXPECT_EQ(doc->CustomTitles, c.late);
        EXPECT_EQ(doc->TableArray[1].Title, c.late);
        EXPECT_EQ(doc->TableArray[1].Rows[1].Columns[1].Text, c.late);
        EXPECT_EQ(doc->PreCompiledIndexWindows.text, c.late);
        const ActionRec &action = doc->ActionArray[1];
        EXPECT_EQ(action.Title, c.late);
        EXPECT_EQ(action.MacOSXEdit4, c.late);
        EXPECT_EQ(action.WindowsEdit1, c.late);
        // Numbers are stored alike in the four versions, so these two have no column in the table.
        EXPECT_EQ(action.MacOSXAction, 3);
        EXPECT_EQ(action.WindowsAction, 4);
        // Plain in every version: IDs and font names; hex in every version: the old indexes.
        EXPECT_EQ(topic.ID, "4100");
        EXPECT_EQ(doc->WindowsFont, "4100");
        EXPECT_EQ(doc->PreCompiledIndexMacOS9.text, A);
        // Version 4 files are read for this program's platform and Mac OS X only.
        if (c.version == 4) {
            EXPECT_EQ(action.MacOS9Action, 0);
            EXPECT_TRUE(action.MacOS9Edit1.isEmpty());
            EXPECT_EQ(action.LinuxAction, 0);
            EXPECT_TRUE(action.LinuxEdit1.isEmpty());
        } else {
            EXPECT_EQ(action.MacOS9Action, 2);
            EXPECT_EQ(action.MacOS9Edit1, c.late);
            EXPECT_EQ(action.LinuxAction, 5);
            EXPECT_EQ(action.LinuxEdit1, c.late);
        }
    }
}

// A count that disagrees with the list's children shows what the count says, and the document is
// read in part: a save would drop the children beyond the count for good.
TEST(HelpFileCounts, CountAttributesThatDisagreeWithTheChildren)
{
    // Its title is A. The topic beyond the count below has the title C, stored as "4300", so a
    // search can tell whether it was written.
    const std::string topic = "<Topic><Title>4100</Title></Topic>";
    {
        // More children than the count: every record is filled, the count decides what shows.
        auto doc = freshDocument();
        ASSERT_EQ(ReadHelpText(*doc, "<Tobrinel><General><Version>4</Version></General><Topics Count=\"2\">" + topic
                                         + topic + "<Topic><Title>4300</Title></Topic></Topics></Tobrinel>"),
                  HelpReadOutcome::ReadInPart);
        EXPECT_EQ(doc->TopicCount, 2);
        // The third record is filled although TopicCount is 2. Code that walks the topics has to
        // stop at the count and cannot take a filled record as a sign that it belongs to the
        // document.
        EXPECT_EQ(doc->TopicArray[3].Title, QStringLiteral("C"));
        EXPECT_EQ(treeText(*doc).find("4300"), std::string::npos) << "only the counted topics are written";
    }
    {
        // Fewer children than the count: the missing records are empty, never a previous document's.
        auto doc = freshDocument();
        doc->TopicArray[4].Title = QStringLiteral("stale");
        // The order matters: the stale title is set first and the reset follows, as when a
        // document is used again. The list has one child for a count of 5, so nothing read from
        // the text would overwrite record 4.
        ResetHelpDocument(*doc);
        ASSERT_EQ(ReadHelpText(*doc, "<Tobrinel><General><Version>4</Version></General><Topics Count=\"5\">" + topic
                                         + "</Topics></Tobrinel>"),
                  HelpReadOutcome::ReadInPart);
        EXPECT_EQ(doc->TopicCount, 5);
        EXPECT_TRUE(doc->TopicArray[4].Title.isEmpty());
    }
    {
        // A local list's count marks its end, a full list has none; a negative count reads as none
        // and is named.
        std::string links;
        // Fifty links fill the list to its capacity and leave no free entry to mark the end, so
        // the length function has to stop at the capacity by itself.
        for (int k = 1; k <= 50; ++k)
            links += "<TopicLink><MatchingWord>4100</MatchingWord></TopicLink>";
        auto doc = freshDocument();
        ASSERT_EQ(ReadHelpText(*doc, "<Tobrinel><General><Version>4</Version></General><Topics Count=\"-1\">"
                                     "<Topic><TopicLinks Count=\"50\">"
                                         + links
                                         + "</TopicLinks><Keywords Count=\"2\"><Keyword>4100</Keyword></Keywords>"
                                           "</Topic></Topics></Tobrinel>"),
                  HelpReadOutcome::ReadInPart);
        EXPECT_TRUE(doc->ReadInPartMessage.contains(QStringLiteral("count of -1")))
            << doc->ReadInPartMessage.toStdString();
        // The topic count falls to 0, yet the topic itself was read into record 1, which is why
        // its lists can be measured below.
        EXPECT_EQ(doc->TopicCount, 0);
        EXPECT_EQ(TopicLinkListLength(doc->TopicArray[1]), 50);
        // The keyword list claims 2 but holds 1, and the length follows what is there.
        EXPECT_EQ(KeywordListLength(doc->TopicArray[1]), 1);
    }
}

// One file that cannot be read whole, with a piece of the message it has to cause. The text is the
// complete file content, so it may also be no XML at all or empty.
struct PartialCase {
    const char *what;
    std::string text;
    const char *message; // a piece of what the user is told
};

// Takes the stated count and the real number of children separately so that the two can disagree:
// topics(5, 1) says five and holds one. The text in inside is repeated in each topic as raw XML.
std::string topics(int count, int children, const std::string &inside = "<Title>4100</Title>")
{
    std::string text = "<Topics Count=\"" + std::to_string(count) + "\">";
    for (int k = 0; k < children; ++k)
        text += "<Topic>" + inside + "</Topic>";
    return text + "</Topics>";
}

// Wraps the sections in a version 4 head, so the texts passed in have to be in hex unless the case
// is about a text that is not.
std::string helpFile(const std::string &inside)
{
    return "<Tobrinel><General><Version>4</Version></General>" + inside + "</Tobrinel>";
}

std::vector<PartialCase> partialCases()
{
    std::string manyLinks, manyCells;
    // One more than a topic can hold, just as the 11 cells below are one more than a table row can
    // hold.
    for (int k = 0; k < 51; ++k)
        manyLinks += "<TopicLink><MatchingWord>4100</MatchingWord></TopicLink>";
    for (int k = 0; k < 11; ++k)
        manyCells += "<Column><Text>4100</Text></Column>";
    // Two cases rest on numbers. The damaged picture is 2 by 1 and needs 12 digits, but "F[13]"
    // unpacks to 13. The file cut at 80 characters has 67 up to the end of the Topics start tag
    // and 74 after "<Topic>", so it ends with "<Title" and lacks the closing bracket. A change to
    // the text that helpFile or topics makes moves that cut.
    return {
        {"topics over capacity", helpFile(topics(2501, 2501)), "more topics than the 2500"},
        {"a count over capacity", helpFile(topics(3000, 1)), "more topics than the 2500"},
        {"links over capacity", helpFile(topics(1, 1, "<TopicLinks Count=\"51\">" + manyLinks + "</TopicLinks>")),
         "more links in one topic than the 50"},
        {"cells over capacity",
         helpFile("<Tables Count=\"1\"><Table><Rows Count=\"1\"><Row><Columns Count=\"11\">" + manyCells
                  + "</Columns></Row></Rows></Table></Tables>"),
         "more cells in a table row than the 10"},
        {"a number that is not one", helpFile(topics(2, 1) + "<Topics Count=\"x\"/>"), "\"x\" in Topics Count"},
        {"a level that is not a number", helpFile(topics(2, 2, "<Title>4100</Title><Level>one</Level>")),
         "\"one\" in Level is not a valid integer value"},
        {"a picture numbered outside the table",
         "<Tobrinel><General><Version>4</Version><Images Count=\"1\"><Image ID=\"501\" X=\"1\" Y=\"1\" "
         "Background=\"false\">FFFFFF</Image></Images></General></Tobrinel>",
         "outside 1 to 500"},
        {"a damaged picture",
         "<Tobrinel><General><Version>4</Version><Images Count=\"1\"><Image ID=\"2\" X=\"2\" Y=\"1\" "
         "Background=\"false\">F[13]</Image></Images></General></Tobrinel>",
         "Picture 2 could not be read"},
        {"a text that is no hex", helpFile(topics(1, 1, "<Title>Hello</Title>")), "not in hexadecimal digits"},
        {"no help document", "<Other><Topics Count=\"1\"/></Other>", "holds no help document"},
        {"not XML at all", "Tobrinel, but no XML", "holds no help document"},
        {"an empty file", "", "holds no help document"},
        {"a negative count", helpFile(topics(-5, 2)), "count of -5, which is no count"},
        {"a negative count of a local list", helpFile(topics(1, 1, "<Keywords Count=\"-5\"/>")),
         "count of -5, which is no count"},
        {"more children than the count", helpFile(topics(2, 3)), "holds more topics than its count of 2"},
        {"fewer children than the count", helpFile(topics(5, 1)), "counts 5 topics but holds 1"},
        {"fewer rows than the count",
         helpFile("<Tables Count=\"1\"><Table><Rows Count=\"3\"><Row/></Rows></Table></Tables>"),
         "counts 3 rows but holds 1"},
        {"version 0", "<Tobrinel><General><Version>0</Version></General></Tobrinel>", "gives its version as 0"},
        {"version -4", "<Tobrinel><General><Version>-4</Version></General></Tobrinel>", "gives its version as -4"},
        {"a newer version", "<Tobrinel><General><Version>9999</Version></General></Tobrinel>",
         "gives its version as 9999"},
        // A version word of 1 or 2 over a Version 4 body: texts that read as hexadecimal digits.
        {"version 1 over a version 4 body",
         "<Tobrinel><General><Version>1</Version></General>" + topics(1, 1, "<Title>5100750069006300</Title>")
             + "</Tobrinel>",
         "gives its version as 1, but its texts are stored in hexadecimal digits"},
        {"version 2 over a version 4 body",
         "<Tobrinel><General><Version>2</Version></General>" + topics(1, 1, "<Body>5100750069006300</Body>")
             + "</Tobrinel>",
         "gives its version as 2, but its texts are stored in hexadecimal digits"},
        {"cut off inside an element", helpFile(topics(2, 2)).substr(0, 80), "cut off"},
        {"cut off after the root's start", "<Tobrinel>\r\n", "cut off"},
    };
}

// Takes each case through a real file: the read has to fill both the document's flag and the
// global message, and an automatic save afterwards has to refuse. Without that refusal, a save the
// user did not ask for would replace the file with the part that could be read.
TEST_F(HelpFileFixture, PartialReadsAreMarkedReportedAndNotSavedAutomatically)
{
    for (const PartialCase &c : partialCases()) {
        SCOPED_TRACE(c.what);
        const QString file = path(QStringLiteral("Partial.tbnl"));
        putFile(file, c.text);
        auto doc = freshDocument();
        doc->FileName = file;
        // Cleared for each case, so that the code checked below comes from this read and not from
        // the one before.
        HelpError = 0;
        EXPECT_EQ(ReadHelpFile(*doc), HelpReadOutcome::ReadInPart);
        EXPECT_TRUE(doc->ReadInPart);
        EXPECT_EQ(HelpError, kHelpCustomMessage);
        EXPECT_TRUE(HelpCustomMessage.contains(QString::fromUtf8(c.message))) << HelpCustomMessage.toStdString();
        EXPECT_TRUE(HelpCustomMessage.contains(QStringLiteral("only in part")));
        EXPECT_EQ(WriteHelpFile(*doc, {HelpSaveKind::Automatic}), HelpSaveOutcome::NotWritten);
        EXPECT_EQ(fileBytes(file), c.text) << "the file is left as it was";
    }
}

// A version this program does not know cannot say how texts are stored: they are read as the
// current version stores them, and a text in another form is named as it is met.
TEST(HelpFileVersions, AnUnknownVersionIsReadAsTheCurrentOneAndSaysSo)
{
    const std::string welcome = tbnl::WideToHex(QStringLiteral("Welcome"));
    // 65540 is 65536 + 4, so it would pass for version 4 if the number were cut to 16 bits. "four"
    // is no number at all. The message has to quote the word as the file gives it.
    for (const char *version : {"0", "-4", "9999", "65540", "four"}) {
        SCOPED_TRACE(version);
        auto doc = freshDocument();
        ASSERT_EQ(ReadHelpText(*doc, std::string("<Tobrinel><General><Version>") + version
                                         + "</Version></General><Topics Count=\"1\"><Topic><Title>" + welcome
                                         + "</Title></Topic></Topics></Tobrinel>"),
                  HelpReadOutcome::ReadInPart);
        EXPECT_EQ(doc->TopicArray[1].Title, QStringLiteral("Welcome"));
        EXPECT_EQ(doc->Version, kHelpFileVersion);
        EXPECT_TRUE(doc->ReadInPartMessage.contains(QStringLiteral("version as ") + QLatin1String(version)))
            << doc->ReadInPartMessage.toStdString();
    }
}

// An older version's word over the texts of a later version (the word changed, or a body put
// under an older head): the texts are read as the version that stores them so, and the document
// is read in part with the reason, so that no save the author did not ask for writes it over. The
// author's own save then stores the texts themselves. Plain texts of an older version that only
// look like digits in places stay as they are.
TEST_F(HelpFileFixture, AnOlderVersionWordOverLaterTextsIsReadAsTheLaterVersionAndSaysSo)
{
    auto whole = freshDocument();
    whole->FileName = path(QStringLiteral("Whole.tbnl"));
    // No revision copies are wanted in these saves, which keeps the folder to the files the test
    // names.
    whole->SaveRevisions = false;
    whole->TopicCount = 2;
    whole->TopicArray[1].Title = QStringLiteral("Quick start");
    whole->TopicArray[1].Body = QStringLiteral("Open the <b>orders</b> window.");
    whole->TopicArray[2].Title = QStringLiteral("Caf\u00e9 orders");
    whole->TopicArray[2].Keywords[1] = QStringLiteral("caf\u00e9");
    // The table is needed for version 3. That version already stores topic titles and bodies in
    // hex, so under its word they prove nothing, while a table title in hex shows that the texts
    // belong to version 4.
    whole->TableCount = 1;
    InitTable(whole->TableArray[1], 1, 1, 1);
    whole->TableArray[1].Title = QStringLiteral("Prices");
    whole->TableArray[1].Rows[1].Columns[1].Text = QStringLiteral("Price");
    ASSERT_EQ(WriteHelpFile(*whole), HelpSaveOutcome::Saved);
    const std::string body = fileBytes(whole->FileName);
    // The replacement below relies on this element: with no match, find gives npos and replace
    // throws.
    ASSERT_NE(body.find("<Version>4</Version>"), std::string::npos);
    for (const char *version : {"1", "2", "3"}) {
        SCOPED_TRACE(version);
        std::string text = body;
        // The 20 is the length of "<Version>4</Version>": 9 for the start tag, 1 for the digit and
        // 10 for the end tag.
        text.replace(text.find("<Version>4</Version>"), 20, std::string("<Version>") + version + "</Version>");
        const QString file = path(QStringLiteral("Older.tbnl"));
        putFile(file, text);
        auto doc = freshDocument();
        doc->FileName = file;
        EXPECT_EQ(ReadHelpFile(*doc), HelpReadOutcome::ReadInPart);
        EXPECT_TRUE(doc->ReadInPartMessage.contains(QStringLiteral("gives its version as %1, but its texts are "
                                                                   "stored in hexadecimal digits, as Version 4")
                                                        .arg(QLatin1String(version))))
            << doc->ReadInPartMessage.toStdString();
        // The document takes the current version and not the word in the file, which keeps later
        // code from treating its texts as those of an older version.
        EXPECT_EQ(doc->Version, kHelpFileVersion);
        EXPECT_EQ(doc->TopicArray[1].Title, QStringLiteral("Quick start"));
        EXPECT_EQ(doc->TopicArray[1].Body, QStringLiteral("Open the <b>orders</b> window."));
        EXPECT_EQ(doc->TopicArray[2].Keywords[1], QStringLiteral("caf\u00e9"));
        EXPECT_EQ(doc->TableArray[1].Title, QStringLiteral("Prices"));
        EXPECT_EQ(doc->TableArray[1].Rows[1].Columns[1].Text, QStringLiteral("Price"));
        EXPECT_EQ(WriteHelpFile(*doc, {HelpSaveKind::Automatic}), HelpSaveOutcome::NotWritten);
        EXPECT_EQ(fileBytes(file), text) << "the file is left as it was";
        // Saved by the author: the texts, not their digits.
        doc->SaveRevisions = false;
        // Saving without options is allowed for a document read in part, unlike the automatic save
        // above. Reading the result gives a full Read, so neither the old version word nor the
        // partial state survives in the file.
        ASSERT_EQ(WriteHelpFile(*doc), HelpSaveOutcome::Saved);
        auto back = freshDocument();
        back->FileName = file;
        EXPECT_EQ(ReadHelpFile(*back), HelpReadOutcome::Read);
        EXPECT_EQ(back->TopicArray[2].Title, QStringLiteral("Caf\u00e9 orders"));
        EXPECT_EQ(back->TableArray[1].Rows[1].Columns[1].Text, QStringLiteral("Price"));
    }
    // Plain texts of Version 2 that are digits only in part, or too short to be a text of two
    // characters, read as they stand.
    auto plain = freshDocument();
    // "CAFE" has hex digits only but just four of them, the body has digits in the middle of
    // words, and "41004200" has eight. None of them is enough to overrule the version word,
    // whereas the 16 digits of "5100750069006300" in the partial cases are.
    ASSERT_EQ(ReadHelpText(*plain, "<Tobrinel><General><Version>2</Version></General><Topics Count=\"2\"><Topic>"
                                   "<Title>CAFE</Title><Body>Open the 4100 window</Body></Topic><Topic><Title>"
                                   "41004200</Title></Topic></Topics></Tobrinel>"),
              HelpReadOutcome::Read);
    EXPECT_EQ(plain->TopicArray[1].Title, QStringLiteral("CAFE"));
    EXPECT_EQ(plain->TopicArray[2].Title, QStringLiteral("41004200"));
    EXPECT_EQ(plain->Version, 2);
}

TEST_F(HelpFileFixture, WhatWasReadAroundAConversionErrorStays)
{
    auto doc = freshDocument();
    // Puts a bad number in the middle of the file. The action's title comes before it and the
    // tables after it, so the checks show that neither is lost. WindowsAction keeps its default of
    // 0.
    ASSERT_EQ(ReadHelpText(*doc, helpFile(topics(3, 1)
                                          + "<Actions Count=\"1\"><Action><Title>4200</Title>"
                                            "<WindowsAction>x</WindowsAction></Action></Actions>"
                                            "<Tables Count=\"1\"/>")),
              HelpReadOutcome::ReadInPart);
    EXPECT_EQ(doc->TopicCount, 3);
    EXPECT_EQ(doc->TopicArray[1].Title, QStringLiteral("A"));
    EXPECT_EQ(doc->ActionArray[1].Title, QStringLiteral("B"));
    EXPECT_EQ(doc->ActionArray[1].WindowsAction, 0);
    EXPECT_EQ(doc->TableCount, 1) << "reading goes on after the damaged action";
}

// Pairs a change in the written text with the loss it should cause. The loss is a function applied
// to an undamaged document, which then is the expected result.
struct DamageCase {
    const char *what;
    const char *written;                      // the first occurrence of this in the written document...
    const char *damaged;                      // ...becomes this
    std::function<void(HelpDocument &)> lost; // what the damage costs, done on the original
    const char *message;
};

// A damaged number in a written document loses the element it is in and nothing else: every section
// after it (actions, tables, custom styles, buttons, indexes) reads back as written.
TEST_F(HelpFileFixture, ADamagedNumberLosesOnlyTheElementHoldingIt)
{
    // What is lost depends on where the number sits. A bad level costs that one value, so the
    // topic stays at level 0, but a bad topic count costs the whole Topics element and leaves
    // TopicCount at 0.
    const DamageCase cases[] = {
        {"a topic's level", "<Level>1</Level>", "<Level>one</Level>",
         [](HelpDocument &d) { d.TopicArray[2].Level = 0; }, "\"one\" in Level"},
        {"a topic's link count", "<TopicLinks Count=\"1\">", "<TopicLinks Count=\"1x\">",
         [](HelpDocument &d) { d.TopicArray[1].TopicLinks[1] = {}; }, "\"1x\" in TopicLinks Count"},
        {"the topic count", "<Topics Count=\"2\">", "<Topics Count=\"two\">", [](HelpDocument &d) { d.TopicCount = 0; },
         "The Topics element holding it was left out"},
        {"a picture's number", "<Image ID=\"1\"", "<Image ID=\"#1\"",
         [](HelpDocument &d) { d.ImagePixelStringArray[1].clear(); }, "\"#1\" in an image ID"},
        {"a setting", "<WindowTop>159</WindowTop>", "<WindowTop>1 59</WindowTop>",
         [](HelpDocument &d) { d.WindowTop = freshDocument()->WindowTop; }, "\"1 59\" in WindowTop"},
        {"a cell", "<CellMarginRight>3</CellMarginRight>", "<CellMarginRight>3.</CellMarginRight>",
         [](HelpDocument &d) {
             d.TableArray[1].Rows[1].Columns[2].CellMarginRight =
                 freshDocument()->TableArray[1].Rows[1].Columns[2].CellMarginRight;
         },
         "\"3.\" in CellMarginRight"},
    };
    // One intact text serves as the source for the cases, and each of them damages its own copy,
    // so the damage does not add up.
    const std::string written = treeText(*smallDocument());
    for (const DamageCase &c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = written;
        const std::size_t at = text.find(c.written);
        // A literal that is no longer in the text stops the test here instead of letting replace
        // throw.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(c.written).size(), c.damaged);

        auto back = freshDocument();
        HelpError = 0;
        ASSERT_EQ(ReadHelpText(*back, text), HelpReadOutcome::ReadInPart);
        EXPECT_TRUE(back->ReadInPartMessage.contains(QString::fromUtf8(c.message)))
            << back->ReadInPartMessage.toStdString();
        auto expected = smallDocument();
        c.lost(*expected);
        // A picture that was read is now unpacked, so it gets the expected packed form before the
        // comparison. An empty one is left alone, because in the case of the bad picture number
        // its absence is what has to be compared.
        if (!back->ImagePixelStringArray[1].empty())
            back->ImagePixelStringArray[1] = expected->ImagePixelStringArray[1]; // kept unpacked once decoded
        EXPECT_EQ(treeText(*back), treeText(*expected));
    }
}

TEST_F(HelpFileFixture, ADocumentReadInPartIsSavedWhenTheUserAsks)
{
    const QString file = path(QStringLiteral("Asked.tbnl"));
    putFile(file, helpFile(topics(3000, 2)));
    auto doc = freshDocument();
    doc->FileName = file;
    doc->SaveRevisions = false;
    ASSERT_EQ(ReadHelpFile(*doc), HelpReadOutcome::ReadInPart);
    // The stated 3000 is cut to the capacity, although the file holds two topics.
    EXPECT_EQ(doc->TopicCount, kMaxTopics);
    // Brings the count back to the two topics that exist, so the save does not write thousands of
    // empty ones.
    doc->TopicCount = 2;
    ASSERT_EQ(WriteHelpFile(*doc, {HelpSaveKind::Requested}), HelpSaveOutcome::Saved);
    // A successful save clears the partial state, since file and document now agree. That is why
    // the automatic save on the next line goes through.
    EXPECT_FALSE(doc->ReadInPart);
    EXPECT_EQ(WriteHelpFile(*doc, {HelpSaveKind::Automatic}), HelpSaveOutcome::Saved);
}

TEST_F(HelpFileFixture, AMissingFileLeavesTheResetModel)
{
    auto doc = freshDocument();
    doc->FileName = path(QStringLiteral("Nowhere.tbnl"));
    // A missing file is an outcome of its own and not an error: no message is set, and the
    // document can be used as a new one.
    EXPECT_EQ(ReadHelpFile(*doc), HelpReadOutcome::Missing);
    EXPECT_FALSE(doc->ReadInPart);
    EXPECT_EQ(doc->TopicCount, 0);
    EXPECT_EQ(HelpError, 0);
}

// Follows the revision number through three saves. A save with copies first keeps the old file
// under the number in memory, writes that number into the new file and then raises it. Starting
// from 5, the first save makes copy 5 and the second makes copy 6, which leaves 7 in memory but 6
// in the file.
TEST_F(HelpFileFixture, RevisionCopiesOverTwoSavesAndAfterReadingAgain)
{
    const QString file = path(QStringLiteral("Guide.tbnl"));
    auto original = smallDocument();
    original->Revision = 5;
    original->SaveRevisions = false;
    original->FileName = file;
    ASSERT_EQ(WriteHelpFile(*original), HelpSaveOutcome::Saved);
    const std::string asRead = fileBytes(file);
    EXPECT_FALSE(QFileInfo::exists(RevisionFolder(file))) << "no copies while the document asks for none";

    auto doc = freshDocument();
    doc->FileName = file;
    ASSERT_EQ(ReadHelpFile(*doc), HelpReadOutcome::Read);
    ASSERT_EQ(doc->Revision, 5);
    doc->SaveRevisions = true;
    doc->TopicArray[1].Title = QStringLiteral("First save");
    ASSERT_EQ(WriteHelpFile(*doc), HelpSaveOutcome::Saved);
    const std::string firstSave = fileBytes(file);
    doc->TopicArray[1].Title = QStringLiteral("Second save");
    ASSERT_EQ(WriteHelpFile(*doc), HelpSaveOutcome::Saved);
    const std::string secondSave = fileBytes(file);

    EXPECT_EQ(RevisionCopyPath(file, 5), dir.path() + QStringLiteral("/Revisions/Guide.tbnl#5"));
    EXPECT_EQ(fileBytes(RevisionCopyPath(file, 5)), asRead);
    EXPECT_EQ(fileBytes(RevisionCopyPath(file, 6)), firstSave);
    EXPECT_EQ(doc->Revision, 7);

    // Read again: the file holds 6, whose copy exists; the old file goes under the next free number.
    auto again = freshDocument();
    again->FileName = file;
    ASSERT_EQ(ReadHelpFile(*again), HelpReadOutcome::Read);
    ASSERT_EQ(again->Revision, 6);
    // Number 6 is taken by the copy made in the second save, so the file on disk, which is the
    // result of that save, goes to 7.
    ASSERT_EQ(WriteHelpFile(*again), HelpSaveOutcome::Saved);
    EXPECT_EQ(fileBytes(RevisionCopyPath(file, 6)), firstSave) << "an existing copy is never replaced";
    EXPECT_EQ(fileBytes(RevisionCopyPath(file, 7)), secondSave);
}

TEST_F(HelpFileFixture, AFailedSaveKeepsTheOldFileAndSaysSo)
{
    const QString file = path(QStringLiteral("Kept.tbnl"));
    auto doc = smallDocument();
    doc->FileName = file;
    doc->SaveRevisions = false;
    ASSERT_EQ(WriteHelpFile(*doc), HelpSaveOutcome::Saved);
    const std::string before = fileBytes(file);
    // At four digits a character, this body takes 80000 digits in the file, far beyond the 4096
    // and 1000 that two of the cases allow, so the write has to break off part-way.
    doc->TopicArray[1].Body = QString(20000, QLatin1Char('x'));
    const std::int32_t revision = doc->Revision;

    // The arrange function brings about one way of failing and undo takes it away again. The
    // revisions flag is set for the case that fails while making a copy, since the revision folder
    // is not needed otherwise.
    struct Case {
        const char *what;
        std::function<void()> arrange;
        std::function<void()> undo;
        bool revisions;
        const char *message;
    };
    // Declared outside the table because two lambdas share it: one creates the limit and the other
    // releases it, with the save in between.
    std::unique_ptr<qvtest::ScopedFileSizeLimit> limit;
    const QString revisionsFolder = RevisionFolder(file);
    const Case cases[] = {
        {"a full disk", [&] { limit = std::make_unique<qvtest::ScopedFileSizeLimit>(4096); }, [&] { limit.reset(); },
         false, "could not be saved"},
        {"a disk that does not take the data", [] { platform::setDiskFlushForTest([](int) { return false; }); },
         [] { platform::setDiskFlushForTest({}); }, false, "could not be saved"},
        {"a disk that fills up part-way", [] { platform::setDiskRoomForTest(1000); },
         [] { platform::setDiskRoomForTest(-1); }, false, "is full"},
        {"a revision folder that cannot be made",
         [&] { putFile(revisionsFolder, "a file where the folder should be"); },
         [&] { QFile::remove(revisionsFolder); }, true, "revision copies could not be made"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        HelpError = 0;
        doc->SaveRevisions = c.revisions;
        c.arrange();
        const HelpSaveOutcome outcome = WriteHelpFile(*doc);
        // Comes before the checks so that the condition is gone whatever they find, and so that
        // neither they nor the next case run under it.
        c.undo();
        EXPECT_EQ(outcome, HelpSaveOutcome::Failed);
        EXPECT_EQ(HelpError, kHelpCustomMessage);
        EXPECT_TRUE(HelpCustomMessage.contains(QString::fromUtf8(c.message))) << HelpCustomMessage.toStdString();
        EXPECT_EQ(fileBytes(file), before);
        // The number is raised only by a save that succeeds. If a failed one moved it, the next
        // copy would skip a number.
        EXPECT_EQ(doc->Revision, revision);
    }
    QDir folder(dir.path());
    // The one file is the saved document. The file that blocked the revision folder has been
    // removed by its undo function.
    EXPECT_EQ(folder.entryList(QDir::Files).size(), 1) << "no temporary file is left behind";
}

// Damage to one text of a Version 4 body under the version word of 1, 2 or 3: the texts are still
// read as the version that stores them, the damaged one is named, and the document is read in
// part, so that no save the author did not ask for writes the digits over the texts. The action
// editor's list of another document's titles reads the word the same way.
TEST_F(HelpFileFixture, AnOlderVersionWordOverDamagedLaterTextsIsReadInPartAndLeftAlone)
{
    auto whole = freshDocument();
    whole->FileName = path(QStringLiteral("Whole.tbnl"));
    whole->SaveRevisions = false;
    whole->TopicCount = 3;
    whole->TopicArray[1].Title = QStringLiteral("Quick start");
    whole->TopicArray[1].Body = QStringLiteral("Open the <b>orders</b> window.");
    whole->TopicArray[2].Title = QStringLiteral("Caf\u00e9 orders");
    whole->TopicArray[3].Title = QStringLiteral("Damaged title");
    whole->TableCount = 1;
    InitTable(whole->TableArray[1], 1, 1, 1);
    whole->TableArray[1].Title = QStringLiteral("Prices");
    whole->TableArray[1].Rows[1].Columns[1].Text = QStringLiteral("Damaged cell");
    ASSERT_EQ(WriteHelpFile(*whole), HelpSaveOutcome::Saved);
    const std::string body = fileBytes(whole->FileName);
    // These have to match what the writer stores, so they are made with the same encoding. The
    // title has 13 characters and 52 digits, the cell text 12 characters and 48 digits.
    const std::string title = tbnl::WideToHex(QStringLiteral("Damaged title"));
    const std::string cell = tbnl::WideToHex(QStringLiteral("Damaged cell"));
    // Makes sure that both targets are in the file as spelled here, because the loop below
    // replaces them without checking the position.
    ASSERT_NE(body.find("<Title>" + title + "</Title>"), std::string::npos);
    ASSERT_NE(body.find("<Text>" + cell + "</Text>"), std::string::npos);

    // The first two kinds break the digits themselves: G replaces the ninth digit of the text, and
    // a blank is put in after the sixth. The other two keep valid digits but leave an incomplete
    // last group, so 52 digits become 51 or 50.
    const struct {
        const char *kind;
        std::function<std::string(const std::string &)> damage;
        const char *named; // what the message says of the damaged text
    } damages[] = {
        {"a stray letter", [](const std::string &t) { return t.substr(0, 8) + "G" + t.substr(9); },
         "not in hexadecimal digits"},
        {"a blank", [](const std::string &t) { return t.substr(0, 6) + " " + t.substr(6); },
         "not in hexadecimal digits"},
        {"cut by one digit", [](const std::string &t) { return t.substr(0, t.size() - 1); },
         "ends in the middle of a character"},
        {"cut by two digits", [](const std::string &t) { return t.substr(0, t.size() - 2); },
         "ends in the middle of a character"},
    };
    const struct {
        const char *where;
        const std::string *text;
        const char *tag;
    } places[] = {{"a topic title", &title, "Title"}, {"a cell text", &cell, "Text"}};

    // Runs the 3 versions, 4 kinds of damage and 2 places in full, 24 files in all. One damaged
    // text must not hide the evidence in the others: with the cell damaged, the table title
    // "Prices" is still whole.
    for (const char *version : {"1", "2", "3"}) {
        for (const auto &damage : damages) {
            for (const auto &place : places) {
                SCOPED_TRACE(std::string("version ") + version + ", " + damage.kind + " in " + place.where);
                std::string text = body;
                text.replace(text.find("<Version>4</Version>"), 20, std::string("<Version>") + version + "</Version>");
                const std::string element = std::string("<") + place.tag + ">" + *place.text + "</" + place.tag + ">";
                text.replace(text.find(element), element.size(),
                             std::string("<") + place.tag + ">" + damage.damage(*place.text) + "</" + place.tag + ">");
                const QString file = path(QStringLiteral("Damaged.tbnl"));
                putFile(file, text);

                auto doc = freshDocument();
                doc->FileName = file;
                doc->SaveRevisions = false;
                EXPECT_EQ(ReadHelpFile(*doc), HelpReadOutcome::ReadInPart);
                EXPECT_TRUE(doc->ReadInPartMessage.contains(QStringLiteral("gives its version as %1, but its texts "
                                                                           "are stored in hexadecimal digits")
                                                                .arg(QLatin1String(version))))
                    << doc->ReadInPartMessage.toStdString();
                EXPECT_TRUE(doc->ReadInPartMessage.contains(QLatin1String(damage.named)))
                    << doc->ReadInPartMessage.toStdString();
                EXPECT_EQ(doc->TopicArray[1].Title, QStringLiteral("Quick start"));
                EXPECT_EQ(doc->TopicArray[1].Body, QStringLiteral("Open the <b>orders</b> window."));
                EXPECT_EQ(doc->TopicArray[2].Title, QStringLiteral("Caf\u00e9 orders"));
                EXPECT_EQ(doc->TableArray[1].Title, QStringLiteral("Prices"));
                // Has to be tried before the requested save further down, which succeeds and so
                // ends the partial state.
                EXPECT_EQ(WriteHelpFile(*doc, {HelpSaveKind::Automatic}), HelpSaveOutcome::NotWritten);
                EXPECT_EQ(fileBytes(file), text) << "the file is left as it was";

                // Reads the same damaged file by another route. The list starts at 0, so titles[0]
                // is the title of TopicArray[1]. The damaged third title still takes its place in
                // the list, which keeps the size at 3.
                const QStringList titles = ExternalHelpTitles(file);
                ASSERT_EQ(titles.size(), 3);
                EXPECT_EQ(titles[0], QStringLiteral("Quick start"));
                EXPECT_EQ(titles[1], QStringLiteral("Caf\u00e9 orders"));

                // The author's own save writes the texts, not their digits.
                ASSERT_EQ(WriteHelpFile(*doc, {HelpSaveKind::Requested}), HelpSaveOutcome::Saved);
                auto back = freshDocument();
                back->FileName = file;
                EXPECT_EQ(ReadHelpFile(*back), HelpReadOutcome::Read);
                EXPECT_EQ(back->TopicArray[2].Title, QStringLiteral("Caf\u00e9 orders"));
                // If the digits had been taken for the texts themselves, each of them would be
                // encoded again and the stored texts would grow fourfold. A quarter more than the
                // original leaves room for small differences but not for that.
                EXPECT_LT(fileBytes(file).size(), body.size() * 5 / 4) << "no texts written as their digits";
            }
        }
    }
}

// A text of Version 4 cut by one or two digits has lost its last character: read in part, with the
// message, and not saved over by itself.
TEST_F(HelpFileFixture, AVersion4TextCutInsideACharacterIsReadInPart)
{
    // Six characters give 24 digits. Cutting 1, 2 or 3 leaves 23, 22 or 21, in each case five
    // whole groups of four and a remainder, so the result is "Order" three times and the
    // incomplete group is dropped.
    const std::string title = tbnl::WideToHex(QStringLiteral("Orders"));
    for (const std::size_t cut : {std::size_t(1), std::size_t(2), std::size_t(3)}) {
        SCOPED_TRACE(cut);
        const std::string text = helpFile(topics(1, 1, "<Title>" + title.substr(0, title.size() - cut) + "</Title>"));
        const QString file = path(QStringLiteral("Cut.tbnl"));
        putFile(file, text);
        auto doc = freshDocument();
        doc->FileName = file;
        EXPECT_EQ(ReadHelpFile(*doc), HelpReadOutcome::ReadInPart);
        EXPECT_EQ(doc->TopicArray[1].Title, QStringLiteral("Order"));
        EXPECT_TRUE(doc->ReadInPartMessage.contains(QStringLiteral("ends in the middle of a character")))
            << doc->ReadInPartMessage.toStdString();
        EXPECT_EQ(WriteHelpFile(*doc, {HelpSaveKind::Automatic}), HelpSaveOutcome::NotWritten);
        EXPECT_EQ(fileBytes(file), text);
    }
}

} // namespace helpfiletest
