// The frame's document commands: New, Open (by extension and by type), Open Code, the window
// history of the Edit menu, File > Reopen and the help viewer.

#include "app/core/FrameDocuments.h"
#include "runtime/services/ServiceTable.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TDocument.h"
#include "app/core/TDocumentWindow.h"
#include "app/core/TFrameForm.h"
#include "app/core/TView.h"
#include "app/core/WindowHistory.h"
#include "app/documents/DocumentPaths.h"
#include "app/documents/DocumentSlots.h"
#include "app/documents/ReopenLists.h"
#include "app/core/TCodeDoc.h"
#include "app/core/TEditForm.h"
#include "app/options/AppOptions.h"
#include "app/services/AppHooks.h"
#include "app/services/DiagramDocumentApi.h"
#include "app/services/DocumentServices.h"
#include "app/services/ProjectServices.h"
#include "app/core/ProjectWindowPlaces.h"
#include "platform/CodePage.h"
#include "platform/FilePath.h"
#include "platform/LocalPath.h"
#include "runtime/programs/ExternalTools.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"
#include "runtime/files/TMyFileStream.h"
#include "runtime/files/TypedBlock.h"
#include "runtime/dialogs/FilePickers.h"
#include "runtime/dialogs/FilterEntries.h"
#include "runtime/services/ExternalToolServices.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <algorithm>
#include <functional>
#include <map>

std::int16_t NewDictionaryKind = 13;
std::string OpenFilterName;

int RememberedOpenFilterEntry(const std::string &filter)
{
    return std::max(1, FilterEntryNamed(filter, OpenFilterName));
}

void RememberOpenFilterEntry(const std::string &filter, int entry)
{
    OpenFilterName = FilterEntryName(filter, entry);
}

