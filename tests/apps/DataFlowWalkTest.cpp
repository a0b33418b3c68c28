// A new user's walk through the wired program with a process model: a dictionary open, a data flow
// diagram of two levels made and saved through the menus, verified and balanced from the Report
// menu, reported to HTML with the sample scripts that ship with the program, and a requirement
// document reported through its matrix.

#include "apps/FirstStartQuestions.h"
#include "apps/WiredProgram.h"
#include "apps/TemporaryProgramHome.h"
#include "support/ProgramStarts.h"
#include "support/TestSupport.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TDocumentWindow.h"
#include "app/core/TFrameForm.h"
#include "app/documents/DocumentSlots.h"
#include "app/core/TEditForm.h"
#include "app/options/AppOptions.h"
#include "dictionary/DictionaryFormApi.h"
#include "dictionary/form/EntryFormCommands.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"
#include "platform/LocalPath.h"
#include "runtime/files/Folders.h"
#include "quorvane/wiring/ProgramWiring.h"
#include "requirements/matrix/TMatrixForm.h"
#include "requirements/document/TRqtDoc.h"
#include "runtime/records/IDList.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/PointList.h"
#include "runtime/dialogs/FilePickers.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/lines/LineGeometry.h"
#include "shapes/nodes/TNode.h"
#include "shapes/structured/TFlow.h"
#include "shapes/structured/TProcessShape.h"
#include "statemodel/document/TSTDDoc.h"
#include "statemodel/window/TSTDForm.h"
#include "structured/dfd/TDFDDoc.h"

#include <QPushButton>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QPushButton>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>
#include <QToolTip>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace apptest;

namespace dataflowwalktest {

class Walk {
public:
    Walk()
    {
        frame = StartWiredProgram();
        QDir().mkpath(home.filePath("work"));
        ProjectFolderPath = platform::FilePath::fromQString(home.filePath("work"));
    }
    ~Walk()
    {
        SetFileDialogHandler(nullptr);
        for (QMdiSubWindow *sub : frame->MdiArea()->subWindowList()) {
            if (auto *window = qobject_cast<TDocumentWindow *>(sub->widget()))
                if (TDocument *document = window->Document())
                    document->fChangeCount = 0;
            delete sub;
        }
        frame.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ResetDocumentSlots();
        ResetFramework();
        AppOptions.reset();
        ProjectFolderPath = {};
    }

