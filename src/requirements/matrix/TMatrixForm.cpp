/*
 * Shows a requirement document's entries as a grid whose columns come from a chosen view and whose
 * rows are filtered by a chosen query. Init binds a document, loads the shared settings and
 * applies the last used view and query; ClearDocument unbinds it when the window closes. Rule
 * scripts run through a callback that refreshEnvironment installs, so the environment must be
 * refreshed before a query is applied. Later activations go through Reactivate and refreshEntries,
 * which judge changed entries again and apply the whole query only when its basis changed. fModel
 * holds the data, and UpdateView brings rows, widths and caption in line with it. Edits of the
 * settings file run from readForChange to WriteMatrix under one hold.
 */
#include "requirements/matrix/TMatrixForm.h"
#include "runtime/files/FolderOptions.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/options/AppOptions.h"
#include "app/services/AppHooks.h"
#include "app/services/ToolScriptServices.h"
#include "app/tools/ToolCommands.h"
#include "app/documents/DocumentSlots.h"
#include "app/core/ToolWindows.h"
#include "dictionary/form/DictionaryFormState.h"
#include "dictionary/form/EntryFormCommands.h"
#include "dictionary/model/TDDEntry.h"
#include "dicttools/window/TDictForm.h"
#include "platform/CodePage.h"
#include "app/documents/DocumentPaths.h"
#include "platform/LocalPath.h"
#include "requirements/matrix/MatrixDialogs.h"
#include "requirements/model/RequirementFieldText.h"
#include "requirements/document/TRqtDoc.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/TimeStamp.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr MessageNumber kUndefinedField = 2768;
constexpr MessageNumber kMissingScript = 2835;
constexpr MessageNumber kInvalidSyntax = 2762;
// Used for the grid's row height and also handed to HeaderClickColumn with the click's y position,
// so both uses change together.
constexpr int kRowHeight = 16;

// A QPointer turns null by itself when the form is destroyed, so MatrixForm() cannot hand out a
// dangling pointer.
QPointer<TMatrixForm> &theForm()
{
    static QPointer<TMatrixForm> form;
    return form;
}

// The text travels through the globals CustomMessage and LastError. LastError is set back to 0
// afterwards so that a later check does not take this message for a pending error.
void showCustom(const std::string &text)
{
    CustomMessage = text;
    LastError = kCustomMessage;
    ShowLastError();
    LastError = 0;
}

} // namespace

namespace rqtmatrix {

// The grid's rows and columns, read from the matrix model; one filler column more than the
// view shows.
class MatrixTableModel : public QAbstractTableModel {
public:
    // Keeps a reference to the form's MatrixModel, not a copy: changes there reach the grid once
    // Reset() is called.
    explicit MatrixTableModel(MatrixModel &model, QObject *parent) : QAbstractTableModel(parent), fModel(model) {}

    int rowCount(const QModelIndex &parent) const override
    {
        return parent.isValid() ? 0 : int(fModel.VisibleEntryIDs.size());
    }
    int columnCount(const QModelIndex &parent) const override
    {
        // The extra column is the filler at the right edge: three view columns give four here, and
        // index 3 is the filler. FitLastColumn sizes it.
        return parent.isValid() ? 0 : int(fModel.Columns.size()) + 1;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return platform::fromCp1252(fModel.Cell(index.row(), index.column()));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
            return {};
        // The filler has no entry in Columns, so it gets an empty header instead of an access past
        // the end.
        if (section < 0 || std::size_t(section) >= fModel.Columns.size())
            return QString();
        return platform::fromCp1252(fModel.Columns[std::size_t(section)].Header);
    }
    // The data has already changed when this is called, so nothing stands between begin and end.
    // The reset makes the view drop its current index, which is why UpdateView remembers the
    // selected entry first.
    void Reset()
    {
        beginResetModel();
        endResetModel();
    }

private:
    MatrixModel &fModel;
};

} // namespace rqtmatrix

// Null before a form is built and after it is destroyed, so callers have to check the result.
TMatrixForm *MatrixForm()
{
    return theForm().data();
}

