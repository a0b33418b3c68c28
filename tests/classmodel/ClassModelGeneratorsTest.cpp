// The generators that draw class and data models from the dictionary: the inheritance tree, the
// foreign keys and the physical model, the class model from dictionary classes and the class model
// for Ada packages, driven through their dialogs by a scripted runner.

#include "ClassModelTestSupport.h"

#include "app/documents/DocumentSlots.h"
#include "classmodel/generation/ClassModelDialogs.h"
#include "classmodel/generation/TClassModelFromDictionaryDlg.h"
#include "classmodel/generation/GeneratedLayout.h"
#include "classmodel/generation/ModelArrangement.h"
#include "classmodel/generation/ModelDialogRunner.h"
#include "classmodel/generation/TGenerateDgm.h"
#include "classmodel/generation/TGenerateForeignKeys.h"
#include "classmodel/generation/TGeneratePhysicalModel.h"
#include "classmodel/generation/TModelFromAda.h"
#include "classmodel/generation/TModelFromDictionary.h"
#include "dictionary/DictionaryParts.h"
#include "dictionary/details/DetailFields.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"
#include "runtime/records/IDList.h"
#include "runtime/text/ReportBuffer.h"
#include "runtime/messages/ScriptedMessageBoxes.h"
#include "runtime/services/RuntimeDictionaryServices.h"
#include "shapes/classes/TPageShape.h"
#include "shapes/states/TIsA.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>

#include <deque>
#include <functional>
#include <set>

using namespace classmodeltest;

namespace classmodelgeneratorstest {

namespace DS = RuntimeDictionaryServices;
using Step = std::function<int(QDialog &)>;

// A class model with a queue of scripted dialog steps and, on request, a dictionary in a document
// slot. A dialog that a generator opens takes the next step from the queue, and the number the
// step returns is the dialog's result. The derived fixtures call make before useDictionary,
// because useDictionary writes the file name into doc.
class GeneratorFixture : public ClassModelFixture {
protected:
    void SetUp() override
    {
        ClassModelFixture::SetUp();
        // The runner captures this, so TearDown has to put the former one back before the fixture
        // goes away.
        keptRunner = SetModelDialogRunner([this](QDialog &dialog) {
            // With the queue empty the answer is 2, the same number the tests return for Cancel,
            // so a dialog nobody scripted ends without waiting for input.
            if (steps.empty())
                return 2;
            // The step leaves the queue before it runs, so it may queue further steps without
            // destroying itself.
            Step step = std::move(steps.front());
            steps.pop_front();
            return step(dialog);
        });
    }
    void TearDown() override
    {
        SetModelDialogRunner(keptRunner);
        // The slot was given a plain pointer, so it is released while the dictionary still exists.
        if (dictionary) {
            ReleaseDocumentSlot(dictionary.get());
            dictionary.reset();
        }
        // Without useDictionary keptHooks is still a default set, and putting that in would
        // displace the hooks in force.
        if (parsersSet)
            DS::Replace(keptHooks);
        ClassModelFixture::TearDown();
    }

    // Opens a dictionary whose reference list names the model. The document gets the file name
    // model.cls, and the reference repeats that name with the document's own file type. The
    // ASSERT_TRUE on registration leaves just this helper when it fails; the test that called it
    // goes on.
    void useDictionary()
    {
        doc->fFilename = platform::FilePath::fromFileSystem(path("model.cls"));
        dictionary = std::make_unique<TDataDoc>("MDIC");
        ResetDocumentSlots();
        FindFreeDictionarySlot();
        ASSERT_TRUE(RegisterDictionarySlot(dictionary.get(), nullptr));
        dictionary->fDocumentReferences.push_back({"model.cls", doc->itsFileType});
        // Replace returns the hooks it displaces. Putting in an empty set is therefore a way to
        // read the current ones, and the next line restores them at once, before
        // RegisterDictionaryParts can change them.
        keptHooks = DS::Replace({});
        DS::Replace(keptHooks);
        RegisterDictionaryParts();
        parsersSet = true;
    }
    // The composition is stored as written. In these tests "+\r" joins the parts, * marks a key
    // field, @ a foreign key, ^ a superclass, ! an implemented interface and & an aggregated
    // class.
    TDDEntry *entry(const std::string &name, std::uint32_t type, const std::string &composition = {})
    {
        TDDEntry *e = dictionary->AddEntry(name);
        e->Composition = composition;
        e->Type = static_cast<std::int32_t>(type);
        return e;
    }
    // The entry is looked up by name, so entry has to be called for it first.
    void detail(const std::string &name, int field, const std::string &value)
    {
        SetEntryDetailValue(*dictionary, dictionary->FindEntryID(name), field, value);
    }
    std::string detailOf(const std::string &name, int field)
    {
        return GetEntryDetailValue(*dictionary, dictionary->FindEntryID(name), field);
    }
    // The name must be in the dictionary, since the entry found is dereferenced at once.
    std::string composition(const std::string &name)
    {
        return dictionary->EntryAt(dictionary->FindEntryID(name))->Composition;
    }