    // Runs `action` with every modal dialog it opens answered by `answer` (OK by default).
    void withDialogs(const std::function<void()> &action, std::function<void(QDialog &)> answer = {})
    {
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&answer] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                if (answer)
                    answer(*dialog);
                else
                    dialog->accept();
            }
        });
        closer.start(5);
        action();
    }

    // The menu item at a path of captions, as the user opens the menus.
    QAction *item(const QStringList &path) const { return MenuItemAtPath(*frame, path); }

    // Chooses the item and completes the command it posted, as the click's release does.
    void choose(const QStringList &path, std::function<void(QDialog &)> answer = {})
    {
        QAction *action = item(path);
        ASSERT_NE(action, nullptr) << path.join(" > ").toStdString();
        ASSERT_TRUE(action->isEnabled()) << path.join(" > ").toStdString() << ": " << action->statusTip().toStdString();
        withDialogs(
            [&] {
                action->trigger();
                if (App)
                    App->CompleteCommand(SPoint{});
            },
            std::move(answer));
    }

    QString work(const QString &name) const { return home.filePath("work/" + name); }

    TDocument *activeDocument() const
    {
        auto *window = qobject_cast<TDocumentWindow *>(frame->ActiveDocumentWindow());
        return window ? window->Document() : nullptr;
    }

    // File > New Document > Dictionary, with two entries, saved as Shop.DD.
    TDataDoc *newDictionary()
    {
        frame->NewChild("NewDDCmd");
        TDataDoc *dictionary = CurrentDictionary();
        if (!dictionary)
            return nullptr;
        dictionary->fState.EntryNameDialogOnNew = false;
        for (const auto &[name, definition] :
             std::vector<std::pair<const char *, const char *>>{{"orders", "What a customer asks for."},
                                                                {"receipt", "What the customer gets back."},
                                                                {"Customer", "Who buys."},
                                                                {"TakeOrders", "Takes the customer's orders."}}) {
            DoEntryCommand(*dictionary, kEntryNewCommand);
            dictionary->FormApi()->SetNameText(name);
            dictionary->FormApi()->SetEntryFormTexts(EntryFormTexts{"", "", definition});
            dictionary->EntryEditPending = true;
            DoEntryCommand(*dictionary, kEntrySaveCommand);
        }
        dictionary->SaveAsFile(platform::FilePath::fromQString(work("Shop.DD")), false);
        return dictionary;
    }

    // File > New Document > Process Model (Diagram Parameters answered OK): a context diagram whose
    // process explodes into a child diagram, with two flows between it and an external entity.
    TDFDDoc *newProcessModel()
    {
        withDialogs([this] { frame->NewChild("NewDFDCmd"); });
        auto *doc = dynamic_cast<TDFDDoc *>(activeDocument());
        if (!doc)
            return nullptr;
        top = doc->CurrentLevel;
        doc->UsedDiagram(top)->DiagramTitle = "Shop Context";
        TDgmShape *customer = add(*doc, kExtEntityType, "Customer", {80, 160});
        process = static_cast<TProcessShape *>(add(*doc, kProcessType, "TakeOrders", {320, 160}));
        process->fNumber = 0;
        join(*doc, customer, process, "orders", {116, 150}, {284, 150});
        join(*doc, process, customer, "receipt", {284, 175}, {116, 175});
        child = doc->AddDiagram(top, "TakeOrders", 1);
        process->fExplosionType = kDFDExplosion;
        process->fChildDgm = child;
        doc->SetCurrentLevel(top);
        return doc;
    }

    static TDgmShape *add(TMultiDoc &doc, std::int16_t type, const std::string &name, SPoint centre)
    {
        std::unique_ptr<TDgmShape> shape = CloneShapeOfType(type);
        shape->SetEntryName(name);
        shape->SetDisplayName(name);
        shape->fPos = centre;
        shape->SetExtentRect(36, 36);
        TDgmShape *raw = shape.get();
        return doc.AddShapeToDiagram(shape, true) ? raw : nullptr;
    }

    static TFlow *join(TMultiDoc &doc, TDgmShape *from, TDgmShape *to, const std::string &name, SPoint a, SPoint b)
    {
        auto *flow = static_cast<TFlow *>(add(doc, kFlowType, name, a));
        flow->fPointlst = NewPointlstPair(a, b);
        flow->fNode1ID = from ? from->fIdentifier : 0;
        flow->fNode2ID = to ? to->fIdentifier : 0;
        flow->fNode1Head = kHeadNone;
        flow->fNode2Head = kHeadSingleArrow;
        flow->fDisplayedFlow = name;
        flow->fVisibleName = true;
        if (from)
            AddToIDlst(static_cast<TNode *>(from)->fLinelst, flow->fIdentifier, true);
        if (to)
            AddToIDlst(static_cast<TNode *>(to)->fLinelst, flow->fIdentifier, true);
        flow->CalcExtent();
        return flow;
    }

    // The text of the report window the last report wrote into.
    QString reportText() const
    {
        QString text;
        for (QMdiSubWindow *sub : frame->MdiArea()->subWindowList())
            if (auto *editor = qobject_cast<TEditForm *>(sub->widget()))
                text += editor->Memo->toPlainText() + QLatin1Char('\n');
        return text;
    }

    TemporaryProgramHome home; // first: set up before, and set back after, all the rest
    std::unique_ptr<TFrameForm> frame;
    std::int16_t top = 0, child = 0;
    TProcessShape *process = nullptr;
};

