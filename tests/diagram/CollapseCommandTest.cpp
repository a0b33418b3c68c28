// Collapsing a selection into a new subdiagram shape and child diagram.
#include "DiagramFileSupport.h"
#include "EditTestSupport.h"
#include "runtime/ModalHelper.h"
#include "runtime/messages/MsgB.h"

#include "diagram/commands/DiagramWideCommands.h"
#include "diagram/commands/TDgmCollapseCommand.h"
#include "diagram/services/DiagramCommandServices.h"
#include "shapes/classes/TPageShape.h"

#include <QDialog>

#include <map>
#include <set>
#include <vector>

using namespace diagramtest;
using namespace edittest;

namespace {

// A class model document whose Copy, Paste and Clear move plain nodes and lines, as the kinds'
// own commands do.
class CollapseDoc : public EditTestDoc {
public:
    CollapseDoc() : EditTestDoc("MERD") { itsExplosionType = kERDExplosion; }

    // The clipboard holds pointers to the document's live shapes, not copies, so a paste has to
    // come before the originals are deleted. With failCopy set, the clipboard ends up empty,
    // LastError is non-zero and ClipSize keeps its old value.
    void CopySelectedShapes() override
    {
        clipboard.clear();
        if (failCopy) {
            LastError = 7;
            return;
        }
        for (const auto &shape : CurrentShapeList()->Shapes())
            if (shape->fIsSelected)
                clipboard.push_back(shape.get());
        ClipSize = {700, 900};
    }
    // Works in two passes. The first copies each shape and records which new identifier replaced
    // the old one; the second rewrites the line ends. They can't be merged, because a line may
    // stand in the clipboard before the nodes it joins.
    void PasteShapes() override
    {
        std::map<std::int16_t, std::int16_t> ids;
        for (TDgmShape *source : clipboard) {
            std::unique_ptr<TDgmShape> copy;
            if (auto *line = dynamic_cast<TLine *>(source)) {
                auto made = std::make_unique<TLine>();
                made->ILine(line->fExtentRect);
                made->SetPoints(line->Points());
                made->fNode1ID = line->fNode1ID;
                made->fNode2ID = line->fNode2ID;
                copy = std::move(made);
            } else {
                // Whatever is not a TLine is taken to be a TExplodeNode without a check, so tests
                // may put only those two kinds of object on this document.
                auto *node = static_cast<TExplodeNode *>(source);
                auto made = std::make_unique<TExplodeNode>();
                made->IExplodeNode(node->fExtentRect);
                made->fExplosionType = node->fExplosionType;
                // The copy refers to the same child diagram as its source; no diagram is
                // duplicated here.
                made->fChildDgm = node->fChildDgm;
                copy = std::move(made);
            }
            copy->Typ = source->Typ;
            copy->SetEntryName(source->EntryName());
            copy->CalcCenter();
            // The plain pointer is taken first because the owning pointer is handed to
            // AddShapeToDiagram, and the new identifier is read through it afterwards. If adding
            // fails, ASSERT_TRUE leaves the method at once and no line ends are rewritten.
            TDgmShape *raw = copy.get();
            ASSERT_TRUE(AddShapeToDiagram(copy, true));
            ids[source->fIdentifier] = raw->fIdentifier;
            pasted.push_back(raw);
        }
        for (TDgmShape *shape : pasted)
            if (auto *line = dynamic_cast<TLine *>(shape)) {
                // An end whose node was not copied becomes 0. For a line from a copied node to one
                // left behind, the first end gets the copy's identifier and the second gets 0.
                // Testing with count first keeps the lookup from inserting unknown identifiers
                // into the map.
                line->fNode1ID = ids.count(line->fNode1ID) ? ids[line->fNode1ID] : 0;
                line->fNode2ID = ids.count(line->fNode2ID) ? ids[line->fNode2ID] : 0;
            }
    }
    void DeleteSelectedShapes() override
    {
        // The selected shapes are gathered before any is removed, since RemoveShape changes the
        // list being walked.
        std::vector<TDgmShape *> doomed;
        for (const auto &shape : CurrentShapeList()->Shapes())
            if (shape->fIsSelected)
                doomed.push_back(shape.get());
        for (TDgmShape *shape : doomed)
            RemoveShape(shape);
    }

