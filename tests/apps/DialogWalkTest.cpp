// Every dialog of the program, made and shown as the program shows it, gets each of its enabled
// buttons pressed, each check box toggled and the first line of each list clicked and double
// clicked, one at a time on a fresh dialog. Nested dialogs, file pickers and message boxes are
// answered at once. Nothing may crash or hang, and a push button must do something the user can see.

#include "AppTestSupport.h"

#include "app/core/CommandNumbers.h"
#include "app/dialogs/DialogWiring.h"
#include "app/dialogs/EntryTypeDialogs.h"
#include "app/dialogs/ReportDialogs.h"
#include "app/dialogs/ShellDialogs.h"
#include "app/core/TChangeRecordsForm.h"
#include "app/dialogs/TChooseStyleDlg.h"
#include "app/dialogs/TContentsFilterDlg.h"
#include "app/dialogs/TDocumentDlg.h"
#include "app/core/TDocumentFromXMLDlg.h"
#include "app/dialogs/TFontDlg.h"
#include "app/dialogs/TMacPcDlg.h"
#include "app/dialogs/TNotesPanelPrefDlg.h"
#include "app/dialogs/TRelocateFoldersDlg.h"
#include "app/dialogs/TSelectCustomBrowserForm.h"
#include "app/tools/TToolsForm.h"
#include "app/options/TUserNameListDlg.h"
#include "app/dialogs/TWelcomeForm.h"
#include "app/options/AppOptions.h"
#include "app/options/OptionFile.h"
#include "app/services/OptionFileServices.h"
#include "app/options/UserList.h"
#include "app/printing/PrinterSetup.h"
#include "app/project/ProjectCommands.h"
#include "app/project/TOpenProjectDlg.h"
#include "app/search/TGlobalSearchDlg.h"
#include "app/search/TTextHitViewer.h"
#include "app/tools/ToolWiring.h"
#include "platform/CodePage.h"
#include "platform/ShellOpen.h"
#include "diagram/commands/TAttrCmd.h"
#include "diagram/properties/TCaptionAttributes.h"
#include "diagram/properties/TCoupleAttributes.h"
#include "diagram/dialogs/TIconEditor.h"
#include "diagram/properties/TPathAttributes.h"
#include "diagram/properties/TShapePropertyDlg.h"
#include "diagram/properties/TSimpleModuleAttributes.h"
#include "diagram/properties/TSubdiagramAttributes.h"
#include "diagram/model/TMultiDoc.h"
#include "runtime/files/Folders.h"
#include "screen/view/TScreenAttrCmd.h"
#include "screen/properties/TOrganizerProperty.h"
#include "screen/document/TScreenDoc.h"
#include "screen/view/TScreenView.h"
#include "screen/properties/ScreenWidgets.h"
#include "screen/widgets/TOrganizerShape.h"
#include "shapes/ShapeParts.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/base/ShapeTypes.h"
#include "statemodel/pert/PertSchedule.h"
#include "statemodel/dialogs/THolidaysDlg.h"
#include "statemodel/dialogs/TMasterCalendarDlg.h"
#include "runtime/dialogs/ColorPaletteDlg.h"
#include "runtime/dialogs/DatePicker.h"
#include "runtime/dialogs/DefaultsDlg.h"
#include "runtime/dialogs/DialogForm.h"
#include "runtime/dialogs/DialogOptions.h"
#include "runtime/services/DialogServices.h"
#include "runtime/dialogs/FilePickers.h"
#include "runtime/dialogs/ProgressDlg.h"
#include "runtime/dialogs/ScriptTagReference.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>

