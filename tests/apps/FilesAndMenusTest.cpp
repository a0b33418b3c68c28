// The files and menus of the wired program as a user meets them with a class model open: the
// real file dialogs (what they propose and list), the menus (what is offered, greyed or marked)
// and the class model window's title and tools.

#include "AppTestSupport.h"
#include "apps/FirstStartQuestions.h"
#include "apps/WiredProgram.h"
#include "apps/TemporaryProgramHome.h"
#include "support/TestSupport.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TDocumentWindow.h"
#include "app/documents/DocumentSlots.h"
#include "app/core/FrameDocuments.h"
#include "app/options/AppOptions.h"
#include "app/core/ProjectWindowPlaces.h"
#include "app/project/ProjectCommands.h"
#include "app/project/TProjectFile.h"
#include "app/services/ProjectServices.h"
#include "app/services/ToolWindowServices.h"
#include "app/toolwindows/ToolWindowCommands.h"
#include "app/core/ToolWindows.h"
#include "classmodel/view/TERDView.h"
#include "classmodel/window/TERDForm.h"
#include "reports/text/ListDiagrams.h"
#include "platform/CodePage.h"
#include "quorvane/wiring/ProgramWiring.h"
#include "runtime/files/Folders.h"
#include "runtime/dialogs/FilePickers.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QEventLoop>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace apptest;

namespace filesmenustest {

// The wired program in a temporary home with one class model saved as work/Shop.CLS.
class Program {
public:
    Program()
    {
        frame = StartWiredProgram();
        shop = newClassModel();
        if (shop)
            shop->SaveAsFile(platform::FilePath::fromQString(work("Shop.CLS")), false);
    }

    ~Program()
    {
        SetFileDialogHandler(nullptr);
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
        OpenFilterName.clear();
    }

    QString work(const QString &name) const { return home.filePath("work/" + name); }

    TDocument *newClassModel() { return newDocument("NewClassCmd"); }

    // A new document made by the File > New Document item of `command`, its dialogs cancelled.
    TDocument *newDocument(const char *command)
    {
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        closer.start(5);
        frame->NewChild(command);
        auto *window = qobject_cast<TDocumentWindow *>(frame->ActiveDocumentWindow());
        return window ? window->Document() : nullptr;
    }

    // The menu item at a path of captions, as the user opens the menus.
    QAction *item(const QStringList &path) const { return MenuItemAtPath(*frame, path); }

    TemporaryProgramHome home; // first: set up before, and set back after, all the rest
    std::unique_ptr<TFrameForm> frame;
    TDocument *shop = nullptr;
};

// Answers the real file dialogs as they come up: `answer` is given each one shown (its title and
// the dialog) and closes it.
class FileDialogScript {
public:
    explicit FileDialogScript(std::function<void(QFileDialog &)> answer) : fAnswer(std::move(answer))
    {
        SetFileDialogHandler(nullptr);
        QObject::connect(&fTimer, &QTimer::timeout, [this] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog || dialog == fLast || !dialog->isVisible())
                return;
            fLast = dialog;
            titles << dialog->windowTitle();
            fAnswer(*dialog);
        });
        fTimer.start(20);
    }
    QStringList titles;

private:
    std::function<void(QFileDialog &)> fAnswer;
    QTimer fTimer;
    QPointer<QFileDialog> fLast;
};

// The files the dialog lists in `folder` once it has been read (its model applies the filter).
QStringList listed(QFileDialog &dialog, const QString &folder)
{
    // The dialog's model reads folders on a thread of its own, slower when earlier tests of the
    // same process left it more to do: wait by the clock, not by rounds of events, which pass at
    // once while nothing has arrived yet.
    auto *model = dialog.findChild<QFileSystemModel *>();
    QStringList names;
    QElapsedTimer clock;
    clock.start();
    while (model && clock.elapsed() < 10000) {
        QEventLoop pause;
        QTimer::singleShot(10, &pause, &QEventLoop::quit);
        pause.exec();
        const QModelIndex root = model->index(folder);
        if (model->canFetchMore(root))
            model->fetchMore(root);
        names.clear();
        for (int row = 0; row < model->rowCount(root); ++row)
            if (!model->isDir(model->index(row, 0, root)))
                names << model->fileName(model->index(row, 0, root));
        if (!names.isEmpty() && clock.elapsed() > 200)
            break;
    }
    return names;
}

