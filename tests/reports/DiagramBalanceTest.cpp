// Report > Verify > Balance Diagram...: data flow diagrams against their parent process, control
// bar groups, external child diagrams in other documents, and class models' subdiagrams.

#include "platform/FilePath.h"
#include "ReportsTestSupport.h"

#include "app/options/AppOptions.h"
#include "classmodel/model/TERDDoc.h"
#include "reports/services/ReportsStateModelServices.h"
#include "shapes/classes/TConnection.h"
#include "shapes/lines/TLine.h"

#include <algorithm>

using namespace reportstest;

namespace balancetest {

// Direction as seen from the process: In enters it, Out leaves it. Both is drawn inward and marked
// as two-way.
enum class Way { In, Out, Both };

// One data flow of a test case. The same description serves for the parent and the child diagram,
// so a case can be read as two lists to compare.
struct Flow {
    const char *name;
    Way way;
};

// For tests that care about one finding and leave open which others stand beside it; the tables
// compare whole lists instead.
bool has(const std::vector<std::string> &lines, const std::string &line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Common ground for the balance tests: a dictionary for the flows, and a parent process with a
// child diagram built from two lists of flows. A test builds the diagrams, runs the report and
// compares its findings.
class DiagramBalanceTest : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        // Only Order has components, so it is compared as OrderId and Amount; the rest are
        // compared by their own name. "Mystery" is left out on purpose, as a flow that cannot be
        // expanded.
        useDictionary({{"Order", {"OrderId", "Amount"}},
                       {"OrderId", {}},
                       {"Amount", {}},
                       {"Receipt", {}},
                       {"Extra", {}},
                       {"Start", {}},
                       {"Stop", {}},
                       {"Go", {}}});
    }
    void TearDown() override
    {
        // The hook is shared by the whole program, so a specification reader registered by one
        // test would otherwise still answer in the next.
        ReportsStateModelHooks.ReadControlSpecification.Unregister();
        ReportFixture::TearDown();
    }

    // A flow of the parent process to an external entity, or a boundary flow of the child.
    void parentFlow(TDgmShape *process, TDgmShape *entity, const Flow &flow)
    {
        // The order of the ends gives the direction: from process to entity for Out, from entity
        // to process for the rest, with the last argument marking a two-way flow.
        if (flow.way == Way::Out)
            join(*doc, process, entity, flow.name);
        else
            join(*doc, entity, process, flow.name, flow.way == Way::Both);
    }
    void boundaryFlow(TMultiDoc &document, TDgmShape *inner, const Flow &flow)
    {
        // A null end leaves the flow loose, which is what makes it a boundary flow: it has no node
        // on the other side in the child diagram.
        if (flow.way == Way::Out)
            join(document, inner, nullptr, flow.name);
        else
            join(document, nullptr, inner, flow.name, flow.way == Way::Both);
    }

    // A top diagram with the process "Handle" exploding into a child diagram, made current.
    void hierarchy(const std::vector<Flow> &parentFlows, const std::vector<Flow> &childFlows)
    {
        // Order matters here. The entity, the process and the parent flows are drawn while the top
        // diagram is current; only after the child is current are Inner and the boundary flows
        // drawn, so that they land in it.
        make();
        top = doc->CurrentLevel;
        TDgmShape *entity = addNode(kExtEntityType, "Customer", {20, 20});
        handle = addProcess("Handle", 1);
        for (const Flow &flow : parentFlows)
            parentFlow(handle, entity, flow);
        below = doc->AddDiagram(top, "Handle", 1);
        // Both fields are needed to tie the process to its child: the explosion type says what
        // sort of diagram lies below, and the child field says which one.
        handle->fExplosionType = kDFDExplosion;
        handle->fChildDgm = below;
        doc->SetCurrentLevel(below);
        TDgmShape *inner = addProcess("Inner", 1);
        for (const Flow &flow : childFlows)
            boundaryFlow(*doc, inner, flow);
    }

