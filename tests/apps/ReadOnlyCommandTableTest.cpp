// Every command a user reaches on a read-only document of each kind: each item of every menu and
// each tool button the program offers, chosen through the real command dispatch, and the buttons
// of the dialogs that change a document. Each either refuses with the one "READONLY DOCUMENT"
// box or changes nothing that would be saved; the file stays byte for byte what it was, and Exit
// asks nothing.

#include "apps/FirstStartQuestions.h"
#include "apps/TemporaryProgramHome.h"
#include "apps/WiredProgram.h"
#include "support/ProgramStarts.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TDocument.h"
#include "app/core/TDocumentWindow.h"
#include "app/core/TEditForm.h"
#include "app/core/TFrameForm.h"
#include "app/options/AppOptions.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/view/TIndexForm.h"
#include "dictionary/document/TDictDoc.h"
#include "dicttools/docrefs/TDocumentReferences.h"
#include "dicttools/glossary/TGlossaryDlg.h"
#include "dicttools/types/TTypesDlg.h"
#include "platform/CodePage.h"
#include "runtime/dialogs/FilePickers.h"
#include "runtime/messages/MsgB.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QToolBar>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace apptest;

namespace readonlycommandtabletest {

std::string fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int readOnlyBoxes(const BoxRecorder &boxes)
{
    int count = 0;
    for (const BoxRequest &box : boxes.seen)
        count += box.text.find("READONLY DOCUMENT") != std::string::npos ? 1 : 0;
    return count;
}

// What is done with each modal dialog as soon as it is up: cancelled, or accepted with its own OK
// or Done button.
enum class DialogAnswer { Cancel, Accept };

class ModalAnswerer {
public:
    ModalAnswerer(DialogAnswer answer, std::string label) : fAnswer(answer), fLabel(std::move(label))
    {
        QObject::connect(&fTimer, &QTimer::timeout, [this] { tick(); });
        fTimer.start(5);
        fClock.start();
    }

private:
    void tick()
    {
        // A command that keeps the program busy far too long would otherwise end only at the
        // test's time-out, without saying which it was.
        if (fClock.elapsed() > 30000) {
            std::fprintf(stderr, "read-only table: '%s' still runs after 30 s\n", fLabel.c_str());
            std::abort();
        }
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        auto *dialog = qobject_cast<QDialog *>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        if (fAnswer == DialogAnswer::Accept) {
            // Its own OK or Done button, so that what the button does runs as for the user.
            for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
                const QString text = button->text().remove(QLatin1Char('&')).trimmed();
                if ((text == QStringLiteral("OK") || text == QStringLiteral("Done")) && button->isVisible()
                    && button->isEnabled()) {
                    QPointer<QDialog> alive(dialog);
                    button->click();
                    if (alive && alive->isVisible())
                        alive->accept();
                    return;
                }
            }
            dialog->accept();
            return;
        }
        dialog->reject();
    }

    DialogAnswer fAnswer;
    std::string fLabel;
    QElapsedTimer fClock;
    QTimer fTimer;
};

// Takes the desktop's "open this address" requests, so that nothing outside the test is started.
class UrlSink : public QObject {
    Q_OBJECT
public slots:
    void open(const QUrl &) {}
};

struct Kind {
    const char *name;
    const char *newCommand;
    const char *fileName;
};

const Kind kKinds[] = {
    {"ClassModel", "NewClassCmd", "Model.CLS"},      {"StateModel", "NewStateModelCmd", "Model.STD"},
    {"DataFlow", "NewDFDCmd", "Model.DFD"},          {"Dictionary", "NewDDCmd", "Model.DD"},
    {"TeamDictionary", "NewTeamDDCmd", "Model.TDD"}, {"Requirement", "NewRqtCmd", "Model.RQT"},
    {"Screen", "NewScreenCmd", "Model.SRN"},         {"Text", "NewTextCmd", "Model.TXT"},
};

void PrintTo(const Kind &kind, std::ostream *out)
{
    *out << kind.name;
}

struct Item {
    std::string label;
    QAction *action;
};

void collect(QMenu *menu, const std::string &prefix, std::vector<Item> &items)
{
    emit menu->aboutToShow();
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            continue;
        const std::string label = prefix + "|" + action->text().remove(QLatin1Char('&')).toStdString();
        if (QMenu *sub = action->menu())
            collect(sub, label, items);
        else
            items.push_back({label, action});
    }
}

