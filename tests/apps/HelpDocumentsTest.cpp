// Quorvane's Help menu names the help documents that the build lays beside the program, where
// LaunchHelpFile looks for them next to the help program.

#include "AppTestSupport.h"
#include "apps/FirstStartQuestions.h"
#include "apps/TemporaryProgramHome.h"

#include "app/core/TFrameForm.h"
#include "app/dialogs/TWelcomeForm.h"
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

// Triggers the two help items on a real frame while a recording lambda stands in for the launch
// hook, then uses the recorded names to open the files on disk. The names therefore come from the
// menu handlers and are not assumed twice.
TEST(HelpDocuments, TheHelpMenuNamesDocumentsThatLieBesideTheProgram)
{
    // Declared before the frame, so it is destroyed after it, even when an ASSERT leaves the test
    // early.
    TemporaryProgramHome home;
    ResetFramework();
    AppOptions.reset();
    ResetDocumentSlots();
    std::unique_ptr<TFrameForm> frame;
    {
        // The block limits the automatic rejection of dialogs to the wiring and the frame's
        // construction. Its timer ends with the scope, so a modal dialog raised by a later trigger
        // is not turned down.
        FirstStartQuestionsTurnedDown firstStart;
        WireProgramServices();
        frame = std::make_unique<TFrameForm>();
        frame->Timer1()->stop();
        WireProgramCommands();
    }
    ASSERT_TRUE(Hooks.LaunchHelpFile.Available()) << "the wiring starts the help program";
    // The hook's lambda keeps a reference to this local vector, so it may be called only while the
    // test body runs.
    std::vector<std::string> launched;
    Hooks.LaunchHelpFile.Replace([&launched](const std::string &name) { launched.push_back(name); });

    for (const char *item : {"ApplicationHelp1", "ReportScriptingHelp1"}) {
        QAction *action = frame->ItemByName(QString::fromLatin1(item));
        ASSERT_NE(action, nullptr) << item;
        action->trigger();
    }
    // Whole vectors are compared, so a wrong order or a second launch from one click fails as well
    // as a wrong name.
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

    // The frame goes before the framework and options are reset. No event loop runs here, so
    // deletions queued with deleteLater are delivered by hand.
    frame.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ResetDocumentSlots();
    ResetFramework();
    AppOptions.reset();
}

// The welcome window's four guide links open files the build lays in "Documents and Guides" beside
// the program: PDF books of the help's topics, a contents page and more.
TEST(HelpDocuments, TheWelcomeWindowsGuidesLieBesideTheProgram)
{
    const QString folder = QStringLiteral(QV_QUORVANE_DIR "/Documents and Guides/");
    for (int guide = 0; guide < 4; ++guide) {
        const QString name = QFileInfo(WelcomeGuidePath(guide)).fileName();
        SCOPED_TRACE(name.toStdString());
        // The name was cut from this same path, so what the check really fixes is the parent
        // folder.
        EXPECT_TRUE(WelcomeGuidePath(guide).endsWith(QStringLiteral("/Documents and Guides/") + name));
        QFile pdf(folder + name);
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << "the build writes it beside Quorvane";
        const QByteArray bytes = pdf.readAll();
        EXPECT_TRUE(bytes.startsWith("%PDF-"));
        // Trimming allows for a line end after the closing marker.
        EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
        // The line end in the pattern matters: without it "/Type /Pages", the page tree node,
        // would be counted as a page too.
        EXPECT_GE(bytes.count("/Type /Page\n"), 4) << "contents, topics and index";
    }
}

} // namespace helpdocumentstest
