// The structure chart window in the wired program: File > New Document > Structure Model opens
// the "Design" window with its tools, and a chart saved from it opens again as a structure chart
// with its settings and shapes.

#include "apps/FirstStartQuestions.h"
#include "apps/WiredProgram.h"
#include "apps/TemporaryProgramHome.h"
#include "support/TestSupport.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "diagram/model/ShapeIterators.h"
#include "shapes/common/TCaption.h"
#include "shapes/common/TPath.h"
#include "shapes/structured/TLink.h"
#include "shapes/structured/TModule.h"
#include "app/core/TDocumentWindow.h"
#include "app/core/TFrameForm.h"
#include "app/documents/DocumentSlots.h"
#include "app/options/AppOptions.h"
#include "platform/CodePage.h"
#include "quorvane/wiring/ProgramWiring.h"
#include "shapes/base/ShapeTypes.h"
#include "structured/sc/SCWindowDialogs.h"
#include "structured/sc/TSCDoc.h"
#include "structured/sc/TSCForm.h"
#include "structured/sc/TSCView.h"
#include "diagram/view/DiagramWidget.h"
#include "runtime/records/IDList.h"
#include "runtime/messages/MsgB.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The framework helpers (ResetFramework and the box recorder) are apptest's.
using namespace apptest;

namespace scwindowtest {

// Starts the wired program for one structure chart test and closes it at the end. Tests open a
// chart through run(), then drive it by menu commands, palette clicks, key presses or mouse events
// on its picture, and read the result from the document or from recorded messages. Dialogs are met
// in three ways: accepted by run(), intercepted by a replaced dialog runner that notes their
// names, or caught by a test's own timer. Gestures are followed by a commit before shapes are
// counted.
class ChartProgram {
public:
    ChartProgram() { frame = StartWiredProgram(); }
    ~ChartProgram() { CloseWiredProgram(frame); }
    // Runs a frame command with every dialog it opens (Diagram Parameters) answered OK.
    void run(const std::function<void()> &action)
    {
        // Works from inside the dialog's own event loop while the action blocks, and stops when
        // run() returns. The dialog is accepted directly and no button is clicked, so a handler
        // tied to the OK button alone doesn't run.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->accept();
        });
        closer.start(5);
        action();
    }
    // Null when the active window is not a structure chart or there is none.
    TSCForm *activeChart() const { return qobject_cast<TSCForm *>(frame->ActiveDocumentWindow()); }

    // Declared before the frame so that it is there when the program starts and is removed after
    // the program has closed.
    TemporaryProgramHome home;
    std::unique_ptr<TFrameForm> frame;
};

TEST(StructureChartWindow, NewStructureModelOpensTheDesignWindowAndItsFileOpensAgain)
{
    ChartProgram p;
    p.run([&p] { p.frame->NewChild("NewDesignCmd"); });
    TSCForm *form = p.activeChart();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->windowTitle().startsWith("DESIGN : Untitled")) << form->windowTitle().toStdString();
    for (std::uint16_t tool : {SCTool::Selection, SCTool::Module, SCTool::Stub, SCTool::Link}) {
        QAbstractButton *button = form->ToolButton(tool);
        ASSERT_NE(button, nullptr) << tool;
        EXPECT_FALSE(button->icon().isNull()) << tool;
        EXPECT_FALSE(button->toolTip().isEmpty()) << tool;
    }
    TSCDoc *doc = form->SCDocument();
    ASSERT_NE(doc, nullptr);
    // A value to recognise: it is set before saving and looked for in the reopened document, which
    // shows that settings are stored and not just shapes.
    doc->Rec.GridWidth = 160;
    // The shape belongs to the caller until it is added; choosing a shape does not put it on the
    // chart.
    std::unique_ptr<TDgmShape> module = form->SCView()->ChooseShape(SCTool::Module);
    ASSERT_TRUE(doc->AddShapeToDiagram(module, true));
    const std::string file = platform::toCp1252(p.home.filePath("work/Chart.SC"));
    doc->SaveAsFile(platform::FilePath::fromRecorded(file), false);
    ASSERT_TRUE(QFile::exists(p.home.filePath("work/Chart.SC")));
    // The window is closed so that the chart below has to come from the file. Qt returns the list
    // as a copy, so deleting while looping over it is fine.
    for (QMdiSubWindow *sub : p.frame->MdiArea()->subWindowList())
        delete sub;
    // Carries out deletions put off with deleteLater(), which would otherwise wait for an event
    // loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    p.run([&p, &file] { p.frame->OpenOld(platform::FilePath::fromRecorded(file), false); });
    TSCForm *again = p.activeChart();
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again->SCDocument(), nullptr);
    EXPECT_EQ(again->SCDocument()->Rec.GridWidth, 160);
    EXPECT_TRUE(again->windowTitle().contains("Chart.SC")) << again->windowTitle().toStdString();
}

