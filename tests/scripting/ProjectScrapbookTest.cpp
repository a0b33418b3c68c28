// The project scrapbook's file and the rules of its list, and two users changing it at once.
#include "platform/FilePath.h"
#include "scripting/scrapbook/ProjectScrapbook.h"

#include "platform/CodePage.h"
#include "platform/FileOps.h"
#include "runtime/xml/XMLNode.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace projectscrapbooktest {

// The titles in list order with their leading blanks kept, so one comparison checks order and
// indentation together.
std::vector<std::string> titles(const ScrapbookContents &contents)
{
    std::vector<std::string> out;
    for (const ScrapbookItem &item : contents.Items)
        out.push_back(item.Title);
    return out;
}

// Items are filled by position: title, item type, comments, then four more strings. The list rules
// under test work on titles, so every item here is a plain "Note" with the rest empty.
ScrapbookContents withTitles(std::initializer_list<const char *> names)
{
    ScrapbookContents contents;
    for (const char *name : names)
        contents.Items.push_back({name, "Note", "", "", "", "", ""});
    return contents;
}

// Each test gets a fresh temporary folder, removed with the fixture. The scrapbook file does not
// exist until the test writes it, so no test sees another's items.
class ScrapbookFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    platform::FilePath path() const
    {
        return platform::FilePath::fromQString(QDir(dir.path()).filePath("ProjectScrapbook.scrp"));
    }
};

