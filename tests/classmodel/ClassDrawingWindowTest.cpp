// Drawing in a class model's window as a user does: the palette's tools and the mouse on the
// diagram's picture, through the window's own widgets; saving and reopening through the frame.

#include "ClassFrameSupport.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TDocument.h"
#include "app/core/TFrameForm.h"
#include "app/core/FrameDocuments.h"
#include "classmodel/commands/TERDAttrCmd.h"
#include "classmodel/model/TERDDoc.h"
#include "classmodel/view/TERDView.h"
#include "classmodel/window/TERDForm.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/services/DiagramCommandServices.h"
#include "diagram/view/DiagramWidget.h"
#include "runtime/dialogs/InputState.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/classes/TConnection.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>

#include <cmath>
#include <tuple>
#include <vector>

namespace {

class ClassDrawingWindowTest : public apptest::FrameFixture {
protected:
    void SetUp() override
    {
        frame = classframetest::StartClassModelFrame();
        boxes = std::make_unique<apptest::BoxRecorder>();
        ASSERT_TRUE(dir.isValid());
        EventShiftDown = EventControlDown = EventAltDown = false;
        // The windows are set up as a user meets them: shown, the first diagram titled at once.
        DiagramCommandHooks.EditDiagramParameters.Replace([](TMultiDoc &, DiagramParameterValues &values) {
            values.Title = "Main";
            return true;
        });
        frame->show();
        SetERDDialogRunner([this](QDialog &dialog) {
            ++dialogs;
            if (answer)
                answer(dialog);
            else
                dialog.reject();
            return dialog.result();
        });
    }
    void TearDown() override
    {
        SetERDDialogRunner(nullptr);
        DiagramCommandHooks.EditDiagramParameters.Unregister();
        if (frame) {
            for (QMdiSubWindow *sub : frame->MdiArea()->subWindowList()) {
                if (auto *window = dynamic_cast<TERDForm *>(sub->widget()); window && window->Document())
                    window->Document()->fChangeCount = 0;
                sub->close();
            }
            QApplication::processEvents();
        }
        boxes.reset();
        ResetERDCommandHooks();
        frame.reset();
        apptest::ResetFramework();
    }

    // A new class model window with the classes Alpha and Beta side by side.
    void openModelWithTwoClasses()
    {
        TDocument *document = NewDocumentOfType("CLAS");
        ASSERT_NE(document, nullptr);
        form = dynamic_cast<TERDForm *>(document->fMainForm);
        ASSERT_NE(form, nullptr);
        doc = form->ERDDocument();
        view = form->ERDView();
        doc->GridOn = false;
        doc->AttrPrompts = true;
        alpha = classframetest::AddNamedShape(*doc, *view, kEntityType, "Alpha", SRect{100, 100, 200, 160});
        beta = classframetest::AddNamedShape(*doc, *view, kEntityType, "Beta", SRect{400, 100, 500, 160});
        ASSERT_NE(alpha, nullptr);
        ASSERT_NE(beta, nullptr);
    }

    void pickTool(std::uint16_t tool) { form->ToolButton(tool)->click(); }

    void mouse(QEvent::Type type, QPoint at)
    {
        QWidget *picture = form->Diagram()->Picture();
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), picture->mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(picture, &event);
    }
    void click(QPoint at)
    {
        mouse(QEvent::MouseButtonPress, at);
        mouse(QEvent::MouseButtonRelease, at);
    }
    void drag(QPoint from, QPoint to)
    {
        mouse(QEvent::MouseButtonPress, from);
        mouse(QEvent::MouseMove, (from + to) / 2);
        mouse(QEvent::MouseMove, to);
        mouse(QEvent::MouseButtonRelease, to);
    }