TMatrixForm::TMatrixForm(QWidget *parent) : QWidget(parent)
{
    // Registers this instance as the one MatrixForm() returns; a form built later would take its
    // place.
    theForm() = this;
    setObjectName(QStringLiteral("TMatrixForm"));
    setWindowTitle(QStringLiteral("Requirement Matrix"));
    setMinimumSize(573, 302);
    resize(600, 380);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("View:"), this));
    fViewCombo = new QComboBox(this);
    fViewCombo->setObjectName(QStringLiteral("ViewComboBox"));
    fViewCombo->setMaxVisibleItems(30);
    fViewCombo->setMinimumContentsLength(12);
    top->addWidget(fViewCombo);
    fManageViewBtn = new QPushButton(QStringLiteral("Edit"), this);
    fManageViewBtn->setObjectName(QStringLiteral("ManageViewBtn"));
    top->addWidget(fManageViewBtn);
    top->addWidget(new QLabel(QStringLiteral("Query:"), this));
    fQueryCombo = new QComboBox(this);
    fQueryCombo->setObjectName(QStringLiteral("QueryComboBox"));
    fQueryCombo->setMaxVisibleItems(30);
    fQueryCombo->setMinimumContentsLength(12);
    top->addWidget(fQueryCombo);
    fManageQueryBtn = new QPushButton(QStringLiteral("Edit"), this);
    fManageQueryBtn->setObjectName(QStringLiteral("ManageQueryBtn"));
    top->addWidget(fManageQueryBtn);
    fNewBtn = new QPushButton(QStringLiteral("New"), this);
    fNewBtn->setObjectName(QStringLiteral("NewBtn"));
    top->addWidget(fNewBtn);
    fShowRqtBtn = new QToolButton(this);
    fShowRqtBtn->setObjectName(QStringLiteral("ShowRqtBtn"));
    fShowRqtBtn->setText(QStringLiteral(">"));
    fShowRqtBtn->setAutoRaise(true);
    fShowRqtBtn->setToolTip(QStringLiteral("Show requirement"));
    top->addWidget(fShowRqtBtn);
    top->addStretch();
    // The second row keeps the window within its smallest width.
    auto *second = new QHBoxLayout;
    fDefnCheck = new QCheckBox(QStringLiteral("Definition Dialog Based On View"), this);
    fDefnCheck->setObjectName(QStringLiteral("DefnDialogBasedOnViewCheckBox"));
    second->addWidget(fDefnCheck);
    second->addStretch();
    // Each tuple holds the address of a button member, so the loop can create the four buttons and
    // store them in their fields.
    for (auto [button, text, name] :
         {std::tuple{&fListBtn, "List", "ListBtn"}, std::tuple{&fImportBtn, "Import", "ImportBtn"},
          std::tuple{&fPrintBtn, "Print", "PrintBtn"}, std::tuple{&fReportBtn, "Report", "ReportBtn"}}) {
        *button = new QPushButton(QString::fromLatin1(text), this);
        (*button)->setObjectName(QString::fromLatin1(name));
        second->addWidget(*button);
    }

    // Looks twice a second for an open dictionary document while a query waits for one.
    // reportQueryRun starts it; SetQuery, Init and ClearDocument stop it.
    fDictionaryWait = new QTimer(this);
    fDictionaryWait->setInterval(500);
    connect(fDictionaryWait, &QTimer::timeout, this, [this] {
        // The document may have gone or the query been replaced since the last tick; the timer
        // then stops itself.
        if (!fRqtDoc || !fQueryWaits) {
            fDictionaryWait->stop();
            return;
        }
        // No dictionary yet: the timer keeps running and looks again at the next tick.
        if (!CurrentDictionaryDocument())
            return;
        fDictionaryWait->stop();
        fQueryWaits = false;
        const std::int32_t id = currentEntry();
        SetQuery(fModel.ActiveQueryID);
        UpdateView();
        SelectRowForEntryID(id);
    });

    fGrid = new QTableView(this);
    fGrid->setObjectName(QStringLiteral("StringGrid"));
    fTable = new rqtmatrix::MatrixTableModel(fModel, this);
    fGrid->setModel(fTable);
    fGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    fGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    fGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fGrid->verticalHeader()->hide();
    fGrid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    fGrid->verticalHeader()->setMinimumSectionSize(kRowHeight);
    // Qt's own header clicks stay off because sorting is worked out in HeaderReleased from the
    // mouse release that the event filter catches.
    fGrid->horizontalHeader()->setSectionsClickable(false);
    fGrid->horizontalHeader()->setHighlightSections(false);
    fGrid->horizontalHeader()->setStretchLastSection(false);
    fGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    fGrid->setWordWrap(false);
    // Three objects are watched because the events arrive at different places: header releases at
    // the header's viewport, cell clicks at the grid's viewport and key releases at the grid
    // itself.
    fGrid->horizontalHeader()->viewport()->installEventFilter(this);
    fGrid->viewport()->installEventFilter(this);
    fGrid->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(top);
    layout->addLayout(second);
    layout->addWidget(fGrid, 1);

    // The activated signal comes from a user's choice and not from setCurrentIndex, so
    // selectComboText can set a combo box without applying a view or query again.
    connect(fViewCombo, &QComboBox::activated, this, [this] { ViewComboBoxChange(); });
    connect(fQueryCombo, &QComboBox::activated, this, [this] { QueryComboBoxChange(); });
    connect(fManageViewBtn, &QPushButton::clicked, this, [this] { ManageViewBtnClick(); });
    connect(fManageQueryBtn, &QPushButton::clicked, this, [this] { ManageQueryBtnClick(); });
    connect(fNewBtn, &QPushButton::clicked, this, [this] { NewBtnClick(); });
    connect(fListBtn, &QPushButton::clicked, this, [this] { ListBtnClick(); });
    connect(fImportBtn, &QPushButton::clicked, this, [this] { ImportBtnClick(); });
    connect(fPrintBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
    connect(fReportBtn, &QPushButton::clicked, this, [this] { ReportBtnClick(); });
    connect(fShowRqtBtn, &QToolButton::clicked, this, [this] { ShowRqtBtnClick(); });
    connect(fDefnCheck, &QCheckBox::clicked, this, [this] { DefnDialogBasedOnViewCheckBoxClick(); });
    connect(fGrid, &QTableView::doubleClicked, this, [this] { OpenCurrentDefinition(); });
    connect(fGrid->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section) {
        // When a view column is resized the filler is fitted again; the filler's own index equals
        // Columns.size() and is left out.
        if (section < int(fModel.Columns.size()))
            FitLastColumn();
    });
}