TEST_F(ScrapbookFile, ANewFileHoldsNoItemsAndEightEmptyApplications)
{
    ASSERT_TRUE(WriteScrapbookFile(path(), ScrapbookContents{}));
    TXMLNode document(kXmlDocument);
    document.ReadXMLFile(path().toQString());
    const TXMLNode *root = document.FindChild("Scrapbook");
    ASSERT_NE(root, nullptr);
    // ChildAt counts from 1: Items is child 1 and Applications child 2. The counts are asserted
    // rather than expected because the lines below dereference what ChildAt returns.
    ASSERT_EQ(root->ChildCount(), 2);
    EXPECT_EQ(root->ChildAt(1)->Tag(), "Items");
    EXPECT_EQ(root->ChildAt(1)->Attribute("Count"), "0");
    EXPECT_EQ(root->ChildAt(1)->ChildCount(), 0);
    const TXMLNode *apps = root->ChildAt(2);
    EXPECT_EQ(apps->Tag(), "Applications");
    EXPECT_EQ(apps->Attribute("Count"), "8");
    ASSERT_EQ(apps->ChildCount(), 8);
    const TXMLNode *slot = apps->ChildAt(1);
    ASSERT_EQ(slot->ChildCount(), 5);
    // The order of the five elements is checked as well as their names; i + 1 turns the array
    // index into the child number.
    const char *fields[] = {"Title", "Filter", "MacintoshPath", "WindowsPath", "LinuxPath"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(slot->ChildAt(i + 1)->Tag(), fields[i]);
}

TEST_F(ScrapbookFile, ItemsAndApplicationsComeBackAsWritten)
{
    ScrapbookContents written;
    // The comment holds the characters XML reserves and a CR LF pair, which an XML parser would
    // normally turn into a single LF. Both have to come back byte for byte.
    written.Items.push_back({"Plans", "Note", "a < b & c\r\nsecond line", "", "", "", ""});
    // The four leading blanks are the item's indentation and part of its title, so a reader that
    // trims text would change the item.
    written.Items.push_back({"    Context", "Model", "", "mac:ctx.dfd", "ctx.dfd", "/srv/ctx.dfd", "Context Diagram"});
    // Only the third of the eight slots is filled. Comparing the whole array then also shows that
    // a slot keeps its position and that the empty ones before it are not closed up.
    written.Applications[2] = {"Viewer", "Text (*.txt)|*.txt", "", "C:\\Tools\\view.exe", "/usr/bin/view"};
    ASSERT_TRUE(WriteScrapbookFile(path(), written));
    ScrapbookContents read;
    std::string error;
    ASSERT_TRUE(ReadScrapbookFile(path(), read, error)) << error;
    ASSERT_EQ(read.Items.size(), written.Items.size());
    EXPECT_EQ(read.Items[0].Comments, written.Items[0].Comments);
    EXPECT_EQ(read.Items, written.Items);
    EXPECT_EQ(read.Applications, written.Applications);
}

// A text with markup characters goes into a CDATA section, where no XML reader decodes a character
// reference: the letters beyond the code page are written outside the sections, so that any reader
// gets them back; the form older files have (references inside the section) still reads the same.
TEST_F(ScrapbookFile, LettersBeyondTheCodePageInMarkedUpTextReadBackInAnyXmlReader)
{
    // The text also holds "]]>", which would end a CDATA section early, an emoji outside the
    // 16-bit range, and a reference typed by the user. That last one must come back as the seven
    // typed characters &#1050; and not as the letter it would stand for.
    const QString comment = QStringLiteral("Київ < 你好 & Ελλάδα ]]> 😀 &#1050; typed");
    ScrapbookContents written;
    // The title has no markup characters while the comment has, so one item covers both ways of
    // writing text. toCp1252 gives the stored form, in which letters outside the code page become
    // references.
    written.Items.push_back(
        {platform::toCp1252(QStringLiteral("План")), "Note", platform::toCp1252(comment), "", "", "", ""});
    ASSERT_TRUE(WriteScrapbookFile(path(), written));

    ScrapbookContents read;
    std::string error;
    ASSERT_TRUE(ReadScrapbookFile(path(), read, error)) << error;
    ASSERT_EQ(read.Items.size(), 1u);
    EXPECT_EQ(platform::fromCp1252(read.Items[0].Comments), comment);
    EXPECT_EQ(read.Items, written.Items);

    // Another XML reader reads the file.
    if (!qvtest::toolPresent("python3"))
        return;
    const QString python = QStringLiteral("python3");
    QProcess reader;
    // The script writes UTF-8 bytes straight to the output buffer, so the result does not depend
    // on the console's encoding. A bar separates the title from the comment.
    reader.start(python, {QStringLiteral("-c"),
                          QStringLiteral("import sys, xml.etree.ElementTree as E\n"
                                         "item = E.parse(sys.argv[1]).getroot().find('Items/Item')\n"
                                         "sys.stdout.buffer.write((item.findtext('Title') + '|' + "
                                         "item.findtext('Comments')).encode('utf-8'))"),
                          path().toQString()});
    // This is false both when the time runs out and when the process could not start, so the exit
    // code below belongs to a finished run.
    ASSERT_TRUE(reader.waitForFinished(30000));
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(reader.readAllStandardOutput()), QStringLiteral("План|") + comment);

    // The older form: references inside the section.
    QFile older(path().toQString());
    ASSERT_TRUE(older.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The item has only a title, a type and comments, and there is no Applications element; such a
    // file must still be read. The references 1050, 1080, 1111 and 1074 give "Київ" and 20320
    // gives "你", while the bare "<" is legal inside the section.
    older.write("<Scrapbook><Items Count=\"1\"><Item><Title>A</Title><ItemType>Note</ItemType>"
                "<Comments><![CDATA[&#1050;&#1080;&#1111;&#1074; < &#20320;]]></Comments></Item></Items>"
                "</Scrapbook>");
    older.close();
    ASSERT_TRUE(ReadScrapbookFile(path(), read, error)) << error;
    ASSERT_EQ(read.Items.size(), 1u);
    EXPECT_EQ(platform::fromCp1252(read.Items[0].Comments), QStringLiteral("Київ < 你"));
}

TEST_F(ScrapbookFile, AMissingFileIsEmptyAndABrokenOneIsNeverWrittenOver)
{
    ScrapbookContents read;
    std::string error;
    // A missing file counts as success with an empty list, so a project without a scrapbook can
    // start one.
    EXPECT_TRUE(ReadScrapbookFile(path(), read, error));
    EXPECT_TRUE(read.Items.empty());

    QFile file(path().toQString());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // This is well-formed XML with the wrong root element, so the refusal comes from checking the
    // content and not from a parse error.
    file.write("<NotAScrapbook><Items/></NotAScrapbook>");
    file.close();
    EXPECT_FALSE(ReadScrapbookFile(path(), read, error));
    EXPECT_FALSE(error.empty());
    // The update has to read the file before it can change it. The failed read ends it with
    // Failed, and the item added by the callback must never reach the disk.
    const ScrapbookWrite result = UpdateScrapbook(
        path(),
        [](ScrapbookContents &c) {
            c.Items.push_back({"New", "Note", "", "", "", "", ""});
            return true;
        },
        error);
    EXPECT_EQ(result, ScrapbookWrite::Failed);
    // The bytes are compared, since even rewriting the same elements in another layout would count
    // as writing over the file.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("<NotAScrapbook><Items/></NotAScrapbook>"));
}

TEST_F(ScrapbookFile, TwoWritersAtOnceLoseNoItem)
{
    ASSERT_TRUE(WriteScrapbookFile(path(), ScrapbookContents{}));
    constexpr int kEach = 25;
    // Each change must read, modify and write under one lock. If only the write were locked, both
    // threads could read the same list and the later write would drop the other's item. The error
    // text is local to each pass, so the threads share nothing but the file.
    auto writer = [this](const std::string &prefix) {
        for (int i = 0; i < kEach; ++i) {
            std::string error;
            const ScrapbookWrite result = UpdateScrapbook(
                path(),
                [&](ScrapbookContents &c) {
                    c.Items.push_back({prefix + std::to_string(i), "Note", "", "", "", "", ""});
                    return true;
                },
                error);
            // Written is required every time: with two writers taking short turns, neither may
            // give up as Busy.
            EXPECT_EQ(result, ScrapbookWrite::Written) << error;
        }
    };
    std::thread first(writer, "first ");
    std::thread second(writer, "second ");
    first.join();
    second.join();
    ScrapbookContents read;
    std::string error;
    ASSERT_TRUE(ReadScrapbookFile(path(), read, error)) << error;
    // Fifty items in total, together with finding each of the fifty distinct titles below, rules
    // out both lost and doubled items.
    EXPECT_EQ(read.Items.size(), std::size_t(2 * kEach));
    for (const char *prefix : {"first ", "second "})
        for (int i = 0; i < kEach; ++i)
            EXPECT_GE(FindScrapbookItem(read, prefix + std::to_string(i)), 0) << prefix << i;
    EXPECT_FALSE(QFile::exists(path().appended(".lck").toQString())) << "the lock is given back";
}

// A change waits for a lock that one holder keeps for longer than a moment only so long, and then
// says so; a lock passed on from change to change is not stuck, however long the changes go on.
TEST_F(ScrapbookFile, AChangeWaitsOutALockPassedOnButNotOneHeldLong)
{
    // The second case keeps the lock busy for 5 x 800 = 4000 ms, longer than the 3600 ms of the
    // first, yet it must succeed. The wait is therefore judged by how long one taking lasts, not
    // by the total time.
    const struct {
        const char *what;
        int takings;
        int holdMs;
        ScrapbookWrite expected;
    } cases[] = {
        {"one holder keeps the lock", 1, 3600, ScrapbookWrite::Busy},
        {"the lock passes from taking to taking", 5, 800, ScrapbookWrite::Written},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(WriteScrapbookFile(path(), ScrapbookContents{}));
        const QString lock = path().appended(".lck").toQString();
        // Set only once the lock is taken, so the update below is sure to start while the holder
        // has it. It is atomic because two threads use it.
        std::atomic<bool> holding{false};
        std::thread holder([&] {
            for (int i = 0; i < c.takings; ++i) {
                // Between takings the update may get the lock first; the holder then keeps trying
                // until it is free again.
                while (platform::takeLock(lock) != platform::LockResult::Taken)
                    std::this_thread::yield();
                holding = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(c.holdMs));
                platform::releaseLock(lock);
            }
        });
        while (!holding)
            std::this_thread::yield();
        std::string error;
        const ScrapbookWrite result = UpdateScrapbook(
            path(),
            [](ScrapbookContents &contents) {
                contents.Items.push_back({"Waited", "Note", "", "", "", "", ""});
                return true;
            },
            error);
        // The join comes before any assertion that can leave the test, because destroying a
        // running std::thread ends the program. It also makes sure the holder has released the
        // lock before the lock file is looked for.
        holder.join();
        EXPECT_EQ(result, c.expected) << c.what << ": " << error;
        ScrapbookContents read;
        ASSERT_TRUE(ReadScrapbookFile(path(), read, error)) << error;
        if (c.expected == ScrapbookWrite::Busy) {
            EXPECT_EQ(error, "Another user is changing the Project Scrapbook; try again in a moment.") << c.what;
            EXPECT_TRUE(read.Items.empty()) << c.what;
        } else {
            EXPECT_GE(FindScrapbookItem(read, "Waited"), 0) << c.what;
        }
        EXPECT_FALSE(QFile::exists(lock)) << c.what;
    }
}

