// Documents and folders of every script: in a home whose documents folder is "~/Документи", every
// command that takes or gives a document's or a folder's path (File > New, Save As, Open, Reopen
// after a restart, the projects, the links and code files of entries, the preferences' folders)
// writes under the real name the picker gave, shows it, reads it back after a restart, and leaves
// nothing on disk named after character references.

#include "AppTestSupport.h"
#include "apps/PathsInAnyScriptProgram.h"
#include "support/ProgramStarts.h"
#include "support/TestSupport.h"

#include "app/core/TApp.h"
#include "app/core/TCodeDoc.h"
#include "app/core/TDocument.h"
#include "app/core/TDocumentWindow.h"
#include "app/dialogs/TPreferencesDlg.h"
#include "app/options/AppOptions.h"
#include "app/project/TNewProjectDlg.h"
#include "app/project/TOpenProjectDlg.h"
#include "app/search/TGlobalSearchDlg.h"
#include "diagram/dialogs/TObjectLinksDlg.h"
#include "dicttools/docrefs/TDocumentReferences.h"
#include "dictionary/document/TDictDoc.h"
#include "entrydialogs/files/EntryFileChoosers.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/base/TDgmShape.h"
#include "platform/CodePage.h"
#include "runtime/dialogs/FilePickers.h"
#include "runtime/files/Folders.h"
#include "runtime/services/RuntimeDictionaryServices.h"
#include "scripting/run/THTMLReportDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <functional>

using namespace apptest;

namespace pathsinanyscriptdocumentstest {

using pathsinanyscript::kNames;
using pathsinanyscript::Program;
using pathsinanyscript::referenceNamedEntries;

// A word in Cyrillic letters, the name of a plan.
const QString kWord = QStringLiteral("\u043f\u043e\u0448\u0443\u043a");
const QString kPlan = QStringLiteral("\u041f\u043b\u0430\u043d ");

// Chooses the menu item as the user does and lets the command it posts finish.
bool chooseItem(Program &p, const QStringList &path)
{
    QAction *action = p.item(path);
    EXPECT_NE(action, nullptr) << path.join(QStringLiteral(" > ")).toStdString();
    if (!action)
        return false;
    EXPECT_TRUE(action->isEnabled()) << path.join(QStringLiteral(" > ")).toStdString();
    action->trigger();
    if (App)
        App->CompleteCommand(SPoint{});
    QCoreApplication::processEvents();
    return true;
}

// The files in `folder`, for a message.
std::string listing(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files).join(QStringLiteral(" | ")).toStdString();
}

// The titles of the program's document windows.
QStringList windowTitles(Program &p)
{
    QStringList titles;
    for (QMdiSubWindow *sub : p.frame->MdiArea()->subWindowList())
        titles << (sub->widget() ? sub->widget()->windowTitle() : sub->windowTitle());
    return titles;
}

// The one window whose title ends with `name`, or null.
QMdiSubWindow *windowNamed(Program &p, const QString &name)
{
    for (QMdiSubWindow *sub : p.frame->MdiArea()->subWindowList()) {
        const QString title = sub->widget() ? sub->widget()->windowTitle() : sub->windowTitle();
        if (title.contains(name))
            return sub;
    }
    return nullptr;
}