// Saves the active document through File > Save, answering its Save As with `path`; the name the
// dialog proposed is returned.
QString saveThroughMenu(Walk &walk, const QString &path)
{
    QString proposed;
    SetFileDialogHandler([&](const FileDialogRequest &request) {
        proposed = request.fileName;
        return QStringList{path};
    });
    QAction *save = walk.item({"File", "Save"});
    EXPECT_TRUE(save && save->isEnabled());
    if (save && save->isEnabled())
        save->trigger();
    SetFileDialogHandler(nullptr);
    return proposed;
}

// Every link and picture of an HTML file resolves: "#name" to an anchor of the file, a file name
// to a file of its folder (and its anchor), a picture to a picture that reads, a map to its map.
QStringList unresolved(const QString &htmlPath)
{
    QStringList problems;
    QFile file(htmlPath);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("missing ") + htmlPath};
    const QString html = QString::fromLatin1(file.readAll());
    QSet<QString> anchors, maps;
    for (const QRegularExpressionMatch &m :
         QRegularExpression(QStringLiteral("<a\\s[^>]*name=\"([^\"]*)\""), QRegularExpression::CaseInsensitiveOption)
             .globalMatch(html))
        anchors.insert(m.captured(1));
    for (const QRegularExpressionMatch &m : QRegularExpression(QStringLiteral("\\sid=\"([^\"]*)\"")).globalMatch(html))
        anchors.insert(m.captured(1));
    for (const QRegularExpressionMatch &m :
         QRegularExpression(QStringLiteral("<map\\s[^>]*name=\"([^\"]*)\""), QRegularExpression::CaseInsensitiveOption)
             .globalMatch(html))
        maps.insert(m.captured(1));
    const QDir folder = QFileInfo(htmlPath).dir();
    for (const QRegularExpressionMatch &m : QRegularExpression(QStringLiteral("\\s(href|src|usemap)=\"([^\"]*)\""),
                                                               QRegularExpression::CaseInsensitiveOption)
                                                .globalMatch(html)) {
        const QString kind = m.captured(1).toLower();
        const QString target = m.captured(2);
        if (kind == QLatin1String("usemap")) {
            if (!target.startsWith(QLatin1Char('#')) || !maps.contains(target.mid(1)))
                problems << QStringLiteral("map ") + target;
            continue;
        }
        if (target.isEmpty()) {
            problems << QStringLiteral("an empty ") + kind;
            continue;
        }
        if (target.startsWith(QLatin1Char('#'))) {
            if (!anchors.contains(target.mid(1)))
                problems << QStringLiteral("anchor ") + target;
            continue;
        }
        const QString fileName = target.section(QLatin1Char('#'), 0, 0);
        if (!folder.exists(fileName)) {
            problems << QStringLiteral("file ") + target;
            continue;
        }
        if (kind == QLatin1String("src") && QImage(folder.filePath(fileName)).isNull())
            problems << QStringLiteral("picture that does not read ") + target;
    }
    return problems;
}