    // Not owned: the pointers dangle once the document removes the shapes.
    std::vector<TDgmShape *> clipboard;
    std::vector<TDgmShape *> pasted;
    bool failCopy = false;
};

class CollapseTest : public DiagramFileFixture {
protected:
    void SetUp() override
    {
        DiagramFileFixture::SetUp();
        DiagramCommandHooks = DiagramCommandServices{};
        doc = std::make_unique<CollapseDoc>();
        view.attach(*doc);
        doc->PageWide = 500;
        doc->PageHigh = 700;
        // The lambda captures the fixture and looks up doc only when called, so it still works in
        // tests that replace the document halfway. On acceptance it does what the command relies
        // on: names the shape, adds a child diagram below the current one and links the two.
        SetSubdiagramPropertiesRunner([this](TMultiCmd &, TDgmShape &shape) {
            ++asked;
            if (!confirm)
                return false;
            auto &page = static_cast<TExplodeNode &>(shape);
            shape.SetEntryName("Orders");
            page.fChildDgm = doc->AddDiagram(doc->CurrentLevel, "Orders", 1);
            page.fExplosionType = kERDExplosion;
            return true;
        });
    }
    void TearDown() override
    {
        // The runner refers to this fixture, so it must be dropped before the fixture goes away.
        SetSubdiagramPropertiesRunner({});
        DiagramCommandHooks = DiagramCommandServices{};
        doc.reset();
        DiagramFileFixture::TearDown();
    }

    TExplodeNode *entity(int x, int y, const std::string &name = {})
    {
        return addNode(*doc, kEntityType, rectAt(x, y, 60, 40), name);
    }
    void collapse() { TDgmCollapseCommand(kCollapseCommand, nullptr, doc.get()).Doit(); }
    // Gives an empty list when the diagram is not in use. The pointers are a snapshot, valid only
    // while the document keeps those shapes.
    std::vector<TDgmShape *> shapesOf(std::int16_t diagram) const
    {
        std::vector<TDgmShape *> shapes;
        if (const DgmRec *record = doc->UsedDiagram(diagram))
            for (const auto &shape : record->ShapeList->Shapes())
                shapes.push_back(shape.get());
        return shapes;
    }
    TExplodeNode *newPage() const
    {
        for (TDgmShape *shape : shapesOf(1))
            if (shape->Typ == kPageShapeType && shape->EntryName() == "Orders")
                return static_cast<TExplodeNode *>(shape);
        return nullptr;
    }

    FakeView view;
    std::unique_ptr<CollapseDoc> doc;
    bool confirm = true;
    int asked = 0;
};

TEST_F(CollapseTest, SelectionChecks)
{
    TExplodeNode *a = entity(10, 10);
    TExplodeNode *b = entity(200, 10);
    a->fIsSelected = true;
    collapse();
    ASSERT_EQ(boxes.size(), 1u);
    std::string text;
    GetMessageText(237, text);
    EXPECT_EQ(text, "INVALID COLLAPSE\r\rCannot collapse selection without at least two selected nodal objects.");
    EXPECT_NE(boxes[0].find(text), std::string::npos);
    EXPECT_FALSE(a->fIsSelected) << "the selection is cleared";
    EXPECT_EQ(asked, 0);

    // A selected connection between two unselected nodes, two other nodes selected.
    boxes.clear();
    // The first collapse cleared the selection, so only the line, c and d are selected here. Two
    // nodes satisfy the minimum, which leaves the unattached line as the sole reason to refuse.
    TExplodeNode *c = entity(10, 200);
    TExplodeNode *d = entity(200, 200);
    TLine *line = connect(*doc, *a, *b, kConnectionType);
    line->fIsSelected = c->fIsSelected = d->fIsSelected = true;
    collapse();
    ASSERT_EQ(boxes.size(), 1u);
    GetMessageText(238, text);
    EXPECT_EQ(
        text,
        "INVALID COLLAPSE\r\rCannot collapse selection with selected connection not attached to selected objects.");
    EXPECT_NE(boxes[0].find(text), std::string::npos);
    EXPECT_EQ(shapesOf(1).size(), 5u);
}

TEST_F(CollapseTest, MovesTheSelectionAndItsInnerConnectionIntoANewChild)
{
    TExplodeNode *a = entity(10, 10, "A");
    TExplodeNode *b = entity(200, 10, "B");
    TExplodeNode *outside = entity(400, 300, "Outside");
    connect(*doc, *a, *b, kConnectionType); // not selected: moves with its ends
    TLine *crossing = connect(*doc, *b, *outside, kTransitionType);
    a->fIsSelected = b->fIsSelected = true;
    const std::int16_t outsideID = outside->fIdentifier;
    collapse();
    EXPECT_TRUE(boxes.empty());
    TExplodeNode *page = newPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->fExplosionType, kERDExplosion);
    const std::vector<TDgmShape *> source = shapesOf(1);
    ASSERT_EQ(source.size(), 3u) << "outside, the crossing line and the new shape stay";
    // The original line object survives in the source diagram, with only its inner end moved to
    // the new shape.
    EXPECT_EQ(crossing->fNode1ID, page->fIdentifier);
    EXPECT_EQ(crossing->fNode2ID, outsideID);
    // In the middle of the selection, which the check extended to the crossing line.
    EXPECT_GT(page->fPos.X, 135);
    // The two nodes span 10 to 260, with their middle at 135. Reaching on to the centre of the
    // outside node at 430 moves the middle right, so a position between 135 and 430 shows that the
    // line was counted.
    EXPECT_LT(page->fPos.X, 430);