void closeAllWindows(Program &p)
{
    for (QMdiSubWindow *sub : p.frame->MdiArea()->subWindowList())
        delete sub;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The document of the active window.
TDocument *activeDocument(Program &p)
{
    auto *window = qobject_cast<TDocumentWindow *>(p.frame->ActiveDocumentWindow());
    return window ? window->Document() : nullptr;
}

// A new document made by File > New Document > `caption`, the dialogs it asks cancelled.
TDocument *newDocument(Program &p, const QString &caption)
{
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    closer.start(5);
    chooseItem(p, {"File", "New Document", caption});
    return activeDocument(p);
}

// The captions of the enabled items under the menu `title`, submenus walked as the user opens them.
QStringList enabledItems(Program &p, const QString &title)
{
    QStringList enabled;
    std::function<void(QAction *, const QString &)> walk = [&](QAction *action, const QString &path) {
        const QString caption = path + action->text().remove(QLatin1Char('&'));
        if (!action->menu()) {
            if (!action->isSeparator() && action->isEnabled())
                enabled << caption;
            return;
        }
        emit action->menu()->aboutToShow();
        for (QAction *inner : action->menu()->actions())
            walk(inner, caption + QStringLiteral(" > "));
    };
    if (QAction *menu = p.item({title}))
        walk(menu, QString());
    return enabled;
}

// The File > Reopen item that names `path`, or null.
QAction *reopenItem(Program &p, const QString &path)
{
    QAction *menu = p.item({"File", "Reopen"});
    if (!menu || !menu->menu())
        return nullptr;
    for (QAction *action : menu->menu()->actions())
        if (action->text().remove(QLatin1Char('&')).contains(path))
            return action;
    return nullptr;
}

// Chooses the File > Reopen item that names `path` (the real path, as the menu shows it); false
// when there is none.
bool reopen(Program &p, const QString &path)
{
    QAction *item = reopenItem(p, path);
    EXPECT_NE(item, nullptr) << "File > Reopen names the real path";
    if (!item)
        return false;
    BoxRecorder boxes;
    item->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
    return true;
}

// Each file reopened from File > Reopen comes back in a window named after it.
void expectEachReopens(Program &p, const QStringList &files)
{
    for (const QString &path : files) {
        SCOPED_TRACE(path.toStdString());
        if (reopen(p, path)) {
            EXPECT_NE(windowNamed(p, QFileInfo(path).fileName()), nullptr) << windowTitles(p).join(" | ").toStdString();
        }
        closeAllWindows(p);
    }
}

// The kinds of document File > New Document makes and File > Save As saves.
struct DocumentKind {
    const char *caption;
    const char *extension;
};
const DocumentKind kDocumentKinds[] = {
    {"Class Model...", ".CLS"}, {"Process Model...", ".DFD"}, {"Dictionary", ".DD"}, {"Requirement", ".RQT"},
    {"Text", ".TXT"},           {"Specification", ".SPC"},
};

// File > New Document, File > Save As into a folder of every script, File > Close, File > Open >
// Document, and after a restart File > Reopen: the file lands under its real name, the window and
// the Reopen list show it, and it opens again.
TEST(PathsInAnyScriptDocuments, EveryKindIsSavedOpenedAndReopenedUnderItsRealName)
{
    Program p;
    for (const DocumentKind &kind : kDocumentKinds) {
        SCOPED_TRACE(kind.caption);
        QStringList saved;
        for (const QString &name : kNames) {
            SCOPED_TRACE(name.toStdString());
            const QString folder = p.documents + QLatin1Char('/') + name;
            ASSERT_TRUE(QDir().mkpath(folder));
            const QString fileName = kPlan + name + QString::fromLatin1(kind.extension);
            const QString path = folder + QLatin1Char('/') + fileName;

            TDocument *document = newDocument(p, QString::fromLatin1(kind.caption));
            ASSERT_NE(document, nullptr);
            document->BumpChangeCount();
            SetFileDialogHandler([&](const FileDialogRequest &) { return QStringList{path}; });
            {
                BoxRecorder boxes;
                chooseItem(p, {"File", "Save As..."});
                EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
            }
            EXPECT_TRUE(QDir(folder).entryList(QDir::Files).contains(fileName)) << listing(folder);
            EXPECT_NE(windowNamed(p, fileName), nullptr) << windowTitles(p).join(" | ").toStdString();
            closeAllWindows(p);

            {
                BoxRecorder boxes;
                chooseItem(p, {"File", "Open", "Document..."});
                EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
            }
            EXPECT_NE(windowNamed(p, fileName), nullptr) << windowTitles(p).join(" | ").toStdString();
            SetFileDialogHandler(nullptr);
            closeAllWindows(p);
            saved << path;
        }
        p.restart();
        expectEachReopens(p, saved);
    }
    EXPECT_EQ(referenceNamedEntries(p.home.path()), QStringList());
}

// A class model saved under a name of any script while a dictionary is open: the program offers to
// list it in the dictionary, and once listed it counts as the dictionary's, as the same model under
// a Latin name does: the Report menu offers the same commands (the dictionary's reports, Generate
// Code).
TEST(PathsInAnyScriptDocuments, AClassModelOfAnyNameIsTheDictionarysOwn)
{
    Program p;
    QStringList latin;
    for (const QString &name :
         QStringList{QStringLiteral("Latin")} + QStringList(std::begin(kNames), std::end(kNames))) {
        SCOPED_TRACE(name.toStdString());
        closeAllWindows(p);
        const QString folder = p.documents + QStringLiteral("/\u0421\u043b\u043e\u0432\u043d\u0438\u043a ") + name;
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString dictionaryPath = folder + QStringLiteral("/Shop.DD");
        const QString modelName = name + QStringLiteral(".CLS");
        const QString modelPath = folder + QLatin1Char('/') + modelName;

        TDocument *dictionary = newDocument(p, QStringLiteral("Dictionary"));
        ASSERT_NE(dictionary, nullptr);
        dictionary->BumpChangeCount();
        SetFileDialogHandler([&](const FileDialogRequest &) { return QStringList{dictionaryPath}; });
        {
            BoxRecorder boxes;
            chooseItem(p, {"File", "Save As..."});
            EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
        }
        TDocument *model = newDocument(p, QStringLiteral("Class Model..."));
        ASSERT_NE(model, nullptr);
        model->BumpChangeCount();
        SetFileDialogHandler([&](const FileDialogRequest &) { return QStringList{modelPath}; });
        std::vector<BoxRequest> asked;
        {
            BoxRecorder boxes; // answers Yes: list it in the dictionary
            chooseItem(p, {"File", "Save As..."});
            asked = boxes.seen;
        }
        SetFileDialogHandler(nullptr);
        ASSERT_EQ(asked.size(), 1u) << "the offer to list the model in the dictionary";
        EXPECT_NE(asked[0].text.find("reference this new document"), std::string::npos) << asked[0].text;
        EXPECT_NE(asked[0].text.find("Shop.DD"), std::string::npos) << asked[0].text;
        EXPECT_TRUE(QFileInfo(modelPath).isFile()) << listing(folder);
        ASSERT_NE(windowNamed(p, modelName), nullptr) << windowTitles(p).join(" | ").toStdString();
        p.frame->MdiArea()->setActiveSubWindow(windowNamed(p, modelName));
        QCoreApplication::processEvents();
        const QStringList offered = enabledItems(p, QStringLiteral("Report"));
        if (latin.isEmpty()) {
            latin = offered;
            EXPECT_TRUE(latin.contains(QStringLiteral("Report > Generate > Code > Batch...")))
                << latin.join(" | ").toStdString();
        } else {
            EXPECT_EQ(offered.join(QStringLiteral("\n")).toStdString(), latin.join(QStringLiteral("\n")).toStdString());
        }
    }
    EXPECT_EQ(referenceNamedEntries(p.home.path()), QStringList());
}

// The Global Search window, once Edit > Global Search... has shown it (a tool window in the frame).
TGlobalSearchDlg *globalSearchWindow(Program &p)
{
    for (auto *window : p.frame->findChildren<TGlobalSearchDlg *>())
        if (window->isVisible())
            return window;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<TGlobalSearchDlg *>(widget); window && window->isVisible())
            return window;
    return nullptr;
}

