// Quorvane's Help menu names the help documents that the build lays beside the program, where
// LaunchHelpFile looks for them next to the help program.

#include "AppTestSupport.h"
#include "apps/FirstStartQuestions.h"
#include "apps/TemporaryProgramHome.h"

#include "app/core/TFrameForm.h"
#include "app/documents/DocumentSlots.h"
#include "app/options/AppOptions.h"
#include "app/services/AppHooks.h"
#include "quorvane/wiring/ProgramWiring.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace apptest;

namespace helpdocumentstest {

TEST(HelpDocuments, TheHelpMenuNamesDocumentsThatLieBesideTheProgram)
{
    TemporaryProgramHome home;
    ResetFramework();
    AppOptions.reset();
    ResetDocumentSlots();
    std::unique_ptr<TFrameForm> frame;
    {
        FirstStartQuestionsTurnedDown firstStart;
        WireProgramServices();
        frame = std::make_unique<TFrameForm>();
        frame->Timer1()->stop();
        WireProgramCommands();
    }
    ASSERT_TRUE(Hooks.LaunchHelpFile.Available()) << "the wiring starts the help program";
    std::vector<std::string> launched;
    Hooks.LaunchHelpFile.Replace([&launched](const std::string &name) { launched.push_back(name); });

    for (const char *item : {"ApplicationHelp1", "ReportScriptingHelp1"}) {
        QAction *action = frame->ItemByName(QString::fromLatin1(item));
        ASSERT_NE(action, nullptr) << item;
        action->trigger();
    }
    ASSERT_EQ(launched, (std::vector<std::string>{"Quorvane.tbnl", "Scripts.tbnl"}));

    const QString folder = QStringLiteral(QV_QUORVANE_DIR "/");
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("TobrinelRT")).isFile());
    for (const std::string &name : launched) {
        SCOPED_TRACE(name);
        QFile document(folder + QString::fromStdString(name));
        ASSERT_TRUE(document.open(QIODevice::ReadOnly)) << "the build writes it beside Quorvane";
        const QByteArray text = document.readAll();
        EXPECT_TRUE(text.contains("<Tobrinel>"));
        EXPECT_TRUE(text.contains("<ID>Contents</ID>")) << "a Contents topic to start from";
    }

    frame.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ResetDocumentSlots();
    ResetFramework();
    AppOptions.reset();
}

} // namespace helpdocumentstest