    static void pressOK(QDialog &dialog)
    {
        if (auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("OKBtn")))
            ok->click();
        else
            dialog.accept();
    }

    std::vector<TConnection *> connections() const
    {
        std::vector<TConnection *> found;
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(*doc, walk, shape))
            if (auto *connection = dynamic_cast<TConnection *>(shape))
                found.push_back(connection);
        return found;
    }

    // Draws a connection from Alpha to Beta the way the tool asks: a click in Alpha, then a click
    // in Beta; the properties dialog that opens names it.
    TConnection *connectAlphaToBeta(const std::string &name)
    {
        answer = [name](QDialog &dialog) {
            if (auto *edit = dialog.findChild<QComboBox *>(QStringLiteral("NameEdit")))
                edit->setEditText(QString::fromStdString(name));
            if (auto *shown = dialog.findChild<QLineEdit *>(QStringLiteral("DisplayEdit")))
                shown->setText(QString::fromStdString(name));
            pressOK(dialog);
        };
        pickTool(ERDTool::Connection);
        click({150, 130});
        click({450, 130});
        answer = nullptr;
        const std::vector<TConnection *> made = connections();
        return made.size() == 1 ? made.front() : nullptr;
    }

    QTemporaryDir dir;
    std::unique_ptr<apptest::BoxRecorder> boxes;
    TERDForm *form = nullptr;
    TERDDoc *doc = nullptr;
    TERDView *view = nullptr;
    TDgmShape *alpha = nullptr;
    TDgmShape *beta = nullptr;
    int dialogs = 0;
    std::function<void(QDialog &)> answer;
};

TEST_F(ClassDrawingWindowTest, TwoClicksConnectTwoClassesAndAskOnce)
{
    openModelWithTwoClasses();
    TConnection *line = connectAlphaToBeta("links");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(line->fNode1ID, alpha->fIdentifier);
    EXPECT_EQ(line->fNode2ID, beta->fIdentifier);
    EXPECT_EQ(line->DisplayName(), "links");
    EXPECT_FALSE(view->LineInProgress);
}

// A drag from one class to another leaves the line waiting for its next point. Another tool
// abandons it; the next single click of the Connection tool on a class only begins a new line:
// no properties, no connection of the class to itself.
TEST_F(ClassDrawingWindowTest, AnotherToolAbandonsTheLineAndTheNextClickMakesNothing)
{
    openModelWithTwoClasses();
    pickTool(ERDTool::Connection);
    drag({150, 130}, {450, 130});
    ASSERT_TRUE(view->LineInProgress) << "the line waits for a click on its last class";

    pickTool(ERDTool::Selection);
    EXPECT_FALSE(view->LineInProgress);
    EXPECT_EQ(view->LineShape, nullptr);
    EXPECT_TRUE(connections().empty());
    click({700, 400});

    pickTool(ERDTool::Connection);
    click({150, 130});
    EXPECT_EQ(dialogs, 0) << "a single click opened Connection Properties";
    for (TConnection *line : connections())
        EXPECT_EQ(line->fNode2ID, 0) << "a single click made a connection";
    pickTool(ERDTool::Selection);
    EXPECT_TRUE(connections().empty());
    EXPECT_EQ(dialogs, 0);
}

// Inside a class the class is what shows, even where a connection's stored end lies inside the
// box: a click there selects the class.
TEST_F(ClassDrawingWindowTest, AClickInsideAClassSelectsTheClassNotTheLineUnderIt)
{
    openModelWithTwoClasses();
    TConnection *line = connectAlphaToBeta("links");
    ASSERT_NE(line, nullptr);
    // The first end as a press in the box keeps it: inside, on the class's middle line.
    std::vector<SPoint> points = line->Points();
    points.front() = SPoint{150, 130};
    line->SetPoints(points);
    line->CalcExtent();

    pickTool(ERDTool::Selection);
    click({170, 130});
    EXPECT_EQ(doc->SelectedShape, alpha);
    EXPECT_TRUE(alpha->fIsSelected);
    EXPECT_FALSE(line->fIsSelected);
    // Between the boxes the line is what shows.
    click({300, static_cast<int>(line->Points().back().Y)});
    EXPECT_EQ(doc->SelectedShape, line);
}