// The HTML report of the Report menu: the script `script` chosen in "Generate HTML Report", run
// into `folder` under the report name `name`.
void htmlReport(Walk &walk, const QString &script, const QString &name, const QString &folder)
{
    bool chosen = false;
    walk.choose({"Report", "Generate", "HTML Report..."}, [&](QDialog &dialog) {
        auto *list = dialog.findChild<QListWidget *>(QStringLiteral("ScriptListBox"));
        if (!list || chosen) {
            dialog.reject();
            return;
        }
        chosen = true;
        const QList<QListWidgetItem *> items = list->findItems(script, Qt::MatchExactly);
        if (items.isEmpty()) {
            ADD_FAILURE() << "the script list lacks " << script.toStdString();
            dialog.reject();
            return;
        }
        list->setCurrentItem(items.first());
        const QList<QLineEdit *> edits = dialog.findChildren<QLineEdit *>();
        // Report Name and Report Folder are the first two edits of the dialog's Report group.
        if (edits.size() >= 2) {
            edits[0]->setText(name);
            edits[1]->setText(folder);
        }
        auto *buttons = dialog.findChild<QDialogButtonBox *>();
        ASSERT_NE(buttons, nullptr);
        buttons->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_TRUE(chosen) << "Generate HTML Report was shown";
}

} // namespace dataflowwalktest

using namespace dataflowwalktest;

// A data flow diagram made while the dictionary is open is listed in it when first saved, and
// then verifies and balances through the Report menu; without the listing the items are grey and
// say what to do.
TEST(DataFlowWalk, ANewDiagramIsVerifiedAndBalancedThroughTheMenu)
{
    Walk walk;
    BoxRecorder boxes;
    TDFDDoc *doc = walk.newProcessModel();
    ASSERT_NE(doc, nullptr);

    // No dictionary yet: the grey item says why, and pointing at it shows that.
    QAction *verify = walk.item({"Report", "Verify", "Diagram..."});
    ASSERT_NE(verify, nullptr);
    EXPECT_FALSE(verify->isEnabled());
    EXPECT_TRUE(verify->statusTip().contains("dictionary")) << verify->statusTip().toStdString();
    QMenu *verifyMenu = qobject_cast<QMenu *>(verify->parent());
    ASSERT_NE(verifyMenu, nullptr);
    verifyMenu->popup(QPoint(10, 10));
    QCoreApplication::processEvents();
    const QPoint inside = verifyMenu->actionGeometry(verify).center();
    QHelpEvent pointing(QEvent::ToolTip, inside, verifyMenu->mapToGlobal(inside));
    QCoreApplication::sendEvent(verifyMenu, &pointing);
    EXPECT_EQ(QToolTip::text(), verify->statusTip());
    verifyMenu->hide();

    ASSERT_NE(walk.newDictionary(), nullptr);
    walk.frame->MdiArea()->setActiveSubWindow(walk.frame->MdiArea()->subWindowList().first());
    ASSERT_EQ(walk.activeDocument(), doc);
    EXPECT_FALSE(walk.item({"Report", "Verify", "Balance Diagram..."})->isEnabled());
    EXPECT_TRUE(walk.item({"Report", "Verify", "Balance Diagram..."})->statusTip().contains("save the diagram"));

    // The first save proposes the diagram's title and offers to list it in the dictionary.
    boxes.seen.clear();
    const QString proposed = saveThroughMenu(walk, walk.work("Shop.DFD"));
    EXPECT_EQ(proposed, QStringLiteral("Shop Context.DFD"));
    ASSERT_TRUE(QFile::exists(walk.work("Shop.DFD")));
    bool offered = false;
    for (const BoxRequest &box : boxes.seen)
        offered = offered || box.text.find("reference this new document") != std::string::npos;
    EXPECT_TRUE(offered);

    walk.choose({"Report", "Verify", "Diagram..."});
    const QString verified = walk.reportText();
    EXPECT_TRUE(verified.contains("VERIFY REPORT: Shop.DFD")) << verified.toStdString();
    EXPECT_TRUE(verified.contains("VERIFY REPORT COMPLETE")) << verified.toStdString();

    // The report's window came to the front; the user goes back to the diagram's child.
    for (QMdiSubWindow *sub : walk.frame->MdiArea()->subWindowList())
        if (auto *window = qobject_cast<TDocumentWindow *>(sub->widget()); window && window->Document() == doc)
            walk.frame->MdiArea()->setActiveSubWindow(sub);
    ASSERT_EQ(walk.activeDocument(), doc);
    doc->SetCurrentLevel(walk.child);
    walk.choose({"Report", "Verify", "Balance Diagram..."});
    const QString balanced = walk.reportText();
    EXPECT_TRUE(balanced.contains("BEGIN BALANCE: ")) << balanced.toStdString();
    EXPECT_TRUE(balanced.contains("orders")) << "the child lacks the parent's flows: " << balanced.toStdString();
}

// Option > Parent Attachments brings the parent process's flows down as stubs that each have a
// place of their own: no stub's line or name lies over another's.
TEST(DataFlowWalk, ParentAttachmentsPlacesEachStubApart)
{
    Walk walk;
    BoxRecorder boxes;
    TDFDDoc *doc = walk.newProcessModel();
    ASSERT_NE(doc, nullptr);
    doc->SetCurrentLevel(walk.child);
    walk.choose({"Option", "Parent Attachments"});
    std::vector<TFlow *> stubs;
    for (const std::unique_ptr<TDgmShape> &shape : doc->CurrentShapeList()->Shapes())
        if (auto *flow = dynamic_cast<TFlow *>(shape.get()))
            stubs.push_back(flow);
    ASSERT_EQ(stubs.size(), 2u);
    const auto extent = [](const TFlow *flow) {
        SRect r = flow->fTextRect;
        for (const SPoint p : flow->Points()) {
            r.Left = std::min(r.Left, p.X);
            r.Right = std::max(r.Right, p.X);
            r.Top = std::min(r.Top, p.Y);
            r.Bottom = std::max(r.Bottom, p.Y);
        }
        return r;
    };
    // No name lies on a stub's line, its own or another's.
    for (const TFlow *named : stubs)
        for (const TFlow *line : stubs) {
            const std::vector<SPoint> points = line->Points();
            ASSERT_EQ(points.size(), 2u);
            const SRect &r = named->fTextRect;
            const bool crosses = points[0].Y >= r.Top && points[0].Y <= r.Bottom
                                 && std::max(points[0].X, points[1].X) >= r.Left
                                 && std::min(points[0].X, points[1].X) <= r.Right;
            EXPECT_FALSE(crosses) << named->EntryName() << "'s name on " << line->EntryName() << "'s line";
        }
    const SRect a = extent(stubs[0]), b = extent(stubs[1]);
    const bool apart = a.Bottom < b.Top || b.Bottom < a.Top || a.Right < b.Left || b.Right < a.Left;
    EXPECT_TRUE(apart) << a.Left << "," << a.Top << "," << a.Right << "," << a.Bottom << " and " << b.Left << ","
                       << b.Top << "," << b.Right << "," << b.Bottom;
}

// The sample report scripts lie in the program's "HTML Scripts" folder; each runs over a sample
// project from the menu that offers it, and every link and picture of what it writes resolves.
TEST(DataFlowWalk, TheSampleReportScriptsRunAndTheirLinksResolve)
{
    const QDir installed(QStringLiteral(QV_SAMPLE_SCRIPT_DIR));
    const QStringList scripts = installed.entryList({QStringLiteral("*.HS")}, QDir::Files);
    for (const char *name : {"Dictionary Report.HS", "Diagram Report.HS", "RqtMatrix-Requirement Grid.HS"})
        ASSERT_TRUE(scripts.contains(QString::fromLatin1(name))) << name << " in " << QV_SAMPLE_SCRIPT_DIR;

    Walk walk;
    BoxRecorder boxes;
    // The installation's scripts, in the script folder the options name (a first start made it in
    // the user's documents and copied in what lay beside the program then).
    const QString scriptFolder = platform::localPath(ExpandFolderMacros(Options().ScriptPath).toQString());
    ASSERT_TRUE(QDir().mkpath(scriptFolder)) << scriptFolder.toStdString();
    for (const QString &script : scripts) {
        QFile::remove(scriptFolder + "/" + script);
        ASSERT_TRUE(QFile::copy(installed.filePath(script), scriptFolder + "/" + script));
    }
    AppOptionsRecType &o = Options();
    o.ShowReport = false;
    o.HTMLforDFD = o.HTMLforDD = o.HTMLforRqt = true;
    o.ImageFormat = 3;

    TDFDDoc *doc = walk.newProcessModel();
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(walk.newDictionary(), nullptr);
    walk.frame->MdiArea()->setActiveSubWindow(walk.frame->MdiArea()->subWindowList().first());
    saveThroughMenu(walk, walk.work("Shop.DFD"));

    const struct {
        const char *script;
        const char *name;
        const char *mustHave;
    } runs[] = {{"Dictionary Report", "Entries", "<a name=\"entry"},
                {"Diagram Report", "Pictures", "<area shape=\"circle\""}};
    for (const auto &run : runs) {
        SCOPED_TRACE(run.script);
        const QString folder = walk.work(QStringLiteral("Report ") + QString::fromLatin1(run.name));
        htmlReport(walk, QString::fromLatin1(run.script), QString::fromLatin1(run.name), folder);
        const QString page = folder + "/" + QString::fromLatin1(run.name).toLower() + ".html";
        ASSERT_TRUE(QFile::exists(page)) << page.toStdString();
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray html = file.readAll();
        EXPECT_TRUE(html.contains(run.mustHave)) << html.toStdString();
        EXPECT_FALSE(html.contains("%%")) << html.toStdString();
        EXPECT_EQ(unresolved(page), QStringList{}) << html.toStdString();
    }

    // The requirement matrix's Report runs the "RqtMatrix-" script into "Matrix Report". The
    // matrix is off in a new installation, and the help says where to switch it on.
    EXPECT_FALSE(o.ShowRequirementMatrix);
    QFile help(QStringLiteral(QV_QUORVANE_DIR "/Quorvane.tbnl"));
    ASSERT_TRUE(help.open(QIODevice::ReadOnly));
    // Topic texts are kept as the hexadecimal of their UTF-16 (little-endian) characters.
    const QString said = QStringLiteral("under %B[Option > Preferences...], page Features");
    const QByteArray hex =
        QByteArray(reinterpret_cast<const char *>(said.utf16()), qsizetype(said.size()) * 2).toHex().toUpper();
    EXPECT_TRUE(help.readAll().contains(hex)) << "the help names the Preferences switch";
    o.ShowRequirementMatrix = true;
    App->SetVisibleFeatures();
    o.CustomHTMLBrowser = true;
    o.HTMLBrowser = "/bin/true";
    walk.frame->NewChild("NewRqtCmd");
    TRqtDoc *requirements = CurrentRqtDoc();
    ASSERT_NE(requirements, nullptr);
    requirements->fState.EntryNameDialogOnNew = false;
    for (const auto &[name, definition] : std::vector<std::pair<const char *, const char *>>{
             {"TakeOrdersQuickly",
              "#Details\rPriority: High\rStatus: Open\r##\r#Description\rAn order is taken at once.\r##\r"},
             {"SendReceipts", "#Details\rPriority: Low\r##\r"}}) {
        DoEntryCommand(*requirements, kEntryNewCommand);
        requirements->FormApi()->SetNameText(name);
        requirements->FormApi()->SetEntryFormDefinition(definition);
        requirements->EntryEditPending = true;
        DoEntryCommand(*requirements, kEntrySaveCommand);
    }
    requirements->SaveAsFile(platform::FilePath::fromQString(walk.work("Shop.RQT")), false);
    walk.choose({"Requirement", "Requirement Matrix"});
    TMatrixForm *matrix = nullptr;
    for (QWidget *widget : QApplication::allWidgets())
        if (auto *form = dynamic_cast<TMatrixForm *>(widget); form && form->isVisible())
            matrix = form;
    ASSERT_NE(matrix, nullptr);
    QString listed;
    // The report is shown in the chosen browser; the start is recorded rather than made.
    qvtest::RecordedProgramStarts started;
    walk.withDialogs([matrix] { matrix->ReportBtnClick(); },
                     [&listed](QDialog &dialog) {
                         if (auto *list = dialog.findChild<QListWidget *>())
                             for (int i = 0; i < list->count(); ++i)
                                 listed += list->item(i)->text() + QLatin1Char(';');
                         dialog.accept();
                     });
    EXPECT_EQ(listed, QStringLiteral("Requirement Grid;"));
    const QString page = walk.work("Matrix Report/requirement grid.html");
    ASSERT_TRUE(QFile::exists(page)) << page.toStdString();
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray html = file.readAll();
    EXPECT_TRUE(html.contains("TakeOrdersQuickly")) << html.toStdString();
    EXPECT_TRUE(html.contains("<th>Priority</th>")) << html.toStdString();
    EXPECT_EQ(unresolved(page), QStringList{}) << html.toStdString();
    const std::vector<qvtest::ProgramStart> starts = started.starts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].program, QStringLiteral("/bin/true"));
    EXPECT_TRUE(starts[0].arguments.contains(page)) << starts[0].describe();
}