// The palette's buttons select the chart's tool numbers in palette order, and each tool makes
// its own kind of shape.
TEST(StructureChartWindow, ThePaletteButtonsSelectTheirToolNumbersAndMakeTheirShapes)
{
    ChartProgram p;
    p.run([&p] { p.frame->NewChild("NewDesignCmd"); });
    TSCForm *form = p.activeChart();
    ASSERT_NE(form, nullptr);
    // The tool numbers are written out instead of taken from SCTool, so that a change to one of
    // those constants shows up here.
    const struct {
        const char *button;
        std::uint16_t tool;
        std::int16_t shape;
    } rows[] = {{"CaptionToolBtn", 1, kCaptionType}, {"ModuleToolBtn", 2, kModuleType}, {"StubToolBtn", 3, kStubType},
                {"LinkToolBtn", 4, kLinkType},       {"CoupleToolBtn", 5, kCoupleType}, {"PathToolBtn", 21, kPathType},
                {"TextToolBtn", 26, kTextType}};
    for (const auto &row : rows) {
        auto *button = form->findChild<QAbstractButton *>(QString::fromLatin1(row.button));
        ASSERT_NE(button, nullptr) << row.button;
        // The click has to travel from the button through the window to the view, whose Tool is
        // then compared.
        button->click();
        EXPECT_EQ(form->SCView()->Tool, row.tool) << row.button;
        // The shape is never added to the chart and is freed at the end of each turn, so the rows
        // don't affect one another.
        std::unique_ptr<TDgmShape> made = form->SCView()->ChooseShape(static_cast<std::int16_t>(row.tool));
        ASSERT_NE(made, nullptr) << row.button;
        EXPECT_EQ(made->Typ, row.shape) << row.button;
    }
}

TEST(StructureChartWindow, MenusOpenTheVerifySwitchesSizeAndBackgroundDialogs)
{
    ChartProgram p;
    p.run([&p] { p.frame->NewChild("NewDesignCmd"); });
    ASSERT_NE(p.activeChart(), nullptr);
    // The runner below writes here through a reference, so the former runner has to be put back
    // before this list goes out of scope.
    std::vector<QString> opened;
    // The replaced runner receives each dialog instead of showing it, notes its name and returns
    // 0, the value of QDialog::Rejected. The call gives back the former runner, which is kept for
    // restoring.
    SCDialogRunner kept = SetSCDialogRunner([&opened](QDialog &dialog) {
        opened.push_back(dialog.objectName());
        return 0;
    });
    for (CommandNumber number : {538, 853, 1851}) {
        // The idle pass comes before each look at the menu, so that whether an item is enabled is
        // judged after the program has had its chance to update it.
        p.frame->DoIdle();
        QAction *item = p.frame->MenuItemForCommand(number);
        ASSERT_NE(item, nullptr) << number;
        EXPECT_TRUE(item->isEnabled()) << number;
        EXPECT_TRUE(item->statusTip().isEmpty()) << number;
        item->trigger();
        QCoreApplication::processEvents();
    }
    SetSCDialogRunner(std::move(kept));
    // The order counts: 538 opens the first of these dialogs, 853 the second and 1851 the third. A
    // dialog opened twice, or an extra one, would fail as well.
    EXPECT_EQ(opened, (std::vector<QString>{"CstmSCDlg", "SCDocSize", "BackgroundColorSC"}));
}

