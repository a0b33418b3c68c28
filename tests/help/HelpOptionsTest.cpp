/*
 * Exercises loading and saving of the help program's options, which live in the global AppOptions
 * and in one small XML file. The tests change the global, save it, reset it and load it again, so
 * that whatever comes back must have passed through the file. Others write damaged or hand-edited
 * bytes first and check which values the loader accepts, when it falls back to the factory values
 * and when it shows a message. The rest cover saves that are skipped or fail, and the list of
 * fonts remembered per document.
 */
#include "help/utilities/HelpMessages.h"
#include "help/utilities/HelpOptions.h"
#include "runtime/messages/QtMessageBoxes.h"
#include "runtime/messages/ScriptedMessageBoxes.h"

#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace helpoptionstest {

// Gives each test its own folder and file path and puts the global options back afterwards, so
// tests can change AppOptions freely and in any order. The file itself is not created: a test that
// needs one saves or writes it first.
struct OptionsFixture : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        saved = AppOptions;
        file = dir.filePath(QStringLiteral("TobrinelRT.ini"));
    }
    void TearDown() override
    {
        AppOptions = saved;
        HelpError = 0;
        HelpCustomMessage.clear();
    }
    // The file is closed on return, so the bytes are on disk before the loader reads them.
    void putFile(const QByteArray &bytes) const
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    // A file that cannot be opened gives the same empty result as an empty file.
    QByteArray fileBytes() const
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    AppOptionsRecType saved;
    QString file;
};

// Compares field by field, with the reading fonts in order. A field added to the record has to be
// added here too, or the round-trip tests would not notice that it gets lost.
bool sameOptions(const AppOptionsRecType &a, const AppOptionsRecType &b)
{
    return a.LastOpenedDocument == b.LastOpenedDocument && a.TextLineEnds == b.TextLineEnds
           && a.XMLLineEnds == b.XMLLineEnds && a.DetectLineEnds == b.DetectLineEnds && a.Verify == b.Verify
           && a.ExcludeAction == b.ExcludeAction && a.ExcludeText == b.ExcludeText
           && a.ExcludePicture == b.ExcludePicture && a.FindTexts == b.FindTexts && a.FindCount == b.FindCount
           && a.ReplaceTexts == b.ReplaceTexts && a.ReplaceCount == b.ReplaceCount
           && a.WholeWordsOnly == b.WholeWordsOnly && a.SearchTitles == b.SearchTitles
           && a.MakerWebAddress == b.MakerWebAddress
           && std::equal(a.ReadingFonts.begin(), a.ReadingFonts.end(), b.ReadingFonts.begin(), b.ReadingFonts.end(),
                         [](const HelpReadingFont &x, const HelpReadingFont &y) {
                             return x.Document == y.Document && x.FontName == y.FontName && x.FontSize == y.FontSize;
                         });
}

TEST(HelpOptionsFactory, DetectWindowsLineEndsAndEveryCheckButTheDeletingOnes)
{
    const AppOptionsRecType factory = FactoryHelpOptions();
    EXPECT_EQ(factory.TextLineEnds, "Windows");
    EXPECT_EQ(factory.XMLLineEnds, "Windows");
    EXPECT_EQ(factory.DetectLineEnds, 1);
    for (int i = 0; i < kHelpVerifySwitchCount; ++i) {
        // The checks that remove something from a document start switched off; the others start
        // on.
        const bool deletes = i == DeleteUnusedLinkDefinition || i == DeleteUnusedImage || i == DeleteUnusedAction
                             || i == DeleteUnusedTable;
        EXPECT_EQ(factory.Verify[std::size_t(i)], deletes ? 0 : 1) << i;
    }
    EXPECT_EQ(factory.FindCount, 0);
    EXPECT_TRUE(factory.LastOpenedDocument.empty());
}

