// Walks the main menu of the program as it is wired at start-up: in a few typical states, every
// item the menu setup offers is chosen once, from a fresh program in that state. Every box is
// answered, every modal dialog or file picker closed, and nothing may hang, crash or do nothing.

#include "AppTestSupport.h"
#include "support/ProgramStarts.h"
#include "apps/TemporaryProgramHome.h"

#include "app/core/TLibForm.h"
#include "app/documents/DocumentSlots.h"
#include "app/core/FrameDocuments.h"
#include "app/core/TEditForm.h"
#include "app/options/AppOptions.h"
#include "app/options/OptionFile.h"
#include "app/services/OptionFileServices.h"
#include "app/project/ProjectCommands.h"
#include "app/project/TProjectFile.h"
#include "app/services/ProjectServices.h"
#include "app/services/ToolWindowServices.h"
#include "app/tools/ToolCommands.h"
#include "app/tools/ToolHost.h"
#include "platform/CodePage.h"
#include "platform/ShellOpen.h"
#include "quorvane/wiring/ProgramWiring.h"
#include "runtime/programs/ExternalTools.h"
#include "runtime/files/Folders.h"
#include "runtime/dialogs/DialogOptions.h"
#include "runtime/services/DialogServices.h"
#include "runtime/dialogs/FilePickers.h"
#include "runtime/services/ExternalToolServices.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QWidgetAction>
#include <QUrl>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <sstream>

using namespace apptest;

namespace {

// Takes the desktop's "open this address" requests, so that nothing outside the test is started.
class UrlSink : public QObject {
    Q_OBJECT
public:
    int opened = 0;
public slots:
    void open(const QUrl &) { ++opened; }
};

// Closes every modal window as soon as it is up, and stops the run when one command keeps the
// program busy for far too long (a hang would otherwise only end at the test's time-out).
class MenuModalCloser {
public:
    MenuModalCloser()
    {
        QObject::connect(&fTimer, &QTimer::timeout, [this] { tick(); });
        fTimer.start(5);
    }
    void startCommand(const std::string &label)
    {
        fLabel = label;
        fClock.start();
        fClosedThisCommand = 0;
    }
    int closed = 0;

private:
    void tick()
    {
        if (fClock.isValid() && fClock.elapsed() > 20000) {
            std::fprintf(stderr, "menu walk: '%s' still runs after 20 s\n", fLabel.c_str());
            std::abort();
        }
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        ++closed;
        if (qEnvironmentVariableIsSet("QV_MENU_WALK_TRACE"))
            std::fprintf(stderr, "menu walk: '%s' closes %s %s\n", fLabel.c_str(), modal->metaObject()->className(),
                         modal->objectName().toUtf8().constData());
        if (++fClosedThisCommand > 50) {
            std::fprintf(stderr, "menu walk: '%s' keeps opening modal windows\n", fLabel.c_str());
            std::abort();
        }
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    }
    QTimer fTimer;
    QElapsedTimer fClock;
    std::string fLabel;
    int fClosedThisCommand = 0;
};

// The program as its main() wires it, in a temporary home: no real option file is read or written.
class WiredProgram {
public:
    WiredProgram()
    {

        ResetFramework();
        AppOptions.reset();
        ResetDocumentSlots();
        QApplication::clipboard()->clear();
        platform::setShellOpener([this](const QString &) {
            ++sink.opened;
            return true;
        });
        for (const char *scheme : {"file", "http", "https", "mailto"})
            QDesktopServices::setUrlHandler(scheme, &sink, "open");

        WireProgramServices();
        frame = std::make_unique<TFrameForm>();
        frame->Timer1()->stop();
        libForm = std::make_unique<TLibForm>();
        LibForm = libForm.get();
        WireProgramCommands();
        frame->show();
        // The first idle tick ends the start-up (welcome window, command line, last project).
        frame->DoIdle();
        QCoreApplication::processEvents();
    }

