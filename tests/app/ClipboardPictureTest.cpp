/*
 * Checks the path from a copied view to the picture on the system clipboard, and the way back from
 * the system clipboard into the clipboard window and into exported files. Most tests run in a
 * fixture that owns an application object and a clipboard window and hands a view to SetClipboard,
 * then looks at the window, the system clipboard and the global options. The rest cover showing
 * and hiding the tool windows, the place of the glossary dialog, the numbering of the built-in
 * icons and the files that hold copied diagrams. Nearly everything under test keeps its state in
 * globals, so each test sets what it needs and puts it back.
 */
#include "AppTestSupport.h"

#include "app/clipboard/PrivateClipboard.h"
#include "app/clipboard/TClipboardForm.h"
#include "app/core/BuiltInIcons.h"
#include "app/options/AppOptions.h"
#include "app/services/DiagramDocumentApi.h"
#include "app/services/RequirementServices.h"
#include "app/services/ToolWindowServices.h"
#include "app/toolwindows/ToolWindowCommands.h"
#include "app/core/ToolWindows.h"
#include "runtime/files/Folders.h"
#include "runtime/dialogs/FilePickers.h"
#include "runtime/draw/DrawingState.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTextEdit>

#include <functional>
#include <map>
#include <stdexcept>
#include <tuple>

namespace {

using apptest::BoxRecorder;
using apptest::ResetFramework;

// A view that paints a black frame round the whole drawing, so the picture's content is known.
class FrameView : public TView {
public:
    // fSize is the extent of the drawing in view units; the expected picture sizes are worked out
    // from it.
    FrameView(TDocument *document, SPoint size) : TView(document, nullptr) { fSize = size; }
    void Draw() override
    {
        ++draws;
        // The frame covers the full extent from the origin, so the outermost dark pixels of a
        // finished picture show exactly where the drawing begins and ends.
        FrameRectZoomed(SRect{0, 0, fSize.X, fSize.Y});
    }
    // Lets a test tell a copy that was drawn exactly once from one that was kept without being
    // drawn.
    int draws = 0;
};

// Gives each test a clipboard window registered in the global ClipboardWindow, fixed picture
// options and a program that counts as active. The form is a raw pointer owned by the fixture.
class ClipboardPicture : public ::testing::Test {
protected:
    // The framework is reset first and the options are filled with plain defaults, so values left
    // by an earlier test cannot change a picture size.
    void SetUp() override
    {
        ResetFramework();
        InitDrawingState();
        CreateAppOptions();
        *AppOptions = AppOptionsRecType{};
        // Screen and clipboard resolution are equal here, which makes one view unit one pixel.
        // With the margin of 8 on both sides a 60 x 30 view becomes a 76 x 46 picture; a test that
        // sets ClipboardDPI to 384 gets 384 / 96 = 4 pixels a unit.
        ScreenPixelsPerInch = 96;
        AppOptions->ClipboardDPI = 96;
        CopyPictureToClipboard = true;
        PaperSizedPicture = false;
        PictureMargin = SPoint{8, 8};
        // RefreshClipboardWindow does nothing while the program is inactive, and a test run has no
        // active window to rely on, so the answer is fixed.
        SetApplicationActiveQuery([] { return true; });
        form = new TClipboardForm;
        ClipboardWindow = form;
        // Option writes are counted instead of carried out, so a test can see that a changed
        // resolution is saved once.
        Hooks.WriteOptions.Replace([this] { ++optionWrites; });
    }
    // The private clipboard is dropped while the form still exists, and the global pointer is
    // cleared right after the form is deleted so that it does not dangle into the next test.
    void TearDown() override
    {
        DropPrivateClipboard();
        delete form;
        ClipboardWindow = nullptr;
        SetApplicationActiveQuery({});
        SetFileDialogHandler({});
        AppOptions.reset();
        ResetFramework();
    }
    // Runs a whole copy: document and view are linked both ways and marked for the clipboard
    // before SetClipboard sees them. The document kind stays MDFD whatever type is passed, so a
    // test that varies the type varies only the kind recorded for the clipboard. The caller must
    // not delete the returned view.
    FrameView *copy(SPoint size, const std::string &type = "MDFD")
    {
        auto *document = new apptest::ScriptedDocument("MDFD");
        document->fForClipboard = true;
        auto *view = new FrameView(document, size);
        document->fView = view;
        app.SetClipboard(view, type); // ResetFramework clears the global App
        return view;
    }