TEST_F(OptionsFixture, EveryFieldSurvivesASaveAndALoad)
{
    // The values are chosen to differ from the factory ones, since a field the file drops would
    // come back with its factory value and otherwise pass unnoticed.
    AppOptionsRecType set = FactoryHelpOptions();
    set.LastOpenedDocument = "/home/ann/Help/Caf\xe9 & <Notes>";
    set.TextLineEnds = "Unix";
    set.XMLLineEnds = "Macintosh";
    set.DetectLineEnds = 0;
    set.Verify.fill(0);
    set.Verify[UnusedTable] = 1;
    set.Verify[DeleteUnusedImage] = 1;
    set.ExcludeAction = 1;
    set.ExcludePicture = 1;
    // Holds the sequence that ends a CDATA section, and the next text has spaces at both ends, so
    // neither escaping mistakes nor trimming can go unseen.
    set.FindTexts[0] = "newest ]]> text";
    set.FindTexts[1] = "  padded  ";
    set.FindCount = 2;
    set.ReplaceTexts[0] = "x";
    set.ReplaceCount = 1;
    set.WholeWordsOnly = 1;
    set.SearchTitles = 1;
    set.MakerWebAddress = "https://example.org/tobrinel";
    set.ReadingFonts = {{"/opt/quorvane/Quorvane.tbnl", "DejaVu Serif", 14}, {"/srv/Caf\xe9 <Help>.tbnl", "Arial", 9}};
    AppOptions = set;
    ScriptedMessageBoxes boxes;
    ASSERT_TRUE(SaveHelpOptions(file));
    // Clears the global, so the comparison below sees only what the load has read.
    AppOptions = AppOptionsRecType{};
    ASSERT_TRUE(LoadHelpOptions(file));
    EXPECT_TRUE(sameOptions(AppOptions, set)) << HelpOptionsText(AppOptions);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_TRUE(fileBytes().endsWith("</TobrinelOptions>\r\n") || fileBytes().endsWith("</TobrinelOptions>"));
}

// The file's line ends are CR LF, those inside a text too; a text holding a line end comes back
// with it as it was kept (CR), not with a line feed added at every save.
TEST_F(OptionsFixture, TextsHoldingLineEndsSurviveSavesAndLoads)
{
    AppOptionsRecType set = FactoryHelpOptions();
    set.FindTexts[0] = "two\rlines";
    set.FindCount = 1;
    set.LastOpenedDocument = "\rstarts with a line end";
    AppOptions = set;
    ScriptedMessageBoxes boxes;
    // The second round saves what the first one loaded. A line end that grew or changed on the way
    // would show up at the latest there.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(SaveHelpOptions(file));
        AppOptions = AppOptionsRecType{};
        ASSERT_TRUE(LoadHelpOptions(file));
        EXPECT_TRUE(sameOptions(AppOptions, set)) << round << HelpOptionsText(AppOptions);
    }
}