// Stubs have a type of their own and are not counted.
int moduleCount(TSCDoc &doc)
{
    int count = 0;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(doc, walk, shape))
        count += shape->Typ == kModuleType ? 1 : 0;
    return count;
}

TEST(StructureChartWindow, EditMenuAndDeleteKeyWorkOnTheSelection)
{
    ChartProgram p;
    p.run([&p] { p.frame->NewChild("NewDesignCmd"); });
    TSCForm *form = p.activeChart();
    ASSERT_NE(form, nullptr);
    TSCDoc *doc = form->SCDocument();
    TSCView *view = form->SCView();
    std::unique_ptr<TDgmShape> made = view->ChooseShape(SCTool::Module);
    // Taken before the shape is handed to the document, because the test selects this same module
    // twice later on.
    auto *module = static_cast<TModule *>(made.get());
    SnapModuleToGrid(*doc, *module, {70, 30});
    ASSERT_TRUE(doc->AddShapeToDiagram(made, true));
    view->SelectShape(*module, true);
    // Brings the document's view of the selection in line with what was just selected, before the
    // menu is consulted.
    doc->UpdateSelectionState();

    // The order matters: the second command depends on what the first has done, and its item is
    // looked up after another idle pass. Together they have to turn one module into two.
    for (CommandNumber number : {104, 105}) {
        p.frame->DoIdle();
        QAction *item = p.frame->MenuItemForCommand(number);
        ASSERT_NE(item, nullptr) << number;
        EXPECT_TRUE(item->isEnabled()) << number;
        item->trigger();
        QCoreApplication::processEvents();
    }
    // Committed before counting, so that the new module is settled in the document.
    App->CommitLastCommand();
    EXPECT_EQ(moduleCount(*doc), 2);

    // Leaves the original module as the whole selection whatever the commands above selected, so
    // the key removes one module and the count goes from 2 to 1.
    view->DeselectAll();
    view->SelectShape(*module, true);
    doc->UpdateSelectionState();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // Delivered to the form directly and handled before the call returns.
    QApplication::sendEvent(form, &press);
    App->CommitLastCommand();
    EXPECT_EQ(moduleCount(*doc), 1);
}

TEST(StructureChartWindow, PropertiesOpensTheDialogOfTheSelectedModuleOrStub)
{
    ChartProgram p;
    p.run([&p] { p.frame->NewChild("NewDesignCmd"); });
    TSCForm *form = p.activeChart();
    ASSERT_NE(form, nullptr);
    TSCDoc *doc = form->SCDocument();
    std::vector<QString> opened;
    // Notes the dialog's name without showing it, and is replaced by the former runner at the end.
    SCDialogRunner kept = SetSCDialogRunner([&opened](QDialog &dialog) {
        opened.push_back(dialog.objectName());
        return 0;
    });
    // Both tools are converted to the type ChooseShape() takes, which also gives the list a single
    // element type.
    for (std::int16_t tool : {std::int16_t(SCTool::Module), std::int16_t(SCTool::Stub)}) {
        std::unique_ptr<TDgmShape> shape = form->SCView()->ChooseShape(tool);
        // The unique pointer is handed over in the next line, so the shape is remembered here for
        // the selection.
        TDgmShape *raw = shape.get();
        ASSERT_TRUE(doc->AddShapeToDiagram(shape, true));
        // The module of the first turn is still on the chart in the second, so the selection is
        // cleared to leave the new shape alone in it.
        form->SCView()->DeselectAll();
        form->SCView()->SelectShape(*raw, true);
        doc->UpdateSelectionState();
        p.frame->DoIdle();
        // One command serves both turns; which dialog opens depends on the shape that is selected.
        QAction *item = p.frame->MenuItemForCommand(855);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isEnabled()) << tool;
        item->trigger();
        QCoreApplication::processEvents();
        if (App)
            App->CommitLastCommand();
    }
    SetSCDialogRunner(std::move(kept));
    // One name for each turn: the module's dialog first, then the stub's.
    EXPECT_EQ(opened, (std::vector<QString>{"ModuleAttributes", "StubAttributes"}));
}

