// Cut, copy, clear and paste through the shared replace and paste commands, on a real diagram view
// with the shared shape classes.

#include "ViewTestSupport.h"

#include "diagram/commands/TDgmPasteCmd.h"
#include "diagram/commands/TReplaceCmd.h"
#include "diagram/model/DocumentImages.h"
#include "runtime/records/IDList.h"
#include "runtime/draw/MyBitmap.h"
#include "shapes/common/TPict.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"

#include <QImage>

#include <algorithm>

using namespace viewtest;

namespace {

// The line identifiers attached to a node, in list order. A shape that is not a node gives an
// empty list.
std::vector<std::int16_t> lineList(const TDgmShape &shape)
{
    std::vector<std::int16_t> ids;
    if (const auto *node = dynamic_cast<const TNode *>(&shape)) {
        // Positions in the list count from 1. NextIDlstItem moves the position on and fills in
        // `id` until the list is used up.
        std::int16_t position = 1, id = 0;
        while (NextIDlstItem(position, node->fLinelst, id))
            ids.push_back(id);
    }
    return ids;
}

int shapesOnDiagram(TMultiDoc &doc)
{
    return doc.CurrentShapeList() ? doc.CurrentShapeList()->Count() : 0;
}

// A Cut or Clear as the kinds run it: the selection saved, then hidden.
class TestCutCmd : public TReplaceCmd {
public:
    using TReplaceCmd::TReplaceCmd;
    void Doit() override
    {
        // Saved before BeginReplace because the cut leaves nothing selected, and Undoit has to
        // select the shapes again.
        if (auto *view = dynamic_cast<TMultiView *>(fView))
            view->SaveSelectionState(false);
        BeginReplace();
        RedrawView();
        CheckRemovedShapeReferences();
    }
};

// A paste that takes the clipboard document it is given, as a kind's Doit would.
class TestPasteCmd : public TDgmPasteCmd {
public:
    // The clipboard document is held by reference and must outlive the command. Without a point,
    // the base class is left to choose the place.
    TestPasteCmd(TView *view, TMultiDoc &clip, std::optional<SPoint> point = std::nullopt)
        : TDgmPasteCmd(view, true), fClip(clip), fPoint(point)
    {}
    void Doit() override { PasteFromClipboard(fClip, fPoint); }
    bool CheckPasteCompatible(TMultiDoc &clip) override
    {
        // A refusal is signalled through LastError; the base check still runs and supplies the
        // return value.
        if (refuse)
            LastError = 2743;
        return TDgmPasteCmd::CheckPasteCompatible(clip);
    }
    TMultiDoc &fClip;
    std::optional<SPoint> fPoint;
    bool refuse = false;
};

// Fixture with two documents: `doc`, shown in the view, receives the pastes, and `clip` plays the
// clipboard. Each hands out its own identifiers, so equal numbers in the two mean different
// shapes.
class ReplacePasteTest : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        make();
        clip = std::make_unique<KindDoc>();
    }

    TDgmShape *addTo(TMultiDoc &target, std::int16_t type, SRect extent)
    {
        std::unique_ptr<TDgmShape> shape = MakeShapeOfType(type, extent);
        shape->CalcCenter();
        // The plain pointer is taken before the document gets the shape. It is returned only if
        // the shape was accepted, otherwise the result is null.
        TDgmShape *raw = shape.get();
        return target.AddShapeToDiagram(shape, true) ? raw : nullptr;
    }

    // Two processes joined by a flow, in `target`.
    void twoNodesAndFlow(TMultiDoc &target, TDgmShape *&a, TDgmShape *&b, TLine *&flow)
    {
        a = addTo(target, kProcessType, {20, 20, 80, 80});
        b = addTo(target, kProcessType, {200, 20, 260, 80});
        flow = dynamic_cast<TLine *>(addTo(target, kFlowType, {80, 50, 200, 50}));
        ASSERT_TRUE(a && b && flow);
        flow->SetPoints({{80, 50}, {200, 50}});
        // The connection is stored on both sides, as node identifiers in the line and as the
        // line's identifier in each node's list. It is made after adding, when the shapes have
        // their identifiers.
        flow->fNode1ID = a->fIdentifier;
        flow->fNode2ID = b->fIdentifier;
        AddToIDlst(static_cast<TNode *>(a)->fLinelst, flow->fIdentifier, true);
        AddToIDlst(static_cast<TNode *>(b)->fLinelst, flow->fIdentifier, true);
    }

    std::unique_ptr<KindDoc> clip;
};

} // namespace

