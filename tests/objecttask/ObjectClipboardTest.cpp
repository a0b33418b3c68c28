// Cut, copy and paste of object shapes through the program's clipboard: what a copied object and
// message keep, the refusals of a paste, the Sequence view's coordinates and the renaming of
// pasted subdiagram shapes.

#include "AppTestSupport.h"

#include "app/clipboard/PrivateClipboard.h"
#include "app/core/TFrameForm.h"
#include "diagram/commands/TDgmPasteCmd.h"
#include "diagram/model/ShapeIterators.h"
#include "objecttask/object/ObjectCommands.h"
#include "objecttask/object/ObjectDiagramParts.h"
#include "objecttask/object/TOBJDoc.h"
#include "objecttask/object/TOBJView.h"
#include "runtime/files/BlockIO.h"
#include "runtime/records/IDList.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/PointList.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/ShapeParts.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/objecttask/TObj.h"
#include "shapes/objecttask/TObjConnect.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Runs the real copy and paste commands on documents held in memory. doc and view are the source;
// other and otherView are a second target for tests that paste elsewhere. Message boxes are
// recorded in boxes, so a test can read why a paste was refused.
class ObjectClipboardTest : public apptest::FrameFixture {
protected:
    void SetUp() override
    {
        InitDrawingState();
        apptest::ResetFramework();
        RegisterShapeParts();
        frame = std::make_unique<TFrameForm>();
        frame->Timer1()->stop();
        RegisterObjectDiagramParts();
        boxes = std::make_unique<apptest::BoxRecorder>();
        // These flags are global, so a key state left by an earlier test would otherwise carry
        // over.
        EventShiftDown = EventControlDown = EventDoubleClick = EventAltDown = false;
        make(doc, view, ObjectView::Standard);
    }
    void TearDown() override
    {
        // The private clipboard is shared by the whole program and has to be emptied, or the next
        // test could find this one's copy. After it, each view goes before the document it was
        // made from, and the frame goes last.
        DropPrivateClipboard();
        view.reset();
        doc.reset();
        otherView.reset();
        other.reset();
        boxes.reset();
        frame.reset();
        apptest::ResetFramework();
    }

    // Replaces a document and its view in place. The old view is released first, because assigning
    // d destroys the document that view came from. Shape pointers taken from the old document are
    // invalid afterwards.
    static void make(std::unique_ptr<TOBJDoc> &d, std::unique_ptr<TOBJView> &v, std::int16_t method)
    {
        v.reset();
        d = std::make_unique<TOBJDoc>();
        d->IOBJDoc(0);
        d->Method = method;
        // Tests compare exact positions such as x 333, so no grid may take part.
        d->GridOn = false;
        v = d->MakeView();
        d->SetPageCount(2, 2);
        LastError = 0;
    }

    static TDgmShape *node(TOBJDoc &d, std::int16_t type, const std::string &name, SPoint at)
    {
        std::unique_ptr<TDgmShape> shape = CloneShapeOfType(type);
        shape->SetEntryName(name);
        shape->SetDisplayName(name);
        shape->fMethod = d.Method;
        shape->fPos = at;
        shape->SetExtentRect(18, 36);
        if (auto *object = dynamic_cast<TObj *>(shape.get()))
            object->fBodyRect = object->fExtentRect;
        // Read before the call, because AddShapeToDiagram receives the unique_ptr itself and may
        // take the shape out of it.
        TDgmShape *raw = shape.get();
        return d.AddShapeToDiagram(shape, true) ? raw : nullptr;
    }

    // Links a message in both directions: it stores the identifiers of its two objects, and each
    // object lists the message among its lines. Both objects must already be in the diagram. The
    // line runs level at a's height, whatever the height of b.
    static TObjConnect *join(TOBJDoc &d, TDgmShape &a, TDgmShape &b, const std::string &name)
    {
        std::unique_ptr<TDgmShape> shape = CloneShapeOfType(kObjConnectType);
        shape->SetEntryName(name);
        auto *line = static_cast<TObjConnect *>(shape.get());
        line->fPointlst = NewPointlstPair(a.fPos, SPoint{b.fPos.X, a.fPos.Y});
        line->fNode1ID = a.fIdentifier;
        line->fNode2ID = b.fIdentifier;
        line->CalcExtent();
        if (!d.AddShapeToDiagram(shape, true))
            return nullptr;
        // Done only once the message has been added, so a refused one leaves no identifier behind
        // in the objects. The casts require a and b to be TNode shapes.
        AddToIDlst(static_cast<TNode &>(a).fLinelst, line->fIdentifier, true);
        AddToIDlst(static_cast<TNode &>(b).fLinelst, line->fIdentifier, true);
        return line;
    }

    // Copies what is selected in the view, so callers select first. With transfer set, a message
    // also keeps the name of an object that was left out of the copy.
    static void copy(TOBJView &v, bool transfer = false)
    {
        TObjCutCopyCmd command(104, v, transfer);
        command.Doit();
        command.Commit();
    }

    // False when the paste was refused.
    static bool paste(TOBJView &v)
    {
        TObjPasteCmd command(v, false);
        command.Doit();
        // Doit is where a refusal shows, through fCancelled; a refused command is not committed.
        const bool done = !command.fCancelled;
        if (done)
            command.Commit();
        v.DeselectAll();
        return done;
    }