// Every diagram window with the Shape and Symbol tools opens the Icon Manager when either tool is
// double-clicked.
TEST(StructureChartWindow, DoubleClickingTheShapeOrSymbolToolOpensTheIconManager)
{
    ChartProgram p;
    // The windows are not closed between turns, so all eight documents end up open in one program,
    // and the window just opened is taken as the active one.
    for (const char *command : {"NewDesignCmd", "NewDFDCmd", "NewERDCmd", "NewClassCmd", "NewStateModelCmd",
                                "NewTaskCmd", "NewObjCmd", "NewScreenCmd"}) {
        // Adds the command to every failure message of this turn; the tool is added in the same
        // way further in.
        SCOPED_TRACE(command);
        p.run([&p, command] { p.frame->NewChild(command); });
        QWidget *window = p.frame->ActiveDocumentWindow();
        ASSERT_NE(window, nullptr);
        for (const char *tool : {"ShapeToolBtn", "SymbolToolBtn"}) {
            SCOPED_TRACE(tool);
            auto *button = window->findChild<QAbstractButton *>(QString::fromLatin1(tool));
            ASSERT_NE(button, nullptr);
            // Starts empty for each tool, so a dialog seen for the tool before can't satisfy the
            // check.
            QString opened;
            QTimer closer;
            // A timer of its own, because the name has to be read while the dialog is open, and
            // because the dialog is rejected here where run() would accept it.
            QObject::connect(&closer, &QTimer::timeout, [&opened] {
                if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                    opened = dialog->objectName();
                    dialog->reject();
                }
            });
            closer.start(5);
            const QPointF at(button->width() / 2.0, button->height() / 2.0);
            QMouseEvent press(QEvent::MouseButtonDblClick, at, button->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            // If a dialog opens, this call doesn't return until the timer has rejected it; the
            // name is therefore known on the next line. The double click is sent alone, without
            // the press and release that come before it in real use.
            QCoreApplication::sendEvent(button, &press);
            closer.stop();
            EXPECT_EQ(opened, QStringLiteral("IconEditor"));
        }
    }
}

// A module of the chart, placed on its grid cell round `centre`.
TModule *placeModule(TSCForm &form, const std::string &name, SPoint centre)
{
    std::unique_ptr<TDgmShape> made = form.SCView()->ChooseShape(SCTool::Module);
    // Remains usable after the shape is handed over; callers get it as a borrowed pointer.
    auto *module = static_cast<TModule *>(made.get());
    module->SetEntryName(name);
    module->SetDisplayName(name);
    SnapModuleToGrid(*form.SCDocument(), *module, centre);
    // Null when the document does not take the module, so a caller can assert on the result.
    return form.SCDocument()->AddShapeToDiagram(made, true) ? module : nullptr;
}