    // Builds the line expected for one component of a composite flow. element(131, "Order",
    // "OrderId") is the finding 131 for Order, followed by message 140 and the text "OrderId".
    static std::string element(MessageNumber message, const std::string &flow, const std::string &part)
    {
        return finding(message, flow) + ReportMessageText(140) + part;
    }

    // Filled in by hierarchy() and overwritten by each call to it, so a test that builds several
    // cases must not keep the values of an earlier one.
    std::int16_t top = 0;
    std::int16_t below = 0;
    TProcessShape *handle = nullptr;
};

// Each case rebuilds both diagrams and compares the full list of findings, so an extra, missing or
// reordered line fails as well.
TEST_F(DiagramBalanceTest, BoundaryFlowsAreMatchedByPrimitivesInEitherDirection)
{
    struct Case {
        const char *what;
        std::vector<Flow> parent;
        std::vector<Flow> child;
        std::vector<std::string> expected;
    };
    // Composite flows are reported by component. With Order going in above and out below, neither
    // side finds OrderId or Amount in its own direction, so each gives a 131 and a 133, four lines
    // in all. Extra and Receipt have no components and give one line each, 132 and 134. A two-way
    // flow counts as one in and one out, so it balances against two one-way flows from either
    // side.
    const Case cases[] = {
        {"balanced", {{"Order", Way::In}, {"Receipt", Way::Out}}, {{"Order", Way::In}, {"Receipt", Way::Out}}, {}},
        {"flow without composition only in the child",
         {{"Order", Way::In}},
         {{"Order", Way::In}, {"Extra", Way::In}},
         {finding(132, "Extra")}},
        {"child sends what the parent receives",
         {{"Order", Way::In}},
         {{"Order", Way::Out}},
         {element(131, "Order", "OrderId"), element(131, "Order", "Amount"), element(133, "Order", "OrderId"),
          element(133, "Order", "Amount")}},
        {"parent output missing below",
         {{"Order", Way::In}, {"Receipt", Way::Out}},
         {{"Order", Way::In}},
         {finding(134, "Receipt")}},
        {"two-way parent flow, one-way child flows",
         {{"Order", Way::Both}},
         {{"Order", Way::In}, {"Order", Way::Out}},
         {}},
        {"one-way parent flows, two-way child flow",
         {{"Order", Way::In}, {"Order", Way::Out}},
         {{"Order", Way::Both}},
         {}},
    };
    for (const Case &c : cases) {
        hierarchy(c.parent, c.child);
        EXPECT_EQ(findings(run(*doc, 526)), c.expected) << c.what;
        EXPECT_TRUE(done);
    }
}

// The child is out of balance on purpose, but the report is run from the top diagram, which has no
// parent to compare with.
TEST_F(DiagramBalanceTest, ReportFrameNamesTheFileAndATopDiagramHasNoFlowChecks)
{
    hierarchy({{"Order", Way::In}}, {{"Extra", Way::In}});
    // The recorded path has a folder, while the report is expected to show just "Shop.DFD".
    doc->fFilename = platform::FilePath::fromRecorded("/m/Shop.DFD");
    doc->SetCurrentLevel(top);
    range = 2;
    const std::string report = run(*doc, 526);
    EXPECT_EQ(askedTitles, std::vector<MessageNumber>{168});
    const std::vector<std::string> all = lines(report);
    // Must hold before the lines are indexed. Six lines also leave no room for findings: the end
    // of the block follows its beginning directly.
    ASSERT_EQ(all.size(), 6U) << report;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The date that follows changes from run to run and is left out of the comparison.
    EXPECT_EQ(all[0].rfind("BALANCE REPORT: Shop.DFD  DATE: ", 0), 0U);
    EXPECT_EQ(all[2].rfind("BEGIN BALANCE: Shop.DFD:", 0), 0U);
    EXPECT_EQ(all[3].rfind("END BALANCE: Shop.DFD:", 0), 0U);
    EXPECT_EQ(all[5], "BALANCE REPORT COMPLETE");
}

