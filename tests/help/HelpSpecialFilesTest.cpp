// Paths that come from outside the help program (its command line, the control file's document
// line, a picture file for the Image Library) may name a named pipe, a link to a device or a link
// that leads nowhere. Each is refused before anything is opened, copied, read or written: nothing
// waits on the pipe, nothing is written through the link, nothing is made where a link points.
#include "help/control/HelpControl.h"
#include "help/window/HelpFormControl.h"
#include "help/dialogs/ImageLibrary.h"
#include "help/dialogs/TImageLibraryDlg.h"
#include "help/model/HelpDocument.h"
#include "help/storage/HelpFile.h"
#include "help/utilities/HelpMessages.h"
#include "help/window/THelpForm.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/ScriptedMessageBoxes.h"
#include "runtime/dialogs/FilePickers.h"
#include "support/NamedPipe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace helpspecialfilestest {

QString boxText(const BoxRequest &box)
{
    return QString::fromStdString(box.utf8Text);
}

// In one folder, each with the extension given: a named pipe, a link to /dev/zero, a link to the
// pipe and a link to a file that does not exist (in a folder that does).
struct SpecialFiles {
    QTemporaryDir dir;
    std::unique_ptr<qvtest::NamedPipe> pipe;
    QString pipePath, zeroLink, pipeLink, danglingLink, danglingTarget;

    explicit SpecialFiles(const QString &extension)
    {
        pipePath = dir.filePath(QStringLiteral("Pipe") + extension);
        pipe = std::make_unique<qvtest::NamedPipe>(pipePath);
        EXPECT_TRUE(pipe->made());
        zeroLink = dir.filePath(QStringLiteral("Zero") + extension);
        EXPECT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zeroLink));
        pipeLink = dir.filePath(QStringLiteral("ToPipe") + extension);
        EXPECT_TRUE(QFile::link(pipePath, pipeLink));
        EXPECT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Elsewhere")));
        danglingTarget = dir.filePath(QStringLiteral("Elsewhere/Made") + extension);
        danglingLink = dir.filePath(QStringLiteral("Dangling") + extension);
        EXPECT_TRUE(QFile::link(danglingTarget, danglingLink));
    }

    std::vector<QString> all() const { return {pipePath, zeroLink, pipeLink, danglingLink}; }

    // Nothing waited on the pipe, the device link is still a link to the device, nothing was made
    // where the dangling link points and no revision copy was made.
    void expectUntouched() const
    {
        EXPECT_FALSE(pipe->readerWaited()) << "something waited on the named pipe";
        EXPECT_EQ(QFileInfo(zeroLink).symLinkTarget(), QStringLiteral("/dev/zero"));
        EXPECT_FALSE(QFileInfo::exists(danglingTarget)) << "a document was made where the link points";
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("Revisions"))));
    }
};

struct ProgramFolder {
    QTemporaryDir dir;
    ProgramFolder() { SetProgramFilePath(dir.filePath(QStringLiteral("TobrinelRT"))); }
    ~ProgramFolder() { SetProgramFilePath(QString()); }
};

TEST(HelpSpecialFiles, TheCommandLineAndTheControlFileRefuseWhatIsNoRegularFile)
{
    ProgramFolder program;
    SpecialFiles files(QStringLiteral(".tbnl"));
    const std::vector<std::pair<const char *, std::function<void(THelpForm &, const QString &)>>> routes = {
        {"command line", [](THelpForm &form, const QString &path) { ParseCommandLine(form, {path}); }},
        {"control file",
         [](THelpForm &form, const QString &path) {
             HelpFormControl control(form);
             ProcessControlText(control, "TobrinelFile:" + path.toStdString());
         }},
    };
    for (const auto &[route, open] : routes) {
        for (const QString &path : files.all()) {
            SCOPED_TRACE(std::string(route) + " " + path.toStdString());
            ScriptedMessageBoxes boxes;
            {
                THelpForm form;
                form.show();
                open(form, path);
                EXPECT_TRUE(form.documentPath().isEmpty()) << "nothing was opened";
                form.setEdited();
                form.close();
            }
            ASSERT_EQ(boxes.count(), 1u);
            EXPECT_TRUE(boxText(boxes.last()).contains(QStringLiteral("is not a regular file")))
                << boxText(boxes.last()).toStdString();
            EXPECT_TRUE(boxText(boxes.last()).contains(path)) << boxText(boxes.last()).toStdString();
            files.expectUntouched();
        }
    }
}

// The file layer refuses them too, whoever calls it: reading names what the path is, the revision
// copy and the save stop with a message and touch nothing.
TEST(HelpSpecialFiles, ReadingCopyingAndSavingRefuseWhatIsNoRegularFile)
{
    SpecialFiles files(QStringLiteral(".tbnl"));
    for (const QString &path : files.all()) {
        SCOPED_TRACE(path.toStdString());
        auto doc = std::make_unique<HelpDocument>();
        ResetHelpDocument(*doc);
        doc->FileName = path;
        HelpError = 0;
        EXPECT_EQ(ReadHelpFile(*doc), HelpReadOutcome::ReadInPart);
        EXPECT_TRUE(doc->ReadInPartMessage.contains(QStringLiteral("not a regular file")))
            << doc->ReadInPartMessage.toStdString();
        doc->SaveRevisions = true;
        HelpError = 0;
        EXPECT_FALSE(SaveRevisionCopy(*doc));
        EXPECT_EQ(HelpError, kHelpCustomMessage);
        EXPECT_TRUE(HelpCustomMessage.contains(QStringLiteral("is not a regular file")));
        for (const bool revisions : {true, false}) {
            doc->SaveRevisions = revisions;
            HelpError = 0;
            EXPECT_EQ(WriteHelpFile(*doc, {HelpSaveKind::Requested}), HelpSaveOutcome::Failed);
            EXPECT_TRUE(HelpCustomMessage.contains(QStringLiteral("is not a regular file")));
        }
        files.expectUntouched();
    }
    HelpError = 0;
    HelpCustomMessage.clear();
}

// Hands the open dialog `path` once.
class ChosenFile {
public:
    explicit ChosenFile(const QString &path)
    {
        m_previous = SetFileDialogHandler([path](const FileDialogRequest &) { return QStringList{path}; });
    }
    ~ChosenFile() { SetFileDialogHandler(m_previous); }

private:
    FileDialogHandler m_previous;
};

TEST(HelpSpecialFiles, TheImageLibraryReadsNoPipeAndNoDevice)
{
    SpecialFiles files(QStringLiteral(".bmp"));
    for (const QString &path : files.all()) {
        SCOPED_TRACE(path.toStdString());
        PictureReadFault fault = PictureReadFault::None;
        EXPECT_TRUE(ReadLibraryPicture(path, &fault).isNull());
        EXPECT_EQ(fault, PictureReadFault::NotAFile);

        // Through the dialog's Add: it says what the file is and adds nothing.
        HelpDocument doc;
        TImageLibraryDlg dlg(doc);
        ScriptedMessageBoxes boxes;
        ChosenFile chosen(path);
        dlg.AddBtnClick();
        ASSERT_EQ(boxes.count(), 1u);
        EXPECT_TRUE(boxText(boxes.last()).contains(QStringLiteral("is not a regular file")));
        EXPECT_TRUE(UsedPictures(doc).empty());
        files.expectUntouched();
    }
}

} // namespace helpspecialfilestest
