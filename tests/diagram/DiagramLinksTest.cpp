// Links between diagrams, the dictionary and the requirement documents: explosion targets, lines
// across diagrams, shapes' entries, path links, affected requirement references, dropped pictures,
// the Document Links dialog and the upgrades of older files.

#include "AppTestSupport.h"
#include "DiagramTestSupport.h"
#include "support/NamedPipe.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/documents/DocumentSlots.h"
#include "app/services/ProjectServices.h"
#include "app/services/ShapeServices.h"
#include "diagram/dialogs/TObjectLinksDlg.h"
#include "diagram/view/DiagramNavigation.h"
#include "diagram/model/DiagramUpgrades.h"
#include "diagram/links/DroppedPictures.h"
#include "diagram/links/ShapeEntries.h"
#include "diagram/services/DiagramEditServices.h"
#include "diagram/services/DiagramLinkServices.h"
#include "platform/CodePage.h"
#include "runtime/messages/ScriptedMessageBoxes.h"
#include "runtime/files/TypedBlock.h"
#include "runtime/dialogs/FilePickers.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/classes/TEntity.h"
#include "shapes/common/TCaption.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <fstream>
#include <optional>

namespace diagramlinkstest {

using diagramtest::TestDiagramDoc;

// Counts paste requests instead of making a shape, so the dropped-picture test can tell how many
// files got as far as a paste, apart from the number the drop itself returns.
class PastingDoc : public TestDiagramDoc {
public:
    using TestDiagramDoc::TestDiagramDoc;
    void PasteShapes() override { ++pastes; }
    int pastes = 0;
};

// Builds a 30 by 30 node with fPos at its centre: the default corner 10, 10 gives a rectangle up
// to 40, 40 and fPos 25, 25. A test picks the diagram beforehand with SetCurrentLevel(). The
// document takes the shape over, and the returned pointer is a plain view of it that lasts only as
// long as the shape does.
TExplodeNode *addNode(TMultiDoc &doc, std::int16_t type, const std::string &entry, std::int16_t x = 10,
                      std::int16_t y = 10)
{
    auto node = std::make_unique<TExplodeNode>();
    node->IExplodeNode(SRect{x, y, static_cast<std::int16_t>(x + 30), static_cast<std::int16_t>(y + 30)});
    node->Typ = type;
    node->SetEntryName(entry);
    node->fPos = SPoint{static_cast<std::int16_t>(x + 15), static_cast<std::int16_t>(y + 15)};
    TExplodeNode *raw = node.get();
    // AddShapeToDiagram takes a base class pointer by reference, to which a pointer to the derived
    // class cannot bind, hence the move into a second variable. The raw pointer has to be taken
    // before this, as node is empty afterwards.
    std::unique_ptr<TDgmShape> shape = std::move(node);
    EXPECT_TRUE(doc.AddShapeToDiagram(shape, true));
    return raw;
}

// Either node ID may be 0, which leaves that end free. The termination name then says what the
// free end stands for, as in the inner line of the subdiagram test, which names "ORDER" instead of
// holding a node on its own diagram.
TLineWithTermination *addLine(TMultiDoc &doc, std::int16_t node1, std::int16_t node2,
                              const std::string &termination = {})
{
    auto line = std::make_unique<TLineWithTermination>();
    line->ILine(SRect{0, 0, 50, 50});
    line->Typ = 16;
    line->fNode1ID = node1;
    line->fNode2ID = node2;
    line->SetTerminationName(termination);
    line->SetPoints({SPoint{0, 0}, SPoint{50, 50}});
    TLineWithTermination *raw = line.get();
    std::unique_ptr<TDgmShape> shape = std::move(line);
    EXPECT_TRUE(doc.AddShapeToDiagram(shape, true));
    return raw;
}

// The document list, the dictionary slots, the hooks and LastError are global to the program, so
// the fixture puts them back on both sides of a test. Without that, the outcome of one test would
// depend on the one run before it.
class DiagramLinks : public apptest::FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ResetDocumentSlots();
        LastError = 0;
    }
    void TearDown() override
    {
        // A document given to open() is a local of the test body and is already destroyed when
        // this runs. The pointers are therefore only compared with the entries of the list and
        // must not be followed here.
        for (TDocument *gone : opened) {
            auto &list = App->fDocumentList;
            list.erase(std::remove(list.begin(), list.end(), gone), list.end());
        }
        // The installed replacements capture locals of the test body by reference. Fresh service
        // objects drop them, so nothing can call into variables that have ended.
        DiagramLinkHooks = DiagramLinkServices{};
        DiagramEditHooks = DiagramEditServices{};
        ResetDocumentSlots();
        LastError = 0;
        FrameFixture::TearDown();
    }

    // Puts a document among the application's open ones, where an explosion looks for its target.
    // The caller keeps the document and must see that its entry is erased before the document goes
    // out of scope.
    void open(TDocument &document)
    {
        App->fDocumentList.push_back(&document);
        opened.push_back(&document);
    }

    // A current dictionary whose references record `file` as `type`.
    void makeDictionary(const std::string &file, const std::string &type)
    {
        // A second call within one test needs ResetDocumentSlots() and references.reset() first:
        // this assignment destroys the earlier dictionary while its slot still refers to it, and
        // the reference below is appended to whatever the block already holds.
        dictionary = std::make_unique<TDocument>("MDIC");
        AppendDocumentReference(references, file, type);
        CurrentDictionarySlot = 1;
        RegisterDictionarySlot(dictionary.get(), &references);
    }

    // Pointers only, owned by the tests; they let TearDown() take out entries that a test left in
    // the application's list.
    std::vector<TDocument *> opened;
    std::unique_ptr<TDocument> dictionary;
    // Registered with the slot by address, so it has to outlive makeDictionary() and stays in the
    // fixture.
    TypedBlock references;
    // Answers are queued with push() before the call that asks, and the boxes shown are read
    // afterwards through count(), last() and requests(). The record grows through the whole test
    // unless clear() is called.
    ScriptedMessageBoxes boxes;
};

} // namespace diagramlinkstest

