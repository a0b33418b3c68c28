// Object diagrams through the program's clipboard as a user meets them: the picture a copy or an
// export makes shows what the window shows (a Sequence diagram's lifelines and activation bars), a
// duplicated Sequence diagram keeps its automatic activation bars, and a couple follows its
// message when Collapse Objects moves the message's end.

#include "AppTestSupport.h"

#include "app/clipboard/PrivateClipboard.h"
#include "app/clipboard/TClipboardForm.h"
#include "app/core/TFrameForm.h"
#include "app/options/AppOptions.h"
#include "app/services/ToolWindowServices.h"
#include "diagram/commands/TDgmCollapseCommand.h"
#include "diagram/commands/TDgmPasteCmd.h"
#include "diagram/model/ShapeIterators.h"
#include "objecttask/object/ObjectCommands.h"
#include "objecttask/object/ObjectDiagramParts.h"
#include "objecttask/object/TOBJDoc.h"
#include "objecttask/object/TOBJView.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/draw/DrawingImage.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/IDList.h"
#include "runtime/records/PointList.h"
#include "shapes/ShapeParts.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/classes/TPageShape.h"
#include "shapes/objecttask/TObj.h"
#include "shapes/objecttask/TObjConnect.h"
#include "shapes/structured/TCouple.h"

#include <QImage>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace objectpicturetest {

constexpr CommandNumber kCollapseCommand = 867;

// The helpers build shapes straight in the document, without mouse tools, so that coordinates are
// exact and the pixel and rectangle comparisons in the tests can rely on them.
class ObjectPictureTest : public apptest::FrameFixture {
protected:
    void SetUp() override
    {
        InitDrawingState();
        apptest::ResetFramework();
        RegisterShapeParts();
        frame = std::make_unique<TFrameForm>();
        // Stopped so that no timed work of the frame runs between the steps of a test.
        frame->Timer1()->stop();
        // Both sets of parts have to be registered before the helpers clone shapes by type.
        RegisterObjectDiagramParts();
        boxes = std::make_unique<apptest::BoxRecorder>();
        // These are globals shared by the whole program, and a key left down by an earlier test
        // would change how a command behaves.
        EventShiftDown = EventControlDown = EventDoubleClick = EventAltDown = false;
        AppOptionsRecType &options = CreateAppOptions();
        // One picture pixel a diagram unit, as the window draws it.
        options.ClipboardDPI = std::int16_t(ScreenPixelsPerInch > 0 ? ScreenPixelsPerInch : 96);
        // Clipboard and image file have separate settings, and both are put to colour at full
        // scale. The test compares counts of pixels that are not white, which scaling would
        // change.
        options.ClipboardInBlack = false;
        options.ClipboardAt100Scale = true;
        options.ImageFileCmdScreenResolution = true;
        options.ImageFileCmd100Scale = true;
        options.ImageFileCmdInBlack = false;
        options.ImageFileCmdMakePaperSize = false;
        CopyPictureToClipboard = true;
        PaperSizedPicture = false;
        // The picture test adds this margin back when it works out where an object landed in the
        // picture.
        PictureMargin = SPoint{8, 8};
        // The global only points to the form; the fixture owns it, and deletes it and clears the
        // global in TearDown.
        form = new TClipboardForm;
        ClipboardWindow = form;
    }
    void TearDown() override
    {
        // The collapse test installs a runner that captures the fixture, so it has to go before
        // the fixture does.
        SetSubdiagramPropertiesRunner({});
        DropPrivateClipboard();
        delete form;
        ClipboardWindow = nullptr;
        // The view is dropped before the document it was made from, and the frame after both.
        view.reset();
        doc.reset();
        boxes.reset();
        frame.reset();
        apptest::ResetFramework();
    }