// The mouse on the chart's picture as a user moves it: pressed at `from`, dragged to `to` and let
// go there.
void drag(TSCForm &form, SPoint from, SPoint to)
{
    QWidget *picture = form.Diagram()->Picture();
    // Callers give diagram coordinates, such as a module's fPos, while the widget needs points of
    // the image.
    const QPointF a = form.SCView()->DiagramToImage(from);
    const QPointF b = form.SCView()->DiagramToImage(to);
    QMouseEvent down(QEvent::MouseButtonPress, a, picture->mapToGlobal(a), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(picture, &down);
    // With equal points no move is sent, so the same function makes a plain click, as the tests
    // with one point given twice use it.
    if (a != b) {
        // A move names no button as its cause but reports the left one as held, which is how Qt
        // describes a drag.
        QMouseEvent move(QEvent::MouseMove, b, picture->mapToGlobal(b), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(picture, &move);
    }
    QMouseEvent up(QEvent::MouseButtonRelease, b, picture->mapToGlobal(b), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(picture, &up);
    // Lets work posted by the release finish before the caller looks at the chart.
    QCoreApplication::processEvents();
}

// The items of a pop-up menu as a user reads them, "-" for a separator and a submenu's items
// after its caption and " > ".
QStringList menuItems(const QMenu &menu)
{
    // A submenu gets no line of its own, just one for each item inside it: Line Style with five
    // styles gives five lines such as "&Line Style > &Plain". An empty submenu would leave no
    // trace, and deeper levels would chain their captions.
    QStringList items;
    for (const QAction *item : menu.actions()) {
        if (item->isSeparator())
            items << QStringLiteral("-");
        else if (item->menu())
            for (const QString &inner : menuItems(*item->menu()))
                items << item->text() + QStringLiteral(" > ") + inner;
        else
            items << item->text();
    }
    return items;
}

// Searches depth first and returns the first match, or null. The caption has to match exactly,
// with its ampersand, and is a single caption, not the joined form that menuItems() produces.
QAction *menuItem(const QMenu &menu, const QString &caption)
{
    for (QAction *item : menu.actions()) {
        if (item->text() == caption)
            return item;
        if (item->menu())
            if (QAction *inner = menuItem(*item->menu(), caption))
                return inner;
    }
    return nullptr;
}

TEST(StructureChartWindow, ThePopUpMenuOffersTheEditCommandsTheShapesDialogsAndItsLineStyleAndColor)
{
    ChartProgram p;
    p.run([&p] { p.frame->NewChild("NewDesignCmd"); });
    TSCForm *form = p.activeChart();
    ASSERT_NE(form, nullptr);
    TModule *module = placeModule(*form, "Main", {70, 30});
    ASSERT_NE(module, nullptr);
    form->SCView()->SelectShape(*module, true);
    form->SCDocument()->UpdateSelectionState();

    // The test owns the menu and keeps it to the end, because the Properties item is triggered
    // from it further down.
    std::unique_ptr<QMenu> menu(form->MakePopupMenu(module->fPos));
    ASSERT_NE(menu, nullptr);
    const QStringList expected{"Cu&t",
                               "&Copy",
                               "&Paste",
                               "&Select All",
                               "-",
                               "Bring To &Front",
                               "Send To &Back",
                               "&Properties...",
                               "&Details...",
                               "&Code...",
                               "&Specification...",
                               "Show &Requirements...",
                               "&HTML...",
                               "&Notes...",
                               "&Test...",
                               "Document Links...",
                               "Show Dictionary Entry",
                               "-",
                               "Appl&y Namespace...",
                               "&Line Style > &Plain",
                               "&Line Style > &Dash",
                               "&Line Style > &Parallel",
                               "&Line Style > &Wide",
                               "&Line Style > Wide &Gray",
                               "Colo&r > &Green",
                               "Colo&r > &Yellow",
                               "Colo&r > Gr&ay",
                               "Colo&r > &Red",
                               "Colo&r > &Purple",
                               "Colo&r > &Blue",
                               "Colo&r > B&lack",
                               "Colo&r > Pick a Color...",
                               "Background Color...",
                               "-",
                               "Create Diagram...",
                               "Duplicate Diagram",
                               "Delete Diagram...",
                               "Diagram Parameters...",
                               "Parent Diagram"};
    // Compares the whole list, so an added, missing or moved item fails, and so does a changed
    // ampersand.
    EXPECT_EQ(menuItems(*menu), expected);
    // Separators and submenu lines are skipped since menuItem() can't find them by these texts.
    // The assertion guards the lines below, which use the result without a check.
    for (const QString &caption : expected) {
        if (caption != QStringLiteral("-") && !caption.contains(QStringLiteral(" > "))) {
            ASSERT_NE(menuItem(*menu, caption), nullptr) << caption.toStdString();
        }
    }
    // A hidden action is still in the menu's list, so the comparison above doesn't show that these
    // can be seen.
    for (const char *caption : {"&Test...", "&HTML...", "Show &Requirements..."})
        EXPECT_TRUE(menuItem(*menu, QString::fromLatin1(caption))->isVisible()) << caption;
    // With a module selected: it can be cut, copied and opened; one diagram cannot be deleted.
    for (const char *caption : {"Cu&t", "&Copy", "&Properties...", "Diagram Parameters..."})
        EXPECT_TRUE(menuItem(*menu, QString::fromLatin1(caption))->isEnabled()) << caption;
    EXPECT_FALSE(menuItem(*menu, QStringLiteral("Delete Diagram..."))->isEnabled());

    // Properties... opens the module's dialog.
    std::vector<QString> opened;
    SCDialogRunner kept = SetSCDialogRunner([&opened](QDialog &dialog) {
        opened.push_back(dialog.objectName());
        return 0;
    });
    // Goes through the menu item itself, so the connection from the pop-up to the command is
    // tested too.
    menuItem(*menu, QStringLiteral("&Properties..."))->trigger();
    QCoreApplication::processEvents();
    if (App)
        App->CommitLastCommand();
    SetSCDialogRunner(std::move(kept));
    EXPECT_EQ(opened, std::vector<QString>{"ModuleAttributes"});
}

TEST(StructureChartWindow, TheCaptionToolMakesAPageOfCaptionFromThePressAndOpensItsDialog)
{
    ChartProgram p;
    p.run([&p] { p.frame->NewChild("NewDesignCmd"); });
    TSCForm *form = p.activeChart();
    ASSERT_NE(form, nullptr);
    TSCDoc *doc = form->SCDocument();
    form->ToolButton(SCTool::Caption)->click();

    // What the caption is when its dialog opens, and which dialog that is.
    QString opened;
    // Zero until a dialog has opened with one shape selected; the corner and size checks then fail
    // instead of reading an unset value.
    SRect extentWhenOpened{};
    QTimer closer;
    // Reads the caption while its dialog is open, since rejecting the dialog may change what is
    // left on the chart.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            opened = dialog->objectName();
            // Both are checked, so the extent is read when exactly one shape is selected and the
            // pointer to it is set.
            if (doc->SingleSelected && doc->SelectedShape)
                extentWhenOpened = doc->SelectedShape->fExtentRect;
            dialog->reject();
        }
    });
    closer.start(5);
    // Press and release at one point, so the size has to come from the tool and not from a drag.
    drag(*form, {40, 60}, {40, 60});
    closer.stop();
    EXPECT_FALSE(opened.isEmpty()) << "no dialog opened as the press completed";
    // The press point becomes the upper left corner and the caption is 300 each way: 40 + 300 =
    // 340 across and 60 + 300 = 360 down.
    EXPECT_EQ(extentWhenOpened.Left, 40);
    EXPECT_EQ(extentWhenOpened.Top, 60);
    EXPECT_EQ(extentWhenOpened.Right, 340);
    EXPECT_EQ(extentWhenOpened.Bottom, 360);
}

