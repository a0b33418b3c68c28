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
#include "app/core/TDocument.h"
#include "app/core/TDocumentWindow.h"
#include "app/options/AppOptions.h"
#include "platform/CodePage.h"
#include "runtime/dialogs/FilePickers.h"
#include "runtime/files/Folders.h"

#include <QApplication>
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
        for (const QString &path : saved) {
            SCOPED_TRACE(path.toStdString());
            QAction *item = reopenItem(p, path);
            ASSERT_NE(item, nullptr) << "File > Reopen names the real path";
            {
                BoxRecorder boxes;
                item->trigger();
                QCoreApplication::processEvents();
                EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
            }
            EXPECT_NE(windowNamed(p, QFileInfo(path).fileName()), nullptr) << windowTitles(p).join(" | ").toStdString();
            closeAllWindows(p);
        }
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

} // namespace pathsinanyscriptdocumentstest