TEST_F(ReplacePasteTest, CutHidesUntilCommitAndUndoRedoOnlyFlipMarks)
{
    TDgmShape *a = nullptr, *b = nullptr;
    TLine *flow = nullptr;
    twoNodesAndFlow(*doc, a, b, flow);
    a->fIsSelected = true;

    auto cut = std::make_unique<TestCutCmd>(kCutCmd, view.get());
    cut->Doit();
    EXPECT_EQ(view->SelectedShapes().size(), 0u);
    EXPECT_TRUE(view->fCutInEffect);
    std::int16_t count = 0;
    SRect extent;
    // With false the count is not limited to selected shapes: it gives 2 here, with nothing
    // selected, and 3 once the cut is undone.
    doc->GetSelectionExtent(false, count, extent);
    EXPECT_EQ(count, 2); // the cut node is left out of the diagram's walks

    cut->Undoit();
    EXPECT_FALSE(view->fCutInEffect);
    EXPECT_TRUE(a->fIsSelected);
    doc->GetSelectionExtent(false, count, extent);
    EXPECT_EQ(count, 3);
    cut->Redoit();
    EXPECT_TRUE(view->fCutInEffect);
    // The hidden node is still in the shape list, which is what lets undo and redo work by
    // changing marks alone.
    EXPECT_EQ(shapesOnDiagram(*doc), 3); // nothing freed yet

    // Read before Commit, which frees the node; `a` may not be used afterwards.
    const std::int16_t aID = a->fIdentifier;
    cut->Commit();
    EXPECT_EQ(shapesOnDiagram(*doc), 2);
    EXPECT_EQ(doc->ShapeByID(aID), nullptr);
    EXPECT_EQ(flow->fNode1ID, 0); // no line keeps the freed node's identifier
    // Only the end at the freed node is detached; the other end keeps its node.
    EXPECT_EQ(flow->fNode2ID, b->fIdentifier);
    EXPECT_FALSE(view->fCutInEffect);
    EXPECT_EQ(doc->PendingCommand, nullptr);
}

TEST_F(ReplacePasteTest, CutLineLeavesNoIdentifierInItsNodesAndCopyChangesNothing)
{
    TDgmShape *a = nullptr, *b = nullptr;
    TLine *flow = nullptr;
    twoNodesAndFlow(*doc, a, b, flow);

    flow->fIsSelected = true;
    {
        // Copy runs through the same Doit as a cut but hides nothing, so neither Undoit nor Commit
        // may change the diagram.
        TestCutCmd copy(kCopyCmd, view.get());
        copy.Doit();
        EXPECT_FALSE(view->fCutInEffect);
        copy.Undoit();
        copy.Commit();
    }
    EXPECT_EQ(shapesOnDiagram(*doc), 3);
    EXPECT_EQ(lineList(*a).size(), 1u);

    view->DeselectAll();
    flow->fIsSelected = true;
    TestCutCmd clear(kClearCmd, view.get());
    clear.Doit();
    clear.Commit();
    EXPECT_EQ(shapesOnDiagram(*doc), 2);
    // Committing the removal of a line also takes its identifier out of the lists of both nodes it
    // joined.
    EXPECT_TRUE(lineList(*a).empty());
    EXPECT_TRUE(lineList(*b).empty());
}

TEST_F(ReplacePasteTest, UndoneCutIsFreedWithoutRemovingAnything)
{
    TDgmShape *a = addTo(*doc, kProcessType, {20, 20, 80, 80});
    a->fIsSelected = true;
    {
        // The command is destroyed in its undone state at the end of this block, without a Commit,
        // and the node must survive that.
        TestCutCmd cut(kCutCmd, view.get());
        cut.Doit();
        cut.Undoit();
    }
    EXPECT_FALSE(view->fCutInEffect);
    EXPECT_EQ(shapesOnDiagram(*doc), 1);
}

TEST_F(ReplacePasteTest, CutNodeKeepsItsChildDiagramWithoutParent)
{
    auto *node = dynamic_cast<TExplodeNode *>(addTo(*doc, kProcessType, {20, 20, 80, 80}));
    ASSERT_TRUE(node);
    const std::int16_t child = doc->AddDiagram(1, "Child", 1);
    ASSERT_EQ(LastError, 0);
    doc->SetCurrentLevel(1);
    node->fExplosionType = kDFDExplosion;
    // Links the node to the child diagram, so that cutting it would leave the child pointing to a
    // parent that no longer holds the node.
    node->fChildDgm = child;
    node->fIsSelected = true;

    TestCutCmd cut(kCutCmd, view.get());
    cut.Doit();
    cut.Commit();
    ASSERT_NE(doc->UsedDiagram(child), nullptr);
    // The child diagram stays in use and only loses its parent, which becomes 0.
    EXPECT_EQ(doc->UsedDiagram(child)->ParentDiagramID, 0);
}