TMatrixForm::~TMatrixForm() = default;

// Brings user, project, date, locale and script folder up to date and rebuilds the script
// callback. It must run before a query is judged, and before the settings file is read, because it
// also tells fFile its folder.
void TMatrixForm::refreshEnvironment()
{
    const AppOptionsRecType *options = AppOptions.get();
    fModel.UserName = options ? options->Name : std::string();
    fModel.ProjectName = fRqtDoc ? DocumentFileName(fRqtDoc->fFilename).inMessage() : std::string();
    fModel.Environment.ActiveUser = fModel.UserName;
    fModel.Environment.Today = DaysSince1904();
    fModel.Environment.Locale = QLocale::system();
    const std::string scripts = options ? options->ScriptPath : std::string();
    fFile.SetFolder(DocumentLocalPath(ExpandFolderOption(scripts)));
    const QString folder = fFile.Path().isEmpty() ? QString() : QFileInfo(fFile.Path()).absolutePath();
    fScriptFolder = folder;
    // The folder is captured by value, so the callback keeps looking there until the next refresh
    // builds a new one. It uses this form to hold the failure text in fScriptFailure, which
    // reportQueryRun shows later.
    fModel.Environment.RunScript = [this, folder](const std::string &name, const std::string &fieldText) {
        // The rule names the script as its text records it.
        const QString path = QDir(folder).filePath(platform::FilePath::fromRecorded(name).toQString());
        // Checked before a run is created, so a missing script file is told apart from scripts
        // that cannot run at all.
        if (!QFileInfo(path).isFile())
            return rqtmatrix::ScriptOutcome::Missing;
        std::unique_ptr<ToolScriptRun> run = CreateToolScriptRun();
        if (!run)
            return rqtmatrix::ScriptOutcome::Unavailable;
        // The script judges the entry's text through GETFIELD and SETFIELD: a field it leaves
        // empty is a "no". It runs once per requirement and judges that one text: no report
        // folder, report file or progress window, so nothing else happens while it runs.
        RequirementFieldText = fieldText;
        switch (run->JudgeField(platform::FilePath::fromQString(path), fScriptFailure)) {
        case FieldScriptResult::Ran:
            break;
        case FieldScriptResult::NeedsDictionary:
            return rqtmatrix::ScriptOutcome::NeedsDictionary;
        case FieldScriptResult::Failed:
            fScriptFailure = "The script " + name + " stopped: " + fScriptFailure;
            return rqtmatrix::ScriptOutcome::Failed;
        }
        // The verdict is what the script left in the global: some text remaining means the
        // requirement passes the rule, an empty text means it does not.
        return RequirementFieldText.empty() ? rqtmatrix::ScriptOutcome::Refused : rqtmatrix::ScriptOutcome::Accepted;
    };
}

// The order matters: refreshEnvironment sets the folder that ReadMatrix reads from, the menus need
// the settings, and the query needs the entries. The view comes before the query because the query
// may name a display of its own, which then replaces the remembered view.
void TMatrixForm::Init(TRqtDoc *document)
{
    fQueryWaits = false;
    fDictionaryWait->stop();
    fModel.Settings = rqtmatrix::MatrixSettings{};
    fModel.ActiveViewID = 0;
    fModel.ActiveQueryID = 0;
    fRqtDoc = document;
    // Back to 0 so that entries with too many sections are reported afresh for the new document.
    fSectionsCutTold = 0;
    refreshEnvironment();
    // An unreadable or missing settings file leaves the defaults: no views, no queries.
    if (!fFile.ReadMatrix(fModel.Settings, false))
        fModel.Settings = rqtmatrix::MatrixSettings{};
    fModel.ResetViewVisibility();
    fModel.ResetQueryVisibility();
    fDefnCheck->setChecked(fModel.Settings.Config.DefnDialogBasedOnView);
    BuildViewMenu();
    BuildQueryMenu();
    ReadMatrixEntries();
    const AppOptionsRecType *options = AppOptions.get();
    // The remembered names are turned back into IDs because views and queries are renumbered
    // whenever the file is read.
    CustomView(fModel.ViewNameToID(options ? options->LastMatrixViewName : std::string()));
    if (fModel.ActiveViewID != 0)
        selectComboText(fViewCombo, fModel.Settings.Views[std::size_t(fModel.ActiveViewID)].Name);
    SetQuery(fModel.QueryNameToID(options ? options->LastMatrixQueryName : std::string()));
    if (fModel.ActiveQueryID != 0)
        selectComboText(fQueryCombo, fModel.Settings.Queries[std::size_t(fModel.ActiveQueryID)].Name);
    // A query that names a view switches to it here, and CustomView then records that view as the
    // last used one.
    SetQueryView(fModel.ActiveQueryID);
    UpdateView();
    fGrid->setFocus();
}

// Releases a hold on the settings file that may still be kept and stops the wait for a dictionary.
// With fRqtDoc null, Reactivate, NewBtnClick and the other guarded methods do nothing until Init
// binds a document again.
void TMatrixForm::ClearDocument()
{
    fQueryWaits = false;
    fDictionaryWait->stop();
    fFile.Release();
    fRqtDoc = nullptr;
}