// The hit lines Edit > Global Search... lists for `word` in the files of `folder` and below.
QStringList globalSearchHits(Program &p, const QString &folder, const QString &word)
{
    chooseItem(p, {"Edit", "Global Search..."});
    TGlobalSearchDlg *window = globalSearchWindow(p);
    EXPECT_NE(window, nullptr);
    if (!window)
        return {};
    window->RemoveAllFoldersBtnClick();
    window->ClearResultsBtnClick();
    SetFileDialogHandler([&](const FileDialogRequest &) { return QStringList{folder}; });
    window->AddFolderTreeBtn->click();
    SetFileDialogHandler(nullptr);
    EXPECT_TRUE(window->FolderListBox->count() > 0 && window->FolderListBox->item(0)->text() == folder)
        << (window->FolderListBox->count() ? window->FolderListBox->item(0)->text().toStdString() : "no folder");
    window->FindTextEdit->setText(word);
    window->FilterEdit->setText(QStringLiteral("*.SPC"));
    window->WildcardsCheckBox->setChecked(false);
    window->CaseSensitiveCheckBox->setChecked(false);
    window->WholeWordsCheckBox->setChecked(false);
    window->SearchBtn->click();
    QElapsedTimer waited;
    waited.start();
    while ((window->Searching() || QApplication::activeModalWidget()) && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::processEvents();
    QStringList hits;
    for (int i = 0; i < window->ResultsListBox->count(); ++i)
        hits << window->ResultsListBox->item(i)->text();
    window->close();
    return hits;
}

// A specification written in the program and saved into a folder of every script: the file holds
// every letter typed, it reads back after a restart, and Edit > Global Search... finds a Cyrillic
// word of it (and not another word of as many letters), naming the file and showing the line in
// its letters.
TEST(PathsInAnyScriptDocuments, GlobalSearchFindsAWordOfAnyScriptInASavedSpecification)
{
    Program p;
    QStringList saved;
    for (const QString &name : kNames) {
        SCOPED_TRACE(name.toStdString());
        const QString folder = p.documents + QStringLiteral("/\u0421\u043f\u0435\u0446/") + name;
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = folder + QLatin1Char('/') + kPlan + name + QStringLiteral(".SPC");
        const QString line = QStringLiteral(
                                 "\u0421\u043f\u0435\u0446\u0438\u0444\u0456\u043a\u0430\u0446\u0456\u044f: ")
                             + kWord + QLatin1Char(' ') + name;
        auto *spec = dynamic_cast<TCodeDoc *>(newDocument(p, QStringLiteral("Specification")));
        ASSERT_NE(spec, nullptr);
        ASSERT_NE(spec->fMemo, nullptr);
        spec->fMemo->setFocus();
        spec->fMemo->insertPlainText(line);
        spec->BumpChangeCount();
        SetFileDialogHandler([&](const FileDialogRequest &) { return QStringList{path}; });
        {
            BoxRecorder boxes; // Yes: save it as UTF-8
            chooseItem(p, {"File", "Save As..."});
            ASSERT_EQ(boxes.seen.size(), 1u);
            EXPECT_EQ(boxes.seen[0].text.rfind("CHARACTERS NOT IN WINDOWS-1252", 0), 0u) << boxes.seen[0].text;
        }
        SetFileDialogHandler(nullptr);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << listing(folder);
        EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(line)) << "every letter typed is in the file";
        saved << path;
        closeAllWindows(p);
    }
    p.restart();
    for (const QString &path : saved) {
        SCOPED_TRACE(path.toStdString());
        SetFileDialogHandler([&](const FileDialogRequest &) { return QStringList{path}; });
        chooseItem(p, {"File", "Open", "Document..."});
        SetFileDialogHandler(nullptr);
        auto *spec = dynamic_cast<TCodeDoc *>(activeDocument(p));
        ASSERT_NE(spec, nullptr) << windowTitles(p).join(" | ").toStdString();
        EXPECT_TRUE(spec->fMemo->toPlainText().contains(kWord + QLatin1Char(' ')
                                                        + QFileInfo(path).completeBaseName().mid(kPlan.size())))
            << spec->fMemo->toPlainText().toStdString();
        closeAllWindows(p);
    }

    const QStringList hits = globalSearchHits(p, p.documents, kWord.toUpper());
    EXPECT_EQ(hits.size(), saved.size()) << hits.join(QLatin1Char('\n')).toStdString();
    for (const QString &path : saved)
        EXPECT_TRUE(std::any_of(hits.begin(), hits.end(),
                                [&](const QString &hit) {
                                    return hit.startsWith(path + QStringLiteral(" [1]")) && hit.contains(kWord);
                                }))
            << path.toStdString() << "\n"
            << hits.join(QLatin1Char('\n')).toStdString();
    // Another word of as many Cyrillic letters is not in the files.
    const QStringList none = globalSearchHits(p, p.documents, QStringLiteral("\u0437\u043c\u0456\u043d\u0430"));
    EXPECT_TRUE(none.isEmpty()) << none.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(referenceNamedEntries(p.home.path()), QStringList());
}

// A project of a dictionary and a class model in a folder of every script: File > Project > Save
// writes the project file under its real name, File > Project > Open... (Add Project) lists and
// opens it with its documents, and after a restart File > Reopen does.
TEST(PathsInAnyScriptDocuments, ProjectsAreSavedOpenedAndReopenedWithTheirDocuments)
{
    Program p;
    struct Saved {
        QString project, dictionary, model;
    };
    std::vector<Saved> saved;
    auto expectDocumentsOpen = [&](const Saved &project) {
        for (const QString &path : {project.dictionary, project.model})
            EXPECT_NE(windowNamed(p, QFileInfo(path).fileName()), nullptr)
                << QFileInfo(path).fileName().toStdString() << " among " << windowTitles(p).join(" | ").toStdString();
    };
    auto closeProject = [&] {
        BoxRecorder boxes;
        chooseItem(p, {"File", "Project", "Close"});
        closeAllWindows(p);
    };
    for (const QString &name : kNames) {
        SCOPED_TRACE(name.toStdString());
        const QString folder = p.documents + QStringLiteral("/\u041f\u0440\u043e\u0435\u043a\u0442\u0438/") + name;
        ASSERT_TRUE(QDir().mkpath(folder));
        const Saved project{
            folder + QStringLiteral("/\u041f\u0440\u043e\u0435\u043a\u0442 ") + name + QStringLiteral(".PJ"),
            folder + QStringLiteral("/\u0421\u043b\u043e\u0432\u043d\u0438\u043a ") + name + QStringLiteral(".DD"),
            folder + QStringLiteral("/\u041c\u043e\u0434\u0435\u043b\u044c ") + name + QStringLiteral(".CLS")};
        for (const auto &[caption, path] : {std::pair{QStringLiteral("Dictionary"), project.dictionary},
                                            std::pair{QStringLiteral("Class Model..."), project.model}}) {
            TDocument *document = newDocument(p, caption);
            ASSERT_NE(document, nullptr);
            document->BumpChangeCount();
            SetFileDialogHandler([file = path](const FileDialogRequest &) { return QStringList{file}; });
            BoxRecorder boxes; // Yes: the model is listed in the dictionary
            chooseItem(p, {"File", "Save As..."});
        }
        SetFileDialogHandler([&](const FileDialogRequest &) { return QStringList{project.project}; });
        {
            BoxRecorder boxes;
            chooseItem(p, {"File", "Project", "Save"});
            EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
        }
        EXPECT_TRUE(QFileInfo(project.project).isFile()) << listing(folder);
        closeProject();

        QStringList listed;
        SetFileDialogHandler([&](const FileDialogRequest &) { return QStringList{project.project}; });
        {
            BoxRecorder boxes;
            EXPECT_TRUE(p.runAnswering<TOpenProjectDlg>({"File", "Project", "Open..."}, [&](TOpenProjectDlg &dialog) {
                dialog.AddProjectBtn->click();
                for (int i = 0; i < dialog.ProjectsListBox->count(); ++i)
                    listed << dialog.ProjectsListBox->item(i)->text();
                const auto found = dialog.ProjectsListBox->findItems(project.project, Qt::MatchExactly);
                if (!found.isEmpty())
                    dialog.ProjectsListBox->setCurrentItem(found.front());
                dialog.OpenBtn->click();
            }));
            EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
        }
        SetFileDialogHandler(nullptr);
        EXPECT_TRUE(listed.contains(project.project)) << listed.join(" | ").toStdString();
        expectDocumentsOpen(project);
        closeProject();
        saved.push_back(project);
    }
    p.restart();
    for (const Saved &project : saved) {
        SCOPED_TRACE(project.project.toStdString());
        ASSERT_TRUE(reopen(p, project.project));
        expectDocumentsOpen(project);
        closeProject();
    }
    EXPECT_EQ(referenceNamedEntries(p.home.path()), QStringList());
}

