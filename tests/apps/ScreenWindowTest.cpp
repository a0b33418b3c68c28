// The screen window in the wired program: File > New Document > Screen Model opens the "Screen"
// window with its twelve tools, objects drawn on it are saved and open again; a second screen
// document is refused; the splitter and Delete keys follow the window's rules; the Browse tool runs
// the prototype with real clicks on the drawing.

#include "apps/FirstStartQuestions.h"
#include "apps/WiredProgram.h"
#include "apps/TemporaryProgramHome.h"
#include "support/TestSupport.h"

#include "AppTestSupport.h"
#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TDocumentWindow.h"
#include "app/core/TFrameForm.h"
#include "app/documents/DocumentSlots.h"
#include "app/options/AppOptions.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/view/ShapeViewRules.h"
#include "platform/CodePage.h"
#include "quorvane/wiring/ProgramWiring.h"
#include "runtime/dialogs/InputState.h"
#include "screen/properties/TOrganizerProperty.h"
#include "screen/document/TScreenDoc.h"
#include "screen/view/ScreenOrganizers.h"
#include "screen/window/TScreenForm.h"
#include "screen/view/TScreenView.h"
#include "app/services/ScreenServices.h"
#include "screen/browse/ScreenBrowser.h"
#include "screen/widgets/TButtonShape.h"
#include "screen/widgets/TOrganizerShape.h"
#include "scripting/tags/BrowseMediaControls.h"
#include "platform/MediaPlayback.h"
#include "platform/WebPageView.h"
#include "platform/CodePage.h"
#include "diagram/view/DiagramWidget.h"
#include "diagram/view/TPackageList.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include <QMouseEvent>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QLineEdit>
#include <QTableWidget>
#include <QFile>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>

#include <functional>
#include <memory>

namespace screenwindowtest {

// Starts the wired program for one test and takes it down again with the state it shares. A test
// opens a screen document through run(), fetches the window with activeScreen() and works on the
// document and view that window hands out. After closeAll() a test fetches the window anew and
// leaves the earlier pointers alone. Presses reach the drawing in two ways: straight into the
// view's mouse command, completed and committed by hand, or as Qt mouse events sent to the picture
// widget.
class ScreenProgram {
public:
    ScreenProgram() { frame = StartWiredProgram(); }
    // The windows go first, while the frame and the shared state they work with still exist; then
    // the frame, and last the document slots, the framework and the options, so that the next test
    // in the same process doesn't inherit them.
    ~ScreenProgram()
    {
        closeAll();
        frame.reset();
        ResetDocumentSlots();
        apptest::ResetFramework();
        AppOptions.reset();
    }
    void closeAll()
    {
        // The list is a copy made by Qt, so deleting a sub window, which takes it out of the area,
        // doesn't disturb the loop.
        for (QMdiSubWindow *sub : frame->MdiArea()->subWindowList())
            delete sub;
        // No event loop runs between the steps of a test, so objects given to deleteLater() would
        // linger; this delivers their deletion at once, for every receiver.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Runs a frame command with every dialog it opens (Diagram Parameters) answered OK.
    void run(const std::function<void()> &action)
    {
        // The action blocks inside a dialog's own event loop, and that loop is what lets this
        // timer fire. It keeps ticking until run() returns, so a second dialog that follows the
        // first is answered too.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [] {
            // Null on a tick with no modal window, and also when the modal widget is not a
            // QDialog; both are passed over until the next tick.
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // OK through the dialog's own button, so that what its OK stores is stored.
            if (auto *box = dialog->findChild<QDialogButtonBox *>(); box && box->button(QDialogButtonBox::Ok))
                box->button(QDialogButtonBox::Ok)->click();
            else if (auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("OKBtn")))
                ok->click();
            else
                dialog->accept();
        });
        closer.start(5);
        action();
    }
    // Null when no window is active or the active one belongs to another kind of document, which
    // is why the tests assert it before use.
    TScreenForm *activeScreen() const { return qobject_cast<TScreenForm *>(frame->ActiveDocumentWindow()); }
    // Counts by the widget inside each sub window, so a screen window that isn't the active one is
    // counted as well.
    int screenWindows() const
    {
        int count = 0;
        for (QMdiSubWindow *sub : frame->MdiArea()->subWindowList())
            if (qobject_cast<TScreenForm *>(sub->widget()))
                ++count;
        return count;
    }

    // Declared before the frame, so the home exists when the constructor body starts the program
    // and is destroyed after the frame.
    TemporaryProgramHome home;
    std::unique_ptr<TFrameForm> frame;
};

