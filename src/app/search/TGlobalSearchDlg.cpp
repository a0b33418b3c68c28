/*
 * Runs a non-modal dialog that searches the files of a list of folders on a worker thread and
 * shows the hits as lines that open their file when clicked. Init fills the controls from
 * AppOptions and FormClose writes them back. SearchBtnClick leads to ProcessFiles, which starts
 * the worker; its lines reach appendResults and its end reaches searchFinished through queued
 * calls, so the widgets are touched on the dialog's own thread. A polling timer or CancelSearch
 * sets fCancel to stop the worker, which must be joined before the dialog is destroyed.
 */
#include "app/search/TGlobalSearchDlg.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TDocument.h"
#include "app/core/TFrameForm.h"
#include "app/options/AppOptions.h"
#include "app/search/GlobalTextSearch.h"
#include "app/search/TTextHitViewer.h"
#include "app/core/ToolWindows.h"
#include "platform/CodePage.h"
#include "platform/FilePath.h"
#include "platform/FilePath.h"
#include "runtime/programs/ExternalTools.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/EditControls.h"
#include "runtime/dialogs/FilePickers.h"
#include "runtime/dialogs/ProgressDlg.h"
#include "runtime/services/ExternalToolServices.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// splitList steps over the separator by a fixed 3, its length, so a separator of another length
// needs a change there too.
constexpr const char *kListSeparator = "$|~";

QStringList splitList(const std::string &joined)
{
    QStringList items;
    std::size_t from = 0;
    // The bound includes the size itself: for "a$|~" the first round adds "a" and moves to 4, the
    // end, where substr still gives an empty string instead of throwing. An empty entry between
    // two separators is kept; an empty text gives an empty list.
    while (from <= joined.size()) {
        const std::size_t at = joined.find(kListSeparator, from);
        const std::string item = joined.substr(from, at == std::string::npos ? std::string::npos : at - from);
        if (at == std::string::npos) {
            if (!item.empty()) // an empty last entry is not added
                items << platform::fromCp1252(item);
            break;
        }
        items << platform::fromCp1252(item);
        from = at + 3;
    }
    return items;
}

std::string joinList(const QListWidget *list)
{
    std::string joined;
    for (int i = 0; i < list->count(); ++i) {
        if (i > 0)
            joined += kListSeparator;
        // The options hold Windows-1252 text, so items are converted here and converted back in
        // splitList.
        joined += platform::toCp1252(list->item(i)->text());
    }
    return joined;
}

QStringList listItems(const QListWidget *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

TDocument *openDocumentNamed(const platform::FilePath &path)
{
    if (!App)
        return nullptr;
    for (TDocument *d : App->fDocumentList) {
        if (d->fFilename == path)
            return d;
    }
    return nullptr;
}

// The window may itself be the editor or merely contain one. A QTextEdit child is preferred to a
// QPlainTextEdit child; the result is null when there is neither.
QWidget *textControlIn(QWidget *window)
{
    if (!window)
        return nullptr;
    if (qobject_cast<QTextEdit *>(window) || qobject_cast<QPlainTextEdit *>(window))
        return window;
    if (auto *rich = window->findChild<QTextEdit *>())
        return rich;
    return window->findChild<QPlainTextEdit *>();
}

} // namespace

bool SelectLineInWindow(QWidget *window, int lineNumber)
{
    QWidget *edit = textControlIn(window);
    if (!edit || lineNumber < 1)
        return false;
    const int start = EditLineStart(edit, lineNumber - 1);
    if (start < 0)
        return false;
    // At the very end first, so that scrolling back brings the line to the top.
    ScrollEditToEnd(edit);
    const int next = EditLineStart(edit, lineNumber);
    auto select = [&](auto *area) {
        QTextCursor cursor = area->textCursor();
        // The last line has no next one, so the selection runs to the end of the text. Qt counts
        // the final paragraph mark as a character, hence the 1 taken off; it is not a valid cursor
        // position beyond the text.
        const int end = next >= 0 ? next : area->document()->characterCount() - 1;
        cursor.setPosition(start);
        cursor.setPosition(std::max(start, end), QTextCursor::KeepAnchor);
        area->setTextCursor(cursor);
        area->ensureCursorVisible();
    };
    if (auto *rich = qobject_cast<QTextEdit *>(edit))
        select(rich);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(edit))
        select(memo);
    return true;
}

