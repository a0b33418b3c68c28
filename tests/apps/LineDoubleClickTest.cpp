// A line ended with a double click, as a user ends it, with every line tool of every diagram kind:
// the double click's events reach the program as the window system delivers them (press, release,
// press, release, each to the window under the pointer, the dialog the first click opened
// included, which Qt turns into a double-click event by their times). The dialog the line opens
// must come through the second press as it opened (its lists, boxes, fields and keyboard focus),
// a name typed afterwards goes into its name, and the line stored is the one a single click
// stores.

#include "apps/WiredProgram.h"
#include "apps/TemporaryProgramHome.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/view/DiagramWidget.h"
#include "diagram/view/TMultiView.h"
#include "diagram/window/TDiagramKindForm.h"
#include "platform/CodePage.h"
#include "objecttask/object/TOBJDoc.h"
#include "runtime/records/ObjOperationList.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/lines/TLine.h"
#include "shapes/objecttask/TObj.h"
#include "shapes/objecttask/TObjConnect.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The window system's entry for mouse events (the one QTest drives): delivered at once, with the
// event's own time, through Qt's double-click detection and its routing to the widgets.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow *window, const QPointF &local, const QPointF &global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);

using namespace apptest;

namespace linedoubleclicktest {

struct LineTool {
    const char *label;
    const char *command;
    std::int16_t objectView; // 0: the kind's own view
    const char *nodeTool;
    const char *lineTool;
    // The line runs between two nodes (a connector), else across empty paper (a drawn line).
    bool betweenNodes;
    // Ending the line opens its dialog (a structure chart link asks nothing).
    bool asks = true;
};

const LineTool kLineTools[] = {
    {"structure chart link", "NewDesignCmd", 0, "ModuleToolBtn", "LinkToolBtn", true, false},
    {"structure chart drawn line", "NewDesignCmd", 0, nullptr, "PolygonToolBtn", false},
    {"data flow", "NewDFDCmd", 0, "ProcessToolBtn", "FlowToolBtn", true},
    {"data flow drawn line", "NewDFDCmd", 0, nullptr, "PolygonToolBtn", false},
    {"entity relationship connection", "NewERDCmd", 0, "EntityToolBtn", "ConnectionToolBtn", true},
    {"entity relationship drawn line", "NewERDCmd", 0, nullptr, "PolygonToolBtn", false},
    {"class connection", "NewClassCmd", 0, "EntityToolBtn", "ConnectionToolBtn", true},
    {"class drawn line", "NewClassCmd", 0, nullptr, "PolygonToolBtn", false},
    {"state transition", "NewStateModelCmd", 0, "StateToolBtn", "ConnectionToolBtn", true},
    {"state drawn line", "NewStateModelCmd", 0, nullptr, "PolygonToolBtn", false},
    {"task connection", "NewTaskCmd", 0, "TaskToolBtn", "ConnectionToolBtn", true},
    {"task drawn line", "NewTaskCmd", 0, nullptr, "PolygonToolBtn", false},
    {"object message, Standard view", "NewObjCmd", ObjectView::Standard, "ObjectToolBtn", "ConnectionToolBtn", true},
    {"object connection, Communication view", "NewObjCmd", ObjectView::Communication, "ObjectToolBtn",
     "ConnectionToolBtn", true},
    {"object message, Sequence view", "NewObjCmd", ObjectView::Sequence, "ObjectToolBtn", "ConnectionToolBtn", true},
    {"object drawn line", "NewObjCmd", 0, nullptr, "PolygonToolBtn", false},
    {"screen drawn line", "NewScreenCmd", 0, nullptr, "PolygonToolBtn", false},
};

// Fills an empty name field (and an object's operation) and presses OK: the dialogs of new nodes.
void answerWithName(QDialog &dialog, const QString &name)
{
    if (auto *text = dialog.findChild<QPlainTextEdit *>(QStringLiteral("Edit")); text && text->toPlainText().isEmpty())
        text->setPlainText(name);
    if (auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("OperationEdit")); edit && edit->text().isEmpty())
        edit->setText(name.toLower() + QStringLiteral("Op"));
    for (const char *field : {"EntryName", "NameEdit", "CaptionText", "TextEdit"}) {
        if (auto *edit = dialog.findChild<QLineEdit *>(QString::fromLatin1(field))) {
            if (edit->text().isEmpty())
                edit->setText(name);
            break;
        }
        if (auto *combo = dialog.findChild<QComboBox *>(QString::fromLatin1(field))) {
            if (combo->isEditable() && combo->currentText().isEmpty())
                combo->setEditText(name);
            break;
        }
    }
}