// Reads the document's entries and template fields into the model. It works on stored entries, so
// an edit still pending in the document's window is saved first.
void TMatrixForm::ReadMatrixEntries()
{
    if (!fRqtDoc)
        return;
    if (fRqtDoc->EntryEditPending) {
        // The ID is noted before the save so that the same entry can be shown again if the save
        // does not go through.
        const std::int32_t loaded = fRqtDoc->CurrentEntryID;
        fRqtDoc->SavePendingEntryEdit();
        // Not saved: the loaded entry is shown again as stored, dropping the edits.
        if (fRqtDoc->EntryEditPending) {
            if (const TDDEntry *entry = fRqtDoc->EntryAt(loaded))
                ShowEntryAgain(*fRqtDoc, entry->Name, entry->Name);
            // Cleared even when the entry no longer exists, so that the next activation does not
            // try to save the same edit again.
            fRqtDoc->EntryEditPending = false;
        }
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The field list is rebuilt before the entries are read, because ReadEntries takes it as an
    // argument.
    fRqtDoc->RebuildTemplateFields();
    const int cut = fModel.ReadEntries(*fRqtDoc, fRqtDoc->fTemplateFields);
    UpdateView();
    QApplication::restoreOverrideCursor();
    // Told when the matrix is shown and when the count changes, not on every activation.
    if (cut > 0 && cut != fSectionsCutTold)
        showCustom("Only the first 100 sections of a Definition are shown in the requirement matrix; "
                   + std::to_string(cut) + " entries have more.");
    // Stored even when it is 0. Counts of 3, 3, 4 give a message for the first 3 and for the 4;
    // after a 0, a new 3 is told again.
    fSectionsCutTold = cut;
}

// Remembers the view by name, since IDs may change between readings. An ID outside 1 to MaxView,
// such as 0 for no view, is stored as the name for all data.
void TMatrixForm::setLastViewName(std::int32_t viewID)
{
    AppOptionsRecType &options = CreateAppOptions();
    const std::string name = viewID >= 1 && viewID <= fModel.Settings.MaxView
                                 ? fModel.Settings.Views[std::size_t(viewID)].Name
                                 : std::string(rqtmatrix::kAllData);
    // CustomView calls this on each use, so an unchanged name returns before the options are
    // written.
    if (options.LastMatrixViewName == name)
        return;
    options.LastMatrixViewName = name;
    if (Hooks.WriteOptions.Available())
        Hooks.WriteOptions();
}

// Works like setLastViewName: an ID outside 1 to MaxQuery is stored as the name for all
// requirements, and the options are written just when the name differs.
void TMatrixForm::setLastQueryName(std::int32_t queryID)
{
    AppOptionsRecType &options = CreateAppOptions();
    const std::string name = queryID >= 1 && queryID <= fModel.Settings.MaxQuery
                                 ? fModel.Settings.Queries[std::size_t(queryID)].Name
                                 : std::string(rqtmatrix::kAllRequirements);
    if (options.LastMatrixQueryName == name)
        return;
    options.LastMatrixQueryName = name;
    if (Hooks.WriteOptions.Available())
        Hooks.WriteOptions();
}

// Makes a view current, with 0 for all data. The column widths are taken from the view here,
// whereas UpdateView keeps those the user has dragged. Fields that the model reports as undefined
// are named in a message, and the remaining steps still run.
void TMatrixForm::CustomView(std::int32_t viewID)
{
    setLastViewName(viewID);
    const std::string undefined = fModel.CustomView(viewID);
    fTable->Reset();
    for (std::size_t c = 0; c < fModel.Columns.size(); ++c)
        fGrid->setColumnWidth(int(c), std::max(0, fModel.Columns[c].Width));
    if (!undefined.empty()) {
        std::string text;
        GetMessageText(kUndefinedField, text);
        showCustom(text + undefined);
    }
    FitLastColumn();
    UpdateView();
}

// Gives the filler the room the other columns leave. With a viewport of 600 and columns of 100,
// 150 and 200 it gets 600 - 10 - 450 = 140; if the columns add up to more than 590 it gets 0.
void TMatrixForm::FitLastColumn()
{
    const int filler = int(fModel.Columns.size());
    int sum = 0;
    for (int c = 0; c < filler; ++c)
        sum += fGrid->columnWidth(c);
    // Without the blocker the header would announce this resize through sectionResized while the
    // widths are still being worked out.
    const QSignalBlocker block(fGrid->horizontalHeader());
    fGrid->setColumnWidth(filler, std::max(0, fGrid->viewport()->width() - 10 - sum));
}

// Rebuilds the visible rows and redraws the grid. Call it after a change of query, sorting or
// entries, because those steps alter the model without touching the grid.
void TMatrixForm::UpdateView()
{
    // The entry's ID is kept, not its row: after filtering or sorting the same entry may stand in
    // another row or in none.
    const std::int32_t current = currentEntry();
    fModel.UpdateRows();
    fTable->Reset();
    for (std::size_t c = 0; c < fModel.Columns.size(); ++c)
        fGrid->setColumnWidth(int(c),
                              fGrid->columnWidth(int(c)) > 0 ? fGrid->columnWidth(int(c)) : fModel.Columns[c].Width);
    FitLastColumn();
    setCaption();
    fShowRqtBtn->setEnabled(!fModel.VisibleEntryIDs.empty());
    if (current != 0)
        SelectRowForEntryID(current);
}

// A waiting query comes before an incomplete one. Among the causes the title names a failed script
// first, then a missing one; reportQueryRun picks its message in another order, with the missing
// script first.
void TMatrixForm::setCaption()
{
    std::string caption = fModel.Caption();
    if (fQueryWaits)
        caption += " (the query waits for a dictionary to be opened)";
    else if (fQueryIncomplete && fIncompleteRun.ScriptFailed)
        caption += " (incomplete: a rule's script failed)";
    else if (fQueryIncomplete && fIncompleteRun.MissingScript)
        caption += " (incomplete: a rule's script is missing)";
    else if (fQueryIncomplete)
        caption += " (incomplete: rule scripts cannot run)";
    setWindowTitle(platform::fromCp1252(caption));
}

// Judges the entries with the given query, 0 meaning no query. The grid is not redrawn here, so
// callers follow with UpdateView. A wait left from an earlier query ends first; reportQueryRun may
// start a new one.
void TMatrixForm::SetQuery(std::int32_t queryID)
{
    bool valid = true;
    fQueryWaits = false;
    fDictionaryWait->stop();
    fScriptFailure.clear();
    // While this is set Reactivate returns at once. A script can move windows about and so
    // activate the matrix in the middle of the judging.
    fApplyingQuery = true;
    const rqtmatrix::QueryRun run = fModel.SetQuery(queryID, valid);
    fApplyingQuery = false;
    // Rules can depend on the date and the user. refreshEntries compares these two values and
    // applies the query whole again when either has changed, for example after midnight.
    fAppliedToday = fModel.Environment.Today;
    fAppliedUser = fModel.Environment.ActiveUser;
    if (!valid) {
        std::string text;
        GetMessageText(kInvalidSyntax, text);
        const rqtmatrix::QueryRec *query = fModel.ActiveQuery();
        showCustom(text + MessageSeparator + "The query \"" + (query ? query->Name : std::string())
                   + "\" shows no entries until its condition is mended.");
    }
    reportQueryRun(run);
    // The model's ActiveQueryID is recorded, not the requested ID, so the remembered name matches
    // the query in force.
    setLastQueryName(fModel.ActiveQueryID);
}

// Notes whether the run was incomplete and tells the user why. The state is stored before a
// message is shown, because closing the box activates the matrix and refreshEntries then relies on
// that state.
void TMatrixForm::reportQueryRun(const rqtmatrix::QueryRun &run)
{
    fQueryIncomplete = run.MissingScript || run.ScriptsUnavailable || run.ScriptFailed;
    fIncompleteRun = rqtmatrix::QueryRun{};
    fIncompleteScripts.clear();
    if (fQueryIncomplete) {
        // The three failure flags are copied, but not WaitingForDictionary: refreshEntries starts
        // from this record, and a wait must not be carried into later judgings.
        fIncompleteRun.MissingScript = run.MissingScript;
        fIncompleteRun.ScriptsUnavailable = run.ScriptsUnavailable;
        fIncompleteRun.ScriptFailed = run.ScriptFailed;
        fIncompleteScripts = queryScriptsState();
    }
    // One message at most is shown, even when several flags are set.
    if (run.MissingScript) {
        LastError = kMissingScript;
        ShowLastError();
        LastError = 0;
    } else if (run.ScriptsUnavailable) {
        ReportNotAvailable("Scripts in matrix queries", FeatureCount::Several);
    } else if (run.ScriptFailed) {
        showCustom("SCRIPT FAILED" + MessageSeparator + fScriptFailure);
    }
    if (run.WaitingForDictionary) {
        // Opening a project opens its documents one by one: the requirement document's matrix may
        // come before the dictionary that the query's scripts read.
        fQueryWaits = true;
        fDictionaryWait->start();
        setCaption();
    }
}

// Describes the active query's script files in one line each: a file of 120 bytes gives
// path|120|time in milliseconds, an absent one gives path|none. refreshEntries compares two such
// texts to see whether a script was added, changed or removed, without reading the files'
// contents.
QString TMatrixForm::queryScriptsState() const
{
    QString state;
    const rqtmatrix::QueryRec *query = fModel.ActiveQuery();
    if (!query)
        return state;
    for (const rqtmatrix::RuleRec &rule : query->Rules) {
        if (rule.Rule != "run script")
            continue;
        const QFileInfo file(QDir(fScriptFolder).filePath(platform::FilePath::fromRecorded(rule.Value).toQString()));
        state += file.absoluteFilePath() + QLatin1Char('|')
                 + (file.isFile() ? QString::number(file.size()) + QLatin1Char('|')
                                        + QString::number(file.lastModified().toMSecsSinceEpoch())
                                  : QStringLiteral("none"))
                 + QLatin1Char('\n');
    }
    return state;
}

// Switches to the view that a query asks for. An ID out of range, an unused slot or a query that
// keeps the current view leaves everything as it is.
void TMatrixForm::SetQueryView(std::int32_t queryID)
{
    const rqtmatrix::QueryRec *query = queryID >= 1 && queryID <= fModel.Settings.MaxQuery
                                               && fModel.Settings.Queries[std::size_t(queryID)].Used
                                           ? &fModel.Settings.Queries[std::size_t(queryID)]
                                           : nullptr;
    if (!query)
        return;
    const std::string display = query->QueryDisplay;
    if (display == rqtmatrix::kCurrentView)
        return;
    if (display == rqtmatrix::kAllData)
        CustomView(0);
    else
        CustomView(fModel.ViewNameToID(display));
    // The combo box follows the view that is active after the switch, not the name the query gave.
    selectComboText(fViewCombo, fModel.ActiveViewID != 0 ? fModel.Settings.Views[std::size_t(fModel.ActiveViewID)].Name
                                                         : std::string(rqtmatrix::kAllData));
}

// Falls back to index 0, the entry for all data or all requirements, when the text is not in the
// list.
void TMatrixForm::selectComboText(QComboBox *combo, const std::string &text)
{
    const int index = combo->findText(platform::fromCp1252(text), Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(index >= 0 ? index : 0);
}

// Lists the views in use that this user may see, after the fixed entry for all data. That entry
// must stay first, because ViewComboBoxChange takes index 0 as no view.
void TMatrixForm::BuildViewMenu()
{
    fModel.ResetViewVisibility();
    const QSignalBlocker block(fViewCombo);
    fViewCombo->clear();
    fViewCombo->addItem(QString::fromLatin1(rqtmatrix::kAllData));
    for (std::int32_t id = 1; id <= fModel.Settings.MaxView; ++id) {
        const rqtmatrix::ViewRec &view = fModel.Settings.Views[std::size_t(id)];
        if (view.Used && view.Visible)
            fViewCombo->addItem(platform::fromCp1252(view.Name));
    }
    const rqtmatrix::ViewRec *active = fModel.ActiveView();
    selectComboText(fViewCombo, active ? active->Name : std::string(rqtmatrix::kAllData));
}

void TMatrixForm::BuildQueryMenu()
{
    fModel.ResetQueryVisibility();
    const QSignalBlocker block(fQueryCombo);
    fQueryCombo->clear();
    fQueryCombo->addItem(QString::fromLatin1(rqtmatrix::kAllRequirements));
    for (std::int32_t id = 1; id <= fModel.Settings.MaxQuery; ++id) {
        const rqtmatrix::QueryRec &query = fModel.Settings.Queries[std::size_t(id)];
        if (query.Used && query.Visible)
            fQueryCombo->addItem(platform::fromCp1252(query.Name));
    }
    const rqtmatrix::QueryRec *active = fModel.ActiveQuery();
    selectComboText(fQueryCombo, active ? active->Name : std::string(rqtmatrix::kAllRequirements));
}

void TMatrixForm::ViewComboBoxChange()
{
    const std::string name = platform::toCp1252(fViewCombo->currentText());
    // The fixed entry is recognised by its position, not its name; an index of -1 also counts as
    // no view.
    CustomView(fViewCombo->currentIndex() <= 0 ? 0 : fModel.ViewNameToID(name));
}

void TMatrixForm::QueryComboBoxChange()
{
    const std::string name = platform::toCp1252(fQueryCombo->currentText());
    SetQuery(fQueryCombo->currentIndex() <= 0 ? 0 : fModel.QueryNameToID(name));
    // The query's own view is set after the query, and UpdateView runs last because SetQueryView
    // may return without redrawing.
    SetQueryView(fModel.ActiveQueryID);
    UpdateView();
}

// Returns 0 when no row is current; entry IDs start at 1.
std::int32_t TMatrixForm::currentEntry() const
{
    const QModelIndex index = fGrid->currentIndex();
    return index.isValid() ? fModel.EntryAtRow(index.row()) : 0;
}

void TMatrixForm::SelectRowForEntryID(std::int32_t id)
{
    const int row = fModel.RowOfEntry(id);
    // The active query may hide the entry; the present selection is then left alone.
    if (row < 0)
        return;
    fGrid->setCurrentIndex(fTable->index(row, 0));
    fGrid->selectRow(row);
}

// Handles a mouse release on the header: remembers the column's name for the definition dialog,
// then sorts if the position counts as a click on a column.
void TMatrixForm::HeaderReleased(int x, int y)
{
    // The widths are read before FitLastColumn can change the filler, so they match what was on
    // screen at the release. The filler's width is included.
    std::vector<int> widths;
    for (int c = 0; c <= int(fModel.Columns.size()); ++c)
        widths.push_back(fGrid->columnWidth(c));
    const int column = fGrid->horizontalHeader()->logicalIndexAt(x);
    if (column >= 0 && std::size_t(column) < fModel.Columns.size())
        fSelectedColumnName = fModel.Columns[std::size_t(column)].Header;
    FitLastColumn();
    // The x position is relative to the visible part. With the grid scrolled by 200, a click at 50
    // is passed on as 250, measured from the first column's left edge.
    const int sortColumn = rqtmatrix::HeaderClickColumn(widths, x + fGrid->horizontalHeader()->offset(), y, kRowHeight);
    if (sortColumn < 0)
        return;
    fModel.SortByColumn(sortColumn);
    UpdateView();
}

// Shows the selected entry in its document window and, if it has a definition, opens the dialog at
// the column last clicked. An entry with an empty definition is just shown.
void TMatrixForm::OpenCurrentDefinition()
{
    const std::int32_t id = currentEntry();
    if (!fRqtDoc || id == 0 || !fRqtDoc->EntryAt(id))
        return;
    // The entry is shown first so that the form already has it loaded when the dialog opens on it.
    fRqtDoc->ShowEntry(id);
    const TDDEntry *entry = fRqtDoc->EntryAt(id);
    auto *form = dynamic_cast<TDictForm *>(fRqtDoc->FormApi());
    if (entry && form && !entry->Definition.empty()) {
        bool basedOnView = false;
        if (fDefnCheck->isChecked()) {
            basedOnView = true;
            TemplateFieldsType &fields = fRqtDoc->fTemplateFields;
            const rqtmatrix::ViewRec *view = fModel.ActiveView();
            // Without an active view every field is marked as used. With one, they all start
            // unmarked and the view's own fields are marked below.
            for (bool &used : fields.UsedInActiveView)
                used = view == nullptr;
            if (view) {
                for (const rqtmatrix::ViewField &field : view->ViewFields) {
                    const int position = field.FieldName.empty() ? 0 : FindTemplateField(fields, field.FieldName);
                    // Marking ends at the first empty or unknown field name. Positions count from
                    // 1, so position 3 marks index 2, and 0 means not found.
                    if (position == 0)
                        break;
                    fields.UsedInActiveView[std::size_t(position - 1)] = true;
                }
            }
        }
        if (form->DoNamedSectionDlg(fSelectedColumnName, basedOnView)) {
            // The matrix comes back in front of the dictionary window.
            if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()); sub && sub->mdiArea())
                sub->mdiArea()->setActiveSubWindow(sub);
            else
                raise();
            // Bringing the matrix back may have judged the changed entry already: only entries
            // whose fields differ from the last reading are judged, so it is judged once either
            // way, and a script that fails is reported as on any other judging.
            refreshEntries();
            UpdateView();
        }
    } else if (!form) {
        ReportNotAvailable("The requirement document's window");
    }
    SelectRowForEntryID(id);
}

