/*
 * Checks how matrix views, queries and display options survive the way to XML text and back, first
 * in memory and then through a file guarded by a lock. The in-memory tests pair WriteMatrixText
 * with ReadMatrixText, which collects warnings for content it skips and fails on damaged text. The
 * file tests follow one cycle: ReadMatrix with true takes the hold, and WriteMatrix or Release
 * gives it up and removes the lock file. Messages that would be shown to the user are gathered in
 * the fixture's boxes, so a test can demand a message or its absence.
 */
#include "DocumentTestSupport.h"

#include "platform/FileOps.h"
#include "requirements/matrix/MatrixSettingsFile.h"
#include "runtime/messages/MsgB.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace matrixsettingsfiletest {

using namespace rqtmatrix;

// A file that cannot be opened gives "<missing>" instead of an empty string, so a comparison can
// tell it from an existing but empty file.
std::string readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

// The function must return void because ASSERT_TRUE leaves it with a bare return. A failed open
// therefore ends this helper but not the calling test.
void writeAll(const QString &path, const std::string &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes.data(), qint64(bytes.size()));
}

// The notes hold "&" and "<" on purpose: they come back unchanged only if the writer escapes them
// and the reader undoes it. The sort key is descending, and the field and sort slots not named
// here keep their defaults.
ViewRec twoFieldView(const std::string &name)
{
    ViewRec view;
    view.Used = true;
    view.Name = name;
    view.Notes = "a & b < c";
    view.AllUsers = false;
    view.User = "Ann";
    view.ViewFields[0] = {"Name", 150};
    view.ViewFields[1] = {"Priority", 60};
    view.SortFields[0] = {"Priority", false};
    return view;
}

// The search resumes one character after the last hit, not after its end, so overlapping hits
// count too: "aa" is found twice in "aaa".
int countOf(const std::string &text, const std::string &sought)
{
    int n = 0;
    for (std::size_t at = text.find(sought); at != std::string::npos; at = text.find(sought, at + 1))
        ++n;
    return n;
}

class MatrixSettingsFileTest : public doctest::DocumentFixture {
protected:
    QString folder() const { return dir.path(); }
};

// Views and Queries are numbered from 1, with MaxView and MaxQuery as the highest number in use,
// while the fields, sort keys and rules inside them are numbered from 0.
TEST_F(MatrixSettingsFileTest, ViewsAndQueriesReadBackAsWritten)
{
    MatrixSettings settings;
    settings.Views[1] = twoFieldView("Open work");
    settings.MaxView = 1;
    QueryRec &query = settings.Queries[1];
    query.Used = true;
    query.Name = "Mine";
    query.CaseSensitive = false;
    query.Condition = "A&(B|~C)";
    query.QueryDisplay = "Open work";
    query.Rules[0] = {"Author", "equals", "$ActiveUser$"};
    // The last of the seven rule slots is filled and slots 1 to 5 stay empty. The writer has to
    // keep the empty ones, or this rule would read back under another number.
    query.Rules[6] = {"Date", "greater or equal", "-7"};
    settings.MaxQuery = 1;
    settings.Config.DefnDialogBasedOnView = true;
    settings.Config.ListFormat = 3;

    const std::string text = WriteMatrixText(settings);
    // View fields are counted by use, here 2, but sort keys and rules are written as whole tables
    // of 3 and 7, with their empty slots included.
    EXPECT_NE(text.find("<ViewFields Count=\"2\">"), std::string::npos) << text;
    EXPECT_NE(text.find("<SortFields Count=\"3\">"), std::string::npos);
    EXPECT_EQ(countOf(text, "<Sort>"), 3);
    EXPECT_NE(text.find("<Rules Count=\"7\">"), std::string::npos);
    EXPECT_EQ(countOf(text, "<Rule>\r"), 7); // the rule elements, not their operators
    EXPECT_NE(text.find("<ListFormatSelection>3</ListFormatSelection>"), std::string::npos);
    // The element order of the file.
    EXPECT_LT(text.find("<Configuration>"), text.find("<Views>"));
    EXPECT_LT(text.find("<Views>"), text.find("<Queries>"));

    MatrixSettings back;
    std::vector<std::string> warnings;
    ASSERT_TRUE(ReadMatrixText(text, back, warnings));
    EXPECT_TRUE(warnings.empty());
    ASSERT_EQ(back.MaxView, 1);
    const ViewRec &view = back.Views[1];
    EXPECT_TRUE(view.Used);
    EXPECT_EQ(view.Name, "Open work");
    EXPECT_EQ(view.Notes, "a & b < c");
    EXPECT_FALSE(view.AllUsers);
    EXPECT_EQ(view.User, "Ann");
    EXPECT_EQ(view.ViewFields[0].FieldName, "Name");
    EXPECT_EQ(view.ViewFields[0].ColumnWidth, 150);
    EXPECT_EQ(view.ViewFields[1].FieldName, "Priority");
    EXPECT_EQ(view.ViewFields[1].ColumnWidth, 60);
    EXPECT_EQ(view.ViewFields[2].FieldName, "");
    EXPECT_EQ(view.SortFields[0].FieldName, "Priority");
    EXPECT_FALSE(view.SortFields[0].AscendingOrder);
    ASSERT_EQ(back.MaxQuery, 1);
    EXPECT_EQ(back.Queries[1].Condition, "A&(B|~C)");
    EXPECT_FALSE(back.Queries[1].CaseSensitive);
    EXPECT_EQ(back.Queries[1].QueryDisplay, "Open work");
    EXPECT_EQ(back.Queries[1].Rules[0].Value, "$ActiveUser$");
    EXPECT_EQ(back.Queries[1].Rules[6].Rule, "greater or equal");
    EXPECT_TRUE(back.Config.DefnDialogBasedOnView);
    EXPECT_EQ(back.Config.ListFormat, 3);
    // A second writing must give the same text, which also covers values not compared one by one
    // above, such as the field names of the rules.
    EXPECT_EQ(WriteMatrixText(back), text);
}