void pressOK(QDialog &dialog)
{
    if (auto *buttons = dialog.findChild<QDialogButtonBox *>())
        if (QPushButton *ok = buttons->button(QDialogButtonBox::Ok); ok && ok->isEnabled()) {
            ok->click();
            return;
        }
    if (auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("OKBtn")); ok && ok->isEnabled()) {
        ok->click();
        return;
    }
    dialog.accept();
}

void pressCancel(QDialog &dialog)
{
    if (auto *buttons = dialog.findChild<QDialogButtonBox *>())
        if (QPushButton *cancel = buttons->button(QDialogButtonBox::Cancel); cancel && cancel->isEnabled()) {
            cancel->click();
            return;
        }
    if (auto *cancel = dialog.findChild<QPushButton *>(QStringLiteral("CancelBtn")); cancel && cancel->isEnabled()) {
        cancel->click();
        return;
    }
    dialog.reject();
}

// What a user sees of a dialog: every list's selected rows, box's choice, field's text, ticked
// box and number, and which control has the keyboard focus.
std::vector<std::string> dialogState(QWidget &dialog)
{
    std::vector<std::string> state;
    for (QWidget *w : dialog.findChildren<QWidget *>()) {
        QString value;
        if (auto *list = qobject_cast<QListWidget *>(w)) {
            for (const QListWidgetItem *item : list->selectedItems())
                value += item->text() + QLatin1Char('|');
            value += QStringLiteral(" current ") + QString::number(list->currentRow());
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            value = QString::number(combo->currentIndex()) + QLatin1Char(' ') + combo->currentText();
        } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            value = edit->text();
        } else if (auto *memo = qobject_cast<QPlainTextEdit *>(w)) {
            value = memo->toPlainText();
        } else if (auto *spin = qobject_cast<QSpinBox *>(w)) {
            value = QString::number(spin->value());
        } else if (auto *button = qobject_cast<QAbstractButton *>(w); button && button->isCheckable()) {
            value = button->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
        } else {
            continue;
        }
        state.push_back((w->objectName() + QLatin1Char('=') + value).toStdString());
    }
    QWidget *focus = QApplication::focusWidget();
    state.push_back("focus=" + (focus ? focus->objectName() : QStringLiteral("(none)")).toStdString());
    return state;
}

// One mouse event of the user's, at a point of the screen, to the window there: the modal dialog
// when it covers the point, else the program's frame.
struct UserEvent {
    QEvent::Type type;
    QPoint global;
    int time;
};

class Program {
public:
    Program() { frame = StartWiredProgram(); }
    ~Program() { CloseWiredProgram(frame); }

    // Runs `action` with every dialog it opens named `name` and OK'd.
    void answering(const std::function<void()> &action, const QString &name)
    {
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&name] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                answerWithName(*dialog, name);
                pressOK(*dialog);
            }
        });
        closer.start(5);
        action();
    }

    QWindow *windowAt(QPoint global, bool &onDialog) const
    {
        onDialog = false;
        if (QWidget *modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
            onDialog = modal->geometry().contains(global);
            return onDialog ? modal->windowHandle() : frame->windowHandle();
        }
        return frame->windowHandle();
    }

    void send(const UserEvent &event, bool &onDialog)
    {
        QWindow *window = windowAt(event.global, onDialog);
        const bool down = event.type == QEvent::MouseButtonPress;
        qt_handleMouseEvent(window, window->mapFromGlobal(QPointF(event.global)), QPointF(event.global),
                            down ? Qt::LeftButton : Qt::NoButton, Qt::LeftButton, event.type, Qt::NoModifier,
                            event.time);
    }

    TemporaryProgramHome home;
    std::unique_ptr<TFrameForm> frame;
};