// Selects the first process of the diagram, adding one when there is none.
bool selectProcess(TMultiDoc &diagram)
{
    TDgmShape *process = nullptr;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (!process && EachDiagramShapeDo(diagram, walk, shape))
        if (shape->Typ == kProcessType)
            process = shape;
    if (!process) {
        std::unique_ptr<TDgmShape> added = MakeShapeOfType(kProcessType, SRect{40, 40, 140, 120});
        process = added.get();
        if (!added || !diagram.AddShapeToDiagram(added, true))
            return false;
    }
    process->fIsSelected = true;
    diagram.UpdateSelectionState();
    return diagram.SingleSelected && diagram.SelectedShape == process;
}

// A process of a process model linked (Edit > Object > Document Links..., Pick) to a specification
// in a folder of every script: the field shows the real path, Edit > Object > Specification opens
// it, and so it does after a restart, from the saved model. A path whose record does not fit the
// link's field is refused, naming why, and the link is left as it was.
TEST(PathsInAnyScriptDocuments, ObjectLinksToFilesOfAnyScriptAreKeptAndOpen)
{
    Program p;
    AppOptions->StripPathOnLinkFiles = false;
    std::vector<std::pair<QString, QString>> saved; // model, specification
    auto openSpecification = [&](const QString &spec) {
        BoxRecorder boxes;
        chooseItem(p, {"Edit", "Object", "Specification"});
        EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
        EXPECT_NE(windowNamed(p, QFileInfo(spec).fileName()), nullptr) << windowTitles(p).join(" | ").toStdString();
    };
    for (const QString &name : kNames) {
        SCOPED_TRACE(name.toStdString());
        const QString folder = p.documents + QLatin1Char('/') + name;
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString spec = folder + QLatin1Char('/') + name + QStringLiteral(".SPC");
        const QString model = folder + QLatin1Char('/') + name + QStringLiteral(".DFD");
        {
            QFile out(spec);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write("Specification\r\n");
        }
        auto *diagram = dynamic_cast<TMultiDoc *>(newDocument(p, QStringLiteral("Process Model...")));
        ASSERT_NE(diagram, nullptr);
        ASSERT_TRUE(selectProcess(*diagram));
        SetFileDialogHandler([&](const FileDialogRequest &) { return QStringList{spec}; });
        QString shown;
        {
            BoxRecorder boxes;
            EXPECT_TRUE(
                p.runAnswering<TObjectLinksDlg>({"Edit", "Object", "Document Links..."}, [&](TObjectLinksDlg &dialog) {
                    dialog.StripPathCheckBox->setChecked(false);
                    dialog.SpecLinkPickBtn->click();
                    shown = dialog.SpecLinkEdit->text();
                    dialog.OKBtn->click();
                }));
            EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
        }
        EXPECT_EQ(shown.toStdString(), spec.toStdString());
        SetFileDialogHandler([&](const FileDialogRequest &) { return QStringList{model}; });
        {
            BoxRecorder boxes;
            chooseItem(p, {"File", "Save As..."});
            EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
        }
        SetFileDialogHandler(nullptr);
        EXPECT_TRUE(QFileInfo(model).isFile()) << listing(folder);
        openSpecification(spec);
        closeAllWindows(p);
        saved.emplace_back(model, spec);
    }

    p.restart();
    for (const auto &[model, spec] : saved) {
        SCOPED_TRACE(model.toStdString());
        SetFileDialogHandler([file = model](const FileDialogRequest &) { return QStringList{file}; });
        {
            BoxRecorder boxes;
            chooseItem(p, {"File", "Open", "Document..."});
            EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
        }
        SetFileDialogHandler(nullptr);
        auto *diagram = dynamic_cast<TMultiDoc *>(activeDocument(p));
        ASSERT_NE(diagram, nullptr) << windowTitles(p).join(" | ").toStdString();
        ASSERT_TRUE(selectProcess(*diagram));
        openSpecification(spec);
        closeAllWindows(p);
    }

    // A path too long for the link's record: refused, saying why; the link stays.
    const QString deep = p.documents + QLatin1Char('/') + QString(40, QChar(0x0416));
    ASSERT_TRUE(QDir().mkpath(deep));
    const QString far = deep + QStringLiteral("/\u041a\u0430\u0440\u0442\u0438\u043d\u043a\u0430 Caf\u00e9.SPC");
    {
        QFile out(far);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    }
    SetFileDialogHandler([&](const FileDialogRequest &) { return QStringList{saved[0].first}; });
    chooseItem(p, {"File", "Open", "Document..."});
    auto *diagram = dynamic_cast<TMultiDoc *>(activeDocument(p));
    ASSERT_NE(diagram, nullptr);
    ASSERT_TRUE(selectProcess(*diagram));
    SetFileDialogHandler([&](const FileDialogRequest &) { return QStringList{far}; });
    QString shown;
    std::vector<BoxRequest> said;
    {
        BoxRecorder boxes;
        p.runAnswering<TObjectLinksDlg>({"Edit", "Object", "Document Links..."}, [&](TObjectLinksDlg &dialog) {
            dialog.StripPathCheckBox->setChecked(false);
            dialog.SpecLinkPickBtn->click();
            shown = dialog.SpecLinkEdit->text();
            dialog.CancelBtn->click();
        });
        said = boxes.seen;
    }
    SetFileDialogHandler(nullptr);
    EXPECT_EQ(shown.toStdString(), saved[0].second.toStdString());
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].text.find("specification link"), std::string::npos) << said[0].text;
    closeAllWindows(p);
    EXPECT_EQ(referenceNamedEntries(p.home.path()), QStringList());
}