// A named connection reads back as it was saved: its name in the rectangle it had (one line,
// its full width), and OK in its Properties keeps it so.
TEST_F(ClassDrawingWindowTest, ConnectionNameKeepsItsPlaceAfterSaveReopenAndProperties)
{
    openModelWithTwoClasses();
    TConnection *line = connectAlphaToBeta("links");
    ASSERT_NE(line, nullptr);
    const SRect saved = line->fDisplayNameRect;
    ASSERT_GT(saved.Right - saved.Left, 10);
    const std::string file = (dir.path() + "/Links.cls").toStdString();
    doc->SaveAsFile(platform::FilePath::fromFileSystem(file), false);
    form->parentWidget()->close();
    QApplication::processEvents();

    frame->OpenOld(platform::FilePath::fromRecorded(file), false);
    TERDDoc *read = nullptr;
    for (TDocument *document : App->fDocumentList)
        if (document->fFilename == platform::FilePath::fromFileSystem(file))
            read = AsERDDoc(document);
    ASSERT_NE(read, nullptr);
    form = dynamic_cast<TERDForm *>(read->fMainForm);
    ASSERT_NE(form, nullptr);
    doc = read;
    view = form->ERDView();
    const std::vector<TConnection *> reread = connections();
    ASSERT_EQ(reread.size(), 1u);
    TConnection &connection = *reread.front();
    EXPECT_EQ(connection.DisplayName(), "links");
    EXPECT_EQ(connection.fDisplayNameRect, saved);

    view->DeselectAll();
    view->SelectShape(connection, true);
    doc->UpdateSelectionState();
    answer = [](QDialog &dialog) { pressOK(dialog); };
    TERDAttrCmd properties(855, *view);
    properties.Doit();
    properties.Commit();
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(connection.DisplayName(), "links");
    EXPECT_EQ(connection.fDisplayNameRect.Bottom - connection.fDisplayNameRect.Top, saved.Bottom - saved.Top)
        << "the name wraps after OK";
    EXPECT_EQ(connection.fDisplayNameRect.Right - connection.fDisplayNameRect.Left, saved.Right - saved.Left);
}

// An aggregation chosen in Connection Properties on a slanted line: each diamond points along the
// line, its far corner on the line where the line leaves it.
TEST_F(ClassDrawingWindowTest, AggregationDiamondsLieAlongASlantedLine)
{
    openModelWithTwoClasses();
    beta->Move(SPoint{0, 200});
    answer = [](QDialog &dialog) {
        for (const char *name : {"LeftRelationshipBtn3", "RightRelationshipBtn3"})
            if (auto *choice = dialog.findChild<QAbstractButton *>(QString::fromLatin1(name)))
                choice->click();
        pressOK(dialog);
    };
    pickTool(ERDTool::Connection);
    click({150, 130});
    click({450, 330});
    answer = nullptr;
    const std::vector<TConnection *> made = connections();
    ASSERT_EQ(made.size(), 1u);
    const TConnection &line = *made.front();
    ASSERT_EQ(line.fNode1Head, 11);
    ASSERT_EQ(line.fNode2Head, 11);
    const std::vector<SPoint> points = line.Points();
    ASSERT_EQ(points.size(), 2u);
    const SPoint a = points.front(), b = points.back();
    ASSERT_NE(a.X, b.X);
    ASSERT_NE(a.Y, b.Y) << "the line is slanted";
    const double length = std::hypot(b.X - a.X, b.Y - a.Y);
    auto across = [&](SPoint p) {
        return ((p.X - a.X) * double(b.Y - a.Y) - (p.Y - a.Y) * double(b.X - a.X)) / length;
    };
    for (const auto &[tip, left, right, far] :
         {std::tuple{a, line.fNode1TipLeft, line.fNode1TipRight, line.fNode1DblTip},
          std::tuple{b, line.fNode2TipLeft, line.fNode2TipRight, line.fNode2DblTip}}) {
        EXPECT_LE(std::abs(across(far)), 1.25) << "far corner " << far.X << "," << far.Y << " off the line";
        EXPECT_EQ(far.X - right.X, left.X - tip.X) << "opposite sides parallel";
        EXPECT_EQ(far.Y - right.Y, left.Y - tip.Y) << "opposite sides parallel";
        EXPECT_LT(across(left) * across(right), 0) << "one side either side of the line";
    }
}

} // namespace