// Sends the user's events one by one, each from a fresh turn of whatever event loop runs (so that
// a dialog opened by one of them is up, in its own loop, when the next comes); takes the state of
// a dialog as it first shows and again once every event is in, then types a name into it and
// presses OK.
class UserRun {
public:
    UserRun(Program &program, std::vector<UserEvent> events, bool cancel)
        : fProgram(program), fEvents(std::move(events)), fCancel(cancel)
    {}

    void run()
    {
        QTimer::singleShot(0, &fContext, [this] { step(); });
        QElapsedTimer waited;
        waited.start();
        while (!fFinished && waited.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_TRUE(fFinished) << "the run did not end";
        if (App)
            App->CommitLastCommand();
    }

    bool dialogShown = false;
    // Whether a press of the events was sent while the dialog was up, and landed on it.
    bool pressWhileDialogUp = false;
    bool pressOnDialog = false;
    std::vector<std::string> stateAsOpened;
    std::vector<std::string> stateAfterEvents;

private:
    // The steps are timed on the run's own object: none outlives the run.
    void again()
    {
        QTimer::singleShot(15, &fContext, [this] { step(); });
    }

    void step()
    {
        if (fFinished)
            return;
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (dialog && !fDialogTaken) {
            // The user acts once the dialog is in front.
            if (!dialog->isActiveWindow() && ++fWaits < 50) {
                again();
                return;
            }
            fDialogTaken = true;
            dialogShown = true;
            stateAsOpened = dialogState(*dialog);
        }
        if (fSent < fEvents.size()) {
            const UserEvent event = fEvents[fSent++];
            again();
            const bool press = event.type == QEvent::MouseButtonPress;
            const bool up = dialog != nullptr;
            bool onDialog = false;
            fProgram.send(event, onDialog);
            if (press && up) {
                pressWhileDialogUp = true;
                pressOnDialog = pressOnDialog || onDialog;
            }
            return;
        }
        if (dialog && !fDialogDone) {
            fDialogDone = true;
            stateAfterEvents = dialogState(*dialog);
            if (fCancel) {
                again();
                pressCancel(*dialog);
                return;
            }
            // The user types the line's name where the focus is.
            for (const QChar c : QStringLiteral("wire")) {
                QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : dialog;
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QApplication::sendEvent(target, &press);
                QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
                QApplication::sendEvent(target, &release);
            }
            again();
            pressOK(*dialog);
            return;
        }
        if (dialog) {
            // Anything asked after the line's own dialog is answered as it comes.
            again();
            pressOK(*dialog);
            return;
        }
        if (++fIdle > 10) {
            fFinished = true;
            return;
        }
        again();
    }

    QObject fContext;
    Program &fProgram;
    std::vector<UserEvent> fEvents;
    std::size_t fSent = 0;
    int fWaits = 0;
    int fIdle = 0;
    bool fDialogTaken = false;
    bool fDialogDone = false;
    bool fFinished = false;
    const bool fCancel;
};

std::vector<TDgmShape *> shapesOf(TMultiDoc &doc)
{
    std::vector<TDgmShape *> out;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(doc, walk, shape))
        out.push_back(shape);
    return out;
}