    ~WiredProgram()
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window != frame.get() && window->isVisible() && window->isWindow())
                window->hide();
        }
        for (QMdiSubWindow *sub : frame->MdiArea()->subWindowList())
            delete sub;
        frame.reset();
        LibForm = nullptr;
        libForm.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const char *scheme : {"file", "http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(scheme);
        platform::setShellOpener({});
        SetFileDialogHandler(nullptr);
        ExternalToolHooks.OpenInsideEditor.Unregister();
        SetToolHost(nullptr);
        Hooks.ReportMenu.Unregister();
        ExternalToolHooks.EditorOptions.Unregister();
        ResetRuntimeDialogOptions();
        DialogHooks = DialogServices{};
        OptionFileHooks = OptionFileServices{};
        ProjectHooks = ProjectServices{};
        ResetDocumentSlots();
        ResetFramework();
        AppOptions.reset();
        ProjectFileName = {};
        ProjectFolderPath = {};
    }

    QString work(const QString &name) const { return home.filePath("work/" + name); }
    std::string write(const QString &name, const QByteArray &bytes) const
    {
        QFile file(work(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return platform::toCp1252(work(name));
    }
    TEditForm *activeEditor() const { return qobject_cast<TEditForm *>(frame->ActiveDocumentWindow()); }

    TemporaryProgramHome home; // first: set up before, and set back after, all the rest
    UrlSink sink;
    // A browser, tool or opener an item asks for is recorded, not started: the walk judges the
    // item by what it asked to start, whatever this machine has installed.
    qvtest::RecordedProgramStarts started;
    std::unique_ptr<TFrameForm> frame;
    std::unique_ptr<TLibForm> libForm;
};

// --- The states -----------------------------------------------------------------------------------

using StateMaker = std::function<void(WiredProgram &)>;

// A window where neither Tile nor Cascade would put it, so that arranging shows.
void placeOddly(WiredProgram &p)
{
    if (QMdiSubWindow *sub = p.frame->MdiArea()->activeSubWindow()) {
        sub->showNormal();
        sub->setGeometry(37, 23, 411, 233);
    }
}

void noDocument(WiredProgram &) {}

// Opens a text file with some of its text selected and something on the clipboard to paste.
void openWithSelection(WiredProgram &p, const QString &name, const QByteArray &text, bool readOnly)
{
    p.frame->OpenOld(platform::FilePath::fromRecorded(p.write(name, text)), readOnly);
    TEditForm *editor = p.activeEditor();
    ASSERT_NE(editor, nullptr);
    QTextCursor cursor = editor->Memo->textCursor();
    cursor.setPosition(4);
    cursor.setPosition(10, QTextCursor::KeepAnchor);
    editor->Memo->setTextCursor(cursor);
    QApplication::clipboard()->setText(QStringLiteral("from the clipboard"));
    placeOddly(p);
}

void textWithSelection(WiredProgram &p)
{
    // The Edit menu lists the windows worked in: one before this one.
    Options().WindowHistory = true;
    p.frame->OpenOld(platform::FilePath::fromRecorded(p.write("earlier.txt", "earlier\r\n")), false);
    openWithSelection(p, "notes.txt", "first line\r\nsecond line\r\nthird line\r\n", false);
}

void unsavedText(WiredProgram &p)
{
    // Saved once with backups on, so that Restore From Backup has a backup to offer.
    Options().SaveBackups = true;
    p.frame->OpenOld(platform::FilePath::fromRecorded(p.write("draft.txt", "kept text\r\n")), false);
    TEditForm *editor = p.activeEditor();
    ASSERT_NE(editor, nullptr);
    editor->Memo->moveCursor(QTextCursor::End);
    editor->Memo->insertPlainText("typed and saved, ");
    p.frame->DispatchCommand(30);
    editor->Memo->insertPlainText("typed but not saved");
    ASSERT_TRUE(editor->Document()->HasChanges());
    placeOddly(p);
}

void readOnlyTextWithSelection(WiredProgram &p)
{
    openWithSelection(p, "fixed.txt", "not to be changed\r\n", true);
    ASSERT_TRUE(p.activeEditor()->Memo->isReadOnly());
}

void untitledChangedText(WiredProgram &p)
{
    p.frame->NewChild("NewTextCmd");
    TEditForm *editor = p.activeEditor();
    ASSERT_NE(editor, nullptr);
    editor->Memo->insertPlainText("never saved anywhere");
    ASSERT_TRUE(editor->Document()->HasChanges());
    placeOddly(p);
}

void projectOpen(WiredProgram &p)
{
    QDir().mkpath(p.work("Shop"));
    ProjectFolderPath = platform::FilePath::fromQString(p.work("Shop"));
    ProjectFileName = platform::FilePath::fromFileSystem("Shop.PJ");
    {
        QFile code(p.work("Shop/main.cpp"));
        ASSERT_TRUE(code.open(QIODevice::WriteOnly));
        code.write("int main() { return 0; }\r\n");
    }
    OpenCodeFile(ProjectFolderPath / platform::FilePath::fromFileSystem("main.cpp"), false);
    ASSERT_TRUE(App->NonTextDocOpen());
    DoSaveProject();
    const platform::FilePath project = ProjectFolderPath / platform::FilePath::fromFileSystem("Shop.PJ");
    ASSERT_TRUE(QFile::exists(project.toQString()));
    p.frame->MdiArea()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(App->fDocumentList.empty());
    ProjectFileName = {};
    OpenProject(project);
    ASSERT_TRUE(App->NonTextDocOpen());
    ASSERT_EQ(ProjectFileName, platform::FilePath::fromFileSystem("Shop.PJ"));
    placeOddly(p);
}

// --- What a command may change ------------------------------------------------------------------------

std::string filesUnder(const QString &root)
{
    std::ostringstream out;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    std::set<std::string> lines;
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        QByteArray bytes;
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        lines.insert(path.mid(root.size()).toStdString() + " " + std::to_string(qHash(bytes)));
    }
    for (const std::string &line : lines)
        out << line << "\n";
    return out.str();
}