    TApp app;
    TClipboardForm *form = nullptr;
    int optionWrites = 0;
};

// The size is (extent + 2 x margin) x scale x zoom on each axis; a paper-sized picture leaves the
// margin out. For 500 wide at scale 4 that is 516 x 4 = 2064, or 2000 with paper size, and 516 x
// 0.5 = 258 at half zoom.
TEST(ClipboardPictureSize, FollowsResolutionMarginZoomAndPaperSize)
{
    struct Case {
        SPoint clip;
        int scale;
        float zoom;
        bool paper;
        QSize expected;
    };
    const Case cases[] = {
        {{500, 300}, 4, 1.0f, false, {4 * 516, 4 * 316}},
        {{500, 300}, 4, 1.0f, true, {2000, 1200}},
        {{500, 300}, 1, 1.0f, false, {516, 316}},
        {{500, 300}, 1, 0.5f, false, {258, 158}},
        // 101 x 0.5 = 50.5 and 103 x 0.5 = 51.5: halves go to the even neighbour.
        {{101, 103}, 1, 0.5f, true, {50, 52}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ClipboardPictureSize(c.clip, c.scale, c.scale, c.zoom, SPoint{8, 8}, c.paper), c.expected)
            << c.clip.X << "x" << c.clip.Y << " scale " << c.scale;
    // The limit rejects a single very long side even with few pixels, a square of 400 million
    // pixels, and a side of zero, which would be no picture at all.
    EXPECT_TRUE(PictureSizeFits({2064, 1264}));
    EXPECT_FALSE(PictureSizeFits({40000, 10}));
    EXPECT_FALSE(PictureSizeFits({20000, 20000}));
    EXPECT_FALSE(PictureSizeFits({0, 10}));
}

// At 384 dots an inch each unit takes four pixels, so the picture measures 516 x 4 by 316 x 4 and
// the margin is 8 x 4 = 32 pixels wide.
TEST_F(ClipboardPicture, CopyDrawsAtTheConfiguredResolutionAndPutsThePictureOnTheSystemClipboard)
{
    AppOptions->ClipboardDPI = 384;
    FrameView *view = copy(SPoint{500, 300});
    EXPECT_EQ(view->draws, 1);
    const QImage picture = form->Picture().picture();
    ASSERT_EQ(picture.size(), QSize(2064, 1264));
    // QImage stores whole dots per metre, so 384 dpi becomes about 15118 and converts back to
    // 383.997; rounding is needed before the comparison.
    EXPECT_EQ(std::lround(picture.dotsPerMeterX() * 0.0254), 384);
    // The frame's corner at (0, 0) lands one margin (8 units, four pixels a unit) in from the
    // picture's corner, and the margin is as wide on the right and at the bottom.
    EXPECT_EQ(picture.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(picture.pixel(32, 32) & 0xFFFFFF, 0u);
    // A point well inside the frame is still white, which shows that only the outline was painted.
    // The mask drops the alpha byte, so only the colour is compared.
    EXPECT_EQ(picture.pixel(1000, 600) & 0xFFFFFF, 0xFFFFFFu);
    // Collects the bounding box of everything that is not white. It starts as a null rectangle, so
    // the first dark pixel becomes the box and later ones widen it.
    QRect drawn;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if ((picture.pixel(x, y) & 0xFFFFFF) != 0xFFFFFFu)
                drawn |= QRect(x, y, 1, 1);
    EXPECT_EQ(drawn.left(), 32);
    EXPECT_EQ(drawn.top(), 32);
    // QRect::right() is the last column inside the box, hence the extra 1: 2064 - 1 - 2031 = 32
    // blank columns, the same as on the left.
    EXPECT_EQ(picture.width() - 1 - drawn.right(), drawn.left());
    EXPECT_EQ(picture.height() - 1 - drawn.bottom(), drawn.top());
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(2064, 1264));
    // The text box and the picture share the window, so the text box has to give way once a
    // picture is shown.
    EXPECT_TRUE(form->Memo->isHidden());
    EXPECT_FALSE(Printing) << "the drawing state is put back";
    // The picture fitted, so the chosen resolution is left as it was; only a picture that is too
    // large lowers it.
    EXPECT_EQ(AppOptions->ClipboardDPI, 384);
}

// Covers both steps of the fallback: a copy that fits once the resolution drops to that of the
// screen, then one that does not fit even there.
TEST_F(ClipboardPicture, TooLargeAPictureFallsBackToScreenResolutionOnceAndKeepsIt)
{
    BoxRecorder boxes;
    AppOptions->ClipboardDPI = 96 * 8;
    AppOptions->PrinterFontSizeAdjustment = 3;
    std::int16_t adjustmentWritten = 0;
    // This replaces the fixture's handler, so it has to keep the count itself. It also samples the
    // font adjustment at the moment of writing, because checking only afterwards would not show a
    // changed value going into the file.
    Hooks.WriteOptions.Replace([&] {
        ++optionWrites;
        adjustmentWritten = AppOptions->PrinterFontSizeAdjustment;
    });
    copy(SPoint{5000, 3000}); // 8 x 5016 = 40128 pixels: beyond what a picture may hold
    // Now one pixel a unit: 5000 + 16 by 3000 + 16.
    EXPECT_EQ(form->Picture().picture().size(), QSize(5016, 3016));
    EXPECT_EQ(AppOptions->ClipboardDPI, 96);
    EXPECT_EQ(optionWrites, 1);
    // The picture is drawn without the adjustment, but the file keeps the user's value.
    EXPECT_EQ(adjustmentWritten, 3);
    EXPECT_EQ(AppOptions->PrinterFontSizeAdjustment, 3);
    // The user is told once about the lowered resolution, and because the copy still succeeded no
    // error code is left behind.
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(boxes.seen[0].text.find("RESOLUTION CHANGED"), std::string::npos);
    EXPECT_EQ(LastError, 0);

    // Even at screen resolution this one cannot be made: the document is kept, nothing drawn.
    boxes.seen.clear();
    // The resolution is already 96 at this point, so the picture would need 32016 x 32016 pixels
    // and nothing lower is left to try.
    FrameView *huge = copy(SPoint{32000, 32000});
    EXPECT_EQ(huge->draws, 0);
    // The private clipboard still holds the view, so only the picture is lost and the diagram
    // itself stays copied.
    EXPECT_EQ(ClipboardView, huge);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(boxes.seen[0].text.find("CANNOT COPY BITMAP"), std::string::npos);
}

// A view whose drawing fails part way, after the picture's state is switched on.
class ThrowingView : public TView {
public:
    // Small enough that the picture itself can be made, so the copy gets as far as drawing before
    // it fails.
    ThrowingView(TDocument *document, SPoint size) : TView(document, nullptr) { fSize = size; }
    void Draw() override { throw std::runtime_error("figure failed"); }
};

// Making a picture switches the global target, scales and font adjustment for a while. An
// exception from Draw must pass through to the caller and still leave each of them as found.
TEST_F(ClipboardPicture, AViewThatThrowsLeavesTheDrawingStateAndAdjustmentsAsTheyWere)
{
    DrawingImage screen;
    screen.setPicture(QImage(8, 8, QImage::Format_RGB32));
    SetDrawingTarget(&screen);
    // Values the picture would not choose itself: its own scale would be 384 / 96 = 4, so finding
    // 6 and -20 afterwards proves that they were put back.
    PrintScaleX = PrintScaleY = 6;
    PrintOffsetX = -20;
    AppOptions->ClipboardDPI = 384;
    AppOptions->PrinterFontSizeAdjustment = 2;
    // The setter returns the value it replaces. That original is kept here and handed back at the
    // end.
    const std::int16_t drawingAdjustment = SetDrawingFontAdjustment(1);
    auto *document = new TDocument("MDFD");
    document->fForClipboard = true;
    auto *view = new ThrowingView(document, SPoint{50, 40});
    document->fView = view;
    EXPECT_THROW(app.SetClipboard(view, "MDFD"), std::runtime_error);
    EXPECT_FALSE(Printing);
    // The picture is drawn with the printing machinery, so the printer flags and the printer
    // canvas have to be switched off again as well as the target.
    EXPECT_FALSE(PrinterPrinting);
    EXPECT_EQ(PrinterCanvas, nullptr);
    EXPECT_EQ(DrawTarget, &screen);
    EXPECT_EQ(CurrentCanvas, &screen.canvas());
    EXPECT_EQ(PrintScaleX, 6);
    EXPECT_EQ(PrintScaleY, 6);
    EXPECT_EQ(PrintOffsetX, -20);
    EXPECT_EQ(AppOptions->PrinterFontSizeAdjustment, 2);
    // One call does two jobs: its result shows that the adjustment of 1 survived the exception,
    // and its argument restores the value from before the test.
    EXPECT_EQ(SetDrawingFontAdjustment(drawingAdjustment), 1);
    // The drawing state still refers to the local screen image, so it is set up afresh before that
    // image goes out of scope.
    InitDrawingState();
}

// A later copy replaces the kind of the earlier one, and the kind is compared as a whole: CLA does
// not match CLAS although it is a prefix.
TEST_F(ClipboardPicture, OnlyTheLastCopysKindIsOnTheClipboard)
{
    EXPECT_FALSE(app.GetClipboard("MDFD")) << "nothing copied since start";
    copy(SPoint{50, 40}, "MDFD");
    EXPECT_TRUE(app.GetClipboard("MDFD"));
    copy(SPoint{50, 40}, "CLAS");
    EXPECT_FALSE(app.GetClipboard("MDFD"));
    EXPECT_TRUE(app.GetClipboard("CLAS"));
    EXPECT_FALSE(app.GetClipboard("CLA"));
}

// With ClipboardAt100Scale on, the diagram is brought to full scale before its size is taken. Here
// full scale is 4 and the diagram starts at 2.
TEST_F(ClipboardPicture, AtOneHundredPercentTheDiagramIsRescaledFirst)
{
    std::int16_t scale = 2;
    apptest::Diagram.ScaleFactor.Replace([&](TDocument &) { return scale; });
    // Stands in for the diagram's own rescaling; it changes the variable that the ScaleFactor hook
    // reports and the zoom level together, so the two agree when the picture is measured.
    apptest::Diagram.SetScaleTo100.Replace([&](TDocument &) {
        scale = 4;
        SetZoomLevel(4);
    });
    apptest::Diagram.ClipSize.Replace([](TDocument &) { return SPoint{100, 50}; });
    SetZoomLevel(2);
    AppOptions->ClipboardAt100Scale = true;
    // The view's own size is deliberately tiny. The result of 100 + 16 by 50 + 16 can come only
    // from ClipSize; the view's size would have given 17 x 17.
    copy(SPoint{1, 1});
    EXPECT_EQ(scale, 4);
    EXPECT_EQ(form->Picture().picture().size(), QSize(116, 66));
}

// Each export opens one file dialog, so the entries of asked follow the order of the Generate
// calls and are addressed by index below.
TEST_F(ClipboardPicture, ExportProposesTheTitleAndAsksBeforeReplacing)
{
    copy(SPoint{60, 30});
    QTemporaryDir dir;
    std::vector<FileDialogRequest> asked;
    // The dialog handler captures this by reference, so changing it later changes what the
    // simulated user picks.
    QString answer = dir.filePath("Context.GIF");
    SetFileDialogHandler([&](const FileDialogRequest &r) {
        asked.push_back(r);
        return QStringList{answer};
    });
    BoxRecorder boxes;
    GenerateGif("Context");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].fileName, "Context.GIF");
    EXPECT_EQ(asked[0].filter, "GIF Files (*.GIF)|*.GIF");
    // Reads the size from the written file, which shows that a real picture reached the disk: 60 +
    // 16 by 30 + 16.
    EXPECT_EQ(QImageReader(answer).size(), QSize(76, 46));
    EXPECT_TRUE(boxes.seen.empty());

