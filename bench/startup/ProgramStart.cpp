#include "ProgramStart.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "app/core/TLibForm.h"
#include "quorvane/wiring/ProgramWiring.h"
#include "runtime/messages/QtMessageBoxes.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

namespace {

// Ends the start at the frame's first paint, first writing the frame's size ("width height") to
// `sizeFile` when one is named.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(const char *sizeFile) : sizeFile_(sizeFile) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            if (sizeFile_ != nullptr)
                writeSize(static_cast<QWidget *>(watched)->size());
            QCoreApplication::quit();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void writeSize(const QSize &size) const
    {
        QFile out(QString::fromLocal8Bit(sizeFile_));
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(QByteArray::number(size.width()) + ' ' + QByteArray::number(size.height()) + '\n');
    }

    const char *sizeFile_;
};

// A first start (a fresh home) asks for an HTML browser before the frame shows where the desktop
// has no opener of web pages: the question is put off ("Do It Later") as soon as it waits for its
// answer, as a returning user's start never asks it. Its showing counts towards the first start's
// time. A question waits in an event loop of its own, whose first turn finds it here; a watch of
// every event instead would cost every start, which the program itself does not have.
class PutOffFirstStartQuestions : public QObject {
public:
    PutOffFirstStartQuestions() { look(); }
    // The frame is made: no question comes after, and a look pending finds nothing.
    void frameMade() { frameMade_ = true; }

private:
    void look()
    {
        QTimer::singleShot(0, this, [this] {
            auto *question = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (question)
                question->reject();
            if (question || !frameMade_)
                look();
        });
    }

    bool frameMade_ = false;
};

} // namespace

int StartAsTheProgram(int argc, char **argv, const char *sizeFile)
{
    QApplication application(argc, argv);
    PutOffFirstStartQuestions putOff;
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setOrganizationName(QStringLiteral("Brantock Software"));
    InstallQtMessageBoxes();
    WireProgramServices();
    TFrameForm frame;
    TLibForm libForm;
    LibForm = &libForm;
    putOff.frameMade();
    WireProgramCommands();
    FirstPaint firstPaint(sizeFile);
    frame.installEventFilter(&firstPaint);
    frame.show();
    const int result = application.exec();
    LibForm = nullptr;
    return result;
}