// Mystery appears on both sides and would match by name, but the dictionary does not know it. The
// report then gives 2772, which names no flow, and drops the flow comparison, so the 132 for Extra
// that the first table gets does not appear.
TEST_F(DiagramBalanceTest, UnexpandableFlowReplacesTheFlowFindings)
{
    hierarchy({{"Mystery", Way::In}}, {{"Mystery", Way::In}, {"Extra", Way::In}});
    const std::vector<std::string> found = findings(run(*doc, 526));
    EXPECT_TRUE(has(found, finding(2772, ""))) << found.size();
    EXPECT_FALSE(has(found, finding(132, "Extra")));
}

// Covers the ways a group of control bars can end: conflicting explosions, none at all, no reader
// for state models, and a real comparison with a specification.
TEST_F(DiagramBalanceTest, ControlBarGroupsAreComparedWithTheirSpecification)
{
    const std::string unavailable = "   State models are not available in this version of Quorvane: the control "
                                    "specification was not compared.";
    struct Bar {
        const char *name;
        const char *file;
        const char *key;
    };
    struct Case {
        const char *what;
        std::vector<Bar> bars;
        // Whether a specification reader is registered for the case; without one the report is
        // expected to carry the sentence above instead of a comparison.
        bool states;
        std::vector<std::string> expected;
    };
    // "Ctl" and "ctl" count as one group whatever the case of the letters, so their two keys
    // conflict and give 342. In the last row the specification lists the event Start and the
    // action Go, while the bar has Start coming in and Stop going out: Start matches, Go has no
    // flow (351) and Stop has no action (353).
    const Case cases[] = {
        {"one group, two explosions",
         {{"Ctl", "M.STD", "Top"}, {"ctl", "M.STD", "Other"}},
         true,
         {finding(342, "Ctl")}},
        {"no explosion", {{"Ctl", "", ""}}, true, {finding(264, "Ctl")}},
        {"state models not built", {{"Ctl", "M.STD", "Top"}}, false, {unavailable}},
        {"specification compared", {{"Ctl", "M.STD", "Top"}}, true, {finding(351, "Go"), finding(353, "Stop")}},
    };
    for (const Case &c : cases) {
        make();
        TDgmShape *process = addProcess("Run", 1);
        TCBar *first = nullptr;
        for (const Bar &b : c.bars) {
            auto *bar = static_cast<TCBar *>(addNode(kCBarType, b.name, {200, 50}));
            bar->SetFileName(b.file);
            bar->SetKey(b.key);
            // Keeps the first bar of the group; the flows below are attached to that one even when
            // the group has two.
            first = first ? first : bar;
        }
        // The mark makes this a control flow. Left unset, the line is a data flow, which on a
        // control bar gets a finding of its own, as the next test shows.
        join(*doc, nullptr, first, "Start")->fDataControl = true;
        join(*doc, first, process, "Stop")->fDataControl = true;
        // Clears the reader of the previous row first, so that the row without state models really
        // runs without one.
        ReportsStateModelHooks.ReadControlSpecification.Unregister();
        if (c.states) {
            ReportsStateModelHooks.ReadControlSpecification.Replace(
                [](TMultiDoc &, std::int16_t, std::int16_t, ControlSpecification &spec) {
                    // Stands in for reading a state model from disk. Returning true tells the
                    // caller that the specification was filled in.
                    spec.label = " Controller";
                    spec.events = {"Start"};
                    spec.actions = {"Go"};
                    return true;
                });
            SetDiagramReferenceResolver(
                [this](const TExplodeNode &, TMultiDoc *&target, std::int16_t &diagram, std::int16_t &table) {
                    // Answers every reference with diagram 1 of this same document, so "M.STD"
                    // resolves although no such file exists.
                    target = doc.get();
                    diagram = 1;
                    table = 0;
                    return true;
                });
        }
        EXPECT_EQ(findings(run(*doc, 526)), c.expected) << c.what;
    }
}