TEST_F(ReplacePasteTest, PasteRenumbersNodesAndLineBothWays)
{
    TDgmShape *a = nullptr, *b = nullptr;
    TLine *flow = nullptr;
    twoNodesAndFlow(*clip, a, b, flow);
    // The target already uses the identifiers the clipboard shapes have.
    for (int i = 0; i < 3; ++i)
        addTo(*doc, kProcessType, {300, 300, 320, 320});

    TestPasteCmd paste(view.get(), *clip, SPoint{0, 0});
    paste.Doit();
    EXPECT_FALSE(paste.fCancelled);
    // The paste registers itself as the document's pending command; the shapes are selected now
    // but enter the diagram's list only with Commit.
    EXPECT_EQ(doc->PendingCommand, &paste);
    EXPECT_EQ(view->SelectedShapes().size(), 3u);
    EXPECT_EQ(shapesOnDiagram(*doc), 3); // only pending so far

    paste.Commit();
    EXPECT_EQ(shapesOnDiagram(*doc), 6);
    const std::vector<TDgmShape *> &pasted = paste.PastedShapes();
    ASSERT_EQ(pasted.size(), 3u);
    // Pasted shapes keep the order in which they were added to the clipboard: the two nodes, then
    // the flow.
    auto *newFlow = dynamic_cast<TLine *>(pasted[2]);
    ASSERT_TRUE(newFlow);
    // Both directions have to be translated to the new identifiers, the line's two ends and the
    // lists of the nodes.
    EXPECT_EQ(newFlow->fNode1ID, pasted[0]->fIdentifier);
    EXPECT_EQ(newFlow->fNode2ID, pasted[1]->fIdentifier);
    EXPECT_EQ(lineList(*pasted[0]), std::vector<std::int16_t>{newFlow->fIdentifier});
    EXPECT_EQ(lineList(*pasted[1]), std::vector<std::int16_t>{newFlow->fIdentifier});
    // The clipboard's number was already taken in the target, so a new one must have been given.
    EXPECT_NE(pasted[0]->fIdentifier, a->fIdentifier);
    EXPECT_EQ(doc->PendingCommand, nullptr);
}

TEST_F(ReplacePasteTest, ReferencesOutsideThePasteOrTheTableBecomeUnattached)
{
    TDgmShape *a = addTo(*clip, kProcessType, {20, 20, 80, 80});
    auto *flow = dynamic_cast<TLine *>(addTo(*clip, kFlowType, {80, 50, 200, 50}));
    flow->SetPoints({{80, 50}, {200, 50}});
    flow->fNode1ID = a->fIdentifier;
    flow->fNode2ID = 31999; // a node that was not copied
    AddToIDlst(static_cast<TNode *>(a)->fLinelst, flow->fIdentifier, true);
    AddToIDlst(static_cast<TNode *>(a)->fLinelst, -7, true); // damaged clipboard file
    // Neither 20000 nor -7 belongs to a shape in the clipboard, so both must drop out of the
    // pasted list.
    AddToIDlst(static_cast<TNode *>(a)->fLinelst, 20000, true);

    // An earlier paste mapped 31999; the next one must not take that stale mapping.
    {
        TestPasteCmd first(view.get(), *clip, SPoint{0, 0});
        first.Doit();
        first.Commit();
    }
    TestPasteCmd paste(view.get(), *clip, SPoint{0, 100});
    paste.Doit();
    paste.Commit();
    auto *newFlow = dynamic_cast<TLine *>(paste.PastedShapes().at(1));
    EXPECT_EQ(newFlow->fNode1ID, paste.PastedShapes()[0]->fIdentifier);
    // 31999 was not part of this paste, so that end of the flow becomes 0, which means unattached.
    EXPECT_EQ(newFlow->fNode2ID, 0);
    // The list holds the new flow alone, without a 0 in place of the two unknown entries.
    EXPECT_EQ(lineList(*paste.PastedShapes()[0]), std::vector<std::int16_t>{newFlow->fIdentifier});
    EXPECT_EQ(paste.MapPastedID(-7), 0);
    // The lookup accepts any 16-bit number, including a negative one and the largest, and answers
    // 0 for one it has no mapping for.
    EXPECT_EQ(paste.MapPastedID(32767), 0);
}