using namespace diagramlinkstest;

// Explosion targets ------------------------------------------------------------------------------------------

TEST_F(DiagramLinks, ModelExplosionsMakeTheDiagramCurrentAndSelectWhatTheKeyNames)
{
    // A key is a diagram title, a bar and an object, the object being either "ID=" with a number
    // or a name. Each case gives the identifier that ends up selected, the number of messages, and
    // whether the titled diagram became current.
    struct Case {
        const char *key;
        std::int16_t selected; // 0: none
        std::size_t boxes;
        bool diagramCurrent;
    };
    // The five shapes added below get the identifiers 1 to 5, so "Context|ID=5" selects Fifth and
    // "Context|Third" selects 3. An empty object part is valid and selects nothing in silence,
    // while an object that cannot be found still makes the diagram current but brings up one
    // message.
    const Case cases[] = {
        {"Context|ID=5", 5, 0, true},  {"Context|", 0, 0, true},
        {"Context|Third", 3, 0, true}, {"Context|ID=five", 0, 1, true}, // no number: nothing found, and said so
        {"Context|ID=", 0, 1, true},   {"Nowhere|ID=5", 0, 1, false},   // error 257
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        TestDiagramDoc target;
        target.fFilename = platform::FilePath::fromFileSystem("/tmp/Flows.dfd");
        const std::int16_t context = target.AddDiagram(0, "Context", 0);
        target.SetCurrentLevel(context);
        for (const char *name : {"First", "Second", "Third", "Fourth", "Fifth"})
            diagramtest::AddShape(target, 9, name);
        // The target starts on another diagram than Context. Otherwise the check of CurrentLevel
        // would pass even if the explosion changed nothing.
        target.SetCurrentLevel(1);
        open(target);
        TestDiagramDoc source;
        TExplodeNode *node = addNode(source, 9, "Jump");
        // The name has no directory and differs in case from the target's /tmp/Flows.dfd, so each
        // case also relies on the open document being matched by file name without regard to case.
        node->SetFileName("FLOWS.DFD");
        node->SetFileType("MDFD");
        node->SetKey(c.key);
        // The record of boxes belongs to the fixture and runs on across the cases, so it is
        // emptied to count only the messages of this one.
        boxes.clear();

        OpenExplosionTarget(*node);

        EXPECT_EQ(target.CurrentLevel == context, c.diagramCurrent);
        EXPECT_EQ(target.SelectedShape ? target.SelectedShape->fIdentifier : 0, c.selected);
        EXPECT_EQ(boxes.count(), c.boxes);
        if (!c.diagramCurrent && boxes.count() == 1) {
            EXPECT_NE(boxes.last().text.find("No diagram found"), std::string::npos);
        }
        // A failed explosion has told the user through its message box, so no error may stay
        // behind for a caller to report a second time.
        EXPECT_EQ(LastError, 0);
        // The target ends with this pass of the loop. Left in the list, it would be a dangling
        // entry with the same file name that the next case's search could meet.
        App->fDocumentList.erase(std::remove(App->fDocumentList.begin(), App->fDocumentList.end(), &target),
                                 App->fDocumentList.end());
        opened.clear();
    }
}

TEST_F(DiagramLinks, AnHTMLAnchorKeyIsAppendedToTheFileOpened)
{
    std::vector<std::pair<std::string, std::string>> openedFiles;
    // Records the path and type instead of opening anything, so the test needs no real guide.html.
    ProjectHooks.OpenOldByType.Replace([&](const platform::FilePath &path, const std::string &type, bool) {
        openedFiles.emplace_back(path.bytes(), type);
    });
    TestDiagramDoc source;
    TExplodeNode *node = addNode(source, 9, "Help");
    // The same file and key are opened under two type codes. Under "0008" the key joins the path,
    // giving "guide.html#intro" opened as HTML; under "0005" the path stays "guide.html" and opens
    // as TEXT.
    node->SetFileName("guide.html");
    node->SetFileType("0008");
    node->SetKey("#intro");
    OpenExplosionTarget(*node);
    node->SetFileType("0005");
    node->SetKey("#intro"); // a code file puts no anchor on its path
    OpenExplosionTarget(*node);
    ASSERT_EQ(openedFiles.size(), 2u);
    EXPECT_EQ(openedFiles[0], std::make_pair(std::string("guide.html#intro"), std::string("HTML")));
    EXPECT_EQ(openedFiles[1], std::make_pair(std::string("guide.html"), std::string("TEXT")));
}

TEST_F(DiagramLinks, AnotherDocumentOfAnExplosionIsNeverRunAsAProgram)
{
    QTemporaryDir dir;
    const std::string script = dir.filePath(QStringLiteral("payload.sh")).toStdString();
    {
        // The block closes the stream, so the script is completely written before it is made
        // executable and exploded to.
        std::ofstream out(script);
        out << "#!/bin/sh\ntouch " << dir.filePath(QStringLiteral("ran")).toStdString() << "\n";
    }
    // With the execute bit set, the script could really run, and the refusal cannot come from a
    // missing permission. If it did run, it would leave a file named "ran" beside itself, which
    // the last check looks for.
    QFile::setPermissions(QString::fromStdString(script), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    TestDiagramDoc source;
    TExplodeNode *node = addNode(source, 9, "Run");
    node->SetFileName(script);
    node->SetFileType("0006");
    OpenExplosionTarget(*node);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.last().text.find("never run programs"), std::string::npos);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("ran"))));
}