std::vector<TDgmShape *> shapesOf(TMultiDoc &doc, std::int16_t type)
{
    // Borrowed pointers, in the order of the walk; the document keeps the shapes.
    std::vector<TDgmShape *> found;
    // The walk keeps its place between calls, so each search starts with a fresh one.
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(doc, walk, shape))
        if (shape->Typ == type)
            found.push_back(shape);
    return found;
}

TEST(ScreenWindow, NewScreenModelDrawsSavesAndOpensAgain)
{
    ScreenProgram p;
    p.run([&p] { p.frame->NewChild("NewScreenCmd"); });
    TScreenForm *form = p.activeScreen();
    // An assertion ends the test here, because everything below goes through the form; the
    // expectations report a failure and carry on.
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->objectName(), "ScreenForm");
    struct Tool {
        std::uint16_t tool;
        bool works;
    };
    // The tool number is printed with each failure, since the loop would not otherwise tell which
    // row failed.
    for (const Tool &t :
         {Tool{ScreenTool::Selection, true}, Tool{ScreenTool::Caption, true}, Tool{ScreenTool::Field, true},
          Tool{ScreenTool::Button, true}, Tool{ScreenTool::Menu, true}, Tool{ScreenTool::Organizer, true},
          Tool{ScreenTool::Browse, true}, Tool{ScreenTool::Path, true}, Tool{ScreenTool::Text, true},
          Tool{ScreenTool::Polygon, true}, Tool{ScreenTool::Shape, true}, Tool{ScreenTool::Symbol, true}}) {
        QAbstractButton *button = form->ToolButton(t.tool);
        ASSERT_NE(button, nullptr) << t.tool;
        EXPECT_FALSE(button->icon().isNull()) << t.tool;
        EXPECT_EQ(button->isEnabled(), t.works) << t.tool;
        if (!t.works) {
            EXPECT_TRUE(button->toolTip().contains("not available")) << t.tool;
        }
    }
    // The width a new window starts with; the splitter test below sees it at 100 after a drop at
    // 40.
    EXPECT_EQ(form->PaletteWidth(), 150);

    // A caption, a closed shape, a field and a menu, placed by presses with their tools (their
    // dialogs answered OK).
    TScreenDoc *doc = form->ScreenDocument();
    TScreenView *view = form->ScreenView();
    ASSERT_TRUE(doc && view);
    // The presses below call the view directly, with no mouse event behind them. These flags are
    // shared state and could still hold what an earlier test left, so they are cleared by hand.
    EventShiftDown = EventControlDown = EventAltDown = EventDoubleClick = false;
    for (const std::uint16_t tool : {ScreenTool::Caption, ScreenTool::Shape, ScreenTool::Field, ScreenTool::Menu}) {
        view->Tool = tool;
        p.run([view, tool] {
            // The two flags spread the four objects over a two by two layout: the caption at (60,
            // 120), the shape at (300, 120), the field at (60, 260) and the menu at (300, 260).
            // Each press thus starts well away from the corners used before it.
            const bool left = tool == ScreenTool::Caption || tool == ScreenTool::Field;
            const bool top = tool == ScreenTool::Caption || tool == ScreenTool::Shape;
            // The layout is in diagram coordinates while the mouse command takes a point of the
            // image, so the point is converted first and then narrowed to the 16-bit fields of
            // SPoint.
            const QPoint at = view->DiagramToImage(
                SPoint{static_cast<std::int16_t>(left ? 60 : 300), static_cast<std::int16_t>(top ? 120 : 260)});
            const SPoint press{static_cast<std::int16_t>(at.x()), static_cast<std::int16_t>(at.y())};
            view->DoMouseCommand(press);
            // The release performs the Properties command the press posted.
            if (App) {
                App->CompleteCommand(press);
                // Committed before the next tool is set, so that each object is finished on its
                // own and is in the document when the shapes are counted.
                App->CommitLastCommand();
            }
        });
    }
    EXPECT_EQ(shapesOf(*doc, kCaptionType).size(), 1u);
    // What the Shape tool draws is stored under the line segment type, so that is the type to
    // count.
    EXPECT_EQ(shapesOf(*doc, kLineSegmentType).size(), 1u);
    EXPECT_EQ(shapesOf(*doc, kFieldType).size(), 1u);
    EXPECT_EQ(shapesOf(*doc, kMenuType).size(), 1u);
    // Changed after the document was made and looked up again in the reopened one, so the test
    // covers the settings in the file as well as the shapes.
    doc->Settings.Set(ScreenSettingBlock::BrowseUseShapeIDs, true);

    // The path is held as code page 1252 bytes, the form fromRecorded() is given here, and the
    // same string serves for saving and for opening again.
    const std::string file = platform::toCp1252(p.home.filePath("work/Prototype.SRN"));
    doc->SaveAsFile(platform::FilePath::fromRecorded(file), false);
    ASSERT_TRUE(QFile::exists(p.home.filePath("work/Prototype.SRN")));
    // The first window has to go before the file is opened, because a second screen document is
    // refused while one is open. It also makes sure that what is checked below was read from the
    // file.
    p.closeAll();
    EXPECT_EQ(p.screenWindows(), 0);

    p.run([&p, &file] { p.frame->OpenOld(platform::FilePath::fromRecorded(file), false); });
    TScreenForm *again = p.activeScreen();
    ASSERT_NE(again, nullptr);
    // Taken from the new window; the document pointer from before closeAll() is not used again.
    TScreenDoc *read = again->ScreenDocument();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(shapesOf(*read, kCaptionType).size(), 1u);
    EXPECT_EQ(shapesOf(*read, kLineSegmentType).size(), 1u);
    EXPECT_EQ(shapesOf(*read, kFieldType).size(), 1u);
    EXPECT_EQ(shapesOf(*read, kMenuType).size(), 1u);
    EXPECT_TRUE(read->Settings.On(ScreenSettingBlock::BrowseUseShapeIDs));
    EXPECT_TRUE(again->windowTitle().contains("Prototype.SRN")) << again->windowTitle().toStdString();
}