TGlobalSearchDlg::TGlobalSearchDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GlobalSearchDlg"));
    setWindowTitle(QStringLiteral("Global Text Search"));
    setModal(false);

    auto named = [](auto *w, const char *name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    auto button = [&](const char *name, const char *caption) {
        auto *b = named(new QPushButton(QString::fromLatin1(caption), this), name);
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would press
        // whichever had the focus. With this off, Enter goes to Search, the one button made
        // default below.
        b->setAutoDefault(false);
        return b;
    };

    auto *layout = new QVBoxLayout(this);
    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Find Text:"), this), 0, 0);
    FindTextEdit = named(new QLineEdit(this), "FindTextEdit");
    fields->addWidget(FindTextEdit, 0, 1, 1, 3);
    fields->addWidget(new QLabel(QStringLiteral("File Extensions:"), this), 1, 0);
    FilterEdit = named(new QLineEdit(this), "FilterEdit");
    fields->addWidget(FilterEdit, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral(".c;.h"), this), 1, 2);
    layout->addLayout(fields);

    auto *checks = new QHBoxLayout;
    WildcardsCheckBox = named(new QCheckBox(QStringLiteral("Wildcards"), this), "WildcardsCheckBox");
    CaseSensitiveCheckBox = named(new QCheckBox(QStringLiteral("Case Sensitive"), this), "CaseSensitiveCheckBox");
    WholeWordsCheckBox = named(new QCheckBox(QStringLiteral("Whole Words"), this), "WholeWordsCheckBox");
    SaveCheckBox = named(new QCheckBox(QStringLiteral("Retain Folders and Results"), this), "SaveCheckBox");
    for (QCheckBox *box : {WildcardsCheckBox, CaseSensitiveCheckBox, WholeWordsCheckBox, SaveCheckBox})
        checks->addWidget(box);
    layout->addLayout(checks);
    layout->addWidget(new QLabel(
        QStringLiteral(
            "Wildcards: % = match any 1 character, ? = match 1 alphanumeric, * = match 0 or more characters."),
        this));

    // This label and ResultsLabel get their text, with the counts, from EnableBtns.
    FoldersLabel = named(new QLabel(this), "FoldersLabel");
    layout->addWidget(FoldersLabel);
    auto *folderRow = new QHBoxLayout;
    FolderListBox = named(new QListWidget(this), "FolderListBox");
    folderRow->addWidget(FolderListBox, 1);
    auto *folderButtons = new QVBoxLayout;
    AddFolderBtn = button("AddFolderBtn", "Add Folder");
    AddFolderTreeBtn = button("AddFolderTreeBtn", "Add Folder Tree");
    RemoveFolderBtn = button("RemoveFolderBtn", "Remove Folder");
    RemoveAllFoldersBtn = button("RemoveAllFoldersBtn", "Remove All Folders");
    for (QPushButton *b : {AddFolderBtn, AddFolderTreeBtn, RemoveFolderBtn, RemoveAllFoldersBtn})
        folderButtons->addWidget(b);
    folderButtons->addStretch();
    folderRow->addLayout(folderButtons);
    layout->addLayout(folderRow);

    ResultsLabel = named(new QLabel(this), "ResultsLabel");
    layout->addWidget(ResultsLabel);
    ResultsListBox = named(new QListWidget(this), "ResultsListBox");
    layout->addWidget(ResultsListBox, 2);
    auto *bottom = new QHBoxLayout;
    SearchBtn = button("SearchBtn", "Search");
    SearchBtn->setDefault(true);
    ClearResultsBtn = button("ClearResultsBtn", "Clear Results");
    bottom->addStretch();
    bottom->addWidget(SearchBtn);
    bottom->addWidget(ClearResultsBtn);
    layout->addLayout(bottom);
    resize(640, 560);

    connect(AddFolderBtn, &QPushButton::clicked, this, [this] { AddFolderBtnClick(false); });
    connect(AddFolderTreeBtn, &QPushButton::clicked, this, [this] { AddFolderBtnClick(true); });
    connect(RemoveFolderBtn, &QPushButton::clicked, this, &TGlobalSearchDlg::RemoveFolderBtnClick);
    connect(RemoveAllFoldersBtn, &QPushButton::clicked, this, &TGlobalSearchDlg::RemoveAllFoldersBtnClick);
    connect(ClearResultsBtn, &QPushButton::clicked, this, &TGlobalSearchDlg::ClearResultsBtnClick);
    connect(SearchBtn, &QPushButton::clicked, this, &TGlobalSearchDlg::SearchBtnClick);
    connect(FolderListBox, &QListWidget::itemSelectionChanged, this, &TGlobalSearchDlg::FolderListBoxClick);
    connect(ResultsListBox, &QListWidget::itemClicked, this, &TGlobalSearchDlg::ResultsListBoxClick);

    fCancelPoll = new QTimer(this);
    fCancelPoll->setInterval(100);
    // The progress window is asked ten times a second, on the dialog's thread, whether the user
    // cancelled. The worker is handed fCancel and has no need to touch a window.
    connect(fCancelPoll, &QTimer::timeout, this, [this] {
        if (ProgressDlg && ProgressDlg->Cancelled())
            fCancel = true;
    });
}

