// The model generators (data model from the dictionary, class model from a namespace), their
// arrangement on the grid, and the document commands (Document Defaults, Parent Attachments,
// Customize Reports), driven through their dialogs by a scripted runner.

#include "ClassModelTestSupport.h"

#include "classmodel/ClassModelParts.h"

#include "app/documents/DocumentSlots.h"
#include "classmodel/defaults/TERDDocumentDefaults.h"
#include "classmodel/doccommands/ModelDocumentCommands.h"
#include "classmodel/doccommands/TCstmERDDlg.h"
#include "classmodel/generation/ModelArrangement.h"
#include "classmodel/generation/ModelDialogRunner.h"
#include "classmodel/generation/TDataModelDlg.h"
#include "classmodel/generation/TDataModelFromDD.h"
#include "classmodel/generation/TModelFromNamespace.h"
#include "classmodel/generation/TModelFromNamespaceDlg.h"
#include "dictionary/DictionaryParts.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"
#include "runtime/files/BlockIO.h"
#include "runtime/records/IDList.h"
#include "runtime/messages/ScriptedMessageBoxes.h"
#include "runtime/services/RuntimeDictionaryServices.h"
#include "shapes/classes/TPageShape.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include <deque>
#include <functional>
#include <set>

using namespace classmodeltest;

namespace modelgenerationtest {

namespace DS = RuntimeDictionaryServices;
using DialogStep = std::function<int(QDialog &)>;

// Base of the generator and command tests. `SetUp` installs a dialog runner that plays back
// `steps`; a test calls `make` for the document, `useDictionary` if it needs one, queues its steps
// and runs a command. The remaining helpers fill the dictionary and search the resulting diagram.
// `TearDown` undoes the global changes: the runner, the dictionary slot, the service hooks and
// `Interactive`.
class ModelGenerationTest : public ClassModelFixture {
protected:
    void SetUp() override
    {
        ClassModelFixture::SetUp();
        keptInteractive = Interactive;
        // Each showing is counted, also one that finds no step and is answered with 2 as
        // cancelled. The step leaves the queue before it runs, so a dialog opened from within it
        // gets the next step.
        keptRunner = SetModelDialogRunner([this](QDialog &dialog) {
            ++dialogsShown;
            if (steps.empty())
                return 2;
            DialogStep step = std::move(steps.front());
            steps.pop_front();
            return step(dialog);
        });
    }
    void TearDown() override
    {
        SetModelDialogRunner(keptRunner);
        // Only tests that called `useDictionary` have one. The slot holds a raw pointer, so it is
        // released before the object is destroyed.
        if (dictionary) {
            ReleaseDocumentSlot(dictionary.get());
            dictionary.reset();
        }
        // Without this check a test with no dictionary would install the default-constructed
        // `keptHooks` in place of the real ones.
        if (parsersSet)
            DS::Replace(keptHooks);
        Interactive = keptInteractive;
        ClassModelFixture::TearDown();
    }

    // Call this after `make`, because it names `doc` and copies its file type into the
    // dictionary's reference. A failed assertion leaves only this helper, not the test that called
    // it.
    void useDictionary()
    {
        doc->fFilename = platform::FilePath::fromFileSystem(path("model.cls"));
        dictionary = std::make_unique<TDataDoc>("MDIC");
        ResetDocumentSlots();
        FindFreeDictionarySlot();
        ASSERT_TRUE(RegisterDictionarySlot(dictionary.get(), nullptr));
        dictionary->fDocumentReferences.push_back({"model.cls", doc->itsFileType});
        // Reads the current hooks by swapping an empty set in and out, before the registration
        // below can change them.
        keptHooks = DS::Replace({});
        DS::Replace(keptHooks);
        RegisterDictionaryParts();
        // Set last, so that hooks are restored only if they were really saved.
        parsersSet = true;
    }

    // The type is given as a bit mask. The tests below use 0x1000 for entities, 0x20000000 for
    // views and 0x4 for relationships.
    TDDEntry *entry(const std::string &name, std::uint32_t type, const std::string &composition = {})
    {
        TDDEntry *e = dictionary->AddEntry(name);
        e->Composition = composition;
        e->Type = static_cast<std::int32_t>(type);
        return e;
    }
    // Sets one numbered detail field. The entry must have been added before, since it is looked up
    // by name.
    void detail(const std::string &name, int field, const std::string &value)
    {
        SetEntryDetailValue(*dictionary, dictionary->FindEntryID(name), field, value);
    }
    // Adds a relationship entry with its parent in field 57 and its child in field 58, usually
    // written as "TABLE(COLUMN)".
    void relation(const std::string &name, const std::string &parent, const std::string &child)
    {
        entry(name, 0x4);
        detail(name, 57, parent);
        detail(name, 58, child);
    }
    void addNamespace(const std::string &name)
    {
        // Records start at 1: the new one is the present count plus one, and the vector is
        // enlarged to hold that index before the name is written.
        const auto record = static_cast<std::size_t>(dictionary->fDefaults.NumberOfCodeFolders + 1);
        if (dictionary->fNamespaces.size() <= record)
            dictionary->fNamespaces.resize(record + 1);
        dictionary->fNamespaces[record].Name = name;
        dictionary->fDefaults.NumberOfCodeFolders = static_cast<std::int16_t>(record);
    }

    // Collects the shapes of one type in the current diagram only. After Parent Attachments, for
    // example, it finds the three copies in the subdiagram and not the three originals in the
    // parent.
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
    // Returns the first connection that runs from `from` to `to`, or null. Direction counts: the
    // first name must be at node 1. Lines with an end that belongs to no shape are passed over, so
    // they do not cause a null access.
    TConnection *connectionBetween(const std::string &from, const std::string &to)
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

    // One step for each showing of a dialog, in order; a generator that shows its dialog again
    // after a button takes several.
    std::deque<DialogStep> steps;
    // Runs on through a whole test, so a later check has to include the showings of earlier
    // commands.
    int dialogsShown = 0;
    ModelDialogRunner keptRunner;
    std::unique_ptr<TDataDoc> dictionary;
    DS::Hooks keptHooks;
    bool parsersSet = false;
    bool keptInteractive = true;
};

// The texts are in list order, so comparing them with a fixed list also checks the sorting.
QStringList itemTexts(const QListWidget &list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.item(i)->text();
    return texts;
}

QStringList checkedTexts(const QListWidget &list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->checkState() == Qt::Checked)
            texts << list.item(i)->text();
    return texts;
}

// Pages ----------------------------------------------------------------------------------------------

