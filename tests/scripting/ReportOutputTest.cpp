/*
 * Checks how a report's output files are named, cleaned up and cross-linked. Picture and page
 * names are derived from titles and file names, and a new picture waits under the ending .NEW,
 * which the numbering looks at and the clean-up deletes. The anchor tests depend on call order:
 * anchors are added first, then the file that defines them, and only then are the references in
 * the files rewritten. Tests that touch the disk work in temporary folders of their own.
 */
#include "platform/FilePath.h"
#include "scripting/output/ReportOutput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace reportoutputtest {

// The file is closed when the function returns, so its text is on disk before the code under test
// reads it.
void touch(const QString &path, const std::string &text = "x")
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), qint64(text.size()));
}

// The marker tells a file that cannot be opened from one that is empty.
std::string readBack(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("<missing>");
}

TEST(ReportOutput, PictureNamesAreSanitisedCutAndNumbered)
{
    struct Case {
        std::string title;
        int format;
        std::string name;
    };
    // Letters are lowered, anything but a plain letter or digit becomes one underscore, and the
    // name is cut to 31 characters before the ending. In the last case replace(0, 0, ...) inserts
    // a reference before 35 x's; it counts as one letter, so 30 x's fit after its underscore.
    const Case cases[] = {
        {"Order Entry", 3, "order_entry.gif"},
        {"Order/Entry", 1, "order_entry.jpg"},
        {"K\xe4se & Brot", 2, "k_se___brot.bmp"},
        {std::string(40, 'A'), 3, std::string(31, 'a') + ".gif"},
        {"", 0, ".bmp"},
        // A letter beyond Windows-1252 (stored as its reference) is one letter, not its digits.
        {"&#1052;&#1086;&#1076;&#1077;&#1083;&#1100; 1", 3, "_______1.gif"},
        {std::string("Caf\xe9 ") + "&#26481;&#20140;", 3, "caf____.gif"},
        {std::string(35, 'x').replace(0, 0, "&#1050;"), 1, "_" + std::string(30, 'x') + ".jpg"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PictureFileName(c.title, c.format), c.name) << c.title;

    QTemporaryDir dir;
    const platform::FilePath folder = platform::FilePath::fromQString(dir.path() + "/");
    EXPECT_EQ(UniquePictureFileName(folder, "order_entry.gif"), "order_entry.gif");
    // The name counts as taken because of the .NEW file, although no .gif exists. Numbering starts
    // at 2 and goes on until no such file is found.
    touch(dir.path() + "/order_entry.NEW");
    EXPECT_EQ(UniquePictureFileName(folder, "order_entry.gif"), "order_entry2.gif");
    touch(dir.path() + "/order_entry2.NEW");
    EXPECT_EQ(UniquePictureFileName(folder, "order_entry.gif"), "order_entry3.gif");
    EXPECT_EQ(NewPictureFileName("order_entry3.gif"), "order_entry3.NEW");
}

TEST(ReportOutput, UnusedNewPicturesAreDeletedAndNothingElse)
{
    QTemporaryDir dir;
    // The lower-case "b.new" must survive: the ending is matched with its case.
    for (const char *name : {"a.NEW", "used.gif", "b.new", "report.html", "c.NEW"})
        touch(dir.path() + "/" + name);
    DeleteNewImageFiles(platform::FilePath::fromQString(dir.path()));
    QStringList left = QDir(dir.path()).entryList(QDir::Files);
    left.sort();
    EXPECT_EQ(left, (QStringList{"b.new", "report.html", "used.gif"}));
}

TEST(ReportOutput, ImageListFindsEntriesAndStopsAtItsLimit)
{
    ReportImageList list;
    ASSERT_TRUE(list.Add({"Orders.CLS", 1, "main.gif", 10, 20}));
    ASSERT_TRUE(list.Add({"States.STD", -2, "table.gif", 5, 5}));
    // FindIndex ignores case and counts from 1, so the second entry gives 2; Find needs the exact
    // name.
    EXPECT_EQ(list.FindIndex("states.std", -2), 2);
    EXPECT_EQ(list.Find("states.std", -2), nullptr); // exact look-up
    EXPECT_EQ(list.FindByName("main.gif")->DgmID, 1);
    // Equal entries are accepted, so the loop can fill the list with copies up to the limit.
    while (list.Images().size() < ReportImageList::kMaxImages)
        list.Add({"Many", 1, "m.gif", 1, 1});
    EXPECT_FALSE(list.Add({"One", 1, "too.gif", 1, 1}));
    EXPECT_EQ(list.Images().size(), ReportImageList::kMaxImages);
}

TEST(ReportOutput, TextPageNamesStayInTheReportFolder)
{
    // The folder part is dropped for both kinds of slash, and every dot left in the name becomes
    // an underscore. That turns ".." into "__.html", which can no longer lead to the parent
    // folder.
    const std::pair<std::string, std::string> cases[] = {
        {"Orders.Main.cpp", "orders_main_cpp.html"},
        {"C:\\Code\\Unit.PAS", "unit_pas.html"},
        {"../../etc/passwd", "passwd.html"},
        {"..", "__.html"},
    };
    for (const auto &[file, page] : cases)
        EXPECT_EQ(HTMLPageName(file, ".HTML"), page) << file;
}

TEST(ReportOutput, MarkedEntryNamesBecomeAnchoredHeadings)
{
    struct Case {
        const char *what;
        std::string body;
        std::string prefix, suffix;
        bool rules;
        std::string result;
    };
    // Long enough to put the suffix out of the prefix's reach. Such a prefix stays as plain text,
    // and the search must still find a nearer pair after it.
    const std::string far(160, '-');
    const Case cases[] = {
        {"plain", "a /*<Order>*/ b", "/*<", ">*/", false, "a <A NAME=\"order\"></A><BR><H3>Order</H3> b"},
        {"with rule", "/*<Line Item>*/", "/*<", ">*/", true,
         "<HR Width=80% Align=Center>\r\n<A NAME=\"line item\"></A><BR><H3>Line Item</H3>"},
        {"suffix too far", "/*<" + far + ">*/", "/*<", ">*/", false, "/*<" + far + ">*/"},
        {"far one, then a near one", "/*<" + far + "/*<Near>*/", "/*<", ">*/", false,
         "/*<" + far + "<A NAME=\"near\"></A><BR><H3>Near</H3>"},
        {"suffix before prefix", ">*/ x /*<A>*/", "/*<", ">*/", false, ">*/ x <A NAME=\"a\"></A><BR><H3>A</H3>"},
        {"prefix and suffix alike", "## Name ## rest", "##", "##", false,
         "<A NAME=\" name \"></A><BR><H3> Name </H3> rest"},
        {"no suffix", "/*<Open", "/*<", ">*/", false, "/*<Open"},
    };
    // The anchor name is lowered while the heading keeps its case, and blanks inside the marks
    // stay in both.
    for (const Case &c : cases)
        EXPECT_EQ(MarkEntryHeadings(c.body, c.prefix, c.suffix, c.rules), c.result) << c.what;
}

TEST(ReportOutput, RelocatableAnchorsGainTheNameOfTheFileThatDefinesThem)
{
    QTemporaryDir dir;
    const platform::FilePath folder = platform::FilePath::fromQString(dir.path() + "/");
    TRelocateableAnchors anchors;
    anchors.AddAnchor("order");
    anchors.AddAnchor("Order"); // the same anchor without case
    touch(dir.path() + "/classes.html", "<A NAME=\"order\"></A>");
    // The file claims the anchors added since the previous file, here only "order"; "item" and
    // "order2" go to report.html below.
    anchors.AddFileName(folder / platform::FilePath::fromFileSystem("classes.html"));
    anchors.AddAnchor("item");
    anchors.AddAnchor("order2");
    // Only a whole quoted "#name" may be replaced. "#orders" merely begins like a known anchor,
    // and the last #order has no quotes, so both stay.
    touch(dir.path() + "/report.html",
          "<A HREF=\"#order\">o</A> <A HREF=\"#orders\">none</A> <A HREF=\"#item\">i</A> \"#order2\" #order");
    anchors.AddFileName(folder / platform::FilePath::fromFileSystem("report.html"));
    // Naming the same file again adds no second set of names.
    anchors.AddFileName(folder / platform::FilePath::fromFileSystem("report.html"));
    EXPECT_EQ(anchors.UniqueAnchorNames(),
              (std::vector<std::string>{"classes.html#order", "report.html#item", "report.html#order2"}));
    ASSERT_TRUE(anchors.SubstituteUniqueAnchorNames(folder));
    EXPECT_EQ(readBack(dir.path() + "/report.html"),
              "<A HREF=\"classes.html#order\">o</A> <A HREF=\"#orders\">none</A> <A HREF=\"report.html#item\">i</A> "
              "\"report.html#order2\" #order");
    // The file holds a definition but no reference, so it comes back unchanged.
    EXPECT_EQ(readBack(dir.path() + "/classes.html"), "<A NAME=\"order\"></A>");

    // A file named in letters beyond Windows-1252 is referred to by the letters' references in the
    // report's text, and its own file is the one rewritten.
    const QString cyrillic = QStringLiteral("\u0417\u0432\u0456\u0442.html");
    touch(dir.path() + "/" + cyrillic, "<A HREF=\"#total\">t</A>");
    TRelocateableAnchors named;
    named.AddAnchor("total");
    named.AddFileName(folder / platform::FilePath::fromQString(cyrillic));
    // The references are the letters' decimal codes: hexadecimal 0417 is 1047, and 0456 is 1110.
    EXPECT_EQ(named.UniqueAnchorNames(), (std::vector<std::string>{"&#1047;&#1074;&#1110;&#1090;.html#total"}));
    ASSERT_TRUE(named.SubstituteUniqueAnchorNames(folder));
    EXPECT_EQ(readBack(dir.path() + "/" + cyrillic), "<A HREF=\"&#1047;&#1074;&#1110;&#1090;.html#total\">t</A>");

    // The same anchor name defined in two files keeps one unique name per file.
    TRelocateableAnchors twice;
    twice.AddAnchor("top");
    // No such file is on disk; forming the unique name needs only the path.
    twice.AddFileName(platform::FilePath::fromFileSystem("a.html"));
    EXPECT_EQ(twice.UniqueAnchorNames().back(), "a.html#top");
}

} // namespace reportoutputtest
