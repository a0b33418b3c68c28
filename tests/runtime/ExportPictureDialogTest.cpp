/*
 * Drives the picture export dialog, first alone and then through ExportPicture. SetChoice fills
 * the dialog with a path and a format, the radios and the folder button change them, and Choice
 * reads them back. In the last test ExportPicture gets the stored choice from PictureHooks, shows
 * the registered dialog, and stores the accepted choice again. File pickers and message boxes are
 * answered by handlers the tests install and later put back, so no real picker or box waits for a
 * user.
 */
#include "runtime/messages/MsgB.h"
#include "runtime/draw/Pictures.h"
#include "runtime/services/PictureServices.h"
#include "runtime/dialogs/ExportPictureDlg.h"
#include "runtime/dialogs/FilePickers.h"

#include "ModalHelper.h"

#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace exportpicturedialogtest {

// Puts the picture services back as the test found them.
struct KeptPictureServices {
    // The copy is made on construction, so the guard has to be declared before a test replaces any
    // service. The destructor then restores them however the test is left.
    PictureServices kept = PictureHooks;
    ~KeptPictureServices() { PictureHooks = kept; }
};

} // namespace exportpicturedialogtest

using namespace exportpicturedialogtest;

TEST(ExportPictureDialog, FormatRadiosReplaceThePathExtension)
{
    struct Case {
        const char *path;
        const char *radio;
        const char *expected;
    };
    // Only a dot after the last slash or backslash starts an extension. "/tmp/my.pics/chart"
    // therefore gets ".gif" appended, and "a.b.c" loses just its last part. An empty path stays
    // empty.
    const std::vector<Case> cases{
        {"C:\\Out\\chart.bmp", "JPEGRadio", "C:\\Out\\chart.jpg"},
        {"/tmp/chart.jpeg", "GIFRadio", "/tmp/chart.gif"},
        {"/tmp/chart", "BMPRadio", "/tmp/chart.bmp"},
        {"/tmp/my.pics/chart", "GIFRadio", "/tmp/my.pics/chart.gif"},
        {"C:\\my.pics\\chart", "JPEGRadio", "C:\\my.pics\\chart.jpg"},
        {"a.b.c", "BMPRadio", "a.b.bmp"},
        {"", "GIFRadio", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.radio);
        TExportPictureDlg dialog;
        // Format 1 already checks the BMP radio, so the BMP rows show that a click rewrites the
        // path even when the checked radio does not change.
        dialog.SetChoice({platform::FilePath::fromFileSystem(c.path), 1});
        dialog.findChild<QRadioButton *>(QString::fromLatin1(c.radio))->click();
        EXPECT_EQ(dialog.PathEdit->text().toStdString(), c.expected);
    }
}

TEST(ExportPictureDialog, FillingFromTheOptionsChecksTheFormatAndKeepsThePath)
{
    for (const auto &[format, radio] : std::vector<std::pair<std::int16_t, const char *>>{
             {1, "BMPRadio"}, {2, "GIFRadio"}, {3, "JPEGRadio"}, {0, "BMPRadio"}, {9, "BMPRadio"}}) {
        SCOPED_TRACE(format);
        TExportPictureDlg dialog;
        // ".png" belongs to none of the three formats, so any rewriting during the fill would be
        // visible. The unknown formats 0 and 9 fall back to 1.
        dialog.SetChoice({platform::FilePath::fromFileSystem("/tmp/kept.png"), format});
        EXPECT_TRUE(dialog.findChild<QRadioButton *>(QString::fromLatin1(radio))->isChecked());
        EXPECT_EQ(dialog.Choice().path, platform::FilePath::fromFileSystem("/tmp/kept.png"))
            << "filling the dialog rewrites no extension";
        EXPECT_EQ(dialog.Choice().format, format == 2 || format == 3 ? format : 1);
    }
}

