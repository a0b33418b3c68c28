/*
 * Gives the dictionary window tests a real frame, helpers that send input straight to the widgets,
 * and a record of the message boxes. Shared program state is reset both before the frame is built
 * and after it is gone, so documents and hooks do not pass from one test to the next. Closing a
 * window and waiting out a press finish in the event loop, so settle has to run before windows()
 * is asked about a closed window.
 */
#pragma once

#include "AppTestSupport.h"

#include "app/core/MousePressDriver.h"
#include "app/core/TFrameForm.h"
#include "app/documents/DocumentSlots.h"
#include "app/options/AppOptions.h"
#include "dictionary/DictionaryFormApi.h"
#include "dictionary/DictionaryParts.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/view/TDictView.h"
#include "dicttools/DictToolsParts.h"
#include "dicttools/services/DictToolsWindowServices.h"
#include "dicttools/window/EntryTextField.h"
#include "dicttools/window/TDictForm.h"
#include "platform/CodePage.h"
#include "runtime/messages/MsgB.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

namespace dictwindowtest {

// The frame as the program starts it, with the dictionary and its window registered, and a
// folder for files.
class DictWindowFixture : public ::testing::Test {
protected:
    // The resets come first, because registering the parts fills hooks that a later reset would
    // empty again. The timer is stopped so that its ticks do not disturb a test.
    void SetUp() override
    {
        apptest::ResetFramework();
        ResetDocumentSlots();
        ResetDictionaryWindowHooks();
        ResetDictToolsWindowHooks();
        frame = std::make_unique<TFrameForm>();
        frame->Timer1()->stop();
        frame->show();
        RegisterDictionaryParts();
        RegisterDictToolsParts();
        Interactive = true;
        LastError = 0;
        // No drag wait, so a row click loads its entry without delay.
        Options().MouseDragSensitivity = 0;
        ProjectFolderPath = platform::FilePath::fromQString(dir.path());
    }
    void TearDown() override
    {
        boxes.answers.clear();
        // Clearing the change counts keeps the frame from asking about unsaved changes while it is
        // destroyed, when no answers are queued.
        for (QMdiSubWindow *sub : frame->MdiArea()->subWindowList()) {
            if (auto *window = qobject_cast<TDictForm *>(sub->widget()); window && window->DictDocument())
                window->DictDocument()->fChangeCount = 0;
        }
        frame.reset();
        ResetDocumentSlots();
        ResetDictionaryWindowHooks();
        ResetDictToolsWindowHooks();
        apptest::ResetFramework();
        LastError = 0;
    }

    std::vector<TDictForm *> windows() const
    {
        std::vector<TDictForm *> found;
        for (QMdiSubWindow *sub : frame->MdiArea()->subWindowList()) {
            if (auto *window = qobject_cast<TDictForm *>(sub->widget()); window && window->Document())
                found.push_back(window);
        }
        return found;
    }
    // Returns the last dictionary window in the frame's list, or null if none opened; callers
    // check for null first.
    TDictForm *newDictionary()
    {
        frame->NewChild("NewDDCmd");
        const std::vector<TDictForm *> all = windows();
        return all.empty() ? nullptr : all.back();
    }
    std::string path(const std::string &name) const
    {
        return platform::toCp1252(dir.filePath(QString::fromStdString(name)));
    }

    // Runs events for at least 30 ms. Deferred deletes are sent separately, because processEvents
    // alone may leave them waiting.
    static void settle()
    {
        QElapsedTimer clock;
        clock.start();
        do
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        while (clock.elapsed() < 30);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void key(QWidget *target, int code, const QString &text = {})
    {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
        QCoreApplication::sendEvent(target, &release);
    }
    // A line feed is sent as the Return key with "\r", so "a\nb" becomes three key strokes: a,
    // Return, b.
    static void type(QWidget *target, const std::string &text)
    {
        for (char c : text)
            key(target, c == '\n' ? Qt::Key_Return : Qt::Key_unknown, QString(QChar(c == '\n' ? '\r' : c)));
    }
    // A press and release on the entry list at the row (1 for the first), as the user clicks.
    static void clickRow(TDictForm &window, int row)
    {
        QWidget *image = window.ListImage();
        const int rowHeight = window.DictDocument()->RowHeight;
        // Aims at the middle of the row. With a row height of 16, row 2 gives 6 + 16 + 8 = 30.
        const QPointF at(40, 6 + (row - 1) * rowHeight + rowHeight / 2);
        QMouseEvent press(QEvent::MouseButtonPress, at, image->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(image, &press);
        settle();
        QMouseEvent release(QEvent::MouseButtonRelease, at, image->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(image, &release);
        settle();
    }
    static std::string text(const EntryTextField *field) { return platform::toCp1252(field->toPlainText()); }
    // Joins the recorded texts with "|", for searching and for failure output.
    std::string messages() const
    {
        std::string all;
        for (const BoxRequest &box : boxes.seen)
            all += box.text + "|";
        return all;
    }

    QTemporaryDir dir;
    apptest::BoxRecorder boxes;
    std::unique_ptr<TFrameForm> frame;
};

} // namespace dictwindowtest
