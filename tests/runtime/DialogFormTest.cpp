/*
 * Checks how dialogs are created, given user tools, placed and scrolled. CreateDialogForm fills
 * the caller's pointer with a new dialog and attaches the tools whose names match its caption; the
 * fixture replaces the hook that runs a tool with one that records it, so a test creates a dialog,
 * sends it events and reads the record. The tool table, the hooks and the current dialog are
 * global, so the fixture resets them, and a test must set its tools before it creates the dialog.
 * The timer and scroll tests at the end need no fixture: they drive a script queue tick by tick
 * and send wheel steps to a scroll area.
 */
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/DialogForm.h"
#include "runtime/dialogs/DialogOptions.h"
#include "runtime/dialogs/DialogToolTimer.h"

#include "ModalHelper.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// The caption has to be set in the constructor, because tools are matched to it while
// CreateDialogForm runs.
class CaptionDlg : public QDialog {
public:
    explicit CaptionDlg(const QString &caption)
    {
        setWindowTitle(caption);
        resize(300, 200);
    }
};

// The dialog pointer is kept for comparison only: it is not owned, and nothing clears it when the
// dialog is deleted.
struct ToolRun {
    DialogToolKind kind;
    int tool;
    QWidget *dialog;
};

class DialogFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetRuntimeDialogOptions();
        RuntimeDialogOptions().present = true;
        DialogHooks = DialogServices{};
        // The lambda holds this, so the global hook must not outlive the fixture; TearDown puts
        // empty services back.
        DialogHooks.runDialogTool.Replace([this](DialogToolKind k, int t, QWidget *d) { runs.push_back({k, t, d}); });
        CurrentToolDialog = nullptr;
    }
    void TearDown() override
    {
        ResetRuntimeDialogOptions();
        DialogHooks = DialogServices{};
    }
    // Tool numbers start at 1 and the array at 0. The default path matters, since a tool with an
    // empty path is ignored.
    void setTool(int n, std::string name, std::string path = "script")
    {
        RuntimeDialogOptions().Tools[n - 1] = ToolsRec{std::move(name), std::move(path), "x.hs"};
    }
    std::vector<ToolRun> runs;
};

TEST_F(DialogFormTest, ANarrowDialogWidensToShowItsWholeCaption)
{
    // A fixed-size layout narrower than its caption (the palette dialog of the fill commands).
    struct FixedDlg : QDialog {
        FixedDlg()
        {
            setWindowTitle(QStringLiteral("Choose Background Color"));
            auto *layout = new QVBoxLayout(this);
            layout->addWidget(new QPushButton(QStringLiteral("OK")));
            // SetFixedSize holds the dialog at the size its layout asks for, here that of one
            // button, so a plain resize of the dialog would not last.
            layout->setSizeConstraint(QLayout::SetFixedSize);
        }
    };
    // A resizable layout, and a dialog without a layout.
    struct FreeDlg : QDialog {
        explicit FreeDlg(bool withLayout)
        {
            setWindowTitle(QStringLiteral("A Caption Much Wider Than Its Single Button"));
            if (withLayout)
                (new QVBoxLayout(this))->addWidget(new QPushButton(QStringLiteral("OK")));
            else
                resize(60, 40);
        }
    };
    FixedDlg *fixed = nullptr;
    // The new dialog comes back twice, through the reference and as the return value; the owner
    // takes the second and the first stays a plain pointer for the checks.
    std::unique_ptr<FixedDlg> fixedOwner(CreateDialogForm(fixed));
    // The width is read after show(), when the layout has settled the final size.
    fixed->show();
    EXPECT_GE(fixed->width(), DialogCaptionWidth(fixed));
    // The caption width must allow for more than the bare text, or the title would still not fit.
    EXPECT_GT(DialogCaptionWidth(fixed), QFontMetrics(fixed->font()).horizontalAdvance(fixed->windowTitle()));
    for (const bool withLayout : {true, false}) {
        FreeDlg *free = nullptr;
        std::unique_ptr<FreeDlg> freeOwner(CreateDialogForm(free, withLayout));
        free->show();
        EXPECT_GE(free->width(), DialogCaptionWidth(free)) << (withLayout ? "layout" : "no layout");
    }
    // A dialog wide enough keeps its size.
    CaptionDlg *wide = nullptr;
    std::unique_ptr<CaptionDlg> wideOwner(CreateDialogForm(wide, QStringLiteral("Wide")));
    EXPECT_EQ(wide->size(), QSize(300, 200));
}

