#include "scripting/dialogs/UserInterfaceThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

void RunOnUserInterfaceThread(const std::function<void()> &work)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (application && QThread::currentThread() != application->thread()) {
        QMetaObject::invokeMethod(application, work, Qt::BlockingQueuedConnection);
        return;
    }
    work();
}