// Numbers are not stored with the views: the writer leaves out unused slots and the reader counts
// from 1 again. With view 1 deleted, V2 becomes view 1 and V3 becomes view 2.
TEST_F(MatrixSettingsFileTest, DeletedViewsAreRenumberedOnReading)
{
    MatrixSettings settings;
    for (int id = 1; id <= 3; ++id)
        settings.Views[std::size_t(id)] = twoFieldView("V" + std::to_string(id));
    settings.MaxView = 3;
    // Clearing Used is all a deletion takes here. MaxView stays 3 and the slot keeps its name, so
    // the writer has to look at the mark.
    settings.Views[1].Used = false;
    const std::string text = WriteMatrixText(settings);
    EXPECT_EQ(countOf(text, "<View>"), 2);
    MatrixSettings back;
    std::vector<std::string> warnings;
    ASSERT_TRUE(ReadMatrixText(text, back, warnings));
    EXPECT_EQ(back.MaxView, 2);
    EXPECT_EQ(back.Views[1].Name, "V2");
    EXPECT_EQ(back.Views[2].Name, "V3");
}

TEST_F(MatrixSettingsFileTest, OversizedAndUnexpectedContentIsSkippedWithWarnings)
{
    std::string text = "<RequirementMatrix><Views>";
    // Two views more than the table of 500 holds, so V501 and V502 find no slot.
    for (int i = 1; i <= 502; ++i)
        text += "<View><Name>V" + std::to_string(i) + "</Name></View>";
    // View W comes after the table is full, so it is dropped whole. Its 25 fields and 5 sort keys
    // exceed their tables as well but add no warnings of their own.
    text += "<Stray><Name>x</Name></Stray><View><Name>W</Name><ViewFields Count=\"25\">";
    for (int i = 1; i <= 25; ++i)
        text += "<ViewField><FieldName>F" + std::to_string(i) + "</FieldName><ColumnWidth>9</ColumnWidth></ViewField>";
    text += "</ViewFields><SortFields Count=\"5\">";
    for (int i = 1; i <= 5; ++i)
        text += "<Sort><FieldName>S" + std::to_string(i) + "</FieldName></Sort>";
    text += "</SortFields></View></Views><Queries><Query><Name>Q</Name><Rules Count=\"9\">";
    for (int i = 1; i <= 9; ++i)
        text += "<Rule><FieldName>R" + std::to_string(i) + "</FieldName></Rule>";
    text += "</Rules></Query></Queries></RequirementMatrix>";

    MatrixSettings back;
    std::vector<std::string> warnings;
    ASSERT_TRUE(ReadMatrixText(text, back, warnings));
    // Three views are dropped (V501, V502 and W), yet together they account for a single warning.
    EXPECT_EQ(back.MaxView, kMaxViews);
    EXPECT_EQ(back.Views[500].Name, "V500");
    EXPECT_EQ(back.Queries[1].Rules[6].FieldName, "R7");
    EXPECT_EQ(warnings.size(), 3u); // views, the stray element, rules
    // A view within the table keeps its first 20 fields and 3 keys.
    std::string small = "<RequirementMatrix><Views><View><Name>W</Name><ViewFields Count=\"25\">";
    for (int i = 1; i <= 25; ++i)
        small += "<ViewField><FieldName>F" + std::to_string(i) + "</FieldName></ViewField>";
    small += "</ViewFields><SortFields Count=\"5\">";
    for (int i = 1; i <= 5; ++i)
        small += "<Sort><FieldName>S" + std::to_string(i) + "</FieldName></Sort>";
    small += "</SortFields></View></Views></RequirementMatrix>";
    // Emptied so that the count below belongs to the second reading alone.
    warnings.clear();
    ASSERT_TRUE(ReadMatrixText(small, back, warnings));
    EXPECT_EQ(back.Views[1].ViewFields[19].FieldName, "F20");
    EXPECT_EQ(back.Views[1].SortFields[2].FieldName, "S3");
    // One warning for the view fields and one for the sort keys, however many entries are over:
    // here 5 fields and 2 keys.
    EXPECT_EQ(warnings.size(), 2u);
    // What was read writes within the tables.
    const std::string written = WriteMatrixText(back);
    // The closing ">" in the sought text keeps the enclosing "<ViewFields Count=...>" element out
    // of the count.
    EXPECT_EQ(countOf(written, "<ViewField>"), 20);
}