TEST(ScreenWindow, ASecondScreenDocumentIsRefused)
{
    ScreenProgram p;
    p.run([&p] { p.frame->NewChild("NewScreenCmd"); });
    ASSERT_EQ(p.screenWindows(), 1);
    // Created after the first document is open, so that what it records comes from the second
    // attempt.
    apptest::BoxRecorder boxes;
    p.run([&p] { p.frame->NewChild("NewScreenCmd"); });
    EXPECT_EQ(p.screenWindows(), 1);
    // Asserted, because back() on an empty list would be undefined.
    ASSERT_FALSE(boxes.seen.empty());
    EXPECT_NE(boxes.seen.back().text.find("Only one Screen document can be open."), std::string::npos);
}

TEST(ScreenWindow, SplitterDeleteKeyAndPopupFollowTheWindowRules)
{
    ScreenProgram p;
    p.run([&p] { p.frame->NewChild("NewScreenCmd"); });
    TScreenForm *form = p.activeScreen();
    ASSERT_NE(form, nullptr);
    TScreenDoc *doc = form->ScreenDocument();
    // The starting point of the moves below; were the list hidden already, the first drop would
    // prove nothing.
    ASSERT_TRUE(doc->ShowPackageList);

    // Dropped at exactly 100 the Table of Contents goes; at 40 it comes back, on the narrowest
    // palette that shows the Table of Contents.
    form->ScreenSplitterMoved(100);
    EXPECT_FALSE(doc->ShowPackageList);
    form->ScreenSplitterMoved(40);
    EXPECT_TRUE(doc->ShowPackageList);
    // The drop at 40 asks for less than the list needs, so the palette is widened to 100. A width
    // of 100 reached this way shows the list, while a drop at exactly 100 hides it.
    EXPECT_EQ(form->PaletteWidth(), 100);
    // Hidden once more, so that the drop at 120 also starts from the hidden state and has
    // something to bring back.
    form->ScreenSplitterMoved(100);
    EXPECT_FALSE(doc->ShowPackageList);
    form->ScreenSplitterMoved(120);
    EXPECT_TRUE(doc->ShowPackageList);

    // Delete while a text is edited in place takes characters, not objects.
    TScreenView *view = form->ScreenView();
    view->Tool = ScreenTool::Text;
    EventShiftDown = EventControlDown = EventAltDown = EventDoubleClick = false;
    // The point is given as it is, without conversion, since the test needs a text in editing and
    // not a particular place.
    view->DoMouseCommand({40, 40});
    ASSERT_NE(view->EditedTextShape(), nullptr);
    // Everything is selected on purpose: if the key were taken as a command on objects, it would
    // have something to remove and the count below would drop.
    view->SelectAll();
    doc->UpdateSelectionState();
    const std::size_t before = shapesOf(*doc, kTextType).size();
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // Sent straight to the form and handled before the call returns, so no event loop is needed.
    QCoreApplication::sendEvent(form, &del);
    // Committed before counting, so that a removal started by the key could not stay pending and
    // go unnoticed.
    if (App)
        App->CommitLastCommand();
    EXPECT_EQ(shapesOf(*doc, kTextType).size(), before);

    // The pop-up's Delete Diagram is off on a one-screen document; Diagram Parameters is on.
    view->EndTextEdit(false);
    // The caller owns the menu that is returned; the unique pointer deletes it when the test ends.
    std::unique_ptr<QMenu> menu(form->MakePopupMenu(SPoint{10, 10}));
    bool sawDelete = false;
    for (QAction *item : menu->actions()) {
        // Entries are told apart by the number in their data and not by caption. An entry without
        // data reads as 0 and matches neither number.
        if (item->data().toInt() == 361) {
            sawDelete = true;
            EXPECT_FALSE(item->isEnabled());
        }
        if (item->data().toInt() == 860) {
            EXPECT_TRUE(item->isEnabled());
        }
    }
    // Without this flag a menu that lacks the entry altogether would pass, because the check
    // inside the loop would never run.
    EXPECT_TRUE(sawDelete);
}