TEST(ModelArrangementTest, PagesAcrossFollowsTheCountAndNeverDividesByZero)
{
    struct Case {
        int count, wide, high;
        std::int16_t across;
    };
    // The 612 by 792 figures agree with four boxes to a page. 40 boxes need 10 pages, and as 3 by
    // 3 is too few the answer is 4 across. 1296 boxes fill 324 pages, which is the limit of 18 by
    // 18; 1300 need one more and give 0, meaning too many. A page of 0 by 0 is treated like one
    // that holds a single box.
    const Case cases[] = {
        {3, 612, 792, 2},     {8, 612, 792, 2},    {40, 612, 792, 4}, {4, 612, 792, 1},
        {1296, 612, 792, 18}, {1300, 612, 792, 0}, {5, 100, 100, 3},  {5, 0, 0, 3},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PagesAcrossFor(c.count, c.wide, c.high), c.across) << c.count << " on " << c.wide << "x" << c.high;
}

TEST_F(ModelGenerationTest, GridPutsTheFirstBoxAtTheCornerAndAWideBoxTakesThreeCells)
{
    make("MERD", Notation::InformationEngineering);
    TEntity *first = addClass("A", SRect{400, 400, 550, 420});
    TEntity *second = addClass("B", SRect{0, 0, 150, 20});
    // Twenty cells across with 40 of white space around a box. A cell is 72 wide and high, and a
    // box sits 18 inside its first cell.
    ArrangementGrid grid(20, 40);
    // The box was created at 400, 400; its old position plays no part, only the point asked for.
    ASSERT_TRUE(grid.PlaceNode(*first, SPoint{0, 0}));
    EXPECT_EQ(first->GetExtent().Left, 18);
    EXPECT_EQ(first->GetExtent().Top, 18);
    // 150 wide with 40 of white space: three cells across, one down.
    EXPECT_FALSE(grid.CellFree(1, 1));
    EXPECT_FALSE(grid.CellFree(3, 1));
    EXPECT_TRUE(grid.CellFree(4, 1));
    EXPECT_TRUE(grid.CellFree(1, 2));
    // The same point is asked for again. The second box goes down to the next row, not to the free
    // cell 4 of the first row, so its top is 72 + 18 = 90.
    ASSERT_TRUE(grid.PlaceNode(*second, SPoint{0, 0}));
    EXPECT_EQ(second->GetExtent().Left, 18);
    EXPECT_EQ(second->GetExtent().Top, 72 + 18);
}

TEST_F(ModelGenerationTest, ABoxWiderThanTheGridStaysOnItAndAFullGridLeavesItWhereItIs)
{
    make("MERD", Notation::InformationEngineering);
    // 900 wide would need 13 cells where the grid has two, so the width has to be limited to the
    // grid for a place to be found.
    TEntity *wide = addClass("W", SRect{100, 100, 1000, 140});
    ArrangementGrid grid(2, 0);
    ASSERT_TRUE(grid.PlaceNode(*wide, SPoint{0, 0}));
    EXPECT_EQ(wide->GetExtent().Left, 18);
    // At 32000 high this box takes up the single column, so that nothing is left for the next one.
    TEntity *tall = addClass("T", SRect{0, 0, 40, 32000});
    ArrangementGrid narrow(1, 0);
    ASSERT_TRUE(narrow.PlaceNode(*tall, SPoint{0, 0}));
    TEntity *late = addClass("L", SRect{50, 60, 90, 100});
    // A failed placement returns false and must not move the box.
    EXPECT_FALSE(narrow.PlaceNode(*late, SPoint{0, 0}));
    EXPECT_EQ(late->GetExtent().Left, 50);
}

// Data model from dictionary -----------------------------------------------------------------------

class DataModelTest : public ModelGenerationTest {
protected:
    // Five entities and views, and three relationships that each behave differently. PLACES is
    // complete, HOLDS has a parent without "(", and BILLS names a table that does not exist.
    // Detail 51 is the physical name shown in brackets; entries without it show "()".
    void build()
    {
        make("MERD", Notation::InformationEngineering);
        useDictionary();
        dictionary->fDefaults.EnhancedDataModel = true;
        entry("CUSTOMER", 0x1000);
        detail("CUSTOMER", 51, "CUST_T");
        entry("SALES_ORDER_LINE", 0x1000);
        entry("ORDER", 0x1000);
        entry("OPEN_ORDERS", 0x20000000);
        detail("OPEN_ORDERS", 51, "OPEN_V");
        entry("Sales:INVOICE", 0x1000);
        relation("PLACES", "CUSTOMER(ID)", "ORDER(CUST_ID)");
        relation("HOLDS", "ORDER", "SALES_ORDER_LINE(ORDER_ID)");
        relation("BILLS", "NOWHERE(X)", "ORDER(Y)");
    }
    // Runs the command with `actions` answering the dialog in turn.
    void run(std::vector<DialogStep> actions)
    {
        // Replaces steps left over from an earlier run, so that each run starts with exactly its
        // own answers.
        steps.assign(actions.begin(), actions.end());
        TDataModelFromDD command(*view);
        command.Doit();
    }
    // The cast is unchecked, so it may be used only in steps that the data model command is sure
    // to answer with its own dialog.
    static TDataModelDlg &dlg(QDialog &d) { return static_cast<TDataModelDlg &>(d); }
};

TEST_F(DataModelTest, ItemsShowEntityAndPhysicalNamesAndPrefixesFeedTheFilter)
{
    build();
    QStringList items;
    QStringList filters;
    // The step only reads the lists and cancels. The relationships are not offered, so the total
    // is 5.
    run({[&](QDialog &d) {
        items = itemTexts(*dlg(d).EntityCheckListBox);
        for (int i = 0; i < dlg(d).ContainsTextCombo->count(); ++i)
            filters << dlg(d).ContainsTextCombo->itemText(i);
        EXPECT_EQ(dlg(d).SelectedEntitiesLabel->text(), QStringLiteral("Selected Entities: 0 of 5"));
        return 2;
    }});
    EXPECT_TRUE(items.contains(QStringLiteral("CUSTOMER ENTITY(CUST_T)")));
    EXPECT_TRUE(items.contains(QStringLiteral("OPEN_ORDERS VIEW(OPEN_V)")));
    EXPECT_TRUE(items.contains(QStringLiteral("ORDER ENTITY()")));
    // Filter proposals are the beginnings of names up to each underscore: SALES_ORDER_LINE yields
    // both "SALES_" and "SALES_ORDER_".
    EXPECT_TRUE(filters.contains(QStringLiteral("SALES_")));
    EXPECT_TRUE(filters.contains(QStringLiteral("SALES_ORDER_")));
    EXPECT_TRUE(filters.contains(QStringLiteral("OPEN_")));
}