TGlobalSearchDlg::~TGlobalSearchDlg()
{
    // The worker's callbacks capture this, and destroying a std::thread that is still joinable
    // ends the program, so the worker has to be joined first.
    CancelSearch();
}

void TGlobalSearchDlg::Init()
{
    if (!AppOptions)
        return;
    const AppOptionsRecType &o = *AppOptions;
    FindTextEdit->setText(platform::fromCp1252(o.GlobalFindText));
    FilterEdit->setText(platform::fromCp1252(o.GlobalFilter));
    WildcardsCheckBox->setChecked(o.GlobalWildcards);
    CaseSensitiveCheckBox->setChecked(o.GlobalCaseSensitive);
    WholeWordsCheckBox->setChecked(o.GlobalWholeWords);
    SaveCheckBox->setChecked(o.GlobalSaveResults);
    // Both lists are emptied before they are filled, so a repeated Init does not double their
    // entries.
    FolderListBox->clear();
    FolderListBox->addItems(splitList(o.GlobalFolderList));
    ResultsListBox->clear();
    ResultsListBox->addItems(splitList(o.GlobalSearchResults));
    EnableBtns();
}

void TGlobalSearchDlg::EnableBtns()
{
    const bool folders = FolderListBox->count() > 0;
    const bool idle = !Searching();
    // A list can have a current item that is not selected. Both are asked for, because
    // RemoveFolderBtnClick removes the current row and that should be the one the user sees
    // marked.
    RemoveFolderBtn->setEnabled(idle && FolderListBox->currentRow() >= 0 && FolderListBox->currentItem()
                                && FolderListBox->currentItem()->isSelected());
    RemoveAllFoldersBtn->setEnabled(idle && folders);
    SearchBtn->setEnabled(idle && folders);
    ClearResultsBtn->setEnabled(idle && ResultsListBox->count() > 0);
    AddFolderBtn->setEnabled(idle);
    AddFolderTreeBtn->setEnabled(idle);
    FoldersLabel->setText(QStringLiteral("Folders to Search: %1").arg(FolderListBox->count()));
    ResultsLabel->setText(QStringLiteral("Search Results: %1").arg(ResultsListBox->count()));
}

void TGlobalSearchDlg::AddFolder(const QString &folder, bool tree)
{
    if (folder.isEmpty())
        return;
    QStringList listed = listItems(FolderListBox);
    // The copy in listed grows with the list box, so duplicates are caught within a folder tree as
    // well as against earlier entries. The comparison is exact and case-sensitive: two spellings
    // of one folder are both added.
    auto add = [&](const QString &path) {
        if (!listed.contains(path)) {
            FolderListBox->addItem(path);
            listed << path;
        }
    };
    add(folder);
    if (tree) {
        for (const QString &sub : FolderTreeOf(folder))
            add(sub);
    }
    EnableBtns();
}

void TGlobalSearchDlg::AddFolderBtnClick(bool tree)
{
    platform::FilePath start;
    // The picker starts at the current folder of the list, or at an empty path when there is none.
    // AddFolder ignores an empty choice.
    if (QListWidgetItem *item = FolderListBox->currentItem())
        start = platform::FilePath::fromQString(item->text());
    const platform::FilePath chosen = SelectFolder(start, true);
    AddFolder(chosen.toQString(), tree);
}