namespace {

// A path or window name as a menu caption: an "&" in it is shown, not taken as a mnemonic.
QString shownLiterally(const std::string &text)
{
    return platform::fromCp1252(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

// An entry of a recent list as its caption: the path it records.
QString shownPathLiterally(const std::string &recorded)
{
    return platform::FilePath::fromRecorded(recorded).toQString().replace(QLatin1Char('&'), QLatin1String("&&"));
}

constexpr MessageNumber kTooManyDictionaries = 195;
constexpr MessageNumber kAlreadyOpen = 2110;
constexpr MessageNumber kTypeMismatch = 2574;
constexpr MessageNumber kProjectNotFound = 2667;
constexpr MessageNumber kFileNotFound = 2668;
constexpr MessageNumber kConfirmClearList = 2808;
constexpr MessageNumber kProjectAlreadyOpen = 2825;
constexpr int kClearReopenTag = 1035;
constexpr const char *kOneScreenOnly = "Only one Screen document can be open.";

enum class Route { Window, Screen, Dictionary, Requirement, Text, Specification, Test, Code, Browse, HTML };

// Every kind the frame makes windows for: the New Document item, the extension it is opened by,
// its type code, how it is made, and the kind number a dictionary window asks for.
struct DocumentRoute {
    const char *itemName;
    const char *extension; // also the template extension of new documents
    const char *type;
    Route route;
    DocumentWindowKind window;
    std::int16_t dictionaryKind;
    const char *caption; // what the "not available" message names
};

using W = DocumentWindowKind;
constexpr DocumentRoute kRoutes[] = {
    {"NewDFDCmd", ".DFD", "MDFD", Route::Window, W::ProcessModel, 0, "Process model"},
    {"NewDesignCmd", ".SC", "DESD", Route::Window, W::StructureModel, 0, "Structure model"},
    {"NewERDCmd", ".ERD", "MERD", Route::Window, W::DataModel, 0, "Data model"},
    {"NewClassCmd", ".CLS", "CLAS", Route::Window, W::DataModel, 0, "Class model"},
    {"NewStateModelCmd", ".STD", "MSTD", Route::Window, W::StateModel, 0, "State model"},
    {"NewTaskCmd", ".TSK", "MTSK", Route::Window, W::TaskModel, 0, "Task model"},
    {"NewObjCmd", ".OBJ", "MOBJ", Route::Window, W::ObjectModel, 0, "Object model"},
    {"NewScreenCmd", ".SRN", "MFRM", Route::Screen, W::ScreenModel, 0, "Screen model"},
    {"NewDDCmd", ".DD", "MDIC", Route::Dictionary, W::Dictionary, 13, "Dictionary"},
    {"NewTeamDDCmd", ".TDD", "TDIC", Route::Dictionary, W::Dictionary, 73, "Team dictionary"},
    {"NewRqtCmd", ".RQT", "MRQT", Route::Requirement, W::Dictionary, 17, "Requirement"},
    {"NewTeamRqtCmd", ".TRQ", "TRQT", Route::Requirement, W::Dictionary, 74, "Team requirement"},
    {"NewTextCmd", "", "TEXT", Route::Text, W::Browse, 0, "Text"},
    {"NewSpecCmd", "", "SPEC", Route::Specification, W::Browse, 0, "Specification"},
    {"NewTestCmd", "", "TEST", Route::Test, W::Browse, 0, "Test"},
    {"NewCodeCmd", "", "CODE", Route::Code, W::Browse, 0, "Code"},
    {"NewBrowseCmd", ".CODE", "BROW", Route::Browse, W::Browse, 0, "Browse"},
    {"NewHTMLBrowserCmd", "", "HTML", Route::HTML, W::Browse, 0, "HTML browser"},
};

ServiceTable<DocumentWindowKind, DocumentWindowMaker> &windowMakers()
{
    static ServiceTable<DocumentWindowKind, DocumentWindowMaker> makers;
    return makers;
}

const DocumentRoute *routeBy(const std::string &value, const char *DocumentRoute::*field)
{
    for (const DocumentRoute &row : kRoutes) {
        if (value == row.*field)
            return &row;
    }
    return nullptr;
}

// The extension in capitals with its dot; empty when the file name has none.
std::string upperExtension(const platform::FilePath &path)
{
    return UpperAscii(SplitDocumentName(path).second);
}

// An extension option may be written with or without its dot.
bool sameExtension(const std::string &ext, const std::string &option)
{
    if (option.empty())
        return false;
    const std::string wanted = option[0] == '.' ? option : "." + option;
    return ext == UpperAscii(wanted);
}

bool fileExists(const platform::FilePath &path)
{
    return QFileInfo::exists(DocumentLocalPath(path));
}

void showAndClear()
{
    ShowLastError();
    LastError = 0;
}

// The type under which the current dictionary (failing that, the current requirement document)
// lists the file; four blanks when neither does.
std::string referencedType(const platform::FilePath &name)
{
    const platform::FilePath wanted = DocumentFileName(name);
    for (const auto &[slotArray, current] :
         {std::pair{&DictionarySlots, CurrentDictionarySlot}, std::pair{&RqtSlots, CurrentRqtSlot}}) {
        if (!slotArray->Taken(current) || !(*slotArray)[current].references)
            continue;
        const TypedBlock &list = *(*slotArray)[current].references;
        for (int i = 0, n = DocumentReferenceCount(list); i < n; ++i) {
            if (RecordedNameIsFile(DocumentReferenceName(list, i), wanted))
                return DocumentReferenceType(list, i);
        }
    }
    return "    ";
}

// Reads the file into the window's document (the base class's opening: reopen list, backups,
// the kind's reader). False when it could not be read; the opening has shown why.
bool readDocumentFile(TDocumentWindow *window, const platform::FilePath &name, bool readOnly)
{
    TDocument *document = window->Document();
    if (!document)
        return false;
    document->fReadOnly = readOnly;
    document->DoOpen(name);
    if (!OpenSucceeded)
        return false;
    document->StuffTitle();
    return true;
}

// Makes the window of a route; nil (with the reason set or shown) when it cannot be made.
TDocumentWindow *makeWindow(TFrameForm *frame, const DocumentRoute &row)
{
    switch (row.route) {
    case Route::Text:
        return new TEditForm(14);
    case Route::Screen:
        if (!frame->NoScreenDocOpen()) {
            ShowPlainMessage(kOneScreenOnly);
            return nullptr;
        }
        break;
    case Route::Dictionary:
    case Route::Requirement:
        if (row.route == Route::Dictionary)
            FindFreeDictionarySlot();
        else
            FindFreeRqtSlot();
        if (row.route == Route::Dictionary ? DictionarySlots.Taken(CurrentDictionarySlot)
                                           : RqtSlots.Taken(CurrentRqtSlot)) {
            LastError = kTooManyDictionaries;
            return nullptr;
        }
        NewDictionaryKind = row.dictionaryKind;
        break;
    default:
        break;
    }
    const auto maker = windowMakers().find(row.window);
    if (maker == windowMakers().end() || !maker->second) {
        ReportNotAvailable(std::string(row.caption) + " windows", FeatureCount::Several);
        return nullptr;
    }
    TDocumentWindow *window = maker->second(frame);
    if (window && window->Document() && std::string(row.type) == "CLAS") {
        window->Document()->itsFileType = "CLAS";
        window->setWindowTitle(QStringLiteral("CLASS"));
        window->setProperty("HelpContext", 20005);
    }
    return window;
}

void openInsideEditor(InsideEditorKind kind, const platform::FilePath &file, bool readOnly);

// Opens (name not empty) or makes new a document of the route in its window. The document, or
// nil when none was made (or it is kept by an outside editor).
// The document the call added to the application's list (the window an opener made), or nil
// when it made none (an outside editor took the file).
TDocument *documentAddedBy(const std::function<void()> &open)
{
    const std::vector<TDocument *> before = App ? App->fDocumentList : std::vector<TDocument *>();
    open();
    if (!App)
        return nullptr;
    for (TDocument *document : App->fDocumentList) {
        if (std::find(before.begin(), before.end(), document) == before.end())
            return document;
    }
    return nullptr;
}

TDocument *openRoute(TFrameForm *frame, const DocumentRoute &row, const platform::FilePath &name, bool readOnly)
{
    switch (row.route) {
    case Route::Specification:
        return documentAddedBy([&] { OpenSpecFile(name, readOnly); });
    case Route::Test:
        return documentAddedBy([&] { OpenTestFile(name, readOnly); });
    case Route::Code:
        return documentAddedBy([&] { OpenCodeFile(name, readOnly); });
    case Route::HTML:
        OpenInBrowser(name.inMessage());
        return nullptr;
    default:
        break;
    }
    // Generated code is opened as a browse file; until browse windows are built it opens in a code
    // window rather than not at all.
    if (row.route == Route::Browse && !windowMakers().count(DocumentWindowKind::Browse))
        return documentAddedBy([&] { openInsideEditor(InsideEditorKind::Code, name, readOnly); });
    TDocumentWindow *window = makeWindow(frame, row);
    if (!window)
        return nullptr;
    if (!name.empty() && !readDocumentFile(window, name, readOnly)) {
        delete window;
        return nullptr;
    }
    // A template that cannot be read leaves the new document empty; NewChild reports it.
    if (name.empty() && *row.extension && window->Document())
        LoadDocumentTemplate(*window->Document(), row.extension);
    frame->ShowDocumentWindow(window, row.route == Route::Text);
    if (!name.empty() && window->View())
        window->View()->RecordWindowHistory();
    return window->Document();
}

// A code, specification or test document opened inside the main window (no custom editor).
void openInsideEditor(InsideEditorKind kind, const platform::FilePath &file, bool readOnly)
{
    if (!FrameForm)
        return;
    const std::int16_t documentKind = kind == InsideEditorKind::Code            ? 71
                                      : kind == InsideEditorKind::Specification ? 76
                                                                                : 78;
    const DocumentWindowKind windowKind = kind == InsideEditorKind::Code            ? DocumentWindowKind::Code
                                          : kind == InsideEditorKind::Specification ? DocumentWindowKind::Specification
                                                                                    : DocumentWindowKind::Test;
    // Until the kind's own window is registered, the framework's text window shows it.
    const auto maker = windowMakers().find(windowKind);
    TDocumentWindow *window = maker != windowMakers().end() && maker->second ? maker->second(FrameForm)
                                                                             : new TEditForm(documentKind);
    if (!window)
        return;
    if (!file.empty() && !readDocumentFile(window, file, readOnly)) {
        delete window;
        return;
    }
    FrameForm->ShowDocumentWindow(window);
    if (!file.empty() && window->View())
        window->View()->RecordWindowHistory();
}

// An open document already holds this file (under this or another spelling of its path).
bool openedExactly(const platform::FilePath &path)
{
    return DocumentFileIsOpen(path);
}

// A file asked for again (a link followed twice, the command line, a project naming an open file)
// is shown in the window that holds it: a second window on it would let one save overwrite the
// other's edits.
bool showOpenDocument(TFrameForm *frame, const platform::FilePath &path)
{
    if (!App || path.empty())
        return false;
    for (TDocument *d : App->fDocumentList) {
        if (!d->fFilename.empty() && SameDocumentFile(d->fFilename, path)) {
            frame->BringToFront(d->fMainForm);
            return true;
        }
    }
    return false;
}

// Starts on the filter entry the user chose last and remembers the one chosen now.
std::vector<platform::FilePath> chooseFiles(const platform::FilePath &folder, const std::string &filter,
                                            const platform::FilePath &name)
{
    FileDialogRequest request;
    request.mode = FileDialogMode::OpenFiles;
    request.folder = DocumentLocalPath(folder);
    request.fileName = name.toQString();
    request.filter = platform::fromCp1252(filter);
    int chosenIndex = RememberedOpenFilterEntry(filter);
    request.filterIndex = chosenIndex;
    request.chosenFilterIndex = &chosenIndex;
    std::vector<platform::FilePath> files;
    for (const QString &file : RunFileDialog(request))
        files.push_back(platform::FilePath::fromQString(file));
    if (!files.empty())
        RememberOpenFilterEntry(filter, chosenIndex);
    return files;
}

} // namespace

void RegisterDocumentWindowKind(DocumentWindowKind kind, DocumentWindowMaker maker)
{
    windowMakers().Register(kind, std::move(maker));
}

void UnregisterDocumentWindowKind(DocumentWindowKind kind)
{
    windowMakers().Unregister(kind);
}

// --- New and open ----------------------------------------------------------------------------------

void TFrameForm::ShowDocumentWindow(TDocumentWindow *window, bool topLeft)
{
    // A window read from a file has its stored place; a new one would come up at the few pixels
    // its controls ask for.
    const bool placed = window->testAttribute(Qt::WA_Resized);
    QMdiSubWindow *sub = fMdiArea->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    const QRect area = fMdiArea->viewport()->rect();
    if (!placed && area.width() > 200 && area.height() > 150)
        sub->resize(NewDocumentWindowSize(area.size()));
    if (topLeft)
        sub->move(0, 0);
    window->show();
    sub->setGeometry(KeepInside(sub->geometry(), area));
    fMdiArea->setActiveSubWindow(sub);
}

QSize NewDocumentWindowSize(const QSize &area)
{
    // Most of the frame, leaving room to see that other windows lie behind it.
    return QSize(std::max(area.width() * 3 / 4, std::min(area.width(), 640)),
                 std::max(area.height() * 3 / 4, std::min(area.height(), 480)))
        .boundedTo(area);
}

void TFrameForm::NewChild(const std::string &itemName)
{
    LastError = 0;
    if (const DocumentRoute *row = routeBy(itemName, &DocumentRoute::itemName))
        openRoute(this, *row, platform::FilePath(), false);
    showAndClear();
    SetupSpeedBtns();
}

bool TFrameForm::NoScreenDocOpen() const
{
    return !App || std::none_of(App->fDocumentList.begin(), App->fDocumentList.end(), [](const TDocument *d) {
        return d->itsFileType == "MFRM";
    });
}

void TFrameForm::OpenOld(const platform::FilePath &name, bool readOnly)
{
    LastError = 0;
    const std::string ext = upperExtension(name);
    if (ext != ".PJ" && showOpenDocument(this, name))
        return;
    const DocumentRoute *row = ext == ".CLS" || ext == ".CODE" ? nullptr : routeBy(ext, &DocumentRoute::extension);
    const AppOptionsRecType *options = AppOptions.get();
    if (row) {
        openRoute(this, *row, name, readOnly);
    } else {
        const std::string reference = referencedType(name);
        auto byType = [](const char *type) { return routeBy(type, &DocumentRoute::type); };
        if (ext == ".CLS" && (reference == "CLAS" || reference == "    ")) {
            openRoute(this, *byType("CLAS"), name, readOnly);
        } else if (ext == ".TXT" || ext == ".RP" || ext == ".LIST" || reference == "TEXT") {
            openRoute(this, *byType("TEXT"), name, readOnly);
        } else if (ext == ".SPC" || (options && options->CustomSpecEditor && sameExtension(ext, options->SpecExtension))
                   || reference == "SPEC") {
            OpenSpecFile(name, readOnly);
        } else if (ext == ".TST" || (options && options->CustomTestEditor && sameExtension(ext, options->TestExtension))
                   || reference == "TEST") {
            OpenTestFile(name, readOnly);
        } else if (reference == "BROW") {
            openRoute(this, *byType("BROW"), name, readOnly);
        } else if (OpenFilterName == "HTML Browser" && (ext == ".HTML" || ext == ".HTM")) {
            OpenInBrowser(name.inMessage());
        } else if (ext == ".PJ") {
            if (App && App->NonTextDocOpen()) {
                LastError = kProjectAlreadyOpen;
            } else if (Hooks.OpenProject.Available()) {
                AddReopenProject(name);
                Hooks.OpenProject(name.inMessage());
            } else {
                ReportNotAvailable("Opening projects (" + name.inMessage() + ")");
            }
        } else {
            OpenCodeFile(name, readOnly);
        }
    }
    showAndClear();
}

TDocument *NewDocumentOfType(const std::string &type)
{
    LastError = 0;
    const DocumentRoute *row = routeBy(type, &DocumentRoute::type);
    TDocument *document = row && FrameForm ? openRoute(FrameForm, *row, platform::FilePath(), false) : nullptr;
    if (!row)
        ReportNotAvailable("New documents of type " + type, FeatureCount::Several);
    showAndClear();
    if (FrameForm)
        FrameForm->SetupSpeedBtns();
    return document;
}

std::unique_ptr<TDocument> TFrameForm::OpenInvisibleReadonlyModel(const platform::FilePath &name)
{
    struct HiddenKind {
        const char *extension;
        std::int16_t kind;
        const char *type;
    };
    static constexpr HiddenKind kHiddenKinds[] = {
        {".DFD", 12, "MDFD"}, {".ERD", 15, "MERD"}, {".CLS", 15, "CLAS"}, {".STD", 16, "MSTD"},
        {".SC", 11, "DESD"},  {".TSK", 19, "MTSK"}, {".OBJ", 70, "MOBJ"}, {".SRN", 18, "MFRM"},
    };
    const std::string ext = upperExtension(name);
    const auto found = std::find_if(std::begin(kHiddenKinds), std::end(kHiddenKinds),
                                    [&ext](const HiddenKind &k) { return ext == k.extension; });
    if (found == std::end(kHiddenKinds) || !App)
        return nullptr;
    // A window-less document is none of the open documents, and its reading is no use of the file
    // for the reopen list.
    const bool keptHidden = HiddenOpening;
    HiddenOpening = true;
    std::unique_ptr<TDocument> document = App->DoMakeDocument(nullptr, found->kind);
    if (document) {
        App->RemoveDocument(document.get());
        document->itsFileType = found->type;
        document->fFilename = name;
        document->fReadOnly = true;
        // The file is only read: its read-only attribute is never touched.
        document->fFile = std::make_unique<TMyFileStream>(DocumentLocalPath(name), DocumentOpenMode(true, false));
        bool read = document->fFile->isOpen();
        if (read) {
            try {
                document->DoRead();
                document->FreeIfReadonlyFile();
            } catch (const std::exception &) {
                read = false;
            }
        }
        if (!read || (LastError != 0 && LastError != 17))
            document.reset();
    }
    HiddenOpening = keptHidden;
    if (!document)
        return nullptr;
    document->fFile.reset();
    document->fForClipboard = true;
    if (DiagramDocumentApi *diagram = document->DiagramApi())
        diagram->ReadyHiddenModel(this);
    return document;
}

void TFrameForm::OpenOldByType(const platform::FilePath &name, const std::string &type, bool readOnly)
{
    LastError = 0;
    if (showOpenDocument(this, name))
        return;
    if (const DocumentRoute *row = routeBy(type, &DocumentRoute::type))
        openRoute(this, *row, name, readOnly);
    // A mismatch of type and extension is for OpenOld to report; the callers here know the type.
    if (LastError != kTypeMismatch)
        ShowLastError();
    LastError = 0;
}

void TFrameForm::OpenChild(bool readOnly)
{
    const std::vector<platform::FilePath> files = chooseFiles(GetOpenDialogFolder(), BuildOpenFileFilter(readOnly),
                                                              platform::FilePath());
    if (!files.empty()) {
        LastDialogFolder = FolderOfPath(files.front());
        for (const platform::FilePath &file : files) {
            if (openedExactly(file)) {
                SetFileMessage(kAlreadyOpen, file);
                showAndClear();
            } else {
                OpenOld(file, readOnly);
            }
        }
    }
    SetupSpeedBtns();
}

void TFrameForm::OpenCode(bool readOnly)
{
    AppOptionsRecType &options = CreateAppOptions();
    platform::FilePath folder = ProjectFolderPath.empty() ? platform::FilePath() : GetOpenDialogFolder();
    if (options.RememberCodeFolder && !options.LastCodeFolderPath.empty())
        folder = platform::FilePath::fromRecorded(options.LastCodeFolderPath);
    const std::vector<platform::FilePath> files = chooseFiles(
        folder, CodeFileFilter,
        options.RememberCodeFile ? platform::FilePath::fromRecorded(options.LastCodeFileName) : platform::FilePath());
    if (!files.empty()) {
        // The options record the folder and file; one they cannot record is left as it was.
        if (options.RememberCodeFolder)
            options.LastCodeFolderPath = FolderOfPath(files.front()).recorded().value_or(options.LastCodeFolderPath);
        else
            LastDialogFolder = FolderOfPath(files.front());
        options.LastCodeFileName = files.front().recorded().value_or(options.LastCodeFileName);
    }
    for (const platform::FilePath &file : files) {
        if (openedExactly(file)) {
            SetFileMessage(kAlreadyOpen, file);
            showAndClear();
            continue;
        }
        const auto prefs = std::find_if(options.LangPrefs.begin(), options.LangPrefs.end(),
                                        [&file](const LanguageSpecificPrefs &p) {
                                            return HasListedExtension(file, p.Filter);
                                        });
        if (prefs != options.LangPrefs.end() && prefs->UseBrowse)
            openRoute(this, *routeBy("BROW", &DocumentRoute::type), file, readOnly);
        else
            OpenCodeFile(file, readOnly);
    }
    SetupSpeedBtns();
}

// --- Window history --------------------------------------------------------------------------------

void TFrameForm::BuildHistoryMenu()
{
    QMenu *edit = TopMenu(QStringLiteral("EditMenu"));
    if (!edit || fHistoryInsertIndex < 0)
        return;
    const QList<QAction *> items = edit->actions();
    for (qsizetype i = fHistoryInsertIndex; i < items.size(); ++i) {
        edit->removeAction(items[i]);
        items[i]->deleteLater();
    }
    if (!AppOptions || !AppOptions->WindowHistory)
        return;
    edit->addSeparator();
    for (int i = 1; i <= kWindowHistorySize; ++i) {
        const WindowHistoryRec &entry = WindowHistory[std::size_t(i)];
        if (entry.MenuName.empty())
            continue;
        QAction *item = edit->addAction(shownLiterally(entry.MenuName));
        item->setData(i);
        if (entry.LastUsed)
            item->setShortcut(QKeySequence(QStringLiteral("Ctrl+B")));
        connect(item, &QAction::triggered, this, [this, i] { DoHistoryWindowCmd(i); });
    }
}

void TFrameForm::DoHistoryWindowCmd(int entry)
{
    if (entry < 1 || entry > kWindowHistorySize || !App)
        return;
    const WindowHistoryRec record = WindowHistory[std::size_t(entry)];
    const platform::FilePath &file = record.FileName;
    TDocument *document = App->FindOpenDocument(file);
    if (!document) {
        OpenOld(file, false);
        document = App->FindOpenDocument(file);
    }
    if (!document)
        return;
    const bool diagram = IsDiagramDocument(document);
    const bool shown = diagram && Hooks.ShowWindowHistoryTarget.Available()
                       && Hooks.ShowWindowHistoryTarget(*document, record.Target);
    if (diagram && !shown)
        return;
    if (QWidget *window = document->fMainForm) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()); sub && sub->isMinimized())
            sub->showNormal();
        BringToFront(window);
    }
    if (!diagram && !record.Target.empty())
        Hooks.ShowWindowHistoryTarget(*document, record.Target);
}