void TMatrixForm::ShowRqtBtnClick()
{
    const std::int32_t id = currentEntry();
    if (!fRqtDoc || id == 0 || !fRqtDoc->EntryAt(id))
        return;
    fRqtDoc->ShowEntry(id);
    if (DictionaryFormApi *form = fRqtDoc->FormApi())
        form->BringToFront();
}

// Creates an entry through the document's own command, after committing the last one. The new ID
// is taken before the refresh; its row is selected only if the active query shows it.
void TMatrixForm::NewBtnClick()
{
    if (!fRqtDoc)
        return;
    if (App)
        App->CommitLastCommand();
    DoEntryCommand(*fRqtDoc, kEntryNewCommand);
    const std::int32_t id = fRqtDoc->CurrentEntryID;
    refreshEntries();
    UpdateView();
    SelectRowForEntryID(id);
}

void TMatrixForm::Reactivate()
{
    // A query's script may bring another window forward, and the matrix back, while it runs.
    if (!fRqtDoc || fActivating || fApplyingQuery)
        return;
    // Messages shown during the refresh can activate the matrix once more; this flag keeps that
    // from starting a second refresh inside the first.
    fActivating = true;
    const std::int32_t id = currentEntry();
    refreshEntries();
    UpdateView();
    SelectRowForEntryID(id);
    fActivating = false;
}

