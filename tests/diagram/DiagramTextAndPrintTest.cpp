// In-place text, the view's geometry helpers, couple placement, printing to PDF, and a text typed
// onto a diagram shown offscreen.

#include "ViewTestSupport.h"
#include "platform/Printing.h"

#include "app/options/AppOptions.h"
#include "app/printing/PrinterSetup.h"
#include "app/services/DiagramDocumentApi.h"
#include "app/services/PrintServices.h"
#include "diagram/model/CouplePlacement.h"
#include "shapes/lines/TLine.h"
#include "runtime/messages/MsgB.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPagedPaintDevice>
#include <QScrollBar>
#include <QTemporaryDir>

#include <cmath>
#include <functional>

using namespace viewtest;

namespace {

// Runs the event loop until `done` holds or two seconds pass.
bool waitFor(const std::function<bool()> &done)
{
    QElapsedTimer timer;
    timer.start();
    // One round handles events for at most about 20 ms, then the condition is asked again. It is
    // called many times, and once more after the loop, so it must have no side effects.
    while (!done() && timer.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Collects the text shapes of the current diagram in list order, so a line added later comes later
// in the result. The document keeps owning the shapes; the pointers go stale once an edit removes
// an empty line, so tests call this again after each change.
std::vector<TText *> texts(TMultiDoc &doc)
{
    std::vector<TText *> found;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    // The walk object holds the position between calls, so it has to be fresh for each pass over
    // the list.
    while (EachDiagramShapeDo(doc, walk, shape))
        if (auto *text = dynamic_cast<TText *>(shape))
            found.push_back(text);
    return found;
}

// Sends one key press per character with key code 0, since the line editor inserts the event's
// text and needs no code. sendEvent delivers at once and does not take the event over, so it can
// live on the stack.
void type(QWidget *target, const QString &text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
    }
}

// Sends a key known by its code alone, without text, as suits Return or an arrow. No release
// follows, so handlers that wait for one are not reached.
void pressKey(QWidget *target, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

} // namespace

class InPlaceText : public ViewFixture {
protected:
    void SetUp() override
    {
        // The base comes first because the steps after it build on its state: make creates the
        // document and view, here with 2 by 2 pages, and only then can the widget be attached to
        // that view.
        ViewFixture::SetUp();
        make("MDFD", 2, 2);
        widget = std::make_unique<DiagramWidget>();
        widget->resize(600, 400);
        view->AttachWidget(widget.get());
        view->ForceRedraw();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp, so the widget is gone before the base clears
        // up.
        widget.reset();
        ViewFixture::TearDown();
    }
    QLineEdit *editor() { return widget->TextEditor(); }

    std::unique_ptr<DiagramWidget> widget;
};

TEST_F(InPlaceText, ANewLineStartsOnTheSixByTwelveGrid)
{
    // The point is rounded down to the grid: 15 / 6 gives column 2, so Left is 12; 29 / 12 gives
    // row 2, so Top is 24. One line is 12 high and ends at 36.
    view->EditTextShapeAt(SPoint{15, 29});
    TDgmShape *shape = view->EditedTextShape();
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->fExtentRect.Left, 12);
    EXPECT_EQ(shape->fExtentRect.Top, 24);
    EXPECT_EQ(shape->fExtentRect.Bottom, 36);
    // This test does not show the widget, so isVisible would be false whatever the editor does.
    // isVisibleTo asks whether the editor would appear if its parent did.
    EXPECT_TRUE(editor()->isVisibleTo(widget.get()));
}

TEST_F(InPlaceText, EnterOnAnEmptyLineLeavesNoShape)
{
    // Editing puts an empty text shape into the document right away, which the count of 1
    // confirms. Ending the edit has to remove it again, or each stray click would leave an
    // invisible shape.
    view->EditTextShapeAt(SPoint{60, 60});
    ASSERT_EQ(texts(*doc).size(), 1u);
    view->EndTextEdit(true);
    EXPECT_TRUE(texts(*doc).empty());
    EXPECT_EQ(view->EditedTextShape(), nullptr);
    EXPECT_FALSE(editor()->isVisibleTo(widget.get()));
}

TEST_F(InPlaceText, ThreeCharactersMakeAShape21By12AndTheNextLineOpens)
{
    view->EditTextShapeAt(SPoint{60, 60});
    editor()->setText("abc");
    // Passing true stands for Enter: the text is stored and a new line opens below. Each character
    // is 7 wide, so "abc" makes 3 * 7 = 21, and the next line starts at 60 + 12 = 72.
    view->EndTextEdit(true);
    const std::vector<TText *> made = texts(*doc);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->Text(), "abc");
    EXPECT_EQ(made[0]->fExtentRect.Right - made[0]->fExtentRect.Left, 21);
    EXPECT_EQ(made[0]->fExtentRect.Bottom - made[0]->fExtentRect.Top, 12);
    // The next line, 12 pixels lower, is being edited.
    ASSERT_EQ(view->EditedTextShape(), made[1]);
    EXPECT_EQ(made[1]->fExtentRect.Top, made[0]->fExtentRect.Top + 12);
    // Passing false ends the edit without opening another line. The second line is still empty, so
    // it is removed and one shape remains.
    view->EndTextEdit(false);
    EXPECT_EQ(texts(*doc).size(), 1u);
}