    const std::vector<TDgmShape *> child = shapesOf(page->fChildDgm);
    ASSERT_EQ(child.size(), 4u) << "two nodes, the inner connection and a copy of the crossing line";
    // The copied picture is 700 by 900 and a page 500 by 700, so one page is too small either way
    // and two are needed in both directions.
    EXPECT_EQ(doc->Diagram(page->fChildDgm)->HPages, 2);
    EXPECT_EQ(doc->Diagram(page->fChildDgm)->VPages, 2);
    EXPECT_EQ(doc->CurrentLevel, 1);
}

TEST_F(CollapseTest, CancelledPropertiesLeaveTheDiagramAsItWas)
{
    entity(10, 10)->fIsSelected = true;
    entity(200, 10)->fIsSelected = true;
    confirm = false;
    collapse();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(shapesOf(1).size(), 2u);
    EXPECT_EQ(doc->CountDiagrams(), 1);
}

TEST_F(CollapseTest, UmlDocumentsGetAPackage)
{
    doc->Method = 26;
    entity(10, 10)->fIsSelected = true;
    entity(200, 10)->fIsSelected = true;
    collapse();
    // The cast succeeds only if the command made a real TPageShape, not just a node with that type
    // number.
    auto *page = dynamic_cast<TPageShape *>(newPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->fStyle, 2);
}

TEST_F(CollapseTest, ACollapsedSubdiagramShapeKeepsItsChild)
{
    TExplodeNode *a = entity(10, 10);
    TExplodeNode *sub = addNode(*doc, kPageShapeType, rectAt(200, 10, 60, 40), "Billing");
    const std::int16_t billing = doc->AddDiagram(1, "Billing", 1);
    sub->fExplosionType = kERDExplosion;
    sub->fChildDgm = billing;
    a->fIsSelected = sub->fIsSelected = true;
    collapse();
    TExplodeNode *page = newPage();
    ASSERT_NE(page, nullptr);
    TExplodeNode *copy = nullptr;
    for (TDgmShape *shape : shapesOf(page->fChildDgm))
        if (shape->EntryName() == "Billing")
            copy = static_cast<TExplodeNode *>(shape);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->fChildDgm, billing);
    EXPECT_EQ(copy->fExplosionType, kERDExplosion);
    ASSERT_NE(doc->UsedDiagram(billing), nullptr) << "the child diagram was not deleted with the shape";
    // The diagram was added under diagram 1 and must now hang below the new child, where its shape
    // went.
    EXPECT_EQ(doc->Diagram(billing)->ParentDiagramID, page->fChildDgm);
}