TEST_F(DialogFormTest, DialogNameKeepsLettersAndDigitsBeforeTheFirstColon)
{
    // Spaces, signs and also "é" are dropped, so only plain letters and digits remain. A colon in
    // front leaves an empty name.
    const std::pair<const char *, const char *> cases[] = {
        {"Diagram Range", "DiagramRange"},
        {"Choose Entry Types", "ChooseEntryTypes"},
        {"Section: A", "Section"},
        {"Entry #2 (Détails)", "Entry2Dtails"},
        {":Leading", ""},
    };
    for (const auto &[caption, name] : cases)
        EXPECT_EQ(DialogNameFromCaption(QString::fromUtf8(caption)), name) << caption;
}

TEST_F(DialogFormTest, ToolNamesMatchExactlyAndOnTheCaptionAtCreation)
{
    // Only this tool matches: the second keeps the spaces that a dialog name loses, and the third
    // differs in case.
    setTool(1, "Dialog:ChooseEntryTypes");
    setTool(2, "Dialog:Choose Entry Types");
    setTool(3, "Dialog:chooseentrytypes");
    CaptionDlg *dlg = nullptr;
    CreateDialogForm(dlg, QStringLiteral("Choose Entry Types"));
    // The new caption must not matter, because the name was taken when the dialog was created.
    dlg->setWindowTitle(QStringLiteral("Something Else"));
    EXPECT_TRUE(MatchesDialogName("ChooseEntryTypes", dlg));
    const auto gears = dlg->findChildren<QToolButton *>();
    ASSERT_EQ(gears.size(), 1);
    // The button carries the number of its tool, which also proves that tools 2 and 3 got no
    // button.
    EXPECT_EQ(gears[0]->property("tag").toInt(), 1);
    EXPECT_EQ(gears[0]->width(), 11);
    gears[0]->click();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].kind, DialogToolKind::Gear);
    EXPECT_EQ(runs[0].dialog, dlg);
    delete dlg;
}

TEST_F(DialogFormTest, ToolsWithEmptyPathOrBarePrefixAreIgnored)
{
    // The first tool has no path and the second names no dialog. Only the third is attached, as a
    // button at the left edge.
    setTool(1, "DialogLoad:Scope", "");
    setTool(2, "DialogLoad:");
    setTool(3, "DialogLeft:Scope");
    CaptionDlg *dlg = nullptr;
    CreateDialogForm(dlg, QStringLiteral("Scope"));
    // This event starts a DialogLoad tool, so tool 1 or 2 would show up in runs if either had been
    // attached.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(dlg, &activate);
    EXPECT_TRUE(runs.empty());
    const auto gears = dlg->findChildren<QToolButton *>();
    ASSERT_EQ(gears.size(), 1);
    EXPECT_EQ(gears[0]->x(), 0);
    delete dlg;
}

TEST_F(DialogFormTest, EachDialogRunsTheCloseToolAttachedToIt)
{
    setTool(4, "DialogClose:First");
    setTool(7, "DialogClose:Second");
    CaptionDlg *first = nullptr;
    CaptionDlg *second = nullptr;
    CreateDialogForm(first, QStringLiteral("First"));
    CreateDialogForm(second, QStringLiteral("Second"));
    // The global holds the tool attached last, 7, yet closing the first dialog must run 4. The
    // number therefore has to be kept with each dialog and not read from the global on closing.
    EXPECT_EQ(DialogCloseTool, 7);
    first->show();
    second->show();
    first->reject();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].kind, DialogToolKind::Close);
    EXPECT_EQ(runs[0].tool, 4);
    EXPECT_EQ(runs[0].dialog, first);
    second->accept();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].tool, 7);
    delete first;
    delete second;
}

// A dialog with a layout and controls already has children when its tools are attached.
class LaidOutDlg : public QDialog {
public:
    LaidOutDlg()
    {
        setWindowTitle(QStringLiteral("Laid Out"));
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("text")));
        layout->addWidget(new QPushButton(QStringLiteral("OK")));
    }
};

TEST_F(DialogFormTest, ToolsAttachToADialogThatAlreadyHasChildren)
{
    setTool(3, "DialogClose:LaidOut");
    setTool(5, "DialogLoad:LaidOut");
    LaidOutDlg *dlg = nullptr;
    const std::unique_ptr<LaidOutDlg> owner(CreateDialogForm(dlg));
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(dlg, &activate);
    // Showing the dialog can activate it a second time, yet the load tool must have run only once:
    // two runs are expected in all.
    dlg->show();
    dlg->accept();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].kind, DialogToolKind::Load);
    EXPECT_EQ(runs[0].tool, 5);
    EXPECT_EQ(runs[1].kind, DialogToolKind::Close);
    EXPECT_EQ(runs[1].tool, 3);
    EXPECT_EQ(ScriptToolDialog(), nullptr); // closed: scripts no longer reach it
}