    // Existing file, answered No: left alone.
    const qint64 before = QFileInfo(answer).size();
    boxes.answers.push_back(BoxAnswer::No);
    GenerateBMP({});
    answer = dir.filePath("Context.GIF");
    GenerateGif({});
    // Without a title the proposed name falls back to Diagram, with the extension of the chosen
    // format.
    EXPECT_EQ(asked[1].fileName, "Diagram.BMP");
    EXPECT_EQ(asked[2].fileName, "Diagram.GIF");
    ASSERT_FALSE(boxes.seen.empty());
    EXPECT_NE(boxes.seen.back().text.find("Replace existing file, Context.GIF?"), std::string::npos);
    // The size on disk is compared with the one taken before, as a sign that the refused export
    // did not rewrite the file.
    EXPECT_EQ(QFileInfo(answer).size(), before);

    // The first argument selects the format: true proposes an EMF file, false a WMF file.
    GenerateEMF(true, "Level 1");
    GenerateEMF(false, {});
    EXPECT_EQ(asked[3].fileName, "Level 1.EMF");
    EXPECT_EQ(asked[4].fileName, "Diagram.WMF");
    EXPECT_EQ(asked[4].filter, "WMF Files (*.WMF)|*.WMF");
}

// Nothing is copied inside the program here, so the exports have to take their picture from the
// system clipboard.
TEST_F(ClipboardPicture, ExportWritesThePictureAnotherProgramPutOnTheClipboard)
{
    QImage outside(200, 120, QImage::Format_RGB32);
    outside.fill(QColor(200, 0, 0));
    // The left half is blue and the right half red, so a mirrored picture or swapped colour
    // channels would both show up in the samples.
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 120; ++y)
            outside.setPixelColor(x, y, QColor(0, 0, 200));
    QGuiApplication::clipboard()->setImage(outside);
    QTemporaryDir dir;
    for (const auto &[name, make] :
         std::vector<std::pair<QString, std::function<void()>>>{{"Out.BMP", [] { GenerateBMP({}); }},
                                                                {"Out.JPG", [] { GenerateJPEG({}); }}}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = dir.filePath(name);
        SetFileDialogHandler([&](const FileDialogRequest &) { return QStringList{path}; });
        make();
        const QImage written(path);
        ASSERT_EQ(written.size(), QSize(200, 120));
        // Both samples lie far from the seam at column 100, where JPEG compression blends the
        // colours. Since JPEG is lossy, the checks use wide limits instead of exact values.
        const QColor left = written.pixelColor(20, 60), right = written.pixelColor(180, 60);
        EXPECT_LT(left.red(), 40);
        EXPECT_GT(left.blue(), 160);
        EXPECT_GT(right.red(), 160);
        EXPECT_LT(right.blue(), 40);
    }
}

