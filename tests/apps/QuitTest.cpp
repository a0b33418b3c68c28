// Quitting the wired program with several class models open, some of them changed: every answer
// to the questions on the way, and a save that fails, must leave nothing lost. Whatever was not
// saved stays open and marked as changed; the program ends only when nothing is left to lose.

#include "AppTestSupport.h"
#include "apps/FirstStartQuestions.h"
#include "apps/TemporaryProgramHome.h"

#include "app/core/AppGlobals.h"
#include "app/core/TDocumentWindow.h"
#include "app/documents/DocumentSlots.h"
#include "app/options/AppOptions.h"
#include "app/project/TProjectFile.h"
#include "diagram/model/TMultiDoc.h"
#include "app/services/ProjectServices.h"
#include "platform/CodePage.h"
#include "platform/SaveFile.h"
#include "quorvane/wiring/ProgramWiring.h"
#include "runtime/files/Folders.h"
#include "runtime/dialogs/FilePickers.h"
#include "runtime/messages/MsgB.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace apptest;

namespace quittest {

// The program as main() wires it, in a temporary home, with two saved class models (A changed
// and deleted from the disk, so that a save shows; B unchanged) and a changed untitled one.
class QuitProgram {
public:
    QuitProgram()
    {
        ResetFramework();
        AppOptions.reset();
        ResetDocumentSlots();
        FirstStartQuestionsTurnedDown firstStart;
        WireProgramServices();
        frame = std::make_unique<TFrameForm>();
        frame->Timer1()->stop();
        WireProgramCommands();
        frame->show();
        frame->DoIdle();
        QCoreApplication::processEvents();
        // Every file picker is cancelled, as a user who only wants to quit might.
        SetFileDialogHandler([this](const FileDialogRequest &request) {
            pickers.push_back(request.title.toStdString());
            return QStringList{};
        });

        a = newClassModel("A.CLS");
        b = newClassModel("B.CLS");
        untitled = newClassModel("");
        a->BumpChangeCount();
        untitled->BumpChangeCount();
        QFile::remove(work("A.CLS"));
        for (const BoxRequest &box : firstStart.seen())
            ADD_FAILURE() << "unexpected box while setting up: " << box.text;
    }

    ~QuitProgram()
    {
        SetFileDialogHandler(nullptr);
        WriteFailedFlag() = false;
        if (frame) {
            for (QMdiSubWindow *sub : frame->MdiArea()->subWindowList())
                delete sub;
        }
        frame.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ProjectHooks = ProjectServices{};
        ResetDocumentSlots();
        ResetFramework();
        AppOptions.reset();
        ProjectFileName = {};
        ProjectFolderPath = {};
    }

    QString work(const QString &name) const { return home.filePath("work/" + name); }

    TDocument *newClassModel(const QString &name)
    {
        frame->NewChild("NewClassCmd");
        auto *window = qobject_cast<TDocumentWindow *>(frame->ActiveDocumentWindow());
        EXPECT_NE(window, nullptr);
        if (!window)
            return nullptr;
        TDocument *document = window->Document();
        if (!name.isEmpty()) {
            document->SaveAsFile(platform::FilePath::fromQString(work(name)), false);
            EXPECT_FALSE(document->HasChanges());
        }
        return document;
    }

    // Asks the frame to close, as File > Exit does; true when the program ended.
    bool quit()
    {
        const bool ended = frame->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return ended;
    }

    bool isOpen(const TDocument *document) const
    {
        return App
               && std::find(App->fDocumentList.begin(), App->fDocumentList.end(), document) != App->fDocumentList.end();
    }

    TemporaryProgramHome home; // first: set up before, and set back after, all the rest
    std::unique_ptr<TFrameForm> frame;
    TDocument *a = nullptr;
    TDocument *b = nullptr;
    TDocument *untitled = nullptr;
    std::vector<std::string> pickers;
};

bool saw(const BoxRecorder &boxes, const char *title)
{
    return std::any_of(boxes.seen.begin(), boxes.seen.end(),
                       [title](const BoxRequest &box) { return box.text.find(title) != std::string::npos; });
}

} // namespace quittest