    // Compares the exact type number and keeps the order of the walk, which the renaming test
    // depends on.
    static std::vector<TDgmShape *> shapes(TOBJDoc &d, std::int16_t type)
    {
        std::vector<TDgmShape *> found;
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(d, walk, shape))
            if (shape->Typ == type)
                found.push_back(shape);
        return found;
    }

    std::unique_ptr<apptest::BoxRecorder> boxes;
    std::unique_ptr<TOBJDoc> doc, other;
    std::unique_ptr<TOBJView> view, otherView;
};

TEST_F(ObjectClipboardTest, ACopiedMessageLosesTheEndWhoseObjectStaysAndNamesItInTransferMode)
{
    TDgmShape *a = node(*doc, kObjType, "A", {200, 200});
    TDgmShape *b = node(*doc, kObjType, "B", {400, 200});
    TObjConnect *message = join(*doc, *a, *b, "call");
    // Both modes copy the same shapes, so only the termination name may differ. The selection is
    // rebuilt each round and leaves B out.
    for (const bool transfer : {false, true}) {
        view->DeselectAll();
        view->SelectShape(*a, true);
        view->SelectShape(*message, true);
        copy(*view, transfer);
        TMultiDoc *clip = PrivateClipboardDocument();
        ASSERT_NE(clip, nullptr);
        TObjConnect *copied = nullptr;
        TObj *object = nullptr;
        for (const std::unique_ptr<TDgmShape> &shape : clip->CurrentShapeList()->Shapes()) {
            if (auto *line = dynamic_cast<TObjConnect *>(shape.get()))
                copied = line;
            if (auto *o = dynamic_cast<TObj *>(shape.get()))
                object = o;
        }
        ASSERT_NE(copied, nullptr);
        ASSERT_NE(object, nullptr);
        // The copy keeps the identifiers of the source shapes. A was copied too, so the first end
        // still points to it, while the end at B becomes 0. Only transfer mode records "B" as
        // text.
        EXPECT_EQ(copied->fNode1ID, a->fIdentifier);
        EXPECT_EQ(copied->fNode2ID, 0);
        EXPECT_EQ(StrBlockText(copied->fTerminationName), transfer ? "B" : "") << transfer;
        // The copied object still lists the message, so the link at A's end holds in both
        // directions.
        EXPECT_TRUE(IDlstContains(object->fLinelst, message->fIdentifier));
    }
}

TEST_F(ObjectClipboardTest, PastesAreRefusedForTheReasonsOfTheTable)
{
    struct Case {
        const char *what;
        std::int16_t targetView;
        bool smoothing;
        const char *expected;
    };
    for (const Case c :
         {Case{"different method", ObjectView::Sequence, false, "because of a different method."},
          Case{"different smoothing", ObjectView::Standard, true, "because of a different smoothing default."},
          Case{"objects into timing", ObjectView::Timing, false, "Objects cannot be pasted to a timing diagram."}}) {
        // The timing case copies from a Timing document as well. Otherwise the methods would
        // differ, and the paste could be refused for that reason instead of the one expected.
        make(doc, view, c.targetView == ObjectView::Timing ? ObjectView::Timing : ObjectView::Standard);
        TDgmShape *a = node(*doc, kObjType, "A", {200, 200});
        view->SelectShape(*a, true);
        copy(*view);
        make(other, otherView, c.targetView);
        // Set on the target only, after both documents were made alike, so smoothing is the single
        // difference in its case.
        other->Smoothing = c.smoothing;
        // Clears what earlier cases recorded, so the last box read below belongs to this paste.
        boxes->seen.clear();
        EXPECT_FALSE(paste(*otherView)) << c.what;
        EXPECT_TRUE(shapes(*other, kObjType).empty()) << c.what;
        ASSERT_FALSE(boxes->seen.empty()) << c.what;
        EXPECT_NE(boxes->seen.back().text.find(c.expected), std::string::npos)
            << c.what << ": " << boxes->seen.back().text;
    }
}

TEST_F(ObjectClipboardTest, SequencePastesKeepTheCopiedCoordinates)
{
    make(doc, view, ObjectView::Sequence);
    TDgmShape *a = node(*doc, kObjType, "A", {333, 68});
    view->SelectShape(*a, true);
    copy(*view);
    make(other, otherView, ObjectView::Sequence);
    // The target is a new, empty document, so the one object found afterwards must be the pasted
    // one.
    ASSERT_TRUE(paste(*otherView));
    const std::vector<TDgmShape *> pasted = shapes(*other, kObjType);
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_EQ(pasted[0]->fPos.X, 333);
    EXPECT_EQ(pasted[0]->fPos.Y, 68);
}

TEST_F(ObjectClipboardTest, APastedSubdiagramNamedLikeAnotherIsRenamed)
{
    TDgmShape *main = node(*doc, kPageShapeType, "Main", {200, 200});
    view->SelectShape(*main, true);
    copy(*view);
    view->DeselectAll();
    // Pasting into the same document is what makes the names clash.
    ASSERT_TRUE(paste(*view));
    std::vector<std::string> names;
    for (TDgmShape *shape : shapes(*doc, kPageShapeType))
        names.push_back(shape->EntryName());
    // The shape already there keeps its name and comes first; the pasted one becomes
    // "Copy1ofMain".
    EXPECT_EQ(names, (std::vector<std::string>{"Main", "Copy1ofMain"}));
}

} // namespace