// Lines across diagrams ---------------------------------------------------------------------------------------

TEST_F(DiagramLinks, ALineContinuesThroughASubdiagramAndBack)
{
    TestDiagramDoc doc;
    const std::int16_t child = doc.AddDiagram(1, "Inside", 1);
    TExplodeNode *order = addNode(doc, 13, "Order");
    TExplodeNode *subdiagram = addNode(doc, 15, "Inside", 100, 10);
    // This is the way down: the outer line ends on the subdiagram shape, and fChildDgm tells which
    // diagram to go on in.
    subdiagram->fChildDgm = child;
    TLineWithTermination *outer = addLine(doc, order->fIdentifier, subdiagram->fIdentifier);
    doc.SetCurrentLevel(child);
    TExplodeNode *item = addNode(doc, 13, "Item");
    // The first end is free and carries the name of the node at the far end of the outer line.
    // That name is what joins the two lines across the diagrams, as no node ID is shared between
    // them.
    TLineWithTermination *inner = addLine(doc, 0, item->fIdentifier, "ORDER"); // names ignore case
    doc.SetCurrentLevel(1);

    bool above = false, side = false;
    std::int16_t node = 0;
    TLine *found = nullptr;
    // The third argument picks the end to follow, true being the second node. The walk goes from
    // outer into Inside, finds inner by its termination name and arrives at Item. The side comes
    // back true here, where Item is the second node of the line found, and false on the way back,
    // where Order is the first node of outer.
    ASSERT_TRUE(FollowLine(doc, *outer, true, above, side, node, found));
    EXPECT_EQ(found, inner);
    EXPECT_EQ(node, item->fIdentifier);
    EXPECT_TRUE(side);

    // From the free end of the inner line back to the parent diagram.
    found = nullptr;
    ASSERT_TRUE(FollowLine(doc, *inner, false, above, side, node, found));
    EXPECT_EQ(found, outer);
    EXPECT_EQ(node, order->fIdentifier);
    EXPECT_FALSE(side);
    EXPECT_EQ(doc.CurrentLevel, 1); // the walk leaves the current diagram as it was

    // A free end on a top diagram finds nothing.
    TLineWithTermination *loose = addLine(doc, order->fIdentifier, 0, "Somewhere");
    // Cleared first, since it still holds the outer line from the previous call and the check for
    // a null result would say nothing about this one.
    found = nullptr;
    EXPECT_FALSE(FollowLine(doc, *loose, true, above, side, node, found));
    EXPECT_EQ(found, nullptr);
}

// A line ending on any node but a subdiagram shape is found where it is; only a structure (a
// generalisation node) says whether the line leaves it upwards, at either end.
TEST_F(DiagramLinks, OnlyStructuresTellWhetherALineLeavesUpwards)
{
    // Runs through the node types 1 to 37 with a new document for each. Type 15 is left out
    // because it is the subdiagram shape, where a line goes on in another diagram instead of
    // ending.
    for (std::int16_t type = 1; type <= 37; ++type) {
        if (type == 15)
            continue;
        SCOPED_TRACE(type);
        TestDiagramDoc doc;
        TExplodeNode *near = addNode(doc, 13, "Order");
        TExplodeNode *far = addNode(doc, type, "Far");
        TLineWithTermination *line = addLine(doc, near->fIdentifier, far->fIdentifier);
        bool above = false, side = false;
        std::int16_t node = 0;
        TLine *found = nullptr;
        ASSERT_TRUE(FollowLine(doc, *line, true, above, side, node, found));
        EXPECT_EQ(found, line);
        EXPECT_EQ(node, far->fIdentifier);
        // Of these types only 17 sets the flag. For the others the line itself and its far node
        // are the whole answer.
        EXPECT_EQ(above, type == 17) << "far end";

        TLineWithTermination *loose = addLine(doc, far->fIdentifier, 0, "Nowhere");
        loose->SetPoints({SPoint{0, 100}, SPoint{50, 150}});
        // The previous call left its answer in this variable. Without the reset, a true from the
        // far end of type 17 could pass for an answer about the free end, even if the failing call
        // never wrote it.
        above = false;
        EXPECT_FALSE(FollowLine(doc, *loose, true, above, side, node, found));
        EXPECT_EQ(above, type == 17) << "free end";
    }
}

// Shapes' entries ---------------------------------------------------------------------------------------------