TEST_F(DataModelTest, GenerationBuildsBoxesAndConnectionsAndARerunRebuildsTheSameDiagram)
{
    build();
    ScriptedMessageBoxes boxes;
    // The Select All code does not end the command: the dialog is shown again with the items
    // checked, and the second step confirms it with 1. The list is kept in a variable because it
    // is used for two runs.
    auto selectAllThenOK = std::vector<DialogStep>{
        [](QDialog &) { return TDataModelDlg::kSelectAllResult; },
        [](QDialog &) { return 1; },
    };
    run(selectAllThenOK);
    std::int16_t diagram = 0;
    std::int16_t table = 0;
    // No title was typed, so the diagram gets the name "main". The search reports 0 if there is no
    // such diagram.
    doc->FindDiagramOrTableByName("main", diagram, table);
    ASSERT_NE(diagram, 0);
    EXPECT_EQ(doc->CurrentLevel, diagram);
    EXPECT_EQ(shapesOfType(kEntityType).size(), 5u);
    // The parent is at node 1 and the child at node 2, each end with its own head.
    TConnection *places = connectionBetween("CUSTOMER", "ORDER");
    ASSERT_NE(places, nullptr);
    EXPECT_EQ(places->EntryName(), "PLACES");
    EXPECT_EQ(places->fNode1Head, 5);
    EXPECT_EQ(places->fNode2Head, 6);
    // "ORDER" without "(" names no table for a connection.
    EXPECT_EQ(connectionBetween("ORDER", "SALES_ORDER_LINE"), nullptr);
    // The view is a box like the entities and differs by its class type.
    auto *view_ = static_cast<TEntity *>(doc->FindShapeByEntryName("OPEN_ORDERS"));
    ASSERT_NE(view_, nullptr);
    EXPECT_EQ(view_->fClassType, kViewClass);
    // The entry name keeps its namespace; only the text displayed drops the part up to the colon.
    EXPECT_EQ(doc->FindShapeByEntryName("Sales:INVOICE")->DisplayName(), "INVOICE");
    // The relationship naming a table the dictionary lacks is reported once, with its name.
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.last().text.find("relation...BILLS"), std::string::npos) << boxes.last().text;
    const int diagrams = doc->CountDiagrams();

    // The second run must refill the diagram "main". If it added to it there would be 10 boxes and
    // 2 lines, and if it made a new one the number of diagrams would grow.
    run(selectAllThenOK);
    EXPECT_EQ(doc->CountDiagrams(), diagrams);
    EXPECT_EQ(shapesOfType(kEntityType).size(), 5u);
    EXPECT_EQ(shapesOfType(kConnectionType).size(), 1u);
}

TEST_F(DataModelTest, SelectionButtonsFollowRelationshipsNamespacesAndTheFilter)
{
    build();
    addNamespace("Sales");
    QStringList afterAssociated;
    QStringList afterRelationships;
    QStringList afterNoNamespace;
    QStringList afterFilteredAll;
    QStringList afterFilteredAssociated;
    // Each step is one showing of the same dialog. A step sets controls and returns a button's
    // code, the command carries out the selection, and the next step reads the result before
    // preparing its own. Changing the order therefore changes what each list contains.
    steps = {
        // "Select Entities" from CUSTOMER with dependants: ORDER; again from ORDER: SALES_ORDER_LINE,
        // because a "Parent" without "(" counts here.
        [](QDialog &d) {
            auto &g = dlg(d);
            // The blank after the name belongs to the comparison, since the item text goes on with
            // the kind, as in "CUSTOMER ENTITY(CUST_T)".
            for (int i = 0; i < g.EntityCheckListBox->count(); ++i)
                if (g.EntityCheckListBox->item(i)->text().startsWith(QStringLiteral("CUSTOMER ")))
                    g.EntityCheckListBox->item(i)->setCheckState(Qt::Checked);
            g.DependentEntitiesCheckBox->setChecked(true);
            // The selection buttons share one result code, and `Tag` tells which of them was
            // meant.
            g.Tag = TDataModelDlg::kSelectAssociated;
            return TDataModelDlg::kSelectionResult;
        },
        [](QDialog &d) {
            // The dependants box is still checked from the step before, so this round goes one
            // relationship further, from ORDER to SALES_ORDER_LINE.
            dlg(d).Tag = TDataModelDlg::kSelectAssociated;
            return TDataModelDlg::kSelectionResult;
        },
        [&](QDialog &d) {
            afterAssociated = checkedTexts(*dlg(d).EntityCheckListBox);
            return TDataModelDlg::kDeselectAllResult;
        },
        [&](QDialog &d) {
            dlg(d).Tag = TDataModelDlg::kSelectWithRelationships;
            return TDataModelDlg::kSelectionResult;
        },
        [&](QDialog &d) {
            afterRelationships = checkedTexts(*dlg(d).EntityCheckListBox);
            // The namespace is chosen one showing ahead of the step that selects by it, so the
            // choice has to outlast the dialog's return.
            dlg(d).NamespaceComboBox->setCurrentText(QString::fromLatin1(kNoNamespaceItem));
            return TDataModelDlg::kDeselectAllResult;
        },
        [&](QDialog &d) {
            dlg(d).Tag = TDataModelDlg::kSelectInNamespace;
            return TDataModelDlg::kSelectionResult;
        },
        [&](QDialog &d) {
            afterNoNamespace = checkedTexts(*dlg(d).EntityCheckListBox);
            return TDataModelDlg::kDeselectAllResult;
        },
        [&](QDialog &d) {
            // Select All takes just the items that pass the filter; "ORD" is found in OPEN_ORDERS,
            // ORDER and SALES_ORDER_LINE.
            dlg(d).ContainsTextCombo->setEditText(QStringLiteral("ORD"));
            return TDataModelDlg::kSelectAllResult;
        },
        [&](QDialog &d) {
            afterFilteredAll = checkedTexts(*dlg(d).EntityCheckListBox);
            dlg(d).ContainsTextCombo->setEditText(QString());
            return TDataModelDlg::kDeselectAllResult;
        },
        [&](QDialog &d) {
            auto &g = dlg(d);
            g.EntityCheckListBox->item(0)->setCheckState(Qt::Checked); // CUSTOMER
            g.DependentEntitiesCheckBox->setChecked(true);
            // "ENTITY" is in every item's text but in no entity name.
            g.ContainsTextCombo->setEditText(QStringLiteral("ENTITY"));
            g.Tag = TDataModelDlg::kSelectAssociated;
            return TDataModelDlg::kSelectionResult;
        },
        [&](QDialog &d) {
            afterFilteredAssociated = checkedTexts(*dlg(d).EntityCheckListBox);
            return 2;
        },
    };
    TDataModelFromDD command(*view);
    command.Doit();
    EXPECT_EQ(afterAssociated, (QStringList{"CUSTOMER ENTITY(CUST_T)", "ORDER ENTITY()", "SALES_ORDER_LINE ENTITY()"}));
    // An entity counts if one of its relationships names it. BILLS adds ORDER but nothing for
    // NOWHERE, which is no entity.
    EXPECT_EQ(afterRelationships,
              (QStringList{"CUSTOMER ENTITY(CUST_T)", "ORDER ENTITY()", "SALES_ORDER_LINE ENTITY()"}));
    // Four of the five names have no namespace; only Sales:INVOICE is left out.
    EXPECT_EQ(afterNoNamespace.size(), 4);
    EXPECT_FALSE(afterNoNamespace.contains(QStringLiteral("Sales:INVOICE ENTITY()")));
    // The namespace choice is stored in the dictionary's defaults although the dialog was finally
    // cancelled.
    EXPECT_EQ(dictionary->fDefaults.SQLElementShowNamespace, kNoNamespaceItem);
    EXPECT_EQ(afterFilteredAll,
              (QStringList{"OPEN_ORDERS VIEW(OPEN_V)", "ORDER ENTITY()", "SALES_ORDER_LINE ENTITY()"}));
    // The filter is compared with the entity name, so ORDER is not added, although its item text
    // contains "ENTITY".
    EXPECT_EQ(afterFilteredAssociated, (QStringList{"CUSTOMER ENTITY(CUST_T)"}));
    // Cancel builds nothing.
    EXPECT_TRUE(shapesOfType(kEntityType).empty());
}