TEST_F(DialogFormTest, LoadAndClickToolsFireOnTheirEvents)
{
    setTool(2, "DialogLoad:Range");
    setTool(3, "DialogClick:Range");
    CaptionDlg *dlg = nullptr;
    CreateDialogForm(dlg, QStringLiteral("Range"));
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(dlg, &activate);
    // The release alone is enough for the click tool; no press is sent before it.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(dlg, &release);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].kind, DialogToolKind::Load);
    EXPECT_EQ(runs[0].tool, 2);
    EXPECT_EQ(runs[1].kind, DialogToolKind::Click);
    EXPECT_EQ(runs[1].tool, 3);
    delete dlg;
}

// The hooks of a dialog that already has controls (here its gear button and an edit) are kept
// apart from those controls.
TEST_F(DialogFormTest, HooksOfADialogWithControlsRunTheirOwnTools)
{
    setTool(1, "Dialog:Range");
    setTool(2, "DialogLoad:Range");
    setTool(3, "DialogClose:Range");
    CaptionDlg *dlg = nullptr;
    CreateDialogForm(dlg, QStringLiteral("Range"));
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(dlg, &activate);
    dlg->show();
    dlg->reject();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].kind, DialogToolKind::Load);
    EXPECT_EQ(runs[0].tool, 2);
    EXPECT_EQ(runs[1].kind, DialogToolKind::Close);
    EXPECT_EQ(runs[1].tool, 3);
    auto *gear = dlg->findChild<QAbstractButton *>(QStringLiteral("DialogToolButton1"));
    ASSERT_TRUE(gear);
    // The gear still works after reject(), which hides the dialog but does not delete it.
    gear->click();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[2].tool, 1);
    delete dlg;
}

TEST_F(DialogFormTest, ScriptsCannotReachAClosedOrFreedDialog)
{
    CaptionDlg *dlg = nullptr;
    CreateDialogForm(dlg, QStringLiteral("Scope"));
    EXPECT_EQ(ScriptToolDialog(), dlg);
    dlg->show();
    dlg->reject();
    EXPECT_EQ(ScriptToolDialog(), nullptr);
    // Closing only hides the dialog, so showing it again makes it reachable for scripts again.
    dlg->show();
    EXPECT_EQ(ScriptToolDialog(), dlg);
    delete dlg;
    EXPECT_EQ(ScriptToolDialog(), nullptr);
    // The global itself must be null, not just the result of ScriptToolDialog(), so that no
    // pointer to the deleted dialog stays behind.
    EXPECT_TRUE(CurrentToolDialog.isNull());
}

// Q_OBJECT gives the class a name of its own in Qt's meta-object; without it the class would
// report itself as QDialog. It is also why the moc file is included at the end.
class TQuestionDlg : public QDialog {
    Q_OBJECT
};

TEST_F(DialogFormTest, ScriptOwnedDialogsLeaveTheScriptsDialogAlone)
{
    CaptionDlg *dlg = nullptr;
    CreateDialogForm(dlg, QStringLiteral("Scope"));
    TQuestionDlg *question = nullptr;
    CreateDialogForm(question);
    // Creating the question must not take the place of the dialog that scripts work on.
    EXPECT_EQ(CurrentToolDialog.data(), dlg);
    delete question;
    delete dlg;
}

