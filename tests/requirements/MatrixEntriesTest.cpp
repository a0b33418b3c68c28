/*
 * Feeds requirement Definitions, plain text made of "#Name" to "##" sections, through
 * ReadMatrixEntry and ScanDefinition and checks the field values that come out. A details section
 * gives one value for each "Field: value" line, while another section whose name is a template
 * field gives its whole text to that field. Each case fills a fresh entry, and valueOf then finds
 * the text by field name. Two more tests cover the bits that mark supplied fields and the limit of
 * 100 sections.
 */
#include "MatrixTestSupport.h"

#include "requirements/matrix/MatrixEntries.h"

#include <gtest/gtest.h>

namespace matrixentriestest {

using namespace rqtmatrix;

struct EntryCase {
    const char *what;
    std::string definition;
    // Only the listed fields are compared; an expected "" means the field exists but got no text.
    std::vector<std::pair<std::string, std::string>> values; // field, expected text
    bool invalidSyntax;
};

std::string valueOf(const TemplateFieldsType &fields, const MatrixEntryRec &entry, const std::string &name)
{
    const int p = FindTemplateField(fields, name);
    return p > 0 && std::size_t(p) < entry.Fields.size() ? entry.Fields[std::size_t(p)] : std::string("<none>");
}

TEST(MatrixEntries, DefinitionsGiveFieldAndMemoValues)
{
    const TemplateFieldsType fields = matrixtest::standardFields();
    // Details values lose their line end, while memo text has each line ended with CR LF whatever
    // the input used: "One\rTwo\r" and "One\r\nTwo\r\n" both give "One\r\nTwo\r\n".
    const std::vector<EntryCase> cases{
        {"details and a memo section",
         "#Details\rPriority: High\rStatus: Approved\r##\r#Description\rThe first line\r##\r",
         {{"Priority", "High"}, {"Status", "Approved"}, {"Description", "The first line\r\n"}, {"Author", ""}},
         false},
        {"CR LF line ends read the same",
         "#Details\r\nPriority: Low\r\n##\r\n#Comments\r\nOne\r\nTwo\r\n##\r\n",
         {{"Priority", "Low"}, {"Comments", "One\r\nTwo\r\n"}},
         false},
        {"a value written without a blank after the colon keeps its first character",
         "#Details\rPriority:High\rSummary:  two blanks\r##\r",
         {{"Priority", "High"}, {"Summary", " two blanks"}},
         false},
        {"# followed by a digit inside a section stays text",
         "#Description\rSee item #1 and #2.\r##\r",
         {{"Description", "See item #1 and #2.\r\n"}},
         false},
        {"a stray # outside every section is invalid syntax",
         "Intro # text\r#Details\rPriority: Medium\r##\r",
         {{"Priority", "Medium"}},
         true},
        {"lines without a colon and names that are no fields are ignored",
         "#Details\rno colon here\rColour: red\rEffort: 2.5\r##\r",
         {{"Effort", "2.5"}},
         false},
        {"the details section's name in any case",
         "#DETAILS\rStatus: Postponed\r##\r",
         {{"Status", "Postponed"}},
         false},
        {"a section without its ## and text after the last ## are ignored",
         "#Description\rkept\r##\rafter\r#Comments\rnever closed",
         {{"Description", "kept\r\n"}, {"Comments", ""}},
         false},
        {"a ## before any section closes nothing", "##\r#Details\rPriority: High\r##\r", {{"Priority", "High"}}, false},
    };
    for (const EntryCase &c : cases) {
        MatrixEntryRec entry;
        ReadMatrixEntry(fields, entry, "REQ-1", c.definition);
        // Field 1 holds the name handed in, and its bit is set even where the Definition says
        // nothing of a name.
        EXPECT_EQ(entry.Fields[1], "REQ-1") << c.what;
        EXPECT_TRUE(entry.FieldUsedBits[1]) << c.what;
        for (const auto &[field, value] : c.values)
            EXPECT_EQ(valueOf(fields, entry, field), value) << c.what << ": " << field;
        // Bad syntax is flagged without giving up the rest: the case with the stray # still
        // expects Priority to be "Medium".
        EXPECT_EQ(entry.InvalidSyntax, c.invalidSyntax) << c.what;
    }
}

TEST(MatrixEntries, FieldUsedBitsMarkOnlySuppliedFields)
{
    const TemplateFieldsType fields = matrixtest::standardFields();
    MatrixEntryRec entry;
    // A "Priority: " line with nothing behind it counts as supplied. Its text is "" just like that
    // of the absent Status, so only the bits tell the two apart.
    ReadMatrixEntry(fields, entry, "R", "#Details\rPriority: \r##\r");
    EXPECT_TRUE(entry.FieldUsedBits[std::size_t(FindTemplateField(fields, "Priority"))]);
    EXPECT_FALSE(entry.FieldUsedBits[std::size_t(FindTemplateField(fields, "Status"))]);
    EXPECT_EQ(valueOf(fields, entry, "Priority"), "");
}

TEST(MatrixEntries, DefinitionsWithMoreThanAHundredSectionsAreCut)
{
    std::string definition;
    // Five sections more than the limit: S1 to S100 stay and S101 to S105 are dropped.
    for (int i = 1; i <= 105; ++i)
        definition += "#S" + std::to_string(i) + "\rtext " + std::to_string(i) + "\r##\r";
    const DefinitionScan scan = ScanDefinition(definition);
    ASSERT_EQ(scan.Sections.size(), 100u);
    EXPECT_TRUE(scan.SectionsCut);
    EXPECT_EQ(scan.Sections.back().Name, "S100");
    EXPECT_EQ(scan.Sections.back().Text, "text 100\r\n");

    // S104 is a field of the template but lies behind the cut, so its value stays empty although
    // the Definition has text for it.
    TemplateFieldsType fields = matrixtest::fieldTable({{"S1", IsMemo}, {"S104", IsMemo}});
    MatrixEntryRec entry;
    EXPECT_TRUE(ReadMatrixEntry(fields, entry, "R", definition));
    EXPECT_EQ(valueOf(fields, entry, "S1"), "text 1\r\n");
    EXPECT_EQ(valueOf(fields, entry, "S104"), "");
}

} // namespace matrixentriestest