// The flow is joined without the control mark, and the bar has a file and key so that it is not
// the case without an explosion. Only 259 is looked for, since other findings may stand beside it.
TEST_F(DiagramBalanceTest, DataFlowOnAControlBarIsAlwaysReported)
{
    make();
    auto *bar = static_cast<TCBar *>(addNode(kCBarType, "Ctl", {200, 50}));
    bar->SetFileName("M.STD");
    bar->SetKey("Top");
    join(*doc, bar, addProcess("Run", 1), "Data");
    EXPECT_TRUE(has(findings(run(*doc, 526)), finding(259, "Data")));
}

// External child diagrams -------------------------------------------------------------------------

class ExternalBalanceTest : public DiagramBalanceTest {
protected:
    // Makes a separate one-page document that the caller owns. It has to be initialised before its
    // pages and file name are set, and it must outlive the report that is led to it.
    std::unique_ptr<TDFDDoc> document(const std::string &file)
    {
        auto made = std::make_unique<TDFDDoc>();
        made->IDFDDoc(0);
        made->SetPageCount(1, 1);
        made->fFilename = platform::FilePath::fromRecorded(file);
        return made;
    }
    // Unlike the child made by hierarchy(), this one is given by file name and key and not by a
    // diagram of the same document; the resolver turns that pair into a document and a diagram.
    static TProcessShape *externalProcess(TMultiDoc &in, const std::string &name, const std::string &file)
    {
        auto *process = static_cast<TProcessShape *>(addShape(in, kProcessType, name));
        process->fExplosionType = kExternalExplosion;
        process->SetFileName(file);
        process->SetKey("1");
        return process;
    }
    // Collects the report lines that begin with the given text. It serves for frame lines and
    // notices, so that a test can count how often each one occurs.
    std::vector<std::string> blockLines(const std::string &report, const std::string &start)
    {
        std::vector<std::string> out;
        for (const std::string &line : lines(report))
            if (line.rfind(start, 0) == 0)
                out.push_back(line);
        return out;
    }
};

// Runs the same pair of documents with external opening switched off, with a reference that does
// not resolve, and with both working. Each outcome must announce itself once in the report.
TEST_F(ExternalBalanceTest, ExternalChildrenAreFollowedOrSaidNotToBe)
{
    struct Case {
        bool open;
        bool resolves;
        std::string expectedStart;
    };
    // With opening switched off, the resolver's readiness makes no difference: the child is
    // reported as not checked, not as unavailable.
    const Case cases[] = {
        {false, true, "External Diagram Not Checked: "},
        {true, false, "External Diagram Not Available: "},
        {true, true, "BEGIN BALANCE: Other.DFD:"},
    };
    for (const Case &c : cases) {
        make();
        doc->fFilename = platform::FilePath::fromRecorded("/m/Main.DFD");
        range = 4;
        Options().OpenExternalsToBalance = c.open;
        TDgmShape *entity = addNode(kExtEntityType, "Customer", {20, 20});
        TProcessShape *process = externalProcess(*doc, "Handle", "Other.DFD");
        // The parent process receives Order alone, while the child has Order and Extra. Extra is
        // therefore the one mismatch, and it can show up only when the other document is really
        // entered.
        join(*doc, entity, process, "Order");
        std::unique_ptr<TDFDDoc> other = document("/m/Other.DFD");
        TDgmShape *inner = addShape(*other, kProcessType, "Inner");
        join(*other, nullptr, inner, "Order");
        join(*other, nullptr, inner, "Extra");
        SetDiagramReferenceResolver(
            [&](const TExplodeNode &, TMultiDoc *&target, std::int16_t &diagram, std::int16_t &table) {
                // An unresolved reference gives both a null target and a false result.
                target = c.resolves ? other.get() : nullptr;
                diagram = 1;
                table = 0;
                return c.resolves;
            });
        const std::string report = run(*doc, 526);
        EXPECT_EQ(blockLines(report, c.expectedStart).size(), 1U) << c.expectedStart << "\n" << report;
        // The child in the other document is balanced against the process of this one.
        EXPECT_EQ(has(findings(report), finding(132, "Extra")), c.open && c.resolves);
        // The resolver refers to locals of this pass, among them the other document, which is
        // destroyed at the end of the pass. It must be removed before that happens.
        SetDiagramReferenceResolver(nullptr);
    }
}

