// A report run at low priority reads the documents on a worker while the user-interface thread
// keeps its event loop: an open diagram window paints all the while (painting fills the view's
// caches as it goes). The run must give the same report as a run on the interface thread, and
// under ThreadSanitizer (`setup.sh tsan`) the two threads must never touch the same memory
// without an order between them.
#include "platform/FilePath.h"
#include "classmodel/ClassFrameSupport.h"

#include "app/clipboard/PrivateClipboard.h"
#include "app/clipboard/TClipboardForm.h"
#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/FrameDocuments.h"
#include "app/options/AppOptions.h"
#include "app/services/ToolWindowServices.h"
#include "classmodel/window/TERDForm.h"
#include "diagram/services/DiagramCommandServices.h"
#include "dictionary/document/TDictDoc.h"
#include "diagram/view/DiagramWidget.h"
#include "runtime/messages/MsgB.h"
#include "scripting/run/ReportRun.h"
#include "shapes/base/ShapeTypes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace lowpriorityreporttest {

std::string readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("<missing>");
}

// Counts the paint events of one window and everything inside it.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *window) : window_(window) { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    int painted = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            auto *widget = qobject_cast<QWidget *>(watched);
            if (widget && (widget == window_ || window_->isAncestorOf(widget)))
                ++painted;
        }
        return false;
    }

private:
    QWidget *window_;
};

class LowPriorityReport : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = classframetest::StartClassModelFrame();
        DiagramCommandHooks.EditDiagramParameters.Replace([](TMultiDoc &, DiagramParameterValues &values) {
            values.Title = "Main";
            return true;
        });
        AppOptionsRecType &o = Options();
        o.ClipboardDPI = std::int16_t(ScreenPixelsPerInch > 0 ? ScreenPixelsPerInch : 96);
        o.ClipboardAt100Scale = true;
        o.ShowReport = false;
        o.ReportName = "Project Report";
        o.HTMLExt = ".HTML";
        o.ImageFormat = 3;
        o.ScriptPath = (root.path() + "/Scripts").toStdString();
        QDir().mkpath(root.path() + "/Scripts");
        // The diagrams' pictures are drawn through the program's clipboard window, as in the program.
        clipboard = new TClipboardForm;
        ClipboardWindow = clipboard;
        previousBoxes = SetMessageBoxHandler([this](const BoxRequest &request) {
            boxes.push_back(request);
            return BoxAnswer::Yes;
        });
        frame->show();
        TDocument *document = NewDocumentOfType("CLAS");
        ASSERT_NE(document, nullptr);
        form = dynamic_cast<TERDForm *>(document->fMainForm);
        ASSERT_NE(form, nullptr);
        document->fFilename = platform::FilePath::fromQString(root.path() + "/Orders.cls");
        form->ERDDocument()->GridOn = false;
        // The project's dictionary holds the classes' entries, as the diagram's loops over its
        // objects ask.
        dictionary = std::make_unique<TDataDoc>("MDIC");
        dictionary->SetNewDocumentDefaults();
        dictionary->fFilename = platform::FilePath::fromQString(root.path() + "/Orders.dic");
        App->AddDocument(dictionary.get());
        for (int i = 0; i < 24; ++i)
            dictionary->AddEntry("Class" + std::to_string(i));
        for (int i = 0; i < 24; ++i) {
            const auto x = std::int16_t(40 + (i % 6) * 140);
            const auto y = std::int16_t(40 + (i / 6) * 110);
            ASSERT_NE(classframetest::AddNamedShape(*form->ERDDocument(), *form->ERDView(), kEntityType,
                                                    "Class" + std::to_string(i),
                                                    SRect{x, y, std::int16_t(x + 100), std::int16_t(y + 60)}),
                      nullptr);
        }
        QApplication::processEvents();
    }
    void TearDown() override
    {
        if (frame) {
            for (QMdiSubWindow *sub : frame->MdiArea()->subWindowList()) {
                if (auto *window = dynamic_cast<TERDForm *>(sub->widget()); window && window->Document())
                    window->Document()->fChangeCount = 0;
                sub->close();
            }
            QApplication::processEvents();
        }
        if (App && dictionary)
            App->RemoveDocument(dictionary.get());
        dictionary.reset();
        SetMessageBoxHandler(previousBoxes);
        DropPrivateClipboard();
        delete clipboard;
        ClipboardWindow = nullptr;
        DiagramCommandHooks.EditDiagramParameters.Unregister();
        ResetERDCommandHooks();
        frame.reset();
        apptest::ResetFramework();
        LastError = 0;
    }

    // Runs `script` into the report folder, on a worker when `lowPriority`; gives the report.
    std::string run(const std::string &script, bool lowPriority)
    {
        QFile file(root.path() + "/Scripts/Classes.HS");
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script.data(), qint64(script.size()));
        file.close();
        Options().DefaultScriptName = "Classes";
        Options().DirectoryName.clear();
        ReportRun runner;
        runner.InitStructures(dictionary.get());
        runner.fReportFolderBox = platform::FilePath::fromQString(root.path() + "/Report");
        if (lowPriority)
            runner.GenerateReportAtLowPriority();
        else
            runner.GenerateReport();
        EXPECT_EQ(runner.fRanOnWorker, lowPriority);
        return readText(root.path() + "/Report/project report.html");
    }

    QTemporaryDir root;
    std::unique_ptr<TFrameForm> frame;
    TERDForm *form = nullptr;
    TClipboardForm *clipboard = nullptr;
    std::unique_ptr<TDataDoc> dictionary;
    std::vector<BoxRequest> boxes;
    MessageBoxHandler previousBoxes;
};

TEST_F(LowPriorityReport, ReadsTheModelOnAWorkerWhileItsWindowKeepsPainting)
{
    // Every class of every diagram, many times over, and a picture of each diagram (drawn by the
    // interface thread at the worker's request).
    std::string script = "%%NoDictionaryNeeded";
    for (int pass = 0; pass < 40; ++pass)
        script += "%%BEGINEACHCLASSDOCUMENT%%BEGINEACHDIAGRAM%%BEGINEACHIMAGEOBJECT[%%OBJECTENTRYNAME]"
                  "%%ENDEACH%%ENDEACH%%ENDEACH\r\n";
    script += "%%BEGINEACHCLASSDOCUMENT%%BEGINEACHDIAGRAM<img src=\"%%IMAGEFILE\">%%ENDEACH%%ENDEACH";
    const std::string onInterfaceThread = run(script, false);
    ASSERT_TRUE(boxes.empty()) << boxes.front().text;
    ASSERT_NE(onInterfaceThread.find("[Class23]"), std::string::npos) << onInterfaceThread.substr(0, 200);

    // The window is asked to paint again and again while the worker reads.
    PaintCounter counter(form);
    QTimer repaint;
    QObject::connect(&repaint, &QTimer::timeout, form, [this] {
        form->update();
        form->Diagram()->Picture()->update();
    });
    repaint.start(1);
    const std::string onWorker = run(script, true);
    repaint.stop();
    EXPECT_TRUE(boxes.empty()) << boxes.front().text;
    EXPECT_EQ(onWorker, onInterfaceThread);
    EXPECT_GT(counter.painted, 0) << "the window painted during the run";
}

} // namespace lowpriorityreporttest