TEST_F(DataModelTest, TooManyEntitiesBuildNothing)
{
    build();
    // Small pages hold one box each, so the limit is reached with few items.
    doc->PageWide = 100;
    doc->PageHigh = 100;
    // One entity a page: 326 pages' worth is more than 18 by 18.
    const std::vector<std::string> many(326, "X ENTITY()");
    ScriptedMessageBoxes boxes;
    TDataModelFromDD command(*view);
    // `Generate` is called without the dialog, with items in the form the list shows them.
    EXPECT_FALSE(command.Generate(many, "big"));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.last().text.find("too many objects"), std::string::npos);
    // A refused generation must leave no empty diagram behind under the new title.
    std::int16_t diagram = 0;
    std::int16_t table = 0;
    doc->FindDiagramOrTableByName("big", diagram, table);
    EXPECT_EQ(diagram, 0);
}

TEST_F(DataModelTest, ALongChainOfConnectionsIsArrangedWithoutDeepRecursion)
{
    make("MERD", Notation::InformationEngineering);
    useDictionary();
    std::vector<std::string> items;
    // Builds a chain E0 to E2999, each linked to the one before it. Following it by one nested
    // call per box would go 3000 calls deep.
    for (int i = 0; i < 3000; ++i) {
        const std::string name = "E" + std::to_string(i);
        entry(name, 0x1000);
        items.push_back(name + " ENTITY()");
        if (i > 0)
            relation("R" + std::to_string(i), "E" + std::to_string(i - 1) + "(K)", name + "(K)");
    }
    // The last link closes a cycle.
    relation("RCYCLE", "E2999(K)", "E0(K)");
    // Large pages keep the number of pages under the limit. At 612 by 792, with four boxes to a
    // page, 3000 boxes would need 750 pages, more than the 324 that are allowed.
    doc->PageWide = 2000;
    doc->PageHigh = 2000;
    TDataModelFromDD command(*view);
    // `Doit` is not run here, so the test fills the list of relationships itself by walking the
    // dictionary and picking the entries of type 0x4.
    EntryWalk walk;
    TDDEntry *e = nullptr;
    while (dictionary->BinaryEach(walk, dictionary->fState.StartID, e))
        if (e->Type == 0x4)
            command.fRelationships.push_back(e->Name);
    ASSERT_TRUE(command.Generate(items, "chain"));
    EXPECT_EQ(shapesOfType(kEntityType).size(), 3000u);
    EXPECT_EQ(shapesOfType(kConnectionType).size(), 3000u);
    // Every box is on the grid, none on another.
    std::set<std::pair<int, int>> corners;
    // `insert` reports false for a pair already in the set, so two boxes with the same corner fail
    // the check.
    for (TDgmShape *s : shapesOfType(kEntityType))
        EXPECT_TRUE(corners.insert({s->GetExtent().Left, s->GetExtent().Top}).second);
}

// Model from namespace ----------------------------------------------------------------------------

class NamespaceModelTest : public ModelGenerationTest {
protected:
    // In Sales, Order inherits from Base ("^") and implements two interfaces ("!"), and IDerived
    // is an interface that inherits from another. Stock:Item serves to show that a run for one
    // namespace leaves the other alone. The three defaults switch on inheritance, interfaces and
    // stripped names.
    void build()
    {
        make("CLAS", Notation::UML);
        useDictionary();
        addNamespace("Sales");
        addNamespace("Stock");
        entry("Sales:Base", entrykind::Class);
        entry("Sales:Order", entrykind::Class, "^Sales:Base + !Sales:IPrintable + !Sales:ISaveable");
        entry("Sales:IPrintable", entrykind::Interface);
        entry("Sales:ISaveable", entrykind::Interface);
        entry("Sales:IBase", entrykind::Interface);
        entry("Sales:IDerived", entrykind::Interface, "^Sales:IBase");
        entry("Stock:Item", entrykind::Class);
        dictionary->fDefaults.InheritedClass = true;
        dictionary->fDefaults.IncludeInterfaces = true;
        dictionary->fDefaults.StripNamespace = true;
    }
    void runWith(const std::string &nameSpace, const std::string &title, int result = 1)
    {
        // Captures by value, since the step is stored in the queue and runs later from within
        // `Doit`. `result` is 1 for OK unless a test wants another button.
        steps.push_back([=](QDialog &d) {
            auto &g = static_cast<TModelFromNamespaceDlg &>(d);
            g.NamespaceComboBox->setCurrentText(platform::fromCp1252(nameSpace));
            g.DiagramEdit->setText(platform::fromCp1252(title));
            return result;
        });
        TModelFromNamespace command(*view);
        command.Doit();
    }
    // Relies on the command leaving the diagram it has just built as the current one.
    std::string currentTitle() { return doc->UsedDiagram(doc->CurrentLevel)->DiagramTitle; }
};