namespace {

// How a dialog is brought up. A modal one is run by `run`, which returns once it has closed; a
// modeless one is made and shown by `make` and freed by `dispose` (plain delete when empty).
struct DialogMaker {
    const char *name;
    std::function<void()> run;
    std::function<QWidget *()> make;
    std::function<void(QWidget *)> dispose;
    const char *via = nullptr; // a button of the dialog `run` shows that opens the one walked
};

// What a press did that the user could notice.
struct Effects {
    int boxes = 0;
    int filePickers = 0;
    int nestedModals = 0;
    bool closed = false;
    bool changed = false; // a control's text, state or list changed
    bool any() const { return boxes || filePickers || nestedModals || closed || changed; }
};

// Answers every modal window that is not the dialog being walked: the dialog's own nested dialogs
// and the program's follow-up dialogs are cancelled as soon as they show.
class ModalCloser {
public:
    ModalCloser()
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (!armed)
                return;
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || modal == walked.data())
                return;
            ++closed;
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else
                modal->close();
        });
        timer.start();
    }
    QTimer timer;
    bool armed = false;
    QPointer<QWidget> walked;
    int closed = 0;
};

QString describe(const QAbstractButton *button)
{
    return button->objectName() + QStringLiteral(" \"") + button->text() + QLatin1Char('"');
}

// The state of every control the user sees, to tell whether a press changed anything.
QString snapshot(const QWidget *root)
{
    QString s;
    const auto widgets = root->findChildren<QWidget *>();
    for (const QWidget *w : widgets) {
        s += QString::number(w->isEnabled()) + QString::number(w->isVisibleTo(root));
        if (auto *b = qobject_cast<const QAbstractButton *>(w))
            s += b->text() + QString::number(b->isChecked());
        else if (auto *l = qobject_cast<const QLabel *>(w))
            s += l->text();
        else if (auto *e = qobject_cast<const QLineEdit *>(w))
            s += e->text();
        else if (auto *m = qobject_cast<const QPlainTextEdit *>(w))
            s += m->toPlainText();
        else if (auto *t = qobject_cast<const QTextEdit *>(w))
            s += t->toPlainText();
        else if (auto *c = qobject_cast<const QComboBox *>(w))
            s += c->currentText() + QString::number(c->count());
        else if (auto *sp = qobject_cast<const QAbstractSpinBox *>(w))
            s += sp->text();
        else if (auto *list = qobject_cast<const QListWidget *>(w)) {
            s += QString::number(list->currentRow());
            for (int i = 0; i < list->count(); ++i)
                s += list->item(i)->text() + QString::number(list->item(i)->checkState());
        } else if (auto *grid = qobject_cast<const QTableWidget *>(w)) {
            for (int r = 0; r < grid->rowCount(); ++r)
                for (int c = 0; c < grid->columnCount(); ++c)
                    if (const QTableWidgetItem *item = grid->item(r, c))
                        s += item->text();
        }
        s += QLatin1Char('|');
    }
    return s + root->windowTitle();
}

// One thing a user can do on a dialog: press a button or click a list's first line.
struct UserAction {
    QString caption;
    bool mustAct; // a push button; a choice or a line may just be taken
    std::function<void()> fire;
};

// What a user can do on `root`, in a fixed order, after bringing the page that holds each control
// to the front.
QList<UserAction> reachableActions(QWidget *root)
{
    QList<UserAction> reachable;
    const auto buttons = root->findChildren<QAbstractButton *>();
    for (QAbstractButton *b : buttons) {
        for (QWidget *w = b; w && w != root; w = w->parentWidget())
            if (auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget()))
                stack->setCurrentWidget(w);
        if (b->isVisibleTo(root) && b->isEnabled() && !b->inherits("QTabBar") && !b->parentWidget()->inherits("QTabBar")
            && !b->parentWidget()->inherits("QCalendarWidget") && !b->objectName().startsWith(QLatin1String("qt_")))
            reachable.push_back({describe(b), !b->isCheckable(), [b] { b->click(); }});
    }
    for (QListWidget *list : root->findChildren<QListWidget *>()) {
        if (!list->isVisibleTo(root) || !list->isEnabled() || list->count() == 0)
            continue;
        QListWidgetItem *first = list->item(0);
        reachable.push_back({QStringLiteral("click on ") + list->objectName(), false,
                             [list, first] { emit list->itemClicked(first); }});
        reachable.push_back({QStringLiteral("double click on ") + list->objectName(), false,
                             [list, first] { emit list->itemDoubleClicked(first); }});
    }
    // The colour grids: a cell, and a point past the last one.
    for (TColorGrid *grid : root->findChildren<TColorGrid *>())
        for (const QPoint at : {QPoint(30, 20), QPoint(500, 500)})
            reachable.push_back(
                {QStringLiteral("colour grid"), false, [grid, at] { emit grid->released(at.x(), at.y()); }});
    return reachable;
}