// Reads the entries again and judges as few as possible: unchanged ones keep their earlier result,
// others are judged singly, and the whole query runs when its basis changed. Callers follow with
// UpdateView to show the result.
void TMatrixForm::refreshEntries()
{
    // Both copies must be taken before ReadMatrixEntries, which replaces the model's entries and
    // fields.
    const std::vector<rqtmatrix::MatrixEntryRec> before = fModel.Entries;
    const TemplateFieldsType fieldsBefore = fModel.Fields;
    ReadMatrixEntries();
    if (fQueryWaits)
        return; // applied whole once the dictionary is open
    // Sets today's date and the current user, which the test below compares with those of the last
    // full run.
    refreshEnvironment();
    const bool sameFields = fieldsBefore.FieldCount == fModel.Fields.FieldCount
                            && fieldsBefore.FieldNames == fModel.Fields.FieldNames
                            && fieldsBefore.FieldTypes == fModel.Fields.FieldTypes;
    // A query whose scripts could not all run judged nobody fully: it is applied whole again once
    // one of its script files was added, mended or removed. Until then, asking again on every
    // activation would only show the same failure again, and its box, closing, activates the
    // matrix once more.
    const bool mendedScripts = fQueryIncomplete && queryScriptsState() != fIncompleteScripts;
    if (!sameFields || mendedScripts || fAppliedToday != fModel.Environment.Today
        || fAppliedUser != fModel.Environment.ActiveUser) {
        SetQuery(fModel.ActiveQueryID);
        return;
    }
    fScriptFailure.clear();
    fApplyingQuery = true;
    // Entries read since an incomplete application are judged as those after its failure were:
    // their script rules run no script and are false.
    rqtmatrix::QueryRun run = fQueryIncomplete ? fIncompleteRun : rqtmatrix::QueryRun{};
    // Entry IDs index the list directly and slot 0 is no entry, so the loop starts at 1.
    for (std::size_t id = 1; id < fModel.Entries.size(); ++id) {
        rqtmatrix::MatrixEntryRec &now = fModel.Entries[id];
        if (!now.Used)
            continue;
        // If the old list had 12 slots, IDs 0 to 11, a new entry 12 fails the first test and is
        // judged. The same goes for a slot that was unused before or whose fields differ.
        if (id < before.size() && before[id].Used && before[id].Fields == now.Fields) {
            now.Visible = before[id].Visible;
            now.QueryFailed = before[id].QueryFailed;
            continue;
        }
        fModel.SetEntryVisibility(std::int32_t(id), run);
    }
    fApplyingQuery = false;
    // After an incomplete run the failure has been told already, so the stored state and script
    // files stay as they were for the next comparison.
    if (!fQueryIncomplete)
        reportQueryRun(run);
}