TEST_F(NamespaceModelTest, ClassesInheritanceAndRealisationAreDrawnWithStrippedNames)
{
    build();
    runWith("Sales", "");
    // An empty title becomes "Untitled-1", and the namespace is put in front of it.
    EXPECT_EQ(currentTitle(), "Sales:Untitled-1");
    // Shapes are found by the full entry name; stripping affects only the name displayed.
    TDgmShape *order = doc->FindShapeByEntryName("Sales:Order");
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->DisplayName(), "Order");
    EXPECT_EQ(doc->FindShapeByEntryName("Stock:Item"), nullptr);
    // The line runs from the derived class to its base, with head 23 at the base. A realisation
    // has the same head and differs only by its dashed style.
    TConnection *generalisation = connectionBetween("Sales:Order", "Sales:Base");
    ASSERT_NE(generalisation, nullptr);
    EXPECT_EQ(generalisation->fNode2Head, 23);
    EXPECT_EQ(generalisation->fStyle, kStylePlain);
    TConnection *realisation = connectionBetween("Sales:Order", "Sales:IPrintable");
    ASSERT_NE(realisation, nullptr);
    EXPECT_EQ(realisation->fNode2Head, 23);
    EXPECT_EQ(realisation->fStyle, kStyleDash);
    // An interface inheriting from an interface: a solid generalisation.
    TConnection *interfaces = connectionBetween("Sales:IDerived", "Sales:IBase");
    ASSERT_NE(interfaces, nullptr);
    EXPECT_EQ(interfaces->fStyle, kStylePlain);
    // Both the class type and the stereotype text mark the box as an interface.
    auto *printable = static_cast<TEntity *>(doc->FindShapeByEntryName("Sales:IPrintable"));
    EXPECT_EQ(printable->fClassType, kInterfaceClass);
    EXPECT_EQ(printable->StereoTypeText(), "interface");
}

TEST_F(NamespaceModelTest, TitlesStayUniqueAcrossRunsAndEachNamespaceGetsItsOwnDiagram)
{
    build();
    runWith("Sales", "");
    runWith("Sales", "");
    // The untitled name counts on to the next free number, while a typed title that is taken gets
    // a digit appended: the second "Orders" becomes "Orders1".
    EXPECT_EQ(currentTitle(), "Sales:Untitled-2");
    runWith("Sales", "Orders");
    EXPECT_EQ(currentTitle(), "Sales:Orders");
    runWith("Sales", "Orders");
    EXPECT_EQ(currentTitle(), "Sales:Orders1");
    const int before = doc->CountDiagrams();
    // This button makes one diagram for each of the two namespaces and uses the namespace as
    // title, hence "Stock:Stock".
    runWith("", "", TModelFromNamespaceDlg::kEachNamespaceResult);
    EXPECT_EQ(doc->CountDiagrams(), before + 2);
    std::int16_t diagram = 0;
    std::int16_t table = 0;
    doc->FindDiagramOrTableByName("Stock:Stock", diagram, table);
    EXPECT_NE(diagram, 0);
    doc->FindDiagramOrTableByName("Sales:Sales", diagram, table);
    EXPECT_NE(diagram, 0);
}

TEST_F(NamespaceModelTest, LollipopsAlternateBelowAndAboveLeftOfTheClassAndStopAtOneHundred)
{
    build();
    dictionary->fDefaults.InterfaceLollipops = true;
    // `runWith` is not used because its command is local to it, and this test goes on to call
    // `AddLollipops` on the same command.
    steps.push_back([](QDialog &d) {
        auto &g = static_cast<TModelFromNamespaceDlg &>(d);
        g.NamespaceComboBox->setCurrentText(QStringLiteral("Sales"));
        return 1;
    });
    TModelFromNamespace command(*view);
    command.Doit();
    auto *order = static_cast<TEntity *>(doc->FindShapeByEntryName("Sales:Order"));
    ASSERT_NE(order, nullptr);
    // With lollipops the interface becomes part of the class box, so no connection to it is drawn.
    EXPECT_EQ(connectionBetween("Sales:Order", "Sales:IPrintable"), nullptr);
    ASSERT_EQ(order->InterfaceCount(), 2);
    EXPECT_EQ(order->InterfaceName(1), "Sales:IPrintable");

    // Placed 100 pixels left of the box, 18 below its centre, then 36 above.
    TEntity *box = addClass("Box", SRect{300, 300, 400, 360});
    // The box has its left edge at 300 and its vertical centre at 330.
    command.AddLollipops(*box, {"I1", "I2", "I3"});
    ASSERT_EQ(box->InterfaceCount(), 3);
    const SRect one = box->InterfaceRect(1);
    // The middle is at x = 300 - 100 = 200 and y = 330 + 18 = 348, and the symbol reaches 6 to
    // each side: 194 to 206 and 342 to 354.
    EXPECT_EQ(one, (SRect{194, 342, 206, 354}));
    // The second goes to the other side of the centre, at 294, and the third back below it at 366,
    // so the distances are 18, 36 and 36.
    EXPECT_EQ((box->InterfaceRect(2).Top + box->InterfaceRect(2).Bottom) / 2, 330 - 36);
    EXPECT_EQ((box->InterfaceRect(3).Top + box->InterfaceRect(3).Bottom) / 2, 330 + 36);
    EXPECT_EQ(box->InterfaceSide(1), 4);

    ScriptedMessageBoxes boxes;
    std::vector<std::string> many;
    // 120 names are more than a box can take. The surplus is dropped with a single message, not
    // one for each name.
    for (int i = 0; i < 120; ++i)
        many.push_back("I" + std::to_string(i));
    TEntity *busy = addClass("Busy");
    command.AddLollipops(*busy, many);
    EXPECT_EQ(busy->InterfaceCount(), kMaxInterfaces);
    EXPECT_EQ(boxes.count(), 1u);
}