TEST_F(DiagramLinks, ShowEntryOnAMissingEntryAsksAndCancelCreatesNothing)
{
    makeDictionary("Model.cls", "CLAS");
    std::vector<std::string> defined, shown;
    DiagramEditServices &edit = DiagramEditHooks;
    // The entry is missing for both calls, so each one asks; only the queued answer differs
    // between them.
    edit.DictionaryHasEntry.Replace([](const std::string &) { return false; });
    edit.DefineObjectEntry.Replace(
        [&](const std::string &name, std::int16_t, const std::string &file, const std::string &title) {
            defined.push_back(name + "@" + file + "@" + title);
            return true;
        });
    edit.SelectAndShowEntry.Replace([&](const std::string &name) { shown.push_back(name); });
    TestDiagramDoc doc("CLAS");
    doc.fFilename = platform::FilePath::fromFileSystem("/work/Model.cls");
    doc.Diagram(1)->DiagramTitle = "Main";
    TDgmShape *shape = diagramtest::AddShape(doc, 13, "Order");
    shape->fIsSelected = true;
    // Setting fIsSelected by hand does not go through the document, so its selection state is
    // brought up to date before the command that works on the selected shape.
    doc.UpdateSelectionState();

    boxes.push(BoxAnswer::Cancel);
    ShowSelectedShapeEntry(doc);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.last().text.find("Create new entry"), std::string::npos);
    EXPECT_NE(boxes.last().text.find("Order"), std::string::npos);
    EXPECT_TRUE(defined.empty());

    boxes.push(BoxAnswer::Ok);
    ShowSelectedShapeEntry(doc);
    // The entry is defined under the bare file name, Model.cls without /work/, and the title of
    // the shape's diagram. Only after that is it shown.
    EXPECT_EQ(defined, std::vector<std::string>{"Order@Model.cls@Main"});
    EXPECT_EQ(shown, std::vector<std::string>{"Order"});
}

TEST_F(DiagramLinks, DetailsOpenTheDialogThatFitsTheDocumentAndTheName)
{
    std::vector<std::pair<EntryDetailDialog, std::string>> dialogs;
    std::vector<std::string> lookedUp;
    DiagramLinkHooks.OpenEntryDetails.Replace(
        [&](EntryDetailDialog dialog, const std::string &name) { dialogs.emplace_back(dialog, name); });
    DiagramEditHooks.DictionaryHasEntry.Replace([&](const std::string &name) {
        lookedUp.push_back(name);
        return true;
    });
    // A class diagram's shape named with an attribute qualifier opens the attribute dialog, though
    // its own kind is a class.
    makeDictionary("Model.cls", "CLAS");
    TestDiagramDoc classes("CLAS");
    classes.fFilename = platform::FilePath::fromFileSystem("/work/Model.cls");
    classes.ListedInDictionary = true;
    // The quote in the name outweighs the kind: 102 is a class, yet "Order'quantity" goes to the
    // attribute dialog with its full name.
    EditShapeEntry(classes, "Order'quantity", 102);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].first, EntryDetailDialog::Attribute);
    EXPECT_EQ(dialogs[0].second, "Order'quantity");

    // A data model without the enhanced setting looks the attribute up without its class.
    ResetDocumentSlots();
    // The block still holds the record for Model.cls, and makeDictionary() would add Data.erd to
    // it instead of starting afresh.
    references.reset();
    makeDictionary("Data.erd", "MERD");
    TestDiagramDoc data("MERD");
    data.fFilename = platform::FilePath::fromFileSystem("/work/Data.erd");
    data.ListedInDictionary = true;
    EditShapeEntry(data, "Order'quantity", 13);
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[1].first, EntryDetailDialog::Attribute);
    EXPECT_EQ(dialogs[1].second, "quantity");
    EXPECT_EQ(lookedUp.back(), "quantity");

    // A missing entry leaves message 138 with the name for the caller.
    DiagramEditHooks.DictionaryHasEntry.Replace([](const std::string &) { return false; });
    // No dialog may open in this case, so the count of dialogs stays at the 2 reached above.
    EditShapeEntry(classes, "Ghost", 102);
    EXPECT_EQ(LastError, kCustomMessage);
    EXPECT_NE(CustomMessage.find("Ghost"), std::string::npos);
    EXPECT_EQ(dialogs.size(), 2u);
}

// The entry type a shape is filed under: its own, but for the class boxes of a data model's
// dictionary, which are entities unless they are views.
TEST_F(DiagramLinks, ShapesAreFiledUnderTheirOwnEntryTypeButDataModelClasses)
{
    // The document is a data model in both passes and only the type recorded in the dictionary
    // changes. This shows that the dictionary's record of the file decides the entry type, not the
    // document's own type.
    for (const char *dictionaryType : {"MERD", "CLAS"}) {
        ResetDocumentSlots();
        references.reset();
        makeDictionary("Data.erd", dictionaryType);
        TestDiagramDoc data("MERD");
        data.fFilename = platform::FilePath::fromFileSystem("/work/Data.erd");
        for (std::int16_t type = kFirstShapeType; type <= kLastShapeTypeCode; ++type) {
            std::unique_ptr<TDgmShape> shape;
            try {
                shape = MakeShapeOfType(type, SRect{10, 10, 40, 40});
            } catch (...) {
                continue; // a type whose class comes with a kind that is not here
            }
            // The exception is narrow: one shape type, under a dictionary that records the file as
            // MERD. Any other combination must give back the shape's own dictionary type.
            const bool entity = type == kEntityType && std::string(dictionaryType) == "MERD";
            EXPECT_EQ(ShapeEntryKind(data, *shape), entity ? std::int16_t(kEntityType) : shape->GetDictionaryType())
                << dictionaryType << " type " << type;
            if (auto *box = dynamic_cast<TEntity *>(shape.get())) {
                // Turning the same box into a view takes the exception away again, so it is filed
                // under its own type with either dictionary.
                box->fClassType = kViewClass;
                EXPECT_EQ(ShapeEntryKind(data, *shape), shape->GetDictionaryType()) << dictionaryType << " view";
            }
        }
    }
}

