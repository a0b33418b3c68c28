#include "MatrixTestSupport.h"
#include "RqtTestSupport.h"

#include "requirements/matrix/MatrixEntries.h"
#include "requirements/matrix/MatrixExchange.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace matrixexchangetest {

using namespace rqtmatrix;
using Rows = std::vector<std::vector<std::string>>;

// A matrix over Name, Priority, Summary (strings) and Description (memo), every entry shown in
// the order given.
MatrixModel matrixOf(const std::vector<std::pair<std::string, std::string>> &entries)
{
    MatrixModel model;
    model.Fields = matrixtest::fieldTable({{"Priority", IsString}, {"Summary", IsString}, {"Description", IsMemo}});
    model.Entries.resize(entries.size() + 1);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        MatrixEntryRec &entry = model.Entries[i + 1];
        ReadMatrixEntry(model.Fields, entry, entries[i].first, entries[i].second);
        entry.Used = true;
        entry.Visible = true;
        model.VisibleEntryIDs.push_back(static_cast<std::int32_t>(i + 1));
    }
    model.DefaultView();
    return model;
}

std::string details(const std::string &priority, const std::string &summary, const std::string &description = {})
{
    return "#Details\rPriority: " + priority + "\rSummary: " + summary + "\r##\r"
           + (description.empty() ? std::string() : "#Description\r" + description + "##\r");
}

class MatrixExchangeDocument : public rqttest::RequirementFixture {};

} // namespace matrixexchangetest

using namespace matrixexchangetest;

// Comma and tab tables: a value holding either delimiter is quoted with its quotes doubled, other
// values stand as they are, and only the first line of a value is written.
TEST(MatrixExchange, DelimitedExportQuotesOnlyWhatNeedsIt)
{
    const MatrixModel model = matrixOf({{"Login", details("High", "Users, admins")},
                                        {"Backup", details("Low", "Say \"now\"", "Nightly\rand weekly\r")},
                                        {"Audit", details("\"", "a\tb, \"c\"")}});
    const ExportText csv = BuildExportText(model, true, true, kCommaDelimited);
    EXPECT_EQ(csv.Text, "Name,Priority,Summary,Description\r"
                        "Login,High,\"Users, admins\",\r"
                        "Backup,Low,Say \"now\",Nightly\r"
                        "Audit,\",\"a\tb, \"\"c\"\"\",\r");
    EXPECT_TRUE(csv.Truncated);

    const ExportText tab = BuildExportText(model, true, true, kTabDelimited);
    EXPECT_EQ(tab.Text, "Name\tPriority\tSummary\tDescription\r"
                        "Login\tHigh\t\"Users, admins\"\t\r"
                        "Backup\tLow\tSay \"now\"\tNightly\r"
                        "Audit\t\"\t\"a\tb, \"\"c\"\"\"\t\r");

    // One line each, a section's closing line end included: nothing is lost, so no warning.
    EXPECT_FALSE(BuildExportText(matrixOf({{"Login", details("High", "x", "One line\r")}}), true, true, kCommaDelimited)
                     .Truncated);
}

// DIF: the header, vectors (columns) and tuples (rows with the header row), a BOT for every row
// and EOD at the end; values keep their lines without carriage returns.
TEST(MatrixExchange, DifExportCountsColumnsAndRows)
{
    MatrixModel model = matrixOf(
        {{"Login", details("High", "Say \"now\"", "one\rtwo\r")}, {"Backup", details("Low", "b")}});
    model.Columns.resize(4);
    const std::string text = BuildExportText(model, true, true, kDif).Text;
    EXPECT_EQ(text.substr(0, text.find("-1,0")),
              "TABLE\r0,1\r\"\"\rVECTORS\r0,4\r\"\"\rTUPLES\r0,3\r\"\"\rDATA\r0,0\r\"\"\r");
    std::size_t bots = 0;
    for (std::size_t at = text.find("BOT\r"); at != std::string::npos; at = text.find("BOT\r", at + 1))
        ++bots;
    EXPECT_EQ(bots, 3u);
    EXPECT_NE(text.find("1,0\r\"Say \"\"now\"\"\"\r"), std::string::npos);
    EXPECT_NE(text.find("1,0\r\"one\ntwo\n\"\r"), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 9), "-1,0\rEOD\r");
}

// Rows and columns: every used entry by ID against the rows shown, every template field against
// the columns shown.
TEST(MatrixExchange, ExportTakesAllOrTheShownRowsAndColumns)
{
    MatrixModel model = matrixOf({{"Login", details("High", "a")}, {"Backup", details("Low", "b")}});
    model.VisibleEntryIDs = {2};
    model.Columns = {{1, "Name", 100}, {2, "Priority", 100}};
    EXPECT_EQ(BuildExportText(model, true, true, kCommaDelimited).Text, "Name,Priority\rBackup,Low\r");
    EXPECT_EQ(BuildExportText(model, false, true, kCommaDelimited).Text, "Name,Priority\rLogin,High\rBackup,Low\r");
    EXPECT_EQ(BuildExportText(model, true, false, kCommaDelimited).Text,
              "Name,Priority,Summary,Description\rBackup,Low,b,\r");
}

// Reading delimited rows: quoted cells with delimiters and doubled quotes, empty cells, a last
// cell of one character, CR and CR LF line ends, empty lines skipped, a trailing delimiter.
TEST(MatrixExchange, DelimitedRowsAreReadCellByCell)
{
    EXPECT_EQ(ReadDelimitedRows("Name,Priority\r\nLogin,\"High, very\"\r\n\r\nBackup,,x\rAudit,\"a \"\"b\"\"\",\r",
                                ','),
              (Rows{{"Name", "Priority"}, {"Login", "High, very"}, {"Backup", "", "x"}, {"Audit", "a \"b\""}}));
    EXPECT_EQ(ReadDelimitedRows("a\tb\tc", '\t'), (Rows{{"a", "b", "c"}}));
    EXPECT_EQ(ReadDelimitedRows(",,y\n", ','), (Rows{{"", "", "y"}}));
}