// Two shapes that could keep the report going too long: two documents that explode into each
// other, and a chain of documents longer than the permitted depth. In both the run must finish and
// say why it went no further.
TEST_F(ExternalBalanceTest, RingsAndDeepChainsOfExternalChildrenEnd)
{
    Options().OpenExternalsToBalance = true;
    range = 4;
    // A ring: this document's top diagram explodes into the other's, which explodes back.
    make();
    doc->fFilename = platform::FilePath::fromRecorded("/m/A.DFD");
    externalProcess(*doc, "ToB", "B.DFD");
    std::unique_ptr<TDFDDoc> b = document("/m/B.DFD");
    externalProcess(*b, "ToA", "A.DFD");
    int resolved = 0;
    SetDiagramReferenceResolver(
        [&](const TExplodeNode &node, TMultiDoc *&target, std::int16_t &diagram, std::int16_t &table) {
            ++resolved;
            // Only the names A.DFD and B.DFD occur in the ring, so whatever is not B leads back to
            // the first document.
            target = node.FileName() == "B.DFD" ? static_cast<TMultiDoc *>(b.get()) : doc.get();
            diagram = 1;
            table = 0;
            return true;
        });
    std::string report = run(*doc, 526);
    EXPECT_TRUE(done);
    // One call leads from A to B and one from B back to A. There A is recognised as still being
    // balanced, so no third call is made and the notice appears once.
    EXPECT_EQ(resolved, 2);
    EXPECT_EQ(blockLines(report, "   External diagram already being balanced above: ").size(), 1U) << report;

    // A chain deeper than the stacks: every document explodes into the next one.
    std::vector<std::unique_ptr<TDFDDoc>> chain;
    // Makes C0 to C59, each naming the next as its child. C59 names C60, which does not exist, but
    // the depth limit is reached long before that.
    for (int i = 0; i < 60; ++i) {
        chain.push_back(document("/m/C" + std::to_string(i) + ".DFD"));
        externalProcess(*chain.back(), "Next", "C" + std::to_string(i + 1) + ".DFD");
    }
    SetDiagramReferenceResolver(
        [&](const TExplodeNode &node, TMultiDoc *&target, std::int16_t &diagram, std::int16_t &table) {
            // The number is read from the file name: "C12.DFD" without its first letter is
            // "12.DFD", and the conversion stops at the dot, giving 12.
            const int next = std::stoi(node.FileName().substr(1));
            target = next < 60 ? chain[std::size_t(next)].get() : nullptr;
            diagram = 1;
            table = 0;
            return target != nullptr;
        });
    report = run(*chain.front(), 526);
    EXPECT_TRUE(done);
    EXPECT_EQ(blockLines(report, "   External diagrams nested too deep to balance: ").size(), 1U);
    // The run starts at C0, so the 50 blocks belong to C0 to C49. The step to C50 gives the single
    // notice about depth.
    EXPECT_EQ(blockLines(report, "BEGIN BALANCE:").size(), 50U);
}

// Class models ----------------------------------------------------------------------------------------

class ClassModelBalanceTest : public DiagramBalanceTest {
protected:
    // The model is released first, while the surroundings that the base fixture set up still
    // exist.
    void TearDown() override
    {
        model.reset();
        DiagramBalanceTest::TearDown();
    }
    // Adds a connection to the model's current diagram. A null end gets the identifier 0 and stays
    // loose, and the termination then names the partner expected on the parent. The line is also
    // entered in the list of each attached node, so that it can be found from the node as well as
    // the other way round.
    TConnection *connection(TDgmShape *from, TDgmShape *to, const std::string &termination)
    {
        auto *line = static_cast<TConnection *>(addShape(*model, kConnectionType, ""));
        line->fPointlst = NewPointlstPair({10, 10}, {60, 60});
        line->fNode1ID = from ? from->fIdentifier : 0;
        line->fNode2ID = to ? to->fIdentifier : 0;
        line->fNode1Head = kHeadNone;
        line->fNode2Head = kHeadNone;
        line->SetTerminationName(termination);
        if (from)
            AddToIDlst(static_cast<TNode *>(from)->fLinelst, line->fIdentifier, true);
        if (to)
            AddToIDlst(static_cast<TNode *>(to)->fLinelst, line->fIdentifier, true);
        return line;
    }
    // Separate from the fixture's own document, because these reports run on a class model. Each
    // case replaces it, and the nodes of the previous case go with it.
    std::unique_ptr<TERDDoc> model;
};