// Types `path` into the dialog's file name field and presses its Open or Save button, as the
// user does.
void choose(QFileDialog &dialog, const QString &path)
{
    auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(path);
    auto *buttons = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    ASSERT_NE(buttons, nullptr);
    for (QAbstractButton *button : buttons->buttons())
        if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) {
            EXPECT_TRUE(button->isEnabled()) << path.toStdString();
            button->click();
        }
    // A dialog that refused the name is closed, so that a test waiting for it ends.
    if (dialog.isVisible())
        dialog.reject();
}

QString shownFilter(QFileDialog &dialog)
{
    auto *types = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    return types ? types->currentText() : QString();
}

} // namespace filesmenustest

using namespace filesmenustest;

// Save Project with no user name set proposes the first document's name, refuses a name that is
// only the extension and writes the file under the name the user gives.
TEST(FilesAndMenus, SaveProjectProposesARealNameAndRefusesABareExtension)
{
    Program p;
    ASSERT_NE(p.shop, nullptr);
    AppOptions->Name.clear();
    ProjectFileName = {};
    p.shop->BumpChangeCount(); // something to save, so that the command is offered
    BoxRecorder boxes;
    QStringList proposed;
    int shown = 0;
    FileDialogScript script([&](QFileDialog &dialog) {
        auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        proposed << name->text();
        choose(dialog, ++shown == 1 ? p.work(".PJ") : p.work("Shop.PJ"));
    });
    QAction *save = p.item({"File", "Project", "Save"});
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(save->isEnabled());
    save->trigger();
    EXPECT_EQ(script.titles, (QStringList{"Save Project", "Save Project"}));
    EXPECT_EQ(proposed.value(0), "Shop.PJ");
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(boxes.seen[0].text.find("only an extension"), std::string::npos) << boxes.seen[0].text;
    EXPECT_FALSE(QFile::exists(p.work(".PJ")));
    EXPECT_TRUE(QFile::exists(p.work("Shop.PJ")));
}

// Cancel in the Save As of an untitled model ends Project > Save: no project file is asked for.
TEST(FilesAndMenus, CancelInSaveAsEndsProjectSave)
{
    Program p;
    TDocument *untitled = p.newClassModel();
    ASSERT_NE(untitled, nullptr);
    untitled->BumpChangeCount();
    BoxRecorder boxes;
    FileDialogScript script([](QFileDialog &dialog) { dialog.reject(); });
    QAction *save = p.item({"File", "Project", "Save"});
    ASSERT_TRUE(save && save->isEnabled());
    save->trigger();
    EXPECT_EQ(script.titles, QStringList{"Save As"});
    EXPECT_TRUE(ProjectFileName.empty());
    EXPECT_TRUE(untitled->HasChanges());
}

// A text window does not choose the Open dialog's filter: it starts on "All Files", which lists
// the saved class model, and then on the entry the user chose last, found by its name.
TEST(FilesAndMenus, OpenDialogStartsOnAllFilesThenOnTheUsersChoice)
{
    Program p;
    p.frame->NewChild("NewTextCmd");
    BoxRecorder boxes;
    QString first, second;
    QStringList files;
    FileDialogScript script([&](QFileDialog &dialog) {
        if (first.isEmpty()) {
            first = shownFilter(dialog);
            dialog.setDirectory(p.work(QString())); // the user walks into the folder of the model
            files = listed(dialog, p.work(QString()).chopped(1));
            auto *types = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
            types->setCurrentIndex(types->findText("Class", Qt::MatchStartsWith));
            choose(dialog, p.work("Shop.CLS"));
        } else {
            second = shownFilter(dialog);
            dialog.reject();
        }
    });
    p.item({"File", "Open", "Document..."})->trigger();
    p.item({"File", "Open", "Document..."})->trigger();
    EXPECT_TRUE(first.startsWith("All Files")) << first.toStdString();
    EXPECT_TRUE(files.contains("Shop.CLS")) << files.join(", ").toStdString();
    EXPECT_TRUE(second.startsWith("Class")) << second.toStdString();
}