// Takes the hold and reads the newest file into the model, so that a later write does not undo
// other users' changes. After true the caller must end with WriteMatrix or Release; after false no
// hold is kept.
bool TMatrixForm::readForChange()
{
    if (!fFile.ReadMatrix(fModel.Settings, true))
        return false;
    // Other users' views and queries came in: which of them this user is offered is worked out again.
    fModel.ResetViewVisibility();
    fModel.ResetQueryVisibility();
    return true;
}

void TMatrixForm::DefnDialogBasedOnViewCheckBoxClick()
{
    const bool checked = fDefnCheck->isChecked();
    if (!readForChange()) {
        const QSignalBlocker block(fDefnCheck);
        // The box has already flipped through the click, so it is set back to the stored value
        // when the change cannot be made.
        fDefnCheck->setChecked(fModel.Settings.Config.DefnDialogBasedOnView);
        return;
    }
    // Set after the reading, which would otherwise overwrite it with the file's value.
    fModel.Settings.Config.DefnDialogBasedOnView = checked;
    fFile.WriteMatrix(fModel.Settings);
}

// The hold lasts as long as the dialog is open, so no other user can change the file meanwhile.
// Menu and view are rebuilt even when the hold was refused.
void TMatrixForm::ManageViewBtnClick()
{
    if (readForChange()) {
        RunManageViewsDialog(*this);
        fFile.WriteMatrix(fModel.Settings);
    }
    BuildViewMenu();
    CustomView(fModel.ActiveViewID);
}