TEST(ScrapbookList, AddingPlacesTheItemAfterTheSelectionWithItsIndentation)
{
    // A new item takes the indentation of the selected one only when it lands between two items.
    // At the end of the list, or when the selection is empty or unknown, it is appended without
    // indentation.
    const struct {
        const char *what;
        const char *after;
        std::vector<std::string> expected;
    } cases[] = {
        {"after an indented item in the middle", "    B", {"A", "    B", "    Untitled", "C"}},
        {"after the last item, even indented", "C", {"A", "    B", "C", "Untitled"}},
        {"with nothing selected", "", {"A", "    B", "C", "Untitled"}},
        {"after a title that is gone", "Gone", {"A", "    B", "C", "Untitled"}},
    };
    for (const auto &c : cases) {
        ScrapbookContents contents = withTitles({"A", "    B", "C"});
        InsertScrapbookItem(contents, c.after, {"Untitled", "", "", "", "", "", ""});
        EXPECT_EQ(titles(contents), c.expected) << c.what;
    }
    // The last item here is itself indented, by eight blanks, which the table's "C" does not
    // cover.
    ScrapbookContents last = withTitles({"A", "        B"});
    InsertScrapbookItem(last, "        B", {"Untitled", "", "", "", "", "", ""});
    EXPECT_EQ(titles(last).back(), "Untitled") << "appending after the last item drops its indentation";
}