// File > Project > New...: the project's folder picked in a folder of every script and its
// documents named in every script; the dictionary and class model are made under those names, the
// project opens with them, and it reopens after a restart.
TEST(PathsInAnyScriptDocuments, NewProjectsMakeTheirDocumentsUnderTheNamesTyped)
{
    Program p;
    QStringList projects;
    for (const QString &name : kNames) {
        SCOPED_TRACE(name.toStdString());
        closeAllWindows(p);
        const QString parent = p.documents + QStringLiteral("/\u041d\u043e\u0432\u0456/") + name;
        ASSERT_TRUE(QDir().mkpath(parent));
        const QString dictionary = QStringLiteral("\u0421\u043b\u043e\u0432\u043d\u0438\u043a ") + name
                                   + QStringLiteral(".DD");
        const QString model = QStringLiteral("\u041c\u043e\u0434\u0435\u043b\u044c ") + name + QStringLiteral(".CLS");
        QString folder, shownDictionary, shownModel;
        SetFileDialogHandler([&](const FileDialogRequest &) { return QStringList{parent}; });
        {
            BoxRecorder boxes;
            EXPECT_TRUE(p.runAnswering<TNewProjectDlg>({"File", "Project", "New..."}, [&](TNewProjectDlg &dialog) {
                dialog.EditProjectName->setText(QStringLiteral("Shop"));
                dialog.PickPathButton->click();
                folder = dialog.EditProjectPath->text();
                for (QCheckBox *box : dialog.KindCheckBoxes)
                    if (box)
                        box->setChecked(false);
                dialog.KindCheckBoxes[8]->setChecked(true); // Dictionary
                dialog.KindCheckBoxes[5]->setChecked(true); // Class model
                QLineEdit *dictionaryEdit = dialog.fEditDependentList[8].EditDependent;
                QLineEdit *modelEdit = dialog.fEditDependentList[5].EditDependent;
                dictionaryEdit->setText(dictionary);
                dialog.EditNameChange(dictionaryEdit);
                modelEdit->setText(model);
                dialog.EditNameChange(modelEdit);
                shownDictionary = dictionaryEdit->text();
                shownModel = modelEdit->text();
                dialog.OKBtn->click();
                if (dialog.isVisible())
                    dialog.reject();
            }));
            ASSERT_EQ(boxes.seen.size(), 1u);
            EXPECT_EQ(boxes.seen[0].text.rfind("PROJECT CREATED", 0), 0u) << boxes.seen[0].text;
        }
        SetFileDialogHandler(nullptr);
        EXPECT_EQ(shownDictionary.toStdString(), dictionary.toStdString());
        EXPECT_EQ(shownModel.toStdString(), model.toStdString());
        EXPECT_TRUE(folder.startsWith(parent)) << folder.toStdString();
        const QStringList made = QDir(folder).entryList(QDir::Files);
        EXPECT_TRUE(made.contains(dictionary) && made.contains(model)) << made.join(" | ").toStdString();
        const QStringList projectFiles = QDir(folder).entryList({QStringLiteral("*.PJ")}, QDir::Files);
        ASSERT_EQ(projectFiles.size(), 1) << made.join(" | ").toStdString();
        projects << folder + QLatin1Char('/') + projectFiles[0];
        for (const QString &document : {dictionary, model})
            EXPECT_NE(windowNamed(p, document), nullptr) << windowTitles(p).join(" | ").toStdString();
        BoxRecorder boxes;
        chooseItem(p, {"File", "Project", "Close"});
    }
    p.restart();
    for (const QString &project : projects) {
        SCOPED_TRACE(project.toStdString());
        ASSERT_TRUE(reopen(p, project));
        const QStringList documents = QDir(QFileInfo(project).path()).entryList({"*.DD", "*.CLS"}, QDir::Files);
        for (const QString &document : documents)
            EXPECT_NE(windowNamed(p, document), nullptr) << windowTitles(p).join(" | ").toStdString();
        BoxRecorder boxes;
        chooseItem(p, {"File", "Project", "Close"});
        closeAllWindows(p);
    }
    EXPECT_EQ(referenceNamedEntries(p.home.path()), QStringList());
}