// A new state model's table window comes to the front when it is made, not behind the diagram
// window it belongs to; Save As proposes the model's title.
TEST(DataFlowWalk, TheStateTableComesToTheFrontAndSaveAsProposesTheTitle)
{
    Walk walk;
    BoxRecorder boxes;
    walk.withDialogs([&walk] { walk.frame->NewChild("NewStateModelCmd"); });
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    const QList<QMdiSubWindow *> stacked = walk.frame->MdiArea()->subWindowList(QMdiArea::StackingOrder);
    ASSERT_EQ(stacked.size(), 2);
    EXPECT_EQ(QString::fromLatin1(stacked.last()->widget()->metaObject()->className()), QStringLiteral("TTableForm"));
    EXPECT_EQ(walk.frame->MdiArea()->activeSubWindow(), stacked.last());

    auto *window = qobject_cast<TDocumentWindow *>(stacked.first()->widget());
    ASSERT_NE(window, nullptr);
    auto *model = dynamic_cast<TMultiDoc *>(window->Document());
    ASSERT_NE(model, nullptr);
    model->UsedDiagram(model->CurrentLevel)->DiagramTitle = "Order States";
    QString proposed;
    SetFileDialogHandler([&](const FileDialogRequest &request) {
        proposed = request.fileName;
        return QStringList{};
    });
    model->SaveAs1Click(false);
    SetFileDialogHandler(nullptr);
    EXPECT_EQ(proposed, QStringLiteral("Order States.STD"));
}