// As a user would before pressing Remove or Open: the first line of every list is chosen.
void selectFirstLines(QWidget *root)
{
    for (QListWidget *list : root->findChildren<QListWidget *>())
        if (list->count() > 0 && list->currentRow() < 0)
            list->setCurrentRow(0);
}

void closeIfOpen(QWidget *w)
{
    if (!w || !w->isVisible())
        return;
    if (auto *dialog = qobject_cast<QDialog *>(w))
        dialog->reject();
    else
        w->close();
}

class DialogWalk : public apptest::FrameFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        // Everything the program finds through the user's folders lands in the temporary home.
        for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CACHE_HOME"}) {
            kept[name] = qgetenv(name);
            wasSet[name] = qEnvironmentVariableIsSet(name);
        }
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath("config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath("data")));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(home.filePath("shared")));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(home.filePath("cache")));
        for (const char *folder : {"config", "data", "shared", "cache", "Documents", "project"})
            QDir(home.path()).mkpath(QString::fromLatin1(folder));

        FrameFixture::SetUp();
        OptionFileName = platform::toCp1252(home.filePath("config/Quorvane.ini"));
        RegisterOptionFileHooks();
        RegisterDialogServices();
        RegisterDialogCommands(*App);
        RegisterShellDialogs(*App);
        RegisterProjectCommands(*App);
        RegisterToolCommands(*App);

        SetFileDialogHandler([this](const FileDialogRequest &) {
            ++filePickers;
            return QStringList();
        });
        // Nothing can be opened here: a button that hands something to the desktop has to say so.
        platform::setShellOpener([](const QString &) { return false; });
        freshState();
    }

    // The files and options every dialog starts from; a press may have changed them.
    void freshState()
    {
        ProjectFolderPath = platform::FilePath::fromQString(home.filePath("project"));
        LastDialogFolder = ProjectFolderPath;
        // Something in every list, so that the buttons acting on lines have lines to act on.
        for (const char *name :
             {"project/hit.txt", "project/Model_dfd.xml", "project/nested/Deep_dfd.xml", "project/Shop/Shop.PJ"}) {
            QDir().mkpath(QFileInfo(home.filePath(QString::fromLatin1(name))).path());
            QFile file(home.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("first line\nsecond line\n");
        }
        AppOptions.reset();
        AppOptionsRecType &o = CreateAppOptions();
        SetFactoryDefaults();
        // No program folder below the build is touched: relocations and samples find nothing.
        for (std::string *folder : RelocatableFolderOptions(o))
            folder->clear();
        o.NumReopenProjects = 1;
        o.ReopenProjects[0] = platform::toCp1252(home.filePath("project/Shop/Shop.PJ"));
        o.GuideDocuments = platform::toCp1252(home.filePath("project/hit.txt"));
        o.GlobalFolderList = ProjectFolderPath.recorded().value_or(std::string());
        o.GlobalFindText = "line";
        // The search must find something: a search of nothing ends before a fast machine looks,
        // and the window would look the same as before.
        o.GlobalFilter = "*.TXT";
        o.GlobalSearchResults = platform::toCp1252(home.filePath("project/hit.txt")) + " (2): second line";
        // Several dialogs read the option file again; it holds the same.
        ASSERT_TRUE(WriteOptions());
    }

    void TearDown() override
    {
        SetFileDialogHandler(nullptr);
        platform::setShellOpener(nullptr);
        ClosePleaseWait();
        ResetRuntimeDialogOptions();
        DialogHooks = DialogServices{};
        OptionFileHooks = {};
        OptionFileName.clear();
        ProjectFolderPath = {};
        LastDialogFolder = {};
        AppOptions.reset();
        FrameFixture::TearDown();
        for (const auto &[name, value] : kept) {
            if (wasSet[name])
                qputenv(name.c_str(), value);
            else
                qunsetenv(name.c_str());
        }
    }

    // Hands the next modal window other than `outer` to `act`, once.
    void onModal(QWidget *outer, std::function<void(QWidget *)> act)
    {
        auto *timer = new QTimer(qApp);
        timer->setInterval(5);
        auto waited = std::make_shared<QElapsedTimer>();
        waited->start();
        QObject::connect(timer, &QTimer::timeout, timer, [timer, outer, act, waited] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || modal == outer) {
                // A window that never turns modal would leave the walk waiting for ever; a busy
                // machine may take a few seconds to bring one up.
                if (waited->elapsed() > 15000) {
                    ADD_FAILURE() << "no modal dialog came up";
                    timer->stop();
                    timer->deleteLater();
                    for (QWidget *w : QApplication::topLevelWidgets())
                        if (qobject_cast<QDialog *>(w) && w->isVisible())
                            closeIfOpen(w);
                }
                return;
            }
            timer->stop();
            timer->deleteLater();
            act(modal);
        });
        timer->start();
    }

    // Brings the dialog up and hands it to `act`; afterwards anything still open is closed.
    void bringUp(const DialogMaker &maker, const std::function<void(QWidget *)> &act)
    {
        closer.armed = false;
        freshState();
        if (maker.run) {
            bool acted = false;
            const auto walkIt = [&](QWidget *modal) {
                acted = true;
                closer.walked = modal;
                closer.armed = true;
                selectFirstLines(modal);
                act(modal);
                closeIfOpen(closer.walked);
            };
            if (maker.via) {
                // Reached through a button of the first dialog; that one is closed afterwards.
                onModal(nullptr, [&](QWidget *outer) {
                    onModal(outer, walkIt);
                    if (auto *button = outer->findChild<QAbstractButton *>(QString::fromLatin1(maker.via)))
                        button->click();
                    closeIfOpen(outer);
                });
            } else {
                onModal(nullptr, walkIt);
            }
            maker.run();
            closer.armed = false;
            if (!acted)
                ADD_FAILURE() << maker.name << ": no modal dialog was shown";
        } else {
            QWidget *w = maker.make();
            ASSERT_NE(w, nullptr) << maker.name;
            selectFirstLines(w);
            QPointer<QWidget> guard(w);
            closer.walked = w;
            closer.armed = true;
            act(w);
            closer.armed = false;
            if (guard) {
                if (maker.dispose)
                    maker.dispose(guard);
                else
                    delete guard.data();
            }
        }
        QCoreApplication::processEvents();
    }

    // Does action `index` on a fresh dialog and tells what came of it.
    Effects press(const DialogMaker &maker, int index, QString &caption, bool &mustAct)
    {
        Effects effects;
        bringUp(maker, [&](QWidget *dialog) {
            const QList<UserAction> actions = reachableActions(dialog);
            if (index >= actions.size()) {
                ADD_FAILURE() << maker.name << ": the controls differ between two fresh dialogs";
                return;
            }
            caption = actions[index].caption;
            mustAct = actions[index].mustAct;
            const QString before = snapshot(dialog);
            const std::size_t boxesBefore = boxes->seen.size();
            const int picked = filePickers, nested = closer.closed;
            QPointer<QWidget> guard(dialog);
            actions[index].fire();
            QCoreApplication::processEvents();
            // An action may answer from a worker thread (Global Search's Search): on a busy machine
            // give it a moment before calling it silent.
            QElapsedTimer waited;
            waited.start();
            while (mustAct && guard && guard->isVisible() && snapshot(guard) == before
                   && boxes->seen.size() == boxesBefore && filePickers == picked && closer.closed == nested
                   && waited.elapsed() < 10000) {
                QThread::msleep(10);
                QCoreApplication::processEvents();
            }
            effects.boxes = int(boxes->seen.size() - boxesBefore);
            effects.filePickers = filePickers - picked;
            effects.nestedModals = closer.closed - nested;
            effects.closed = !guard || !guard->isVisible();
            effects.changed = guard && snapshot(guard) != before;
        });
        return effects;
    }

    void walk(const DialogMaker &maker)
    {
        SCOPED_TRACE(maker.name);
        int count = 0;
        bringUp(maker, [&](QWidget *dialog) { count = int(reachableActions(dialog).size()); });
        for (int i = 0; i < count; ++i) {
            QString caption;
            bool mustAct = false;
            const Effects effects = press(maker, i, caption, mustAct);
            if (mustAct && !effects.any())
                silent << QStringLiteral("%1: %2").arg(QString::fromLatin1(maker.name), caption);
        }
    }

    QTemporaryDir home;
    std::map<std::string, QByteArray> kept;
    std::map<std::string, bool> wasSet;
    ModalCloser closer;
    std::unique_ptr<apptest::BoxRecorder> boxes = std::make_unique<apptest::BoxRecorder>();
    int filePickers = 0;
    QStringList silent;
};

