/*
 * Exercises copy and paste in class diagrams by running the commands directly on a view and its
 * document, without going through menus. A copy fills a private clipboard document, which paste
 * then reads, so the tests look at that document's shapes, at the names in the diagram after
 * pasting, and at the message number left in LastError when a clipboard is refused. The private
 * clipboard, the system clipboard, LastError and the shift and control flags are shared by the
 * whole process, so the fixture and the tests reset the ones they touch. Two tests stand apart
 * from copying: one checks the naming function alone, the other the defaults of a new caption.
 */
#include "ClassFrameSupport.h"

#include "app/clipboard/PrivateClipboard.h"
#include "app/core/TFrameForm.h"
#include "classmodel/ClassModelParts.h"
#include "classmodel/commands/TERDCutCopyCmd.h"
#include "classmodel/commands/TERDPasteCmd.h"
#include "classmodel/model/TERDDoc.h"
#include "classmodel/services/ERDCommandHooks.h"
#include "classmodel/view/TERDView.h"
#include "diagram/commands/PasteNaming.h"
#include "diagram/model/DgmRec.h"
#include "diagram/model/ShapeIterators.h"
#include "runtime/records/IDList.h"
#include "runtime/dialogs/EditCommandNumbers.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/messages/MsgB.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/ShapeParts.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/classes/TConnection.h"
#include "shapes/common/TCaption.h"
#include "shapes/nodes/TNode.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

namespace {

class ClassClipboardTest : public apptest::FrameFixture {
protected:
    // The modifier flags are globals, so a value left by an earlier test could carry over; they
    // are cleared before the model is built. The frame comes first and the document and view are
    // made last.
    void SetUp() override
    {
        frame = classframetest::StartClassModelFrame();
        boxes = std::make_unique<apptest::BoxRecorder>();
        EventShiftDown = EventControlDown = false;
        classframetest::MakeUMLClassModel(doc, view);
    }
    // Takes things down in roughly the reverse order of SetUp: the view goes before the document
    // it shows, and the frame only after both. The framework is reset last, when nothing built on
    // it remains.
    void TearDown() override
    {
        DropPrivateClipboard();
        view.reset();
        doc.reset();
        boxes.reset();
        ResetERDCommandHooks();
        frame.reset();
        apptest::ResetFramework();
    }

    TDgmShape *add(std::int16_t type, const std::string &name, SRect extent)
    {
        return classframetest::AddNamedShape(*doc, *view, type, name, extent);
    }

    // Ties the line to both nodes in both directions: the line stores the two identifiers, and
    // each node's list receives the line's. Both shapes must be TNode objects, since the casts are
    // unchecked. Gives null when the document does not take the line, and then neither node's list
    // is changed.
    TConnection *join(TDgmShape &a, TDgmShape &b)
    {
        std::unique_ptr<TDgmShape> shape = view->CreateShape(kConnectionType);
        auto *line = static_cast<TConnection *>(shape.get());
        line->SetPoints({a.fPos, b.fPos});
        line->fNode1ID = a.fIdentifier;
        line->fNode2ID = b.fIdentifier;
        line->CalcExtent();
        if (!doc->AddShapeToDiagram(shape, true))
            return nullptr;
        AddToIDlst(static_cast<TNode &>(a).fLinelst, line->fIdentifier, true);
        AddToIDlst(static_cast<TNode &>(b).fLinelst, line->fIdentifier, true);
        return line;
    }

    // The pointers are borrowed from the clipboard document, so use them before the clipboard is
    // dropped or filled again. Empty when there is no clipboard document or it has no current
    // shape list.
    std::vector<TDgmShape *> clipboardShapes() const
    {
        std::vector<TDgmShape *> shapes;
        TMultiDoc *clip = PrivateClipboardDocument();
        if (!clip || !clip->CurrentShapeList())
            return shapes;
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(*clip, walk, shape))
            shapes.push_back(shape);
        return shapes;
    }