// Option > Preferences...: every folder field picked in a folder of every script shows the real
// path, shows it again after a restart (read back from the option file), and the program uses it:
// the HTML report lists the scripts of the picked script folder.
TEST(PathsInAnyScriptDocuments, PreferencesFoldersOfAnyScriptAreKeptAndUsed)
{
    Program p;
    const char *const fields[][2] = {
        {"ScrapbookFolderEdit", "PickScrapbookFolderBtn"},
        {"SimulationFolderEdit", "PickSimulationFolderBtn"},
        {"ScriptFolderEdit", "PickScriptFolderBtn"},
        {"DocumentTemplateFolderEdit", "PickDocumentTemplateFolderBtn"},
        {"ToolScriptReportFolderEdit", "PickToolScriptFolderBtn"},
        {"RqtMatrixReportFolderEdit", "PickRqtMatrixFolderBtn"},
        {"DocumentsAndGuidesEdit", "PickDocumentsAndGuidesBtn"},
    };
    for (const QString &name : kNames) {
        SCOPED_TRACE(name.toStdString());
        const QString root = p.documents + QStringLiteral("/\u041f\u0430\u043f\u043a\u0438 ") + name;
        auto folderFor = [&](const char *edit) {
            return root + QLatin1Char('/') + QString::fromLatin1(edit).chopped(4);
        };
        for (const auto &field : fields)
            ASSERT_TRUE(QDir().mkpath(folderFor(field[0])));
        const QString scripts = folderFor("ScriptFolderEdit");
        {
            QFile script(scripts + QStringLiteral("/\u0417\u0432\u0456\u0442 ") + name + QStringLiteral(".HS"));
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            script.write("%%NoDictionaryNeeded<p>Report</p>");
        }
        {
            BoxRecorder boxes;
            EXPECT_TRUE(p.runAnswering<TPreferencesDlg>({"Option", "Preferences..."}, [&](TPreferencesDlg &dialog) {
                for (const auto &field : fields) {
                    SCOPED_TRACE(field[0]);
                    auto *edit = dialog.findChild<QLineEdit *>(QString::fromLatin1(field[0]));
                    auto *pick = dialog.findChild<QPushButton *>(QString::fromLatin1(field[1]));
                    ASSERT_TRUE(edit && pick);
                    const QString folder = folderFor(field[0]);
                    SetFileDialogHandler([folder](const FileDialogRequest &) { return QStringList{folder}; });
                    pick->click();
                    EXPECT_EQ(edit->text().toStdString(), folder.toStdString());
                }
                SetFileDialogHandler(nullptr);
                dialog.OKBtn->click();
            }));
            EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
        }
        p.restart();
        {
            BoxRecorder boxes;
            EXPECT_TRUE(p.runAnswering<TPreferencesDlg>({"Option", "Preferences..."}, [&](TPreferencesDlg &dialog) {
                for (const auto &field : fields) {
                    SCOPED_TRACE(field[0]);
                    auto *edit = dialog.findChild<QLineEdit *>(QString::fromLatin1(field[0]));
                    ASSERT_NE(edit, nullptr);
                    EXPECT_EQ(edit->text().toStdString(), folderFor(field[0]).toStdString());
                }
                dialog.reject();
            }));
            EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
        }
        {
            // The command's dialog, as Report > Generate > HTML Report shows it.
            BoxRecorder boxes;
            THTMLReportDlg dialog;
            ASSERT_TRUE(dialog.Init(nullptr)) << (boxes.seen.empty() ? std::string() : boxes.seen[0].text);
            QStringList listed;
            for (int i = 0; i < dialog.ScriptListBox->count(); ++i)
                listed << dialog.ScriptListBox->item(i)->text();
            EXPECT_TRUE(std::any_of(listed.begin(), listed.end(), [&](const QString &script) {
                return script.contains(name);
            })) << listed.join(" | ").toStdString();
        }
    }
    EXPECT_EQ(referenceNamedEntries(p.home.path()), QStringList());
}

// Option > Document References..., Pick: a class model of any name, picked from a folder of any
// script, is listed under its real name; with the dictionary saved, the model counts as the
// dictionary's (the Report menu offers what it offers a model of a Latin name), and so after a
// restart.
TEST(PathsInAnyScriptDocuments, DocumentReferencesPickedInAnyScriptListTheRealName)
{
    Program p;
    QStringList latin;
    struct Saved {
        QString name, dictionary, model;
    };
    std::vector<Saved> saved;
    auto openFile = [&](const QString &path) {
        SetFileDialogHandler([path](const FileDialogRequest &) { return QStringList{path}; });
        BoxRecorder boxes;
        chooseItem(p, {"File", "Open", "Document..."});
        SetFileDialogHandler(nullptr);
        EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
    };
    auto reportOffers = [&](const Saved &project) {
        openFile(project.dictionary);
        openFile(project.model);
        EXPECT_NE(windowNamed(p, QFileInfo(project.model).fileName()), nullptr)
            << windowTitles(p).join(" | ").toStdString();
        const QStringList offered = enabledItems(p, QStringLiteral("Report"));
        closeAllWindows(p);
        return offered;
    };
    for (const QString &name :
         QStringList{QStringLiteral("Latin")} + QStringList(std::begin(kNames), std::end(kNames))) {
        SCOPED_TRACE(name.toStdString());
        closeAllWindows(p);
        const QString folder = p.documents + QStringLiteral("/\u041f\u043e\u0441\u0438\u043b\u0430\u043d\u043d\u044f ")
                               + name;
        ASSERT_TRUE(QDir().mkpath(folder));
        const Saved project{name, folder + QStringLiteral("/Shop.DD"),
                            folder + QLatin1Char('/') + name + QStringLiteral(".CLS")};
        for (const auto &[caption, path] : {std::pair{QStringLiteral("Class Model..."), project.model},
                                            std::pair{QStringLiteral("Dictionary"), project.dictionary}}) {
            TDocument *document = newDocument(p, caption);
            ASSERT_NE(document, nullptr);
            document->BumpChangeCount();
            SetFileDialogHandler([file = path](const FileDialogRequest &) { return QStringList{file}; });
            BoxRecorder boxes;
            chooseItem(p, {"File", "Save As..."});
            EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
        }
        ASSERT_NE(windowNamed(p, QStringLiteral("Shop.DD")), nullptr);
        p.frame->MdiArea()->setActiveSubWindow(windowNamed(p, QStringLiteral("Shop.DD")));
        QString shown;
        SetFileDialogHandler([&](const FileDialogRequest &) { return QStringList{project.model}; });
        {
            BoxRecorder boxes;
            EXPECT_TRUE(p.runAnswering<TDocumentReferences>({"Option", "Document References..."},
                                                            [&](TDocumentReferences &dialog) {
                                                                dialog.PickDocBtn->click();
                                                                shown = dialog.FileNameEdit->text();
                                                                dialog.OKBtn->click();
                                                            }));
            EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
        }
        SetFileDialogHandler(nullptr);
        EXPECT_EQ(shown.toStdString(), QFileInfo(project.model).fileName().toStdString());
        {
            BoxRecorder boxes;
            chooseItem(p, {"File", "Save"});
            EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
        }
        closeAllWindows(p);
        const QStringList offered = reportOffers(project);
        if (latin.isEmpty()) {
            latin = offered;
            EXPECT_TRUE(latin.contains(QStringLiteral("Report > Verify > Dictionary References")))
                << latin.join(" | ").toStdString();
        } else {
            EXPECT_EQ(offered.join(QLatin1Char('\n')).toStdString(), latin.join(QLatin1Char('\n')).toStdString());
        }
        saved.push_back(project);
    }
    p.restart();
    for (const Saved &project : saved) {
        SCOPED_TRACE(project.model.toStdString());
        EXPECT_EQ(reportOffers(project).join(QLatin1Char('\n')).toStdString(),
                  latin.join(QLatin1Char('\n')).toStdString());
    }
    EXPECT_EQ(referenceNamedEntries(p.home.path()), QStringList());
}

