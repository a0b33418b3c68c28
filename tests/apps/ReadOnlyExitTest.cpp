// File > Exit with documents open read-only that hold changes (a dictionary, a team dictionary and
// a class model): their changes cannot go to their files, so Exit asks about each as closing its
// window does. No drops them, Cancel keeps the program and every change, Save As writes them in
// another file; the read-only files are never changed.

#include "apps/FirstStartQuestions.h"
#include "apps/TemporaryProgramHome.h"
#include "apps/WiredProgram.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TDocumentWindow.h"
#include "app/core/TFrameForm.h"
#include "classmodel/model/TERDDoc.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"
#include "runtime/dialogs/FilePickers.h"
#include "runtime/messages/MsgB.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace apptest;

namespace readonlyexittest {

std::string fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// The wired program with three saved documents reopened read-only, each holding a change: the
// dictionary and the team dictionary a new entry "Zeta", the class model a counted change.
class ReadOnlyExit : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = StartWiredProgram();
        {
            FirstStartQuestionsTurnedDown dialogs;
            for (const auto &[command, name] : {std::pair{"NewDDCmd", "Dict.DD"}, std::pair{"NewTeamDDCmd", "Team.TDD"},
                                                std::pair{"NewClassCmd", "Classes.CLS"}}) {
                frame->NewChild(command);
                auto *window = qobject_cast<TDocumentWindow *>(frame->ActiveDocumentWindow());
                ASSERT_NE(window, nullptr) << command;
                window->Document()->SaveAsFile(platform::FilePath::fromQString(work(name)), false);
                ASSERT_TRUE(QFile::exists(work(name))) << name;
            }
            for (QMdiSubWindow *sub : frame->MdiArea()->subWindowList())
                delete sub;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            for (const char *name : {"Dict.DD", "Team.TDD", "Classes.CLS"}) {
                before[name] = fileBytes(work(name));
                frame->OpenOld(platform::FilePath::fromRecorded(platform::toCp1252(work(name))), true);
                TDocument *document = App ? App->FindOpenDocument(platform::toCp1252(work(name))) : nullptr;
                ASSERT_NE(document, nullptr) << name;
                ASSERT_TRUE(document->fReadOnly) << name;
                documents.push_back(document);
            }
            // A new team document says once that it is opened exclusively until reopened.
            for (const BoxRequest &box : dialogs.seen())
                if (box.text.find("TEAM DOCUMENT CREATION") == std::string::npos)
                    ADD_FAILURE() << "unexpected box while setting up: " << box.text;
        }
        for (TDocument *document : documents) {
            if (auto *dictionary = dynamic_cast<TDictDoc *>(document)) {
                ASSERT_NE(dictionary->AddEntry("Zeta"), nullptr);
            }
            document->BumpChangeCount();
        }
        // Save As answers "Copy of" and the name it proposes, while copies are wanted.
        SetFileDialogHandler([this](const FileDialogRequest &request) {
            pickers.push_back(request.fileName.toStdString());
            if (!saveCopies)
                return QStringList{};
            return QStringList{work("Copy of " + request.fileName)};
        });
    }

    void TearDown() override
    {
        SetFileDialogHandler(nullptr);
        WriteFailedFlag() = false;
        CloseWiredProgram(frame);
    }

    QString work(const QString &name) const { return home.filePath("work/" + name); }

    // Chooses File > Exit; true when the program ended.
    bool exitProgram()
    {
        QAction *exit = MenuItemAtPath(*frame, {"File", "Exit"});
        EXPECT_TRUE(exit && exit->isEnabled()) << "File > Exit is not offered";
        if (!exit)
            return false;
        exit->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !frame->isVisible();
    }

    bool isOpen(const TDocument *document) const
    {
        return App
               && std::find(App->fDocumentList.begin(), App->fDocumentList.end(), document) != App->fDocumentList.end();
    }

    // The questions asked about read-only documents, by the file each names.
    static std::vector<std::string> readOnlyQuestions(const BoxRecorder &boxes)
    {
        std::vector<std::string> named;
        for (const BoxRequest &box : boxes.seen) {
            if (box.text.find("is open read only, so its changes cannot be saved to it.  Save them in another file?")
                == std::string::npos)
                continue;
            for (const char *name : {"Dict.DD", "Team.TDD", "Classes.CLS"})
                if (box.text.find(name) != std::string::npos)
                    named.push_back(name);
        }
        return named;
    }

    void expectFilesUnchanged()
    {
        for (const auto &[name, bytes] : before)
            EXPECT_TRUE(fileBytes(work(QString::fromStdString(name))) == bytes) << name << " was changed";
    }

    TemporaryProgramHome home; // first: set up before, and set back after, all the rest
    std::unique_ptr<TFrameForm> frame;
    std::vector<TDocument *> documents;
    std::map<std::string, std::string> before;
    std::vector<std::string> pickers;
    bool saveCopies = false;
};