TEST_F(DialogFormTest, PlacementFollowsTheOptionAndStaysInsideTheFrame)
{
    // The edges in the note are one past the last pixel: QRect's own bottom() and right() give 649
    // and 899.
    const QRect frame(100, 50, 800, 600); // bottom 650, right 900
    const QSize form(200, 100);
    // Option 1 centres the form on the pointer: (400 - 200/2, 300 - 100/2) is (300, 250). Option 2
    // centres it across but puts its top at the pointer. Option 3 centres it in the frame: 100 +
    // (800 - 200)/2 is 400 and 50 + (600 - 100)/2 is 300. Option 5 gives no place.
    struct Case {
        int option;
        QPoint pointer;
        std::optional<QPoint> place;
    } cases[] = {
        {1, {400, 300}, QPoint(300, 250)}, {2, {400, 300}, QPoint(300, 300)},
        {2, {400, 640}, QPoint(300, 550)}, // moved up to meet the frame's bottom
        {1, {50, 10}, QPoint(100, 50)},    // pulled right and down into the frame
        {1, {890, 300}, QPoint(700, 250)}, // pulled left
        {3, {0, 0}, QPoint(400, 300)},     {5, {0, 0}, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DialogPlacement(c.option, form, c.pointer, frame, QRect(0, 0, 1920, 1080)), c.place)
            << c.option << " " << c.pointer.x() << "," << c.pointer.y();
    // Never above screen row 0 when the form is taller than the frame.
    EXPECT_EQ(DialogPlacement(2, QSize(200, 700), {400, 300}, frame, {})->y(), 0);
    // Option 4 centres on the screen instead of the frame: (1000 - 200)/2 is 400 and (800 - 100)/2
    // is 350.
    EXPECT_EQ(DialogPlacement(4, form, {}, frame, QRect(0, 0, 1000, 800)), QPoint(400, 350));
}

TEST_F(DialogFormTest, ControlListingNamesKindsAndWalksContainers)
{
    QDialog dlg;
    auto *edit = new QLineEdit(&dlg);
    edit->setObjectName("NameEdit");
    // The group has no line of its own in the listing, but the check box inside it is found.
    auto *group = new QGroupBox(&dlg);
    auto *box = new QCheckBox(group);
    box->setObjectName("ListToDiskBox");
    auto *tabs = new QTabWidget(&dlg);
    auto *page1 = new QWidget;
    auto *spin = new QSpinBox(page1);
    spin->setObjectName("SizeSpin");
    auto *page2 = new QWidget;
    auto *memo = new QTextEdit(page2);
    memo->setObjectName("NotesMemo");
    tabs->addTab(page1, "A");
    tabs->addTab(page2, "B");
    auto *hidden = new QPushButton(&dlg);
    hidden->setObjectName("HiddenBtn");
    // The dialog is never shown, so isVisible() is false for every control here. Only the button
    // hidden by its own hide() is left out; NotesMemo, on the tab page behind, is still listed.
    hidden->hide();
    // Tool buttons are left out even when they have a name.
    auto *gear = new QToolButton(&dlg);
    gear->setObjectName("Gear");
    auto *ok = new QPushButton(&dlg);
    ok->setObjectName("OKBtn");
    EXPECT_EQ(ListDialogControls(&dlg), QStringList({"NameEdit:EditText", "ListToDiskBox:CheckBox",
                                                     "SizeSpin:EditInteger", "NotesMemo:EditMemo", "OKBtn:Button"}));
}

TEST_F(DialogFormTest, ControlListingIsShownBeforeTheDialogWhenAsked)
{
    RuntimeDialogOptions().ScriptDialogControl = true;
    QString title;
    int lines = -1;
    // The listing is modal and runs inside CreateDialogForm, so the handler must be set
    // beforehand; its accept() lets the creation go on.
    OnNextModal([&](QWidget *w) {
        auto *shown = qobject_cast<TDialogCtrlsDlg *>(w);
        ASSERT_NE(shown, nullptr);
        title = shown->windowTitle();
        lines = shown->DialogCtrlsListBox->count();
        shown->accept();
    });
    class WithButton : public QDialog {
    public:
        WithButton()
        {
            setWindowTitle("Table Range");
            // The dialog owns the button as its parent. The button has no object name, yet it
            // makes the one line expected below.
            new QPushButton(this);
        }
    };
    WithButton *dlg = nullptr;
    CreateDialogForm(dlg);
    EXPECT_EQ(title, "Dialog Controls for Table Range");
    EXPECT_EQ(lines, 1);
    delete dlg;
}

TEST_F(DialogFormTest, AddedControlIsFiveNarrowerThanAsked)
{
    QDialog dlg;
    QLabel *label = nullptr;
    // The numbers are top, left, height and width, in that order, so 10, 20, 15, 100 becomes x 20,
    // y 10, height 15 and width 100 - 5 = 95.
    AddDialogControl(&dlg, label, 10, 20, 15, 100);
    EXPECT_EQ(label->parentWidget(), &dlg);
    EXPECT_EQ(label->geometry(), QRect(20, 10, 95, 15));
}

TEST(DialogToolTimerTest, PendingScriptRunsOnTheSixthTickThenEachQueuedInTurn)
{
    TDialogToolTimer timer;
    timer.Init();
    // A tick with nothing pending must not count: otherwise the first script would be due on tick
    // 5 of the loop below and not on 6.
    EXPECT_FALSE(timer.Tick());
    PendingScriptName = "first";
    // The empty name is accepted but must be passed over on the way out. If Dequeue handed it
    // back, the loop would stop after "second".
    for (const char *name : {"second", "", "third", "fourth"})
        EXPECT_TRUE(timer.Enqueue(name, nullptr));
    std::vector<std::string> ran;
    // Four scripts need 24 ticks; the limit of 40 only ends the loop if one never comes due.
    for (int tick = 1; tick <= 40 && !PendingScriptName.empty(); ++tick) {
        if (timer.Tick()) {
            EXPECT_EQ(tick % 6, 0) << PendingScriptName;
            ran.push_back(PendingScriptName);
            QPointer<QObject> owner;
            timer.Dequeue(PendingScriptName, owner); // what the frame does before it runs one
        }
    }
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "third", "fourth"}));
    EXPECT_TRUE(PendingScriptName.empty());
}