// Closing a state model's table window puts only the table away while the diagram window is on
// screen; Document Defaults brings it back. When the table is the model's only window on screen,
// closing it closes the model, which asks first about unsaved changes: Cancel keeps both windows.
TEST(DataFlowWalk, ClosingTheStateTableLeavesTheDiagramOpenOrAsksFirst)
{
    Walk walk;
    BoxRecorder boxes;
    walk.withDialogs([&walk] { walk.frame->NewChild("NewStateModelCmd"); });
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    const QList<QMdiSubWindow *> made = walk.frame->MdiArea()->subWindowList(QMdiArea::CreationOrder);
    ASSERT_EQ(made.size(), 2);
    QPointer<QMdiSubWindow> diagram = made.first();
    QPointer<QMdiSubWindow> table = made.last();
    auto *form = qobject_cast<TSTDForm *>(diagram->widget());
    ASSERT_NE(form, nullptr);
    auto *model = dynamic_cast<TSTDDoc *>(form->Document());
    ASSERT_NE(model, nullptr);

    table->close();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    ASSERT_TRUE(diagram && table);
    EXPECT_TRUE(diagram->isVisible());
    EXPECT_FALSE(table->isVisible());
    EXPECT_EQ(form->Document(), model);
    EXPECT_EQ(boxes.seen.size(), 0u) << "nothing to ask about an unchanged model";
    form->ArrangeStateModelWindows();
    EXPECT_TRUE(table->isVisible()) << "the table comes back with the document's window layout";

    // The table alone on screen with a change in the model: closing it asks; Cancel keeps all.
    model->Rec.ShowDiagramTable = 2;
    form->ArrangeStateModelWindows();
    ASSERT_FALSE(diagram->isVisible());
    model->fChangeCount = 1;
    boxes.answers = {BoxAnswer::Cancel};
    table->close();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].kind, BoxKind::YesNoCancel);
    ASSERT_TRUE(diagram && table);
    EXPECT_TRUE(table->isVisible());
    EXPECT_EQ(form->Document(), model);
}
