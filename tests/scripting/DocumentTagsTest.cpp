// DOCUMENTOPEN, DOCUMENTCLOSE, DOCUMENTSAVE and DOCUMENTSHOW find open documents by file name,
// whatever folder they came from, and open files through the path helper.
#include "platform/FilePath.h"
#include "AppTestSupport.h"

#include "app/core/TDocument.h"
#include "runtime/messages/MsgB.h"
#include "scripting/ScriptInterpreter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace documenttagstest {

// Drives the document tags against RecordingDocument objects, which note their saves in the
// fixture's log, and against one real file. open() pairs a document with a visible window, run()
// executes a script and hands back its error, and the tests then look at the log, the window or
// the application's document list. Message boxes are answered with Yes and kept in boxes, so a
// question cannot hold up a run.
class DocumentTags : public apptest::FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        previousBoxes = SetMessageBoxHandler([this](const BoxRequest &request) {
            boxes.push_back(request);
            return BoxAnswer::Yes;
        });
    }
    // Documents go before windows because each holds a bare pointer to its window in fMainForm.
    // The box handler captures this fixture, so the previous one must be back before the fixture
    // is gone.
    void TearDown() override
    {
        documents.clear();
        windows.clear();
        SetMessageBoxHandler(previousBoxes);
        FrameFixture::TearDown();
    }
    // The path is only a label: no file is made for it. The returned pointer is not owned by the
    // caller and is good until TearDown clears documents.
    apptest::RecordingDocument *open(const std::string &file)
    {
        auto document = std::make_unique<apptest::RecordingDocument>("TEXT", &log);
        document->IDocument();
        document->fFilename = platform::FilePath::fromRecorded(file);
        windows.push_back(std::make_unique<QWidget>());
        windows.back()->show();
        document->fMainForm = windows.back().get();
        // Taken before the move, which leaves the unique_ptr null.
        apptest::RecordingDocument *kept = document.get();
        documents.push_back(std::move(document));
        return kept;
    }
    // A fresh interpreter per call means no variables carry over, and resetting LastError lets the
    // next call report only its own error.
    MessageNumber run(const std::string &script)
    {
        ScriptInterpreter interpreter;
        interpreter.InitStructures(nullptr);
        interpreter.SetScript(script);
        interpreter.ProcessScript();
        const MessageNumber error = LastError;
        LastError = 0;
        return error;
    }
    std::vector<std::unique_ptr<QWidget>> windows;
    std::vector<std::unique_ptr<TDocument>> documents;
    std::vector<BoxRequest> boxes;
    MessageBoxHandler previousBoxes;
};

TEST_F(DocumentTags, DocumentsAreFoundByFileNameFromAnyFolder)
{
    apptest::RecordingDocument *notes = open("/one/Notes.TXT");
    apptest::RecordingDocument *other = open("/two/Other.txt");
    // Only "notes.txt" is compared, without folder or letter case, so the C:\Elsewhere path finds
    // /one/Notes.TXT. The name that matches no document is passed over with no error.
    EXPECT_EQ(run("%%DocumentSave\"'C:\\Elsewhere\\NOTES.txt'\"%%DocumentSave\"'missing.txt'\""), 0);
    EXPECT_EQ(log, apptest::Log{"save /one/Notes.TXT"});

    other->fReadOnly = true;
    EXPECT_EQ(run("%%DocumentSave\"'/two/other.txt'\""), 0);
    EXPECT_EQ(log.size(), 1u) << "a read-only document is not saved";

    EXPECT_EQ(run("%%DocumentClose\"'/somewhere/else/notes.txt'\""), 0);
    EXPECT_FALSE(notes->fMainForm->isVisible()) << "the window of the document is closed";
    EXPECT_TRUE(other->fMainForm->isVisible());
    EXPECT_EQ(run("%%DocumentClose\"'nothing.txt'\"%%DocumentShow\"'nothing.txt'\""), 0);
}

// A path written on Windows, in another letter case, opens the file of this machine.
TEST_F(DocumentTags, DocumentOpenTakesPathsThroughThePathHelper)
{
    QTemporaryDir folder;
    QFile file(folder.path() + "/Notes.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("hello\r\n");
    // Closing flushes the text to disk before the script opens the file.
    file.close();
    // On a system with "/" paths, /tmp/x becomes \tmp\x\NOTES.TXT, wrong in both separators and
    // letter case for the file on disk.
    const std::string written = QDir::toNativeSeparators(folder.path()).replace('/', '\\').toStdString()
                                + "\\NOTES.TXT";
    const std::size_t before = App->fDocumentList.size();
    EXPECT_EQ(run("%%SV\"p='" + written + "'\"%%DocumentOpen\"p\""), 0);
    ASSERT_EQ(App->fDocumentList.size(), before + 1) << (boxes.empty() ? std::string() : boxes.back().text);
    // The newly opened document is at the front of the list, and its name has the spelling found
    // on disk, Notes.txt, not the one the script gave.
    EXPECT_EQ(App->fDocumentList.front()->fFilename, platform::FilePath::fromQString(folder.path() + "/Notes.txt"));
    // The opened window belongs to the frame, which frees it with the document.
}

} // namespace documenttagstest