// A new structure chart showing library links, with "Top" above "Below" and "Top" exploding to a
// lower diagram; null members when any of it could not be made.
struct ExplodingTopChart {
    // All three are borrowed from the program and its document. They are set together at the end,
    // so a caller that finds one set finds them all.
    TSCForm *form = nullptr;
    TModule *top = nullptr;
    TModule *below = nullptr;
};

ExplodingTopChart newChartWithExplodingTop(ChartProgram &p)
{
    p.run([&p] { p.frame->NewChild("NewDesignCmd"); });
    ExplodingTopChart chart;
    TSCForm *form = p.activeChart();
    if (!form)
        return chart;
    TSCDoc *doc = form->SCDocument();
    doc->Rec.ShowLibLinks = true;
    // The two modules share x = 250 and lie 240 apart in height, which gives the link a straight
    // way down from "Top" to "Below".
    TModule *top = placeModule(*form, "Top", {250, 40});
    TModule *below = placeModule(*form, "Below", {250, 280});
    // The lower diagram is made when both modules exist; otherwise 0 stands for failure, as any
    // result that isn't positive does in the next line.
    const std::int16_t child = top && below ? doc->AddDiagram(doc->CurrentLevel, "Top", 1) : 0;
    if (child <= 0)
        return chart;
    // The explosion needs both values: the kind of target and the number of the diagram it leads
    // to.
    top->fExplosionType = kDesignExplosion;
    top->fChildDgm = child;
    // The tests draw between the two modules, so their diagram is made current before the redraw
    // and before any mouse event.
    doc->SetCurrentLevel(1);
    form->SCView()->ForceRedraw();
    return {form, top, below};
}