void TGlobalSearchDlg::RemoveFolderBtnClick()
{
    // takeItem hands the item over to the caller, so it must be deleted here. Without a current
    // row it returns null, and deleting null does nothing.
    delete FolderListBox->takeItem(FolderListBox->currentRow());
    EnableBtns();
}

void TGlobalSearchDlg::RemoveAllFoldersBtnClick()
{
    FolderListBox->clear();
    EnableBtns();
}

void TGlobalSearchDlg::ClearResultsBtnClick()
{
    ResultsListBox->clear();
    EnableBtns();
}

void TGlobalSearchDlg::FolderListBoxClick()
{
    EnableBtns();
}

void TGlobalSearchDlg::SearchBtnClick()
{
    if (Searching())
        return;
    const std::string filter = SearchFilterOf(platform::toCp1252(FilterEdit->text()));
    // The files are collected here, on the dialog's thread, before the worker starts. Earlier
    // results stay in the list and new hits are added below them until Clear Results is pressed.
    ProcessFiles(CollectSearchFiles(listItems(FolderListBox), filter));
}

// Returns true as soon as the search is started, not when it is finished, and false when one is
// already running. The settings are copied out of the controls first, because the worker may not
// read widgets; edits made during the search have no effect on it.
bool TGlobalSearchDlg::ProcessFiles(const QStringList &files)
{
    if (Searching())
        return false;
    GlobalSearchSettings settings;
    settings.findText = platform::toCp1252(FindTextEdit->text());
    settings.wildcards = WildcardsCheckBox->isChecked();
    settings.caseSensitive = CaseSensitiveCheckBox->isChecked();
    settings.wholeWords = WholeWordsCheckBox->isChecked();

    // Must be reset before the thread starts, or a flag left by an earlier cancellation would
    // apply to the new search.
    fCancel = false;
    fFileCount = int(files.size());
    if (TProgressDlg *progress = ShowPleaseWait()) {
        progress->SetCancellable(true);
        progress->SetMessage(QStringLiteral("Searching %1 files...").arg(fFileCount));
    }
    fCancelPoll->start();
    // The worker reads and searches; the window only receives finished lines, in order.
    fWorker = std::make_unique<std::thread>([this, files, settings] {
        GlobalSearchOutcome outcome =
            SearchFiles(files, settings, fCancel, [this](std::vector<std::string> &&hits, int done) {
                // The hits are moved into the queued call, which then owns them, so the worker can
                // go on without waiting for the window.
                QMetaObject::invokeMethod(
                    this, [this, hits = std::move(hits), done] { appendResults(hits, done); }, Qt::QueuedConnection);
            });
        // Posted after the last batch to the same receiver, and Qt delivers such calls in order,
        // so searchFinished runs when all the lines have been added.
        QMetaObject::invokeMethod(
            this, [this, unreadable = std::move(outcome.unreadable)] { searchFinished(unreadable); },
            Qt::QueuedConnection);
    });
    // Done after the worker is set up, so that the buttons reflect the running search.
    EnableBtns();
    return true;
}

void TGlobalSearchDlg::appendResults(const std::vector<std::string> &lines, int done)
{
    for (const std::string &line : lines)
        ResultsListBox->addItem(platform::fromCp1252(line));
    // The progress window may already be closed when a batch arrives, since CancelSearch does not
    // withdraw calls that are still queued.
    if (ProgressDlg)
        ProgressDlg->SetLabel(QStringLiteral("%1 of %2 files").arg(done).arg(fFileCount));
    ResultsLabel->setText(QStringLiteral("Search Results: %1").arg(ResultsListBox->count()));
}

// Does nothing when there is no worker. That happens when CancelSearch has joined it already and
// the queued searchFinished arrives afterwards.
void TGlobalSearchDlg::joinWorker()
{
    if (fWorker && fWorker->joinable())
        fWorker->join();
    fWorker.reset();
}

void TGlobalSearchDlg::searchFinished(std::vector<std::string> unreadable)
{
    // The worker has posted its last call by now, so the wait is short. Joining also clears
    // fWorker before EnableBtns looks at the state again.
    joinWorker();
    fCancelPoll->stop();
    ClosePleaseWait();
    if (!unreadable.empty()) {
        std::string text;
        GetMessageText(2871, text);
        // The unreadable files are gathered into one message, a path to a line, instead of a
        // message for each.
        for (const std::string &path : unreadable)
            text += path + "\r";
        CustomMessage = text;
        LastError = kCustomMessage;
        ShowLastError();
        LastError = 0;
    }
    EnableBtns();
}