    // The walk covers the current diagram, so tests that want another one call SetCurrentLevel
    // first. The walk object carries the position from one call to the next.
    std::vector<TDgmShape *> shapesOfType(std::int16_t type)
    {
        std::vector<TDgmShape *> out;
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(*doc, walk, shape))
            if (shape->Typ == type)
                out.push_back(shape);
        return out;
    }
    // Finds a connection on the current diagram by the entry names at its ends. The direction
    // counts: a line drawn from B to A is not found as line("A", "B"). Lines with an end that
    // leads to no shape are passed over, and of several matches the first in walk order is
    // returned.
    TConnection *line(const std::string &from, const std::string &to)
    {
        for (TDgmShape *s : shapesOfType(kConnectionType)) {
            auto *c = static_cast<TConnection *>(s);
            const TDgmShape *a = doc->ShapeByID(c->fNode1ID);
            const TDgmShape *b = doc->ShapeByID(c->fNode2ID);
            if (a && b && a->EntryName() == from && b->EntryName() == to)
                return c;
        }
        return nullptr;
    }
    // The tests read 0 as "no diagram has this title", which is why both numbers start there.
    std::int16_t diagramNamed(const std::string &title)
    {
        std::int16_t diagram = 0;
        std::int16_t table = 0;
        doc->FindDiagramOrTableByName(title, diagram, table);
        return diagram;
    }
    std::string currentTitle() { return doc->UsedDiagram(doc->CurrentLevel)->DiagramTitle; }
    // A relationship line drawn on the current diagram with its heads and entry name.
    TConnection *relate(TDgmShape &a, TDgmShape &b, std::int16_t head1, std::int16_t head2, const std::string &name)
    {
        std::unique_ptr<TDgmShape> shape = view->CreateShape(kConnectionType);
        auto *c = static_cast<TConnection *>(shape.get());
        c->fNode1ID = a.fIdentifier;
        c->fNode2ID = b.fIdentifier;
        c->fNode1Head = head1;
        c->fNode2Head = head2;
        c->SetEntryName(name);
        c->SetPoints({a.fPos, b.fPos});
        // c points into shape, so after a refusal it must not be handed out: the shape is
        // destroyed when this method returns.
        if (!doc->AddShapeToDiagram(shape, true))
            return nullptr;
        // The node IDs lead from the line to its boxes; these lists lead back from the boxes to
        // the line. They are filled after the add, so a refused line leaves no ID behind in them.
        // The casts require that both shapes are nodes.
        AddToIDlst(static_cast<TNode &>(a).fLinelst, c->fIdentifier, false);
        AddToIDlst(static_cast<TNode &>(b).fLinelst, c->fIdentifier, false);
        return c;
    }

    std::deque<Step> steps;
    ModelDialogRunner keptRunner;
    std::unique_ptr<TDataDoc> dictionary;
    DS::Hooks keptHooks;
    bool parsersSet = false;
};

// Inheritance -------------------------------------------------------------------------------------

class InheritanceTest : public GeneratorFixture {
protected:
    // The title lets a test find this diagram again after it has moved to a continuation, and
    // shows that a newly made diagram takes over the old name.
    void build(std::int16_t method = Notation::UML)
    {
        make("CLAS", method);
        useDictionary();
        doc->UsedDiagram(doc->CurrentLevel)->DiagramTitle = "Tree";
    }
    // Calls Generate directly, past the dialog that Doit opens, so the root class has to be put
    // into the document's settings here.
    bool generate(const std::string &root)
    {
        doc->Rec.RootClass = root;
        TGenerateDgm command(*view);
        return command.Generate();
    }
};

// The root is asked for as "Root" while the entry is ROOT. The lookup still succeeds, the box
// takes the dictionary's spelling, and the setting keeps the text as it was given.
TEST_F(InheritanceTest, ALoneRootIsOneClassAtTheTopLeftOfANewDiagramWithTheSameTitle)
{
    build();
    addClass("Old");
    entry("ROOT", entrykind::Class);
    doc->GridOn = false; // the places before they are snapped to the grid
    ASSERT_TRUE(generate("Root"));
    EXPECT_EQ(currentTitle(), "Tree");
    EXPECT_EQ(doc->Rec.RootClass, "Root");
    const std::vector<TDgmShape *> classes = shapesOfType(kEntityType);
    ASSERT_EQ(classes.size(), 1u);
    EXPECT_EQ(classes[0]->EntryName(), "ROOT");
    EXPECT_EQ(classes[0]->GetExtent().Left, 20);
    EXPECT_EQ(classes[0]->GetExtent().Top, 40);
    EXPECT_EQ(doc->FindDocumentShapeByEntryName("Old"), nullptr) << "the old diagram is replaced";
}

TEST_F(InheritanceTest, AMissingRootSaysSoAndLeavesTheDiagram)
{
    build();
    TEntity *kept = addClass("Kept");
    ScriptedMessageBoxes boxes;
    EXPECT_FALSE(generate("Nowhere"));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.last().text.find("root class"), std::string::npos) << boxes.last().text;
    // Comparing pointers shows that this is the very same box and not one drawn again under the
    // same name.
    EXPECT_EQ(doc->FindShapeByEntryName("Kept"), kept);
}

TEST_F(InheritanceTest, UMLSiblingsHangFromTheCornersOfTheirSuperclass)
{
    build();
    entry("BASE", entrykind::Class);
    entry("LEFT", entrykind::Class, "^BASE");
    entry("RIGHT", entrykind::Class, "^BASE");
    ASSERT_TRUE(generate("BASE"));
    TConnection *left = line("BASE", "LEFT");
    TConnection *right = line("BASE", "RIGHT");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    // Node 1 is the superclass here, so code 23 belongs to its end and the subclass end has code
    // 1. The models drawn from a list of dictionary classes run the other way and have 23 at node
    // 2.
    EXPECT_EQ(left->fNode1Head, 23);
    EXPECT_EQ(left->fNode2Head, 1);
    const SRect base = doc->FindShapeByEntryName("BASE")->GetExtent();
    // Point 1 lies on the lower edge of BASE: LEFT's line leaves from the left corner and RIGHT's
    // from the right one. Point 2 lies on the upper edge of the subclass.
    EXPECT_EQ(left->GetPointX(1), base.Left);
    EXPECT_EQ(right->GetPointX(1), base.Right);
    EXPECT_EQ(left->GetPointY(1), base.Bottom);
    const SRect l = doc->FindShapeByEntryName("LEFT")->GetExtent();
    EXPECT_EQ(left->GetPointY(2), l.Top);
    EXPECT_GT(l.Top, base.Bottom);
}

TEST_F(InheritanceTest, OtherNotationsShareOneStructureNodeBelowTheSuperclass)
{
    build(Notation::OMT);
    entry("BASE", entrykind::Class);
    for (const char *name : {"A", "B", "C"})
        entry(name, entrykind::Class, "^BASE");
    ASSERT_TRUE(generate("BASE"));
    const std::vector<TDgmShape *> nodes = shapesOfType(kIsAType);
    ASSERT_EQ(nodes.size(), 1u);
    const SRect base = doc->FindShapeByEntryName("BASE")->GetExtent();
    const SRect node = nodes[0]->GetExtent();
    EXPECT_EQ(node.Right - node.Left, 18);
    // With a base bottom of 100, for example, the node's top may lie from 132 to 148.
    EXPECT_NEAR(node.Top, base.Bottom + 40, 8); // snapped to the grid
    // Three of the four lines run from the shared node to A, B and C, as the loop below checks;
    // that leaves one to join the node to BASE.
    EXPECT_EQ(shapesOfType(kConnectionType).size(), 4u);
    for (const char *name : {"A", "B", "C"})
        EXPECT_NE(line(nodes[0]->EntryName(), name), nullptr) << name;
}