TEST_F(ClassModelBalanceTest, ChildConnectionsMatchTheParentSubdiagram)
{
    struct Case {
        const char *what;
        const char *parentPartner; // the class the subdiagram connects to on the parent ("" none)
        const char *termination;   // of the child's loose connection ("" none)
        std::vector<std::string> expected;
    };
    // Matching goes by name. With Customer above and Supplier below, neither finds its partner, so
    // Supplier gives 227 and Customer gives 228. A null termination means that no connection is
    // drawn below, which leaves only the 228 for Customer.
    const Case cases[] = {
        {"matched", "Customer", "Customer", {}},
        {"termination not on the parent", "Customer", "Supplier", {finding(227, "Supplier"), finding(228, "Customer")}},
        {"parent connection not below", "Customer", nullptr, {finding(228, "Customer")}},
    };
    for (const Case &c : cases) {
        model = std::make_unique<TERDDoc>("CLAS");
        model->IERDDoc(0);
        model->itsFileType = "CLAS";
        model->SetPageCount(1, 1);
        const std::int16_t parentDiagram = model->CurrentLevel;
        // The subdiagram, its partner and their connection are drawn before the child becomes
        // current, and so belong to the parent. What is added after the switch belongs to the
        // child.
        TDgmShape *sub = addShape(*model, kPageShapeType, "Orders");
        TDgmShape *partner = addShape(*model, kEntityType, c.parentPartner);
        connection(sub, partner, "");
        const std::int16_t child = model->AddDiagram(parentDiagram, "Orders", 1);
        auto *node = static_cast<TExplodeNode *>(sub);
        node->fExplosionType = kERDExplosion;
        node->fChildDgm = child;
        model->SetCurrentLevel(child);
        TDgmShape *order = addShape(*model, kEntityType, "Order");
        if (c.termination)
            connection(order, nullptr, c.termination);
        EXPECT_EQ(findings(run(*model, 526)), c.expected) << c.what;
    }
}

// An attribute connection below is not matched against the parent, though the parent's lines are
// still matched against it; a connection matched to a parent partner that is not a class names its
// own ends of the partner's type.
TEST_F(ClassModelBalanceTest, AttributeConnectionsAndNonClassPartnersBalanceByTheirOwnRules)
{
    struct Case {
        const char *what;
        std::int16_t partnerType;  // on the parent, named "Customer"
        std::int16_t childEndType; // the child's node at the loose connection's attached end
        bool attribute;            // the child's connection is an attribute connection
        const char *termination;
        std::vector<std::string> expected;
    };
    // The first two rows differ only in the attribute mark: with it, the 227 for Supplier
    // disappears while the 228 for Customer stays. The last two have a relation named Customer as
    // partner and match by name; a child end that is itself a relation is then named in finding
    // 41, while a class at that end gives nothing.
    const Case cases[] = {
        {"attribute below", kEntityType, kEntityType, true, "Supplier", {finding(228, "Customer")}},
        {"relationship below",
         kEntityType,
         kEntityType,
         false,
         "Supplier",
         {finding(227, "Supplier"), finding(228, "Customer")}},
        {"relation partner", kRelationType, kRelationType, false, "Customer", {finding(41, "Below")}},
        {"relation partner, class end", kRelationType, kEntityType, false, "Customer", {}},
    };
    for (const Case &c : cases) {
        model = std::make_unique<TERDDoc>("CLAS");
        model->IERDDoc(0);
        model->itsFileType = "CLAS";
        model->SetPageCount(1, 1);
        const std::int16_t parentDiagram = model->CurrentLevel;
        TDgmShape *sub = addShape(*model, kPageShapeType, "Orders");
        TDgmShape *partner = addShape(*model, c.partnerType, "Customer");
        connection(sub, partner, "");
        const std::int16_t child = model->AddDiagram(parentDiagram, "Orders", 1);
        auto *node = static_cast<TExplodeNode *>(sub);
        node->fExplosionType = kERDExplosion;
        node->fChildDgm = child;
        model->SetCurrentLevel(child);
        TDgmShape *below = addShape(*model, c.childEndType, "Below");
        TConnection *line = connection(below, nullptr, c.termination);
        // Property 6 is set on the first end, the one attached to a node, and is all that sets the
        // attribute row apart from an ordinary connection.
        if (c.attribute)
            line->fNode1Property = 6;
        EXPECT_EQ(findings(run(*model, 526)), c.expected) << c.what;
    }
}

} // namespace balancetest