TEST_F(ReadOnlyExit, NoToEachQuestionDropsTheChangesAndEnds)
{
    BoxRecorder boxes;
    boxes.answers = {BoxAnswer::No, BoxAnswer::No, BoxAnswer::No};
    EXPECT_TRUE(exitProgram());
    EXPECT_EQ(App, nullptr);
    std::vector<std::string> asked = readOnlyQuestions(boxes);
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, (std::vector<std::string>{"Classes.CLS", "Dict.DD", "Team.TDD"}));
    EXPECT_TRUE(pickers.empty());
    expectFilesUnchanged();
}

// Cancel at the first question, or at the last after two Noes: the program goes on with every
// document open and every change still marked, so that a later Close or Exit asks again.
TEST_F(ReadOnlyExit, CancelKeepsTheProgramAndEveryChange)
{
    for (const std::size_t noes : {std::size_t(0), std::size_t(2)}) {
        SCOPED_TRACE(noes);
        BoxRecorder boxes;
        boxes.answers.assign(noes, BoxAnswer::No);
        boxes.answers.push_back(BoxAnswer::Cancel);
        EXPECT_FALSE(exitProgram());
        ASSERT_NE(App, nullptr);
        EXPECT_EQ(readOnlyQuestions(boxes).size(), noes + 1);
        // Cancel is the user's answer, not a failure: nothing more is said.
        EXPECT_EQ(boxes.seen.size(), noes + 1);
        for (const BoxRequest &box : boxes.seen)
            EXPECT_EQ(box.text.find("OPEN DOCUMENTS"), std::string::npos) << box.text;
        for (const TDocument *document : documents) {
            ASSERT_TRUE(isOpen(document)) << document->fFilename.inMessage();
            EXPECT_TRUE(document->HasChanges()) << document->fFilename.inMessage();
        }
        for (TDocument *document : documents)
            if (auto *dictionary = dynamic_cast<TDictDoc *>(document)) {
                EXPECT_NE(dictionary->FindEntryID("Zeta"), 0) << document->fFilename.inMessage();
            }
        EXPECT_TRUE(pickers.empty());
        expectFilesUnchanged();
    }
}

// Yes asks for another file and writes the changes there; the program then ends.
TEST_F(ReadOnlyExit, SaveAsWritesTheChangesInAnotherFile)
{
    saveCopies = true;
    BoxRecorder boxes;
    boxes.answers = {BoxAnswer::Yes, BoxAnswer::Yes, BoxAnswer::Yes};
    EXPECT_TRUE(exitProgram());
    EXPECT_EQ(App, nullptr);
    EXPECT_EQ(readOnlyQuestions(boxes).size(), 3u);
    EXPECT_EQ(pickers.size(), 3u);
    std::vector<std::string> proposed = pickers;
    std::sort(proposed.begin(), proposed.end());
    EXPECT_EQ(proposed, (std::vector<std::string>{"Classes.CLS", "Dict.DD", "Team.TDD"}));
    // Each copy holds what its document held: not the file it was read from.
    for (const auto &[name, bytes] : before) {
        const std::string copy = fileBytes(work(QString::fromStdString("Copy of " + name)));
        EXPECT_FALSE(copy.empty()) << name;
        EXPECT_FALSE(copy == bytes) << name << ": the copy holds no change";
    }
    expectFilesUnchanged();
}

// A Save As the user cancels keeps that document, and the program, open with its changes.
TEST_F(ReadOnlyExit, ACancelledSaveAsKeepsTheProgramOpen)
{
    BoxRecorder boxes;
    boxes.answers = {BoxAnswer::Yes};
    EXPECT_FALSE(exitProgram());
    ASSERT_NE(App, nullptr);
    EXPECT_EQ(pickers.size(), 1u);
    for (const TDocument *document : documents) {
        ASSERT_TRUE(isOpen(document));
        EXPECT_TRUE(document->HasChanges()) << document->fFilename.inMessage();
    }
    expectFilesUnchanged();
}

} // namespace readonlyexittest