// Walks one window through text, a private copy, outside text, an outside picture and an empty
// clipboard, and checks each time that the text box is visible only when there is text to show.
TEST_F(ClipboardPicture, SwitchingBackShowsWhatTheClipboardHoldsNow)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("first"));
    RefreshClipboardWindow();
    ASSERT_EQ(form->Memo->toPlainText(), "first");

    // Another program's copy, whether or not the change was signalled.
    copy(SPoint{20, 20});
    QGuiApplication::clipboard()->setText(QStringLiteral("second"));
    // No refresh runs between the new text and this call, so the activation alone has to notice
    // that the contents changed.
    ClipboardApplicationActivated();
    EXPECT_EQ(form->Memo->toPlainText(), "second");
    EXPECT_FALSE(form->Memo->isHidden());
    EXPECT_EQ(ClipboardView, nullptr) << "the private clipboard does not survive a switch";

    QImage outside(30, 40, QImage::Format_RGB32);
    outside.fill(Qt::green);
    QGuiApplication::clipboard()->setImage(outside);
    // Copied while the program is active: the next tick shows it.
    RefreshClipboardWindow();
    EXPECT_TRUE(form->Memo->isHidden());
    EXPECT_EQ(form->Picture().picture().size(), QSize(30, 40));
    // Activation with an unchanged picture on the clipboard must keep showing it and not blank the
    // window.
    ClipboardApplicationActivated();
    EXPECT_TRUE(form->Memo->isHidden());
    EXPECT_EQ(form->Picture().picture().size(), QSize(30, 40));

    QGuiApplication::clipboard()->clear();
    ClipboardApplicationActivated();
    EXPECT_TRUE(form->Memo->isHidden());
    // An emptied clipboard leaves a blank white picture, not the green one shown before.
    EXPECT_EQ(form->Picture().picture().pixelColor(5, 5), QColor(Qt::white));
}