TEST_F(InheritanceTest, BoxesOfALevelNeverOverlap)
{
    build();
    entry("BASE", entrykind::Class);
    for (int i = 0; i < 12; ++i)
        entry("SUBCLASS_WITH_A_LONG_NAME_" + std::to_string(i), entrykind::Class, "^BASE");
    ASSERT_TRUE(generate("BASE"));
    std::vector<SRect> level;
    for (TDgmShape *s : shapesOfType(kEntityType))
        if (s->EntryName() != "BASE")
            level.push_back(s->GetExtent());
    ASSERT_EQ(level.size(), 12u);
    // Once the boxes are sorted by left edge, comparing neighbours is enough: if each box starts
    // to the right of the one before it, no two of them can overlap. Boxes that merely touch fail
    // the check as well.
    std::sort(level.begin(), level.end(), [](const SRect &a, const SRect &b) { return a.Left < b.Left; });
    for (std::size_t i = 1; i < level.size(); ++i)
        EXPECT_GT(level[i].Left, level[i - 1].Right) << i;
}

// The limit of 2 is exceeded by MIDDLE, which has three subclasses, but not by ROOT, which has
// one. The first diagram therefore shows a page shape in place of MIDDLE's subtree, and that shape
// holds the number of the diagram where the subtree is drawn.
TEST_F(InheritanceTest, CrowdedSubtreesGoOntoContinuationDiagramsRecreatedOnTheNextRun)
{
    build();
    doc->Rec.CollapseOnGenerate = true;
    doc->Rec.CollapseLimit = 2;
    entry("ROOT", entrykind::Class);
    entry("MIDDLE", entrykind::Class, "^ROOT");
    for (const char *name : {"X", "Y", "Z"})
        entry(name, entrykind::Class, "^MIDDLE");
    ASSERT_TRUE(generate("ROOT"));
    const std::vector<TDgmShape *> pages = shapesOfType(kPageShapeType);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0]->Name(true), "to MIDDLE");
    // The search looks at the current diagram, which is still Tree, so X is missing here although
    // it is drawn on the continuation.
    EXPECT_EQ(doc->FindShapeByEntryName("X"), nullptr);
    const std::int16_t continuation = diagramNamed("to MIDDLE");
    ASSERT_NE(continuation, 0);
    EXPECT_EQ(static_cast<TPageShape *>(pages[0])->fChildDgm, continuation);
    doc->SetCurrentLevel(continuation);
    // The four boxes are MIDDLE, repeated as the top of its own subtree, and X, Y and Z.
    EXPECT_EQ(shapesOfType(kEntityType).size(), 4u);
    EXPECT_NE(line("MIDDLE", "Z"), nullptr);

    // The second run has to start from Tree again. An unchanged diagram count shows that the old
    // continuation went, and four boxes rather than eight show that the new one did not add to its
    // contents.
    const int diagrams = doc->CountDiagrams();
    doc->SetCurrentLevel(diagramNamed("Tree"));
    ASSERT_TRUE(generate("ROOT"));
    EXPECT_EQ(doc->CountDiagrams(), diagrams) << "the continuation is deleted and made again";
    doc->SetCurrentLevel(diagramNamed("to MIDDLE"));
    EXPECT_EQ(shapesOfType(kEntityType).size(), 4u);
}

TEST_F(InheritanceTest, CancelKeepsTheDiagramAndAContinuationNamedLikeTheDiagramGetsAHash)
{
    build();
    TEntity *kept = addClass("Kept");
    entry("ROOT", entrykind::Class);
    entry("MIDDLE", entrykind::Class, "^ROOT");
    for (const char *name : {"X", "Y", "Z"})
        entry(name, entrykind::Class, "^MIDDLE");
    doc->Rec.RootClass = "ROOT";
    {
        TGenerateDgm command(*view);
        command.Doit(); // the scripted runner cancels
    }
    EXPECT_EQ(doc->FindShapeByEntryName("Kept"), kept);

    // The diagram now bears the very title that MIDDLE's continuation would get. The # in front
    // keeps the two titles apart, so a search by title can still tell the continuation from the
    // diagram that leads to it.
    doc->UsedDiagram(doc->CurrentLevel)->DiagramTitle = "to MIDDLE";
    doc->Rec.CollapseOnGenerate = true;
    doc->Rec.CollapseLimit = 2;
    ASSERT_TRUE(generate("ROOT"));
    EXPECT_EQ(currentTitle(), "to MIDDLE");
    const std::vector<TDgmShape *> pages = shapesOfType(kPageShapeType);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0]->Name(true), "#to MIDDLE");
    ASSERT_NE(diagramNamed("#to MIDDLE"), 0);
    EXPECT_NE(diagramNamed("#to MIDDLE"), doc->CurrentLevel);
}

TEST_F(InheritanceTest, AClassInheritedTwiceIsDrawnUnderEachSuperclass)
{
    build(Notation::Booch);
    entry("ROOT", entrykind::Class);
    entry("A", entrykind::Class, "^ROOT");
    entry("B", entrykind::Class, "^ROOT");
    entry("BOTH", entrykind::Class, "^A +\r^B");
    ASSERT_TRUE(generate("ROOT"));
    int drawn = 0;
    for (TDgmShape *s : shapesOfType(kEntityType))
        drawn += s->EntryName() == "BOTH" ? 1 : 0;
    // The drawing is a tree, so BOTH gets a box under A and another under B instead of one box
    // with two lines.
    EXPECT_EQ(drawn, 2);
    ASSERT_NE(line("ROOT", "A"), nullptr);
    // In Booch notation the superclass end has head code 2, where UML has 23.
    EXPECT_EQ(line("ROOT", "A")->fNode1Head, 2);
}

