// Report > Verify > Diagram...: the report frame, the rules of data flow diagrams and structure
// charts with their switches, the ranges and the name comparisons.

#include "platform/FilePath.h"
#include "ReportsTestSupport.h"

#include "shapes/common/TPath.h"
#include "shapes/structured/TModule.h"
#include "shapes/structured/TStub.h"
#include "structured/sc/SCEditRules.h"
#include "structured/sc/TSCDoc.h"
#include "structured/sc/TSCView.h"

#include <algorithm>
#include <functional>

using namespace reportstest;

namespace verifytest {

// Draws small data flow diagrams and structure charts in memory, runs command 520 on them and
// compares the lines of the report with the expected findings. The rule tests are tables whose
// rows pair a drawing with a message number, a name and the switch that governs the finding. The
// document, the answered range and the recorded boxes live in the fixture, so a test first makes
// its document, then sets switches and draws, then runs. Runs are kept apart by making a new
// document for each row and pass.
bool has(const std::vector<std::string> &lines, const std::string &line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class DiagramVerifyTest : public ReportFixture {
protected:
    TDgmShape *store(const std::string &name) { return addNode(kStoreType, name, {200, 100}); }
    // With the default arguments the bar has an empty file name and key, which is the state the
    // row for message 264 needs. Rows about other control bar rules pass a pair such as "M.STD"
    // and "Top" so that the bar has an explosion.
    TCBar *controlBar(const std::string &name, const std::string &file = {}, const std::string &key = {})
    {
        // The cast is unchecked, so it holds only while addNode makes a TCBar for kCBarType.
        auto *bar = static_cast<TCBar *>(addNode(kCBarType, name, {300, 100}));
        bar->SetFileName(file);
        bar->SetKey(key);
        return bar;
    }
    // A child diagram of the current one, made current; answers its number.
    std::int16_t child(TMultiDoc &document, const std::string &title)
    {
        const std::int16_t parent = document.CurrentLevel;
        const std::int16_t made = document.AddDiagram(parent, title, 1);
        // The shapes added next land on the new diagram. A test that wants to go on drawing on the
        // parent has to switch back itself, as the ranges test does.
        document.SetCurrentLevel(made);
        return made;
    }
};

// Every rule of data flow diagrams: the finding with its switch on, none with it off.
TEST_F(DiagramVerifyTest, DataFlowRulesReportByTheirSwitches)
{
    using Build = std::function<void()>;
    // The switch is held as a pointer to member, so a row can name it before a document exists and
    // the loop can apply it to whichever document make() has just built.
    struct Case {
        const char *what;
        Build build;
        MessageNumber message;
        std::string name;
        bool DFDSettingsRec::*flag;
    };
    // The builders capture this and read doc only when they are called. One table therefore serves
    // all the documents made in the loop.
    const Case cases[] = {
        {"blank process", [this] { addProcess("", 1); }, 126, "", &DFDSettingsRec::ErrUnnamedObject},
        {"nothing flows in", [this] { join(*doc, addProcess("Check", 1), store("Orders"), "Order"); }, 122, "Check",
         &DFDSettingsRec::ErrNoFlowsIntoProcessShape},
        {"nothing flows out", [this] { join(*doc, store("Orders"), addProcess("Check", 1), "Order"); }, 123, "Check",
         &DFDSettingsRec::ErrNoFlowsOutOfProcessShape},
        {"store without flows", [this] { store("Orders"); }, 125, "Orders", &DFDSettingsRec::ErrNoFlowInOut},
        {"blank store", [this] { store(""); }, 127, "", &DFDSettingsRec::ErrUnnamedObject},
        {"blank external entity",
         [this] {
             addNode(kExtEntityType, "", {5, 5});
         },
         128, "", &DFDSettingsRec::ErrUnnamedObject},
        {"external entity below the context",
         [this] {
             // The processes are numbered 1 and 2 so that the diagram does not count as the
             // context diagram. The rows about the context diagram draw a single process with
             // number 0 instead.
             addProcess("A", 1);
             addProcess("B", 2);
             addNode(kExtEntityType, "Customer", {5, 5});
         },
         121, "Customer", &DFDSettingsRec::ErrExtEntityNotOnContext},
        {"store on the context diagram",
         [this] {
             addProcess("System", 0);
             store("Orders");
         },
         120, "Orders", &DFDSettingsRec::ErrStoreOnContextDgm},
        {"blank flow", [this] { join(*doc, addProcess("A", 1), addProcess("B", 2), ""); }, 129, "",
         &DFDSettingsRec::ErrUnnamedObject},
        {"loose flow on the context diagram", [this] { join(*doc, addProcess("System", 0), nullptr, "Order"); }, 135,
         "Order", &DFDSettingsRec::ErrUnattachedFlowOnContext},
        {"flow between stores", [this] { join(*doc, store("A"), store("B"), "Copy"); }, 118, "Copy",
         &DFDSettingsRec::ErrFlowWithoutAttachedProcessShape},
        {"flow on one process",
         [this] {
             // One pointer is passed as both ends, so the flow leaves and enters the same shape.
             // Two addProcess calls would make two shapes and test something else.
             TDgmShape *p = addProcess("A", 1);
             join(*doc, p, p, "Loop");
         },
         119, "Loop", &DFDSettingsRec::ErrFlowInOutSameProcessShape},
        {"data flow on a control bar",
         [this] { join(*doc, controlBar("Ctl", "M.STD", "Top"), addProcess("A", 1), "Data"); }, 259, "Data",
         &DFDSettingsRec::ErrDFlowOnCBar},
        {"control bar without control flows", [this] { controlBar("Ctl", "M.STD", "Top"); }, 258, "Ctl",
         &DFDSettingsRec::ErrNoCFlowOnCBar},
        {"control bar without explosion", [this] { controlBar("Ctl"); }, 264, "Ctl",
         &DFDSettingsRec::ErrCBarWithoutExplosion},
        {"one control group, two explosions",
         [this] {
             // The bars differ in the case of their names and in their keys, while the file is the
             // same. The finding shows that Ctl and CTL form one control group under the initial
             // case setting and that a different key, Top against Other, is enough for a mismatch.
             controlBar("Ctl", "M.STD", "Top");
             controlBar("CTL", "M.STD", "Other");
         },
         342, "Ctl", &DFDSettingsRec::ErrMismatchingControlExplosion},
        {"path without explosion",
         [this] {
             addNode(kPathType, "Elsewhere", {5, 5});
         },
         265, "Elsewhere", &DFDSettingsRec::ErrPathWithoutExplosion},
        {"unnamed path",
         [this] {
             addNode(kPathType, "", {5, 5});
         },
         495, "", &DFDSettingsRec::ErrUnnamedObject},
        {"no processes", [] {}, 142, "", &DFDSettingsRec::ErrNoProcessShapesFound},
    };
    for (const Case &c : cases) {
        // The second pass is what ties the finding to its switch: the same drawing without the
        // switch must not give the line.
        for (bool on : {true, false}) {
            // Comes before the switch and the builder, because both act on the document that doc
            // points to now.
            make();
            doc->Rec.*c.flag = on;
            c.build();
            const std::vector<std::string> found = findings(run(*doc, 520));
            // Only the row's own line is looked up. A drawing this small may break further rules,
            // and their lines neither help nor fail the row.
            EXPECT_EQ(has(found, finding(c.message, c.name)), on) << c.what << (on ? " (on)" : " (off)");
        }
    }
}

TEST_F(DiagramVerifyTest, DuplicateNamesFollowTheCaseSettingAndTheirSwitch)
{
    // The name follows this text directly, as in "...found with same name...CHECK". Keeping the
    // text apart from the name lets the count below find a duplicate line whatever name it
    // carries.
    const std::string text = "   Two or more processes or external entities were found with same name...";
    struct Case {
        const char *first;
        const char *second;
        std::int16_t type;
        bool caseSensitive;
        bool on;
        std::string expected; // empty: no finding
    };
    // With CaseSensitive off, names match whatever their case and the finding shows the name in
    // upper case, so Bank and bank give BANK. With it on, Check and CHECK are two names and give
    // nothing, while Check and Check match and keep their spelling.
    const Case cases[] = {
        {"Check", "CHECK", kProcessType, false, true, "CHECK"}, {"Check", "CHECK", kProcessType, true, true, ""},
        {"Check", "Check", kProcessType, true, true, "Check"},  {"Check", "Check", kProcessType, false, false, ""},
        {"Bank", "bank", kExtEntityType, false, true, "BANK"},
    };
    for (const Case &c : cases) {
        make();
        doc->CaseSensitive = c.caseSensitive;
        doc->Rec.ErrDuplicateNameOnAnalysis = c.on;
        addNode(c.type, c.first, {50, 50});
        // The second one on a diagram of its own: the test covers the whole document.
        child(*doc, "Below");
        addNode(c.type, c.second, {50, 50});
        const std::vector<std::string> found = findings(run(*doc, 520));
        // rfind with position 0 can match only at the start of the line, so this counts the lines
        // that begin with the text.
        const auto duplicates = std::count_if(found.begin(), found.end(),
                                              [&](const std::string &line) { return line.rfind(text, 0) == 0; });
        // An empty expectation demands that there is no duplicate line at all, whatever its name,
        // which is stricter than missing one particular line.
        if (c.expected.empty())
            EXPECT_EQ(duplicates, 0) << c.first << "/" << c.second;
        else
            EXPECT_TRUE(has(found, text + c.expected)) << c.first << "/" << c.second;
    }
}

TEST_F(DiagramVerifyTest, DuplicateProcessNumbersAlwaysReportButActionProcessesCarryNone)
{
    struct Case {
        std::int16_t method;
        std::int16_t first, second;
        bool reported;
    };
    // Under YourdonDeMarco the numbers 0 and 0 clash just as 3 and 3 do. Under ActionDFD both
    // processes carry -1, and that equal pair is not a duplicate.
    const Case cases[] = {
        {DFDMethod::YourdonDeMarco, 0, 0, true}, // two unnumbered processes
        {DFDMethod::YourdonDeMarco, 3, 3, true},
        {DFDMethod::YourdonDeMarco, 1, 2, false},
        {DFDMethod::ActionDFD, -1, -1, false},
    };
    for (const Case &c : cases) {
        // The switches are cleared after this call because they belong to the document made here.
        // Keys with a null flag are skipped, since a null member pointer cannot be applied to a
        // record.
        make(c.method);
        // No switch turns the rule off.
        for (const DFDSettingsKey &key : DFDSettingsKeys())
            if (key.flag)
                doc->Rec.*key.flag = false;
        addProcess("First", c.first);
        addProcess("Second", c.second);
        const std::vector<std::string> found = findings(run(*doc, 520));
        EXPECT_EQ(has(found, finding(124, "Second")), c.reported) << c.method << " " << c.first;
        // The finding names the later process of the pair, so First must be absent even in the
        // rows that do report.
        EXPECT_FALSE(has(found, finding(124, "First")));
    }
}

TEST_F(DiagramVerifyTest, StoreContentsNameTheMissingElements)
{
    // Each name comes with the names it is composed of, and an empty list marks an element. Orders
    // holds OrderId and Date while Order holds OrderId and Amount, so a flow Order brings the
    // store an Amount it does not have.
    useDictionary({{"Orders", {"OrderId", "Date"}},
                   {"Order", {"OrderId", "Amount"}},
                   {"OrderId", {}},
                   {"Date", {}},
                   {"Amount", {}},
                   {"Note", {}}});
    // Lines about the contents of this store carry this text. It doubles as the filter below,
    // which keeps findings about the process or its flows out of the comparison.
    const std::string forStore = ", for store...Orders";
    struct Case {
        const char *flow;
        bool on;
        std::vector<std::string> expected;
    };
    // The composed flow Order gets message 139 with the missing element Amount added. Note is
    // itself an element the store lacks, so it gets message 141 without a list. OrderId is part of
    // Orders and gives nothing.
    const Case cases[] = {
        {"Order", true, {finding(139, "Order") + ReportMessageText(140) + "Amount" + forStore}},
        {"Note", true, {finding(141, "Note") + forStore}},
        {"Order", false, {}},
        {"OrderId", true, {}},
        {"Undefined", true, {}}, // cannot be expanded: not checked
    };
    for (const Case &c : cases) {
        make();
        doc->Rec.ErrInvalidFlowElement = c.on;
        join(*doc, addProcess("Keep", 1), store("Orders"), c.flow);
        std::vector<std::string> storeLines;
        for (const std::string &line : findings(run(*doc, 520)))
            if (line.find(forStore) != std::string::npos)
                storeLines.push_back(line);
        // Whole lists are compared, so a line reported twice fails the row as surely as a missing
        // one.
        EXPECT_EQ(storeLines, c.expected) << c.flow;
    }
}

TEST_F(DiagramVerifyTest, ReportFrameHasHeadBlocksAndCompletionWithCarriageReturnsOnly)
{
    make();
    doc->fFilename = platform::FilePath::fromRecorded("/models/Orders.DFD");
    doc->Rec.ErrNoProcessShapesFound = true;
    // The label comes from the program's own function, so the test checks where it stands in the
    // frame and not how it is worded.
    const std::string label = CurrentDiagramLabel(*doc);
    const std::string report = run(*doc, 520);
    ASSERT_TRUE(done);
    EXPECT_EQ(report.find('\n'), std::string::npos);
    // The report opens with an empty line, yet all[0] below is the head, because lines() leaves
    // empty pieces out.
    EXPECT_EQ(report.front(), '\r');
    EXPECT_EQ(askedTitles, std::vector<MessageNumber>{167});
    const std::vector<std::string> all = lines(report);
    // Asserted, since the indexes below run up to 6 and would pass the end of a shorter list. The
    // seven lines are the head, a rule, the begin line, the single finding, the end line, a rule
    // and the completion.
    ASSERT_EQ(all.size(), 7U) << report;
    // Only the start is compared because the date after it changes from day to day. The file name
    // stands there without its folder.
    EXPECT_EQ(all[0].rfind("VERIFY REPORT: Orders.DFD  DATE: ", 0), 0U) << all[0];
    EXPECT_EQ(all[1], "--------");
    EXPECT_EQ(all[2], "BEGIN VERIFY: " + label);
    EXPECT_EQ(all[3], finding(142, ""));
    EXPECT_EQ(all[4], "END VERIFY: " + label);
    EXPECT_EQ(all[5], "--------");
    EXPECT_EQ(all[6], "VERIFY REPORT COMPLETE");
    EXPECT_EQ(MessageSeparator, "\r\r") << "the separator of message boxes is back";
    EXPECT_TRUE(boxes.empty());
}

TEST_F(DiagramVerifyTest, CancelledRangeOrProgressDiscardsTheReport)
{
    make();
    addProcess("A", 1);
    // Range 1 is the cancelled question. Further down range 3 gets past the question, so that the
    // run is stopped by the progress check instead.
    range = 1;
    EXPECT_TRUE(run(*doc, 520).empty());
    EXPECT_FALSE(done);

    range = 3;
    // The check says yes the first time it is asked. What was written up to then must be dropped
    // as a whole, so the result is empty and not a report cut short.
    SetReportCancelCheck([] { return true; });
    EXPECT_TRUE(run(*doc, 520).empty());
    EXPECT_FALSE(done);
    // The separator is global, so an abandoned run has to put it back just as a finished one does.
    EXPECT_EQ(MessageSeparator, "\r\r");
}

TEST_F(DiagramVerifyTest, RangesVisitEachDiagramOnceAndRestoreTheCurrentOne)
{
    make();
    doc->Rec.ErrNoProcessShapesFound = false;
    const std::int16_t top = doc->CurrentLevel;
    auto *a = addProcess("A", 1);
    auto *b = addProcess("B", 2);
    const std::int16_t shared = child(*doc, "Shared");
    // child() has left Shared current. Without this step Other would be made below Shared instead
    // of beside it.
    doc->SetCurrentLevel(top);
    const std::int16_t other = child(*doc, "Other");
    doc->SetCurrentLevel(top);
    // A and B both explode into one diagram; "Other" is reached only through All Diagrams.
    for (TProcessShape *p : {a, b}) {
        p->fExplosionType = kDFDExplosion;
        p->fChildDgm = shared;
    }
    doc->SetCurrentLevel(top);
    const auto begins = [&](const std::string &report) {
        std::vector<std::string> out;
        for (const std::string &line : lines(report))
            if (line.rfind("BEGIN VERIFY:", 0) == 0)
                out.push_back(line);
        return out;
    };
    // Sets CurrentLevel directly, just long enough for CurrentDiagramLabel to read it, and puts
    // the old value back. Building the expected lines thus leaves the document as it was.
    const auto label = [&](std::int16_t d) {
        const std::int16_t kept = doc->CurrentLevel;
        doc->CurrentLevel = d;
        std::string text = "BEGIN VERIFY: " + CurrentDiagramLabel(*doc);
        doc->CurrentLevel = kept;
        return text;
    };
    struct Case {
        int range;
        std::vector<std::int16_t> diagrams;
    };
    // Range 2 takes the current diagram, 3 takes all diagrams and 4 takes the current one with
    // what its shapes explode into. With 4, Shared is listed once although two processes lead to
    // it.
    const Case cases[] = {{2, {top}}, {3, {top, shared, other}}, {4, {top, shared}}};
    for (const Case &c : cases) {
        range = c.range;
        std::vector<std::string> expected;
        for (std::int16_t d : c.diagrams)
            expected.push_back(label(d));
        EXPECT_EQ(begins(run(*doc, 520)), expected) << "range " << c.range;
        // Checked inside the loop because the next row starts from whatever level this run has
        // left current.
        EXPECT_EQ(doc->CurrentLevel, top);
    }
}

TEST_F(DiagramVerifyTest, KindsWithoutRulesSayTheirVerificationIsNotAvailable)
{
    make();
    addProcess("A", 1);
    // Only the type code changes while the drawing stays the same, so the refusal can come from
    // nothing but the code.
    doc->itsFileType = "MTSK";
    EXPECT_TRUE(run(*doc, 520).empty());
    EXPECT_FALSE(done);
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_NE(boxes[0].find("task models"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("not available"), std::string::npos) << boxes[0];
    // Put back because doc outlives the test body and the fixture is still to be torn down.
    doc->itsFileType = "MDFD";
}

// Structure charts ----------------------------------------------------------------------------------

class StructureChartVerifyTest : public ReportFixture {
protected:
    void makeChart()
    {
        // The view goes first. The assignment to sc destroys the previous chart, and a view made
        // from that chart must not outlive it.
        scView.reset();
        sc = std::make_unique<TSCDoc>();
        sc->ISCDoc(0);
        sc->fDocInfo.WindowsStdTextFont = "Arial";
        sc->fDocInfo.WindowsStdTextSize = 10;
        scView = sc->MakeView();
        sc->SetPageCount(1, 1);
    }
    void TearDown() override
    {
        // The view goes before its chart here too, and both go before the base class takes down
        // what they may rest on.
        scView.reset();
        sc.reset();
        ReportFixture::TearDown();
    }
    TModule *module(const std::string &name)
    {
        auto *m = static_cast<TModule *>(addShape(*sc, kModuleType, name));
        SnapModuleToGrid(*sc, *m, {100, 100});
        return m;
    }
    TStub *stub(std::int16_t number, std::int16_t fan)
    {
        auto *s = static_cast<TStub *>(addShape(*sc, kStubType));
        s->fPos = {200, 200};
        s->SetExtentRect(11, 11);
        // Copies the rectangle that SetExtentRect has just set, so the two lines cannot change
        // places.
        s->fStubRect = s->fExtentRect;
        s->fStubNumber = number;
        s->fFanDirection = fan;
        // Number 0 stands for a stub without a number, and such a stub stays out of the list. The
        // others are entered last, when number and fan direction are already filled in.
        if (number > 0)
            EnterStubInList(*sc, *s);
        return s;
    }

    // Declared before scView: members are destroyed in reverse order, so the view also goes first
    // when the fixture itself is destroyed.
    std::unique_ptr<TSCDoc> sc;
    std::unique_ptr<TSCView> scView;
};

TEST_F(StructureChartVerifyTest, StructureChartRulesReportByTheirSwitches)
{
    using Build = std::function<void()>;
    struct Case {
        const char *what;
        Build build;
        MessageNumber message;
        std::string name;
        bool SCSettingsRec::*flag;
    };
    const Case cases[] = {
        {"blank module", [this] { module(""); }, 100, "", &SCSettingsRec::ErrUnnamedObject},
        {"module not used", [this] { module("Main"); }, 102, "Main", &SCSettingsRec::ErrModuleNotUsed},
        {"module types differ",
         [this] {
             // The names are equal apart from case and the types are 1 and 2. The finding carries
             // the first spelling, Main.
             module("Main")->fModuleType = 1;
             module("MAIN")->fModuleType = 2;
         },
         187, "Main", &SCSettingsRec::ErrInconsistentModuleType},
        {"loose link", [this] { addShape(*sc, kLinkType); }, 459, "", &SCSettingsRec::ErrUnattachedLink},
        {"blank couple", [this] { addShape(*sc, kCoupleType, ""); }, 101, "", &SCSettingsRec::ErrUnnamedObject},
        {"unnumbered stub", [this] { stub(0, 1); }, 104, "", &SCSettingsRec::ErrUnnumberedStub},
        {"stub calling one way only",
         [this] {
             // Stub 3 stands on the chart with the fan directions 1, 2 and 0 and must still be
             // reported. The finding uses the number, written as text, for its name.
             stub(3, 1);
             stub(3, 2);
             stub(3, 0);
         },
         103, "3", &SCSettingsRec::ErrUnusedStub},
        {"no modules", [] {}, 174, "", &SCSettingsRec::ErrNoModulesFound},
        {"path without explosion", [this] { addShape(*sc, kPathType, "Lib"); }, 265, "Lib",
         &SCSettingsRec::ErrPathWithoutExplosion},
        {"unnamed path", [this] { addShape(*sc, kPathType, ""); }, 495, "", &SCSettingsRec::ErrUnnamedObject},
        {"root module missing below its parent",
         [this] {
             TModule *root = module("Main");
             const std::int16_t top = sc->CurrentLevel;
             const std::int16_t below = sc->AddDiagram(top, "Main", 1);
             root->fExplosionType = kDesignExplosion;
             root->fChildDgm = below;
             // Makes the child diagram current so that Other lands there. The child then has a
             // module, but none named Main like the module that explodes into it, which is the
             // missing root.
             sc->SetCurrentLevel(below);
             module("Other");
         },
         180, "", &SCSettingsRec::ErrNoRootModuleFound},
    };
    for (const Case &c : cases) {
        for (bool on : {true, false}) {
            makeChart();
            sc->Rec.*c.flag = on;
            c.build();
            const std::vector<std::string> found = findings(run(*sc, 520));
            EXPECT_EQ(has(found, finding(c.message, c.name)), on) << c.what << (on ? " (on)" : " (off)");
        }
    }
}

TEST_F(StructureChartVerifyTest, RootAndModuleTypeNamesFollowTheCaseSetting)
{
    struct Case {
        bool caseSensitive;
        bool rootMissing;
        bool typesDiffer;
    };
    // One drawing gives opposite results. With case ignored, MAIN serves as the root for Main, but
    // their types 1 and 2 clash. With case kept they are two names, so the root is missing and
    // there are no types to compare.
    for (const Case &c : {Case{false, false, true}, Case{true, true, false}}) {
        makeChart();
        sc->CaseSensitive = c.caseSensitive;
        TModule *root = module("Main");
        root->fModuleType = 1;
        const std::int16_t top = sc->CurrentLevel;
        const std::int16_t below = sc->AddDiagram(top, "Main", 1);
        root->fExplosionType = kDesignExplosion;
        root->fChildDgm = below;
        sc->SetCurrentLevel(below);
        module("MAIN")->fModuleType = 2;
        const std::vector<std::string> found = findings(run(*sc, 520));
        EXPECT_EQ(has(found, finding(180, "")), c.rootMissing) << c.caseSensitive;
        // The finding carries the spelling MAIN, that of the module on the child diagram, which is
        // current during the run.
        EXPECT_EQ(has(found, finding(187, "MAIN")), c.typesDiffer) << c.caseSensitive;
    }
}

TEST_F(StructureChartVerifyTest, ChildReachedTwiceIsVerifiedOnce)
{
    makeChart();
    // This range follows the explosions, which the test needs to reach Shared from the top
    // diagram.
    range = 4;
    const std::int16_t top = sc->CurrentLevel;
    TModule *first = module("First");
    TModule *second = module("Second");
    const std::int16_t below = sc->AddDiagram(top, "Shared", 1);
    for (TModule *m : {first, second}) {
        m->fExplosionType = kDesignExplosion;
        m->fChildDgm = below;
    }
    const std::string report = run(*sc, 520);
    const std::vector<std::string> all = lines(report);
    // One block belongs to the top diagram and one to Shared. A walk that verified the child once
    // for each module leading to it would give three.
    EXPECT_EQ(std::count_if(all.begin(), all.end(),
                            [](const std::string &l) { return l.rfind("BEGIN VERIFY:", 0) == 0; }),
              2);
    EXPECT_EQ(sc->CurrentLevel, top);
}

} // namespace verifytest