// Where a line to or from the node is pressed: an object's first operation row in the Standard
// view, its lifeline below it in the Sequence view, else the node's centre.
SPoint endPoint(const TDgmShape &node, std::int16_t view)
{
    if (view == ObjectView::Sequence)
        return {node.fPos.X, static_cast<std::int16_t>(node.GetExtent().Bottom + 60)};
    if (const auto *object = dynamic_cast<const TObj *>(&node); object && object->OperationCount() > 0) {
        ObjOperationRec row;
        GetObjOperation(object->fOperationRecs, 1, row);
        return {static_cast<std::int16_t>((row.OperationRect.Left + row.OperationRect.Right) / 2),
                static_cast<std::int16_t>((row.OperationRect.Top + row.OperationRect.Bottom) / 2)};
    }
    return node.fPos;
}

// The user's time, going on from case to case, each well apart from the one before.
int nextUserTime()
{
    static int time = 1000000;
    time += 100000;
    return time;
}

// A press and release of the selection arrow at a point of the form's diagram, as the user clicks
// there.
void clickOnDiagram(TDiagramKindForm &form, SPoint at)
{
    QWidget *picture = form.Diagram()->Picture();
    const QPointF p = form.MultiView()->DiagramToImage(at);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, p, picture->mapToGlobal(p), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(picture, &event);
    }
    QCoreApplication::processEvents();
    if (App)
        App->CommitLastCommand();
}

class LineCase {
public:
    explicit LineCase(const LineTool &tool) : fTool(tool) {}

    // Makes the document and, for a connector, a node at each point.
    bool start(const std::vector<SPoint> &nodeAt)
    {
        fProgram.answering([&] { fProgram.frame->NewChild(fTool.command); }, QStringLiteral("Paper"));
        fForm = qobject_cast<TDiagramKindForm *>(fProgram.frame->ActiveDocumentWindow());
        if (!fForm || !fForm->MultiDocument())
            return false;
        fDoc = fForm->MultiDocument();
        if (fTool.objectView != 0) {
            auto *objects = dynamic_cast<TOBJDoc *>(fDoc);
            if (!objects)
                return false;
            objects->Method = fTool.objectView;
            objects->EnableViewTools();
        }
        if (!fTool.betweenNodes)
            return true;
        int n = 0;
        for (const SPoint at : nodeAt) {
            const std::vector<TDgmShape *> before = shapesOf(*fDoc);
            if (!click(fTool.nodeTool, at, QStringLiteral("Node%1").arg(++n)))
                return false;
            TDgmShape *made = nullptr;
            for (TDgmShape *shape : shapesOf(*fDoc))
                if (std::find(before.begin(), before.end(), shape) == before.end())
                    made = shape;
            if (!made)
                return false;
            fNodes.push_back(made);
        }
        return true;
    }

    // The global point of a point of the diagram.
    QPoint global(SPoint at) const
    {
        QWidget *picture = fForm->Diagram()->Picture();
        return picture->mapToGlobal(fForm->MultiView()->DiagramToImage(at));
    }

    SPoint nodePoint(std::size_t n) const { return endPoint(*fNodes.at(n), fTool.objectView); }

    // Whether a press at the point reaches the diagram, not a window in front of it.
    bool onPicture(SPoint at) const
    {
        QWidget *picture = fForm->Diagram()->Picture();
        QWidget *under = QApplication::widgetAt(global(at));
        return under && (under == picture || picture->isAncestorOf(under));
    }

    // A click at `from`, then at `to` a click (doubled when `doubleClick`), with the line tool.
    std::unique_ptr<UserRun> drawLine(SPoint from, SPoint to, bool doubleClick, bool cancel = false)
    {
        QAbstractButton *tool = fForm->findChild<QAbstractButton *>(QString::fromLatin1(fTool.lineTool));
        if (!tool)
            return nullptr;
        tool->click();
        if (!onPicture(from) || !onPicture(to))
            ADD_FAILURE() << "the line's presses would land on another window";
        const QPoint a = global(from);
        const QPoint b = global(to);
        // Line dialogs open where the pointer is.
        QCursor::setPos(b);
        const int t = nextUserTime();
        std::vector<UserEvent> events{{QEvent::MouseButtonPress, a, t},
                                      {QEvent::MouseButtonRelease, a, t + 60},
                                      {QEvent::MouseButtonPress, b, t + 1000},
                                      {QEvent::MouseButtonRelease, b, t + 1060}};
        if (doubleClick) {
            events.push_back({QEvent::MouseButtonPress, b, t + 1150});
            events.push_back({QEvent::MouseButtonRelease, b, t + 1210});
        }
        auto run = std::make_unique<UserRun>(fProgram, std::move(events), cancel);
        run->run();
        if (QAbstractButton *arrow = fForm->findChild<QAbstractButton *>(QStringLiteral("SelectionArrowBtn")))
            arrow->click();
        return run;
    }