TEST_F(InheritanceTest, InheritanceThatLoopsStopsAtLevelFifty)
{
    build();
    entry("A", entrykind::Class, "^B");
    entry("B", entrykind::Class, "^A");
    ASSERT_TRUE(generate("A"));
    // A and B take turns with one box to a level, so fifty boxes mean fifty levels, the root being
    // the first.
    EXPECT_EQ(shapesOfType(kEntityType).size(), 50u);

    // A loop that branches: every level doubles until the levels overflow; the run still ends and
    // nothing lies below the fiftieth level.
    entry("C", entrykind::Class, "^A");
    doc->GridOn = false;
    // A now has the subclasses B and C, and each of these has A as its subclass, so the levels
    // hold 1, 2, 2, 4, 4 boxes and so on.
    dictionary->EntryAt(dictionary->FindEntryID("A"))->Composition = "^B +\r^C";
    // The first run has already read A's composition, so the names taken from the old text are
    // dropped to make the new text count.
    dictionary->EntryAt(dictionary->FindEntryID("A"))->DropCompositionNames();
    doc->PageWide = 200;
    ASSERT_TRUE(generate("A"));
    int lowest = 0;
    int highest = 32767;
    for (TDgmShape *s : shapesOfType(kEntityType)) {
        lowest = std::max<int>(lowest, s->GetExtent().Top);
        highest = std::min<int>(highest, s->GetExtent().Top);
    }
    // The root's top edge is the smallest of all, so no box has wrapped round to a negative
    // position. The bound below adds 49 steps to that top: with a HeightLimit of 1 a step is 64 +
    // 72 = 136 and the bound 40 + 6664 + 16 = 6720.
    EXPECT_EQ(highest, 40);
    // Fifty levels of 64 pixels and at most a member line each.
    EXPECT_LE(lowest, 40 + 49 * (64 + 12 * doc->Rec.HeightLimit * 6) + 16);
}

// Foreign keys ------------------------------------------------------------------------------------

class ForeignKeysTest : public GeneratorFixture {
protected:
    // CUSTOMER has the key ID, ORDER has no field for it yet, and PLACES joins them with the order
    // as node 1 and the customer as node 2.
    void build()
    {
        make("MERD", Notation::InformationEngineering);
        useDictionary();
        entry("CUSTOMER", entrykind::Entity, "*ID +\rNAME");
        entry("ORDER", entrykind::Entity, "NUMBER");
        // Entries of type 0x4 are used here for the names of relationship lines; their Parent and
        // Child details hold the key mapping.
        entry("PLACES", 0x4);
        customer = addClass("CUSTOMER");
        order = addClass("ORDER", SRect{300, 100, 400, 160});
        // The one end (code 5) is at the customer: the order references it.
        places = relate(*order, *customer, 6, 5, "PLACES");
    }
    // The scripted boxes have to exist before Doit asks its question; with answer false the
    // question is declined.
    void run(bool answer = true)
    {
        ScriptedMessageBoxes boxes({answer ? BoxAnswer::Yes : BoxAnswer::No});
        TGenerateForeignKeys command(*view, true);
        command.Doit();
    }
    TEntity *customer = nullptr;
    TEntity *order = nullptr;
    TConnection *places = nullptr;
};

TEST_F(ForeignKeysTest, KeysAreCopiedMarkedAndMappedOnceAndASecondRunAddsNothing)
{
    build();
    run();
    // The order references the customer, so the customer's key ID is appended to ORDER and marked
    // with @. NAME is no key and is not copied.
    EXPECT_EQ(composition("ORDER"), "NUMBER +\r@ID");
    EXPECT_EQ(detailOf("PLACES", detailfield::Parent), "CUSTOMER(ID)");
    EXPECT_EQ(detailOf("PLACES", detailfield::Child), "ORDER(ID)");
    // The mapping and the marked field from the first run are there now, so a second @ID would
    // mean that they were not recognised.
    run();
    EXPECT_EQ(composition("ORDER"), "NUMBER +\r@ID");
}

// The mapping pairs the customer's ID with a field of another name that ORDER already has. The run
// therefore puts @ before CUSTOMER_ID and appends no ID field, and *NUMBER keeps its key mark.
TEST_F(ForeignKeysTest, AnExistingMappingIsFollowedAndKept)
{
    build();
    dictionary->EntryAt(dictionary->FindEntryID("ORDER"))->Composition = "*NUMBER +\rCUSTOMER_ID";
    detail("PLACES", detailfield::Parent, "CUSTOMER(ID)");
    detail("PLACES", detailfield::Child, "ORDER(CUSTOMER_ID)");
    const std::string definition = dictionary->EntryAt(dictionary->FindEntryID("PLACES"))->Definition;
    run();
    EXPECT_EQ(composition("ORDER"), "*NUMBER +\r@CUSTOMER_ID");
    EXPECT_EQ(dictionary->EntryAt(dictionary->FindEntryID("PLACES"))->Definition, definition);
}

TEST_F(ForeignKeysTest, DecliningTheQuestionChangesNothing)
{
    build();
    run(false);
    EXPECT_EQ(composition("ORDER"), "NUMBER");
}

