// The plain-text List reports of structure charts and task diagrams, the unused module list of a
// child-list import, and the phrases of class connections and structures by notation.

#include "classmodel/ClassModelTestSupport.h"
#include "objecttask/ObjectTestSupport.h"
#include "objecttask/TaskTestSupport.h"
#include "structured/SCTestSupport.h"

#include "app/core/AppGlobals.h"
#include "app/dialogs/ReportDialogs.h"
#include "app/documents/DocumentSlots.h"
#include "app/core/TCodeDoc.h"
#include "dictionary/model/TDDEntry.h"
#include "dictionary/document/TDictDoc.h"
#include "reports/kinds/KindReports.h"
#include "reports/text/DiagramTextReports.h"
#include "reports/text/ReportWalk.h"
#include "runtime/records/PointList.h"
#include "runtime/services/ServiceTable.h"
#include "runtime/text/ReportBuffer.h"
#include "shapes/objecttask/TTask.h"
#include "shapes/states/TIsA.h"
#include "structured/sc/SCImport.h"

#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace DiagramTextReportsTest_ns {

// The lines of a report without the empty ones.
std::vector<std::string> lines(const std::string &report)
{
    // Carriage returns end the lines, so "A\r\rB" gives A and B.
    std::vector<std::string> out;
    std::string line;
    for (char c : report) {
        if (c == '\r') {
            if (!line.empty())
                out.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    // Text after the last carriage return still counts as a line.
    if (!line.empty())
        out.push_back(line);
    return out;
}

// The kinds' sections of the reports, as the program registers them, for one test.
ServiceReplacement kindSections()
{
    // The registrations last as long as this object, so the caller has to keep what is returned;
    // each fixture stores it in its `sections` member.
    ServiceReplacement sections;
    sections.Replacing([] {
        RegisterStructureChartTextSections();
        RegisterClassModelTextSections();
        RegisterTaskTextSections();
        RegisterObjectTextSections();
    });
    return sections;
}

std::string run(TMultiDoc &document, CommandNumber number)
{
    // Emptied first so that the returned text belongs to this command alone; a report that is
    // cancelled then comes back as an empty string.
    FreeReportBuffer();
    TMultiTextCom command(document, number);
    command.Doit();
    return ReportBuffer;
}

// Stands in for the range dialog with an asker that notes each title and answers with `range`, so
// a test can let a report run or cancel it and see which title was asked.
class SCTextReportsTest : public sctest::SCFixture {
protected:
    void SetUp() override
    {
        SCFixture::SetUp();
        sections = kindSections();
        SetReportRangeAsker([this](MessageNumber title) {
            titles.push_back(title);
            return range;
        });
        ListToDisk = false;
    }
    void TearDown() override
    {
        // The asker captures this fixture, so it is removed before the fixture is destroyed.
        SetReportRangeAsker(nullptr);
        FreeReportBuffer();
        SCFixture::TearDown();
    }

    ServiceReplacement sections;

    // A chart made by the import, so that the calls are the import's own.
    void chart(const std::string &text, const std::string &root)
    {
        // Comes before the command, which is built on the document and its view.
        make();
        ChildListImportRequest request;
        request.Text = text;
        request.Roots = root;
        request.DeleteExisting = true;
        TImportChildList command(*doc, view.get());
        // A failed ASSERT leaves this helper but not the test that called it, which would carry on
        // with an incomplete chart.
        ASSERT_TRUE(ImportChildList(*doc, command, request));
    }

    // The answer given to the range question: 2 lets the report run and 1 cancels it.
    int range = 2;
    std::vector<MessageNumber> titles;
};

// The lines are sorted by module name, but the names within a line are not: main lists Beta before
// alpha, as it calls them, and alpha's callers read main Beta rather than Beta main.
TEST_F(SCTextReportsTest, ChildAndParentListsFollowTheCallersOrderAndTheCaseSetting)
{
    chart("CHILD LIST\rmain CALLS Beta alpha\rBeta CALLS alpha\r", "main");
    EXPECT_EQ(lines(run(*doc, 502)),
              (std::vector<std::string>{"CHILD LIST", "alpha", "Beta CALLS alpha", "main CALLS Beta alpha"}));
    EXPECT_EQ(titles.back(), 2022);
    EXPECT_EQ(lines(run(*doc, 503)),
              (std::vector<std::string>{"PARENT LIST", "alpha CALLED BY main Beta", "Beta CALLED BY main", "main"}));

    doc->CaseSensitive = true;
    EXPECT_EQ(lines(run(*doc, 502))[1], "Beta CALLS alpha") << "capitals sort first when case counts";

    range = 1;
    EXPECT_TRUE(run(*doc, 502).empty()) << "a cancelled range writes nothing";
}

TEST_F(SCTextReportsTest, InterfacesAndHeadersHaveTheirHeads)
{
    chart("CHILD LIST\rA CALLS B\r", "A");
    // Gives B a header and leaves A without one, so that the header list shows both forms: A bare,
    // and B behind its header io.
    for (TDgmShape *shape : doc->ShapeTable())
        if (auto *module = dynamic_cast<TModule *>(shape); module && module->EntryName() == "B")
            module->SetHeadName("io");
    const std::vector<std::string> interfaces = lines(run(*doc, 501));
    ASSERT_GE(interfaces.size(), 4u);
    EXPECT_EQ(interfaces[0], "INTERFACE SPECIFICATIONS");
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    // The rest of the line varies with the document and the day, and just its labels are checked.
    EXPECT_EQ(interfaces[1].rfind("DIAGRAMS IN DOCUMENT: ", 0), 0u);
    EXPECT_NE(interfaces[1].find("  DATE: "), std::string::npos);
    EXPECT_EQ(interfaces[2], "Module: A");
    EXPECT_EQ(interfaces[3], "Module: B");

    EXPECT_EQ(lines(run(*doc, 510)), (std::vector<std::string>{"MODULES LISTED BY HEADER", "A", "io   B"}));
}

TEST_F(SCTextReportsTest, TheUnusedModuleListNamesUnreachedModulesAndLoops)
{
    // From the root A the calls reach B and lead back to A, which is reported as a loop and not as
    // unused. X has no caller, yet it is listed together with its callee Y, because neither is
    // reached from A.
    chart("CHILD LIST\rA CALLS B\rB CALLS A\rX CALLS Y\r", "A");
    EXPECT_EQ(lines(run(*doc, kUnusedModuleReport)),
              (std::vector<std::string>{"UNUSED MODULE LIST", "X", "Y", "RECURSIVE LOOP",
                                        "Recursion between modules B and A."}));
    // With every module reached and no call leading back, the head stands alone and the loop
    // heading is missing too.
    chart("CHILD LIST\rA CALLS B\r", "A");
    EXPECT_EQ(lines(run(*doc, kUnusedModuleReport)), std::vector<std::string>{"UNUSED MODULE LIST"});
}

TEST_F(SCTextReportsTest, TheKeyOfTheOneSelectedModule)
{
    chart("CHILD LIST\rA CALLS B\r", "A");
    std::vector<TModule *> modules;
    for (TDgmShape *shape : doc->ShapeTable())
        if (auto *module = dynamic_cast<TModule *>(shape))
            modules.push_back(module);
    ASSERT_EQ(modules.size(), 2u);
    modules[0]->SetKey("K-17");
    // The report goes by the selection flags, which are set here directly. With one module marked
    // it writes that module's key and a carriage return; with a second one marked it writes
    // nothing.
    modules[0]->fIsSelected = true;
    EXPECT_EQ(run(*doc, 856), "K-17\r");
    modules[1]->fIsSelected = true;
    EXPECT_TRUE(run(*doc, 856).empty()) << "two selected modules have no one key";
}

// The unused module list used to replace the text window's text, which may be the very child list
// just imported, typed there and saved nowhere.
TEST_F(SCTextReportsTest, TheUnusedModuleListGoesAfterTheImportedText)
{
    chart("CHILD LIST\rA CALLS B\rX CALLS Y\r", "A");
    TCodeDoc text{14};
    QPlainTextEdit memo;
    text.fMemo = &memo;
    // The report's text goes to this shared document, which points to a local here, so the pointer
    // is cleared before the checks.
    SharedTextDocument = &text;
    // The imported text has to survive with this flag off as well.
    AppendTextToReport = false;
    memo.setPlainText(QStringLiteral("CHILD LIST\nA CALLS B\nX CALLS Y"));
    TMultiTextCom(*doc, kUnusedModuleReport).Doit();
    const QString shown = memo.toPlainText();
    SharedTextDocument = nullptr;
    // `memo` is declared after `text` and so destroyed before it; without this line `text` would
    // be left for a moment with a pointer to a dead widget.
    text.fMemo = nullptr;
    // The widget gives its text back with line feeds, where the report buffer has carriage
    // returns.
    EXPECT_TRUE(shown.startsWith(QStringLiteral("CHILD LIST\nA CALLS B\nX CALLS Y\n"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("UNUSED MODULE LIST\nX\nY"))) << shown.toStdString();
}

// Each row is read in both directions, the last argument choosing which. In the first row the ends
// are 1 and 2: read forward, the far end 2 gives 2528, and read back, the far end 1 gives 2527.
TEST(ClassReportPhrases, ConnectionsReadByNotationAndLineEnds)
{
    const struct {
        std::int16_t notation, head1, head2, style;
        MessageNumber forward, back;
    } cases[] = {
        {1, 1, 2, 0, 2528, 2527},     // base rule: each direction by the far end's kind
        {7, 7, 4, 0, 2530, 2529},     // one or more / zero or one
        {6, 3, 6, 0, 2532, 2532},     // zero or more either way
        {4, 2, 13, 0, 2535, 2539},    // OMT: multiple component, instantiated from
        {4, 20, 20, 0, 2527, 2527},   // a kind no rule names reads as the plain association
        {5, 2, 9, 1516, 2540, 2537},  // Booch by the near end, the style deciding inheritance
        {5, 2, 10, 1512, 2541, 2538}, // ... and instantiation
        {5, 14, 16, 0, 2546, 2547},   // by value, by reference
        {26, 23, 25, 0, 2611, 2527},  // UML: end 2's dependency replaces end 1's inheritance
        {26, 1, 23, 0, 2527, 2536},   // ... and back, end 2's inheritance is read last
        {26, 11, 1, 0, 2537, 2612},   // uses / is referenced by
        {12, 2, 9, 0, 2527, 2527},    // Jacobson: always the plain association
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ConnectionPhrase(c.notation, c.head1, c.head2, c.style, true), c.forward)
            << c.notation << " " << c.head1 << "-" << c.head2;
        EXPECT_EQ(ConnectionPhrase(c.notation, c.head1, c.head2, c.style, false), c.back)
            << c.notation << " " << c.head1 << "-" << c.head2;
    }
}

// Checks the singular and plural message of each structure type. Types 0 and 25 share the pair
// 2527 and 2613, while 12 and 17 use one message for both numbers.
TEST(ClassReportPhrases, StructuresAreSingularOrPlural)
{
    const struct {
        std::int16_t type;
        MessageNumber one, many;
    } cases[] = {{0, 2527, 2613}, {1, 477, 478},    {10, 481, 482},   {9, 483, 484},   {5, 485, 486},
                 {19, 493, 494},  {12, 2050, 2050}, {17, 2521, 2521}, {25, 2527, 2613}};
    for (const auto &c : cases) {
        EXPECT_EQ(StructurePhrase(c.type, false), c.one) << c.type;
        EXPECT_EQ(StructurePhrase(c.type, true), c.many) << c.type;
    }
}

// Same arrangement as for structure charts, but the range question is answered with a fixed 2, so
// each report runs.
class TaskTextReportsTest : public tasktest::TaskFixture {
protected:
    void SetUp() override
    {
        TaskFixture::SetUp();
        sections = kindSections();
        SetReportRangeAsker([](MessageNumber) { return 2; });
        ListToDisk = false;
    }
    void TearDown() override
    {
        SetReportRangeAsker(nullptr);
        FreeReportBuffer();
        TaskFixture::TearDown();
    }

    ServiceReplacement sections;
};

// Builds one task joined to a queue, a flag and a device, then reads the same connections from the
// task's side in report 881 and from the resources' side in report 882.
TEST_F(TaskTextReportsTest, CommunicationAndUsageNameTheVerbOfEachConnection)
{
    make();
    TDgmShape *task = node(*doc, kTaskType, "Reader", {100, 100});
    TDgmShape *device = node(*doc, kDeviceType, "Disk", {300, 100});
    auto *queue = static_cast<TResource *>(node(*doc, kResourceType, "Jobs", {100, 300}));
    auto *flag = static_cast<TResource *>(node(*doc, kResourceType, "Ready", {300, 300}));
    // The style picks the word in front of the resource's name: this one reads as Queue Jobs, and
    // style 1 below as Flag Ready.
    queue->fResourceStyle = kQueueResource;
    flag->fResourceStyle = 1;
    // The kind of the resource's end picks the verb: 2 reads as "Posts to" and, from the queue,
    // "Posted to by"; 15 below reads as "Pends on" and "Pended on by".
    join(*doc, task, queue, "post")->fNode2Head = 2;
    TTaskConnect *pend = join(*doc, task, flag, "wait");
    pend->fNode2Head = 15;
    // Period and units together make the "with timeout of 20 ms" that both reports add to the
    // pend.
    pend->fTimePeriod = 20;
    pend->fTimeUnits = "ms";
    join(*doc, task, device, "io");

    const std::vector<std::string> communication = lines(run(*doc, 881));
    // At least two lines must exist before begin() + 2 is formed below. The second line is left
    // out of the comparison; in the interface report above, that is the line with the date.
    ASSERT_GE(communication.size(), 2u);
    EXPECT_EQ(communication[0], "TASK COMMUNICATION");
    EXPECT_EQ(std::vector<std::string>(communication.begin() + 2, communication.end()),
              (std::vector<std::string>{"Device: Disk", "...Interfaces to Reader", "Task: Reader",
                                        "...Posts to Queue Jobs", "...Pends on Flag Ready with timeout of 20 ms",
                                        "...Interfaces to Disk"}));

    const std::vector<std::string> usage = lines(run(*doc, 882));
    ASSERT_GE(usage.size(), 2u);
    EXPECT_EQ(usage[0], "RESOURCE USAGE");
    // The device does not appear here, though the communication report lists it.
    EXPECT_EQ(std::vector<std::string>(usage.begin() + 2, usage.end()),
              (std::vector<std::string>{"Queue: Jobs", "...Posted to by Task Reader", "Flag: Ready",
                                        "...Pended on by Task Reader with timeout of 20 ms"}));
}

// Adds connect() to the shared arrangement, so that a test can lay connections with chosen end
// kinds between classes, structures and the edge of the diagram.
class ClassTextReportsTest : public classmodeltest::ClassModelFixture {
protected:
    void SetUp() override
    {
        ClassModelFixture::SetUp();
        sections = kindSections();
        SetReportRangeAsker([](MessageNumber) { return 2; });
        ListToDisk = false;
    }
    void TearDown() override
    {
        SetReportRangeAsker(nullptr);
        FreeReportBuffer();
        ClassModelFixture::TearDown();
    }

    ServiceReplacement sections;

    // A connection from `one` to `two` (either may be null) with its end kinds, listed on its nodes.
    void connect(TDgmShape *one, TDgmShape *two, SPoint a, SPoint b, std::int16_t head1, std::int16_t head2)
    {
        auto *line = static_cast<TLine *>(addOfType(kConnectionType, SRect{0, 0, 10, 10}));
        ASSERT_NE(line, nullptr);
        line->fPointlst = NewPointlstPair(a, b);
        // An end without a node is stored as identifier 0, which the relation report words as
        // "parent diagram".
        line->fNode1ID = one ? one->fIdentifier : 0;
        line->fNode2ID = two ? two->fIdentifier : 0;
        line->fNode1Head = head1;
        line->fNode2Head = head2;
        // The structure's sentence depends on these lists: the end of the relation test changes
        // one of them and the wording follows. Both ends must be nodes for the cast to hold.
        for (TDgmShape *end : {one, two})
            if (end)
                AddToIDlst(static_cast<TNode *>(end)->fLinelst, line->fIdentifier, true);
    }
};

TEST_F(ClassTextReportsTest, RelationSpecificationsReadConnectionsAndStructures)
{
    make("CLAS", Notation::UML);
    TEntity *car = addClass("Car", {100, 100, 200, 140});
    TEntity *wheel = addClass("Wheel", {300, 100, 400, 140});
    TEntity *sedan = addClass("Sedan", {50, 400, 150, 440});
    TEntity *coupe = addClass("Coupe", {250, 400, 350, 440});
    auto *structure = static_cast<TIsA *>(addOfType(kIsAType, {140, 240, 160, 260}, "Kinds"));
    // The middle of the rectangle above: (140 + 160) / 2 = 150 and (240 + 260) / 2 = 250.
    structure->fPos = {150, 250};
    structure->fRelationshipType = 1;
    // End kinds 11 and 1 are the pair that reads 2537 forward and 2612 back in the phrase table,
    // here "uses" and "is referenced by".
    connect(car, wheel, {200, 120}, {300, 120}, 11, 1);
    // This line leaves at y 245, above the structure's position of 250, and the next two at 255,
    // below it. The report takes Car as the general class and Sedan and Coupe as its subtypes.
    connect(structure, car, {150, 245}, {150, 140}, 1, 1);
    connect(structure, sedan, {150, 255}, {100, 400}, 1, 1);
    connect(structure, coupe, {150, 255}, {300, 400}, 1, 1);
    // One connection with a single node still gives two sentences, one for each direction.
    connect(wheel, nullptr, {350, 140}, {350, 200}, 1, 1);

    const std::vector<std::string> report = lines(run(*doc, 874));
    ASSERT_GE(report.size(), 2u);
    EXPECT_EQ(report[0], "RELATION SPECIFICATION");
    const std::vector<std::string> body(report.begin() + 2, report.end());
    const std::vector<std::string> expected{"Car uses Wheel.", "Wheel is referenced by Car.",
                                            "Wheel is associated with parent diagram.",
                                            "parent diagram is associated with Wheel.",
                                            "Sedan, Coupe are subtypes of Car."};
    for (const std::string &line : expected)
        EXPECT_NE(std::find(body.begin(), body.end(), line), body.end()) << line << " in\n" << run(*doc, 874);
    // Five different sentences found in a body of five lines means there is nothing else in it.
    // Their order is left open.
    EXPECT_EQ(body.size(), expected.size()) << "connections to the structure write nothing";

    // One subtype reads in the singular.
    auto &lines = static_cast<TNode *>(coupe)->fLinelst;
    // Coupe has a single connection, so item 1 is the one to the structure. It is taken off the
    // structure's list while the connection itself stays in the document, and that is enough to
    // drop Coupe from the sentence.
    RemoveFromIDlst(static_cast<TNode *>(structure)->fLinelst, GetIDlstItem(lines, 1));
    EXPECT_NE(run(*doc, 874).find("Sedan is a subtype of Car."), std::string::npos);
}

// Class members come from the dictionary and not from the diagram, so the test supplies an entry
// for Account and none for Ledger.
TEST_F(ClassTextReportsTest, EntitySpecificationsListTheMembersOfEachClass)
{
    make("CLAS", Notation::UML);
    TDataDoc dictionary;
    dictionary.SetNewDocumentDefaults();
    TDDEntry *account = dictionary.AddEntry("Account");
    ASSERT_NE(account, nullptr);
    // Attributes are parted by plus signs, and the class name with its apostrophe is dropped:
    // Account'number with its star becomes "...*number", and Account'owner becomes "...owner".
    account->Composition = "*Account'number +\rAccount'owner";
    // The character after the class name decides the heading: a dot puts open under Operations, a
    // hyphen puts closed under Events.
    account->Definition = "Account.open\rAccount-closed\r";
    TDDEntry *owner = dictionary.AddEntry("Account'owner");
    ASSERT_NE(owner, nullptr);
    owner->Definition = "The holder.";
    RegisterDictionarySlot(&dictionary, nullptr);
    // The report is given no dictionary directly, so the local one is made current through its
    // slot.
    CurrentDictionarySlot = static_cast<std::int16_t>(DictionarySlots.SlotOf(&dictionary));
    addClass("Account");
    addClass("Ledger", {300, 100, 400, 160});

    const std::vector<std::string> report = lines(run(*doc, 873));
    // The slots refer to the local dictionary, so they are reset before an ASSERT can end the
    // test.
    ResetDocumentSlots();
    ASSERT_GE(report.size(), 2u);
    EXPECT_EQ(report[0], "ENTITY SPECIFICATION");
    // Gives the index of the first matching line, or the size of the report when there is none, so
    // "less than the size" below means the line was found.
    auto at = [&report](const std::string &line) {
        return std::find(report.begin(), report.end(), line) - report.begin();
    };
    for (const char *line : {"Entity: Account", "Attributes:", "...*number", "...owner", "Operations:", "...open",
                             "Events:", "...closed", "Entity: Ledger"})
        EXPECT_LT(at(line), static_cast<long>(report.size())) << line;
    EXPECT_LT(at("Entity: Account"), at("Attributes:"));
    EXPECT_LT(at("...owner"), at("Operations:"));
    EXPECT_LT(at("Events:"), at("Entity: Ledger")) << "entities come in name order, a class without entry bare";
    EXPECT_EQ(report.back(), "Entity: Ledger");
}

// The shared arrangement for object diagrams, with the range question answered by a fixed 2.
class ObjectTextReportsTest : public objtest::ObjectFixture {
protected:
    void SetUp() override
    {
        ObjectFixture::SetUp();
        sections = kindSections();
        SetReportRangeAsker([](MessageNumber) { return 2; });
        ListToDisk = false;
    }
    void TearDown() override
    {
        SetReportRangeAsker(nullptr);
        FreeReportBuffer();
        ObjectFixture::TearDown();
    }

    ServiceReplacement sections;
};

// Command 501 is also the one that lists modules for a structure chart. All kinds' sections are
// registered here, so the document's kind must bring out the objects instead.
TEST_F(ObjectTextReportsTest, InterfacesListObjectsWithTheirOperations)
{
    make();
    TObj *pump = addObject("Pump", {100, 100});
    ASSERT_NE(pump, nullptr);
    for (const char *name : {"start", "stop"}) {
        ObjOperationRec operation;
        operation.Name = name;
        ASSERT_TRUE(pump->AddOperation(operation));
    }
    // Added after Pump but expected ahead of it, which shows that the report does not follow the
    // order of adding. Without operations, Alarm is a single line.
    addObject("Alarm", {300, 100});
    const std::vector<std::string> report = lines(run(*doc, 501));
    ASSERT_GE(report.size(), 2u);
    EXPECT_EQ(report[0], "INTERFACE SPECIFICATIONS");
    EXPECT_EQ(std::vector<std::string>(report.begin() + 2, report.end()),
              (std::vector<std::string>{"Object: Alarm", "Object: Pump", "Operation: start", "Operation: stop"}));
}

} // namespace DiagramTextReportsTest_ns