// A class model saved in a folder the desktop names in the user's language reopens from the
// Reopen list and from the command line, and saves again where it is.
TEST(FilesAndMenus, ClassModelsLiveInFoldersOfAnyScript)
{
    Program p;
    ASSERT_NE(p.shop, nullptr);
    const QString folders[][2] = {
        {QStringLiteral("\u0414\u043e\u043a\u0443\u043c\u0435\u043d\u0442\u044b"),
         QStringLiteral("\u043f\u043b\u0430\u043d.CLS")},
        {QStringLiteral("\u6587\u6863"), QStringLiteral("\u8ba1\u5212.CLS")},
        {QStringLiteral("\u0388\u03b3\u03b3\u03c1\u03b1\u03c6\u03b1"),
         QStringLiteral("\u03c3\u03c7\u03ad\u03b4\u03b9\u03bf.CLS")},
    };
    const std::string shopBytes = qvtest::readFileBytes(p.work("Shop.CLS"));
    ASSERT_FALSE(shopBytes.empty());
    for (const auto &[folder, name] : folders) {
        SCOPED_TRACE(folder.toStdString());
        ASSERT_TRUE(QDir().mkpath(p.work(folder)));
        const QString plan = p.work(folder + QLatin1Char('/') + name);
        const std::string path = plan.toStdString();
        TDocument *model = p.newClassModel();
        ASSERT_NE(model, nullptr);
        model->BumpChangeCount();
        SetFileDialogHandler([&plan](const FileDialogRequest &) { return QStringList{plan}; });
        {
            BoxRecorder boxes;
            model->SaveAs1Click(false);
            EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
        }
        SetFileDialogHandler(nullptr);
        EXPECT_EQ(model->fFilename, platform::FilePath::fromQString(plan));
        EXPECT_FALSE(model->HasChanges());
        EXPECT_EQ(qvtest::readFileBytes(plan).size(), shopBytes.size());
        ASSERT_EQ(platform::FilePath::fromRecorded(AppOptions->ReopenFiles[0]), platform::FilePath::fromQString(plan));
        EXPECT_TRUE(model->fMainForm->windowTitle().endsWith(name)) << model->fMainForm->windowTitle().toStdString();

        // Reopened from the Reopen list once closed.
        DocumentFrameWindow(model)->close();
        QCoreApplication::processEvents();
        ASSERT_EQ(App->FindOpenDocument(path), nullptr);
        {
            BoxRecorder boxes;
            p.frame->DoReopenCmd(AppOptions->NumReopenProjects + 1);
            EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
        }
        model = App->FindOpenDocument(path);
        ASSERT_NE(model, nullptr);
        model->BumpChangeCount();
        {
            BoxRecorder boxes;
            model->Save1Click();
            EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
        }
        EXPECT_FALSE(model->HasChanges());
        // Nothing beside it but the lock that tells other programs it is being edited.
        EXPECT_EQ(QDir(p.work(folder)).entryList(QDir::Files), (QStringList{name, name + QStringLiteral(".LK")}));

        // And from the command line.
        DocumentFrameWindow(model)->close();
        QCoreApplication::processEvents();
        ASSERT_EQ(App->FindOpenDocument(path), nullptr);
        {
            BoxRecorder boxes;
            App->fArguments = {plan};
            App->DoProgramArguments();
            EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
        }
        ASSERT_NE(App->FindOpenDocument(path), nullptr);
        DocumentFrameWindow(App->FindOpenDocument(path))->close();
        QCoreApplication::processEvents();
    }
}

// The diagram reports are offered in a class model and say plainly that they are not built yet.
TEST(FilesAndMenus, DiagramReportsAreOfferedAndListDiagramsAsksWhichToList)
{
    Program p;
    for (const QStringList &path :
         {QStringList{"Report", "List", "Diagrams..."}, QStringList{"Report", "Verify", "Diagram..."},
          QStringList{"Report", "Verify", "Balance Diagram..."}}) {
        QAction *item = p.item(path);
        ASSERT_NE(item, nullptr) << path.join(" > ").toStdString();
        EXPECT_TRUE(item->isEnabled()) << path.join(" > ").toStdString();
    }
    BoxRecorder boxes;
    bool asked = false;
    const ListDiagramAsker previous = SetListDiagramAsker(
        [&](TMultiDoc &, const std::vector<std::string> &, std::size_t, ListDiagramChoice &) {
            asked = true;
            return false;
        });
    p.item({"Report", "List", "Diagrams..."})->trigger();
    // The report runs as a posted command, performed when its (menu) click completes.
    if (App)
        App->CompleteCommand(SPoint{});
    SetListDiagramAsker(previous);
    EXPECT_TRUE(asked) << "List Diagrams asks which diagrams to list";
    EXPECT_TRUE(boxes.seen.empty());
}