    void make(std::int16_t method)
    {
        // On a second call the old view must go first, because the next line destroys the document
        // it shows.
        view.reset();
        doc = std::make_unique<TOBJDoc>();
        doc->IOBJDoc(0);
        doc->Method = method;
        // Grid, grid lines and page breaks would put ink of their own into the areas whose pixels
        // are counted, and a fixed font keeps the layout the same between runs.
        doc->GridOn = false;
        doc->ShowGridLines = false;
        doc->ShowPageBreaks = false;
        doc->AttrPrompts = false;
        doc->fDocInfo.WindowsStdTextFont = "Arial";
        doc->fDocInfo.WindowsStdTextSize = 10;
        view = doc->MakeView();
        doc->SetPageCount(1, 1);
        // Cleared last, so that a later check of LastError speaks of the test's own commands and
        // not of the setup.
        LastError = 0;
    }

    TObj *object(const std::string &name, SPoint at)
    {
        std::unique_ptr<TDgmShape> shape = CloneShapeOfType(kObjType);
        shape->SetEntryName(name);
        shape->fMethod = doc->Method;
        shape->fPos = at;
        shape->SetExtentRect(18, 36);
        // The plain pointer is taken while the shape is still held here, since the document takes
        // it over when it is added. If the document refuses it, the shape dies with this function
        // and null is returned.
        auto *made = static_cast<TObj *>(shape.get());
        made->fBodyRect = made->fExtentRect;
        return doc->AddShapeToDiagram(shape, true) ? made : nullptr;
    }

    TObjConnect *message(TObj &from, TObj &to, const std::string &name, std::int16_t y)
    {
        std::unique_ptr<TDgmShape> shape = CloneShapeOfType(kObjConnectType);
        shape->SetEntryName(name);
        shape->fMethod = doc->Method;
        auto *line = static_cast<TObjConnect *>(shape.get());
        // The line is level at height y and runs between the two objects' own X positions: from
        // (100,68) to (300,68) with y 150 it goes from (100,150) to (300,150).
        line->fPointlst = NewPointlstPair(SPoint{from.fPos.X, y}, SPoint{to.fPos.X, y});
        line->fNode1ID = from.fIdentifier;
        line->fNode2ID = to.fIdentifier;
        line->CalcExtent();
        if (!doc->AddShapeToDiagram(shape, true))
            return nullptr;
        // The connection is recorded at both sides: the line names its two objects, and each
        // object lists the line.
        AddToIDlst(from.fLinelst, line->fIdentifier, true);
        AddToIDlst(to.fLinelst, line->fIdentifier, true);
        return line;
    }

    std::vector<TDgmShape *> shapesOf(std::int16_t type) const
    {
        std::vector<TDgmShape *> found;
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(*doc, walk, shape))
            if (shape->Typ == type)
                found.push_back(shape);
        return found;
    }

    static std::vector<SRect> barsOf(const TObj &o)
    {
        std::vector<SRect> list;
        // Time bars are numbered from 1, so the loop includes the count itself. The rectangles are
        // copies and stay as they were when the object changes later.
        for (std::int16_t b = 1; b <= o.TimeBarCount(); ++b) {
            SRect r{};
            o.GetTimeBar(b, r);
            list.push_back(r);
        }
        return list;
    }

    // Pixels that are not white in the area (outside the picture counts as white).
    static int ink(const QImage &image, QRect area)
    {
        int count = 0;
        // The right and bottom of a QRect are its last pixels, hence the inclusive loops: a QRect
        // at (10,20) of size 3 by 2 covers X 10 to 12 and Y 20 to 21. The mask leaves out the
        // alpha byte, so opaque and transparent white both count as white.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.valid(x, y) && (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                    ++count;
        return count;
    }

    std::unique_ptr<TFrameForm> frame;
    std::unique_ptr<apptest::BoxRecorder> boxes;
    TClipboardForm *form = nullptr;
    std::unique_ptr<TOBJDoc> doc;
    std::unique_ptr<TOBJView> view;
};