using namespace quittest;

TEST(Quit, CancelKeepsEveryDocumentOpenAndUnsaved)
{
    QuitProgram p;
    BoxRecorder boxes;
    boxes.answers = {BoxAnswer::Cancel};
    EXPECT_FALSE(p.quit());
    ASSERT_NE(App, nullptr);
    for (const TDocument *d : {p.a, p.b, p.untitled})
        EXPECT_TRUE(p.isOpen(d));
    EXPECT_TRUE(p.a->HasChanges());
    EXPECT_TRUE(p.untitled->HasChanges());
    EXPECT_FALSE(QFile::exists(p.work("A.CLS"))) << "nothing is saved on Cancel";
    EXPECT_TRUE(p.pickers.empty());
    ASSERT_TRUE(saw(boxes, "SAVE CHANGES"));
    // The question names the changed documents, and only those.
    const auto question = std::find_if(boxes.seen.begin(), boxes.seen.end(), [](const BoxRequest &box) {
        return box.text.find("SAVE CHANGES") != std::string::npos;
    });
    EXPECT_NE(question->text.find("A.CLS"), std::string::npos) << question->text;
    EXPECT_NE(question->text.find("not yet saved"), std::string::npos) << question->text;
    EXPECT_EQ(question->text.find("B.CLS"), std::string::npos) << question->text;
}

