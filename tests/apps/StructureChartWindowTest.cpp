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

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include <functional>
#include <memory>

// The framework helpers (ResetFramework and the box recorder) are apptest's.
using namespace apptest;

namespace scwindowtest {

class ChartProgram {
public:
    ChartProgram() { frame = StartWiredProgram(); }
    ~ChartProgram() { CloseWiredProgram(frame); }
    // Runs a frame command with every dialog it opens (Diagram Parameters) answered OK.
    void run(const std::function<void()> &action)
    {
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->accept();
        });
        closer.start(5);
        action();
    }
    TSCForm *activeChart() const { return qobject_cast<TSCForm *>(frame->ActiveDocumentWindow()); }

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
    doc->Rec.GridWidth = 160;
    std::unique_ptr<TDgmShape> module = form->SCView()->ChooseShape(SCTool::Module);
    ASSERT_TRUE(doc->AddShapeToDiagram(module, true));
    const std::string file = platform::toCp1252(p.home.filePath("work/Chart.SC"));
    doc->SaveAsFile(file, false);
    ASSERT_TRUE(QFile::exists(p.home.filePath("work/Chart.SC")));
    for (QMdiSubWindow *sub : p.frame->MdiArea()->subWindowList())
        delete sub;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    p.run([&p, &file] { p.frame->OpenOld(file, false); });
    TSCForm *again = p.activeChart();
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again->SCDocument(), nullptr);
    EXPECT_EQ(again->SCDocument()->Rec.GridWidth, 160);
    EXPECT_TRUE(again->windowTitle().contains("Chart.SC")) << again->windowTitle().toStdString();
}

TEST(StructureChartWindow, MenusOpenTheVerifySwitchesSizeAndBackgroundDialogs)
{
    ChartProgram p;
    p.run([&p] { p.frame->NewChild("NewDesignCmd"); });
    ASSERT_NE(p.activeChart(), nullptr);
    std::vector<QString> opened;
    SCDialogRunner kept = SetSCDialogRunner([&opened](QDialog &dialog) {
        opened.push_back(dialog.objectName());
        return 0;
    });
    for (CommandNumber number : {538, 853, 1851}) {
        p.frame->DoIdle();
        QAction *item = p.frame->MenuItemForCommand(number);
        ASSERT_NE(item, nullptr) << number;
        EXPECT_TRUE(item->isEnabled()) << number;
        EXPECT_TRUE(item->statusTip().isEmpty()) << number;
        item->trigger();
        QCoreApplication::processEvents();
    }
    SetSCDialogRunner(std::move(kept));
    EXPECT_EQ(opened, (std::vector<QString>{"CstmSCDlg", "SCDocSize", "BackgroundColorSC"}));
}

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
    auto *module = static_cast<TModule *>(made.get());
    SnapModuleToGrid(*doc, *module, {70, 30});
    ASSERT_TRUE(doc->AddShapeToDiagram(made, true));
    view->SelectShape(*module, true);
    doc->UpdateSelectionState();

    for (CommandNumber number : {104, 105}) {
        p.frame->DoIdle();
        QAction *item = p.frame->MenuItemForCommand(number);
        ASSERT_NE(item, nullptr) << number;
        EXPECT_TRUE(item->isEnabled()) << number;
        item->trigger();
        QCoreApplication::processEvents();
    }
    App->CommitLastCommand();
    EXPECT_EQ(moduleCount(*doc), 2);

    view->DeselectAll();
    view->SelectShape(*module, true);
    doc->UpdateSelectionState();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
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
    SCDialogRunner kept = SetSCDialogRunner([&opened](QDialog &dialog) {
        opened.push_back(dialog.objectName());
        return 0;
    });
    for (std::int16_t tool : {std::int16_t(SCTool::Module), std::int16_t(SCTool::Stub)}) {
        std::unique_ptr<TDgmShape> shape = form->SCView()->ChooseShape(tool);
        TDgmShape *raw = shape.get();
        ASSERT_TRUE(doc->AddShapeToDiagram(shape, true));
        form->SCView()->DeselectAll();
        form->SCView()->SelectShape(*raw, true);
        doc->UpdateSelectionState();
        p.frame->DoIdle();
        QAction *item = p.frame->MenuItemForCommand(855);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isEnabled()) << tool;
        item->trigger();
        QCoreApplication::processEvents();
        if (App)
            App->CommitLastCommand();
    }
    SetSCDialogRunner(std::move(kept));
    EXPECT_EQ(opened, (std::vector<QString>{"ModuleAttributes", "StubAttributes"}));
}

// Every diagram window with the Shape and Symbol tools opens the Icon Manager when either tool is
// double-clicked.
TEST(StructureChartWindow, DoubleClickingTheShapeOrSymbolToolOpensTheIconManager)
{
    ChartProgram p;
    for (const char *command : {"NewDesignCmd", "NewDFDCmd", "NewERDCmd", "NewClassCmd", "NewStateModelCmd",
                                "NewTaskCmd", "NewObjCmd", "NewScreenCmd"}) {
        SCOPED_TRACE(command);
        p.run([&p, command] { p.frame->NewChild(command); });
        QWidget *window = p.frame->ActiveDocumentWindow();
        ASSERT_NE(window, nullptr);
        for (const char *tool : {"ShapeToolBtn", "SymbolToolBtn"}) {
            SCOPED_TRACE(tool);
            auto *button = window->findChild<QAbstractButton *>(QString::fromLatin1(tool));
            ASSERT_NE(button, nullptr);
            QString opened;
            QTimer closer;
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
            QCoreApplication::sendEvent(button, &press);
            closer.stop();
            EXPECT_EQ(opened, QStringLiteral("IconEditor"));
        }
    }
}

} // namespace scwindowtest
