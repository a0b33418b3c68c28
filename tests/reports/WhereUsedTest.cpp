// List Where Used: whole and partial matches, the following text on the same line, the field
// labels of dictionaries and requirement documents.

#include "app/dialogs/ReportDialogs.h"
#include "dictionary/document/TDictDoc.h"
#include "reports/lists/EntryLists.h"
#include "reports/text/TDDTextCom.h"
#include "requirements/document/TRqtDoc.h"
#include "runtime/text/ReportBuffer.h"
#include "runtime/services/ServiceTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace whereusedtest {

// Tests the where-used search on two levels: the match rule on bare strings, and the whole report
// on a data dictionary and a requirement document. For the report, the fixture registers
// DoWhereUsed under 527, answers its question with yes and makes Price the search string. A test
// calls searchAll() to choose the fields, adds entries, then calls run() and looks for the
// expected lines.
constexpr CommandNumber kWhereUsed = 527;

TEST(WhereUsedMatch, WholePartialAndFollowingTextRules)
{
    struct Case {
        const char *text;
        const char *find;
        const char *following;
        bool whole;
        bool matches;
    };
    // A whole match must not touch other name characters: brackets end a name, but a dot belongs
    // to it, so "X.ABC" fails. Later occurrences count too, as in "ABCD ABC". The third column is
    // text that must stand before the search string on the same line: "X then Y" matches Y after
    // X, while a CR between them or the reverse order does not.
    const Case cases[] = {
        {"ABCD", "ABC", "", true, false},    {"X.ABC", "ABC", "", true, false},  {"(ABC)", "ABC", "", true, true},
        {"ABCD", "ABC", "", false, true},    {"abc + d", "ABC", "", true, true}, {"ABCD ABC", "ABC", "", true, true},
        {"X then Y", "Y", "X", false, true}, {"X\rY", "Y", "X", false, false},   {"Y before X", "Y", "X", false, false},
        {"", "ABC", "", false, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WhereUsedMatches(c.text, c.find, c.following, c.whole, false), c.matches)
            << c.text << " / " << c.find << " / " << c.following;
    // The last argument makes case count. With false, as in the loop above, "abc + d" matches ABC.
    EXPECT_FALSE(WhereUsedMatches("abc", "ABC", "", true, true));
}

class WhereUsedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reportRoutines.Replace(RegisterTextReportRoutine, kWhereUsed, DoWhereUsed);
        SetWhereUsedAsker([](TDictDoc &) { return true; });
        FreeReportBuffer();
        ListToDisk = false;
        AppendTextToReport = false;
        // These strings are global, so TearDown resets them for the tests that follow.
        CurrentWhereUsedStrings() = {"Price", ""};
    }
    void TearDown() override
    {
        SetWhereUsedAsker(nullptr);
        ResetTextReportRoutines();
        FreeReportBuffer();
        CurrentWhereUsedStrings() = {};
    }

    // Switches ListContents off, so a test that wants whole entries must set it after this call.
    static void searchAll(TDictDoc &document)
    {
        document.fState.SearchNameField = document.fState.SearchComPosField = true;
        document.fState.SearchDefinitionField = document.fState.SearchReferencesField = true;
        document.fState.ListContents = false;
        document.fState.WholeMatch = true;
    }

    std::string run(TDictDoc &document)
    {
        // The tests expect the heading at position 0, and leftover text would push it back.
        FreeReportBuffer();
        TDDTextCom command;
        command.IDDTextCom(&document, nullptr, kWhereUsed, nullptr);
        command.Doit();
        EXPECT_TRUE(command.fDoneIt);
        return ReportBuffer;
    }
    ServiceReplacement reportRoutines;
};

TEST_F(WhereUsedTest, DictionaryFieldsAreLabelledPerMatch)
{
    TDataDoc doc;
    searchAll(doc);
    doc.AddEntry("Price");
    TDDEntry *order = doc.AddEntry("Order");
    // Two fields of one entry match, so Order gets two lines, one for each field.
    order->Composition = "Item + Price";
    order->Definition = "The Price paid";
    // Contains Price only as part of a longer name, so under WholeMatch it must not appear in the
    // report.
    doc.AddEntry("PriceList")->Definition = "nothing";
    const std::string report = run(doc);
    EXPECT_EQ(report.find("\rWHERE USED: Price\rDICTIONARY: Untitled  DATE: "), 0u) << report;
    EXPECT_NE(report.find("\rEntry: Price  Field: Name\r"), std::string::npos);
    EXPECT_NE(report.find("\rEntry: Order  Field: Composition\r"), std::string::npos);
    EXPECT_NE(report.find("\rEntry: Order  Field: Definition\r"), std::string::npos);
    EXPECT_EQ(report.find("PriceList"), std::string::npos);
}

TEST_F(WhereUsedTest, RequirementFieldsAreParentAndChild)
{
    TRqtDoc doc;
    searchAll(doc);
    // The same Composition member is labelled Parent in a requirement document, where a dictionary
    // says Composition.
    doc.AddEntry("R1")->Composition = "Price";
    const std::string report = run(doc);
    EXPECT_EQ(report.find("\rWHERE USED: Price\rREQUIREMENTS: Untitled  DATE: "), 0u) << report;
    EXPECT_NE(report.find("\rEntry: R1  Field: Parent\r"), std::string::npos) << report;
}

TEST_F(WhereUsedTest, ListContentsWritesEachMatchingEntryOnceWhole)
{
    TDataDoc doc;
    searchAll(doc);
    doc.fState.ListContents = true;
    TDDEntry *order = doc.AddEntry("Order");
    // Both fields match, which would give two lines in the field listing; with contents listed,
    // the entry must still be written once.
    order->Composition = "Price";
    order->Definition = "Price";
    const std::string report = run(doc);
    EXPECT_EQ(report.find("Field:"), std::string::npos) << report;
    const std::size_t first = report.find("%NAME Order");
    // Must stop the test on failure: npos + 1 wraps to 0, and the next search would start over
    // from the beginning.
    ASSERT_NE(first, std::string::npos) << report;
    EXPECT_EQ(report.find("%NAME Order", first + 1), std::string::npos);
}

} // namespace whereusedtest