    // Names come in the order of the shape walk, which the test of repeated pasting relies on when
    // it looks at positions 1 and 2.
    std::vector<std::string> namesOfType(std::int16_t type) const
    {
        std::vector<std::string> names;
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(*doc, walk, shape))
            if (shape->Typ == type)
                names.push_back(shape->EntryName());
        return names;
    }

    void copySelection()
    {
        TERDCutCopyCmd copy(104, *view);
        copy.Doit();
        copy.Commit();
    }

    // Clears the selection afterwards, so that a following paste starts with nothing selected.
    void paste()
    {
        TERDPasteCmd command(*view, false);
        command.Doit();
        command.Commit();
        view->DeselectAll();
    }

    std::unique_ptr<apptest::BoxRecorder> boxes;
    std::unique_ptr<TERDDoc> doc;
    // Declared after the document so that it is destroyed first, even if TearDown has not reset
    // it.
    std::unique_ptr<TERDView> view;
};

} // namespace

TEST_F(ClassClipboardTest, CopiedConnectionWithoutItsFarNodeKeepsThatEndUnattached)
{
    TDgmShape *order = add(kEntityType, "Order", SRect{100, 100, 200, 160});
    TDgmShape *item = add(kEntityType, "Item", SRect{400, 100, 500, 160});
    TConnection *line = join(*order, *item);
    ASSERT_NE(line, nullptr);
    // Item is left unselected, so the line is copied with only one of its two nodes.
    view->SelectShape(*order, true);
    view->SelectShape(*line, true);
    copySelection();

    const std::vector<TDgmShape *> copied = clipboardShapes();
    ASSERT_EQ(copied.size(), 2u);
    TConnection *copiedLine = nullptr;
    TNode *copiedClass = nullptr;
    for (TDgmShape *shape : copied) {
        if (shape->Typ == kConnectionType)
            copiedLine = static_cast<TConnection *>(shape);
        else
            copiedClass = dynamic_cast<TNode *>(shape);
    }
    ASSERT_NE(copiedLine, nullptr);
    ASSERT_NE(copiedClass, nullptr);
    // The end whose node came along still holds that node's identifier; the end at Item becomes 0.
    EXPECT_EQ(copiedLine->fNode1ID, order->fIdentifier);
    EXPECT_EQ(copiedLine->fNode2ID, 0);
    EXPECT_FALSE(copiedLine->fIsSelected);
    // The source is untouched: a copy is no cut.
    EXPECT_EQ(line->fNode2ID, item->fIdentifier);
    EXPECT_FALSE(order->fInvisible);
    // The copies stand at the clipboard's corner.
    EXPECT_EQ(copiedClass->GetExtent().Left, 0);
}

TEST_F(ClassClipboardTest, PastingTheSameSubdiagramTwiceNamesEachCopy)
{
    TDgmShape *orders = add(kPageShapeType, "Orders", SRect{100, 100, 154, 154});
    ASSERT_NE(orders, nullptr);
    view->SelectShape(*orders, true);
    copySelection();
    view->DeselectAll();
    // The first paste finds Orders taken and uses Copy1ofOrders; the second finds that taken too
    // and moves on to Copy2ofOrders.
    paste();
    paste();
    const std::vector<std::string> names = namesOfType(kPageShapeType);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[1], "Copy1ofOrders");
    EXPECT_EQ(names[2], "Copy2ofOrders");
}