// --- Reopen ---------------------------------------------------------------------------------------

void TFrameForm::BuildReopenMenu(QMenu *reopenMenu)
{
    if (!reopenMenu)
        return;
    reopenMenu->clear();
    const AppOptionsRecType &options = CreateAppOptions();
    const int projects = std::clamp<int>(options.NumReopenProjects, 0, 100);
    const int files = std::clamp<int>(options.NumReopenFiles, 0, 100);
    const bool enabled = projects > 0 || files > 0;
    reopenMenu->menuAction()->setEnabled(enabled);
    auto add = [this, reopenMenu](const QString &caption, int tag) {
        QAction *item = reopenMenu->addAction(caption);
        item->setData(tag);
        connect(item, &QAction::triggered, this, [this, tag] { DoReopenCmd(tag); });
    };
    for (int i = 1; i <= projects; ++i)
        add(shownPathLiterally(options.ReopenProjects[std::size_t(i - 1)]), i);
    if (projects > 0 && files > 0)
        reopenMenu->addSeparator();
    for (int i = 1; i <= files; ++i)
        add(shownPathLiterally(options.ReopenFiles[std::size_t(i - 1)]), projects + i);
    if (enabled) {
        reopenMenu->addSeparator();
        add(QStringLiteral("&Clear Reopen List"), kClearReopenTag);
    }
}