TEST_F(InPlaceText, AClickJustOutsideATextReopensIt)
{
    view->EditTextShapeAt(SPoint{60, 60});
    editor()->setText("note");
    view->EndTextEdit(false);
    TText *text = texts(*doc).at(0);
    // A copy, because the click below is aimed from the old right edge. 3 pixels beyond it still
    // counts as a hit, so the same shape opens with its text and no second one is made.
    const SRect extent = text->fExtentRect;
    view->EditTextShapeAt(SPoint{static_cast<std::int16_t>(extent.Right + 3), extent.Top});
    EXPECT_EQ(view->EditedTextShape(), text);
    EXPECT_EQ(editor()->text(), QString("note"));
    EXPECT_EQ(texts(*doc).size(), 1u);
}

TEST_F(InPlaceText, LongTextIsCutAt255)
{
    view->EditTextShapeAt(SPoint{60, 60});
    // The line editor would cut the text at its own maximum length. Raising that lets all 300
    // characters through, so the 255 found afterwards is the limit applied when the text is
    // stored.
    editor()->setMaxLength(1000);
    editor()->setText(QString(300, QChar('x')));
    view->EndTextEdit(false);
    EXPECT_EQ(texts(*doc).at(0)->Text().size(), 255u);
}

TEST_F(InPlaceText, ScrollingToAShapeAlreadyInViewMovesNothing)
{
    widget->show();
    // The widget is 600 by 400. The first shape ends at 80,80 and is already in view at scroll
    // 0,0; the second starts at 900,1200 and can be seen only after scrolling.
    TDgmShape *near = addShape(7, SRect{40, 40, 80, 80});
    TDgmShape *far = addShape(7, SRect{900, 1200, 940, 1240});
    view->SetScrollPosition(QPoint(0, 0));
    view->ScrollToShape(near);
    EXPECT_EQ(view->ScrollPosition(), QPoint(0, 0));
    view->ScrollToShape(far);
    EXPECT_NE(view->ScrollPosition(), QPoint(0, 0));
    // Messages gathered so far are dropped so that exactly one, for the null shape, is counted.
    boxes.clear();
    view->ScrollToShape(nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Object not found."), std::string::npos);
}

TEST_F(InPlaceText, ShapesAreKeptInTheVisibleRect)
{
    widget->show();
    const SRect visible = view->GetVisibleRect();
    EXPECT_EQ(visible.Left, 0);
    EXPECT_EQ(visible.Top, 0);
    EXPECT_LE(visible.Right, 600);
    // A shape is moved as a whole, from Left -30 to 0. The rectangle further down is cut instead:
    // its left edge goes from -10 to 0 and its right edge from 5000 to the visible edge.
    TDgmShape *shape = addShape(7, SRect{-30, 10, 10, 50});
    view->MoveShapeIntoView(*shape);
    EXPECT_EQ(shape->fExtentRect.Left, 0);
    SRect rect{-10, -10, 5000, 20};
    view->ConstrainToVisible(rect, SPoint{20, 20});
    EXPECT_EQ(rect.Left, 0);
    EXPECT_EQ(rect.Right, visible.Right);
}

// What shows of the picture is the scroll area's whole viewport (the Table of Contents pane and the
// scroll bars lie outside it): a shape put down in its right part stays where it was put, with the
// pane shown or not.
TEST_F(InPlaceText, AShapePutInTheRightOfTheViewStaysThere)
{
    widget->show();
    const QSize shown = widget->viewport()->size();
    for (const bool contents : {true, false}) {
        SCOPED_TRACE(contents ? "contents shown" : "contents hidden");
        doc->ShowPackageList = contents;
        const SRect visible = view->GetVisibleRect();
        EXPECT_EQ(visible.Right - visible.Left, shown.width());
        EXPECT_EQ(visible.Bottom - visible.Top, shown.height());
        // The shape starts 60 before the right edge and is 40 wide, so it ends 20 inside. If the
        // visible rectangle left out the contents pane, MoveShapeIntoView would push the shape to
        // the left.
        const auto left = static_cast<std::int16_t>(shown.width() - 60);
        TDgmShape *shape = addShape(7, SRect{left, 10, static_cast<std::int16_t>(left + 40), 50});
        view->MoveShapeIntoView(*shape);
        EXPECT_EQ(shape->fExtentRect.Left, left);
    }
}

TEST_F(InPlaceText, OnlyACoupleStaysOnItsLinkWhenShapesAreKeptInView)
{
    widget->show();
    for (const std::int16_t type : {kCoupleType, kStoreType}) {
        TDgmShape *shape = addShape(type, SRect{-30, 10, 10, 50});
        view->MoveShapeIntoView(*shape);
        // A couple's place follows from its link, so moving it into view by itself would tear it
        // off: it stays at -30. The store has no such tie and goes to 0.
        EXPECT_EQ(shape->fExtentRect.Left, type == kCoupleType ? -30 : 0) << type;
    }
}

TEST_F(InPlaceText, TypingOntoTheDiagramOffscreen)
{
    widget->show();
    view->Tool = kTextTool;
    DiagramImageWidget *picture = widget->Picture();
    // The click falls in the grid cell starting at 120,60: 125 / 6 gives column 20 and 61 / 12
    // gives row 5. The first line is expected there and the second at 72.
    const QPointF at(125, 61);
    QMouseEvent press(QEvent::MouseButtonPress, at, picture->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(picture, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, picture->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(picture, &release);
    // The edit need not have begun when the release returns, so events are run until it has.
    // ASSERT matters here, since typing without an open editor would make the later checks
    // meaningless.
    ASSERT_TRUE(waitFor([this] { return view->EditedTextShape() != nullptr; }));
    ASSERT_TRUE(editor()->isVisible());

    type(editor(), "Hi there");
    pressKey(editor(), Qt::Key_Return);
    type(editor(), "two");
    pressKey(editor(), Qt::Key_Return);
    pressKey(editor(), Qt::Key_Return); // an empty line ends it

    // Two shapes for three Returns: the first two store a line and open the next, and the third
    // meets an empty line, which is removed and closes the editor.
    const std::vector<TText *> made = texts(*doc);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->Text(), "Hi there");
    EXPECT_EQ(made[1]->Text(), "two");
    EXPECT_EQ(made[0]->fExtentRect.Left, 120);
    EXPECT_EQ(made[0]->fExtentRect.Top, 60);
    EXPECT_EQ(made[1]->fExtentRect.Top, 72);
    EXPECT_FALSE(editor()->isVisible());
    EXPECT_EQ(view->EditedTextShape(), nullptr);

    // The text is in the picture.
    const QImage image = view->Image().picture();
    // The scan covers rows 60 to 83, which is both lines of 12 pixels, and columns 120 to 179. A
    // single pixel that is not white is enough, so the test does not depend on the exact font.
    bool ink = false;
    for (int y = 60; y < 84; ++y)
        for (int x = 120; x < 180; ++x)
            ink = ink || image.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_TRUE(ink);
}

// Couples ---------------------------------------------------------------------------------------------

TEST(CouplePlacement, ACoupleAtTheMiddleOfAVerticalLinkSitsNineBeside)
{
    // The link is 100 long, so position 0.5 puts the couple at Y 50. LeftRight chooses the side of
    // the line, and since both sides are tried the distance of 9 is compared without its sign. The
    // tolerance of 1 allows for rounding to whole pixels.
    const std::vector<SPoint> link{{100, 0}, {100, 100}};
    for (bool side : {false, true}) {
        CoupleGeometry c;
        c.RelativeLinkPos = 0.5f;
        c.LeftRight = side;
        PlaceCouple(c, link, 0, 10);
        EXPECT_NEAR(c.Pos.Y, 50, 1);
        EXPECT_NEAR(std::abs(c.Pos.X - 100), 9, 1) << side;
        EXPECT_EQ(c.CoupleRect.Right - c.CoupleRect.Left, 8);
        // The arrow runs along the link, 14 pixels from the couple.
        EXPECT_NEAR(std::abs(c.Tip.Y - c.Pos.Y), 14, 1);
        EXPECT_FALSE(c.Inverted);
    }
    // The same link drawn upwards: the segment is turned, the couple inverted.
    CoupleGeometry c;
    c.RelativeLinkPos = 0.5f;
    PlaceCouple(c, {{100, 100}, {100, 0}}, 0, 10);
    EXPECT_TRUE(c.Inverted);
    EXPECT_NEAR(c.Pos.Y, 50, 1);
}

TEST(CouplePlacement, SegmentsAndDirection)
{
    // The path is 100 + 100 = 200 long. Position 0.25 is 50 along it, halfway down the first
    // segment; 0.75 is 150 along, halfway through the second. 1.0 has to stay on the last segment,
    // and an empty path gives 0,0 instead of reading a missing point.
    const std::vector<SPoint> bent{{0, 0}, {0, 100}, {100, 100}};
    const LineSegmentAt first = GetLineSegmentAtPosition(bent, 0.25f);
    EXPECT_EQ(first.Start, (SPoint{0, 0}));
    EXPECT_EQ(first.End, (SPoint{0, 100}));
    EXPECT_NEAR(first.Fraction, 0.5f, 0.01f);
    const LineSegmentAt second = GetLineSegmentAtPosition(bent, 0.75f);
    EXPECT_EQ(second.Start, (SPoint{0, 100}));
    EXPECT_NEAR(second.Fraction, 0.5f, 0.01f);
    const LineSegmentAt end = GetLineSegmentAtPosition(bent, 1.0f);
    EXPECT_EQ(end.End, (SPoint{100, 100}));
    EXPECT_TRUE(GetLineSegmentAtPosition({}, 0.5f).Start == (SPoint{0, 0}));

    CoupleGeometry c;
    c.RelativeLinkPos = 0.5f;
    PlaceCouple(c, {{100, 0}, {100, 100}}, 0, 10);
    // Without points there is no link to compare with, and the answer is 1.
    EXPECT_EQ(CoupleDirection({}, c), 1);
    const std::int16_t before = CoupleDirection({{100, 0}, {100, 100}}, c);
    c.UpDown = !c.UpDown;
    // The couple has to be placed again after UpDown is flipped, because the placed geometry is
    // derived from the flag and would otherwise still be the old one.
    PlaceCouple(c, {{100, 0}, {100, 100}}, 0, 10);
    EXPECT_NE(CoupleDirection({{100, 0}, {100, 100}}, c), before);
}

// A bare couple for the document to place: it is a diagram shape and also offers its geometry
// through PlaceableCouple. It just stores what it is given, so a test can set the link beforehand
// and read back exactly what PositionCouple wrote.
class CoupleShape : public TDgmShape, public PlaceableCouple {
public:
    CoupleGeometry GetCoupleGeometry() const override { return geometry; }
    void SetCoupleGeometry(const CoupleGeometry &g) override { geometry = g; }
    CoupleGeometry geometry;
};

TEST_F(ViewFixture, PositionCoupleNeedsItsLine)
{
    make("DESD");
    auto couple = std::make_unique<CoupleShape>();
    couple->IShape(SRect{0, 0, 8, 8});
    couple->Typ = 4;
    // The raw pointer is kept because the document takes the shape over. The move into a base
    // unique_ptr below is needed as well: AddShapeToDiagram takes a reference to that exact type,
    // and a pointer to the derived class would not bind to it.
    CoupleShape *raw = couple.get();
    std::unique_ptr<TDgmShape> asShape = std::move(couple);
    ASSERT_TRUE(doc->AddShapeToDiagram(asShape, true));
    LastError = 0;
    doc->PositionCouple(*raw);
    // LinkID has not been set to a line yet, so there is nothing to place the couple on, and error
    // 2008 is given.
    EXPECT_EQ(LastError, 2008);

    TDgmShape *link = addShape(8, SRect{100, 0, 101, 100});
    // The points are set explicitly so that the link is a straight vertical line from 0 to 100,
    // whose middle is Y 50.
    dynamic_cast<TLine *>(link)->SetPoints({SPoint{100, 0}, SPoint{100, 100}});
    raw->geometry.LinkID = link->fIdentifier;
    raw->geometry.RelativeLinkPos = 0.5f;
    LastError = 0;
    doc->PositionCouple(*raw);
    EXPECT_EQ(LastError, 0);
    EXPECT_NEAR(raw->fPos.Y, 50, 1);
    // The computed geometry must also reach the shape itself, as fPos and fExtentRect belong to
    // the shape and not to the geometry record.
    EXPECT_EQ(raw->fExtentRect, raw->geometry.Extent);
}

// Printing ---------------------------------------------------------------------------------------------

class DiagramPrinting : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        pdf = folder.filePath("diagram.pdf");
        platform::Printer &printer = SharedPrinter();
        printer.setOutputFormat(platform::Printer::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setResolution(72);
        previous = SetPrintDialogHandler([this](platform::Printer &p) {
            ++dialogs;
            if (rangeFrom > 0) {
                p.setPrintRange(platform::Printer::PageRange);
                p.setFromTo(rangeFrom, rangeTo);
            }
            return answer;
        });
        // Choice 4 skips the paper size question, which would otherwise depend on the options in
        // force.
        Options().SelectedPrinter = 4;
    }
    void TearDown() override
    {
        // The handler captures this fixture, so it must be replaced before the fixture is
        // destroyed.
        SetPrintDialogHandler(previous);
        ViewFixture::TearDown();
    }
    // Counts the page objects in the raw bytes of the file. The character after "/Type /Page" is
    // part of each pattern so that the "/Type /Pages" tree node is not counted. Answers -1 when
    // the file cannot be opened, which no expected page count matches.
    int pdfPages()
    {
        QFile file(pdf);
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray bytes = file.readAll();
        return int(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page ")
                   + bytes.count("/Type /Page/") + bytes.count("/Type /Page>"));
    }

    QTemporaryDir folder;
    QString pdf;
    PrinterDialogHandler previous;
    int dialogs = 0;
    int rangeFrom = 0, rangeTo = 0;
    bool answer = true;
};

TEST_F(DiagramPrinting, APageRangePrintsOnlyItsPages)
{
    make("MDFD", 2, 2);
    // A page is 577 by 757 at zoom factor 1, so 600,800 lies in the second column and second row.
    // Page 3 is therefore empty and is still printed when asked for.
    addShape(7, SRect{600, 800, 650, 850}); // on page 4
    rangeFrom = rangeTo = 3;
    view->PrintDiagram(true, false);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(view->PagesPrinted, 1);
    EXPECT_EQ(pdfPages(), 1);
}

TEST_F(DiagramPrinting, AllPagesWithoutTheDialog)
{
    make("MDFD", 3, 2);
    // The first argument asks for the dialog. Without it no range is set, and all 3 * 2 = 6 pages
    // go out.
    view->PrintDiagram(false, false);
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(view->PagesPrinted, 6);
    EXPECT_EQ(pdfPages(), 6);
}

TEST_F(DiagramPrinting, TheZoomComesBackAfterPrinting)
{
    make("MDFD", 1, 1);
    doc->ScaleFactor = 2;
    // Setting the field alone does not resize the image; setting the page count applies zoom code
    // 2, a factor of 0.5. The width taken next is thus the zoomed one that printing has to bring
    // back.
    doc->SetPageCount(1, 1);
    const std::int32_t width = view->ImageWidth();
    view->PrintDiagram(false, false);
    EXPECT_EQ(doc->ScaleFactor, 2);
    EXPECT_EQ(ZoomLevel, 2);
    EXPECT_EQ(view->ImageWidth(), width);
    EXPECT_FALSE(Printing);
}

TEST_F(DiagramPrinting, PaperCheckUnlessTheSpecialPrinterIsChosen)
{
    make("MDFD", 1, 1);
    Options().PaperSize[0].XPixels = 30000;
    Options().PaperSize[0].YPixels = 30000;
    Options().SelectedPrinter = 4;
    view->PrintDiagram(false, false);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(view->PagesPrinted, 1);

    Options().SelectedPrinter = 1;
    // Replaces the fixture's handler so that the question is answered with No; the text is still
    // recorded for the check below.
    SetMessageBoxHandler([this](const BoxRequest &request) {
        boxes.push_back(request.text);
        return BoxAnswer::No;
    });
    view->PrintDiagram(false, false);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("larger than the paper size"), std::string::npos);
    EXPECT_EQ(view->PagesPrinted, 1); // No printed nothing
}