std::string describe(WiredProgram &p, const BoxRecorder &boxes, const MenuModalCloser &closer)
{
    std::ostringstream out;
    out << "boxes " << boxes.seen.size() << "; modals " << closer.closed << "; opened " << p.sink.opened << "\n";
    for (const qvtest::ProgramStart &start : p.started.starts())
        out << "started " << start.describe() << "\n";
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            out << "window " << window->metaObject()->className() << " " << window->objectName().toStdString() << "\n";
    }
    for (QMdiSubWindow *sub : p.frame->MdiArea()->subWindowList()) {
        const QRect g = sub->geometry();
        out << "sub " << sub->windowTitle().toStdString() << " " << sub->isVisible() << " " << g.x() << "," << g.y()
            << "," << g.width() << "," << g.height() << (sub == p.frame->MdiArea()->activeSubWindow() ? " active" : "")
            << "\n";
        if (auto *editor = qobject_cast<TEditForm *>(sub->widget())) {
            const QTextCursor cursor = editor->Memo->textCursor();
            out << "  text " << qHash(editor->Memo->toPlainText()) << " " << cursor.anchor() << "-" << cursor.position()
                << " " << editor->Memo->isReadOnly() << "\n";
        }
    }
    if (App) {
        for (const TDocument *d : App->fDocumentList)
            out << "doc " << d->itsFileType << " " << d->fFilename.inMessage() << " " << d->fChangeCount << " "
                << d->fReadOnly << "\n";
    }
    const QMimeData *clip = QApplication::clipboard()->mimeData();
    out << "clipboard " << (clip ? clip->formats().join(",").toStdString() : "") << " "
        << qHash(QApplication::clipboard()->text()) << "\n";
    out << "globals " << CurrentLanguage << " " << ProjectFolderPath.inMessage() << " " << ProjectFileName.inMessage()
        << " " << LastDialogFolder.inMessage() << "\n";
    p.frame->MenuClick();
    for (QAction *item : p.frame->menuBar()->findChildren<QAction *>()) {
        if (item->isCheckable())
            out << "check " << item->text().toStdString() << " " << item->isChecked() << "\n";
    }
    out << filesUnder(p.home.path());
    return out.str();
}