// A submenu with nothing to choose in it is greyed like an item.
TEST(FilesAndMenus, SubmenusWithOnlyDisabledItemsAreDisabled)
{
    Program p;
    for (const QStringList &path :
         {QStringList{"Report", "Generate", "Data Model"}, QStringList{"Report", "Generate", "Class Model"},
          QStringList{"Report", "Generate", "Code"}, QStringList{"Format", "Code"}}) {
        QAction *item = p.item(path);
        ASSERT_NE(item, nullptr) << path.join(" > ").toStdString();
        ASSERT_NE(item->menu(), nullptr);
        bool any = false;
        for (const QAction *inner : item->menu()->actions())
            any = any || (!inner->isSeparator() && inner->isEnabled());
        EXPECT_EQ(item->isEnabled(), any) << path.join(" > ").toStdString();
    }
    EXPECT_FALSE(p.item({"Report", "Generate", "Data Model"})->isEnabled());
    EXPECT_TRUE(p.item({"Report", "Generate"})->isEnabled()) << "its image exports are offered";

    // A submenu greyed while it had nothing to offer comes back when it has.
    for (QMdiSubWindow *sub : p.frame->MdiArea()->subWindowList())
        delete sub;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(p.item({"Window", "Arrange"})->isEnabled());
    ASSERT_NE(p.newClassModel(), nullptr);
    EXPECT_TRUE(p.item({"Window", "Arrange"})->isEnabled());
}

// An untitled model's window is titled as such, the Window menu marks a changed diagram as it
// marks a changed text, and the class tool is called what it makes.
TEST(FilesAndMenus, UntitledTitleChangedMarkAndClassToolTip)
{
    Program p;
    TDocument *untitled = p.newClassModel();
    ASSERT_NE(untitled, nullptr);
    const QString title = p.frame->ActiveDocumentWindow()->windowTitle();
    EXPECT_TRUE(title.startsWith("CLASS : Untitled")) << title.toStdString();
    EXPECT_FALSE(title.contains(":  :")) << title.toStdString();

    auto *form = qobject_cast<TERDForm *>(p.frame->ActiveDocumentWindow());
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->ToolButton(ERDTool::Entity)->toolTip().startsWith("Class tool"))
        << form->ToolButton(ERDTool::Entity)->toolTip().toStdString();
    for (QAbstractButton *button : form->Tools()->buttons()) {
        EXPECT_TRUE(button->text().isEmpty()) << button->objectName().toStdString();
        EXPECT_FALSE(button->icon().isNull()) << button->objectName().toStdString();
        EXPECT_FALSE(button->toolTip().isEmpty()) << button->objectName().toStdString();
    }

    untitled->BumpChangeCount();
    QMenu *window = p.frame->TopMenu(QStringLiteral("WindowMenu"));
    ASSERT_NE(window, nullptr);
    emit window->aboutToShow();
    QStringList marked, unmarked;
    for (const QAction *item : window->actions()) {
        if (!item->objectName().startsWith("WindowListItem"))
            continue;
        (item->text().endsWith(" *") ? marked : unmarked) << item->text();
    }
    ASSERT_EQ(marked.size(), 1) << marked.join(", ").toStdString();
    EXPECT_TRUE(marked[0].contains("Untitled")) << marked[0].toStdString();
    ASSERT_EQ(unmarked.size(), 1);
    EXPECT_TRUE(unmarked[0].contains("Shop.CLS")) << unmarked[0].toStdString();
}

// Where a tool window's frame stands in the document area.
QRect toolWindowPlace(QWidget *window)
{
    auto *sub = window ? qobject_cast<QMdiSubWindow *>(window->parentWidget()) : nullptr;
    return sub ? sub->geometry() : QRect();
}

// The Project Scrapbook shown from the Window menu with other windows open, put away and shown
// again, comes back where it was and as large, with all its buttons inside the document area.
TEST(FilesAndMenus, TheScrapbookShownAgainKeepsItsPlaceAndItsButtonsInView)
{
    Program p;
    ASSERT_NE(p.shop, nullptr);
    ASSERT_NE(p.newClassModel(), nullptr);
    ProjectFolderPath = platform::FilePath::fromQString(p.home.filePath("work"));
    QAction *item = p.item({"Window", "Project Scrapbook"});
    ASSERT_TRUE(item && item->isEnabled());
    QWidget *viewport = p.frame->MdiArea()->viewport();
    QRect putAway;
    QSize size;
    for (int showing = 1; showing <= 3; ++showing) {
        item->trigger();
        QCoreApplication::processEvents();
        QWidget *scrapbook = ScrapbookWindow;
        ASSERT_TRUE(scrapbook && ToolWindowVisible(scrapbook)) << showing;
        if (showing > 1) {
            EXPECT_EQ(toolWindowPlace(scrapbook), putAway) << showing;
            EXPECT_EQ(scrapbook->size(), size) << showing;
        }
        QList<QAbstractButton *> buttons;
        for (QPushButton *b : scrapbook->findChildren<QPushButton *>())
            buttons << b;
        for (QToolButton *b : scrapbook->findChildren<QToolButton *>())
            buttons << b;
        ASSERT_FALSE(buttons.isEmpty());
        for (QAbstractButton *button : buttons) {
            const QRect seen(button->mapTo(viewport, QPoint(0, 0)), button->size());
            EXPECT_TRUE(viewport->rect().contains(seen))
                << showing << " " << button->objectName().toStdString() << " at " << seen.x() << "," << seen.y()
                << " in " << viewport->width() << "x" << viewport->height();
        }
        if (showing == 2) {
            // The user moves it a little: the next showing keeps that place.
            auto *sub = qobject_cast<QMdiSubWindow *>(scrapbook->parentWidget());
            ASSERT_NE(sub, nullptr);
            sub->move(7, 3);
        }
        putAway = toolWindowPlace(scrapbook);
        size = scrapbook->size();
        item->trigger();
        EXPECT_FALSE(ToolWindowVisible(scrapbook)) << showing;
    }
}