TEST_F(ReplacePasteTest, PasteBeyondThePaperIsRefusedWithMessage5)
{
    // The paper of one page is 577 by 757.
    addTo(*clip, kProcessType, {0, 0, 100, 100});
    {
        // 477 + 100 = 577 and 657 + 100 = 757, so the shape ends exactly on the edge of the paper,
        // which is still allowed.
        TestPasteCmd fits(view.get(), *clip, SPoint{477, 657});
        fits.Doit();
        EXPECT_FALSE(fits.fCancelled);
        fits.Undoit();
    }
    boxes.clear();
    // One further to the right: 478 + 100 = 578 is past 577.
    TestPasteCmd paste(view.get(), *clip, SPoint{478, 0});
    paste.Doit();
    EXPECT_TRUE(paste.fCancelled);
    EXPECT_EQ(LastError, 5);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(doc->PendingCommand, nullptr);
    // Committing a refused paste must add nothing.
    paste.Commit();
    EXPECT_EQ(shapesOnDiagram(*doc), 0);

    TestPasteCmd refused(view.get(), *clip, SPoint{0, 0});
    refused.refuse = true;
    refused.Doit();
    EXPECT_TRUE(refused.fCancelled);
    // The number set by the compatibility check is the one that remains after the refusal.
    EXPECT_EQ(LastError, 2743);
}

TEST_F(ReplacePasteTest, ObjectLimitRefusesPasteWith36AndAllowedPasteGetsIdentifiers)
{
    addTo(*clip, kProcessType, {0, 0, 10, 10});
    addTo(*clip, kProcessType, {20, 0, 30, 10});
    // The table is enlarged first so that the many shapes below have room for their identifiers.
    ASSERT_TRUE(doc->SetShapeTableSize(kMaxShapeID));
    // 31,996 used identifiers: two more fit, three would not.
    for (int i = 0; i < 31996; ++i) {
        std::unique_ptr<TDgmShape> shape = diagramtest::MakeShape(kProcessType);
        ASSERT_TRUE(doc->AddShapeToDiagram(shape, true));
    }
    TestPasteCmd paste(view.get(), *clip, SPoint{0, 0});
    // Asked before Doit: 31,996 used and 2 to paste stays within the limit.
    EXPECT_FALSE(paste.TooManyObjects(*clip));
    paste.Doit();
    paste.Commit();
    ASSERT_EQ(paste.PastedShapes().size(), 2u);
    EXPECT_NE(paste.PastedShapes()[1]->fIdentifier, 0);

    addTo(*clip, kProcessType, {40, 0, 50, 10});
    TestPasteCmd tooMany(view.get(), *clip, SPoint{0, 0});
    // The first paste brought the diagram to 31,998 shapes, and the clipboard now holds three
    // more.
    tooMany.Doit();
    EXPECT_TRUE(tooMany.fCancelled);
    EXPECT_EQ(LastError, 36);
}

TEST_F(ReplacePasteTest, UndonePasteReplacedByAnotherCommandFreesItsShapes)
{
    addTo(*clip, kProcessType, {0, 0, 10, 10});
    {
        // The command is destroyed while undone at the end of this block. Its shapes never reached
        // the diagram, so they go with it and no pending command or paste mark may remain.
        TestPasteCmd paste(view.get(), *clip, SPoint{0, 0});
        paste.Doit();
        paste.Undoit();
        EXPECT_EQ(doc->PendingCommand, nullptr);
        EXPECT_TRUE(view->SelectedShapes().empty());
        // Redo makes the paste pending again with its shape selected, so the second undo has
        // something to take back.
        paste.Redoit();
        EXPECT_EQ(view->SelectedShapes().size(), 1u);
        paste.Undoit();
    }
    EXPECT_EQ(doc->PendingCommand, nullptr);
    EXPECT_EQ(shapesOnDiagram(*doc), 0);
    EXPECT_FALSE(view->PasteInEffect);
}

TEST_F(ReplacePasteTest, LastPastedNodeSnapsToTheGridLikeADrag)
{
    addTo(*clip, kProcessType, {3, 4, 40, 40});
    addTo(*clip, kProcessType, {50, 7, 90, 40});
    doc->GridOn = true;
    // A plain 9 is used as the spacing in both directions.
    doc->GridSize = 9;
    TestPasteCmd paste(view.get(), *clip, SPoint{13, 22});
    paste.Doit();
    paste.Commit();
    const TDgmShape *last = paste.PastedShapes().at(1);
    EXPECT_EQ(last->fExtentRect.Left % 9, 0);
    EXPECT_EQ(last->fExtentRect.Top % 9, 0);

    // Separate spacings across and down, as dragging reads them.
    doc->GridSize = static_cast<std::int16_t>(10 * 256 + 6);
    SPoint point{13, 22};
    TDgmShapeList list;
    list.Append(MakeShapeOfType(kProcessType, {3, 4, 40, 40}));
    // The point is an offset added to the shapes, and it is corrected in place. 13 + 3 = 16 is no
    // multiple of 6 and 22 + 4 = 26 none of 10, so both coordinates have to change.
    paste.SnapShapesToGrid(point, list);
    EXPECT_EQ((point.X + 3) % 6, 0);
    EXPECT_EQ((point.Y + 4) % 10, 0);
}