// Compares the window and the exported picture by counting ink in the same small areas of both,
// shifted by how far each object moved on its way into the picture.
TEST_F(ObjectPictureTest, TheExportedPictureOfASequenceDiagramShowsItsLifelinesAndActivationBars)
{
    make(ObjectView::Sequence);
    doc->SetAutoBars(doc->CurrentLevel, true);
    TObj *atm = object("ATM", {100, 68});
    TObj *bank = object("Bank", {300, 68});
    ASSERT_NE(message(*atm, *bank, "Bank.withdraw", 150), nullptr);
    ASSERT_NE(message(*bank, *atm, "ATM.dispense", 250), nullptr);
    doc->UpdateActivationBars();
    // The loop below takes the first bar of each object, so each must have one before it starts.
    ASSERT_EQ(barsOf(*bank).size(), 1u);
    ASSERT_EQ(barsOf(*atm).size(), 1u);

    // The window has to be drawn with the new bars before its image is taken, and the copy keeps
    // that image whatever is drawn afterwards.
    view->ForceRedraw();
    const QImage window = view->Image().picture().copy();
    std::string title;
    // Fills both results that are read next: the picture in the clipboard form and the document on
    // the private clipboard.
    doc->PrepareDiagramPicture(title);
    const QImage picture = form->Picture().picture().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(picture.isNull());
    TMultiDoc *clip = PrivateClipboardDocument();
    ASSERT_NE(clip, nullptr);

    // Where each object went in the picture: its copy's place plus the margin.
    for (const TObj *original : {atm, bank}) {
        const TObj *copied = nullptr;
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(*clip, walk, shape))
            if (shape->Typ == kObjType && shape->EntryName() == original->EntryName())
                copied = static_cast<const TObj *>(shape);
        ASSERT_NE(copied, nullptr) << original->EntryName();
        EXPECT_EQ(barsOf(*copied).size(), barsOf(*original).size()) << original->EntryName();
        // An object at X 100 whose copy stands at X 20 appears at pixel 28 with a margin of 8, so
        // dx is 20 + 8 - 100 = -72, and an area of the window shifted by -72 covers the same part
        // of the object in the picture.
        const int dx = copied->fPos.X + PictureMargin.X - original->fPos.X;
        const int dy = copied->fPos.Y + PictureMargin.Y - original->fPos.Y;
        // The area tested leaves out two rows at each end of the bar: for Top 150 and Bottom 190
        // it covers rows 152 to 188.
        const SRect bar = barsOf(*original).front();
        // The bar, inside its frame, as the window fills it.
        const QRect inWindow(bar.Left, bar.Top + 2, bar.Right - bar.Left + 1, bar.Bottom - bar.Top - 3);
        // Without this check the next one would also hold for two blank areas.
        EXPECT_GT(ink(window, inWindow), 0) << original->EntryName();
        EXPECT_EQ(ink(picture, inWindow.translated(dx, dy)), ink(window, inWindow)) << original->EntryName();
        // The lifeline between the object and its bar, and below the bar.
        const QRect above(original->fPos.X, original->fBodyRect.Bottom + 2, 1,
                          bar.Top - original->fBodyRect.Bottom - 4);
        // The area is a single pixel column at the object's centre. With the body ending at 104
        // and the bar starting at 150 it covers rows 106 to 147, clear of both frames.
        EXPECT_GT(ink(window, above), 0) << original->EntryName();
        EXPECT_EQ(ink(picture, above.translated(dx, dy)), ink(window, above)) << original->EntryName();
    }
}

