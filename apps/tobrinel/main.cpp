#include "help/HelpParts.h"
#include "help/control/HelpControl.h"
#include "help/dialogs/TMsgBoxDlg.h"
#include "help/utilities/HelpOptions.h"
#include "help/storage/HelpFile.h"
#include "help/window/THelpForm.h"
#include "runtime/messages/MsgB.h"

#include <QApplication>
#include <QFile>
#include <QStringList>
#include <QTimer>

#include <cstdio>

namespace {

// A batch run (and the program's own tests) names a log in TOBRINEL_UNATTENDED_LOG: every box is
// written there, one line each, and answered as an unattended run answers it, and the program
// closes once it has started.
bool startUnattended()
{
    const QString log = qEnvironmentVariable("TOBRINEL_UNATTENDED_LOG");
    if (log.isEmpty())
        return false;
    SetMessageBoxHandler([log](const BoxRequest &request) {
        QFile file(log);
        if (file.open(QIODevice::Append)) {
            const std::string &text = request.utf8Text.empty() ? request.text : request.utf8Text;
            file.write(QByteArray::number(static_cast<int>(request.kind)) + ": " + QByteArray::fromStdString(text)
                       + "\n");
        }
        const bool question = request.kind == BoxKind::YesNo || request.kind == BoxKind::YesNoCancel;
        return question ? BoxAnswer::Yes : BoxAnswer::Ok;
    });
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    KeepLargeBuffersInHeap();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tobrinel"));
    QApplication::setOrganizationName(QStringLiteral("Brantock Software"));
    QApplication::setApplicationVersion(QStringLiteral(QV_TOBRINEL_VERSION));

    const QStringList arguments = QApplication::arguments().mid(1);
    if (arguments.contains(QStringLiteral("--version"))) {
        std::printf("TobrinelRT %s\n", QV_TOBRINEL_VERSION);
        return 0;
    }

    const bool unattended = startUnattended();
    if (!unattended)
        InstallHelpMessageBoxes();
    RegisterHelpParts();
    // The options come first: without arguments the last-opened document is opened.
    LoadHelpOptions();
    THelpForm form;
    HelpForm = &form;
    form.show();
    // The document is opened once the window shows, so a missing file's message has its window.
    ParseCommandLine(form, arguments);
    if (unattended)
        QTimer::singleShot(0, &form, &QWidget::close);
    const int result = application.exec();
    SaveHelpOptions();
    HelpForm = nullptr;
    form.leaveDocumentToProgramEnd();
    return result;
}