void TFrameForm::DoReopenCmd(int tag)
{
    LastError = 0;
    AppOptionsRecType &options = CreateAppOptions();
    const int projects = std::clamp<int>(options.NumReopenProjects, 0, 100);
    const int files = std::clamp<int>(options.NumReopenFiles, 0, 100);
    if (tag == kClearReopenTag) {
        if (AskYesNo(kConfirmClearList)) {
            options.NumReopenProjects = 0;
            options.NumReopenFiles = 0;
        }
    } else if (tag >= 1 && tag <= projects) {
        const std::string recorded = options.ReopenProjects[std::size_t(tag - 1)];
        const platform::FilePath path = platform::FilePath::fromRecorded(recorded);
        if (!fileExists(path)) {
            LastError = kProjectNotFound;
        } else {
            if (App && App->NonTextDocOpen())
                Hooks.CloseProject();
            if (App && App->NonTextDocOpen())
                return; // the user kept the open project
            if (Hooks.OpenProject.Available())
                Hooks.OpenProject(recorded);
            else
                ReportNotAvailable("Opening projects (" + path.inMessage() + ")");
        }
    } else if (tag > projects && tag <= projects + files) {
        bool readOnly = false;
        const platform::FilePath path = ReopenFilePath(options.ReopenFiles[std::size_t(tag - projects - 1)], readOnly);
        // As with Open: a second window on the file would let one save overwrite the other's edits.
        if (!fileExists(path))
            LastError = kFileNotFound;
        else if (openedExactly(path))
            SetFileMessage(kAlreadyOpen, path);
        else
            OpenOld(path, readOnly);
    }
    showAndClear();
}