// What the export writes reads back as it was, a value that only begins with a quote included.
TEST(MatrixExchange, DelimitedValuesRoundTrip)
{
    const std::vector<std::string> values{"\"", "\"abc", "a\"b", "\"a\"", "\"\"",          "x, \"y\"",
                                          "",   "plain", "a\tb", "=1+2",  "\"q\" and more"};
    for (const std::int16_t format : {kCommaDelimited, kTabDelimited}) {
        std::vector<std::pair<std::string, std::string>> entries;
        for (std::size_t i = 0; i < values.size(); ++i)
            entries.push_back({"E" + std::to_string(i), details("p", values[i])});
        const std::string text = BuildExportText(matrixOf(entries), true, true, format).Text;
        const Rows rows = ReadDelimitedRows(text, format == kTabDelimited ? '\t' : ',');
        ASSERT_EQ(rows.size(), values.size() + 1) << text;
        for (std::size_t i = 0; i < values.size(); ++i)
            EXPECT_EQ(RowCell(rows[i + 1], 2), values[i]) << "format " << format << ", value " << values[i];
    }
}

// DIF rows: cells between quotes, across lines, doubled quotes as one; numbers as "0,n" with "V".
TEST(MatrixExchange, DifRowsAreReadFromBotToBot)
{
    const std::string text = "TABLE\r\n0,1\r\n\"\"\r\nDATA\r\n0,0\r\n\"\"\r\n-1,0\r\nBOT\r\n1,0\r\n\"Name\"\r\n1,0\r\n"
                             "\"Effort\"\r\n-1,0\r\nBOT\r\n1,0\r\n\"Two\nlines \"\"quoted\"\"\"\r\n0,2.5\r\nV\r\n"
                             "-1,0\r\nEOD\r\n";
    EXPECT_EQ(ReadDifRows(text), (Rows{{"Name", "Effort"}, {"Two\nlines \"quoted\"", "2.5"}}));
    // What the export writes reads back.
    const MatrixModel model = matrixOf({{"Login", details("High", "a, \"b\"")}});
    EXPECT_EQ(ReadDifRows(BuildExportText(model, true, true, kDif).Text),
              (Rows{{"Name", "Priority", "Summary", "Description"}, {"Login", "High", "a, \"b\"", ""}}));
    EXPECT_EQ(ReadDifRows("no data here"), Rows{});
}

// The header row names the columns; types come from the template fields ignoring case; the name
// column is the one headed exactly "Name"; rows beyond the columns are cut.
TEST(MatrixExchange, TheHeaderRowGivesColumnsTypesAndTheNameColumn)
{
    const TemplateFieldsType fields = matrixtest::standardFields();
    const ImportTable table = ReadImportTable("Name,EFFORT,description,Other\rLogin,2,text,x,extra\r", kCommaDelimited,
                                              fields);
    ASSERT_EQ(table.Columns.size(), 4u);
    EXPECT_EQ(table.NameColumn, 0);
    EXPECT_EQ(table.Columns[1].Type, IsFloat);
    EXPECT_EQ(table.Columns[2].Type, IsMemo);
    EXPECT_EQ(table.Columns[3].Type, IsString);
    EXPECT_EQ(table.Rows, (Rows{{"Login", "2", "text", "x"}}));
    EXPECT_EQ(ReadImportTable("NAME,Priority\rLogin,High\r", kCommaDelimited, fields).NameColumn, -1);
}

// The Definition of a row, and a Definition updated by a row: fields only, or fields and sections;
// other fields and sections stay, new ones are appended.
TEST_F(MatrixExchangeDocument, DefinitionsOfRows)
{
    std::unique_ptr<TRqtDoc> doc = newRequirements();
    ASSERT_TRUE(doc);
    const ImportTable table = ReadImportTable("Name,Priority,Description,Owner\rLogin,High,New text,Ann\r",
                                              kCommaDelimited,
                                              matrixtest::fieldTable(
                                                  {{"Priority", IsString}, {"Description", IsMemo}}));
    ASSERT_EQ(table.Rows.size(), 1u);
    EXPECT_EQ(DefinitionOfRow(table, table.Rows[0]),
              "#Details\rPriority: High\rOwner: Ann\r##\r#Description\rNew text##\r");

    const std::string current = "#Details\rPriority: Low\rStatus: Open\r##\r#Description\rOld\r##\r#Notes\rKeep\r##\r";
    EXPECT_EQ(UpdatedDefinition(*doc, current, table, table.Rows[0], kUpdateFields),
              "#Details\r\nPriority: High\r\nStatus: Open\r\nOwner: Ann\r\n##\r\n#Description\r\nOld\r\n##\r\n"
              "#Notes\r\nKeep\r\n##\r\n");
    EXPECT_EQ(UpdatedDefinition(*doc, current, table, table.Rows[0], kUpdateFieldsAndSections),
              "#Details\r\nPriority: High\r\nStatus: Open\r\nOwner: Ann\r\n##\r\n#Description\r\nNew text##\r\n"
              "#Notes\r\nKeep\r\n##\r\n");
    // A Definition of plain text keeps its text behind the new fields.
    EXPECT_EQ(UpdatedDefinition(*doc, "Just words.\r", table, table.Rows[0], kUpdateFields),
              "#Details\r\nPriority: High\r\nOwner: Ann\r\n##\r\nJust words.\r\n");
}