// The Organizer tool places a tab panel whose three panels are typed into its dialog; a caption
// placed while the second panel is shown lies on it, and a press on the first tab hides it.
TEST(ScreenWindow, ATabPanelPlacedWithItsToolHoldsAndHidesACaption)
{
    ScreenProgram p;
    p.run([&p] { p.frame->NewChild("NewScreenCmd"); });
    TScreenForm *form = p.activeScreen();
    ASSERT_NE(form, nullptr);
    TScreenDoc *doc = form->ScreenDocument();
    TScreenView *view = form->ScreenView();
    EventShiftDown = EventControlDown = EventAltDown = EventDoubleClick = false;
    // The same steps as in the first test: convert to image coordinates, press, complete at the
    // same point, commit.
    const auto place = [&](std::uint16_t tool, SPoint at) {
        view->Tool = tool;
        const QPoint image = view->DiagramToImage(at);
        const SPoint press{static_cast<std::int16_t>(image.x()), static_cast<std::int16_t>(image.y())};
        view->DoMouseCommand(press);
        if (App) {
            App->CompleteCommand(press);
            App->CommitLastCommand();
        }
    };
    // This timer stands in for the one in run(), which would press OK before the names and the
    // size were typed; the organizer is therefore placed outside run().
    QTimer filler;
    QObject::connect(&filler, &QTimer::timeout, [] {
        auto *dialog = dynamic_cast<TOrganizerProperty *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialog->SetFrontTab(TOrganizerProperty::OrganizerTab);
        QTableWidget *grid = dialog->Grid(TOrganizerProperty::OrganizerTab);
        const char *const names[] = {"One", "Two", "Three"};
        // Rows count from 0 and the names go into column 1. The grid takes ownership of each item
        // it is given.
        for (int row = 0; row < 3; ++row)
            grid->setItem(row, 1, new QTableWidgetItem(QString::fromLatin1(names[row])));
        // Room for a caption of its default size.
        dialog->WidthEdit->setText(QStringLiteral("700"));
        dialog->HeightEdit->setText(QStringLiteral("600"));
        dialog->OKBtn->click();
    });
    filler.start(5);
    place(ScreenTool::Organizer, {200, 200});
    // Stopped before the caption is placed, whose dialog is answered by run() instead.
    filler.stop();
    // Organizers are stored under the table type; what kind of organizer one is stands in its
    // fTableStyle.
    const std::vector<TDgmShape *> organizers = shapesOf(*doc, kTableType);
    ASSERT_EQ(organizers.size(), 1u);
    auto *panel = dynamic_cast<TTable *>(organizers.front());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->fTableStyle, TTable::PanelStyle);
    // Each row becomes its name and a semicolon, and rows are joined by a bar, so the three names
    // typed above give exactly this text.
    EXPECT_EQ(panel->fFieldList, "One;|Two;|Three;");

    // Panels count from 1, so this brings "Two" to the front before the caption is placed.
    ShowOrganizerPanel(*panel, 2);
    view->DeselectAll(); // an organizer that is selected takes no one on
    // Read after the dialog has set the size; the caption's press and the tab's press are both
    // measured from this rectangle.
    const SRect e = panel->fExtentRect;
    p.run([&] {
        place(ScreenTool::Caption, {static_cast<std::int16_t>(e.Left + 40), static_cast<std::int16_t>(e.Top + 80)});
    });
    const std::vector<TDgmShape *> captions = shapesOf(*doc, kCaptionType);
    ASSERT_EQ(captions.size(), 1u);
    const SRect c = captions.front()->fExtentRect;
    // The rectangles are printed on failure because whether the panel takes the caption depends on
    // how the two lie and on the panel not being selected.
    EXPECT_EQ(captions.front()->fParentOrganizerID, panel->fIdentifier)
        << c.Left << "," << c.Top << "," << c.Right << "," << c.Bottom << " in " << e.Left << "," << e.Top << ","
        << e.Right << "," << e.Bottom << " selected " << panel->fIsSelected;
    EXPECT_EQ(captions.front()->fParentOrganizerPanel, 2);

    // This call takes diagram coordinates, unlike the mouse command. Four units in from the upper
    // left corner lies on the first tab, while the caption was pressed 80 units down, below the
    // tabs.
    EXPECT_TRUE(view->ClickPanelTab({static_cast<std::int16_t>(e.Left + 4), static_cast<std::int16_t>(e.Top + 4)}));
    EXPECT_EQ(panel->fIndex, 1);
    view->ForceRedraw();
    // Read after the redraw: the caption belongs to panel 2 and panel 1 is now in front, so it has
    // to be hidden although it is still in the document.
    EXPECT_TRUE(captions.front()->fParentOrganizerPanelInvisible);
}