// Details on a class drawn before its entry existed offers to create the entry, as Show Entry
// does, and then shows its details; Cancel leaves everything as it was and says nothing more.
TEST_F(DiagramLinks, DetailsOnAMissingEntryOffersToCreateIt)
{
    makeDictionary("Model.cls", "CLAS");
    std::vector<std::string> defined;
    std::vector<std::pair<EntryDetailDialog, std::string>> dialogs;
    DiagramEditServices &edit = DiagramEditHooks;
    // Answers from what has been defined so far, so the entry is missing at first and found as
    // soon as it is created. A fixed false would keep the details from ever finding the entry they
    // just made.
    edit.DictionaryHasEntry.Replace([&](const std::string &name) {
        return std::find(defined.begin(), defined.end(), name + "@Model.cls@Main") != defined.end();
    });
    edit.DefineObjectEntry.Replace(
        [&](const std::string &name, std::int16_t kind, const std::string &file, const std::string &title) {
            EXPECT_EQ(kind, 102);
            defined.push_back(name + "@" + file + "@" + title);
            return true;
        });
    DiagramLinkHooks.OpenEntryDetails.Replace(
        [&](EntryDetailDialog dialog, const std::string &name) { dialogs.emplace_back(dialog, name); });
    TestDiagramDoc classes("CLAS");
    classes.fFilename = platform::FilePath::fromFileSystem("/work/Model.cls");
    classes.Diagram(1)->DiagramTitle = "Main";
    classes.ListedInDictionary = true;

    // Cleared so that the check after Cancel speaks only of this call: a declined question must
    // not leave an error that the caller would go on to report.
    LastError = 0;
    boxes.push(BoxAnswer::Cancel);
    EditShapeEntry(classes, "Customer", 102);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.last().text.find("Create new entry"), std::string::npos);
    EXPECT_NE(boxes.last().text.find("Customer"), std::string::npos);
    EXPECT_TRUE(defined.empty());
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(LastError, 0) << "declining is no error";

    boxes.push(BoxAnswer::Ok);
    EditShapeEntry(classes, "Customer", 102);
    EXPECT_EQ(defined, std::vector<std::string>{"Customer@Model.cls@Main"});
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].second, "Customer");
    EXPECT_EQ(LastError, 0);
}

TEST(DiagramLinksDialogChoice, EveryDocumentKindHasItsDialogs)
{
    using D = EntryDetailDialog;
    // The dialog follows from four things together. The separator in the name can outweigh the
    // kind, as "Order" with kind 13 gives Entity but "Order.Total" gives Operation. The method
    // matters too: state kind 18 gives CausalState under method 29 and CustomFields under 31.
    struct Case {
        const char *type;
        std::int16_t method, kind;
        const char *name;
        D dialog;
    };
    const Case cases[] = {
        {"MERD", 0, 14, "Owns", D::Relation},         {"MERD", 0, 13, "Order", D::Entity},
        {"MERD", 0, 13, "Order.Total", D::Operation}, {"CLAS", 26, 102, "Order", D::Class},
        {"CLAS", 26, 0, "Order$Size", D::Property},   {"CLAS", 26, 0, "Order-Changed", D::Event},
        {"CLAS", 26, 0, "Note", D::CustomFields},     {"DESD", 0, 33, "Run", D::Operation},
        {"MOBJ", 9, 30, "Clerk.Serve", D::Operation}, {"MOBJ", 9, 30, "Clerk", D::Class},
        {"MSTD", 31, 18, "Idle", D::CustomFields},    {"MSTD", 29, 18, "Idle", D::CausalState},
        {"MSTD", 29, 19, "Go", D::CausalTransition},  {"MDFD", 0, 10, "Orders", D::Store},
        {"MDFD", 0, 11, "Bank", D::ExternalEntity},   {"TEXT", 0, 2, "Any", D::CustomFields},
    };
    for (const Case &c : cases) {
        // Starts as the opposite of what is expected, so the check fails if the function leaves
        // the variable untouched. The flow case below starts from false for the same reason.
        bool redraw = true;
        EXPECT_EQ(ChooseEntryDetailDialog(c.type, c.method, c.kind, c.name, redraw), c.dialog)
            << c.type << " " << c.kind << " " << c.name;
        EXPECT_FALSE(redraw);
    }
    bool redraw = false;
    EXPECT_EQ(ChooseEntryDetailDialog("MDFD", 0, 12, "Pay", redraw), D::Flow);
    EXPECT_TRUE(redraw);
}

// Path links and requirement references ---------------------------------------------------------------------

TEST_F(DiagramLinks, ANewDiagramTitleOrObjectNameFollowsInThePathLinksToThisFile)
{
    TestDiagramDoc renamed;
    renamed.fFilename = platform::FilePath::fromFileSystem("/work/Main.dfd");
    TestDiagramDoc linking;
    // Makes a path shape whose link is a file and a key of the form diagram|object. The four links
    // differ from one another in file, diagram or object, to show which of them a rename may
    // touch.
    auto path = [&](const std::string &file, const std::string &key) {
        TExplodeNode *node = addNode(linking, 21, "Path");
        node->SetFileName(file);
        node->SetKey(key);
        return node;
    };
    TExplodeNode *withObject = path("MAIN.DFD", "Main|Order");
    TExplodeNode *diagramOnly = path("Main.dfd", "Main");
    TExplodeNode *otherDiagram = path("Main.dfd", "Side|Order");
    TExplodeNode *otherFile = path("Else.dfd", "Main|Order");
    const std::vector<TMultiDoc *> documents{&linking};

    // Mode 1 renames a diagram: the last two arguments are the new and the old title. Both keys
    // that start with Main change, "Main|Order" to "Top|Order" and "Main" to "Top", and MAIN.DFD
    // counts as the same file. Side and Else.dfd stay as they are.
    RenamePathReferencesIn(documents, renamed, 1, "Main", "Top", "Main");
    EXPECT_EQ(withObject->Key(), "Top|Order");
    EXPECT_EQ(diagramOnly->Key(), "Top");
    EXPECT_EQ(otherDiagram->Key(), "Side|Order");
    EXPECT_EQ(otherFile->Key(), "Main|Order");

    // Mode 2 renames an object on the diagram given by its current title, which by now is Top. The
    // second call has an empty new name, which removes the object along with its bar:
    // "Top|Purchase" becomes "Top".
    RenamePathReferencesIn(documents, renamed, 2, "Top", "Purchase", "Order");
    EXPECT_EQ(withObject->Key(), "Top|Purchase");
    RenamePathReferencesIn(documents, renamed, 2, "Top", "", "Purchase");
    EXPECT_EQ(withObject->Key(), "Top");
    // An empty title in mode 1 leaves nothing to point at, so the whole key becomes empty.
    RenamePathReferencesIn(documents, renamed, 1, "Top", "", "Top");
    EXPECT_EQ(diagramOnly->Key(), "");
}