void TGlobalSearchDlg::CancelSearch()
{
    if (!fWorker)
        return;
    // The flag must be set before the join, or the wait would last until the whole search is done.
    // The join blocks the dialog's thread but cannot deadlock, because the worker's calls are
    // queued and do not wait for an answer. The buttons are left to searchFinished, whose queued
    // call still comes if the dialog lives on.
    fCancel = true;
    joinWorker();
    fCancelPoll->stop();
    ClosePleaseWait();
}

// Tries in turn a document that is already open, the user's own editor, the built-in code editor
// and finally a read-only viewer. A line that does not parse as a result is ignored.
void TGlobalSearchDlg::ResultsListBoxClick()
{
    QListWidgetItem *item = ResultsListBox->currentItem();
    std::string recorded;
    int lineNumber = 0;
    if (!item || !ParseGlobalSearchResult(platform::toCp1252(item->text()), recorded, lineNumber))
        return;
    // The result line is text; the file is opened by the name the file system has.
    const platform::FilePath path = platform::FilePath::fromRecorded(recorded);
    TDocument *document = openDocumentNamed(path);
    if (!document) {
        if (CurrentExternalEditorOptions().CustomCodeEditor) {
            // The user's own editor takes the file; it cannot be told a line.
            OpenCodeFile(path, false);
            return;
        }
        // Opening reports just success, so the document is looked up again by its path to get at
        // its window.
        if (OpenInInsideEditor(InsideEditorKind::Code, path, false))
            document = openDocumentNamed(path);
    }
    if (document && document->fMainForm) {
        if (FrameForm)
            FrameForm->BringToFront(document->fMainForm);
        SelectLineInWindow(document->fMainForm, lineNumber);
        return;
    }
    // No code window in this build: show the file read-only at the line.
    auto *viewer = new TTextHitViewer(parentWidget() ? parentWidget() : this);
    if (!viewer->ShowFileAtLine(path, lineNumber)) {
        // A viewer that could not load the file is deleted at once; otherwise it would stay with
        // its parent unseen.
        delete viewer;
        CustomMessage = "The file could not be read:\r" + path.inMessage();
        LastError = kCustomMessage;
        ShowLastError();
        LastError = 0;
    }
}

void TGlobalSearchDlg::FormClose()
{
    if (!AppOptions)
        return;
    AppOptionsRecType &o = *AppOptions;
    o.GlobalFindText = platform::toCp1252(FindTextEdit->text());
    o.GlobalFilter = platform::toCp1252(FilterEdit->text());
    o.GlobalWildcards = WildcardsCheckBox->isChecked();
    o.GlobalCaseSensitive = CaseSensitiveCheckBox->isChecked();
    o.GlobalWholeWords = WholeWordsCheckBox->isChecked();
    o.GlobalSaveResults = SaveCheckBox->isChecked();
    // The search text, filter and check boxes are stored either way; the lists are stored just
    // when they are to be retained. Otherwise the stored copies are cleared, so that lists from an
    // earlier run do not come back in Init.
    if (o.GlobalSaveResults) {
        o.GlobalFolderList = joinList(FolderListBox);
        o.GlobalSearchResults = joinList(ResultsListBox);
    } else {
        o.GlobalFolderList.clear();
        o.GlobalSearchResults.clear();
    }
}

void TGlobalSearchDlg::putAway()
{
    // The search is stopped first, so no worker is running while the lists are stored and the
    // window is hidden.
    CancelSearch();
    FormClose();
    // Out of the main window's work area as well: hiding only the dialog would leave its empty
    // child-window frame behind there.
    HideToolWindow(this);
}

void TGlobalSearchDlg::closeEvent(QCloseEvent *event)
{
    // Hidden, never freed: the window keeps its lists for the rest of the run.
    event->ignore();
    putAway();
}

void TGlobalSearchDlg::done(int result)
{
    // Escape rejects the dialog without a close event; it puts the window away all the same.
    setResult(result);
    putAway();
}