    // The line that leaves the node (or the newest line when `from` is null).
    TLine *lineFrom(const TDgmShape *from) const
    {
        TLine *found = nullptr;
        for (TDgmShape *shape : shapesOf(*fDoc))
            if (auto *line = dynamic_cast<TLine *>(shape))
                if (!from || line->fNode1ID == from->fIdentifier)
                    found = line;
        return found;
    }

    void saveAs(const QString &path) { fDoc->SaveAsFile(platform::FilePath::fromQString(path), false); }

    TMultiView *view() const { return fForm->MultiView(); }
    TMultiDoc *doc() const { return fDoc; }
    const TDgmShape *node(std::size_t n) const { return fNodes.at(n); }

private:
    bool click(const char *toolName, SPoint at, const QString &name)
    {
        QAbstractButton *tool = fForm->findChild<QAbstractButton *>(QString::fromLatin1(toolName));
        if (!tool)
            return false;
        tool->click();
        QWidget *picture = fForm->Diagram()->Picture();
        const QPointF p = fForm->MultiView()->DiagramToImage(at);
        fProgram.answering(
            [&] {
                for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                    QMouseEvent event(type, p, picture->mapToGlobal(p), Qt::LeftButton,
                                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                    QApplication::sendEvent(picture, &event);
                }
                QCoreApplication::processEvents();
                if (App)
                    App->CommitLastCommand();
            },
            name);
        if (QAbstractButton *arrow = fForm->findChild<QAbstractButton *>(QStringLiteral("SelectionArrowBtn")))
            arrow->click();
        return true;
    }

    const LineTool &fTool;
    Program fProgram;
    TDiagramKindForm *fForm = nullptr;
    TMultiDoc *fDoc = nullptr;
    std::vector<TDgmShape *> fNodes;
};

// What the line keeps, apart from where it stands: its name, heads and style, how many points it
// has and whether it runs level, and a message's activation bars at each end.
std::string lineRecord(const TLine &line)
{
    const std::vector<SPoint> points = line.Points();
    const bool level = std::all_of(points.begin(), points.end(), [&](SPoint p) { return p.Y == points.front().Y; });
    std::string record = "name \"" + line.EntryName() + "\" heads " + std::to_string(line.fNode1Head) + " "
                         + std::to_string(line.fNode2Head) + " style " + std::to_string(line.fStyle) + " points "
                         + std::to_string(points.size()) + (level ? " level" : " slanted");
    if (const auto *message = dynamic_cast<const TObjConnect *>(&line))
        record += " bars " + std::to_string(message->fNode1Group) + " " + std::to_string(message->fNode2Group);
    return record;
}