TEST(StructureChartWindow, ALinkFromAModuleThatExplodesIsRefusedThereWithMessage179)
{
    ChartProgram p;
    const ExplodingTopChart chart = newChartWithExplodingTop(p);
    ASSERT_TRUE(chart.form && chart.top && chart.below);
    TSCForm *form = chart.form;
    TSCDoc *doc = form->SCDocument();
    TModule *top = chart.top;
    TModule *below = chart.below;

    // Created after the chart is set up, so that it holds the messages of the gesture alone.
    BoxRecorder boxes;
    Interactive = true;
    form->ToolButton(SCTool::Link)->click();
    // Run with dialogs answered, in case completing the link opens one; an open dialog would
    // otherwise hold up the test.
    p.run([&] { drag(*form, top->fPos, below->fPos); });
    if (App)
        App->CommitLastCommand();

    // Counted rather than just noticed: the drag has a press, a move and a release, and the user
    // should be told once for all of them.
    int told = 0;
    for (const BoxRequest &box : boxes.seen)
        told += box.text.find("No child links are allowed to a module which explodes to a lower level diagram.")
                        != std::string::npos
                    ? 1
                    : 0;
    EXPECT_EQ(told, 1);
    // The refusing module may not keep any reference to the link, neither in its lines nor among
    // its children.
    EXPECT_EQ(IDlstCount(top->fLinelst), 0);
    EXPECT_EQ(IDlstCount(top->fChldlst), 0);
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(*doc, walk, shape)) {
        if (auto *link = dynamic_cast<TLink *>(shape)) {
            // An end attached to no module has the number 0. The link itself may exist; what is
            // refused is its attachment to "Top".
            EXPECT_EQ(link->fNode1ID, 0) << "the calling end stays loose";
        }
    }
}