TEST_F(ForeignKeysTest, MissingEntriesAndComplexCompositionsAreReportedAndTheRestIsDone)
{
    build();
    // A choice in brackets is not a plain list of fields to which a key could be added, so LINE is
    // reported. GHOST below has a box but no dictionary entry and is reported for that reason.
    entry("LINE", entrykind::Entity, "(QTY | AMOUNT)");
    TEntity *lineBox = addClass("LINE", SRect{500, 100, 600, 160});
    relate(*lineBox, *order, 6, 5, "");
    TEntity *ghost = addClass("GHOST", SRect{700, 100, 800, 160});
    relate(*ghost, *customer, 6, 5, "");
    std::string saved;
    const std::string file = path("keys.rp");
    // The report's destination is asked for through this hook, and the answer sends it to a file
    // that the test can read back. The hook refers to the local variable file.
    ReportSaveDialog kept = SetReportSaveDialog(
        [&](const std::string &, const std::string &) { return platform::FilePath::fromFileSystem(file); });
    run();
    // The former dialog is put back before the checks: a failing ASSERT_TRUE returns from the test
    // at once and would leave a hook that refers to a variable that is gone.
    SetReportSaveDialog(kept);
    QFile report(QString::fromStdString(file));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    saved = report.readAll().toStdString();
    EXPECT_NE(saved.find("Undefined dictionary entry for entity, GHOST\r"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Complex composition field in dictionary entry, LINE\r"), std::string::npos) << saved;
    EXPECT_EQ(composition("ORDER"), "NUMBER +\r@ID") << "the sound relationship is still handled";
}

TEST(KeyPairLabelTest, PairsStopAtTheShorterListAndLongListsAreWhole)
{
    std::string parents = "A(";
    std::string children = "B(";
    std::string twelve;
    // Builds A(k1,...,k12), B(c1,...,c12) and the expected label k1=c1,...,k12=c12.
    for (int i = 1; i <= 12; ++i) {
        parents += (i > 1 ? "," : "") + std::string("k") + std::to_string(i);
        children += (i > 1 ? "," : "") + std::string("c") + std::to_string(i);
        twelve += (i > 1 ? "," : "") + std::string("k") + std::to_string(i) + "=c" + std::to_string(i);
    }
    parents += ")";
    children += ")";
    struct Case {
        std::string parent, child, label;
    };
    // Names are paired by position until one list ends: x,y,z against p gives x=p. A blank after a
    // comma is dropped, a missing closing bracket is accepted, and a side without brackets has no
    // names, which gives an empty label.
    const Case cases[] = {
        {"A(x,y)", "B(p,q)", "x=p,y=q"}, {"A(x,y,z)", "B(p)", "x=p"}, {"A(x)", "B(p, q)", "x=p"}, {"A", "B(p)", ""},
        {"A(x", "B(p)", "x=p"},          {parents, children, twelve},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KeyPairLabel(c.parent, c.child), c.label) << c.parent << " " << c.child;
    EXPECT_EQ(KeyMappingNames(parents).size(), 12u);
}

// Physical model ----------------------------------------------------------------------------------

class PhysicalModelTest : public ForeignKeysTest {
protected:
    // The command leaves the physical diagram current, so a test can look at its shapes right
    // after this call. The number is copied because the command is gone when the method returns.
    void runPhysical()
    {
        TGeneratePhysicalModel command(*view);
        command.Doit();
        physical = command.fPhysicalDiagram;
    }
    std::int16_t physical = 0;
};

TEST_F(PhysicalModelTest, TheDiagramIsNamedAfterTheLogicalOneAndRefilledOnTheNextRun)
{
    build();
    const std::int16_t logical = doc->CurrentLevel;
    doc->UsedDiagram(logical)->DiagramTitle = "Sales";
    ScriptedMessageBoxes boxes;
    runPhysical();
    // The physical diagram's title is the logical one's with -PHY after it, so Sales gives
    // Sales-PHY; a later run finds its diagram by the same rule.
    EXPECT_EQ(physical, diagramNamed("Sales-PHY"));
    EXPECT_EQ(doc->CurrentLevel, physical);
    EXPECT_FALSE(doc->UsedDiagram(physical)->ShowLogical);
    EXPECT_EQ(shapesOfType(kEntityType).size(), 2u);
    TConnection *copied = line("ORDER", "CUSTOMER");
    ASSERT_NE(copied, nullptr);
    // The logical line has code 6 at the order and 5 at the customer. On the physical diagram
    // these become 1 and 2, with 2 at the entity whose key is referenced.
    EXPECT_EQ(copied->fNode1Head, 1);
    EXPECT_EQ(copied->fNode2Head, 2);
    // The line shows the key pair, parent field first, in place of the entry name PLACES.
    EXPECT_EQ(copied->DisplayName(), "ID=ID");
    EXPECT_EQ(composition("ORDER"), "NUMBER +\r@ID");

    const int diagrams = doc->CountDiagrams();
    // The command works from the current diagram, which is Sales-PHY after the first run, so the
    // logical diagram is chosen again.
    doc->SetCurrentLevel(logical);
    runPhysical();
    EXPECT_EQ(doc->CountDiagrams(), diagrams);
    EXPECT_EQ(shapesOfType(kEntityType).size(), 2u);
    EXPECT_EQ(shapesOfType(kConnectionType).size(), 1u);
    doc->SetCurrentLevel(logical);
    EXPECT_EQ(line("ORDER", "CUSTOMER")->fNode1Head, 6) << "the logical diagram stays as it was";
}

TEST_F(PhysicalModelTest, AManyToManyRelationshipBecomesAnAssociativeEntityKeyedByBothKeys)
{
    make("MERD", Notation::InformationEngineering);
    useDictionary();
    entry("STUDENT", entrykind::Entity, "*STUDENT_ID +\rNAME");
    entry("COURSE", entrykind::Entity, "*COURSE_ID +\rTITLE");
    // The associative entity is named by joining the two entity names, STUDENT and COURSE. Its
    // entry starts without a composition, so the fields found at the end come from the run.
    entry("STUDENTCOURSE", entrykind::Entity);
    TEntity *student = addClass("STUDENT");
    TEntity *course = addClass("COURSE", SRect{400, 100, 500, 160});
    relate(*student, *course, 6, 7, "TAKES");
    ScriptedMessageBoxes boxes;
    runPhysical();
    TDgmShape *associative = doc->FindShapeByEntryName("STUDENTCOURSE");
    ASSERT_NE(associative, nullptr);
    // The direct line is gone; two lines to the new entity take its place.
    EXPECT_EQ(line("STUDENT", "COURSE"), nullptr);
    TConnection *fromStudent = line("STUDENT", "STUDENTCOURSE");
    ASSERT_NE(fromStudent, nullptr);
    EXPECT_EQ(fromStudent->fNode1Head, 2) << "the one end of the split becomes the referenced end";
    EXPECT_NE(line("COURSE", "STUDENTCOURSE"), nullptr);
    // A copied key gets both marks here: * because it is part of the new entity's own key and @
    // because it refers to another entity.
    EXPECT_EQ(composition("STUDENTCOURSE"), "*@STUDENT_ID +\r*@COURSE_ID");
}

// The details map X to P and Y to Q, so the label is the two pairs in that order. P and Q are
// already fields of B, so they get their @ in place and nothing is appended.
TEST_F(PhysicalModelTest, RelationshipsShowTheirKeyPairs)
{
    make("MERD", Notation::InformationEngineering);
    useDictionary();
    entry("A", entrykind::Entity, "*X +\r*Y");
    entry("B", entrykind::Entity, "P +\rQ");
    entry("R", 0x4);
    detail("R", detailfield::Parent, "A(X,Y)");
    detail("R", detailfield::Child, "B(P,Q)");
    TEntity *a = addClass("A");
    TEntity *b = addClass("B", SRect{400, 100, 500, 160});
    relate(*b, *a, 6, 4, "R");
    ScriptedMessageBoxes boxes;
    runPhysical();
    TConnection *r = line("B", "A");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->DisplayName(), "X=P,Y=Q");
    EXPECT_EQ(composition("B"), "@P +\r@Q");
}

// From dictionary ---------------------------------------------------------------------------------

TEST(FromDictionaryPagesTest, PagesAcrossTable)
{
    struct Case {
        int count, wide, high;
        std::int16_t across;
    };
    // The expected value is the number of pages across, with 0 for too many classes: on pages of
    // 500 by 700, 1296 classes still get 18 pages and 1300 get 0. The result does not simply grow
    // with the count: 4 classes take one page across there, but 3 take two.
    const Case cases[] = {
        {4, 500, 700, 1},    {3, 500, 700, 2}, {20, 500, 700, 3}, {64, 500, 700, 4}, {1296, 500, 700, 18},
        {1300, 500, 700, 0}, {1, 10, 10, 1},   {17, 10, 10, 5},   {325, 10, 10, 0},  {3, 3000, 300, 2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PagesAcrossFor(c.count, c.wide, c.high), c.across) << c.count << " on " << c.wide << "x" << c.high;
    // However wide the pages, the grid keeps to 500 columns.
    ArrangementGrid grid(600, 0);
    // 600 columns are asked for and 500 kept, so column 500 can still be used and 501 lies outside
    // the grid.
    EXPECT_EQ(grid.Columns(), 500);
    EXPECT_TRUE(grid.CellFree(500, 1));
    EXPECT_FALSE(grid.CellFree(501, 1));
}

class FromDictionaryTest : public GeneratorFixture {
protected:
    // ORDER refers to a superclass, an interface and an aggregated class, PING and PONG name each
    // other as superclass, and LONER has no links. That makes seven entries, the number of boxes a
    // run with everything selected draws.
    void build()
    {
        make("CLAS", Notation::UML);
        useDictionary();
        entry("BASE", entrykind::Class);
        entry("IPRINT", entrykind::Interface);
        entry("ORDER", entrykind::Class, "^BASE +\r!IPRINT +\r&LINE");
        entry("LINE", entrykind::Class);
        entry("PING", entrykind::Class, "^PONG");
        entry("PONG", entrykind::Class, "^PING");
        entry("LONER", entrykind::Class);
    }
    // The cast is unchecked, so a step that uses this must run on the dialog of the command under
    // test.
    static TClassModelFromDictionaryDlg &dlg(QDialog &d) { return static_cast<TClassModelFromDictionaryDlg &>(d); }
    // Ticks the entry with this text; a name that is not in the list changes nothing.
    static void check(QDialog &d, const QString &name)
    {
        auto &g = dlg(d);
        for (int i = 0; i < g.PackageCheckListBox->count(); ++i)
            if (g.PackageCheckListBox->item(i)->text() == name)
                g.PackageCheckListBox->item(i)->setCheckState(Qt::Checked);
    }
    // Runs the command with the steps in more first and then a step that enters the title and
    // answers 1 for OK. A selection step returns a button's number; the command carries it out and
    // opens the dialog again, which takes the next step.
    void runWith(const QString &title, std::vector<Step> more = {})
    {
        for (Step &s : more)
            steps.push_back(std::move(s));
        steps.push_back([title](QDialog &d) {
            dlg(d).DiagramEdit->setEditText(title);
            return 1;
        });
        TModelFromDictionary command(*view);
        command.Doit();
    }
    // The names come in the order of the list, and the expected lists are written in that order
    // too.
    static QStringList checked(QDialog &d)
    {
        QStringList out;
        auto &g = dlg(d);
        for (int i = 0; i < g.PackageCheckListBox->count(); ++i)
            if (g.PackageCheckListBox->item(i)->checkState() == Qt::Checked)
                out << g.PackageCheckListBox->item(i)->text();
        return out;
    }
};

TEST_F(FromDictionaryTest, LinksShowInheritanceRealisationAggregationAndMutualCarets)
{
    build();
    runWith("Orders", {[](QDialog &) { return TClassModelFromDictionaryDlg::kSelectAll; }});
    EXPECT_EQ(currentTitle(), "Orders");
    EXPECT_EQ(shapesOfType(kEntityType).size(), 7u);
    // The line starts at the class whose composition names the other one, so the superclass is
    // node 2 and has code 23.
    TConnection *inherits = line("ORDER", "BASE");
    ASSERT_NE(inherits, nullptr);
    EXPECT_EQ(inherits->fNode2Head, 23);
    EXPECT_EQ(inherits->fStyle, kStylePlain);
    TConnection *realises = line("ORDER", "IPRINT");
    // A realised interface has the same head as a superclass; the dashed style is what tells the
    // two apart.
    ASSERT_NE(realises, nullptr);
    EXPECT_EQ(realises->fNode2Head, 23);
    EXPECT_EQ(realises->fStyle, kStyleDash);
    EXPECT_EQ(static_cast<TEntity *>(doc->FindShapeByEntryName("IPRINT"))->StereoTypeText(), "interface");
    // For an aggregation the head is at the whole, so code 11 is at node 1, the ORDER end.
    TConnection *aggregates = line("ORDER", "LINE");
    ASSERT_NE(aggregates, nullptr);
    EXPECT_EQ(aggregates->fNode1Head, 11);
    // Each of the two names the other, so there are two lines, one in each direction.
    EXPECT_NE(line("PING", "PONG"), nullptr);
    EXPECT_NE(line("PONG", "PING"), nullptr);
    // Arranged: no two classes on top of each other.
    const std::vector<TDgmShape *> classes = shapesOfType(kEntityType);
    // Starting j after i compares each pair once, 21 pairs for the seven boxes. Boxes may touch,
    // since equal edges count as apart.
    for (std::size_t i = 0; i < classes.size(); ++i)
        for (std::size_t j = i + 1; j < classes.size(); ++j) {
            const SRect a = classes[i]->GetExtent();
            const SRect b = classes[j]->GetExtent();
            const bool apart = a.Right <= b.Left || b.Right <= a.Left || a.Bottom <= b.Top || b.Bottom <= a.Top;
            EXPECT_TRUE(apart) << classes[i]->EntryName() << " " << classes[j]->EntryName();
        }
}

TEST_F(FromDictionaryTest, ARunWithTheSameTitleRefillsTheDiagramAndAnEmptyTitleIsNumbered)
{
    build();
    // The step runs after this lambda has returned, so it holds its own copies of the names and
    // the title.
    auto checkThenOK = [](QStringList names, QString title) -> Step {
        return [names, title](QDialog &d) {
            for (const QString &n : names)
                check(d, n);
            dlg(d).DiagramEdit->setEditText(title);
            return 1;
        };
    };
    steps.push_back(checkThenOK({"ORDER", "BASE"}, "Orders"));
    TModelFromDictionary(*view).Doit();
    const std::int16_t orders = diagramNamed("Orders");
    ASSERT_NE(orders, 0);
    EXPECT_EQ(shapesOfType(kEntityType).size(), 2u);
    const int diagrams = doc->CountDiagrams();

    // Select Unused leaves out the classes the document shows; the same title refills the diagram.
    runWith("Orders", {[](QDialog &) { return TClassModelFromDictionaryDlg::kSelectUnused; }});
    // The title matches an existing diagram, so that diagram is emptied and drawn again: the count
    // stays and the number is still the one from the first run.
    EXPECT_EQ(doc->CountDiagrams(), diagrams);
    EXPECT_EQ(doc->CurrentLevel, orders);
    EXPECT_EQ(doc->FindShapeByEntryName("ORDER"), nullptr);
    EXPECT_NE(doc->FindShapeByEntryName("LONER"), nullptr);
    // Seven entries less ORDER and BASE, which were on the diagram when the unused classes were
    // selected.
    EXPECT_EQ(shapesOfType(kEntityType).size(), 5u);

    // With no title entered the diagram is called Untitled with a number; the next run finds
    // Untitled-1 taken and goes on to 2.
    steps.push_back(checkThenOK({"LONER"}, ""));
    TModelFromDictionary(*view).Doit();
    EXPECT_EQ(currentTitle(), "Untitled-1");
    steps.push_back(checkThenOK({"LONER"}, ""));
    TModelFromDictionary(*view).Doit();
    EXPECT_EQ(currentTitle(), "Untitled-2");
}

// The result of a button shows when the dialog opens again, so the step after a selection is the
// one that reads the ticks. ORDER with its superclasses brings in BASE; after everything is
// deselected, BASE with its subclasses brings in ORDER. The last step cancels.
TEST_F(FromDictionaryTest, SelectClassesFollowsTheCheckedRelationships)
{
    build();
    QStringList afterSuperclasses;
    QStringList afterSubclasses;
    steps = {
        [](QDialog &d) {
            check(d, "ORDER");
            dlg(d).InheritedClassesCheckBox->setChecked(true);
            dlg(d).ImplementedInterfacesCheckBox->setChecked(false);
            dlg(d).AggregatedClassesCheckBox->setChecked(false);
            dlg(d).InheritedFromCheckBox->setChecked(false);
            return TClassModelFromDictionaryDlg::kSelectAssociated;
        },
        [&](QDialog &d) {
            afterSuperclasses = checked(d);
            return TClassModelFromDictionaryDlg::kDeselectAll;
        },
        [](QDialog &d) {
            check(d, "BASE");
            dlg(d).InheritedClassesCheckBox->setChecked(false);
            dlg(d).InheritedFromCheckBox->setChecked(true);
            return TClassModelFromDictionaryDlg::kSelectAssociated;
        },
        [&](QDialog &d) {
            afterSubclasses = checked(d);
            return 2;
        },
    };
    TModelFromDictionary command(*view);
    command.Doit();
    EXPECT_EQ(afterSuperclasses, (QStringList{"BASE", "ORDER"}));
    EXPECT_EQ(afterSubclasses, (QStringList{"BASE", "ORDER"}));
    EXPECT_TRUE(shapesOfType(kEntityType).empty()) << "Cancel draws nothing";
}

TEST_F(FromDictionaryTest, TooManyClassesSayMessage2777AndDrawNothing)
{
    build();
    doc->PageWide = 100;
    doc->PageHigh = 100;
    // The dictionary has just seven entries, so one name is repeated to reach the number of
    // classes that is refused.
    const std::vector<std::string> many(325, "LONER");
    ScriptedMessageBoxes boxes;
    TModelFromDictionary command(*view);
    const int diagrams = doc->CountDiagrams();
    // Calls the generator without its dialog. The refusal comes before a diagram is left behind,
    // as the unchanged count shows.
    EXPECT_FALSE(command.GenerateModel(many, "big", kPresentationNormal));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.last().text.find("Too many objects were selected"), std::string::npos) << boxes.last().text;
    EXPECT_EQ(doc->CountDiagrams(), diagrams);
}

// For Ada -----------------------------------------------------------------------------------------

class AdaModelTest : public GeneratorFixture {
protected:
    // Four packages of different kinds. ACCOUNTS and LISTS are joined through the details of the
    // relationship entry USES, not through a composition as in the dictionary tests above.
    void build()
    {
        make("CLAS", Notation::UML);
        useDictionary();
        CurrentLanguage = 6;
        adaClass("ACCOUNTS", "Accounts", "Simple");
        adaClass("LISTS", "Lists", "Formal Parameterized");
        adaClass("IO", "Text_IO", "Utility");
        // This property is what keeps Text_IO out of the non-external selection.
        detail("IO", detailfield::Property, "External");
        adaClass("SHAPES", "Shapes", "Interface");
        entry("USES", 0x4);
        detail("USES", detailfield::Object1, "ACCOUNTS");
        detail("USES", detailfield::Object2, "LISTS");
        detail("USES", detailfield::Relation1, "Dependency");
        detail("USES", detailfield::Export1, "Private");
    }
    // The entry name identifies the shape on the diagram, while the package name, kept as the
    // alias, is what the dialog lists and the box displays. Detail field 49 takes the kind.
    void adaClass(const std::string &name, const std::string &package, const std::string &kind)
    {
        entry(name, entrykind::Class);
        detail(name, detailfield::Alias, package);
        detail(name, 49, kind);
    }
    static TClassModelForAdaDlg &dlg(QDialog &d) { return static_cast<TClassModelForAdaDlg &>(d); }
    static QStringList checked(QDialog &d)
    {
        QStringList out;
        auto &g = dlg(d);
        for (int i = 0; i < g.PackageCheckListBox->count(); ++i)
            if (g.PackageCheckListBox->item(i)->checkState() == Qt::Checked)
                out << g.PackageCheckListBox->item(i)->text();
        return out;
    }
    // Goes by the package name, so "Accounts" is found and the entry name ACCOUNTS is not.
    static void check(QDialog &d, const QString &package)
    {
        auto &g = dlg(d);
        for (int i = 0; i < g.PackageCheckListBox->count(); ++i)
            if (g.PackageCheckListBox->item(i)->text() == package)
                g.PackageCheckListBox->item(i)->setCheckState(Qt::Checked);
    }
};

TEST_F(AdaModelTest, SelectionActionsIncludingNonExternalPackages)
{
    build();
    // A box for this entry on the diagram makes its package count as used, so Shapes is missing
    // from the unused ones below.
    addClass("SHAPES");
    QStringList packages;
    QStringList nonExternal;
    QStringList unused;
    QStringList associated;
    steps = {
        [&](QDialog &d) {
            // The list is sorted by package name: Text_IO comes last, although its entry name IO
            // would stand between ACCOUNTS and LISTS.
            for (int i = 0; i < dlg(d).PackageCheckListBox->count(); ++i)
                packages << dlg(d).PackageCheckListBox->item(i)->text();
            return TClassModelForAdaDlg::kSelectNonExternal;
        },
        [&](QDialog &d) {
            nonExternal = checked(d);
            return TClassModelForAdaDlg::kSelectUnused;
        },
        [&](QDialog &d) {
            unused = checked(d);
            return TClassModelForAdaDlg::kDeselectAll;
        },
        [&](QDialog &d) {
            // Accounts is ticked alone; Lists joins it because the entry USES names both as its
            // objects.
            check(d, "Accounts");
            return TClassModelForAdaDlg::kSelectAssociated;
        },
        [&](QDialog &d) {
            associated = checked(d);
            return 2;
        },
    };
    TModelFromAda command(*view);
    command.Doit();
    EXPECT_EQ(packages, (QStringList{"Accounts", "Lists", "Shapes", "Text_IO"}));
    EXPECT_EQ(nonExternal, (QStringList{"Accounts", "Lists", "Shapes"}));
    EXPECT_EQ(unused, (QStringList{"Accounts", "Lists", "Text_IO"}));
    EXPECT_EQ(associated, (QStringList{"Accounts", "Lists"}));
}

TEST_F(AdaModelTest, ClassesShowTheirPackagesKindsParametersAndAssociations)
{
    build();
    // The text has a line break and a comma on purpose: the box shows the break as | and leaves
    // the comma out.
    SetEntrySection(*dictionary, dictionary->FindEntryID("LISTS"), "GenericParametersCode",
                    "type Item is private;\rSize, Count : Natural;", false);
    // A run takes two steps: the first selects everything, and the second enters the title in the
    // reopened dialog and confirms.
    auto runAll = [&](const QString &title) {
        steps.push_back([](QDialog &) { return TClassModelForAdaDlg::kSelectAll; });
        steps.push_back([title](QDialog &d) {
            dlg(d).DiagramEdit->setText(title);
            return 1;
        });
        TModelFromAda command(*view);
        command.Doit();
    };
    runAll("Packages");
    const std::int16_t first = doc->CurrentLevel;
    EXPECT_EQ(currentTitle(), "Packages");
    auto *lists = static_cast<TEntity *>(doc->FindShapeByEntryName("LISTS"));
    ASSERT_NE(lists, nullptr);
    EXPECT_EQ(lists->DisplayName(), "Lists");
    // The kind "Formal Parameterized" sets two things, the class type and the flag for a formal
    // parameter.
    EXPECT_EQ(lists->fClassType, kParameterizedClass);
    EXPECT_TRUE(lists->fClassFormalParameter);
    EXPECT_EQ(lists->ClassParameters(), "type Item is private;|Size Count : Natural;");
    EXPECT_EQ(static_cast<TEntity *>(doc->FindShapeByEntryName("IO"))->fClassType, kUtilityClass);
    EXPECT_EQ(static_cast<TEntity *>(doc->FindShapeByEntryName("SHAPES"))->fClassType, kInterfaceClass);
    TConnection *uses = line("ACCOUNTS", "LISTS");
    ASSERT_NE(uses, nullptr);
    // The line is drawn from Object1 to Object2 and bears the entry's name. The relation
    // Dependency gives code 25 at node 1 and the dashed style, and the export Private gives the
    // value 3.
    EXPECT_EQ(uses->EntryName(), "USES");
    EXPECT_EQ(uses->fNode1Head, 25);
    EXPECT_EQ(uses->fNode2Head, 1);
    EXPECT_EQ(uses->fStyle, kStyleDash);
    EXPECT_EQ(uses->fNode1ExportControl, 3);

    // A model from dictionary classes refills the diagram with the same title; this one adds
    // another, so two diagrams are now called Packages.
    runAll("Packages");
    EXPECT_NE(doc->CurrentLevel, first) << "each run draws a diagram of its own";
    EXPECT_EQ(currentTitle(), "Packages");
}

TEST(AdaParameterTextTest, LongTextsAndLinesSaySeeDetailsAndCommasGo)
{
    struct Case {
        std::string section, shown;
    };
    // A line of 30 characters is still shown and one of 31 is replaced by "See details". A
    // carriage return with a line feed counts as one break and gives a single |, and an empty
    // section stays empty.
    const Case cases[] = {
        {"A, B", "A B"},
        {"type T is private;\r\nN : Integer;", "type T is private;|N : Integer;"},
        {std::string(31, 'x'), "See details"},
        {std::string(30, 'x'), std::string(30, 'x')},
        {std::string(226, 'x'), "See details"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GenericParameterText(c.section), c.shown) << c.section;
}

} // namespace classmodelgeneratorstest