// With many changed documents the question still fits the length a question is cut at: it names
// whole documents only and says how many more there are.
TEST(Quit, AQuestionAboutManyDocumentsNamesWholeOnesAndCountsTheRest)
{
    QuitProgram p;
    {
        // Each new model's first dialog is turned down, as at the start.
        FirstStartQuestionsTurnedDown dialogs;
        for (int i = 0; i < 10; ++i)
            if (TDocument *more = p.newClassModel(""))
                more->BumpChangeCount();
    }
    BoxRecorder boxes;
    boxes.answers = {BoxAnswer::Cancel};
    EXPECT_FALSE(p.quit());
    const auto question = std::find_if(boxes.seen.begin(), boxes.seen.end(), [](const BoxRequest &box) {
        return box.text.find("SAVE CHANGES") != std::string::npos;
    });
    ASSERT_NE(question, boxes.seen.end());
    const std::string &text = question->text;
    EXPECT_LE(text.size(), kQuestionTextLimit) << text;
    const std::size_t list = text.find("\r\r", text.find("closing?"));
    ASSERT_NE(list, std::string::npos) << text;
    std::vector<std::string> lines;
    for (std::size_t at = list + 2; at <= text.size();) {
        const std::size_t end = std::min(text.find('\r', at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    ASSERT_GE(lines.size(), 2u) << text;
    int rest = 0;
    ASSERT_EQ(std::sscanf(lines.back().c_str(), "... and %d more", &rest), 1) << text;
    lines.pop_back();
    for (const std::string &line : lines)
        EXPECT_TRUE(line == "A.CLS" || line.ends_with("(not yet saved)")) << "a name cut short: " << line;
    EXPECT_EQ(lines.size() + std::size_t(rest), 12u) << text;
}

TEST(Quit, NoDiscardsTheChangesAndEnds)
{
    QuitProgram p;
    BoxRecorder boxes;
    boxes.answers = {BoxAnswer::No};
    EXPECT_TRUE(p.quit());
    EXPECT_EQ(App, nullptr);
    EXPECT_FALSE(QFile::exists(p.work("A.CLS")));
    EXPECT_TRUE(QFile::exists(p.work("B.CLS")));
    EXPECT_TRUE(p.pickers.empty());
}

// Yes saves what has a name; the untitled model's Save As is cancelled, which ends the saving (no
// project file is asked for), and so is the untitled model's own question: it alone stays,
// changed, and the program goes on, saying nothing more (the Cancel is the user's answer, not a
// failed Exit).
TEST(Quit, YesSavesTheNamedAndKeepsACancelledUntitledOneOpen)
{
    QuitProgram p;
    BoxRecorder boxes;
    boxes.answers = {BoxAnswer::Yes, BoxAnswer::Cancel};
    EXPECT_FALSE(p.quit());
    ASSERT_NE(App, nullptr);
    EXPECT_TRUE(QFile::exists(p.work("A.CLS")));
    EXPECT_FALSE(p.isOpen(p.a));
    EXPECT_FALSE(p.isOpen(p.b));
    ASSERT_TRUE(p.isOpen(p.untitled));
    EXPECT_TRUE(p.untitled->HasChanges());
    EXPECT_EQ(p.pickers, (std::vector<std::string>{"Save As"}));
    EXPECT_FALSE(saw(boxes, "OPEN DOCUMENTS"));
}

// Yes with a model that cannot be saved (its file is read-only on the disk): nothing is closed,
// the failure is told, and no file name is asked for a project file that would not be written.
TEST(Quit, AFailedSaveKeepsEverythingOpen)
{
    QuitProgram p;
    QFile file(p.work("A.CLS"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("kept as it is");
    file.close();
    ASSERT_TRUE(QFile::setPermissions(p.work("A.CLS"), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    BoxRecorder boxes;
    boxes.answers = {BoxAnswer::Yes};
    EXPECT_FALSE(p.quit());
    ASSERT_NE(App, nullptr);
    for (const TDocument *d : {p.a, p.b, p.untitled})
        EXPECT_TRUE(p.isOpen(d));
    EXPECT_TRUE(p.a->HasChanges());
    EXPECT_TRUE(p.untitled->HasChanges());
    EXPECT_TRUE(saw(boxes, "READ ONLY"));
    EXPECT_TRUE(p.pickers.empty());
    QFile kept(p.work("A.CLS"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("kept as it is"));
}

// Yes with two changed models where the first one's save finds the disk full: the second is saved
// all the same, and the user is told which one was not; it stays open with its changes, and its
// file is as it was.
TEST(Quit, AFullDiskForTheFirstSaveStillSavesTheSecondAndNamesTheFirst)
{
    QuitProgram p;
    // B, saved first (the newer window), now needs more room than the disk has left; A fits.
    const std::string bBefore = qvtest::readFileBytes(p.work("B.CLS"));
    ASSERT_FALSE(bBefore.empty());
    TMultiDoc *bigger = AsMultiDoc(p.b);
    ASSERT_NE(bigger, nullptr);
    bigger->DgmArray[std::size_t(bigger->CurrentLevel - 1)].Comment = std::string(20000, 'x');
    p.b->BumpChangeCount();
    BoxRecorder boxes;
    boxes.answers = {BoxAnswer::Yes};
    {
        struct Room {
            qint64 previous;
            ~Room() { platform::setDiskRoomForTest(previous); }
        } room{platform::setDiskRoomForTest(qint64(bBefore.size()) + 4000)};
        EXPECT_FALSE(p.quit());
    }
    ASSERT_NE(App, nullptr);
    EXPECT_TRUE(QFile::exists(p.work("A.CLS"))) << "the second document is saved";
    ASSERT_TRUE(p.isOpen(p.a));
    EXPECT_FALSE(p.a->HasChanges());
    ASSERT_TRUE(p.isOpen(p.b));
    EXPECT_TRUE(p.b->HasChanges());
    EXPECT_EQ(qvtest::readFileBytes(p.work("B.CLS")), bBefore) << "the first one's file is as it was";
    const auto named = std::find_if(boxes.seen.begin(), boxes.seen.end(), [](const BoxRequest &box) {
        return box.text.find("could not be saved") != std::string::npos;
    });
    ASSERT_NE(named, boxes.seen.end());
    EXPECT_NE(named->text.find("B.CLS"), std::string::npos) << named->text;
    EXPECT_EQ(named->text.find("A.CLS"), std::string::npos) << named->text;
    EXPECT_TRUE(p.pickers.empty());
}