namespace balancetest {

// State models: a child diagram's loose transitions against the transitions of its subdiagram.
TEST_F(DiagramBalanceTest, ChildTransitionsMatchTheParentSubdiagram)
{
    struct Case {
        const char *what;
        const char *termination;
        bool reversed; // the child's transition points the other way
        std::vector<std::string> expected;
    };
    // Two wrong names give a finding from each side, 227 for Gone and 228 for Idle. When the name
    // matches and only the direction differs, the pair is reported once, as 229.
    const Case cases[] = {
        {"matched", "Idle", false, {}},
        {"termination not on the parent", "Gone", false, {finding(227, "Gone"), finding(228, "Idle")}},
        {"directions differ", "Idle", true, {finding(229, "Idle")}},
    };
    // Draws a transition from the first node to the second, with the arrow at the second end.
    // Reversed moves the arrow to the first end and leaves the nodes in place, so Busy with a
    // loose end becomes a transition coming into Busy, against the one that leaves the subdiagram
    // above.
    const auto transition = [this](TDgmShape *from, TDgmShape *to, const std::string &termination, bool reversed) {
        auto *line = static_cast<TLineWithTermination *>(addShape(*doc, kTransitionType, ""));
        line->fPointlst = NewPointlstPair({10, 10}, {60, 60});
        line->fNode1ID = from ? from->fIdentifier : 0;
        line->fNode2ID = to ? to->fIdentifier : 0;
        line->fNode1Head = reversed ? kHeadSingleArrow : kHeadNone;
        line->fNode2Head = reversed ? kHeadNone : kHeadSingleArrow;
        line->SetTerminationName(termination);
        // A loose end has no node and so no list to be entered in.
        for (TDgmShape *node : {from, to})
            if (node)
                AddToIDlst(static_cast<TNode *>(node)->fLinelst, line->fIdentifier, true);
    };
    for (const Case &c : cases) {
        make();
        // The fixture makes its usual document; this type is what has the report treat it as a
        // state model, so it is set before the run.
        doc->itsFileType = "MSTD";
        const std::int16_t parentDiagram = doc->CurrentLevel;
        auto *sub = static_cast<TExplodeNode *>(addShape(*doc, kPageShapeType, "Running"));
        // Drawn while the parent is still current; the transition of Busy comes after the switch
        // to the child, which puts the two on different levels to be compared.
        transition(sub, addShape(*doc, kStateType, "Idle"), "", false);
        const std::int16_t child = doc->AddDiagram(parentDiagram, "Running", 1);
        sub->fExplosionType = kSTDExplosion;
        sub->fChildDgm = child;
        doc->SetCurrentLevel(child);
        transition(addShape(*doc, kStateType, "Busy"), nullptr, c.termination, c.reversed);
        EXPECT_EQ(findings(run(*doc, 526)), c.expected) << c.what;
        // The type is put back after each run, so that the next make() and the final clean-up do
        // not meet the document under the borrowed type.
        doc->itsFileType = "MDFD";
    }
}

} // namespace balancetest