void TMatrixForm::ManageQueryBtnClick()
{
    if (!readForChange())
        return;
    RunManageQueryDialog(*this);
    fFile.WriteMatrix(fModel.Settings);
    BuildQueryMenu();
    // Applies the query that the rebuilt menu now selects. If the active one is no longer listed,
    // that is index 0, all requirements.
    QueryComboBoxChange();
}

// Observes events without consuming them: the base class result is returned, so Qt still selects
// cells and resizes columns as usual.
bool TMatrixForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint at = mouse->position().toPoint();
        if (watched == fGrid->horizontalHeader()->viewport()) {
            HeaderReleased(at.x(), at.y());
        } else if (watched == fGrid->viewport()) {
            const int column = fGrid->columnAt(at.x());
            // Remembers the clicked cell's column, which OpenCurrentDefinition passes to the
            // dialog. A click on the filler or beside the columns keeps the earlier name.
            if (column >= 0 && std::size_t(column) < fModel.Columns.size())
                fSelectedColumnName = fModel.Columns[std::size_t(column)].Header;
        }
    } else if (event->type() == QEvent::KeyRelease && watched == fGrid) {
        // The space bar opens the definition like a double click. Repeats from a held key are
        // skipped, so one press opens it once.
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space && !static_cast<QKeyEvent *>(event)->isAutoRepeat())
            OpenCurrentDefinition();
    }
    return QWidget::eventFilter(watched, event);
}

void TMatrixForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    FitLastColumn();
    const AppOptionsRecType *options = AppOptions.get();
    // A resize counts as a change of the document only if the option asks for it and the window is
    // visible, so sizing a hidden window leaves the document unchanged.
    if (fRqtDoc && options && options->ChangedIfWindowResized && isVisible())
        fRqtDoc->BumpChangeCount();
}

void TMatrixForm::closeEvent(QCloseEvent *event)
{
    // The window is hidden, never destroyed.
    event->ignore();
    HideToolWindow(this);
    ClearDocument();
}

void TMatrixForm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ParentChange) {
        auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
        // Remembering the watched subwindow keeps a repeated parent change to the same one from
        // connecting twice, which would refresh twice per activation.
        if (sub && sub != fWatchedSub) {
            fWatchedSub = sub;
            connect(sub, &QMdiSubWindow::windowStateChanged, this,
                    [this](Qt::WindowStates before, Qt::WindowStates now) {
                        // Reacts to the step from inactive to active; other state changes of a
                        // window that is already active, such as maximising, do not read the
                        // entries again.
                        if (now.testFlag(Qt::WindowActive) && !before.testFlag(Qt::WindowActive))
                            Reactivate();
                    });
        }
    }
}