TEST_F(DiagramLinks, OnlyTheLastShapeOfANameOffersToDeleteItsRequirementReferences)
{
    std::vector<AffectedRqtChange> changes;
    DiagramLinkHooks.UpdateAffectedRqtReferences.Replace(
        [&](const AffectedRqtChange &change) { changes.push_back(change); });
    TestDiagramDoc doc;
    doc.fFilename = platform::FilePath::fromFileSystem("/work/Flows.dfd");
    doc.Diagram(1)->DiagramTitle = "Context";
    TDgmShape *first = diagramtest::AddShape(doc, 9, "Pay");
    TDgmShape *second = diagramtest::AddShape(doc, 9, "Pay");

    // The check is made while the shape is still in the diagram. The second Pay still carries the
    // name, so references to it stay valid and nothing is offered.
    CheckRqtReferencesOnDelete(doc, *first);
    EXPECT_TRUE(changes.empty());

    // The removed shape is held here, so the reference to it stays good until the end of the test.
    // With it out of the document, the other Pay is the last of its name.
    std::unique_ptr<TDgmShape> gone = doc.RemoveShape(first);
    CheckRqtReferencesOnDelete(doc, *second);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].fileName, "Flows.dfd");
    EXPECT_EQ(changes[0].fileType, "MDFD");
    EXPECT_EQ(changes[0].oldName, "Pay");
    EXPECT_EQ(changes[0].diagramTitle, "Context");
    // Mode 2 with no new name stands for a deletion; a rename would carry the new name.
    EXPECT_EQ(changes[0].mode, 2);
    EXPECT_FALSE(changes[0].newName.has_value());

    // A rename to the same name offers nothing.
    ShowAffectedRqtReferences(doc, 1, "Context", std::string("Context"), "Context");
    EXPECT_EQ(changes.size(), 1u);
}

// Dropped pictures, links dialog, upgrades --------------------------------------------------------------------

TEST_F(DiagramLinks, DroppedFilesPastePicturesAndRefuseTheRest)
{
    QTemporaryDir dir;
    const std::string text = dir.filePath(QStringLiteral("notes.txt")).toStdString();
    std::ofstream(text) << "not a picture";
    const std::string picture = dir.filePath(QStringLiteral("dot.png")).toStdString();
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(QString::fromStdString(picture)));
    const std::string huge = dir.filePath(QStringLiteral("wide.png")).toStdString();
    // Only one pixel high, so the picture is refused for its width of 20000 alone, with a small
    // file and little memory.
    QImage wide(20000, 1, QImage::Format_Mono);
    wide.fill(0);
    ASSERT_TRUE(wide.save(QString::fromStdString(huge)));
    // Within the incoming limit but higher than a picture shape holds: the paste would refuse it.
    const std::string tall = dir.filePath(QStringLiteral("tall.png")).toStdString();
    QImage high(1, 5000, QImage::Format_Mono);
    high.fill(0);
    ASSERT_TRUE(high.save(QString::fromStdString(tall)));
    PastingDoc doc;

    // The result counts the pictures pasted. Of the four files only dot.png gets through, and each
    // of the other three brings its own message without stopping the rest.
    EXPECT_EQ(DropImageFiles(doc,
                             {platform::FilePath::fromFileSystem(text), platform::FilePath::fromFileSystem(picture),
                              platform::FilePath::fromFileSystem(huge), platform::FilePath::fromFileSystem(tall)}),
              1);
    EXPECT_EQ(doc.pastes, 1);
    ASSERT_EQ(boxes.count(), 3u);
    EXPECT_EQ(boxes.requests()[0].text, "Unsupported image file!");
    EXPECT_EQ(boxes.requests()[1].text, "Unsupported image file!");
    EXPECT_EQ(boxes.requests()[2].text, "Unsupported image file!");

    // A pipe named like a picture is never waited on, nor is a device read.
    qvtest::NamedPipe pipe(dir.filePath(QStringLiteral("pipe.png")));
    ASSERT_TRUE(pipe.made());
    const std::string zero = dir.filePath(QStringLiteral("zero.bmp")).toStdString();
    // Reading /dev/zero never comes to an end, so a drop that tried to load this file would not
    // return.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), QString::fromStdString(zero)));
    EXPECT_EQ(DropImageFiles(doc, {platform::FilePath::fromQString(dir.filePath(QStringLiteral("pipe.png"))),
                                   platform::FilePath::fromFileSystem(zero)}),
              0);
    // The count includes the three earlier refusals, so the pipe and the device add one each.
    EXPECT_EQ(boxes.count(), 5u);
    // Leaves time for a reader started in the background to reach the pipe; asking at once could
    // miss it.
    std::this_thread::sleep_for(std::chrono::milliseconds(350));
    EXPECT_FALSE(pipe.readerWaited());
}