// --- Help and registration -------------------------------------------------------------------------

void LaunchHelpFile(const std::string &name)
{
    // Beside the program file as the rest of the program names it (ProgramFilePath), so that the
    // help, the folder macros and the option file all mean the same folder.
    const QString folder = QFileInfo(ProgramFilePath()).absolutePath() + QLatin1Char('/');
#ifdef Q_OS_WIN
    const QString viewer = folder + QStringLiteral("TobrinelRT.exe");
#else
    const QString viewer = folder + QStringLiteral("TobrinelRT");
#endif
    // The help opens at its Contents topic: a document named alone would open with no topic shown.
    // A missing document is named alone, so that Tobrinel's message names the file it looked for.
    QString document = folder + platform::fromCp1252(name);
    if (QFileInfo(document).isFile())
        document += QStringLiteral("/Contents");
    if (QFileInfo(viewer).isFile())
        RunExternalTool(platform::FilePath::fromQString(viewer), platform::FilePath::fromQString(document));
    else
        ShowPlainMessage("Tobrinel Not Found\r\n\r\n" + platform::FilePath::fromQString(viewer).inMessage());
}

void InstallDocumentCommands()
{
    Hooks.NewChild.Register([](const std::string &item) {
        if (FrameForm)
            FrameForm->NewChild(item);
    });
    Hooks.OpenChild.Register([](bool readOnly) {
        if (FrameForm)
            FrameForm->OpenChild(readOnly);
    });
    Hooks.OpenCode.Register([](bool readOnly) {
        if (FrameForm)
            FrameForm->OpenCode(readOnly);
    });
    Hooks.OpenDocument.Register([](const platform::FilePath &path, bool readOnly) {
        if (FrameForm)
            FrameForm->OpenOld(path, readOnly);
    });
    Hooks.BuildReopenMenu.Register([](QMenu *menu) {
        if (FrameForm)
            FrameForm->BuildReopenMenu(menu);
    });
    Hooks.LaunchHelpFile.Register(LaunchHelpFile);
    ProjectHooks.OpenOldByType.Register([](const platform::FilePath &path, const std::string &type, bool readOnly) {
        if (FrameForm)
            FrameForm->OpenOldByType(path, type, readOnly);
    });
    ProjectHooks.NewDocument.Register(NewDocumentOfType);
    ProjectHooks.CanMakeDocument.Register([](const std::string &type) {
        const DocumentRoute *row = routeBy(type, &DocumentRoute::type);
        if (!row)
            return false;
        if (row->route == Route::Text)
            return true;
        const auto maker = windowMakers().find(row->window);
        return maker != windowMakers().end() && bool(maker->second);
    });
    ProjectHooks.SetActiveDDandRqt.Register([](TDocument *document) {
        if (App)
            App->SetActiveDDandRqt(document);
    });
    ExternalToolHooks.OpenInsideEditor.Register(openInsideEditor);
}