TEST(DialogToolTimerTest, AFullRingRefusesInsteadOfOverwriting)
{
    TDialogToolTimer timer;
    timer.Init();
    // Move the indexes off their start, so the ring wraps.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(timer.Enqueue("warm" + std::to_string(i), nullptr));
        std::string name;
        QPointer<QObject> owner;
        timer.Dequeue(name, owner);
    }
    // Ten entries fill the ring. After the three that went through above, they run past its end
    // and wrap.
    for (int i = 1; i <= 10; ++i)
        ASSERT_TRUE(timer.Enqueue("s" + std::to_string(i), nullptr));
    LastError = 0;
    // The refusal sets LastError and must leave the ring as it was: s1 to s10 still come out in
    // order below.
    EXPECT_FALSE(timer.Enqueue("s11", nullptr));
    EXPECT_EQ(LastError, kCustomMessage);
    LastError = 0;
    for (int i = 1; i <= 10; ++i) {
        std::string name;
        QPointer<QObject> owner;
        timer.Dequeue(name, owner);
        EXPECT_EQ(name, "s" + std::to_string(i));
    }
    std::string name = "x";
    QPointer<QObject> owner;
    // Taking from an empty ring clears the name, so the caller does not run the old one again.
    timer.Dequeue(name, owner);
    EXPECT_TRUE(name.empty());
    PendingScriptName.clear();
}

TEST(DialogToolTimerTest, AnOwnerThatIsGoneComesBackNull)
{
    TDialogToolTimer timer;
    timer.Init();
    auto owner = std::make_unique<QObject>();
    timer.Enqueue("s", owner.get());
    // The owner goes while its script still waits. The entry stays in the queue with its name, and
    // only its owner turns null.
    owner.reset();
    std::string name;
    QPointer<QObject> got;
    timer.Dequeue(name, got);
    EXPECT_EQ(name, "s");
    EXPECT_TRUE(got.isNull());
}

TEST(ScrollControlTest, WheelOverAScrollBoxScrollsByStripAndShift)
{
    QWidget window;
    window.resize(400, 400);
    auto *box = new QScrollArea(&window);
    box->setGeometry(0, 0, 300, 300);
    auto *content = new QWidget;
    // The content is larger than the box both ways, and starting at 500 leaves each bar room to
    // move.
    content->resize(2000, 2000);
    box->setWidget(content);
    window.show();
    auto *v = box->verticalScrollBar();
    auto *h = box->horizontalScrollBar();
    v->setValue(500);
    h->setValue(500);
    // A wheel delta of 120 is one notch and moves 20 pixels for each wheel line, 60 at three
    // lines. A positive delta lowers the bar's value, hence the minus signs in the table.
    const int step = 20 * QApplication::wheelScrollLines();
    // The points are relative to the window, and the box ends at 300, so 290 lies in the strip of
    // a scroll bar. In the corner both strips meet and both bars move.
    struct Case {
        QPoint at;
        Qt::KeyboardModifiers mods;
        int dv, dh;
    } cases[] = {
        {{100, 100}, Qt::NoModifier, -step, 0},     {{100, 100}, Qt::ShiftModifier, 0, -step},
        {{290, 100}, Qt::ShiftModifier, -step, 0}, // right strip: vertical whatever Shift says
        {{100, 290}, Qt::NoModifier, 0, -step},    // bottom strip
        {{290, 290}, Qt::NoModifier, -step, -step},
    };
    for (const Case &c : cases) {
        const int v0 = v->value();
        const int h0 = h->value();
        bool handled = false;
        ScrollControlUnderMouse(&window, 120, window.mapToGlobal(c.at), c.mods, handled);
        EXPECT_TRUE(handled);
        EXPECT_EQ(v->value() - v0, c.dv) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(h->value() - h0, c.dh) << c.at.x() << "," << c.at.y();
    }
    bool handled = false;
    // This point is in the window but outside the box, so the wheel is reported as not handled.
    ScrollControlUnderMouse(&window, 120, window.mapToGlobal(QPoint(390, 390)), {}, handled);
    EXPECT_FALSE(handled);
}

} // namespace

#include "DialogFormTest.moc"
