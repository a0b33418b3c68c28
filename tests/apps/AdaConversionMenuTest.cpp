// Report > Verify > "Convert To Ada..." in the wired program: offered only for Ada with a dictionary,
// and its report reaches the text window.

#include "AppTestSupport.h"
#include "apps/FirstStartQuestions.h"
#include "apps/WiredProgram.h"
#include "apps/TemporaryProgramHome.h"

#include "app/core/AppGlobals.h"
#include "app/core/TDocumentWindow.h"
#include "app/documents/DocumentSlots.h"
#include "app/options/AppOptions.h"
#include "diagram/import/TDiagramImport.h"
#include "diagram/model/TMultiDoc.h"
#include "dicttools/ada/TConvertToAdaDlg.h"
#include "quorvane/wiring/ProgramWiring.h"
#include "runtime/dialogs/FilePickers.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include <memory>

namespace adaconversionmenutest {

// The wired program in a temporary home.
class AdaProgram {
public:
    // The members are initialised before this body runs, so the language is noted and the
    // temporary home is in place when the program starts.
    AdaProgram() { frame = StartWiredProgram(); }
    ~AdaProgram()
    {
        // The runner goes first because it may hold references to a test's local variables. The
        // program is closed while the temporary home still exists, since members are destroyed
        // only after this body.
        SetConvertToAdaDialogRunner(nullptr);
        CloseWiredProgram(frame);
        CurrentLanguage = keptLanguage;
    }
    AdaProgram(const AdaProgram &) = delete;
    AdaProgram &operator=(const AdaProgram &) = delete;

    // A new document through File > New, its set-up questions turned down.
    TDocument *newDocument(const char *command)
    {
        // NewChild blocks while a set-up dialog is open, but the dialog's event loop still fires
        // this timer. Every 5 ms it rejects whichever modal dialog is active, so several in a row
        // are handled. The timer ends with the function.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        closer.start(5);
        frame->NewChild(command);
        auto *window = qobject_cast<TDocumentWindow *>(frame->ActiveDocumentWindow());
        // Null when the active window is not a document window; callers check for it before using
        // the document.
        return window ? window->Document() : nullptr;
    }

    // Walks the menu bar one caption at a time and returns the last action, or null as soon as a
    // level lacks its caption. Tests call it again after changing CurrentLanguage, so that
    // MenuClick has run before they read the enabled state.
    QAction *convertItem() const
    {
        frame->MenuClick();
        QList<QAction *> actions = frame->menuBar()->actions();
        QAction *found = nullptr;
        for (const QString &caption :
             {QStringLiteral("Report"), QStringLiteral("Verify"), QStringLiteral("Convert To Ada...")}) {
            found = nullptr;
            // Mnemonic marks are removed before comparing, so a caption such as "&Report" matches
            // "Report".
            for (QAction *a : actions)
                if (a->text().remove(QLatin1Char('&')) == caption)
                    found = a;
            if (!found)
                return nullptr;
            // An action without a submenu leaves an empty list, so a further caption is not found
            // and the result is null.
            actions = found->menu() ? found->menu()->actions() : QList<QAction *>{};
        }
        return found;
    }

    // Declaration order matters: the home is built before the frame and outlives it.
    std::int16_t keptLanguage = CurrentLanguage;
    TemporaryProgramHome home;
    std::unique_ptr<TFrameForm> frame;
};

} // namespace adaconversionmenutest

using namespace adaconversionmenutest;