TEST_F(NamespaceModelTest, InnerClassesGetADottedDependencyAndTallClassesAreSuppressed)
{
    build();
    // The class lists its member "Cart'Line", and detail 41 makes that member's kind an inner
    // class. The class "Cart_Line" has the same name with the apostrophe written as an underscore,
    // which is how the two are brought together.
    entry("Sales:Cart", entrykind::Class, "Sales:Cart'Line");
    entry("Sales:Cart'Line", entrykind::Attribute);
    detail("Sales:Cart'Line", 41, "innerclass");
    entry("Sales:Cart_Line", entrykind::Class);
    runWith("Sales", "");
    TConnection *inner = connectionBetween("Sales:Cart", "Sales:Cart_Line");
    ASSERT_NE(inner, nullptr);
    // A dependency has head 25 and a dashed line, where a generalisation has head 23.
    EXPECT_EQ(inner->fNode2Head, 25);
    EXPECT_EQ(inner->fStyle, kStyleDash);
    int lines = 0;
    // Counts the lines that start at Cart. Both the member and the inner class could lead to the
    // same box, and they must give one line.
    for (TDgmShape *s : shapesOfType(kConnectionType)) {
        const TDgmShape *a = doc->ShapeByID(static_cast<TConnection *>(s)->fNode1ID);
        lines += a && a->EntryName() == "Sales:Cart" ? 1 : 0;
    }
    EXPECT_EQ(lines, 1) << "the inner class and the member of its kind give one dependency, not two";

    TEntity *tall = addClass("Tall", SRect{0, 0, 100, 4 * 72});
    TEntity *small = addClass("Small", SRect{0, 0, 100, 2 * 72});
    // The limit is 3 units of 72, that is 216. The box 288 high is suppressed and the one 144 high
    // keeps its normal presentation.
    SuppressTallClasses(*doc, 3);
    EXPECT_EQ(tall->fClassPresentation, kPresentationSuppressed);
    EXPECT_EQ(small->fClassPresentation, kPresentationNormal);
}

// Document defaults --------------------------------------------------------------------------------

class DocumentDefaultsTest : public ModelGenerationTest {};

TEST_F(DocumentDefaultsTest, SizesShowInEighthsAndOutOfRangeSizesKeepTheirValueWithAMessage)
{
    make("CLAS", Notation::UML);
    // An eighth is 9 pixels wide, so 75 is 8 eighths and a remainder and is shown as "8". Storing
    // the shown figure would turn it into 72, which is why an untouched field must not be written
    // back.
    doc->Rec.EntityWidth = 75;
    doc->ConfineObjects = true;
    TERDDefaults command(*view);
    TERDDocumentDefaults dialog;
    dialog.Init(*doc, command);
    EXPECT_EQ(dialog.ClassWidth->text(), QStringLiteral("8"));
    ScriptedMessageBoxes boxes;
    // OK without an edit keeps a size that is no whole eighth.
    dialog.OKBtnClick();
    EXPECT_EQ(doc->Rec.EntityWidth, 75);
    EXPECT_EQ(boxes.count(), 0u);

    dialog.Init(*doc, command);
    // Three refused entries in one go: too large, too small and not a number. Each setting keeps
    // its old value, and one message appears in total.
    dialog.ClassWidth->setText(QStringLiteral("65"));
    dialog.ChildDgmWidth->setText(QStringLiteral("1"));
    dialog.ClassHeight->setText(QStringLiteral("x"));
    const auto height = doc->Rec.EntityHeight;
    dialog.OKBtnClick();
    EXPECT_EQ(doc->Rec.EntityWidth, 75);
    EXPECT_EQ(doc->Rec.SubdiagramWidth, 54);
    EXPECT_EQ(doc->Rec.EntityHeight, height);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.last().text.find("child diagram width"), std::string::npos) << boxes.last().text;

    // Eighths whose pixels would not fit the setting's word are refused like any other size.
    for (const char *typed : {"65", "4000"}) {
        dialog.Init(*doc, command);
        // 65 is just past the range. 4000 would be 36000 pixels, more than a signed 16-bit word
        // can hold, so the range has to be checked before the value is narrowed.
        dialog.ClassWidth->setText(QString::fromLatin1(typed));
        dialog.OKBtnClick();
        EXPECT_EQ(doc->Rec.EntityWidth, 75) << typed;
        EXPECT_NE(boxes.last().text.find("entity/class width"), std::string::npos) << boxes.last().text;
    }
    dialog.Init(*doc, command);
    dialog.ClassWidth->setText(QStringLiteral("9"));
    dialog.OKBtnClick();
    // A valid entry is stored in pixels: 9 eighths of 9 make 81.
    EXPECT_EQ(doc->Rec.EntityWidth, 81);
}

TEST_F(DocumentDefaultsTest, LanguagePagesAndGridBounds)
{
    make("CLAS", Notation::UML);
    TERDDefaults command(*view);
    TERDDocumentDefaults dialog;
    dialog.Init(*doc, command);
    // Pages 2 and 4 belong to class models and page 3 to entity models; the second half of the
    // test finds the opposite.
    EXPECT_TRUE(dialog.Pages->isTabVisible(2));
    EXPECT_FALSE(dialog.Pages->isTabVisible(3));
    EXPECT_TRUE(dialog.Pages->isTabVisible(4));
    // A starting value different from PHP's 4, so that the change made by OK can be seen.
    CurrentLanguage = 1;
    dialog.DefaultLanguageComboBox->setCurrentText(QStringLiteral("PHP"));
    dialog.OKBtnClick();
    EXPECT_EQ(doc->DefaultLanguage, 4);
    EXPECT_EQ(CurrentLanguage, 4);
    dialog.Init(*doc, command);
    EXPECT_EQ(dialog.DefaultLanguageComboBox->currentText(), QStringLiteral("PHP"));
    // "Default" is stored as 0 for the document but does not touch the language in use, which
    // stays at 4.
    dialog.DefaultLanguageComboBox->setCurrentText(QStringLiteral("Default"));
    dialog.OKBtnClick();
    EXPECT_EQ(doc->DefaultLanguage, 0);
    EXPECT_EQ(CurrentLanguage, 4);
    // A code the list does not offer is shown as "Default" instead of leaving the box without a
    // choice.
    doc->DefaultLanguage = 7;
    dialog.Init(*doc, command);
    EXPECT_EQ(dialog.DefaultLanguageComboBox->currentText(), QStringLiteral("Default"));

    // The grid holds 1 to 28 eighths, so that x 9 stays within the horizontal byte.
    EXPECT_EQ(dialog.GridSizeEdit->minimum(), 1);
    EXPECT_EQ(dialog.GridSizeEdit->maximum(), 28);
    // The spin box itself limits 40 to 28, so 252 is stored. One eighth more would give 261, which
    // is over the 255 a byte can hold.
    dialog.GridSizeEdit->setValue(40);
    dialog.OKBtnClick();
    EXPECT_EQ(doc->GridSize, 28 * 9);

    make("MERD", Notation::InformationEngineering);
    // `make` has produced a new document and view, so the command and the dialog are created
    // afresh for them.
    TERDDefaults erCommand(*view);
    TERDDocumentDefaults erDialog;
    erDialog.Init(*doc, erCommand);
    EXPECT_FALSE(erDialog.Pages->isTabVisible(2));
    EXPECT_TRUE(erDialog.Pages->isTabVisible(3));
    EXPECT_FALSE(erDialog.Pages->isTabVisible(4));
    erDialog.PKFKRadioButton->setChecked(true);
    erDialog.OKBtnClick();
    // The choice of primary and foreign keys is stored as 2.
    EXPECT_EQ(doc->Rec.SQLKeyNotation, 2);
}