// Items that leave the document (close it, end the program, open or make others) or hand over to
// the desktop: what they do is no change of this document.
bool leavesTheDocument(const std::string &label)
{
    for (const char *word : {"File|Close", "File|Exit", "File|New", "File|Open", "File|Reopen", "File|Project",
                             "Window|", "Help|", "Toolbar|New", "Toolbar|Open", "Toolbar|Help"}) {
        if (label.rfind(word, 0) == 0)
            return true;
    }
    // Printing hands the picture to the printer's own dialog and driver; it reads the document.
    return label.find("|Print...") != std::string::npos || label.find("|Print") == label.size() - 6;
}

class ReadOnlyCommandTable : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override
    {
        frame = StartWiredProgram();
        // Nothing outside the test is started: addresses and files are recorded, not opened.
        for (const char *scheme : {"file", "http", "https", "mailto"})
            QDesktopServices::setUrlHandler(scheme, &sink, "open");
        SetFileDialogHandler([](const FileDialogRequest &) { return QStringList{}; });
        path = home.filePath(QStringLiteral("work/") + QString::fromLatin1(GetParam().fileName));
        {
            FirstStartQuestionsTurnedDown dialogs;
            ModalAnswerer accept(DialogAnswer::Accept, GetParam().newCommand);
            frame->NewChild(GetParam().newCommand);
        }
        auto *window = qobject_cast<TDocumentWindow *>(frame->ActiveDocumentWindow());
        ASSERT_TRUE(window && window->Document());
        TDocument &made = *window->Document();
        if (auto *editor = qobject_cast<TEditForm *>(made.fMainForm)) {
            editor->Memo->insertPlainText(QStringLiteral("first line\nsecond line\n"));
        } else if (auto *dictionary = dynamic_cast<TDictDoc *>(&made)) {
            ASSERT_NE(dictionary->AddEntry("Customer"), nullptr);
            ASSERT_NE(dictionary->AddEntry("Invoice"), nullptr);
        } else if (auto *diagrams = dynamic_cast<TMultiDoc *>(&made)) {
            ASSERT_GT(diagrams->AddDiagram(0, "Second", 0), 0);
        }
        made.BumpChangeCount();
        made.SaveAsFile(platform::FilePath::fromQString(path), false);
        ASSERT_TRUE(QFile::exists(path));
        closeAll();
        before = fileBytes(path);
        reopen();
    }
    void TearDown() override
    {
        SetFileDialogHandler(nullptr);
        for (const char *scheme : {"file", "http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(scheme);
        CloseWiredProgram(frame);
    }

    void closeAll()
    {
        for (QMdiSubWindow *sub : frame->MdiArea()->subWindowList())
            delete sub;
        settle();
    }

    void reopen()
    {
        closeAll();
        BoxRecorder boxes;
        frame->OpenOld(platform::FilePath::fromRecorded(platform::toCp1252(path)), true);
        settle();
        document = App ? App->FindOpenDocument(platform::toCp1252(path)) : nullptr;
        ASSERT_NE(document, nullptr);
        ASSERT_TRUE(document->fReadOnly);
    }

    bool isOpen(const TDocument *d) const
    {
        return App && std::find(App->fDocumentList.begin(), App->fDocumentList.end(), d) != App->fDocumentList.end();
    }

    // The document's window active again, and any other window the last command opened closed.
    void backToTheDocument()
    {
        for (QMdiSubWindow *sub : frame->MdiArea()->subWindowList()) {
            auto *window = qobject_cast<TDocumentWindow *>(sub->widget());
            if (window && window->Document() == document)
                frame->MdiArea()->setActiveSubWindow(sub);
        }
        settle();
    }

    std::vector<Item> offeredItems()
    {
        frame->SetupSpeedBtns();
        std::vector<Item> items;
        for (QAction *top : frame->menuBar()->actions())
            if (top->menu())
                collect(top->menu(), top->text().remove(QLatin1Char('&')).toStdString(), items);
        if (auto *toolbar = frame->findChild<QToolBar *>(QStringLiteral("Toolbar"))) {
            for (QAction *button : toolbar->actions()) {
                if (!qobject_cast<QWidgetAction *>(button) && button->isVisible() && !button->isSeparator())
                    items.push_back({"Toolbar|" + button->objectName().toStdString(), button});
            }
        }
        std::vector<Item> enabled;
        for (const Item &item : items)
            if (item.action->isEnabled() && !leavesTheDocument(item.label))
                enabled.push_back(item);
        return enabled;
    }

    // Chooses the item, from the menu or tool bar as the user does, and judges what it did.
    void choose(const std::string &label, DialogAnswer answer)
    {
        static const char *const kAnswers[] = {" (dialogs cancelled)", " (dialogs accepted)"};
        SCOPED_TRACE(label + kAnswers[int(answer)]);
        backToTheDocument();
        frame->SetupSpeedBtns();
        QAction *chosen = nullptr;
        for (const Item &item : fItems)
            if (item.label == label)
                chosen = item.action;
        if (!chosen || !chosen->isEnabled())
            return; // not offered in the state the last item left
        BoxRecorder boxes;
        {
            if (qEnvironmentVariableIsSet("QV_READONLY_TABLE_TRACE"))
                std::fprintf(stderr, "read-only table: %s%s\n", label.c_str(), kAnswers[int(answer)]);
            ModalAnswerer answerer(answer, label);
            QElapsedTimer took;
            took.start();
            chosen->trigger();
            settle();
            if (qEnvironmentVariableIsSet("QV_READONLY_TABLE_TRACE"))
                std::fprintf(stderr, "    took %lld ms\n", static_cast<long long>(took.elapsed()));
        }
        if (!isOpen(document)) {
            reopen();
            return;
        }
        EXPECT_LE(readOnlyBoxes(boxes), 1);
        EXPECT_FALSE(document->HasChanges()) << "counted a change";
        EXPECT_TRUE(fileBytes(path) == before) << "changed the file";
        document->fChangeCount = 0;
    }

    // File > Exit asks nothing.
    void expectExitAsksNothing()
    {
        backToTheDocument();
        for (const TDocument *d : App->fDocumentList)
            EXPECT_FALSE(d->HasChanges()) << d->fFilename.inMessage() << " would be asked about at Exit";
        BoxRecorder boxes;
        QAction *exit = MenuItemAtPath(*frame, {"File", "Exit"});
        ASSERT_TRUE(exit && exit->isEnabled());
        exit->trigger();
        settle();
        for (const BoxRequest &box : boxes.seen)
            EXPECT_NE(box.kind, BoxKind::YesNoCancel) << box.text;
        EXPECT_TRUE(fileBytes(path) == before);
    }

    TemporaryProgramHome home; // first: set up before, and set back after, all the rest
    UrlSink sink;
    qvtest::RecordedProgramStarts started;
    std::unique_ptr<TFrameForm> frame;
    QString path;
    std::string before;
    TDocument *document = nullptr;
    std::vector<Item> fItems; // the items offered on the read-only document, as first listed
};

TEST_P(ReadOnlyCommandTable, EveryMenuItemAndToolButtonRefusesOrChangesNothing)
{
    fItems = offeredItems();
    ASSERT_FALSE(fItems.empty());
    std::vector<std::string> labels;
    for (const Item &item : fItems)
        labels.push_back(item.label);
    for (const std::string &label : labels)
        choose(label, DialogAnswer::Cancel);
    // The commands whose dialogs change the document, with their dialogs answered OK or Done.
    for (const DialogAnswer answer : {DialogAnswer::Accept}) {
        for (const std::string &label : labels) {
            for (const char *dialog :
                 {"Diagram Manager...", "Title Block...", "Data Types...", "Stereotypes...", "SQL Elements...",
                  "Glossary...", "Document References...", "Template Manager..."}) {
                const std::string ending = std::string("|") + dialog;
                if (label.size() >= ending.size()
                    && label.compare(label.size() - ending.size(), ending.size(), ending) == 0)
                    choose(label, answer);
            }
        }
    }
    expectExitAsksNothing();
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReadOnlyCommandTable, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind> &info) { return std::string(info.param.name); });

} // namespace readonlycommandtabletest

#include "ReadOnlyCommandTableTest.moc"