TEST(ExportPictureDialog, FolderButtonNamesAnImageFileInTheChosenFolderAndCancelKeepsThePath)
{
    std::vector<QString> answers;
    FileDialogRequest asked;
    // Each call uses up one prepared answer, and an empty list stands for a cancelled picker. The
    // handler refers to locals, so the previous one has to be put back before the test ends.
    const FileDialogHandler kept = SetFileDialogHandler([&](const FileDialogRequest &r) {
        asked = r;
        QStringList chosen;
        if (!answers.empty()) {
            chosen << answers.front();
            answers.erase(answers.begin());
        }
        return chosen;
    });
    TExportPictureDlg dialog;
    dialog.SetChoice({platform::FilePath::fromFileSystem("/tmp/old/chart.bmp"), 2});
    answers = {QStringLiteral("/tmp/Out")};
    dialog.FolderBtn->click();
    EXPECT_EQ(asked.mode, FileDialogMode::SelectFolder);
    EXPECT_EQ(asked.title, QStringLiteral("Select Folder"));
    EXPECT_EQ(dialog.PathEdit->text(), QStringLiteral("/tmp/Out/ImageFile.gif"));

    answers = {QStringLiteral("C:\\Out")};
    // The radio checked when the folder button is clicked decides the extension. The name is
    // joined with the separator the folder itself uses, here a backslash.
    dialog.JPEGRadio->setChecked(true);
    dialog.FolderBtn->click();
    EXPECT_EQ(dialog.PathEdit->text(), QStringLiteral("C:\\Out\\ImageFile.jpg"));

    answers.clear();
    dialog.FolderBtn->click();
    EXPECT_EQ(dialog.PathEdit->text(), QStringLiteral("C:\\Out\\ImageFile.jpg")) << "a cancelled choice";
    SetFileDialogHandler(kept);
}

// The registered dialog, driven as a user would: what is typed and checked is what ExportPicture
// checks and writes, and the choice goes back to the options.
TEST(ExportPictureDialog, RegisteredDialogAnswersExportPicture)
{
    KeptPictureServices keep;
    QTemporaryDir dir;
    RegisterExportPictureDialog();
    PictureServices &services = PictureHooks;
    PictureExportChoice stored{platform::FilePath::fromQString(dir.filePath(QStringLiteral("first.gif"))), 2};
    services.exportChoice.Replace([&] { return stored; });
    services.storeExportChoice.Replace([&](const PictureExportChoice &c) { stored = c; });
    std::vector<std::string> boxes;
    const MessageBoxHandler keptBoxes = SetMessageBoxHandler([&](const BoxRequest &r) {
        boxes.push_back(r.text);
        return BoxAnswer::Ok;
    });
    // The unusual size of 20 by 10 is what identifies the written file when it is read back.
    TMyBitmap picture(QImage(20, 10, QImage::Format_RGB32));
    picture.image().fill(Qt::green);

    struct Case {
        const char *typed; // empty: keep the stored path
        const char *radio; // clicked after typing
        bool accept;
        const char *written; // the file that must exist afterwards, empty for none
        bool mismatch;
    };
    const std::vector<Case> cases{
        {"", "", true, "first.gif", false},
        {"photo.jpeg", "", true, "", true}, // only ".jpg" agrees with JPEG
        {"photo.png", "JPEGRadio", true, "photo.jpg", false},
        {"shot.bmp", "", false, "", false},
    };
    // The order of the rows matters, because the stored choice carries over: a row that types no
    // path starts from what the last accepted row left.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.clear();
        // The dialog must open with JPEG checked, so that the typed ".jpeg" meets that format
        // without a radio click rewriting it.
        if (std::string(c.typed) == "photo.jpeg")
            stored.format = 3;
        // This has to be arranged before ExportPicture is called, since that call does not return
        // until the dialog is closed.
        OnNextModal([&](QWidget *modal) {
            auto *dialog = qobject_cast<TExportPictureDlg *>(modal);
            if (!dialog) {
                ADD_FAILURE() << "another dialog opened";
                // An unexpected dialog is closed too, or the test would hang in it.
                modal->close();
                return;
            }
            if (*c.typed)
                dialog->PathEdit->setText(dir.filePath(QString::fromLatin1(c.typed)));
            // The click comes after the typing, so it replaces the extension just entered:
            // "photo.png" becomes "photo.jpg".
            if (*c.radio)
                dialog->findChild<QRadioButton *>(QString::fromLatin1(c.radio))->click();
            (c.accept ? dialog->OKBtn : dialog->CancelBtn)->click();
        });
        // The result tells whether the dialog was accepted, not whether a file was written: the
        // mismatch row returns true, shows one box and writes nothing.
        EXPECT_EQ(ExportPicture(&picture), c.accept);
        if (*c.written) {
            EXPECT_EQ(QImage(dir.filePath(QString::fromLatin1(c.written))).size(), QSize(20, 10));
        }
        EXPECT_EQ(boxes.size(), c.mismatch ? 1u : 0u);
        if (c.mismatch && !boxes.empty()) {
            EXPECT_NE(boxes[0].find("MISMATCHING FORMAT"), std::string::npos) << boxes[0];
        }
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("photo.jpeg"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("shot.bmp"))));
    EXPECT_EQ(stored.path, platform::FilePath::fromQString(dir.filePath(QStringLiteral("photo.jpg"))))
        << "Cancel stores nothing";
    EXPECT_EQ(stored.format, 3);
    SetMessageBoxHandler(keptBoxes);
}
