// A diagram kind's own verifier and balancer, chosen by the document's file type: a kind the shared
// reports know nothing of registers them and Report > Verify > Diagram... and Balance Diagram...
// run them; a file type takes one of each. Its sections of the List reports, chosen by command
// number and taken only for documents of the kind.

#include "ReportsTestSupport.h"

#include "diagram/view/DiagramCommandNumbers.h"
#include "reports/services/DiagramKindReports.h"
#include "reports/text/DiagramTextReports.h"

#include <algorithm>

using namespace reportstest;

namespace diagramkindreportstest {

// The kind's rules, as a kind would write them in its own file: one line per diagram walked.
struct StandInKind {
    int runs = 0;
    std::vector<std::int16_t> diagrams;

    DiagramVerifier Verifier()
    {
        return [this](TMultiDoc &document) -> std::optional<bool> {
            ++runs;
            return WalkVerifyDiagrams(
                document,
                [this](std::int16_t d) {
                    diagrams.push_back(d);
                    AddReportLine("   stand-in rule on diagram " + std::to_string(d));
                },
                -1, -1);
        };
    }
};

bool contains(const std::string &report, const std::string &piece)
{
    return report.find(piece) != std::string::npos;
}

class DiagramKindReportsTest : public ReportFixture {};

TEST_F(DiagramKindReportsTest, AStandInKindsVerifierRunsOnVerifyDiagram)
{
    make();
    addProcess("A", 1);
    doc->itsFileType = "QTST";
    // Nothing registered for the file type: the report says so and hands nothing over.
    EXPECT_TRUE(run(*doc, 520).empty());
    EXPECT_FALSE(done);
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_TRUE(contains(boxes[0], "not available")) << boxes[0];
    boxes.clear();

    StandInKind kind;
    {
        const auto standIn = ReplaceFor(RegisterDiagramVerifier, std::string("QTST"), kind.Verifier());
        const std::string report = run(*doc, 520);
        EXPECT_TRUE(done);
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(kind.runs, 1);
        EXPECT_EQ(kind.diagrams, std::vector<std::int16_t>{doc->CurrentLevel});
        // The shared frame around the kind's rules: head, the diagram's block, completion.
        EXPECT_TRUE(contains(report, ReportMessageText(346))) << report;
        EXPECT_TRUE(contains(report, ReportMessageText(272))) << report;
        EXPECT_TRUE(contains(report, "stand-in rule on diagram " + std::to_string(doc->CurrentLevel))) << report;
        EXPECT_TRUE(contains(report, ReportMessageText(347))) << report;
        const std::size_t begin = report.find(ReportMessageText(272));
        const std::size_t rule = report.find("stand-in rule");
        const std::size_t end = report.find(ReportMessageText(273));
        EXPECT_TRUE(begin < rule && rule < end) << report;
    }
    // The stand-in gone, the file type is without a verifier again.
    EXPECT_TRUE(run(*doc, 520).empty());
    EXPECT_FALSE(done);
    EXPECT_EQ(kind.runs, 1);
    doc->itsFileType = "MDFD";
}

TEST_F(DiagramKindReportsTest, AStandInKindsBalancerRunsOnBalanceDiagram)
{
    make();
    addProcess("A", 1);
    doc->itsFileType = "QTST";
    EXPECT_TRUE(run(*doc, 526).empty());
    EXPECT_FALSE(done);
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_TRUE(contains(boxes[0], "not available")) << boxes[0];
    boxes.clear();

    int runs = 0;
    {
        const auto standIn = ReplaceFor(RegisterDiagramBalancer, std::string("QTST"),
                                        DiagramBalancer([&runs](TDDTextCom &, TMultiDoc &) {
                                            ++runs;
                                            AddReportLine("   stand-in balance");
                                            return true;
                                        }));
        const std::string report = run(*doc, 526);
        EXPECT_TRUE(done);
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(runs, 1);
        const std::size_t head = report.find(ReportMessageText(348));
        const std::size_t line = report.find("stand-in balance");
        const std::size_t complete = report.find(ReportMessageText(349));
        EXPECT_TRUE(head < line && line < complete && complete != std::string::npos) << report;
    }
    EXPECT_TRUE(run(*doc, 526).empty());
    EXPECT_EQ(runs, 1);
    doc->itsFileType = "MDFD";
}

TEST_F(DiagramKindReportsTest, AFileTypeTakesOneVerifierAndOneBalancer)
{
    make();
    addProcess("A", 1);
    doc->itsFileType = "QTST";
    StandInKind first;
    StandInKind second;
    ClearRefusedServiceRegistrations();
    RegisterDiagramVerifier("QTST", first.Verifier());
    EXPECT_TRUE(RefusedServiceRegistrations().empty());
    RegisterDiagramVerifier("QTST", second.Verifier());
    const std::vector<std::string> refused = RefusedServiceRegistrations();
    ASSERT_EQ(refused.size(), 1U);
    EXPECT_TRUE(contains(refused[0], "key QTST")) << refused[0];
    run(*doc, 520);
    EXPECT_TRUE(done);
    EXPECT_EQ(first.runs, 1);
    EXPECT_EQ(second.runs, 0);
    UnregisterDiagramVerifier("QTST");
    ClearRefusedServiceRegistrations();

    // A built-in kind's verifier is not replaced by a later registration either.
    doc->itsFileType = "MDFD";
    RegisterDiagramVerifier("MDFD", second.Verifier());
    EXPECT_EQ(RefusedServiceRegistrations().size(), 1U);
    ClearRefusedServiceRegistrations();
    const std::string report = run(*doc, 520);
    EXPECT_TRUE(done);
    EXPECT_EQ(second.runs, 0);
    EXPECT_FALSE(contains(report, "stand-in rule")) << report;

    int balancerRuns = 0;
    RegisterDiagramBalancer("MDFD", [&balancerRuns](TDDTextCom &, TMultiDoc &) {
        ++balancerRuns;
        return true;
    });
    ASSERT_EQ(RefusedServiceRegistrations().size(), 1U);
    EXPECT_TRUE(contains(RefusedServiceRegistrations()[0], "key MDFD")) << RefusedServiceRegistrations()[0];
    ClearRefusedServiceRegistrations();
    run(*doc, 526);
    EXPECT_EQ(balancerRuns, 0);
}

// The List report of a number the shared reports know nothing of.
std::string runList(TMultiDoc &document, CommandNumber number)
{
    FreeReportBuffer();
    TMultiTextCom(document, number).Doit();
    return ReportBuffer;
}

TEST_F(DiagramKindReportsTest, AStandInKindsTextSectionRunsForDocumentsOfItsKind)
{
    constexpr CommandNumber kStandInList = 1990;
    make();
    addProcess("A", 1);
    EXPECT_TRUE(runList(*doc, kStandInList).empty());

    int asked = 0;
    int declined = 0;
    {
        ServiceReplacement standIn;
        standIn.Replacing([&] {
            // Two kinds list the number; each takes only documents of its own.
            RegisterDiagramTextSection(kStandInList, "another kind", [&declined](TMultiDoc &, CommandNumber) {
                ++declined;
                return false;
            });
            RegisterDiagramTextSection(kStandInList, "stand-in kind", [&asked](TMultiDoc &document, CommandNumber n) {
                ++asked;
                if (document.itsFileType != "QTST")
                    return false;
                AppendToReportBlock("stand-in section " + std::to_string(n) + "\r");
                return true;
            });
        });
        doc->itsFileType = "QTST";
        EXPECT_EQ(runList(*doc, kStandInList), "stand-in section 1990\r");
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(declined, 1);
        // A document of no kind that lists the number gets no report.
        doc->itsFileType = "MDFD";
        EXPECT_TRUE(runList(*doc, kStandInList).empty());
        EXPECT_EQ(asked, 2);
        // The built-in kinds' sections stay in place beside the stand-in.
        EXPECT_TRUE(runList(*doc, kKeyFromEntryCommand).empty());
    }
    EXPECT_TRUE(runList(*doc, kStandInList).empty());
    EXPECT_EQ(asked, 2);
}

TEST_F(DiagramKindReportsTest, ACommandTakesOneTextSectionOfAKind)
{
    constexpr CommandNumber kStandInList = 1990;
    make();
    addProcess("A", 1);
    doc->itsFileType = "QTST";
    int firstRuns = 0;
    int secondRuns = 0;
    ClearRefusedServiceRegistrations();
    RegisterDiagramTextSection(kStandInList, "stand-in kind", [&firstRuns](TMultiDoc &, CommandNumber) {
        ++firstRuns;
        AppendToReportBlock("first\r");
        return true;
    });
    EXPECT_TRUE(RefusedServiceRegistrations().empty());
    RegisterDiagramTextSection(kStandInList, "stand-in kind", [&secondRuns](TMultiDoc &, CommandNumber) {
        ++secondRuns;
        AppendToReportBlock("second\r");
        return true;
    });
    ASSERT_EQ(RefusedServiceRegistrations().size(), 1U);
    EXPECT_TRUE(contains(RefusedServiceRegistrations()[0], "key 1990 stand-in kind"))
        << RefusedServiceRegistrations()[0];
    EXPECT_EQ(runList(*doc, kStandInList), "first\r");
    EXPECT_EQ(firstRuns, 1);
    EXPECT_EQ(secondRuns, 0);
    UnregisterDiagramTextSection(kStandInList, "stand-in kind");
    ClearRefusedServiceRegistrations();

    // A built-in kind's section is not replaced by a later registration either.
    RegisterDiagramTextSection(kInterfaceReportCommand, "structure chart", [&secondRuns](TMultiDoc &, CommandNumber) {
        ++secondRuns;
        return true;
    });
    ASSERT_EQ(RefusedServiceRegistrations().size(), 1U);
    EXPECT_TRUE(contains(RefusedServiceRegistrations()[0], "key 501 structure chart"))
        << RefusedServiceRegistrations()[0];
    ClearRefusedServiceRegistrations();
    EXPECT_TRUE(runList(*doc, kInterfaceReportCommand).empty());
    EXPECT_EQ(secondRuns, 0);
    doc->itsFileType = "MDFD";
}

} // namespace diagramkindreportstest