TEST_F(ObjectPictureTest, ADuplicatedSequenceDiagramKeepsItsAutomaticActivationBars)
{
    make(ObjectView::Sequence);
    doc->SetAutoBars(doc->CurrentLevel, true);
    TObj *atm = object("ATM", {100, 68});
    TObj *bank = object("Bank", {300, 68});
    ASSERT_NE(message(*atm, *bank, "Bank.withdraw", 150), nullptr);
    doc->UpdateActivationBars();
    // Taken as values before the duplication, because the window and the document's current level
    // move to the copy afterwards.
    const std::vector<SRect> original = barsOf(*bank);
    ASSERT_EQ(original.size(), 1u);
    const std::int16_t first = doc->CurrentLevel;

    view->DuplicateDiagram();
    // The window shows the copy.
    ASSERT_NE(doc->CurrentLevel, first);
    ASSERT_NE(doc->UsedDiagram(doc->CurrentLevel), nullptr);
    // The setting is checked as well as the bars: rectangles merely carried over would look right
    // until the next message is moved.
    EXPECT_TRUE(doc->AutoBarsOn(doc->CurrentLevel));
    const TObj *copied = nullptr;
    for (TDgmShape *shape : shapesOf(kObjType))
        if (shape->EntryName() == "Bank")
            copied = static_cast<const TObj *>(shape);
    ASSERT_NE(copied, nullptr);
    const std::vector<SRect> bars = barsOf(*copied);
    ASSERT_EQ(bars.size(), 1u);
    // Written as lists of numbers so that a failure prints the coordinates. The copy is expected
    // at the very same place as the original.
    EXPECT_EQ(std::vector<int>({bars[0].Left, bars[0].Top, bars[0].Right, bars[0].Bottom}),
              std::vector<int>({original[0].Left, original[0].Top, original[0].Right, original[0].Bottom}));
}

TEST_F(ObjectPictureTest, ACoupleFollowsItsMessageWhenCollapseObjectsMovesTheMessagesEnd)
{
    make(ObjectView::Communication);
    TObj *clerk = object("Clerk", {100, 300});
    TObj *account = object("Account", {400, 300});
    // No message reaches this object. It is collapsed together with the account so that the shape
    // replacing them need not stand where the account stood.
    TObj *ledger = object("Ledger", {400, 450});
    TObjConnect *link = message(*clerk, *account, "post", 300);
    ASSERT_NE(link, nullptr);
    std::unique_ptr<TDgmShape> made = CloneShapeOfType(kCoupleType);
    made->SetEntryName("Account.Deposit");
    made->fMethod = doc->Method;
    auto *couple = static_cast<TCouple *>(made.get());
    couple->fDataType = 4;
    couple->fCoupleType = 4;
    // The tie is kept on both sides: the couple names its message here, and the message lists the
    // couple once that has been added.
    couple->fLinkID = link->fIdentifier;
    couple->SetRelativeLinkPos(0.5);
    ASSERT_TRUE(doc->AddShapeToDiagram(made, true));
    AddToIDlst(link->fCoupleLst, couple->fIdentifier, true);
    doc->PositionCouple(*couple);
    const SPoint before = couple->fPos;

    // Stands in for the properties dialog of the new subdiagram shape: it names the shape, gives
    // it a child diagram under the current one and returns true as an accepted dialog would.
    SetSubdiagramPropertiesRunner([this](TMultiCmd &, TDgmShape &shape) {
        auto &page = static_cast<TExplodeNode &>(shape);
        shape.SetEntryName("Books");
        page.fChildDgm = doc->AddDiagram(doc->CurrentLevel, "Books", 1);
        page.fExplosionType = doc->itsExplosionType;
        return true;
    });
    // The selection decides what is collapsed, so it must hold just the two objects and not
    // something selected earlier.
    view->DeselectAll();
    view->SelectShape(*account, true);
    view->SelectShape(*ledger, true);
    TDgmCollapseCommand(kCollapseCommand, view.get()).Doit();
    ASSERT_EQ(LastError, 0);

    // The message now ends at the new subdiagram shape, further from the clerk, and its couple
    // sits where placing it on the message puts it.
    ASSERT_EQ(shapesOf(kPageShapeType).size(), 1u);
    ASSERT_EQ(link->fNode2ID, shapesOf(kPageShapeType).front()->fIdentifier);
    const SPoint after = couple->fPos;
    // Proves that the couple moved at all. Placing it again then has to leave it where it is,
    // which shows that the command itself had already put it at its right place on the changed
    // message.
    EXPECT_NE(std::vector<int>({after.X, after.Y}), std::vector<int>({before.X, before.Y}));
    doc->PositionCouple(*couple);
    EXPECT_EQ(std::vector<int>({after.X, after.Y}), std::vector<int>({couple->fPos.X, couple->fPos.Y}));
}

} // namespace objectpicturetest