TEST_F(DocumentDefaultsTest, MemberBoxesKeepTheirDependencies)
{
    make("CLAS", Notation::UML);
    TERDDefaults command(*view);
    TERDDocumentDefaults dialog;
    dialog.Init(*doc, command);
    QCheckBox *show = dialog.Box("ShowOperationsCheckBox");
    QCheckBox *access = dialog.Box("ShowOperDetailsCheckBox");
    QCheckBox *signature = dialog.Box("OperationDataTypeCheckBox");
    show->setChecked(false);
    access->setChecked(false);
    signature->setChecked(true);
    // Setting a box from code does not send Qt's clicked signal, so the handler is called
    // directly. Its arguments are the group, here operations, and the box within it: 2 is the
    // signature and 0 the box that shows operations.
    dialog.MemberBoxClicked(1, 2);
    // Checking the signature also checks the two boxes it depends on. The other way round,
    // clearing the first box clears both that depend on it.
    EXPECT_TRUE(show->isChecked());
    EXPECT_TRUE(access->isChecked());
    show->setChecked(false);
    dialog.MemberBoxClicked(1, 0);
    EXPECT_FALSE(access->isChecked());
    EXPECT_FALSE(signature->isChecked());
}

TEST_F(DocumentDefaultsTest, OlderConnectionsBecomeUMLByTheirNotation)
{
    make("CLAS", Notation::UML);
    struct Case {
        std::int16_t method, head1, head2, style;
        std::int16_t wantHead1, wantHead2, wantStyle;
    };
    // Each row gives notation, two heads and style, then the values wanted. With OMT, head 9 at
    // one end becomes 11 at the opposite end, while Booch keeps it at its own end. With Jacobson
    // the style is reversed: a dashed line becomes a plain one with head 23, and a plain line a
    // dashed one with head 25.
    const Case cases[] = {
        {Notation::OMT, 9, 1, kStylePlain, 1, 11, kStylePlain},
        {Notation::OMT, 1, 9, kStylePlain, 11, 1, kStylePlain},
        {Notation::Booch, 2, 1, kStyleWideGray, 23, 1, kStyleWideGray},
        {Notation::Booch, 9, 10, kStylePlain, 11, 24, kStylePlain},
        {Notation::Jacobson, 2, 1, kStyleDash, 23, 1, kStylePlain},
        {Notation::Jacobson, 2, 1, kStylePlain, 25, 1, kStyleDash},
        {Notation::Chen, 10, 24, kStylePlain, 1, 24, kStylePlain},
    };
    for (const Case &c : cases) {
        auto *line = static_cast<TConnection *>(addOfType(kConnectionType, SRect{0, 0, 10, 100}));
        line->SetPoints({SPoint{0, 0}, SPoint{100, 0}});
        // The conversion goes by the line's own notation, not by that of the document, which is
        // UML already.
        line->fMethod = c.method;
        line->fNode1Head = c.head1;
        line->fNode2Head = c.head2;
        line->fStyle = c.style;
        line->SetDisplayName("1..*");
        ConvertShapeToUML(*doc, *line);
        EXPECT_EQ(line->fNode1Head, c.wantHead1) << c.method << " " << c.head1 << "," << c.head2;
        EXPECT_EQ(line->fNode2Head, c.wantHead2) << c.method << " " << c.head1 << "," << c.head2;
        EXPECT_EQ(line->fStyle, c.wantStyle) << c.method;
        // The old label is no longer the connection's display name after the conversion.
        EXPECT_EQ(line->DisplayName(), "");
        EXPECT_EQ(line->fMethod, Notation::UML);
    }
}

// Document commands --------------------------------------------------------------------------------

TEST_F(DocumentDefaultsTest, DefaultsOfAnOlderClassModelAskFirstAndAnERModelDoesNot)
{
    make("CLAS", Notation::OMT);
    // `TearDown` restores this global. It is switched on so that the question about conversion is
    // put.
    Interactive = true;
    {
        // With No, the command ends before its dialog and leaves the notation unchanged.
        ScriptedMessageBoxes boxes({BoxAnswer::No});
        TERDDefaults command(*view);
        command.Doit();
        EXPECT_EQ(boxes.count(), 1u);
        EXPECT_EQ(dialogsShown, 0);
        EXPECT_EQ(doc->Method, Notation::OMT);
    }
    {
        ScriptedMessageBoxes boxes({BoxAnswer::Yes});
        int methodWhenShown = 0;
        // The notation is recorded while the dialog is open, because the conversion has to happen
        // before the settings are shown. The step then cancels.
        steps.push_back([&](QDialog &) {
            methodWhenShown = doc->Method;
            return 2;
        });
        TERDDefaults command(*view);
        command.Doit();
        EXPECT_EQ(dialogsShown, 1);
        EXPECT_EQ(methodWhenShown, Notation::UML);
    }
    // An older notation is normal for an entity model, so there is no question. No step is queued,
    // yet the runner counts this showing too, which makes 2.
    make("MERD", Notation::ShlaerMellor);
    ScriptedMessageBoxes boxes;
    TERDDefaults command(*view);
    command.Doit();
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(dialogsShown, 2);
    EXPECT_EQ(doc->Method, Notation::ShlaerMellor);
}

