// One document in two programs at once, each a real process of its own (a child copy of this test
// program), with two homes (two users, a shared folder) and with one home started twice: the
// program that opens the document second opens it read only and is told who edits it, nothing
// either program saved is lost, and the document opens for editing again once the first lets it
// go. A program that was killed while it edited a document leaves it openable. A file that another
// program wrote behind the program's back (one that takes no lock) is not written over at Save
// without a question.

#include "apps/FirstStartQuestions.h"
#include "apps/TemporaryProgramHome.h"
#include "apps/WiredProgram.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TDocument.h"
#include "app/core/TDocumentWindow.h"
#include "app/core/TEditForm.h"
#include "app/core/TFrameForm.h"
#include "app/options/AppOptions.h"
#include "diagram/model/TMultiDoc.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"
#include "platform/FileOps.h"
#include "runtime/dialogs/FilePickers.h"
#include "runtime/messages/MsgB.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace apptest;

namespace documentsharingtest {

constexpr const char *kRole = "QV_SHARING_ROLE";
constexpr const char *kFile = "QV_SHARING_FILE";
constexpr const char *kControl = "QV_SHARING_CONTROL";
constexpr const char *kSharedHome = "QV_SHARING_HOME";

std::string fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

bool holds(const QString &path, const char *marker)
{
    return fileBytes(path).find(marker) != std::string::npos;
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Waits, with the events handled, until the file is there; false after two minutes.
// Leaves an empty file as a sign to the other process.
void leaveSign(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

bool waitFor(const QString &path)
{
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(path)) {
        if (clock.elapsed() > 120000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// A kind of document, how a user makes one and an edit of it that its file keeps (the marker,
// in capitals, is found in the file's bytes).
struct Kind {
    const char *name;
    const char *newCommand;
    const char *fileName;
};

const Kind kKinds[] = {
    {"ClassModel", "NewClassCmd", "Shared.CLS"},
    {"DataFlow", "NewDFDCmd", "Shared.DFD"},
    {"StateModel", "NewStateModelCmd", "Shared.STD"},
    {"Screen", "NewScreenCmd", "Shared.SRN"},
    {"Dictionary", "NewDDCmd", "Shared.DD"},
    {"Requirement", "NewRqtCmd", "Shared.RQT"},
    {"Text", "NewTextCmd", "Shared.TXT"},
};

void PrintTo(const Kind &kind, std::ostream *out)
{
    *out << kind.name;
}

void edit(TDocument &document, const char *marker)
{
    if (auto *window = qobject_cast<TEditForm *>(document.fMainForm)) {
        window->Memo->moveCursor(QTextCursor::End);
        window->Memo->insertPlainText(QString::fromLatin1(marker) + QStringLiteral("\n"));
    } else if (auto *dictionary = dynamic_cast<TDictDoc *>(&document)) {
        ASSERT_NE(dictionary->AddEntry(marker), nullptr) << marker;
    } else if (auto *diagrams = dynamic_cast<TMultiDoc *>(&document)) {
        ASSERT_GT(diagrams->AddDiagram(0, marker, 0), 0) << marker;
    } else {
        FAIL() << "no edit for " << document.itsFileType;
    }
    document.BumpChangeCount();
}

class SharingProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsSet(kSharedHome)) {
            // One home started twice: this program reads and writes the first one's option file.
            const QByteArray shared = qgetenv(kSharedHome);
            qputenv("HOME", shared);
            qputenv("XDG_CONFIG_HOME", shared + "/config");
            qputenv("XDG_DATA_HOME", shared + "/data");
        }
        frame = StartWiredProgram();
        Options().Name = qEnvironmentVariableIsSet(kRole) ? "Station Two" : "Station One";
    }
    void TearDown() override
    {
        SetFileDialogHandler(nullptr);
        CloseWiredProgram(frame);
    }

    TDocument *open(const QString &path)
    {
        frame->OpenOld(platform::FilePath::fromRecorded(platform::toCp1252(path)), false);
        settle();
        return App ? App->FindOpenDocument(platform::toCp1252(path)) : nullptr;
    }

    void closeAll()
    {
        for (QMdiSubWindow *sub : frame->MdiArea()->subWindowList())
            delete sub;
        settle();
    }

    // The document of the kind, made new with one edit and saved as `path`.
    void makeDocument(const Kind &kind, const QString &path)
    {
        {
            FirstStartQuestionsTurnedDown dialogs;
            // A kind that asks how the new document is to be made gets the answers it proposes.
            QTimer accepter;
            QObject::connect(&accepter, &QTimer::timeout, [] {
                if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                    dialog->accept();
            });
            accepter.start(5);
            frame->NewChild(kind.newCommand);
        }
        auto *window = qobject_cast<TDocumentWindow *>(frame->ActiveDocumentWindow());
        ASSERT_TRUE(window && window->Document()) << kind.newCommand;
        edit(*window->Document(), "ALPHA");
        window->Document()->SaveAsFile(platform::FilePath::fromQString(path), false);
        ASSERT_TRUE(holds(path, "ALPHA"));
        closeAll();
    }

    // The child: opens the document for editing, saves an edit, says so, waits to be told to go on
    // (or to be killed), saves another edit and ends.
    void runHolder()
    {
        const QString path = qEnvironmentVariable(kFile);
        const QString control = qEnvironmentVariable(kControl);
        BoxRecorder boxes;
        TDocument *document = open(path);
        ASSERT_NE(document, nullptr);
        ASSERT_FALSE(document->fReadOnly);
        EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
        edit(*document, "BRAVO");
        document->Save1Click();
        ASSERT_FALSE(document->HasChanges());
        leaveSign(control + "/ready");
        ASSERT_TRUE(waitFor(control + "/go"));
        edit(*document, "CHARLIE");
        document->Save1Click();
        EXPECT_FALSE(document->HasChanges());
        EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
        closeAll();
    }

    // Starts this case again in a child program that holds the document.
    std::unique_ptr<QProcess> startHolder(const QString &path, const QString &control, bool sharedHome)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kRole), QStringLiteral("holder"));
        environment.insert(QString::fromLatin1(kFile), path);
        environment.insert(QString::fromLatin1(kControl), control);
        if (sharedHome)
            environment.insert(QString::fromLatin1(kSharedHome), home.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
        environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
        const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
        auto child = std::make_unique<QProcess>();
        child->setProcessEnvironment(environment);
        child->setProcessChannelMode(QProcess::MergedChannels);
        child->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_filter=%1.%2")
                          .arg(QString::fromLatin1(info->test_suite_name()), QString::fromLatin1(info->name()))});
        EXPECT_TRUE(child->waitForStarted(10000));
        return child;
    }

    TemporaryProgramHome home; // first: set up before, and set back after, all the rest
    std::unique_ptr<TFrameForm> frame;
};