TEST_F(ClassClipboardTest, ClipboardsOfAnotherNotationOrSmoothingAreRefused)
{
    struct Case {
        bool otherMethod;
        bool otherSmoothing;
        MessageNumber message;
    };
    // When both settings differ, the notation's message 2049 is the one reported, not 112.
    for (const Case &c : {Case{true, false, 2049}, Case{false, true, 112}, Case{true, true, 2049}}) {
        std::unique_ptr<TERDDoc> clip = MakeERDClipboardDocument(*doc);
        EXPECT_EQ(clip->Rec, doc->Rec);
        if (c.otherMethod)
            clip->Method = Notation::OMT;
        if (c.otherSmoothing)
            clip->Smoothing = !doc->Smoothing;
        TERDPasteCmd command(*view, false);
        // Cleared before the check so that the number read afterwards comes from this case alone.
        LastError = 0;
        EXPECT_FALSE(command.CheckPasteCompatible(*clip));
        EXPECT_EQ(LastError, c.message);
        LastError = 0;
    }
    // An unaltered clipboard document passes, which shows that the refusals above come from the
    // changed settings.
    std::unique_ptr<TERDDoc> same = MakeERDClipboardDocument(*doc);
    TERDPasteCmd command(*view, false);
    EXPECT_TRUE(command.CheckPasteCompatible(*same));
}

TEST(PastedCopyNames, CountUpAndStopAtTheNameLength)
{
    std::vector<std::string> taken{"Copy1ofOrders", "Copy2ofOrders"};
    auto inUse = [&taken](const std::string &name) {
        return std::find(taken.begin(), taken.end(), name) != taken.end();
    };
    EXPECT_EQ(CopyOfName("Orders", true, inUse), "Copy3ofOrders");
    // With 199 letters, a prefix such as Copy1of would make 206, over the limit of 200. The
    // predicate calls every name taken, so the search must also end without finding a free one.
    const std::string longName(199, 'a');
    EXPECT_LE(CopyOfName(longName, true, [](const std::string &) { return true; }).size(), 200u);
}

// A new caption takes the document's caption defaults, as in the other kinds.
TEST_F(ClassClipboardTest, ANewCaptionTakesTheDocumentsCaptionDefaults)
{
    doc->DefaultCaptionSize = 18;
    doc->DefaultCaptionJustification = -2;
    doc->DefaultCaptionStyle = 1;
    std::unique_ptr<TDgmShape> made = view->ChooseShape(ERDTool::Caption);
    const auto *caption = dynamic_cast<const TCaption *>(made.get());
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->fSize, 18);
    EXPECT_EQ(caption->fJustification, -2);
    EXPECT_EQ(caption->fStyle, 1);
}

// Paste is offered where it can add something: class shapes or a picture on the clipboard, and a
// diagram the user may change.
TEST_F(ClassClipboardTest, PasteIsOfferedOnlyWithSomethingToPasteIntoAnEditableDiagram)
{
    QGuiApplication::clipboard()->clear();
    QAction *pasteItem = frame->MenuItemForCommand(kPasteCmd);
    ASSERT_NE(pasteItem, nullptr);
    // The item's enabled state is refreshed by the menu setup, so that has to run before each
    // reading.
    auto offered = [&] {
        view->DoSetupMenus();
        return pasteItem->isEnabled();
    };
    EXPECT_FALSE(offered()) << "nothing copied";

    view->SelectShape(*add(kEntityType, "Order", SRect{100, 100, 200, 160}), true);
    copySelection();
    // Emptying the system clipboard leaves the private one as the only reason for Paste to be
    // enabled.
    QGuiApplication::clipboard()->clear();
    EXPECT_TRUE(offered()) << "a class copied";
    DgmRec *diagram = view->CurrentDiagram();
    ASSERT_NE(diagram, nullptr);
    // The lock and the protection are set one at a time and undone, so each is shown to disable
    // Paste by itself.
    diagram->Locked = true;
    EXPECT_FALSE(offered()) << "locked diagram";
    diagram->Locked = false;
    doc->Protected = true;
    EXPECT_FALSE(offered()) << "protected document";
    doc->Protected = false;
    EXPECT_TRUE(offered());

    DropPrivateClipboard();
    EXPECT_FALSE(offered()) << "the copy dropped";
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(picture);
    EXPECT_TRUE(offered()) << "a picture";
    // The system clipboard outlives the fixture, so the picture is removed here.
    QGuiApplication::clipboard()->clear();
}
