#include "ProgramStart.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "app/core/TLibForm.h"
#include "quorvane/wiring/ProgramWiring.h"
#include "runtime/QtMessageBoxes.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>

namespace {

class FirstPaint : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            QCoreApplication::quit();
        return QObject::eventFilter(watched, event);
    }
};

// A first start (a fresh home) asks for an HTML browser before the frame shows where the desktop
// has no opener of web pages: the question is put off ("Do It Later") as soon as it shows, as a
// returning user's start never asks it. Its showing counts towards the first start's time.
class PutOffFirstStartQuestions : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *dialog = qobject_cast<QDialog *>(watched))
                QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int StartAsTheProgram(int argc, char **argv)
{
    QApplication application(argc, argv);
    PutOffFirstStartQuestions putOff;
    application.installEventFilter(&putOff);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setOrganizationName(QStringLiteral("Brantock Software"));
    InstallQtMessageBoxes();
    WireProgramServices();
    TFrameForm frame;
    TLibForm libForm;
    LibForm = &libForm;
    WireProgramCommands();
    FirstPaint firstPaint;
    frame.installEventFilter(&firstPaint);
    frame.show();
    const int result = application.exec();
    LibForm = nullptr;
    return result;
}