// File > Open > Code...: a UTF-8 source of any name in a folder of any script opens in its letters,
// saves back in place with every letter, and reopens from File > Reopen after a restart.
TEST(PathsInAnyScriptDocuments, CodeFilesOfAnyScriptOpenSaveAndReopen)
{
    Program p;
    QStringList saved;
    for (const QString &name : kNames) {
        SCOPED_TRACE(name.toStdString());
        const QString folder = p.documents + QStringLiteral("/\u041a\u043e\u0434/") + name;
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString fileName = QStringLiteral("\u043a\u043e\u0434 ") + name + QStringLiteral(".cpp");
        const QString path = folder + QLatin1Char('/') + fileName;
        const QString line = QStringLiteral("// ") + kWord + QLatin1Char(' ') + name;
        {
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write((line + QStringLiteral("\nint main() { return 0; }\n")).toUtf8());
        }
        SetFileDialogHandler([&](const FileDialogRequest &) { return QStringList{path}; });
        {
            BoxRecorder boxes;
            chooseItem(p, {"File", "Open", "Code..."});
            EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
        }
        SetFileDialogHandler(nullptr);
        EXPECT_NE(windowNamed(p, fileName), nullptr) << windowTitles(p).join(" | ").toStdString();
        auto *code = dynamic_cast<TCodeDoc *>(activeDocument(p));
        ASSERT_NE(code, nullptr);
        EXPECT_TRUE(code->fMemo->toPlainText().startsWith(line)) << code->fMemo->toPlainText().toStdString();
        code->fMemo->moveCursor(QTextCursor::End);
        code->fMemo->insertPlainText(QStringLiteral("// ") + name + QStringLiteral("\n"));
        code->BumpChangeCount();
        {
            BoxRecorder boxes; // Yes: keep it UTF-8
            chooseItem(p, {"File", "Save"});
        }
        QFile in(path);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QString written = QString::fromUtf8(in.readAll());
        EXPECT_TRUE(written.startsWith(line) && written.trimmed().endsWith(QStringLiteral("// ") + name))
            << written.toStdString();
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{fileName}) << listing(folder);
        closeAllWindows(p);
        saved << path;
    }
    p.restart();
    expectEachReopens(p, saved);
    EXPECT_EQ(referenceNamedEntries(p.home.path()), QStringList());
}

