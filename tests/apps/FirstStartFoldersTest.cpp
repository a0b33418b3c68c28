// A first start in a fresh home, as a user starts the program: nothing is written beside the
// program, and what the program writes by default before any project is chosen (the Project
// Scrapbook, the HTML report) goes into the user's own folder.
#include "apps/TemporaryProgramHome.h"
#include "apps/WiredProgram.h"

#include "app/core/AppGlobals.h"
#include "app/core/TFrameForm.h"
#include "platform/CodePage.h"
#include "runtime/messages/ScriptedMessageBoxes.h"
#include "scripting/run/THTMLReportDlg.h"

#include <QAction>
#include <QCoreApplication>
#include <QDirIterator>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace firststartfolderstest {

// Every file and folder under `folder`, with its size, so that a new or changed file shows.
QStringList firstStartListing(const QString &folder)
{
    QStringList listing;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        listing << it.filePath() + QLatin1Char(' ') + QString::number(it.fileInfo().size());
    }
    listing.sort();
    return listing;
}

TEST(FirstStartFolders, NothingIsWrittenBesideTheProgramAndTheScrapbookIsTheUsers)
{
    TemporaryProgramHome home;
    const QString program = home.filePath(QStringLiteral("program"));
    const QString user = home.filePath(QStringLiteral("Documents/Quorvane"));
    const QStringList before = firstStartListing(program);
    std::unique_ptr<TFrameForm> frame = StartWiredProgram();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(ProjectFolderPath.toQString(), user);

    // Window > Project Scrapbook with no project open.
    ScriptedMessageBoxes boxes;
    frame->DoIdle();
    QAction *scrapbook = frame->MenuItemForCommand(2630);
    ASSERT_NE(scrapbook, nullptr);
    ASSERT_TRUE(scrapbook->isEnabled());
    scrapbook->trigger();
    QCoreApplication::processEvents();
    for (const BoxRequest &box : boxes.requests())
        ADD_FAILURE() << "unexpected box: " << box.text;
    EXPECT_TRUE(QFileInfo(user + QStringLiteral("/ProjectScrapbook.scrp")).isFile());

    // The HTML report proposes a folder of the user's own (with the factory script folder made at
    // the start; without it the dialog would first ask where the scripts are).
    ASSERT_TRUE(QFileInfo(user + QStringLiteral("/HTML Scripts")).isDir());
    {
        THTMLReportDlg report;
        report.Init(nullptr);
        EXPECT_EQ(report.ReportFolderEdit->text(), user + QStringLiteral("/HTML Report"));
    }

    CloseWiredProgram(frame);
    EXPECT_EQ(firstStartListing(program), before);
}

} // namespace firststartfolderstest