std::string childOutput(QProcess &child)
{
    return QString::fromLocal8Bit(child.readAll()).toStdString();
}

class DocumentSharing : public SharingProgram, public ::testing::WithParamInterface<std::tuple<Kind, bool>> {
protected:
    // The document made and saved here, then opened for editing by another program (this case in
    // a child process), which saves an edit and waits to be told to go on.
    void heldByAnotherProgram()
    {
        const auto &[kind, sharedHome] = GetParam();
        path = home.filePath(QStringLiteral("work/") + QString::fromLatin1(kind.fileName));
        control = home.filePath(QStringLiteral("control"));
        ASSERT_TRUE(QDir().mkpath(control));
        makeDocument(kind, path);
        if (HasFatalFailure())
            return;
        holder = startHolder(path, control, sharedHome);
        ASSERT_TRUE(waitFor(control + "/ready")) << childOutput(*holder);
        ASSERT_TRUE(holds(path, "BRAVO"));
    }

    QString path;
    QString control;
    std::unique_ptr<QProcess> holder;
};
class FileWrittenMeanwhile : public SharingProgram, public ::testing::WithParamInterface<Kind> {};

TEST_P(DocumentSharing, TheSecondProgramOpensItReadOnlyAndNothingEitherSavedIsLost)
{
    if (qEnvironmentVariableIsSet(kRole)) {
        runHolder();
        return;
    }
    heldByAnotherProgram();
    if (HasFatalFailure())
        return;

    // The second program is told who edits the document, and opens it read only.
    {
        BoxRecorder boxes;
        TDocument *document = open(path);
        ASSERT_NE(document, nullptr);
        EXPECT_TRUE(document->fReadOnly);
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_NE(boxes.seen[0].text.find("READ ONLY"), std::string::npos) << boxes.seen[0].text;
        EXPECT_NE(boxes.seen[0].text.find("is open for editing by Station Two"), std::string::npos)
            << boxes.seen[0].text;
        EXPECT_NE(document->fMainForm->windowTitle().toStdString().find("[READONLY]"), std::string::npos);
        // Its Save cannot write over what the first program saved.
        const std::string before = fileBytes(path);
        document->BumpChangeCount();
        document->Save1Click();
        EXPECT_EQ(boxes.seen.size(), 2u);
        EXPECT_TRUE(fileBytes(path) == before);
        document->fChangeCount = 0;
        closeAll();
    }

    leaveSign(control + "/go");
    ASSERT_TRUE(holder->waitForFinished(120000));
    const std::string output = childOutput(*holder);
    EXPECT_EQ(holder->exitCode(), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;

    // Let go: the document opens for editing, without a word, and keeps all that was saved.
    BoxRecorder boxes;
    TDocument *document = open(path);
    ASSERT_NE(document, nullptr);
    EXPECT_FALSE(document->fReadOnly);
    EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
    edit(*document, "DELTA");
    document->Save1Click();
    EXPECT_FALSE(document->HasChanges());
    for (const char *marker : {"ALPHA", "BRAVO", "CHARLIE", "DELTA"})
        EXPECT_TRUE(holds(path, marker)) << marker;
    const QString lock = path + ".LK";
    EXPECT_TRUE(platform::ownsLock(lock));
    closeAll();
    EXPECT_FALSE(QFile::exists(lock));
}

TEST_P(DocumentSharing, AKilledProgramLeavesTheDocumentOpenable)
{
    if (qEnvironmentVariableIsSet(kRole)) {
        runHolder();
        return;
    }
    heldByAnotherProgram();
    if (HasFatalFailure())
        return;
    holder->kill();
    ASSERT_TRUE(holder->waitForFinished(20000));
    ASSERT_TRUE(QFile::exists(path + ".LK"));

    BoxRecorder boxes;
    TDocument *document = open(path);
    ASSERT_NE(document, nullptr);
    EXPECT_FALSE(document->fReadOnly);
    EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
    EXPECT_TRUE(platform::ownsLock(path + ".LK"));
    edit(*document, "DELTA");
    document->Save1Click();
    for (const char *marker : {"ALPHA", "BRAVO", "DELTA"})
        EXPECT_TRUE(holds(path, marker)) << marker;
    closeAll();
}

// A program that takes no lock (another tool, or one whose lock cannot be made there) wrote the
// file after this program read it: Save asks, and Cancel keeps both, No saves elsewhere, Yes
// writes over it.
TEST_P(FileWrittenMeanwhile, ASaveOverItAsksFirst)
{
    const Kind &kind = GetParam();
    const QString path = home.filePath(QStringLiteral("work/") + QString::fromLatin1(kind.fileName));
    const QString other = home.filePath(QStringLiteral("work/Other-") + QString::fromLatin1(kind.fileName));
    makeDocument(kind, other);
    if (HasFatalFailure())
        return;
    makeDocument(kind, path);
    TDocument *document = open(path);
    ASSERT_NE(document, nullptr);
    ASSERT_FALSE(document->fReadOnly);
    edit(*document, "ECHO");
    // The other program's version, put in place as a save does.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::copy(other, path));
    const std::string theirs = fileBytes(path);

    const QString elsewhere = home.filePath(QStringLiteral("work/Mine-") + QString::fromLatin1(kind.fileName));
    SetFileDialogHandler([&elsewhere](const FileDialogRequest &) { return QStringList{elsewhere}; });
    {
        BoxRecorder boxes;
        boxes.answers = {BoxAnswer::Cancel};
        document->Save1Click();
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_NE(boxes.seen[0].text.find("was written by another program since it was read here"), std::string::npos)
            << boxes.seen[0].text;
        EXPECT_TRUE(fileBytes(path) == theirs);
        EXPECT_TRUE(document->HasChanges());
    }
    {
        BoxRecorder boxes;
        boxes.answers = {BoxAnswer::No};
        document->Save1Click();
        EXPECT_TRUE(fileBytes(path) == theirs);
        EXPECT_TRUE(holds(elsewhere, "ECHO"));
        EXPECT_FALSE(document->HasChanges());
    }
    closeAll();
    // Written over only when the user says so.
    document = open(path);
    ASSERT_NE(document, nullptr);
    edit(*document, "FOXTROT");
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::copy(other, path));
    {
        BoxRecorder boxes;
        boxes.answers = {BoxAnswer::Yes};
        document->Save1Click();
        EXPECT_EQ(boxes.seen.size(), 1u);
        EXPECT_TRUE(holds(path, "FOXTROT"));
        EXPECT_FALSE(document->HasChanges());
    }
    // Its own saves since ask nothing.
    {
        BoxRecorder boxes;
        edit(*document, "GOLF");
        document->Save1Click();
        EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
        EXPECT_TRUE(holds(path, "GOLF"));
    }
    closeAll();
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<Kind, bool>> &info)
{
    return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_OneHomeTwice" : "_TwoHomes");
}

INSTANTIATE_TEST_SUITE_P(Kinds, DocumentSharing, ::testing::Combine(::testing::ValuesIn(kKinds), ::testing::Bool()),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Kinds, FileWrittenMeanwhile, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind> &info) { return std::string(info.param.name); });

} // namespace documentsharingtest