// Documents and their windows agree: each open document is shown in a window of the frame, and
// each document window's document is open.
void expectDocumentsMatchWindows(WiredProgram &p)
{
    std::set<const TDocument *> shown;
    for (QMdiSubWindow *sub : p.frame->MdiArea()->subWindowList()) {
        if (auto *window = qobject_cast<TDocumentWindow *>(sub->widget()); window && window->Document()) {
            shown.insert(window->Document());
            if (window != ClipboardWindow) {
                EXPECT_NE(std::find(App->fDocumentList.begin(), App->fDocumentList.end(), window->Document()),
                          App->fDocumentList.end())
                    << "the window " << sub->windowTitle().toStdString() << " shows a document that is not open";
            }
        }
    }
    for (const TDocument *d : App->fDocumentList)
        EXPECT_TRUE(shown.count(d)) << "the document " << d->fFilename.inMessage() << " has no window";
    if (SharedTextDocument) {
        EXPECT_TRUE(shown.count(SharedTextDocument)) << "the report window's document is gone";
    }
}

// --- The walk -----------------------------------------------------------------------------------

struct Item {
    std::string label;
    QAction *action;
};

// Labels name the temporary home by a fixed word: each program of the walk has its own.
std::string labelOf(const WiredProgram &p, const QString &text)
{
    QString label = text;
    return label.replace(p.home.path(), QStringLiteral("<home>")).toStdString();
}

void collect(const WiredProgram &p, QMenu *menu, const std::string &prefix, std::vector<Item> &items)
{
    // Menus that are filled as they open (Reopen) are filled here as the user would see them.
    emit menu->aboutToShow();
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            continue;
        const std::string label = prefix + "|" + labelOf(p, action->text());
        if (QMenu *sub = action->menu())
            collect(p, sub, label, items);
        else
            items.push_back({label, action});
    }
}

std::vector<Item> enabledItems(WiredProgram &p)
{
    // The tool bar's setup runs the menu setup as well.
    p.frame->SetupSpeedBtns();
    std::vector<Item> items;
    for (QAction *top : p.frame->menuBar()->actions())
        collect(p, top->menu(), top->text().toStdString(), items);
    if (auto *toolbar = p.frame->findChild<QToolBar *>(QStringLiteral("Toolbar"))) {
        for (QAction *button : toolbar->actions()) {
            if (!qobject_cast<QWidgetAction *>(button) && button->isVisible())
                items.push_back({"Toolbar|" + button->objectName().toStdString(), button});
        }
    }
    std::vector<Item> enabled;
    for (const Item &item : items) {
        // Every menu on the way has to be enabled too for the item to be chosen.
        bool reachable = item.action->isEnabled();
        for (QObject *o : item.action->associatedObjects()) {
            for (auto *menu = qobject_cast<QMenu *>(o); menu && reachable;
                 menu = qobject_cast<QMenu *>(menu->parentWidget()))
                reachable = menu->menuAction()->isEnabled();
        }
        if (reachable)
            enabled.push_back(item);
    }
    return enabled;
}

// Items that end the program or hand over to the desktop, with why they are not chosen here.
bool skipped(const std::string &label)
{
    static const std::vector<std::pair<std::string, const char *>> list = {
        {"&File|Exit", "ends the program"},
    };
    for (const auto &[skip, why] : list) {
        if (label == skip)
            return true;
    }
    return false;
}

struct Outcome {
    std::string label;
    bool changed;
};