TEST(AdaConversionMenu, OfferedForAdaWithADictionaryAndReportsIntoTheTextWindow)
{
    AdaProgram p;
    TDocument *model = p.newDocument("NewClassCmd");
    ASSERT_NE(model, nullptr);
    // The method is set directly on the model, since its set-up dialogs were rejected.
    AsMultiDoc(model)->Method = 26;
    ASSERT_NE(p.newDocument("NewDDCmd"), nullptr);

    // A dictionary is open by now, so the language alone keeps the item grey.
    CurrentLanguage = 1;
    QAction *item = p.convertItem();
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isEnabled());

    CurrentLanguage = 6;
    item = p.convertItem();
    ASSERT_NE(item, nullptr);
    // Has to stop the test on failure, because a disabled action ignores trigger() and the checks
    // below would mean nothing.
    ASSERT_TRUE(item->isEnabled());

    int shown = 0;
    // Takes the place of showing the dialog: it presses Continue in code and hands back the
    // result, so nothing waits for a user. The counter proves that the dialog was reached exactly
    // once.
    SetConvertToAdaDialogRunner([&](TConvertToAdaDlg &dialog) {
        ++shown;
        dialog.ContinueBtn->click();
        return dialog.result();
    });
    item->trigger();
    EXPECT_EQ(shown, 1);
    ASSERT_NE(SharedTextDocument, nullptr);
    // rfind with position 0 matches only at the start, so this asks whether the window's text
    // begins with the sentence.
    EXPECT_EQ(SharedTextWindowText().rfind("Relationships have been renamed in your class models.", 0), 0u)
        << SharedTextWindowText();
    // The conversion also changes the class model, whose default language becomes the current one.
    EXPECT_EQ(AsMultiDoc(model)->DefaultLanguage, 6);
}

// A text file the user opened (as Ctrl+O and the command line open it) is the user's own: the
// report gets an untitled window of its own, and the file stays byte for byte as it was whatever
// the user answers as the program ends.
TEST(AdaConversionMenu, AReportNeverWritesIntoATextFileTheUserOpened)
{
    // Each answer gets a fresh program and home, so the second round starts with an untouched
    // file.
    for (const BoxAnswer answer : {BoxAnswer::Yes, BoxAnswer::No}) {
        SCOPED_TRACE(answer == BoxAnswer::Yes ? "Yes" : "No");
        AdaProgram p;
        // A Save As the close asks for is cancelled, as a user who only wants to leave might.
        SetFileDialogHandler([](const FileDialogRequest &) { return QStringList{}; });
        const QString notes = p.home.filePath(QStringLiteral("mynotes.txt"));
        // Mixed line ends and a missing final one make the text sensitive: saving it with uniform
        // line ends would change its bytes.
        const std::string mine = "my first line\nmy second line\r\nno line end at the end";
        {
            // The inner scope closes the file, and so flushes it, before the program opens it.
            QFile file(notes);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(mine.data(), qint64(mine.size())), qint64(mine.size()));
        }
        p.frame->OpenOld(platform::FilePath::fromQString(notes), false);
        // The opened file is the only document so far, so it is the front of the list.
        TDocument *opened = App->fDocumentList.empty() ? nullptr : App->fDocumentList.front();
        ASSERT_NE(opened, nullptr);
        ASSERT_EQ(opened->fFilename, platform::FilePath::fromQString(notes));
        EXPECT_NE(SharedTextDocument, opened) << "an opened file is no report window";
        ASSERT_NE(opened->fMainForm, nullptr);
        EXPECT_FALSE(opened->fMainForm->windowTitle().startsWith(QStringLiteral("REPORT")))
            << opened->fMainForm->windowTitle().toStdString();

        TDocument *model = p.newDocument("NewClassCmd");
        ASSERT_NE(model, nullptr);
        AsMultiDoc(model)->Method = 26;
        ASSERT_NE(p.newDocument("NewDDCmd"), nullptr);
        CurrentLanguage = 6;
        QAction *item = p.convertItem();
        ASSERT_NE(item, nullptr);
        SetConvertToAdaDialogRunner([&](TConvertToAdaDlg &dialog) {
            dialog.ContinueBtn->click();
            return dialog.result();
        });
        item->trigger();
        ASSERT_NE(SharedTextDocument, nullptr);
        EXPECT_NE(SharedTextDocument, opened);
        EXPECT_TRUE(SharedTextDocument->fFilename.empty()) << "the report window is untitled";
        // Checked before closing, so that a change made by the report is noticed even if it would
        // not be saved.
        EXPECT_FALSE(opened->HasChanges());

        {
            apptest::BoxRecorder boxes;
            // The model, the dictionary and the report may each ask about saving; the same answer
            // is given up to four times.
            boxes.answers = {answer, answer, answer, answer};
            p.frame->close();
        }
        // Compared only after the close, when any saving prompted by the answers has been done.
        EXPECT_EQ(qvtest::readFileBytes(notes), mine);
        // The AdaProgram destructor does not clear this handler, so it is removed here.
        SetFileDialogHandler(nullptr);
    }
}