TEST_F(DiagramLinks, PickCancelledWithStripPathLeavesTheFileName)
{
    // An empty second argument stands for a cancelled pick, which falls back on the link already
    // there. Stripping still applies to it, and it cuts at backslashes as well as slashes.
    EXPECT_EQ(PickedLinkText("C:\\code\\order.cpp", "", true), "order.cpp");
    EXPECT_EQ(PickedLinkText("/src/order.cpp", "/src/new/item.cpp", false), "/src/new/item.cpp");
    EXPECT_EQ(PickedLinkText("/src/order.cpp", "/src/new/item.cpp", true), "item.cpp");

    SetFileDialogHandler([](const FileDialogRequest &) { return QStringList(); }); // cancelled
    TestDiagramDoc doc;
    TDgmShape *shape = diagramtest::AddShape(doc, 9, "Pay");
    shape->fCodeLink = "/src/code/pay.cpp";
    shape->fHTMLLink = "help.html";
    {
        TObjectLinksDlg dialog;
        dialog.Init(*shape, false);
        EXPECT_EQ(dialog.CodeLinkEdit->text(), QStringLiteral("/src/code/pay.cpp"));
        EXPECT_EQ(dialog.HTMLLinkEdit->text(), QStringLiteral("help.html"));
        EXPECT_TRUE(dialog.OKBtn->isEnabled());
        dialog.StripPathCheckBox->setChecked(true);
        // The picker returns nothing, but the strip box is ticked, so the click still shortens the
        // text in the field. The shape itself changes only with OKBtnClick().
        dialog.CodeLinkPickBtn->click();
        EXPECT_EQ(dialog.CodeLinkEdit->text(), QStringLiteral("pay.cpp"));
        dialog.TestLinkEdit->setText(QStringLiteral("pay_test.cpp"));
        dialog.OKBtnClick();
    }
    // The handler is global, so it is taken out again before other tests open a file dialog.
    SetFileDialogHandler(nullptr);
    EXPECT_EQ(shape->fCodeLink, "pay.cpp");
    EXPECT_EQ(shape->fTestLink, "pay_test.cpp");
    EXPECT_EQ(shape->fHTMLLink, "help.html");
    // OK also stores the state of the check box in the options, beside writing the links to the
    // shape.
    EXPECT_TRUE(Options().StripPathOnLinkFiles);

    TObjectLinksDlg readOnly;
    readOnly.Init(*shape, true);
    EXPECT_FALSE(readOnly.OKBtn->isEnabled());
}

// A link is recorded in Windows-1252, a letter beyond it as its character reference: a picked file
// of any script is linked and shown by its real name. Only a name no text can hold (a C1 control),
// or a path whose record does not fit the link's 255 bytes, is refused, saying which link and which
// file, and the link keeps what it held: a cut link would name another file or none.
TEST_F(DiagramLinks, APickedFileOfAnyScriptIsLinkedAndOnlyAnUnholdableNameRefused)
{
    TestDiagramDoc doc;
    TDgmShape *shape = diagramtest::AddShape(doc, 9, "Pay");
    shape->fSpecLink = "/src/pay.spc";
    const QString picture = QStringLiteral("\u041a\u0430\u0440\u0442\u0438\u043d\u043a\u0430 Caf\u00e9.png");
    // Each Cyrillic letter takes 7 bytes as a character reference. The path needs 8 for /home/u/,
    // 210 for the 30 letters, 1 for the slash and 65 for the file name, 284 in all and over the
    // limit of 255. The name alone, at 65, fits.
    const QString deep = QStringLiteral("/home/u/") + QString(30, QChar(0x0416)) + QLatin1Char('/') + picture;
    struct Case {
        QString picked;
        QString link; // what the field then shows
        bool refused;
        bool strip = false;
    };
    // The cases share one shape and depend on their order: a refused pick must show the link the
    // case before it left. The last two pick the same deep path, refused in full and accepted once
    // only the file name is kept.
    const Case cases[] = {
        {QStringLiteral("/home/u/\u0414\u043e\u043a\u0443\u043c\u0435\u043d\u0442\u044b/pay.spc"),
         QStringLiteral("/home/u/\u0414\u043e\u043a\u0443\u043c\u0435\u043d\u0442\u044b/pay.spc"), false},
        {QStringLiteral("/home/u/\u6587\u6863/pay.spc"), QStringLiteral("/home/u/\u6587\u6863/pay.spc"), false},
        {QStringLiteral("/home/u/a\u0085/pay.spc"), QStringLiteral("/home/u/\u6587\u6863/pay.spc"), true},
        {QStringLiteral("/home/u/Caf\u00e9/pay.spc"), QStringLiteral("/home/u/Caf\u00e9/pay.spc"), false},
        {deep, QStringLiteral("/home/u/Caf\u00e9/pay.spc"), true},
        {deep, picture, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.picked.toStdString());
        SetFileDialogHandler([&c](const FileDialogRequest &) { return QStringList{c.picked}; });
        // Hides the fixture's recorder inside the loop, so each case counts its messages from
        // zero.
        ScriptedMessageBoxes boxes;
        TObjectLinksDlg dialog;
        dialog.Init(*shape, false);
        dialog.StripPathCheckBox->setChecked(c.strip);
        dialog.SpecLinkPickBtn->click();
        EXPECT_EQ(dialog.SpecLinkEdit->text(), c.link);
        ASSERT_EQ(boxes.count(), c.refused ? 1u : 0u);
        if (c.refused) {
            const std::string text = boxes.requests()[0].text;
            EXPECT_NE(text.find("specification link"), std::string::npos) << text;
            EXPECT_NE(text.find("/home/u/"), std::string::npos) << text;
            // The message holds the name in its recorded form, so it is decoded before being
            // compared with the real file name.
            EXPECT_TRUE(platform::fromCp1252(text).contains(QFileInfo(c.picked).fileName())) << text;
        }
        dialog.OKBtnClick();
        // The field shows real letters while the shape keeps the Windows-1252 record, so the
        // expected text is encoded first. After a refusal, OK writes back the link that was there.
        EXPECT_EQ(shape->fSpecLink, platform::toCp1252(c.link));
    }
    SetFileDialogHandler(nullptr);
}