// Covers a count that is no number, text that is no XML, and an empty count. Reading must be all
// or nothing, so a caller can go on with the settings it had.
TEST_F(MatrixSettingsFileTest, DamagedTextsFailWithoutChangingTheSettings)
{
    for (const std::string &text : {std::string("<RequirementMatrix><Views><View><ViewFields Count=\"two\"/></View>"
                                                "</Views></RequirementMatrix>"),
                                    std::string("not xml at all"),
                                    std::string("<RequirementMatrix><Views><View>"
                                                "<SortFields Count=\"\"/></View></Views>"
                                                "</RequirementMatrix>")}) {
        // The settings are filled before the reading, so a reader that cleared or partly replaced
        // them before finding the damage would be noticed.
        MatrixSettings settings;
        settings.Views[1] = twoFieldView("Kept");
        settings.MaxView = 1;
        std::vector<std::string> warnings;
        EXPECT_FALSE(ReadMatrixText(text, settings, warnings)) << text;
        EXPECT_EQ(settings.MaxView, 1) << text;
        EXPECT_EQ(settings.Views[1].Name, "Kept") << text;
    }
}

TEST_F(MatrixSettingsFileTest, EachWriteKeepsThePreviousFileAsTheOldCopy)
{
    MatrixSettingsFile file(folder());
    MatrixSettings settings;
    ASSERT_TRUE(file.ReadMatrix(settings, true)); // a missing file reads as empty
    EXPECT_TRUE(QFile::exists(file.LockPath()));
    // Filled after the reading, because reading replaces what the settings held, here with the
    // empty settings of a missing file.
    settings.Views[1] = twoFieldView("First");
    settings.MaxView = 1;
    ASSERT_TRUE(file.WriteMatrix(settings));
    // Writing ends the hold and removes the lock file. There is no old copy yet because this first
    // write had no earlier file to keep.
    EXPECT_FALSE(file.Held());
    EXPECT_FALSE(QFile::exists(file.LockPath()));
    EXPECT_FALSE(QFile::exists(file.OldPath()));
    const std::string first = readAll(file.Path());
    EXPECT_NE(first.find("\r\n"), std::string::npos);

    // The first write gave up the hold, so the next change starts by reading for a change again.
    ASSERT_TRUE(file.ReadMatrix(settings, true));
    settings.Views[1].Name = "Second";
    ASSERT_TRUE(file.WriteMatrix(settings));
    // The old copy is the previous file byte for byte, not its settings written anew.
    EXPECT_EQ(readAll(file.OldPath()), first);
    EXPECT_NE(readAll(file.Path()).find("Second"), std::string::npos);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MatrixSettingsFileTest, OneHolderAtATime)
{
    // Both objects live in one process and share a folder, which shows that a hold belongs to the
    // object that took it and not to the process.
    MatrixSettingsFile first(folder());
    MatrixSettingsFile second(folder());
    MatrixSettings mine;
    mine.Views[1] = twoFieldView("Shared");
    mine.MaxView = 1;
    ASSERT_TRUE(first.ReadMatrix(mine, true));
    mine.Views[1] = twoFieldView("Shared");
    mine.MaxView = 1;
    ASSERT_TRUE(first.WriteMatrix(mine));

    ASSERT_TRUE(first.ReadMatrix(mine, true));
    MatrixSettings theirs;
    EXPECT_FALSE(second.ReadMatrix(theirs, true));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("being edited by another user"), std::string::npos);
    // Reading for display meanwhile gives nothing, without a box.
    EXPECT_FALSE(second.ReadMatrix(theirs, false));
    EXPECT_EQ(theirs.MaxView, 0);
    EXPECT_EQ(boxes.size(), 1u);

    ASSERT_TRUE(first.WriteMatrix(mine));
    // Once the first holder has written, reading for display works again, and so does taking the
    // hold. Release then gives it up without writing anything.
    EXPECT_TRUE(second.ReadMatrix(theirs, false));
    EXPECT_EQ(theirs.Views[1].Name, "Shared");
    EXPECT_TRUE(second.ReadMatrix(theirs, true));
    second.Release();
}