// Follows the periodic refresh: it takes new outside text, ignores what it has already taken, and
// does nothing while the program is inactive.
TEST_F(ClipboardPicture, WindowTakesOutsideTextOnceAndDropsThePrivateClipboard)
{
    copy(SPoint{20, 20});
    QGuiApplication::clipboard()->setText(QStringLiteral("Order\nCustomer"));
    RefreshClipboardWindow();
    EXPECT_EQ(form->Memo->toPlainText(), "Order\nCustomer");
    EXPECT_FALSE(form->Memo->isHidden());
    EXPECT_EQ(form->Memo->document()->defaultFont().family(), "Courier New");
    // Outside text is newer than the private copy, so the private copy is given up; otherwise a
    // paste would bring back the older diagram.
    EXPECT_EQ(ClipboardView, nullptr);

    // Unchanged clipboard: nothing is read or reloaded.
    form->Memo->setPlainText(QStringLiteral("edited here"));
    // The edit made in the window serves as a marker: a reload would overwrite it with the
    // clipboard text.
    RefreshClipboardWindow();
    EXPECT_EQ(form->Memo->toPlainText(), "edited here");

    // The same text apart from a final line break is not reloaded either.
    form->Memo->setPlainText(QStringLiteral("Line\n"));
    QGuiApplication::clipboard()->setText(QStringLiteral("Line"));
    // False means nothing was loaded. The trailing line break in the window survives, which the
    // last check of this test relies on.
    EXPECT_FALSE(form->RefreshFromClipboard());

    // Inactive program: no refresh.
    SetApplicationActiveQuery([] { return false; });
    QGuiApplication::clipboard()->setText(QStringLiteral("later"));
    RefreshClipboardWindow();
    EXPECT_EQ(form->Memo->toPlainText(), "Line\n");
}

// The window holds at most 1000000 characters. The text is 16 longer, so the cut falls exactly
// before the tail.
TEST_F(ClipboardPicture, ATextLongerThanTheWindowHoldsStaysWholeOnTheClipboard)
{
    const QString text = QString(1000000, QLatin1Char('a')) + QStringLiteral("tail of the text");
    QGuiApplication::clipboard()->setText(text);
    EXPECT_TRUE(form->RefreshFromClipboard());
    EXPECT_EQ(form->Memo->toPlainText().size(), 1000000);
    // Compared with == inside EXPECT_TRUE so that a failure does not print a million characters.
    EXPECT_TRUE(QGuiApplication::clipboard()->text() == text) << "the window shows a part, the clipboard keeps all";
    // Nothing to reload on the next tick: the window already shows what it can of this text.
    EXPECT_FALSE(form->RefreshFromClipboard());
}