TEST_F(DiagramPrinting, ACancelledDialogPrintsNothingAndClearsTheSelection)
{
    make("MDFD", 1, 1);
    TDgmShape *shape = addShape(7, SRect{10, 10, 50, 50});
    shape->fIsSelected = true;
    // The flag was set straight on the shape, so the document has to bring its own selection state
    // up to date before printing can act on it.
    doc->UpdateSelectionState();
    answer = false;
    view->PrintDiagram(true, false);
    EXPECT_EQ(view->PagesPrinted, 0);
    EXPECT_FALSE(shape->fIsSelected);
}

TEST_F(InPlaceText, FocusOnAnotherWindowKeepsTheTypedText)
{
    view->EditTextShapeAt(SPoint{60, 60});
    editor()->setText("kept");
    // The focus reason decides. When another window becomes active the edit must survive, or
    // switching programs would end it; a mouse click elsewhere in this window ends the edit and
    // stores the text.
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(editor(), &away);
    // Still editing, with the text as typed.
    ASSERT_NE(view->EditedTextShape(), nullptr);
    EXPECT_EQ(editor()->text(), QString("kept"));

    // Clicking elsewhere in the window stores it.
    QFocusEvent elsewhere(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(editor(), &elsewhere);
    EXPECT_EQ(view->EditedTextShape(), nullptr);
    ASSERT_EQ(texts(*doc).size(), 1u);
    EXPECT_EQ(texts(*doc)[0]->Text(), "kept");
}

TEST_F(InPlaceText, TheRubberBandBlinksOnIdleTicks)
{
    TDgmShape *line = addShape(8, SRect{10, 10, 100, 100});
    auto *asLine = dynamic_cast<TLine *>(line);
    asLine->SetPoints({SPoint{10, 10}, SPoint{100, 100}});
    // The view only borrows this line, which belongs to the document; the pointer is set back to
    // null at the end of the test so that it does not outlast the shape.
    view->LineShape = asLine;
    view->SetMousePosition(SPoint{200, 150});
    FeedbackOverlay *overlay = view->Overlay();
    ASSERT_TRUE(overlay);

    view->DoIdle(); // shown
    ASSERT_EQ(overlay->figures().size(), 0u) << "no band while no line is in progress";
    view->LineInProgress = true;
    std::vector<std::size_t> shown;
    for (int tick = 0; tick < 6; ++tick) {
        view->DoIdle();
        shown.push_back(overlay->figures().size());
    }
    // The band is shown for one tick in three. The tick after these six starts the next round, so
    // the band is visible again there, which makes its removal by the following tick a real check.
    EXPECT_EQ(shown, (std::vector<std::size_t>{1, 0, 0, 1, 0, 0}));
    view->DoIdle();
    EXPECT_TRUE(view->RubberBandShown());
    view->LineInProgress = false;
    view->DoIdle();
    EXPECT_TRUE(overlay->figures().empty());
    view->LineShape = nullptr;
}

TEST_F(DiagramPrinting, AMergedJobPrintsOnTheCallersPages)
{
    make("MDFD", 2, 1);
    addShape(7, SRect{20, 20, 80, 80});
    platform::Printer &printer = SharedPrinter();
    {
        // The painter lives in its own block because its destructor ends the painting and
        // completes the PDF; pdfPages must not read the file before that. The job is a local too,
        // so the view's pointer to it is cleared before the block closes.
        QPainter painter(printer.device());
        MergedPrintJob job{&printer, &painter};
        view->MergedJob = &job;
        // The dialog is asked for with true, yet none appears: a merged job prints with the
        // caller's printer and painter, and its 2 by 1 pages go into that one document.
        view->PrintDiagram(true, true);
        view->MergedJob = nullptr;
    }
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(view->PagesPrinted, 2);
    EXPECT_EQ(pdfPages(), 2);
}

TEST_F(InPlaceText, TabAndArrowKeysReachTheView)
{
    widget->show();
    view->Tool = 30;
    // Qt normally uses Tab to move the focus between widgets, so this checks that the key gets
    // through to the view. Press and release together put tool 30 aside in SavedTool and leave
    // tool 0.
    QKeyEvent tabPress(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(widget.get(), &tabPress);
    QKeyEvent tabRelease(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(widget.get(), &tabRelease);
    EXPECT_EQ(view->Tool, 0);
    EXPECT_EQ(view->SavedTool, 30);

    TDgmShape *shape = addShape(7, SRect{40, 40, 80, 80});
    view->SelectShape(*shape, true);
    // One press of the arrow moves the selected shape by one pixel, from 40 to 41. Without the
    // selection just made there would be no shape for the key to act on.
    pressKey(widget.get(), Qt::Key_Right);
    EXPECT_EQ(shape->fExtentRect.Left, 41);
}