// A prototype of two screens: a button on the first goes to the second, whose button goes back to
// the last active screen. The Browse tool enters browse mode; real presses on the drawing follow
// the buttons; the selection arrow leaves and gives everything back.
TEST(ScreenWindow, BrowseModeFollowsAButtonToASecondScreenAndBack)
{
    ScreenProgram p;
    p.run([&p] { p.frame->NewChild("NewScreenCmd"); });
    TScreenForm *form = p.activeScreen();
    ASSERT_NE(form, nullptr);
    TScreenDoc *doc = form->ScreenDocument();
    TScreenView *view = form->ScreenView();
    const std::int16_t first = doc->CurrentLevel;
    // The result is the number of the new diagram, which the first button later takes as its
    // target.
    const std::int16_t second = doc->AddDiagram(first, "Second", 0);
    // Makes a button on whichever diagram is current, so the level has to be set before the call.
    // The returned pointer is borrowed; the document has the shape from then on. Both buttons get
    // the same rectangle.
    const auto button = [doc](const std::string &name) {
        std::unique_ptr<TDgmShape> shape = MakeShapeOfType(kButtonType, SRect{100, 100, 220, 130});
        auto *made = dynamic_cast<TButtonShape *>(shape.get());
        made->SetEntryName(name);
        made->SetDisplayName(name);
        made->fStyleValue = 0;
        made->fBrowseVisible = true;
        made->CalcCenter();
        doc->AddShapeToDiagram(shape, true);
        return made;
    };
    TButtonShape *go = button("Go");
    go->fChildDgm = second;
    // Switches to the second screen so that "Back" is added there, and afterwards returns to the
    // first, where browsing is to begin.
    doc->SetCurrentLevel(second);
    TButtonShape *back = button("Back");
    // This button has no target of its own; it leads to the screen that was active before.
    back->fLastActiveForm = true;
    doc->SetCurrentLevel(first);
    // Kept because browse mode changes this global, and leaving the mode has to put the old value
    // back.
    const std::int16_t displayMode = ScreenDisplayMode;

    // Goes through Qt to the picture widget, so the whole path from mouse event to browser is
    // exercised. The release reports no button as held, as Qt does once the left one is up, and
    // the pending events are then handled before anything is checked.
    const auto press = [form, view](SPoint at) {
        QWidget *picture = form->Diagram()->Picture();
        const QPointF point = view->DiagramToImage(at);
        QMouseEvent down(QEvent::MouseButtonPress, point, picture->mapToGlobal(point), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QMouseEvent up(QEvent::MouseButtonRelease, point, picture->mapToGlobal(point), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(picture, &down);
        QApplication::sendEvent(picture, &up);
        QCoreApplication::processEvents();
    };

    // Clicked in the palette rather than set on the view, since it is the click that starts the
    // browser.
    form->ToolButton(ScreenTool::Browse)->click();
    ASSERT_NE(form->Browser(), nullptr);
    EXPECT_TRUE(form->Browser()->Running());
    EXPECT_EQ(ScreenDisplayMode, 4);
    EXPECT_TRUE(form->PackageList().BrowseState());

    // The point lies inside the rectangle both buttons share, 100 to 220 across and 100 to 130
    // down, so the same press meets "Go" on the first screen and "Back" on the second.
    press({150, 115});
    EXPECT_EQ(doc->CurrentLevel, second);
    EXPECT_EQ(form->PackageList().BrowseNote(), "Goto Screen Second");
    press({150, 115});
    EXPECT_EQ(doc->CurrentLevel, first);
    EXPECT_EQ(form->PackageList().BrowseNote(), "Goto Last Active Screen");

    form->ToolButton(ScreenTool::Selection)->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(form->Browser(), nullptr);
    EXPECT_EQ(ScreenDisplayMode, displayMode);
    EXPECT_FALSE(form->PackageList().BrowseState());
    // The button has the position it was made with, so browsing left the drawing's geometry
    // unchanged.
    EXPECT_EQ(go->fExtentRect.Top, 100);
    // With the arrow, a press selects the button instead of following it.
    press({150, 115});
    EXPECT_EQ(doc->CurrentLevel, first);
}

// In browse mode a click on an internet organizer shows its local page in a web view over the
// organizer, and a click on a video organizer plays its file in the window's player over it.
TEST(ScreenWindow, BrowseModeShowsLocalPagesAndPlaysVideosOverTheirOrganizers)
{
    ScreenProgram p;
    const QString page = p.home.filePath("work/page.html");
    const QString clip = p.home.filePath("work/clip.wmv");
    for (const auto &[file, text] : {std::pair(page, QByteArray("<html><head><title>Local Page</title></head>"
                                                                "<body>Inside the screen</body></html>")),
                                     std::pair(clip, QByteArray("not really a film"))}) {
        // The folder is created first because opening a file for writing does not create it. Each
        // file is closed at the end of its turn, so its content is on disk before the browser asks
        // for it.
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
    }
    p.run([&p] { p.frame->NewChild("NewScreenCmd"); });
    TScreenForm *form = p.activeScreen();
    ASSERT_NE(form, nullptr);
    TScreenDoc *doc = form->ScreenDocument();
    TScreenView *view = form->ScreenView();
    // The path of the file is the organizer's single row, and index 1 makes that row the current
    // one.
    const auto organizer = [doc](std::int16_t style, SRect extent, const QString &row) {
        std::unique_ptr<TDgmShape> shape = MakeShapeOfType(kTableType, extent);
        auto *made = dynamic_cast<TTable *>(shape.get());
        made->fTableStyle = style;
        made->fFieldList = platform::toCp1252(row);
        made->fNumRows = 1;
        made->fIndex = 1;
        made->fBrowseVisible = true;
        made->CalcCenter();
        doc->AddShapeToDiagram(shape, true);
        return made;
    };
    // The presses below aim at the centres of these rectangles: (170, 120) for the page and (510,
    // 140) for the video.
    TTable *web = organizer(TTable::InternetStyle, {20, 20, 320, 220}, page);
    TTable *video = organizer(TTable::VideoStyle, {360, 20, 660, 260}, clip);
    ASSERT_TRUE(web && video);
    const auto press = [form, view](SPoint at) {
        QWidget *picture = form->Diagram()->Picture();
        const QPointF point = view->DiagramToImage(at);
        QMouseEvent down(QEvent::MouseButtonPress, point, picture->mapToGlobal(point), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QMouseEvent up(QEvent::MouseButtonRelease, point, picture->mapToGlobal(point), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(picture, &down);
        QApplication::sendEvent(picture, &up);
        QCoreApplication::processEvents();
    };
    // Records messages from here on: the first one explains a missing web view, and at the end
    // none may say that something is not available.
    apptest::BoxRecorder boxes;
    BrowseMediaPlayer::DevicesOn = false; // no sound device on a test machine
    form->ToolButton(ScreenTool::Browse)->click();
    ASSERT_NE(form->Browser(), nullptr);

    press({170, 120});
    QWidget *host = form->MediaHost();
    auto *shown = host->findChild<QWidget *>(QStringLiteral("WebBrowser1"));
    ASSERT_NE(shown, nullptr) << (boxes.seen.empty() ? std::string() : boxes.seen.front().text);
    // Compared by class name, so the test needs no header of the web engine; the module's own
    // error text is printed if another widget stands in its place.
    EXPECT_TRUE(shown->inherits("QWebEngineView")) << platform::webModuleError().toStdString();
    EXPECT_TRUE(shown->isVisible());
    // The page is a window of its own, kept over its organizer: compared where the host shows it.
    const QRect shownOnHost(host->mapFromGlobal(shown->mapToGlobal(QPoint(0, 0))), shown->size());
    // The view is kept two pixels inside the organizer on every side, so an area 300 wide and 200
    // high would leave 296 by 196.
    EXPECT_EQ(shownOnHost, view->DiagramToImage(web->fExtentRect).adjusted(2, 2, -2, -2));
    // The page itself loads, headless.
    QEventLoop loading;
    bool loaded = false;
    // Connected by signal name, because the view is known here as a plain QWidget.
    QObject::connect(shown, SIGNAL(loadFinished(bool)), &loading, SLOT(quit()));
    QTimer::singleShot(60000, &loading, &QEventLoop::quit); // a guard, never the expected path
    // The page may have finished loading before the connection was made, and then no signal would
    // come. This check runs as the loop starts, since a quit() before exec() would have no effect.
    QTimer::singleShot(0, &loading, [shown, &loaded, &loading] {
        if (shown->property("title").toString() == QStringLiteral("Local Page")) {
            loaded = true;
            loading.quit();
        }
    });
    loading.exec();
    // The title decides the test; the flag printed with it tells whether the page was already
    // there when the loop started.
    EXPECT_EQ(shown->property("title").toString(), QStringLiteral("Local Page")) << loaded;

    press({510, 140});
    BrowseMediaPlayer *player = BrowseMediaPlayer::Current(host);
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->IsVideo());
    EXPECT_EQ(player->File(), clip);
    EXPECT_TRUE(player->Playing());
    ASSERT_NE(player->Panel(), nullptr);
    EXPECT_TRUE(player->Panel()->inherits("QVideoWidget")) << platform::mediaModuleError().toStdString();
    const QRect area = view->DiagramToImage(video->fExtentRect);
    // The panel starts two pixels in from the organizer's corner, as the web view does; its size
    // is not compared.
    EXPECT_EQ(player->Panel()->geometry().topLeft(), area.topLeft() + QPoint(2, 2));
    EXPECT_TRUE(player->Panel()->isVisible());
    for (const BoxRequest &box : boxes.seen)
        EXPECT_EQ(box.text.find("not available"), std::string::npos) << box.text;

    // Leaving browse mode takes both away.
    form->ToolButton(ScreenTool::Selection)->click();
    // The web view and the player may be waiting for deferred deletion, so it is carried out
    // before both are looked up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(BrowseMediaPlayer::Current(host), nullptr);
    EXPECT_EQ(host->findChild<QWidget *>(QStringLiteral("WebBrowser1")), nullptr);
    // A static switch shared by the whole process, so it is put back for the tests that follow.
    BrowseMediaPlayer::DevicesOn = true;
}

} // namespace screenwindowtest