// The same command shows and hides the window in turn. While shown it is a child inside the main
// window; hidden, it has no such parent, and the test deletes it itself.
TEST(ToolWindows, ToggleBetweenChildOfTheMainWindowAndHiddenOwnWindow)
{
    ResetFramework();
    TFrameForm frame;
    ASSERT_TRUE(App);
    auto *team = new QWidget;
    TeamWindow = team;
    int buttons = 0;
    // The buttons are set up when the window is shown, and the count is checked before it is
    // hidden again.
    ToolWindowHooks.SetTeamButtons.Replace([&] { ++buttons; });
    DoTeamWindow();
    EXPECT_TRUE(ToolWindowVisible(team));
    EXPECT_FALSE(team->isWindow()) << "shown as a child of the main window";
    EXPECT_EQ(buttons, 1);
    DoTeamWindow();
    EXPECT_FALSE(ToolWindowVisible(team));
    EXPECT_TRUE(team->isWindow());
    delete team;
    TeamWindow = nullptr;
    ResetFramework();
}

// Window > Team places the window in the middle of the main window's document area; where the
// area is too small its left and top edges stay in view, with the buttons on them.
TEST(ToolWindows, TheTeamWindowOpensCentredOnTheMainWindow)
{
    ResetFramework();
    TFrameForm frame;
    ToolWindowHooks.SetTeamButtons.Replace([] {});
    auto *team = new QWidget;
    // The width of 768 decides the two cases below: it fits a main window 1500 wide but not one
    // 600 wide.
    team->resize(768, 359);
    TeamWindow = team;
    for (const QSize size : {QSize(1500, 1000), QSize(600, 400)}) {
        SCOPED_TRACE(size.width());
        frame.resize(size);
        frame.show();
        // The new frame size reaches the document area only through events, so they are processed
        // before anything is measured.
        QApplication::processEvents();
        DoTeamWindow();
        auto *sub = qobject_cast<QMdiSubWindow *>(team->parentWidget());
        ASSERT_NE(sub, nullptr);
        const QRect room = frame.MdiArea()->viewport()->rect();
        const QRect placed = sub->frameGeometry();
        // Chooses the expectation from the measured sizes, since frame borders and menus take an
        // amount of room that differs between platforms.
        if (room.width() >= placed.width() && room.height() >= placed.height()) {
            EXPECT_NEAR(placed.center().x(), room.center().x(), 2);
            EXPECT_NEAR(placed.center().y(), room.center().y(), 2);
            EXPECT_TRUE(room.contains(placed));
        } else {
            EXPECT_EQ(placed.topLeft(), room.topLeft());
        }
        // Hides the window again, so the next size starts with a fresh showing and a newly
        // computed place.
        DoTeamWindow();
        EXPECT_FALSE(ToolWindowVisible(team));
    }
    delete team;
    TeamWindow = nullptr;
    frame.hide();
    ResetFramework();
}

// The frame's first activation makes the tool windows a project reopens by name; the requirement
// matrix and the global search are offered at once but made only when first shown, once.
TEST_F(ClipboardPicture, TheMatrixAndSearchWindowsAreMadeWhenFirstShown)
{
    QWidget frame;
    std::map<ToolWindowKind, int> made;
    // Builds a counting factory for one kind. The kind is captured by value because the parameter
    // is gone by the time the factory runs, while the counter is shared by reference.
    const auto maker = [&made](ToolWindowKind kind) {
        return [&made, kind](QWidget *owner) -> QWidget * {
            ++made[kind];
            return new QWidget(owner);
        };
    };
    for (auto [slot, kind] : {std::pair{&ToolWindowHooks.MakeTeamWindow, ToolWindowKind::Team},
                              std::pair{&ToolWindowHooks.MakeMatrixWindow, ToolWindowKind::Matrix},
                              std::pair{&ToolWindowHooks.MakeScrapbookWindow, ToolWindowKind::Scrapbook},
                              std::pair{&ToolWindowHooks.MakeGlobalSearchWindow, ToolWindowKind::GlobalSearch}})
        slot->Replace(maker(kind));
    SetToolWindowOwner(&frame);
    // This has to be checked before made[...] is used anywhere, because reading a std::map that
    // way inserts an entry.
    EXPECT_TRUE(made.empty()) << "the frame's first activation makes none of them";
    for (QPointer<QWidget> *window : {&TeamWindow, &MatrixWindow, &ScrapbookWindow, &GlobalSearchWindow})
        EXPECT_EQ(*window, nullptr);
    for (const ToolWindowKind kind :
         {ToolWindowKind::Team, ToolWindowKind::Matrix, ToolWindowKind::Scrapbook, ToolWindowKind::GlobalSearch})
        EXPECT_TRUE(ToolWindowOffered(kind)) << int(kind);

    // Shown from the Window menu, each is made once.
    ToolWindowHooks.SetTeamButtons.Replace([] {});
    for (const auto &[show, window, kind] :
         {std::tuple{&DoTeamWindow, &TeamWindow, ToolWindowKind::Team},
          std::tuple{&DoPictureWindow, &ScrapbookWindow, ToolWindowKind::Scrapbook}}) {
        // The first call makes and shows the window, the second only hides it, so the count stays
        // at one.
        for (const bool shown : {true, false}) {
            show();
            ASSERT_NE(*window, nullptr) << int(kind);
            EXPECT_EQ(ToolWindowVisible(*window), shown) << int(kind);
        }
        EXPECT_EQ(made[kind], 1) << int(kind);
        // Asking for a window that exists returns that same window and does not make a second one.
        EXPECT_EQ(MakeToolWindow(kind), *window) << int(kind);
    }

    // Asked for without a requirement document, the matrix is not made.
    DoRequirementMatrixWindow();
    EXPECT_EQ(MatrixWindow, nullptr);
    RequirementHooks.RequirementDocIsCurrent.Replace([] { return true; });
    ToolWindowHooks.InitMatrixWindow.Replace([] {});
    ToolWindowHooks.ClearMatrixDocument.Replace([] {});
    // The matrix also needs a script folder that exists, so an empty temporary one is supplied.
    QTemporaryDir scripts;
    AppOptions->ScriptPath = scripts.path().toStdString();
    // Three calls show, hide and show again; the final count proves that the second showing reuses
    // the hidden window.
    for (const bool shown : {true, false, true}) {
        DoRequirementMatrixWindow();
        ASSERT_NE(MatrixWindow, nullptr);
        EXPECT_EQ(ToolWindowVisible(MatrixWindow), shown);
    }
    EXPECT_EQ(made[ToolWindowKind::Matrix], 1);

    QWidget *search = MakeToolWindow(ToolWindowKind::GlobalSearch);
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->parentWidget(), &frame) << "it belongs to the frame, as the others do";
    EXPECT_EQ(MakeToolWindow(ToolWindowKind::GlobalSearch), search);
    EXPECT_EQ(made[ToolWindowKind::GlobalSearch], 1);
    EXPECT_FALSE(search->isVisible()) << "made hidden";

    // MatrixWindow is a QPointer and becomes null by itself on deletion, so the later request
    // finds neither a window nor a way to make one.
    delete MatrixWindow.data();
    ToolWindowHooks.MakeMatrixWindow = {};
    EXPECT_FALSE(ToolWindowOffered(ToolWindowKind::Matrix)) << "nothing to make it with";
    EXPECT_EQ(MakeToolWindow(ToolWindowKind::Matrix), nullptr);
    LastError = 0;
}