// Edit > Object > Specification of a process whose entry has no specification yet: "Existing
// Document" links a specification of any name picked in the project's folder of any script; it
// opens, and after a restart (the project reopened) the same command opens it again from the
// dictionary's record.
TEST(PathsInAnyScriptDocuments, SpecificationsLinkedToEntriesKeepTheirRealNames)
{
    Program p;
    // The Paste Key question that follows the link is turned down: the key is not pasted.
    QTimer keyCloser;
    QObject::connect(&keyCloser, &QTimer::timeout, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            dialog && QString::fromLatin1(dialog->metaObject()->className()) == QStringLiteral("TKeyDlg"))
            dialog->reject();
    });
    keyCloser.start(5);
    QStringList projects;
    auto openSpecification = [&](const QString &spec) {
        BoxRecorder boxes;
        chooseItem(p, {"Edit", "Object", "Specification"});
        EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
        // The dictionary records a reference's name in capitals (A to Z), as it always has; the
        // letters beyond them must come back as they are.
        const QStringList titles = windowTitles(p);
        EXPECT_TRUE(std::any_of(titles.begin(), titles.end(), [&](const QString &title) {
            return title.contains(QFileInfo(spec).fileName(), Qt::CaseInsensitive);
        })) << titles.join(" | ").toStdString();
    };
    for (const QString &name :
         QStringList{QStringLiteral("Latin")} + QStringList(std::begin(kNames), std::end(kNames))) {
        SCOPED_TRACE(name.toStdString());
        closeAllWindows(p);
        const QString folder = p.documents + QStringLiteral("/\u0417\u0430\u043f\u0438\u0441\u0438 ") + name;
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString spec = folder + QStringLiteral("/\u0421\u043f\u0435\u0446 ") + name + QStringLiteral(".SPC");
        {
            QFile out(spec);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write("Pay\r\n");
        }
        auto saveAs = [&](const QString &file) {
            SetFileDialogHandler([file](const FileDialogRequest &) { return QStringList{file}; });
            BoxRecorder boxes; // Yes: the model is listed in the dictionary
            chooseItem(p, {"File", "Save As..."});
        };
        auto *dictionary = dynamic_cast<TDictDoc *>(newDocument(p, QStringLiteral("Dictionary")));
        ASSERT_NE(dictionary, nullptr);
        ASSERT_NE(dictionary->AddEntry("Pay"), nullptr);
        dictionary->BumpChangeCount();
        saveAs(folder + QStringLiteral("/Shop.DD"));
        auto *diagram = dynamic_cast<TMultiDoc *>(newDocument(p, QStringLiteral("Process Model...")));
        ASSERT_NE(diagram, nullptr);
        ASSERT_TRUE(selectProcess(*diagram));
        diagram->SelectedShape->SetEntryName("Pay");
        diagram->BumpChangeCount();
        saveAs(folder + QStringLiteral("/Shop.DFD"));
        // The project: its folder is where a linked name is looked for.
        SetFileDialogHandler(
            [&](const FileDialogRequest &) { return QStringList{folder + QStringLiteral("/Shop.PJ")}; });
        {
            BoxRecorder boxes;
            chooseItem(p, {"File", "Project", "Save"});
        }
        ASSERT_TRUE(QFileInfo(folder + QStringLiteral("/Shop.PJ")).isFile()) << listing(folder);
        projects << folder + QStringLiteral("/Shop.PJ");
        p.frame->MdiArea()->setActiveSubWindow(windowNamed(p, QStringLiteral("Shop.DFD")));
        ASSERT_TRUE(selectProcess(*diagram));
        SetFileDialogHandler([&](const FileDialogRequest &) { return QStringList{spec}; });
        {
            BoxRecorder boxes;
            EXPECT_TRUE(p.runAnswering<TCreateFileDlg>({"Edit", "Object", "Specification"},
                                                       [](TCreateFileDlg &dialog) { dialog.ExistingBtn->click(); }));
            EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
        }
        SetFileDialogHandler(nullptr);
        EXPECT_NE(windowNamed(p, QFileInfo(spec).fileName()), nullptr) << windowTitles(p).join(" | ").toStdString();
        {
            BoxRecorder boxes;
            chooseItem(p, {"File", "Project", "Save"});
        }
        chooseItem(p, {"File", "Project", "Close"});
        closeAllWindows(p);
    }
    p.restart();
    for (const QString &project : projects) {
        SCOPED_TRACE(project.toStdString());
        const QString folder = QFileInfo(project).path();
        const QStringList specs = QDir(folder).entryList({QStringLiteral("*.SPC")}, QDir::Files);
        ASSERT_EQ(specs.size(), 1) << listing(folder);
        ASSERT_TRUE(reopen(p, project));
        QMdiSubWindow *model = windowNamed(p, QStringLiteral("Shop.DFD"));
        ASSERT_NE(model, nullptr) << windowTitles(p).join(" | ").toStdString();
        if (QMdiSubWindow *open = windowNamed(p, specs[0]))
            delete open;
        p.frame->MdiArea()->setActiveSubWindow(model);
        QCoreApplication::processEvents();
        TMultiDoc *diagram = nullptr;
        for (TDocument *document : App->fDocumentList)
            if (auto *found = dynamic_cast<TMultiDoc *>(document); found && document->itsFileType == "MDFD")
                diagram = found;
        ASSERT_NE(diagram, nullptr);
        ASSERT_TRUE(selectProcess(*diagram));
        openSpecification(folder + QLatin1Char('/') + specs[0]);
        {
            BoxRecorder boxes;
            chooseItem(p, {"File", "Project", "Close"});
        }
        closeAllWindows(p);
    }
    EXPECT_EQ(referenceNamedEntries(p.home.path()), QStringList());
}

// Report > Generate > HTML Report with "Open Document References": a class model of any name that
// the dictionary lists, closed, is opened from the project's folder of any script for the report;
// the report does not ask about it as an unavailable document.
TEST(PathsInAnyScriptDocuments, HTMLReportsOpenTheDictionarysDocumentsOfAnyName)
{
    Program p;
    const QString scripts = pathsinanyscript::makeScriptsFolder(p.documents, "<p>Report</p>");
    ASSERT_FALSE(scripts.isEmpty());
    AppOptions->ScriptPath = platform::toCp1252(scripts);
    for (const QString &name : kNames) {
        SCOPED_TRACE(name.toStdString());
        closeAllWindows(p);
        const QString folder = p.documents + QStringLiteral("/\u0417\u0432\u0456\u0442 ") + name;
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString model = name + QStringLiteral(".CLS");
        for (const auto &[caption, file] : {std::pair{QStringLiteral("Dictionary"), QStringLiteral("Shop.DD")},
                                            std::pair{QStringLiteral("Class Model..."), model}}) {
            TDocument *document = newDocument(p, caption);
            ASSERT_NE(document, nullptr);
            document->BumpChangeCount();
            SetFileDialogHandler(
                [path = folder + QLatin1Char('/') + file](const FileDialogRequest &) { return QStringList{path}; });
            BoxRecorder boxes; // Yes: the model is listed in the dictionary
            chooseItem(p, {"File", "Save As..."});
        }
        SetFileDialogHandler(
            [&](const FileDialogRequest &) { return QStringList{folder + QStringLiteral("/Shop.PJ")}; });
        {
            BoxRecorder boxes;
            chooseItem(p, {"File", "Project", "Save"});
        }
        SetFileDialogHandler(nullptr);
        ASSERT_TRUE(QFileInfo(folder + QStringLiteral("/Shop.PJ")).isFile()) << listing(folder);
        delete windowNamed(p, model);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(windowNamed(p, model), nullptr);
        AppOptions->OpenAllDocuments = true;
        AppOptions->HTMLforClass = true;
        AppOptions->ShowReport = false;
        std::vector<BoxRequest> asked;
        {
            BoxRecorder boxes;
            THTMLReportDlg dialog;
            ASSERT_TRUE(dialog.Init(CurrentDictionary())) << (boxes.seen.empty() ? std::string() : boxes.seen[0].text);
            dialog.ReportFolderEdit->setText(folder + QStringLiteral("/HTML"));
            dialog.OkBtn->click();
            asked = boxes.seen;
        }
        AppOptions->OpenAllDocuments = false;
        for (const BoxRequest &box : asked)
            EXPECT_EQ(box.text.find("DOCUMENT UNAVAILABLE"), std::string::npos) << box.text;
        EXPECT_NE(windowNamed(p, model), nullptr) << windowTitles(p).join(" | ").toStdString();
        BoxRecorder boxes;
        chooseItem(p, {"File", "Project", "Close"});
    }
    EXPECT_EQ(referenceNamedEntries(p.home.path()), QStringList());
}

} // namespace pathsinanyscriptdocumentstest