TEST_F(ReplacePasteTest, PictureFromTheClipboardPastesAsAPictureShape)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The shared paste command is used directly here, because a bare picture needs no clipboard
    // document.
    TDgmPasteCmd paste(view.get(), true);
    ASSERT_TRUE(paste.PastePicture(image));
    // A picture brings no identifiers of other shapes, so there is nothing to translate.
    EXPECT_TRUE(paste.fNoRemap);
    paste.Commit();
    ASSERT_EQ(shapesOnDiagram(*doc), 1);
    auto *picture = dynamic_cast<TPict *>(doc->CurrentShapeList()->At(0));
    ASSERT_TRUE(picture && picture->fPicture);
    EXPECT_EQ(picture->fPicture->width(), 40);
    EXPECT_NE(picture->fIdentifier, 0);
    // The shape is as wide as the image, one unit for each pixel.
    EXPECT_EQ(picture->fExtentRect.Right - picture->fExtentRect.Left, 40);

    for (const QImage &bad : {QImage(), QImage(5000, 10, QImage::Format_RGB32)}) {
        TDgmPasteCmd refused(view.get(), true);
        // Cleared in every round, so that each bad image, the empty one and the one 5000 pixels
        // wide, must set 2889 itself.
        LastError = 0;
        EXPECT_FALSE(refused.PastePicture(bad));
        EXPECT_EQ(LastError, 2889);
    }
}

TEST_F(ReplacePasteTest, PastedShapesBringTheirIconsAndPicturesWithoutDuplicates)
{
    const std::int16_t clipIcon = NewUserIcon(*clip);
    // A different row is set in each icon, so the two can be told apart by content.
    SetUserIconRow(*clip->UserIcon(clipIcon), 3, 0xF0F0F0F0u);
    NewUserIcon(*clip);
    const std::int16_t second = static_cast<std::int16_t>(clipIcon + 1);
    SetUserIconRow(*clip->UserIcon(second), 5, 0x1u);
    QImage red(10, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    const std::int16_t clipPicture = AddPicture(*clip, red);

    // The target already has the first icon (in another slot) and the picture.
    NewUserIcon(*doc);
    // The blank icon before it takes the first slot, so the matching icon sits under another
    // number here than in the clipboard. A match can only be found by content.
    const std::int16_t own = NewUserIcon(*doc);
    SetUserIconRow(*doc->UserIcon(own), 3, 0xF0F0F0F0u);
    QImage blue(10, 10, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    // Blue goes in first for the same reason: red gets a different number here than in the
    // clipboard.
    AddPicture(*doc, blue);
    const std::int16_t ownPicture = AddPicture(*doc, red);

    addTo(*clip, kProcessType, {0, 0, 10, 10})->fIconNum = clipIcon;
    addTo(*clip, kProcessType, {20, 0, 30, 10})->fIconNum = second;
    addTo(*clip, kProcessType, {40, 0, 50, 10})->fIconNum = clipPicture;
    addTo(*clip, kProcessType, {60, 0, 70, 10})->fIconNum = 1005;

    TestPasteCmd paste(view.get(), *clip, SPoint{0, 0});
    paste.Doit();
    const TDgmShapeList &shapes = *paste.fNewShapes;
    // Checked after Doit, without Commit, so icon numbers are already translated while the paste
    // is pending.
    EXPECT_EQ(shapes.At(0)->fIconNum, own);
    // The second icon has no match, so it is copied to the next slot after the document's own
    // 10000 and 10001.
    EXPECT_EQ(shapes.At(1)->fIconNum, 10002);
    EXPECT_EQ(UserIconRow(*doc->UserIcon(10002), 5), 0x1u);
    EXPECT_EQ(shapes.At(2)->fIconNum, ownPicture);
    // 1005 is not one of the clipboard document's own icons or pictures, so the number is kept.
    EXPECT_EQ(shapes.At(3)->fIconNum, 1005);
    // Two icons before the paste and one copied give 3; the red picture was found, so the pictures
    // stay at 2.
    EXPECT_EQ(doc->NumberOfIcons, 3);
    EXPECT_EQ(doc->NumberOfPictures, 2);
}