TEST(ScrapbookList, IndentingAndMovingTitles)
{
    // The calls build on each other: each one changes the list and returns the new title, which
    // the next call must use to find the item. Indenting adds four blanks, outdenting takes away
    // at most four, and an unknown title gives an empty string.
    ScrapbookContents contents = withTitles({"A", " B", "C"});
    EXPECT_EQ(IndentScrapbookItem(contents, "A", true), "    A");
    EXPECT_EQ(IndentScrapbookItem(contents, "    A", false), "A") << "right then left restores";
    EXPECT_EQ(IndentScrapbookItem(contents, " B", false), "B") << "one blank goes, nothing else";
    EXPECT_EQ(IndentScrapbookItem(contents, "B", false), "B");
    EXPECT_EQ(IndentScrapbookItem(contents, "Gone", true), "");

    EXPECT_FALSE(MoveScrapbookItem(contents, "A", -1)) << "the first cannot go up";
    EXPECT_FALSE(MoveScrapbookItem(contents, "C", +1)) << "the last cannot go down";
    EXPECT_FALSE(MoveScrapbookItem(contents, "Gone", +1));
    EXPECT_TRUE(MoveScrapbookItem(contents, "A", +1));
    // By now the indentation calls have left A, B, C, and the refused moves changed nothing, so
    // moving A down by one gives B, A, C.
    EXPECT_EQ(titles(contents), (std::vector<std::string>{"B", "A", "C"}));
}

TEST(ScrapbookList, TitlesAreUniqueWithTheirIndentation)
{
    // The index is the item being renamed, so item 0 may keep its own title "Plan" while item 2
    // may not take it. Blanks count in the comparison: "Detail" is free although "    Detail" is
    // used. An empty title and "Untitled", indented or not, are refused even for the item that has
    // it.
    const ScrapbookContents contents = withTitles({"Plan", "    Detail", "Untitled"});
    const struct {
        int index;
        const char *title;
        bool acceptable;
    } cases[] = {
        {2, "Plan", false},     {2, "    Plan", true},      {2, "Detail", true}, {2, "    Detail", false},
        {2, "Untitled", false}, {2, "    Untitled", false}, {2, "", false},      {0, "Plan", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ScrapbookTitleAcceptable(contents, c.index, c.title), c.acceptable) << "'" << c.title << "'";
}

TEST(ScrapbookList, RenamedApplicationsRetypeTheirItems)
{
    ScrapbookContents contents;
    contents.Applications[0].Name = "Viewer";
    contents.Applications[1].Name = "Editor";
    contents.Applications[2].Name = "Player";
    for (const char *type : {"Viewer", "Editor", "Player", "Note", ""})
        contents.Items.push_back({type, type, "", "", "", "", ""});
    // The new slots are a changed copy, because the call compares old and new names slot by slot
    // to learn what each application became.
    auto newSlots = contents.Applications;
    newSlots[0].Name = "Reader";
    newSlots[1].Name = "";
    newSlots[2].Name = "Viewer"; // takes the name the first slot gave up
    // Every item must be retyped once, by its old name. Renaming in turn could send a "Player"
    // item to "Viewer" and then on to "Reader". Items of the cleared "Editor" slot become "Note",
    // and types that name no application stay as they are.
    ReplaceScrapbookApplications(contents, newSlots);
    std::vector<std::string> types;
    for (const ScrapbookItem &item : contents.Items)
        types.push_back(item.ItemType);
    EXPECT_EQ(types, (std::vector<std::string>{"Reader", "Note", "Viewer", "Note", ""}));
    EXPECT_EQ(FindScrapbookApplication(contents, "Viewer"), 2);
    EXPECT_EQ(FindScrapbookApplication(contents, "Editor"), -1);
}

TEST(ScrapbookList, ModelItemsOpenByTheirExtension)
{
    // The extension is matched without regard to case and also behind a backslash path. An unknown
    // or absent extension gives an empty code.
    const std::pair<const char *, const char *> codes[] = {
        {"a.DFD", "MDFD"}, {"x\\b.cls", "MERD"}, {"c.erd", "MERD"}, {"d.tsk", "MTSK"}, {"e.sc", "DESD"},
        {"f.Std", "MSTD"}, {"g.obj", "MOBJ"},    {"h.srn", "MFRM"}, {"i.txt", ""},     {"noext", ""},
    };
    for (const auto &[path, code] : codes)
        EXPECT_EQ(ScrapbookModelTypeCode(path), code) << path;
}

} // namespace projectscrapbooktest