// A diagram document of the base kind for the properties dialogs and the Icon Manager.
class WalkDiagramDoc : public TMultiDoc {
public:
    WalkDiagramDoc() : TMultiDoc("MDFD") { IMultiDoc(); }
};

// A properties dialog on a fresh shape of `type`, through its properties command.
template <class Dialog>
std::function<void()> propertiesDialog(WalkDiagramDoc &doc, std::int16_t type)
{
    return [&doc, type] {
        RegisterShapeParts();
        std::unique_ptr<TDgmShape> made = MakeShapeOfType(type, SRect{20, 20, 120, 60});
        TDgmShape *shape = made.get();
        doc.AddShapeToDiagram(made, true);
        shape->fFirstTime = false;
        TAttrCmd command(kPropertiesCommand, nullptr, &doc);
        command.fShape = shape;
        CurrentAttrCmd = &command;
        Dialog *dlg = nullptr;
        CreateDialogForm(dlg, FrameForm);
        dlg->exec();
        delete dlg;
        CurrentAttrCmd = nullptr;
    };
}

// A modal dialog made straight from its class, as the callers that have no command of their own do.
template <class Dialog>
std::function<void()> execDialog(std::function<void(Dialog *)> init = {})
{
    return [init] {
        Dialog *dlg = nullptr;
        CreateDialogForm(dlg, FrameForm);
        if (init)
            init(dlg);
        dlg->exec();
        delete dlg;
    };
}