// A click (no drag) on a module that explodes is refused there; the link goes on loose from it
// instead of ending on that same module, and the next click on the intended module takes its end.
TEST(StructureChartWindow, AClickOnAModuleThatExplodesLeavesNoLinkEndedOnItAndTheNextClickEndsTheLink)
{
    ChartProgram p;
    const ExplodingTopChart chart = newChartWithExplodingTop(p);
    ASSERT_TRUE(chart.form && chart.top && chart.below);
    TSCForm *form = chart.form;
    TSCDoc *doc = form->SCDocument();
    TModule *top = chart.top;
    TModule *below = chart.below;

    BoxRecorder boxes;
    Interactive = true;
    form->ToolButton(SCTool::Link)->click();
    // The same point twice makes this a click, the case in which the release also lands on the
    // module that refused the press.
    p.run([&] { drag(*form, top->fPos, top->fPos); });
    if (App)
        App->CommitLastCommand();
    // Collects the links anew at each call, so the second look doesn't depend on pointers from
    // before the second click.
    auto links = [doc] {
        std::vector<TLink *> found;
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(*doc, walk, shape))
            if (auto *link = dynamic_cast<TLink *>(shape))
                found.push_back(link);
        return found;
    };
    // Also passes when no link is in the document yet; that the link is still being drawn is shown
    // by LineInProgress below.
    for (TLink *link : links()) {
        EXPECT_NE(link->fNode2ID, top->fIdentifier) << "a link ended on the module it was refused by";
        EXPECT_EQ(link->fNode1ID, 0);
    }
    EXPECT_EQ(IDlstCount(top->fLinelst), 0);
    // Checked here because the danger in a click is the link arriving at "Top" from above, which
    // would enter it in the list of parents.
    EXPECT_EQ(IDlstCount(top->fPrntlst), 0);
    EXPECT_TRUE(form->SCView()->LineInProgress) << "the refused link goes on point by point";

    // This click continues the line begun by the first one; the tool is not chosen again.
    p.run([&] { drag(*form, below->fPos, below->fPos); });
    if (App)
        App->CommitLastCommand();
    const std::vector<TLink *> made = links();
    // Exactly one, so the second click has ended the refused link and not begun another beside it.
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made.front()->fNode1ID, 0) << "the calling end stays loose";
    EXPECT_EQ(made.front()->fNode2ID, below->fIdentifier) << "the click on the intended module ends the link";
    EXPECT_FALSE(form->SCView()->LineInProgress);
    EXPECT_EQ(IDlstCount(top->fLinelst), 0);
}

// A path whose link was cleared (its diagram deleted) says why a double click opens nothing.
TEST(StructureChartWindow, DoubleClickingAPathWhoseLinkWasClearedSaysItCannotExplode)
{
    ChartProgram p;
    p.run([&p] { p.frame->NewChild("NewDesignCmd"); });
    TSCForm *form = p.activeChart();
    ASSERT_NE(form, nullptr);
    TSCDoc *doc = form->SCDocument();
    std::unique_ptr<TDgmShape> made = form->SCView()->ChooseShape(SCTool::Path);
    auto *path = static_cast<TPath *>(made.get());
    path->fPos = {200, 200};
    // The extent is set after the position and before the next line copies it into fPathRect; in
    // another order the copy would hold an older rectangle.
    path->SetExtentRect(9, 9);
    path->fPathRect = path->fExtentRect;
    path->SetEntryName("To Detail");
    path->SetFileName("Target.SC");
    path->SetKey("");
    ASSERT_TRUE(doc->AddShapeToDiagram(made, true));
    // Redrawn before the mouse events, so that the picture shows the path when it is clicked.
    form->SCView()->ForceRedraw();

    BoxRecorder boxes;
    Interactive = true;
    QWidget *picture = form->Diagram()->Picture();
    const QPointF at = form->SCView()->DiagramToImage(path->fPos);
    // The four events Qt sends for a real double click: the second press arrives as a double click
    // event and is followed by its own release.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
        // The button that caused the event is the left one each time, but the held buttons are
        // none on a release.
        QMouseEvent event(type, at, picture->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(picture, &event);
        QCoreApplication::processEvents();
    }
    if (App)
        App->CommitLastCommand();
    bool told = false;
    // Once set, the flag stays set, so the message may come at any place among the recorded boxes.
    for (const BoxRequest &box : boxes.seen)
        told = told || box.text.find("CANNOT EXPLODE TO DIAGRAM") != std::string::npos;
    EXPECT_TRUE(told);
}

} // namespace scwindowtest