TEST_F(OptionsFixture, OptionsTheFileHoldsAlreadyAreNotWrittenAgain)
{
    ScriptedMessageBoxes boxes;
    AppOptions = FactoryHelpOptions();
    ASSERT_TRUE(SaveHelpOptions(file));
    const QByteArray saved = fileBytes();
    // Three days back is far more than the time resolution of a file system, so a rewrite is
    // certain to show as a different time.
    const QDateTime past = QDateTime::currentDateTimeUtc().addDays(-3);
    auto setPast = [&] {
        // Opening for reading and writing does not truncate the file, so only its time changes.
        QFile stamped(file);
        ASSERT_TRUE(stamped.open(QIODevice::ReadWrite));
        ASSERT_TRUE(stamped.setFileTime(past, QFileDevice::FileModificationTime));
    };
    setPast();
    auto modified = [&] { return QFileInfo(file).fileTime(QFileDevice::FileModificationTime); };
    const QDateTime before = modified();
    // Unchanged: the file stays as it was, its time included.
    ASSERT_TRUE(SaveHelpOptions(file));
    EXPECT_EQ(modified(), before);
    EXPECT_EQ(fileBytes(), saved);
    // Changed, or damaged on disk: written.
    AppOptions.LastOpenedDocument = "Guide";
    ASSERT_TRUE(SaveHelpOptions(file));
    EXPECT_NE(fileBytes(), saved);
    EXPECT_TRUE(fileBytes().contains("Guide"));
    // The options are again exactly those of the first save, and only the three bytes cut from the
    // file differ. The save must therefore compare with what is on disk; remembering the last
    // saved values would not be enough.
    AppOptions = FactoryHelpOptions();
    putFile(saved.left(saved.size() - 3));
    ASSERT_TRUE(SaveHelpOptions(file));
    EXPECT_EQ(fileBytes(), saved);
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(OptionsFixture, MissingFileGivesTheFactoryValuesQuietly)
{
    ScriptedMessageBoxes boxes;
    // Moves one value away from the factory setting, so the test fails if a missing file merely
    // leaves the options untouched.
    AppOptions.TextLineEnds = "Unix";
    EXPECT_TRUE(LoadHelpOptions(file));
    EXPECT_TRUE(sameOptions(AppOptions, FactoryHelpOptions()));
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(OptionsFixture, DamagedFileGivesTheFactoryValuesAndSaysSo)
{
    AppOptions = FactoryHelpOptions();
    AppOptions.TextLineEnds = "Unix";
    AppOptions.FindTexts[0] = "kept";
    AppOptions.FindCount = 1;
    const QByteArray whole = QByteArray::fromStdString(HelpOptionsText(AppOptions));
    // The last entry is 2 * 1048576 bytes long, so the loader has to turn it down like the others.
    // Each case must give the factory values as a whole, never a mix with what could still be
    // read.
    const std::vector<QByteArray> damaged = {
        whole.left(whole.size() / 2),                        // cut off while written elsewhere
        QByteArray("\x00\x01\x02\xff binary", 12),           // not XML at all
        QByteArray("<OtherProgram><A>1</A></OtherProgram>"), // another program's file
        QByteArray(),                                        // empty
        QByteArray(2 << 20, 'x'),                            // far too large
    };
    for (const QByteArray &bytes : damaged) {
        putFile(bytes);
        ScriptedMessageBoxes boxes;
        // Set again in each round, because the previous load left the factory values behind.
        AppOptions.TextLineEnds = "Unix";
        EXPECT_FALSE(LoadHelpOptions(file)) << bytes.left(40).toStdString();
        EXPECT_TRUE(sameOptions(AppOptions, FactoryHelpOptions()));
        ASSERT_EQ(boxes.count(), 1u);
        EXPECT_TRUE(BoxRequestText(boxes.last()).endsWith(file));
        EXPECT_EQ(fileBytes(), bytes) << "the damaged file is left alone until the options are saved";
    }
}

TEST_F(OptionsFixture, HandEditedValuesAreHeldToWhatTheRecordKeeps)
{
    // Writes fourteen texts, t0 to t13, which is more than the history holds. The first ones are
    // kept in the order of the file and the surplus is dropped.
    QByteArray text = "<TobrinelOptions>\r\n<FindHistory>\r\n";
    for (int i = 0; i < 14; ++i)
        text += "<Text>t" + QByteArray::number(i) + "</Text>\r\n";
    text += "</FindHistory>\r\n<DetectLineEnds>maybe</DetectLineEnds>\r\n</TobrinelOptions>\r\n";
    putFile(text);
    ScriptedMessageBoxes boxes;
    ASSERT_TRUE(LoadHelpOptions(file));
    EXPECT_EQ(AppOptions.FindCount, kHelpSearchHistory);
    EXPECT_EQ(AppOptions.FindTexts[0], "t0");
    EXPECT_EQ(AppOptions.FindTexts[9], "t9");
    // A switch with an unreadable value counts as off, although its factory value is 1; only an
    // element that is absent altogether keeps the factory value.
    EXPECT_EQ(AppOptions.DetectLineEnds, 0);
    EXPECT_EQ(AppOptions.TextLineEnds, "Windows") << "what the file leaves out keeps its factory value";
}

TEST_F(OptionsFixture, FailedSaveIsReportedAndKeepsTheOldFile)
{
    putFile("<TobrinelOptions></TobrinelOptions>");
    // Without write permission on the folder no file can be created or renamed in it, though the
    // existing file could still be read for the comparison below.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    ScriptedMessageBoxes boxes;
    const bool saved = SaveHelpOptions(file);
    // Restored before any check can leave the test, since the temporary folder could not be
    // emptied otherwise.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (saved)
        GTEST_SKIP() << "this account may write into read-only folders";
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_TRUE(BoxRequestText(boxes.last()).endsWith(file));
    EXPECT_EQ(fileBytes(), QByteArray("<TobrinelOptions></TobrinelOptions>"));
}

TEST_F(OptionsFixture, ReadingFontsKeepTheLatestOnePerDocumentAndDropDamagedEntries)
{
    AppOptionsRecType options = FactoryHelpOptions();
    // Adds three documents more than the list keeps, with sizes cycling from 8 to 12, so the
    // earliest ones, document 0 among them, must be pushed out.
    for (int k = 0; k < kKeptReadingFonts + 3; ++k)
        KeepReadingFont(options, {"/help/" + std::to_string(k) + ".tbnl", "Arial", std::int16_t(8 + k % 5)});
    KeepReadingFont(options, {"/help/22.tbnl", "DejaVu Serif", 14}); // chosen again: one entry, the latest
    ASSERT_EQ(options.ReadingFonts.size(), std::size_t(kKeptReadingFonts));
    // The latest choice stands at the front, and choosing a font again for a known document
    // replaces its entry instead of adding a second.
    EXPECT_EQ(options.ReadingFonts.front().Document, "/help/22.tbnl");
    EXPECT_EQ(std::count_if(options.ReadingFonts.begin(), options.ReadingFonts.end(),
                            [](const HelpReadingFont &f) { return f.Document == "/help/22.tbnl"; }),
              1);
    // Stops the test on a null result, because the next two lines read through the pointer.
    ASSERT_NE(FindReadingFont(options, "/help/22.tbnl"), nullptr);
    EXPECT_EQ(FindReadingFont(options, "/help/22.tbnl")->FontName, "DejaVu Serif");
    EXPECT_EQ(FindReadingFont(options, "/help/22.tbnl")->FontSize, 14);
    EXPECT_EQ(FindReadingFont(options, "/help/0.tbnl"), nullptr) << "the oldest gave way";

    // A hand-edited file: entries without a document, a name or a usable size are left out.
    putFile("<TobrinelOptions>\r\n<ReadingFonts>\r\n"
            "<Font><Document>/a.tbnl</Document><Name>Arial</Name><Size>12</Size></Font>\r\n"
            "<Font><Document>/b.tbnl</Document><Name>Arial</Name><Size>twelve</Size></Font>\r\n"
            "<Font><Document>/c.tbnl</Document><Size>12</Size></Font>\r\n"
            "<Font><Name>Arial</Name><Size>12</Size></Font>\r\n"
            "<Font><Document>/d.tbnl</Document><Name>Arial</Name><Size>0</Size></Font>\r\n"
            "</ReadingFonts>\r\n</TobrinelOptions>\r\n");
    ScriptedMessageBoxes boxes;
    // Unusable entries do not make the file count as damaged: the load succeeds and only the first
    // entry, which has all three parts, remains.
    ASSERT_TRUE(LoadHelpOptions(file));
    ASSERT_EQ(AppOptions.ReadingFonts.size(), 1u);
    EXPECT_EQ(AppOptions.ReadingFonts[0].Document, "/a.tbnl");
    EXPECT_EQ(AppOptions.ReadingFonts[0].FontSize, 12);
}

} // namespace helpoptionstest