TEST_F(DialogWalk, EveryButtonOfEveryDialogCanBePressed)
{
    apptest::RecordingDocument code("CODE", &log);
    code.IDocument();
    code.fFilename = platform::FilePath::fromQString(home.filePath("project/a.cpp"));
    apptest::RecordingDocument notes("MDFD", &log);
    notes.IDocument();
    QTextEdit editor;
    const std::string hitFile = platform::toCp1252(home.filePath("project/hit.txt"));
    WalkDiagramDoc diagram;
    diagram.fFilename = platform::FilePath::fromQString(home.filePath("project/Walk.dfd"));
    // Caption defaults of the user's own, which a fresh caption does not have yet: Restore
    // Defaults then has something to restore.
    diagram.DefaultCaptionFont = "Arial";
    diagram.DefaultCaptionSize = 14;
    diagram.DefaultCaptionJustification = -2;
    diagram.DefaultCaptionNoteStyle = 1;

    const std::vector<DialogMaker> makers = {
        // Application dialogs.
        {"Style", execDialog<TChooseStyleDlg>(), {}, {}},
        {"Contents Filter", [] { AskContentsFilter(); }, {}, {}},
        {"Document Names",
         [] {
             TDocumentDlg::Names names{};
             AskDocumentNames(names);
         },
         {},
         {}},
        {"Dictionary Type", [] { AskDictionaryType(105); }, {}, {}},
        {"Entry Types",
         [] {
             std::uint32_t mask = 1;
             AskEntryTypes(mask);
         },
         {},
         {}},
        {"Scope", [] { AskScope(190); }, {}, {}},
        {"Default Font",
         [] {
             std::int16_t size = 10;
             std::string name = "Arial";
             AskDefaultFont(size, name);
         },
         {},
         {}},
        {"Code Font",
         [] {
             std::int16_t size = 10;
             std::string name = "Courier New";
             AskProportionalFont(size, name);
         },
         {},
         {}},
        {"Font Substitutions", [] { App->DoMenuCommand(cmdFontSubstitutions); }, {}, {}},
        {"Notes Panel", [] { AskNotesPanelPreferences(CreateAppOptions()); }, {}, {}},
        {"Diagram Range", [] { AskDiagramRange(190); }, {}, {}},
        {"List To Disk",
         [] {
             bool unused = false;
             AskListToDiskOption(190, unused);
         },
         {},
         {}},
        {"Table Range", [] { AskTableRange(190); }, {}, {}},
        {"Select Browser", [] { AskToConfigureBrowserDialog(); }, {}, {}},
        {"About", [] { App->DoMenuCommand(cmdAbout); }, {}, {}},
        {"Notes", [&notes] { ShowChangeNotes(notes); }, {}, {}},
        {"Document From XML", execDialog<TDocumentFromXMLDlg>([](TDocumentFromXMLDlg *d) { d->Init(); }), {}, {}},
        {"Global Search",
         {},
         [] {
             auto *w = new TGlobalSearchDlg(FrameForm);
             w->Init();
             w->show();
             return static_cast<QWidget *>(w);
         },
         {}},
        {"Documents and Guides", [] { ShowDocumentsAndGuides(); }, {}, {}},
        {"Paper Size", [] { App->DoMenuCommand(cmdPaperSize); }, {}, {}},
        {"Preferences", [] { App->DoMenuCommand(cmdPreferences); }, {}, {}},
        {"Print Project", [] { App->DoMenuCommand(cmdPrintProject); }, {}, {}},
        {"Relocate Folders from Preferences", [] { App->DoMenuCommand(cmdPreferences); }, {}, {}, "RelocateFoldersBtn"},
        {"Document Names from New Project", [] { App->DoMenuCommand(cmdNewProject); }, {}, {}, "MoreDFD"},
        {"Font from Style", execDialog<TChooseStyleDlg>(), {}, {}, "FontBtn"},
        // PERT schedule dialogs.
        {"Holidays & Vacations",
         [] {
             std::string schedule = "TRUE=2030-01-01|Ann=2030-02-01";
             EditPertSchedule(schedule);
         },
         {},
         {}},
        {"Pick Holidays", execDialog<TPickHolidaysDlg>(), {}, {}},
        {"Date Range", execDialog<TDateRangeDlg>(), {}, {}},
        {"Master Calendar",
         [] {
             TMasterCalendarDlg calendar(LoadPertSchedule("TRUE=|Ann="), {}, QDate::currentDate(), FrameForm);
             calendar.exec();
         },
         {},
         {}},
        {"Relocate Folders", execDialog<TRelocateFoldersDlg>([](TRelocateFoldersDlg *d) { d->InitDirect(); }), {}, {}},
        {"Text Hit",
         {},
         [hitFile] {
             auto *w = new TTextHitViewer(FrameForm);
             w->ShowFileAtLine(platform::FilePath::fromFileSystem(hitFile), 2);
             return static_cast<QWidget *>(w);
         },
         [](QWidget *w) { w->close(); }},
        {"Tools", [] { App->DoMenuCommand(cmdToolsDialog); }, {}, {}},
        {"Load Tools", execDialog<TLoadToolsDlg>(), {}, {}},
        {"User Name", [] { ShowUserNameDialog(); }, {}, {}},
        {"User List",
         execDialog<TUserNameListDlg>([](TUserNameListDlg *d) {
             d->ListBox->addItems({QStringLiteral("ann"), QStringLiteral("bob")});
             d->ListBox->setCurrentRow(0);
         }),
         {},
         {}},
        {"Welcome",
         {},
         [] {
             auto *w = new TWelcomeForm(FrameForm);
             w->show();
             return static_cast<QWidget *>(w);
         },
         {}},
        // Project dialogs.
        {"New Project", [] { App->DoMenuCommand(cmdNewProject); }, {}, {}},
        {"Open Project", [] { App->DoMenuCommand(cmdOpenProject); }, {}, {}},
        {"Add Sample Projects", execDialog<TAddSampleProjectsDlg>(), {}, {}},
        // Runtime dialogs.
        {"Color", execDialog<TColorPaletteDlg>(), {}, {}},
        {"Date",
         [] {
             QDateTime date = QDateTime::currentDateTime();
             PickDate(2020, 10, date);
         },
         {},
         {}},
        {"Document Template",
         execDialog<TDefaultsDlg>([](TDefaultsDlg *d) {
             d->ListBox->addItems({QStringLiteral("One"), QStringLiteral("Two")});
             d->ListBox->setCurrentRow(0);
         }),
         {},
         {}},
        {"Dialog Controls", execDialog<TDialogCtrlsDlg>(), {}, {}},
        {"File Name", [] { AskFileName(platform::FilePath::fromFileSystem("report.txt")); }, {}, {}},
        {"Code File", [] { ChooseCodeDocument(); }, {}, {}},
        {"Please Wait",
         {},
         [] {
             TProgressDlg *w = ShowPleaseWait();
             w->SetCancellable(true);
             return static_cast<QWidget *>(w);
         },
         [](QWidget *) { ClosePleaseWait(); }},
        {"Insert Tag", [&editor] { ShowInsertTagDialog(&editor); }, {}, {}},
        // Diagram dialogs.
        {"Caption Properties", propertiesDialog<TCaptionAttributes>(diagram, kCaptionType), {}, {}},
        {"Couple Properties", propertiesDialog<TCoupleAttributes>(diagram, kCoupleType), {}, {}},
        {"Module Properties", propertiesDialog<TSimpleModuleAttributes>(diagram, kSimpleModuleType), {}, {}},
        {"Subdiagram Properties", propertiesDialog<TSubdiagramAttributes>(diagram, kPageShapeType), {}, {}},
        {"Path Properties", propertiesDialog<TPathAttributes>(diagram, kPathType), {}, {}},
        {"Shape Properties", propertiesDialog<TShapePropertyDlg>(diagram, kLineSegmentType), {}, {}},
        {"Icon Manager", [&diagram] { ManageIcons(diagram); }, {}, {}},
        {"Organizer Properties",
         [] {
             RegisterShapeParts();
             RegisterScreenWidgets();
             BuildShapePrototypes();
             TScreenDoc screen;
             screen.IScreenDoc(kScreenDocumentKind);
             std::unique_ptr<TScreenView> screenView = screen.MakeView();
             screen.SetPageCount(2, 2);
             std::unique_ptr<TDgmShape> made = MakeShapeOfType(kTableType, SRect{20, 20, 220, 160});
             auto *organizer = static_cast<TTable *>(made.get());
             organizer->fFieldList = "Name;Name;10;the name|Size;Size;4;the size";
             screen.AddShapeToDiagram(made, true);
             organizer->fFirstTime = false;
             TScreenAttrCmd command(*screenView);
             command.fShape = organizer;
             TOrganizerProperty *dlg = nullptr;
             CreateDialogForm(dlg, FrameForm, command);
             dlg->exec();
             delete dlg;
         },
         {},
         {}},
    };
    for (const DialogMaker &maker : makers)
        walk(maker);
    EXPECT_TRUE(silent.isEmpty()) << "buttons that do nothing visible:\n"
                                  << silent.join(QLatin1Char('\n')).toStdString();
}

} // namespace
