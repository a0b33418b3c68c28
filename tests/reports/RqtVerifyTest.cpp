// Verify Requirements: the empty parent, definition and child fields, and the fields of the
// checked templates (missing against empty, extra fields, no template checked).

#include "app/dialogs/ReportDialogs.h"
#include "reports/text/TDDTextCom.h"
#include "reports/verify/DictionaryVerify.h"
#include "requirements/document/TRqtDoc.h"
#include "runtime/text/ReportBuffer.h"
#include "runtime/services/ServiceTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rqtverifytest {

// Runs the requirement verification report through its text command and checks the finding lines
// it leaves in ReportBuffer. SetUp registers the report routine under 529 and an asker that
// answers yes, then sets the checks to a known state. Each test adjusts the switches in
// fRqtDefaults, adds entries to the shared document and calls verify(), which runs the command and
// filters the text.
constexpr CommandNumber kVerifyRequirements = 529;

// A line counts only once its closing CR arrives, so text after the last CR is dropped. Heading
// and completion lines do not start with "Entry: " and fall out, leaving the findings in report
// order.
std::vector<std::string> findingLines(const std::string &report)
{
    std::vector<std::string> out;
    std::string line;
    for (const char c : report) {
        if (c != '\r') {
            line += c;
            continue;
        }
        if (line.rfind("Entry: ", 0) == 0)
            out.push_back(line);
        line.clear();
    }
    return out;
}

class RqtVerifyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reportRoutines.Replace(RegisterTextReportRoutine, kVerifyRequirements, RunVerifyRequirements);
        SetVerifyRequirementsAsker([](TDictDoc &) { return true; });
        FreeReportBuffer();
        ListToDisk = false;
        AppendTextToReport = false;
        doc.fState.VerifyRange = 2;
        doc.SetTextTemplate(2, "Costed", "#Details\rOwner: \rCost: \r##\r");
        // These three start off so that empty reference and definition fields add no findings to
        // the template tests.
        doc.fRqtDefaults.ErrEmptyParentField = false;
        doc.fRqtDefaults.ErrEmptyDefinitionField = false;
        doc.fRqtDefaults.ErrEmptyChildField = false;
        doc.fRqtDefaults.ErrMissingField = true;
        doc.fRqtDefaults.ErrMissingValue = true;
        doc.fRqtDefaults.ErrExtraField = true;
    }
    void TearDown() override
    {
        SetVerifyRequirementsAsker(nullptr);
        ResetTextReportRoutines();
        FreeReportBuffer();
    }

    std::vector<std::string> verify()
    {
        // Text from an earlier run would otherwise be counted among this run's findings.
        FreeReportBuffer();
        TDDTextCom command;
        command.IDDTextCom(&doc, nullptr, kVerifyRequirements, nullptr);
        command.Doit();
        EXPECT_TRUE(command.fDoneIt);
        return findingLines(ReportBuffer);
    }

    TRqtDoc doc;
    ServiceReplacement reportRoutines;
};

TEST_F(RqtVerifyTest, TemplateFieldsAreMissingEmptyOrExtra)
{
    doc.fRqtDefaults.VerifyTemplates = "0X";
    // Cost stands here with nothing after its colon, so its value is missing; Colour is not in the
    // template, so it is extra. R2 has no Cost line at all, so there the field itself is missing.
    doc.AddEntry("R1")->Definition = "#Details\rOwner: Jo\rCost: \rColour: red\r##";
    doc.AddEntry("R2")->Definition = "#Details\rOwner: Jo\r##";
    const std::vector<std::string> expected{
        "Entry: R1  Missing Value of Field: Cost",
        "Entry: R1  Extra Field: Colour",
        "Entry: R2  Missing Field: Cost",
    };
    EXPECT_EQ(verify(), expected) << ReportBuffer;
    EXPECT_NE(ReportBuffer.find("REQUIREMENT VERIFICATION REPORT: Untitled  ENTRIES: 2  DATE: "), std::string::npos);
    EXPECT_NE(ReportBuffer.find("REQUIREMENT VERIFICATION REPORT COMPLETE\r"), std::string::npos);
}

TEST_F(RqtVerifyTest, NoTemplateCheckedMakesEveryFieldExtra)
{
    doc.fRqtDefaults.VerifyTemplates = "";
    // Owner is a field of template 2, but with no template checked nothing vouches for it: it
    // turns extra, and the absent Cost is not reported.
    doc.AddEntry("R1")->Definition = "#Details\rOwner: Jo\r##";
    const std::vector<std::string> expected{"Entry: R1  Extra Field: Owner"};
    EXPECT_EQ(verify(), expected) << ReportBuffer;
}

TEST_F(RqtVerifyTest, EmptyReferenceFieldsFollowTheirSwitches)
{
    // With the template checks off, the bare entry can yield reference findings alone.
    doc.fRqtDefaults.ErrMissingField = doc.fRqtDefaults.ErrMissingValue = doc.fRqtDefaults.ErrExtraField = false;
    doc.AddEntry("R1");
    // R1 has no definition either, but that switch stays off from SetUp, so two findings are
    // expected, parent before child.
    doc.fRqtDefaults.ErrEmptyParentField = true;
    doc.fRqtDefaults.ErrEmptyChildField = true;
    const std::vector<std::string> expected{"Entry: R1  Empty parent reference field in entry.",
                                            "Entry: R1  Empty child reference field in entry."};
    EXPECT_EQ(verify(), expected) << ReportBuffer;
}

} // namespace rqtverifytest
