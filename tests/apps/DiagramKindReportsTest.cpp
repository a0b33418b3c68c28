// The report items of the diagram kinds whose documents share the report commands of the diagram
// framework, in the wired program: which numbers each kind runs as a report, which items wait for
// the dictionary to list the diagram and which only for their report.

#include "apps/TemporaryProgramHome.h"
#include "apps/WiredProgram.h"

#include "app/core/TDocumentWindow.h"
#include "app/core/TFrameForm.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/services/DiagramReportCommands.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace diagramkindreportstest {

struct KindReports {
    const char *newCommand;
    // Run as reports by the document.
    std::vector<CommandNumber> reports;
    // Enabled only while the current dictionary lists the diagram.
    std::vector<CommandNumber> dictionaryListed;
    // Enabled whenever their report is there.
    std::vector<CommandNumber> plain;
};

const std::vector<KindReports> &kinds()
{
    static const std::vector<KindReports> table{
        {"NewTaskCmd", {518, 519, 520, 526, 532, 533, 881, 882, 856}, {518, 519}, {520, 526, 533}},
        {"NewObjCmd", {518, 519, 520, 526, 532, 533, 501}, {518, 519, 501}, {520, 526, 533}},
        {"NewDesignCmd", {518, 519, 520, 532, 533, 501, 502, 503, 510, 856}, {518, 519}, {520, 533}},
        {"NewScreenCmd", {518, 519, 520, 532, 533}, {518, 519}, {520, 533}},
        // Verifying and balancing a data flow read the flows' entries.
        {"NewDFDCmd", {518, 519, 520, 526, 532, 533}, {518, 519, 520, 526}, {533}},
    };
    return table;
}

// Every report number any of the kinds offers.
constexpr CommandNumber kAllReports[] = {501, 502, 503, 510, 518, 519, 520, 526, 532, 533, 856, 881, 882};

TMultiDoc *openNewDiagram(TFrameForm &frame, const char *command)
{
    // The new document's dialogs (Diagram Parameters, the method) answered OK.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    closer.start(5);
    frame.NewChild(command);
    closer.stop();
    auto *window = qobject_cast<TDocumentWindow *>(frame.ActiveDocumentWindow());
    return window ? AsMultiDoc(window->Document()) : nullptr;
}

bool contains(const std::vector<CommandNumber> &numbers, CommandNumber number)
{
    return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

TEST(DiagramKindReports, EachKindRunsItsOwnReportNumbersAndNoOthers)
{
    TemporaryProgramHome home;
    std::unique_ptr<TFrameForm> frame = StartWiredProgram();
    auto ran = std::make_shared<std::vector<CommandNumber>>();
    for (CommandNumber n : kAllReports)
        RegisterDiagramReportCommand(n, [ran](TMultiDoc &, CommandNumber number) { ran->push_back(number); });
    for (const KindReports &kind : kinds()) {
        SCOPED_TRACE(kind.newCommand);
        TMultiDoc *document = openNewDiagram(*frame, kind.newCommand);
        ASSERT_NE(document, nullptr);
        for (CommandNumber n : kAllReports) {
            ran->clear();
            document->DoMenuCommand(n);
            EXPECT_EQ(*ran, contains(kind.reports, n) ? std::vector<CommandNumber>{n} : std::vector<CommandNumber>{})
                << n;
        }
    }
    ResetDiagramReportCommands();
    CloseWiredProgram(frame);
}

TEST(DiagramKindReports, ListedItemsWaitForTheDictionaryAndSayWhy)
{
    TemporaryProgramHome home;
    std::unique_ptr<TFrameForm> frame = StartWiredProgram();
    for (CommandNumber n : kAllReports)
        RegisterDiagramReportCommand(n, [](TMultiDoc &, CommandNumber) {});
    for (const KindReports &kind : kinds()) {
        SCOPED_TRACE(kind.newCommand);
        TMultiDoc *document = openNewDiagram(*frame, kind.newCommand);
        ASSERT_NE(document, nullptr);
        for (const bool listed : {false, true}) {
            document->ListedInDictionary = listed;
            document->ListedInRequirements = listed;
            document->DoSetupMenus();
            for (CommandNumber n : kind.dictionaryListed) {
                QAction *item = frame->MenuItemForCommand(n);
                ASSERT_NE(item, nullptr) << n;
                EXPECT_EQ(item->isEnabled(), listed) << n;
                // A grey item says what to do to have the diagram listed.
                EXPECT_EQ(item->statusTip().isEmpty(), listed) << n;
            }
            for (CommandNumber n : kind.plain) {
                QAction *item = frame->MenuItemForCommand(n);
                ASSERT_NE(item, nullptr) << n;
                EXPECT_TRUE(item->isEnabled()) << n;
                EXPECT_TRUE(item->statusTip().isEmpty()) << n;
            }
            QAction *requirements = frame->MenuItemForCommand(532);
            ASSERT_NE(requirements, nullptr);
            EXPECT_EQ(requirements->isEnabled(), listed);
        }
    }
    ResetDiagramReportCommands();
    CloseWiredProgram(frame);
}

} // namespace diagramkindreportstest