// The scrapbook and requirement matrix windows a project was saved with come back when it is
// opened again, where they were. Showing a tool window offers Save Project (putting it away again
// does not), and a project opened and closed with nothing changed keeps its file as it was.
TEST(FilesAndMenus, ToolWindowsShownComeBackWithTheProject)
{
    Program p;
    ASSERT_NE(p.shop, nullptr);
    TDocument *needs = p.newDocument("NewRqtCmd");
    ASSERT_NE(needs, nullptr);
    needs->SaveAsFile(platform::FilePath::fromQString(p.work("Needs.RQT")), false);
    ASSERT_TRUE(QFile::exists(p.work("Needs.RQT")));
    ProjectFolderPath = platform::FilePath::fromQString(p.home.filePath("work"));
    ProjectFileName = platform::FilePath::fromFileSystem("Shop.PJ");
    const QString projectFile = p.work("Shop.PJ");
    ASSERT_TRUE(DoSaveProject());
    ASSERT_TRUE(QFile::exists(projectFile));
    auto saveOffered = [&p] {
        QAction *save = p.item({"File", "Project", "Save"});
        return save && save->isEnabled();
    };
    EXPECT_FALSE(saveOffered()) << "nothing changed since the project was saved";

    QAction *scrapbookItem = p.item({"Window", "Project Scrapbook"});
    ASSERT_TRUE(scrapbookItem && scrapbookItem->isEnabled());
    scrapbookItem->trigger();
    ASSERT_TRUE(ToolWindowVisible(ScrapbookWindow));
    EXPECT_TRUE(saveOffered()) << "a window shown since the project was saved";
    scrapbookItem->trigger();
    EXPECT_FALSE(saveOffered()) << "shown and put away again: nothing to record";

    scrapbookItem->trigger();
    p.frame->BringToFront(needs->fMainForm);
    DoRequirementMatrixWindow();
    ASSERT_TRUE(MatrixWindow && ToolWindowVisible(MatrixWindow));
    QCoreApplication::processEvents();
    const QRect scrapbookPlace = toolWindowPlace(ScrapbookWindow);
    const QRect matrixPlace = toolWindowPlace(MatrixWindow);
    ASSERT_TRUE(saveOffered());
    p.item({"File", "Project", "Save"})->trigger();
    EXPECT_FALSE(saveOffered());

    const platform::FilePath project = platform::FilePath::fromQString(projectFile);
    ASSERT_TRUE(DoCloseProject());
    QCoreApplication::processEvents();
    EXPECT_FALSE(ToolWindowVisible(ScrapbookWindow));
    EXPECT_FALSE(ToolWindowVisible(MatrixWindow));
    OpenProject(project);
    QCoreApplication::processEvents();
    ASSERT_EQ(ProjectFileName, platform::FilePath::fromFileSystem("Shop.PJ"));
    ASSERT_TRUE(ToolWindowVisible(ScrapbookWindow)) << "the scrapbook comes back with the project";
    ASSERT_TRUE(MatrixWindow && ToolWindowVisible(MatrixWindow)) << "so does the requirement matrix";
    EXPECT_EQ(toolWindowPlace(ScrapbookWindow), scrapbookPlace);
    EXPECT_EQ(toolWindowPlace(MatrixWindow), matrixPlace);
    EXPECT_FALSE(saveOffered()) << "reopened as saved";

    QFile before(projectFile);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray saved = before.readAll();
    before.close();
    ASSERT_TRUE(DoCloseProject());
    QFile after(projectFile);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), saved) << "opened and closed with nothing changed";
}