TEST_F(CollapseTest, AFailedCopyTakesAwayEverythingMade)
{
    entity(10, 10)->fIsSelected = true;
    entity(200, 10)->fIsSelected = true;
    doc->failCopy = true;
    collapse();
    EXPECT_EQ(shapesOf(1).size(), 2u);
    EXPECT_EQ(newPage(), nullptr);
    EXPECT_EQ(doc->CountDiagrams(), 1);
    EXPECT_EQ(doc->CurrentLevel, 1);
    EXPECT_EQ(boxes.size(), 1u) << "the user learns why";
}

TEST_F(CollapseTest, WithoutAStandInThePropertiesCommandAsks)
{
    // With no runner set, the command opens its real dialog. The handler that rejects it has to be
    // registered before the collapse, because a modal dialog blocks until it is closed.
    SetSubdiagramPropertiesRunner({});
    entity(10, 10)->fIsSelected = true;
    entity(200, 10)->fIsSelected = true;
    // "Subdiagram Properties" cancelled: nothing changes.
    OnNextModal([](QWidget *modal) { static_cast<QDialog *>(modal)->reject(); });
    collapse();
    EXPECT_EQ(shapesOf(1).size(), 2u);
    EXPECT_EQ(doc->CountDiagrams(), 1);
}

} // namespace

// A line crossing out of the collapsed selection is joined to the new subdiagram shape when it is
// a connector of a kind that collapses (connections, transitions, task connections, messages);
// any other line goes with the selection.
TEST_F(CollapseTest, OnlyConnectorsCrossingOutAreJoinedToTheNewShape)
{
    const std::set<std::int16_t> kept{kConnectionType, kTransitionType, kTaskConnectType, kObjConnectType};
    for (std::int16_t type = 1; type <= 37; ++type) {
        if (!DecendentOfLine(type))
            continue;
        SCOPED_TRACE(type);
        // Each type gets a fresh document, so shapes from the previous round can't be counted.
        // SetUp prepared only the first one, hence the view and page size are set again.
        doc = std::make_unique<CollapseDoc>();
        view.attach(*doc);
        doc->PageWide = 500;
        doc->PageHigh = 700;
        TExplodeNode *a = entity(10, 10, "A");
        TExplodeNode *b = entity(200, 10, "B");
        TExplodeNode *outside = entity(400, 300, "Outside");
        connect(*doc, *a, *b, kConnectionType);
        connect(*doc, *b, *outside, type);
        a->fIsSelected = b->fIsSelected = true;
        collapse();
        TExplodeNode *page = newPage();
        ASSERT_NE(page, nullptr);
        int joined = 0;
        for (TDgmShape *shape : shapesOf(1))
            if (auto *line = dynamic_cast<TLine *>(shape);
                line && (line->fNode1ID == page->fIdentifier || line->fNode2ID == page->fIdentifier))
                ++joined;
        // The inner connection has moved to the child diagram, so only the crossing line can be
        // counted: 1 for the four kinds in the set, 0 for the others.
        EXPECT_EQ(joined, kept.count(type) ? 1 : 0);
    }
}

// With automatic numbering the new subdiagram shape takes the first number no other subdiagram
// shape of the diagram holds; the numbers of other shapes do not count.
TEST_F(CollapseTest, TheNewShapeIsNumberedPastTheOtherSubdiagramShapes)
{
    for (std::int16_t type = 1; type <= 37; ++type) {
        if (DecendentOfLine(type))
            continue;
        SCOPED_TRACE(type);
        doc = std::make_unique<CollapseDoc>();
        view.attach(*doc);
        doc->PageWide = 500;
        doc->PageHigh = 700;
        doc->AutoNumbering = true;
        // Left unselected, so it stays in the source diagram during the collapse. Its name differs
        // from the new shape's, which keeps newPage from finding it when both are subdiagram
        // shapes.
        TExplodeNode *numbered = addNode(*doc, type, rectAt(400, 400, 60, 40), "Numbered");
        numbered->fNumber = 1;
        TExplodeNode *a = entity(10, 10, "A");
        TExplodeNode *b = entity(200, 10, "B");
        a->fIsSelected = b->fIsSelected = true;
        collapse();
        TExplodeNode *page = newPage();
        ASSERT_NE(page, nullptr);
        // Number 1 is taken only when the numbered shape is itself a subdiagram shape, which
        // pushes the new one to 2; beside any other type it gets 1.
        EXPECT_EQ(page->fNumber, type == kPageShapeType ? 2 : 1);
    }
}