// A connector ended on its node with a double click: the click on the node ends it and opens its
// dialog, and the double click's second press and release go to that dialog, which comes through
// them untouched; the line stored is the one a single click stores.
TEST(LineDoubleClick, TheSecondPressOfADoubleClickEndingALineLeavesItsDialogAndTheLineAsASingleClickDoes)
{
    for (const LineTool &tool : kLineTools) {
        if (!tool.betweenNodes)
            continue;
        SCOPED_TRACE(tool.label);
        LineCase c(tool);
        // Structure chart links go down from the calling module; the others run across.
        // Sequence objects stand side by side, each with its lifeline; a message is found by the
        // object it leaves, as any line by its first node.
        const bool down = std::string(tool.command) == "NewDesignCmd";
        std::vector<SPoint> at = down ? std::vector<SPoint>{{120, 60}, {120, 300}, {480, 60}, {480, 300}}
                                      : std::vector<SPoint>{{150, 120}, {480, 120}, {150, 420}, {480, 420}};
        if (tool.objectView == ObjectView::Sequence)
            at = {{100, 120}, {220, 120}, {340, 120}, {460, 120}};
        // The state table's window stands over the lower right of a new state model's diagram.
        if (std::string(tool.command) == "NewStateModelCmd")
            at = {{150, 60}, {480, 60}, {150, 240}, {480, 240}};
        ASSERT_TRUE(c.start(at));

        std::unique_ptr<UserRun> single = c.drawLine(c.nodePoint(0), c.nodePoint(1), false);
        ASSERT_NE(single, nullptr);
        // A second Sequence message runs lower down the lifelines than the first.
        const std::int16_t lower = tool.objectView == ObjectView::Sequence ? 80 : 0;
        SPoint from = c.nodePoint(2), to = c.nodePoint(3);
        from.Y = static_cast<std::int16_t>(from.Y + lower);
        to.Y = static_cast<std::int16_t>(to.Y + lower);
        std::unique_ptr<UserRun> twice = c.drawLine(from, to, true);
        ASSERT_NE(twice, nullptr);

        if (tool.asks) {
            EXPECT_TRUE(twice->dialogShown) << "ending the line opened no dialog";
            EXPECT_TRUE(twice->pressWhileDialogUp && twice->pressOnDialog)
                << "the second press did not come to the dialog, which opens under the pointer";
        }
        EXPECT_EQ(twice->stateAfterEvents, twice->stateAsOpened) << "the second press changed the dialog";
        EXPECT_EQ(single->stateAsOpened.size(), twice->stateAsOpened.size());

        const TLine *once = c.lineFrom(c.node(0));
        const TLine *doubled = c.lineFrom(c.node(2));
        ASSERT_NE(once, nullptr) << "a single click stored no line";
        ASSERT_NE(doubled, nullptr) << "a double click stored no line";
        EXPECT_EQ(doubled->fNode2ID, c.node(3)->fIdentifier);
        EXPECT_EQ(lineRecord(*doubled), lineRecord(*once));
        EXPECT_FALSE(c.view()->LineInProgress);
    }
}

// A drawn line ended with a double click on empty paper: whatever dialog its end opens comes
// through the double click as it opened, and the line is stored, drawing ended.
TEST(LineDoubleClick, ADrawnLineEndedWithADoubleClickIsStoredAndItsDialogIsUntouched)
{
    for (const LineTool &tool : kLineTools) {
        if (tool.betweenNodes)
            continue;
        SCOPED_TRACE(tool.label);
        LineCase c(tool);
        ASSERT_TRUE(c.start({}));
        std::unique_ptr<UserRun> twice = c.drawLine({150, 300}, {400, 300}, true);
        ASSERT_NE(twice, nullptr);
        if (twice->dialogShown) {
            EXPECT_EQ(twice->stateAfterEvents, twice->stateAsOpened) << "the second press changed the dialog";
        }
        EXPECT_NE(c.lineFrom(nullptr), nullptr) << "no line stored";
        EXPECT_FALSE(c.view()->LineInProgress);
    }
}