TEST_F(DiagramLinks, OlderFilesGetTheDocumentInformationAndCaptionDefaults)
{
    // These defaults are global to the program. They are saved here and put back after the loop,
    // and in between hold values unlike the document's, so it shows which source a field was
    // filled from.
    const std::string programFont = DefaultCaptionFont;
    const std::int16_t programSize = DefaultCaptionSize;
    DefaultCaptionFont = "Courier New";
    DefaultCaptionSize = 8;
    // The versions lie on both sides of two limits. 799 gets both upgrades, 800 and 909 only the
    // caption defaults, and 910 neither.
    for (const std::int16_t version : {799, 800, 909, 910}) {
        SCOPED_TRACE(version);
        TestDiagramDoc doc;
        doc.FileVersion = version;
        doc.ReservedWordA = 9;
        doc.DefaultCaptionFont = "Arial";
        doc.DefaultCaptionSize = 14;
        doc.DefaultCaptionStyle = 3;
        doc.fDocInfo.MacintoshStdTextFont = "Geneva";
        doc.fDocInfo.MacintoshStdTextSize = 9;
        doc.fDocInfo.ContentsWidth = 222;
        // The order matters: the document information takes its Windows font from the document's
        // caption font. With the calls swapped, version 799 would get Courier New there instead of
        // the Arial that was read.
        UpgradeDocInfo(doc);
        UpgradeCaptionDefaults(doc);
        const bool old = version < 800;
        EXPECT_EQ(doc.fDocInfo.MacintoshStdTextFont, old ? "Helvetica" : "Geneva");
        EXPECT_EQ(doc.fDocInfo.MacintoshStdTextSize, old ? 12 : 9);
        if (old) {
            EXPECT_EQ(doc.fDocInfo.LinuxStdTextFont, "helvetica");
            EXPECT_EQ(doc.fDocInfo.LinuxStdTextSize, 10);
            EXPECT_EQ(doc.fDocInfo.WindowsStdTextSize, 9);
            EXPECT_EQ(doc.fDocInfo.WindowsStdTextFont, "Arial"); // the caption font as read
            EXPECT_EQ(doc.fDocInfo.WindowRect.Right, 600);
            EXPECT_EQ(doc.fDocInfo.WindowRect.Bottom, 400);
        }
        // The width of the contents is kept at every version, even where the rest of the document
        // information is filled anew.
        EXPECT_EQ(doc.fDocInfo.ContentsWidth, 222);
        const bool captionsOld = version < 910;
        EXPECT_EQ(doc.DefaultCaptionFont, captionsOld ? "Courier New" : "Arial");
        EXPECT_EQ(doc.DefaultCaptionSize, captionsOld ? 8 : 14);
        EXPECT_EQ(doc.DefaultCaptionStyle, captionsOld ? 0 : 3);
    }
    DefaultCaptionFont = programFont;
    DefaultCaptionSize = programSize;
}

TEST_F(DiagramLinks, NewCaptionsTakeTheCaptionDefaults)
{
    TestDiagramDoc doc;
    doc.DefaultCaptionStyle = 2;
    doc.DefaultCaptionFont = std::string(40, 'F'); // cut to what a caption keeps
    doc.DefaultCaptionSize = 12;
    doc.DefaultCaptionJustification = -1;
    doc.DefaultCaptionNoteStyle = 3;
    TCaption caption;
    caption.ICaption(SRect{0, 0, 40, 20});
    doc.ApplyCaptionDefaults(caption);
    EXPECT_EQ(caption.fStyle, 2);
    // Of the 40 letters the caption keeps 31. The cut is part of applying the defaults and leaves
    // no error.
    EXPECT_EQ(caption.fFont, std::string(31, 'F'));
    EXPECT_EQ(caption.fSize, 12);
    EXPECT_EQ(caption.fJustification, -1);
    EXPECT_EQ(caption.fCaptionStyle, 3);
    EXPECT_EQ(LastError, 0);

    // A new document has no caption defaults yet: its captions keep the program's font and size
    // and stay centred, instead of taking a size of 0 that draws no text.
    TestDiagramDoc fresh;
    TCaption made;
    made.ICaption(SRect{0, 0, 40, 20});
    // Read before the defaults are applied, so the checks below compare the caption with its own
    // earlier state and not with fixed values.
    const std::string programFont = made.fFont;
    const std::int16_t programSize = made.fSize;
    fresh.ApplyCaptionDefaults(made);
    EXPECT_EQ(made.fFont, programFont);
    EXPECT_GT(made.fSize, 0);
    EXPECT_EQ(made.fSize, programSize);
    EXPECT_EQ(made.fJustification, 1);
}