// Chooses every enabled item once, each from a fresh program in the state; gives what each did.
// A state's items are walked in `parts` parts (item i in part i mod parts), so that the parts run
// side by side; `part` counts from 0.
std::vector<Outcome> walk(const StateMaker &state, int part, int parts)
{
    std::vector<std::string> labels;
    {
        BoxRecorder boxes;
        MenuModalCloser closer;
        closer.startCommand("(listing)");
        WiredProgram program;
        state(program);
        if (::testing::Test::HasFatalFailure())
            return {};
        for (const Item &item : enabledItems(program))
            labels.push_back(item.label);
    }
    EXPECT_FALSE(labels.empty()) << "the state offers no item at all";
    std::vector<Outcome> outcomes;
    for (std::size_t index = 0; index < labels.size(); ++index) {
        const std::string &label = labels[index];
        if (int(index % std::size_t(parts)) != part || skipped(label))
            continue;
        SCOPED_TRACE(label);
        if (qEnvironmentVariableIsSet("QV_MENU_WALK_TRACE"))
            std::fprintf(stderr, "menu walk: %s\n", label.c_str());
        BoxRecorder boxes;
        MenuModalCloser closer;
        closer.startCommand("(start of " + label + ")");
        WiredProgram program;
        state(program);
        if (::testing::Test::HasFatalFailure())
            return outcomes;
        QAction *chosen = nullptr;
        for (const Item &item : enabledItems(program)) {
            if (item.label == label)
                chosen = item.action;
        }
        if (!chosen) {
            ADD_FAILURE() << "the item is not offered the second time: the menu setup is not repeatable";
            continue;
        }
        const std::string before = describe(program, boxes, closer);
        closer.startCommand(label);
        chosen->trigger();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const std::string after = describe(program, boxes, closer);
        expectDocumentsMatchWindows(program);
        // Chosen once more from where the first choice left the program, when still offered: tool
        // windows toggle back, and a second Close or Save meets what the first one left.
        for (const Item &item : enabledItems(program)) {
            if (item.label == label) {
                item.action->trigger();
                QCoreApplication::processEvents();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                expectDocumentsMatchWindows(program);
                break;
            }
        }
        if (qEnvironmentVariableIsSet("QV_MENU_WALK_TRACE")) {
            std::istringstream was(before), now(after);
            std::set<std::string> old, young;
            for (std::string line; std::getline(was, line);)
                old.insert(line);
            for (std::string line; std::getline(now, line);) {
                young.insert(line);
                if (!old.count(line))
                    std::fprintf(stderr, "    now: %s\n", line.c_str());
            }
            for (const std::string &line : old) {
                if (!young.count(line))
                    std::fprintf(stderr, "    was: %s\n", line.c_str());
            }
            for (const BoxRequest &box : boxes.seen)
                std::fprintf(stderr, "    box: %s\n",
                             QString::fromStdString(box.text).simplified().left(160).toUtf8().constData());
        }
        outcomes.push_back({label, before != after});
    }
    return outcomes;
}

void expectEveryItemDoesSomething(const std::vector<Outcome> &outcomes)
{
    for (const Outcome &o : outcomes)
        EXPECT_TRUE(o.changed) << o.label << " is offered but does nothing";
}

} // namespace

// Each state is walked in this many parts, one test each, so that CTest spreads the walk over
// the cores it is given.
constexpr int kWalkParts = 4;

struct WalkState {
    const char *name;
    StateMaker make;
};

const WalkState kStates[] = {
    {"NoDocumentOpen", noDocument},
    {"TextDocumentWithASelection", textWithSelection},
    {"UnsavedChangesInATextDocument", unsavedText},
    {"ReadOnlyTextDocumentWithASelection", readOnlyTextWithSelection},
    {"ChangedUntitledTextDocument", untitledChangedText},
    {"ProjectOpen", projectOpen},
};

struct WalkPart {
    const WalkState *state;
    int part; // from 0
};

std::vector<WalkPart> allParts()
{
    std::vector<WalkPart> parts;
    for (const WalkState &state : kStates) {
        for (int part = 0; part < kWalkParts; ++part)
            parts.push_back({&state, part});
    }
    return parts;
}

// Names the state and part in GoogleTest's messages instead of the parameter's bytes.
void PrintTo(const WalkPart &p, std::ostream *out)
{
    *out << p.state->name << ", part " << p.part + 1 << " of " << kWalkParts;
}

class MenuWalk : public ::testing::TestWithParam<WalkPart> {};

TEST_P(MenuWalk, EveryOfferedItemAnswersAndDoesSomething)
{
    expectEveryItemDoesSomething(walk(GetParam().state->make, GetParam().part, kWalkParts));
}

INSTANTIATE_TEST_SUITE_P(States, MenuWalk, ::testing::ValuesIn(allParts()),
                         [](const ::testing::TestParamInfo<WalkPart> &info) {
                             return std::string(info.param.state->name) + "_" + std::to_string(info.param.part + 1)
                                    + "of" + std::to_string(kWalkParts);
                         });

#include "MenuWalkTest.moc"