// A new line whose dialog is cancelled goes, and leaves the document as it was: a saved document
// is not marked changed by it.
TEST(LineDoubleClick, ACancelledNewLineLeavesASavedDocumentUnchanged)
{
    for (const LineTool &tool : kLineTools) {
        SCOPED_TRACE(tool.label);
        LineCase c(tool);
        const bool down = std::string(tool.command) == "NewDesignCmd";
        const std::vector<SPoint> at = down ? std::vector<SPoint>{{120, 60}, {120, 300}}
                                            : std::vector<SPoint>{{150, 120}, {480, 120}};
        ASSERT_TRUE(c.start(tool.betweenNodes ? at : std::vector<SPoint>{}));
        // As just saved.
        c.doc()->fChangeCount = 0;
        const TLine *before = c.lineFrom(nullptr);
        std::unique_ptr<UserRun> run = tool.betweenNodes ? c.drawLine(c.nodePoint(0), c.nodePoint(1), false, true)
                                                         : c.drawLine({150, 300}, {400, 300}, true, true);
        ASSERT_NE(run, nullptr);
        if (!run->dialogShown) {
            EXPECT_FALSE(tool.betweenNodes && tool.asks) << "a new connector asked nothing";
            continue;
        }
        EXPECT_EQ(c.lineFrom(nullptr), before) << "the cancelled line stayed";
        EXPECT_FALSE(c.doc()->HasChanges()) << "change count " << c.doc()->fChangeCount;
        EXPECT_FALSE(c.view()->LineInProgress);
    }
}

// A connector in a diagram just opened, by a program just started, is selected by the first click
// on it, with nothing clicked before.
TEST(LineDoubleClick, AConnectorInADiagramJustOpenedIsSelectedByItsFirstClick)
{
    for (const LineTool &tool : kLineTools) {
        if (!tool.betweenNodes || tool.objectView == ObjectView::Sequence)
            continue;
        SCOPED_TRACE(tool.label);
        const std::string command = tool.command;
        const char *extension = command == "NewDesignCmd"       ? "SC"
                                : command == "NewDFDCmd"        ? "DFD"
                                : command == "NewERDCmd"        ? "ERD"
                                : command == "NewClassCmd"      ? "CLS"
                                : command == "NewStateModelCmd" ? "STD"
                                : command == "NewTaskCmd"       ? "TSK"
                                                                : "OBJ";
        QTemporaryDir kept;
        const QString path = kept.filePath(QStringLiteral("Line.") + QString::fromLatin1(extension));
        std::int32_t from = 0;
        std::int32_t to = 0;
        {
            LineCase c(tool);
            const bool down = command == "NewDesignCmd";
            ASSERT_TRUE(c.start(down ? std::vector<SPoint>{{120, 60}, {120, 300}}
                                     : std::vector<SPoint>{{150, 120}, {480, 120}}));
            ASSERT_NE(c.drawLine(c.nodePoint(0), c.nodePoint(1), false), nullptr);
            ASSERT_NE(c.lineFrom(c.node(0)), nullptr);
            from = c.node(0)->fIdentifier;
            to = c.node(1)->fIdentifier;
            c.saveAs(path);
        }
        Program program;
        program.frame->OpenOld(platform::FilePath::fromRecorded(platform::toCp1252(path)), false);
        auto *form = qobject_cast<TDiagramKindForm *>(program.frame->ActiveDocumentWindow());
        ASSERT_TRUE(form && form->MultiDocument());
        TLine *line = nullptr;
        for (TDgmShape *shape : shapesOf(*form->MultiDocument()))
            if (auto *l = dynamic_cast<TLine *>(shape); l && l->fNode1ID == from && l->fNode2ID == to)
                line = l;
        ASSERT_NE(line, nullptr);
        const std::vector<SPoint> points = line->Points();
        ASSERT_GE(points.size(), 2u);
        // Halfway along its middle stretch: on the line, clear of both nodes.
        const std::size_t k = (points.size() - 1) / 2;
        const SPoint middle{static_cast<std::int16_t>((points[k].X + points[k + 1].X) / 2),
                            static_cast<std::int16_t>((points[k].Y + points[k + 1].Y) / 2)};
        // Saved while it was the selected shape, it opens with nothing selected.
        EXPECT_FALSE(line->fIsSelected);
        clickOnDiagram(*form, middle);
        TMultiDoc &doc = *form->MultiDocument();
        EXPECT_TRUE(line->fIsSelected && doc.SingleSelected && doc.SelectedShape == line)
            << "clicked at " << middle.X << "," << middle.Y;
    }
}

} // namespace linedoubleclicktest