TEST_F(MatrixSettingsFileTest, ALockLeftByADeadProcessIsTakenOver)
{
    MatrixSettingsFile file(folder());
    // The lock text has this computer's name on its first line and a process number on the second.
    // The number is chosen so high that no running process is expected to have it.
    writeAll(file.LockPath(), platform::hostName().toStdString() + "\n999999999\n");
    MatrixSettings settings;
    EXPECT_TRUE(file.ReadMatrix(settings, true));
    EXPECT_TRUE(file.Held());
    file.Release();
    EXPECT_FALSE(QFile::exists(file.LockPath()));
}

TEST_F(MatrixSettingsFileTest, AFailedReadForAChangeReleasesTheHold)
{
    MatrixSettingsFile file(folder());
    // The damage lies in the file and not in the lock, so the hold is taken before the reading
    // fails. If it were kept, later attempts to change the settings would be refused.
    writeAll(file.Path(),
             "<RequirementMatrix><Views><View><ViewFields Count=\"x\"/></View></Views></RequirementMatrix>");
    MatrixSettings settings;
    EXPECT_FALSE(file.ReadMatrix(settings, true));
    EXPECT_FALSE(file.Held());
    EXPECT_FALSE(QFile::exists(file.LockPath()));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("cannot be read"), std::string::npos);
    // The damaged file is left for its owner to mend.
    EXPECT_NE(readAll(file.Path()).find("Count=\"x\""), std::string::npos);
}

TEST_F(MatrixSettingsFileTest, AFailedWriteIsReportedAndLosesNothing)
{
    MatrixSettingsFile file(folder());
    // The settings file's name is taken by a folder: nothing can replace it.
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("Matrix.xml")));
    MatrixSettings settings;
    settings.Views[1] = twoFieldView("Lost?");
    settings.MaxView = 1;
    EXPECT_FALSE(file.WriteMatrix(settings));
    // Checked with ASSERT because back() on an empty list is undefined behaviour. The last box is
    // examined, so other messages may come before it.
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes.back().find("WRITE FAILED"), std::string::npos);
    // The folder must still be there: a failed write may not clear away what stands under the
    // file's name.
    EXPECT_TRUE(QFileInfo(file.Path()).isDir());
    EXPECT_FALSE(file.Held());
    EXPECT_FALSE(QFile::exists(file.LockPath()));
}

} // namespace matrixsettingsfiletest