// Two conditions guard the matrix: a current requirement document and an existing script folder.
// Without the document the command is silent; without the folder it shows a message.
TEST_F(ClipboardPicture, MatrixNeedsARequirementDocumentAndTheScriptFolder)
{
    BoxRecorder boxes;
    auto *matrix = new QWidget;
    MatrixWindow = matrix;
    int inits = 0, clears = 0;
    ToolWindowHooks.InitMatrixWindow.Replace([&] { ++inits; });
    ToolWindowHooks.ClearMatrixDocument.Replace([&] { ++clears; });
    DoRequirementMatrixWindow();
    EXPECT_FALSE(ToolWindowVisible(matrix)) << "no requirement document";
    RequirementHooks.RequirementDocIsCurrent.Replace([] { return true; });
    AppOptions->ScriptPath = "/no/such/scripts";
    DoRequirementMatrixWindow();
    EXPECT_FALSE(ToolWindowVisible(matrix));
    // Exactly one box after two refused attempts, so the first refusal showed none.
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(boxes.seen[0].text.find("NO FOLDER"), std::string::npos);
    QTemporaryDir scripts;
    AppOptions->ScriptPath = scripts.path().toStdString();
    DoRequirementMatrixWindow();
    EXPECT_TRUE(ToolWindowVisible(matrix));
    // Initialising belongs to showing the window and clearing its document to hiding it, once
    // each.
    EXPECT_EQ(inits, 1);
    DoRequirementMatrixWindow();
    EXPECT_FALSE(ToolWindowVisible(matrix));
    EXPECT_EQ(clears, 1);
    delete matrix;
    MatrixWindow = nullptr;
    LastError = 0;
}

// The remembered values come as top, left, width, height, while QRect takes left first: (50, 60)
// becomes x 60, y 50.
TEST(GlossaryDialogPlace, KeepsTheRememberedPlaceInsideTheDesktop)
{
    const QRect desktop(0, 0, 1000, 700);
    EXPECT_TRUE(GlossaryDialogPlace(0, 0, 0, 0, desktop).isNull()) << "first use: designed place";
    EXPECT_EQ(GlossaryDialogPlace(50, 60, 300, 200, desktop), QRect(60, 50, 300, 200));
    EXPECT_EQ(GlossaryDialogPlace(-20, -30, 300, 200, desktop), QRect(0, 0, 300, 200));
    // The two axes treat an overflow differently. On the right, 800 + 300 exceeds 1000, so the
    // left edge moves to 1000 - 300 = 700; at the bottom, 600 + 200 exceeds 700, so the top goes
    // to 0 and not to 500.
    EXPECT_EQ(GlossaryDialogPlace(600, 800, 300, 200, desktop), QRect(700, 0, 300, 200));
    // Wider than the desktop: its width, left at desktop width minus the remembered width.
    EXPECT_EQ(GlossaryDialogPlace(10, 0, 1200, 200, desktop), QRect(-200, 10, 1000, 200));
}