TEST_F(DocumentDefaultsTest, ParentAttachmentsCopyTheSubdiagramsConnectionsAsHorizontalLines)
{
    make("CLAS", Notation::UML);
    const std::int16_t top = doc->CurrentLevel;
    TEntity *customer = addClass("Customer", SRect{100, 100, 140, 200});
    TEntity *order = addClass("Order", SRect{300, 100, 340, 200});
    auto *sub = static_cast<TPageShape *>(addOfType(kPageShapeType, SRect{200, 300, 254, 354}, "Sub"));
    const std::int16_t child = doc->AddDiagram(top, "Sub", 1);
    // Ties the shape in the parent diagram to the diagram it stands for. Through this link the
    // command can tell which connections belong to the subdiagram.
    sub->fChildDgm = child;
    // Makes a connection by hand. The line has to know both of its shapes, and each shape has to
    // carry the line in its own list, or the two sides would disagree. The heads differ, 1 and 23,
    // so that a swap can be noticed later.
    auto connect = [&](TDgmShape &a, TDgmShape &b, const std::string &name) {
        auto *line = static_cast<TConnection *>(addOfType(kConnectionType, SRect{0, 0, 10, 10}, name));
        line->SetDisplayName(name);
        line->fNode1ID = a.fIdentifier;
        line->fNode2ID = b.fIdentifier;
        line->fNode1Head = 1;
        line->fNode2Head = 23;
        line->SetPoints({a.fPos, b.fPos});
        AddToIDlst(static_cast<TNode &>(a).fLinelst, line->fIdentifier, false);
        AddToIDlst(static_cast<TNode &>(b).fLinelst, line->fIdentifier, false);
        return line;
    };
    // One connection into the subdiagram shape and two out of it, so that both directions are
    // covered.
    connect(*customer, *sub, "buys");
    connect(*sub, *order, "makes");
    connect(*sub, *customer, "owes");
    // The command works on the current diagram, so the subdiagram has to be entered first.
    doc->SetCurrentLevel(child);
    TConnectionsFromParent command(*view);
    command.Doit();
    const std::vector<TDgmShape *> lines = shapesOfType(kConnectionType);
    ASSERT_EQ(lines.size(), 3u);
    // Each copy is named after the shape at the far end, whichever way the original ran.
    const std::string terminations[] = {"Customer", "Order", "Customer"};
    for (std::size_t i = 0; i < 3; ++i) {
        auto *line = static_cast<TConnection *>(lines[i]);
        // The copies lie 20 apart, at 20, 40 and 60, from x = 100 to 280. Their position is the
        // middle of the line, 190.
        const auto y = static_cast<std::int16_t>(20 + 20 * i);
        EXPECT_EQ(line->Points(), (std::vector<SPoint>{{100, y}, {280, y}}));
        // The copies are attached to no shape, since their partners are in the parent diagram.
        EXPECT_EQ(line->fNode1ID, 0);
        EXPECT_EQ(line->fNode2ID, 0);
        EXPECT_EQ(line->TerminationName(), terminations[i]);
        EXPECT_EQ(line->fPos, (SPoint{190, y}));
        EXPECT_EQ(line->fMyLevel, child);
    }
    // Only the copies whose first end was on the subdiagram shape have their heads swapped.
    EXPECT_EQ(static_cast<TConnection *>(lines[0])->fNode2Head, 23);
    EXPECT_EQ(static_cast<TConnection *>(lines[1])->fNode1Head, 23);

    // A top diagram has no parent attachments.
    doc->SetCurrentLevel(top);
    const auto before = shapesOfType(kConnectionType).size();
    TConnectionsFromParent again(*view);
    again.Doit();
    EXPECT_EQ(shapesOfType(kConnectionType).size(), before);
}

TEST_F(DocumentDefaultsTest, VerifySwitchesAreEditedAndUnnamedObjectSilencesItsFourMessages)
{
    make("CLAS", Notation::UML);
    steps.push_back([](QDialog &d) {
        auto &g = static_cast<TCstmERDDlg &>(d);
        EXPECT_TRUE(g.Box("UnnamedObjectCheckBox")->isChecked());
        // Two switches are changed in one showing, and OK has to store both.
        g.Box("UnnamedObjectCheckBox")->setChecked(false);
        g.Box("UndefinedNamespaceCheckBox")->setChecked(false);
        return 1;
    });
    TERDErrDlog command(*view);
    command.Doit();
    EXPECT_FALSE(doc->Rec.ErrUnnamedObject);
    EXPECT_FALSE(doc->ErrUndefinedNamespace);
    // These four message numbers hang on the one switch for unnamed objects. 219 has nothing to do
    // with it, and a number without a switch, such as 9999, stays enabled.
    for (std::int32_t m : {216, 217, 218, 495})
        EXPECT_FALSE(TCstmERDDlg::VerifyMessageEnabled(*doc, m)) << m;
    EXPECT_TRUE(TCstmERDDlg::VerifyMessageEnabled(*doc, 219));
    EXPECT_TRUE(TCstmERDDlg::VerifyMessageEnabled(*doc, 9999));

    // The box is checked again but the dialog is cancelled, so the document must keep the switch
    // off.
    steps.push_back([](QDialog &d) {
        static_cast<TCstmERDDlg &>(d).Box("UnnamedObjectCheckBox")->setChecked(true);
        return 2;
    });
    TERDErrDlog cancelled(*view);
    cancelled.Doit();
    EXPECT_FALSE(doc->Rec.ErrUnnamedObject);
}

TEST_F(ModelGenerationTest, TheCommandsAreRegisteredForTheDocumentAndView)
{
    // Registration has to come first, as the commands are looked up by number. Document and view
    // commands are asked for separately, and 866 is one of the view.
    RegisterClassModelParts();
    for (CommandNumber n : {548, 545, 854, 538, 537, 541, 549, 550, 551})
        EXPECT_TRUE(ERDDocumentCommandAvailable(n)) << n;
    EXPECT_TRUE(ERDViewCommandAvailable(866));
}

} // namespace modelgenerationtest

namespace modelgenerationtest {

// A page shorter than the tallest keeps its controls together at the top: no gap opens above
// "Default Language:" however tall the dialog is.
TEST_F(DocumentDefaultsTest, ShortPagesKeepTheirControlsTogether)
{
    make("CLAS", Notation::UML);
    TERDDefaults command(*view);
    TERDDocumentDefaults dialog;
    dialog.Init(*doc, command);
    // Positions are worked out only once the dialog is shown and its events are processed. The 200
    // extra pixels of height are what would open a gap if the page spread its controls.
    dialog.show();
    dialog.resize(dialog.width(), dialog.height() + 200);
    QCoreApplication::processEvents();
    const auto *above = dialog.findChild<QCheckBox *>("GlobalRenameCheckBox");
    QLabel *label = nullptr;
    // The label is found by its text; if the caption changes, the search has to change with it.
    for (QLabel *l : dialog.findChildren<QLabel *>())
        if (l->text() == "Default Language:")
            label = l;
    ASSERT_NE(above, nullptr);
    ASSERT_NE(label, nullptr);
    // `geometry` is relative to the parent widget, so the difference means something only while
    // the check box and the label have the same parent.
    EXPECT_LT(label->geometry().top() - above->geometry().bottom(), 16)
        << above->geometry().bottom() << " " << label->geometry().top();
    // The spare height must not go into the label either, since a stretched label would hide the
    // gap from the check above.
    EXPECT_LT(label->height(), label->sizeHint().height() + 8);
}

} // namespace modelgenerationtest