// Positions count from 1 and the icon numbers have gaps, so neither can be computed from the other
// by a fixed offset: position 7 is 1006, position 8 is 1008 and position 9 is 1017.
TEST(BuiltInIcons, NumbersPresenceAndOrder)
{
    EXPECT_EQ(CountBuiltInIcons(), 84);
    struct Case {
        std::int16_t n;
        std::int16_t number;
    };
    for (const Case c : {Case{1, 1000}, Case{7, 1006}, Case{8, 1008}, Case{9, 1017}, Case{16, 1100}, Case{84, 1168}}) {
        std::int16_t number = 0;
        ASSERT_TRUE(GetNthBuiltInIcon(c.n, number)) << c.n;
        EXPECT_EQ(number, c.number);
        // Looking an icon up by position and by number must give equal pictures.
        EXPECT_EQ(*GetNthBuiltInIcon(c.n, number), *GetBuiltInIcon(c.number));
    }
    // A position outside 1 to 84 returns nothing and leaves the output argument as the caller set
    // it.
    std::int16_t untouched = 77;
    EXPECT_FALSE(GetNthBuiltInIcon(0, untouched));
    EXPECT_FALSE(GetNthBuiltInIcon(85, untouched));
    EXPECT_EQ(untouched, 77);
    EXPECT_TRUE(GetBuiltInIcon(1170)) << "not offered, still drawn";
    EXPECT_FALSE(GetBuiltInIcon(999));
    EXPECT_FALSE(GetBuiltInIcon(1205));
    // Every icon is a picture of its own.
    for (std::int16_t a = kFirstBuiltInIcon; a < kLastBuiltInIcon; ++a)
        EXPECT_NE(*GetBuiltInIcon(a), *GetBuiltInIcon(std::int16_t(a + 1))) << a;
}

} // namespace

#include "app/clipboard/ClipboardDocFiles.h"

namespace {

// Each diagram kind has a fixed file name, but the names are not unique: MERD and CLAS share
// clipDoc.erd.
TEST(ClipboardDocFiles, OneFilePerDiagramKindBesideTheOptionFile)
{
    const struct {
        const char *type;
        const char *name;
    } cases[] = {{"MDFD", "clipDoc.dfd"}, {"DESD", "clipDoc.sc"},  {"MERD", "clipDoc.erd"}, {"CLAS", "clipDoc.erd"},
                 {"MSTD", "clipDoc.std"}, {"MTSK", "clipDoc.tsk"}, {"MOBJ", "clipDoc.obj"}, {"MFRM", "clipDoc.srn"}};
    for (const auto &c : cases) {
        const std::string path = ClipboardDocPath(c.type);
        // Guards the subtraction below, which would wrap round to a huge position if the path were
        // shorter than the name.
        ASSERT_GE(path.size(), std::string(c.name).size()) << c.type;
        EXPECT_EQ(path.substr(path.size() - std::string(c.name).size()), c.name) << c.type;
        EXPECT_EQ(QFileInfo(QString::fromStdString(path)).absolutePath(),
                  QFileInfo(QString::fromStdString(GetOptionFileName())).absolutePath());
    }
    // Kinds that are not kept in a file, and an empty kind, give an empty path, and the existence
    // check copes with that.
    for (const char *type : {"MDIC", "TDIC", "MRQT", "TEXT", ""}) {
        EXPECT_EQ(ClipboardDocPath(type), "") << type;
        EXPECT_FALSE(ClipboardDocExists(type)) << type;
    }
}

// A settings folder outside Windows-1252 would be spelt as another folder ("?ukasz"): the
// clipboard files are then not kept at all rather than written or deleted there.
TEST(ClipboardDocFiles, NoneWhereTheSettingsFolderHasNoWindows1252Spelling)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString config = tmp.path() + QStringLiteral("/\u0141ukasz \u6771\u4EAC/.config");
    ASSERT_TRUE(QDir().mkpath(config));
    // The value and whether it was set are kept apart, so a variable that was not set is removed
    // again and not left behind as an empty one.
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    const bool wasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    // Both results are taken while the changed folder is in force and judged only after the
    // environment is restored, so a failed check cannot leave it altered.
    const std::string path = ClipboardDocPath("MDFD");
    const bool exists = ClipboardDocExists("MDFD");
    if (wasSet)
        qputenv("XDG_CONFIG_HOME", previous);
    else
        qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(path, "");
    EXPECT_FALSE(exists);
    // With the old folder back the path is available again, so the refusal is not remembered.
    EXPECT_NE(ClipboardDocPath("MDFD"), "");
}

} // namespace
