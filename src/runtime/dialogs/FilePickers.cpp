/*
 * Asks the user for files and folders, and finds files on disk from the names stored for them. The
 * requests built here go to RunFileDialog, which passes them to an installed handler or to a Qt
 * dialog set up by ConfigureQtFileDialog, and which checks the target of a save. Paths are put
 * into this machine's form by localOf before the disk is asked. Filters are kept as names and
 * patterns parted by bars, and ToQtNameFilters rewrites them for Qt. Shared state is
 * LastDialogFolder, which text file choices update, LastError, which is set back to 0 after each
 * message, and CodeFileFilter.
 */
#include "runtime/dialogs/FilePickers.h"
#include "runtime/files/FolderOptions.h"

#include "platform/CodePage.h"
#include "platform/LocalPath.h"
#include "runtime/messages/MsgB.h"
#include "runtime/files/Folders.h"
#include "runtime/options/RuntimeOptions.h"
#include "runtime/dialogs/DialogButtons.h"
#include "runtime/dialogs/DialogForm.h"
#include "runtime/dialogs/DialogOptions.h"
#include "runtime/text/ReportBuffer.h"
#include "runtime/services/DialogServices.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QDir>
#include <QSortFilterProxyModel>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using platform::FilePath;

// Names and patterns of the custom languages, parted by bars, at most 255 characters.
// BuildCustomAppFilter rebuilds it from the options and leaves it empty when they are not present.
std::string CodeFileFilter;

namespace {

// Names and patterns alternate between the bars, and the patterns of one entry are parted by
// semicolons. ToQtNameFilters trims the blank before "*.RP".
constexpr const char *kTextFileFilter = "Text (*.TXT,*.RP;*.LIST)|*.TXT; *.RP;*.LIST|All|*.*";

// While no handler is set, RunFileDialog shows the Qt dialog.
FileDialogHandler &fileDialogHandler()
{
    static FileDialogHandler handler;
    return handler;
}

QString q(const std::string &bytes)
{
    return platform::fromCp1252(bytes);
}
std::string b(const QString &text)
{
    return platform::toCp1252(text);
}

// The path as this machine names it: "\\" separators, drive letters and letter case that differs
// from the files on disk resolved.
QString localOf(const FilePath &path)
{
    return path.empty() ? QString() : platform::localPath(path.toQString());
}

bool fileExists(const FilePath &path)
{
    return !path.empty() && QFileInfo(localOf(path)).isFile();
}

bool hasFolderPart(const std::string &name)
{
    // The colon counts too, so a name with just a drive, such as "C:a", is not searched for in the
    // folders.
    return name.find_first_of("/\\:") != std::string::npos;
}

// A file named (stored text, relative) in a folder, as this machine names it.
FilePath inFolder(const FilePath &folder, const std::string &storedName)
{
    return FilePath::fromQString(localOf(folder / FilePath::fromRecorded(storedName)));
}

ShiftQuery &shiftQuery()
{
    static ShiftQuery query;
    return query;
}

bool shiftHeld()
{
    if (const ShiftQuery &query = shiftQuery())
        return query();
    // Asks for the keys held at this moment, not those of the last event handled.
    return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
}

// Changes ASCII letters alone, whatever the locale.
std::string upper(std::string s)
{
    for (char &c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Takes out the first occurrence; a text without the entry stays as it is, so callers need not
// test for it.
void removeFirst(std::string &text, const std::string &entry)
{
    const auto at = text.find(entry);
    if (at != std::string::npos)
        text.erase(at, entry.size());
}

// Lists the folders (to walk into) and, while the first filter is in force, only the files that
// can be run, whatever their names.
class ProgramFilesProxy : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setProgramsOnly(bool only)
    {
        // Filtering again asks for every row's file details, so it is skipped when nothing
        // changes.
        if (only == fProgramsOnly)
            return;
        fProgramsOnly = only;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (!fProgramsOnly || !files)
            return true;
        // The row is read through the source model, since `row` and `parent` are source positions,
        // not the proxy's.
        const QFileInfo info(files->filePath(files->index(row, 0, parent)));
        return info.isDir() || info.isExecutable();
    }

private:
    // Starts true to match the first filter, which is the one in force when the dialog opens.
    bool fProgramsOnly = true;
};

QStringList showQtFileDialog(const FileDialogRequest &r)
{
    QFileDialog dlg(nullptr, r.title, r.folder);
    ConfigureQtFileDialog(dlg, r);
    if (dlg.exec() != QDialog::Accepted)
        return {};
    // Written on acceptance alone, so a cancelled dialog leaves the caller's remembered entry as
    // it was.
    if (r.chosenFilterIndex)
        *r.chosenFilterIndex = ChosenFilterEntry(dlg);
    return dlg.selectedFiles();
}

QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

// The shared open dialog with `filter`; the default filter is what the next user finds, which
// holds here because every request carries its own filter.
QStringList askOpen(FileDialogMode mode, const FilePath &folder, const std::string &filter)
{
    FileDialogRequest r;
    r.mode = mode;
    r.title = QStringLiteral("Open");
    r.folder = localOf(folder);
    r.filter = q(filter);
    return RunFileDialog(r);
}

} // namespace

FileDialogHandler SetFileDialogHandler(FileDialogHandler handler)
{
    // The previous handler is returned, so a caller can put it back afterwards.
    return std::exchange(fileDialogHandler(), std::move(handler));
}

ShiftQuery SetShiftQuery(ShiftQuery query)
{
    return std::exchange(shiftQuery(), std::move(query));
}

QString FileDialogStartFolder(const QString &folder)
{
    // No folder (no project yet): the user's documents. The folder the program runs from is the
    // factory project folder, but it holds the program, not the user's files.
    const QFileInfo info(folder);
    // A folder that no longer exists is treated like no folder.
    if (folder.isEmpty() || !info.isDir())
        return documentsFolder();
    // Both sides are canonical, so the program's folder is recognised through links or a
    // differently written path. If the program's folder cannot be resolved, the given folder is
    // kept.
    const QString canonical = info.canonicalFilePath();
    const QString program = QFileInfo(QFileInfo(ProgramFilePath()).absolutePath()).canonicalFilePath();
    return !program.isEmpty() && canonical == program ? documentsFolder() : folder;
}

// Sets the dialog up in an order that matters: the mode and filters come before a remembered entry
// is selected, and the folder before a file name is.
void ConfigureQtFileDialog(QFileDialog &dlg, const FileDialogRequest &r)
{
    // A request without a title gets the one the system's own dialogs show, not the program's name.
    if (!r.title.isEmpty())
        dlg.setWindowTitle(r.title);
    else if (r.mode == FileDialogMode::SaveFile)
        dlg.setWindowTitle(QStringLiteral("Save As"));
    else if (r.mode == FileDialogMode::SelectFolder)
        dlg.setWindowTitle(QStringLiteral("Select Folder"));
    else
        dlg.setWindowTitle(QStringLiteral("Open"));
    // A request marked documentFolder keeps its folder even when it is the program's own, as long
    // as it exists.
    dlg.setDirectory(r.documentFolder && !r.folder.isEmpty() && QFileInfo(r.folder).isDir()
                         ? r.folder
                         : FileDialogStartFolder(r.folder));
    // The proxy model and the combo box looked up by name below belong to Qt's own dialog, so the
    // system's dialog cannot be used.
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setOption(QFileDialog::HideNameFilterDetails, true);
    if (r.mode == FileDialogMode::SelectFolder) {
        dlg.setFileMode(QFileDialog::Directory);
        dlg.setOption(QFileDialog::ShowDirsOnly, true);
    } else if (r.mode == FileDialogMode::SaveFile) {
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        // Replacing is asked by the caller, which knows whether the file is open in a window.
        dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
        dlg.setDefaultSuffix(r.defaultSuffix);
        if (!r.filter.isEmpty())
            dlg.setNameFilters(ToQtNameFilters(r.filter).split(QStringLiteral(";;")));
    } else {
        dlg.setFileMode(r.mode == FileDialogMode::OpenFiles ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        dlg.setNameFilters(ToQtNameFilters(r.filter).split(QStringLiteral(";;")));
    }
    if (r.programs) {
        // Qt's own permission filter hides every entry whose details its background reader has
        // not yet fetched, which leaves the list empty: the programs are chosen here instead.
        auto *programs = new ProgramFilesProxy(&dlg);
        dlg.setProxyModel(programs);
        // Connected before the remembered entry is selected further down, so that a later entry
        // chosen there already switches the programs filter off. An index of -1, no entry at all,
        // counts as the first.
        if (auto *types = dlg.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"))) {
            QObject::connect(types, &QComboBox::currentIndexChanged, programs,
                             [programs](int index) { programs->setProgramsOnly(index <= 0); });
        } else {
            const QString first = dlg.nameFilters().value(0);
            QObject::connect(&dlg, &QFileDialog::filterSelected, programs,
                             [programs, first](const QString &chosen) { programs->setProgramsOnly(chosen == first); });
        }
    }
    // The entry the user chose last time, as the caller remembers it.
    if (const QStringList filters = dlg.nameFilters(); r.filterIndex > 1 && r.filterIndex <= filters.size())
        dlg.selectNameFilter(filters.at(r.filterIndex - 1));
    if (!r.fileName.isEmpty())
        dlg.selectFile(r.fileName);
    if (!r.acceptLabel.isEmpty())
        dlg.setLabelText(QFileDialog::Accept, r.acceptLabel);
}

// Entries count from 1, as filterIndex does, so the result can be passed back in the next request.
// If no entry is found, the answer is 1.
int ChosenFilterEntry(const QFileDialog &dialog)
{
    // With the patterns hidden, the selected filter is the shown name, not one of nameFilters().
    if (const auto *types = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo")))
        return std::max(0, types->currentIndex()) + 1;
    return int(std::max<qsizetype>(0, dialog.nameFilters().indexOf(dialog.selectedNameFilter()))) + 1;
}

// Accepts an existing regular file, or a new name in a folder that exists. Anything else shows a
// message that gives the reason and returns false.
bool CheckSaveTarget(const QString &path)
{
    const QFileInfo target(path);
    std::string why;
    if (target.exists()) {
        if (target.isDir())
            why = "is a folder";
        else if (!target.isFile())
            why = "is not a regular file (a device, pipe or socket)";
    } else if (!QFileInfo(target.absolutePath()).isDir()) {
        why = "is in a folder that does not exist";
    }
    if (why.empty())
        return true;
    CustomMessage = "CANNOT SAVE HERE" + MessageSeparator + b(path) + " " + why + ".  Choose a file name in a folder.";
    LastError = kCustomMessage;
    ShowLastError();
    // Cleared once shown, so that later code does not take it for an error of its own.
    LastError = 0;
    return false;
}

// Runs a request through the handler or the Qt dialog, then completes and checks the path of a
// save, so both ways obey the same rules. Results of other modes and an empty result pass through
// unchanged. With suffix "txt", "report" becomes "report.txt", unless a file called "report"
// exists; "notes.v1" stays, as it has a dot.
QStringList RunFileDialog(const FileDialogRequest &request)
{
    const FileDialogHandler &handler = fileDialogHandler();
    QStringList chosen = handler ? handler(request) : showQtFileDialog(request);
    if (request.mode != FileDialogMode::SaveFile || chosen.isEmpty())
        return chosen;
    // A bare name takes the kind's extension, as the filter in force says; a name with an
    // extension of its own keeps it.
    QString &path = chosen.first();
    // (An existing file of that very name is the one meant.)
    if (!request.defaultSuffix.isEmpty() && !QFileInfo(path).fileName().contains(QLatin1Char('.'))
        && !QFileInfo::exists(path))
        path += QLatin1Char('.') + request.defaultSuffix;
    // Checked after the suffix is added, since that is the name to be written. A refused target
    // looks like a cancelled dialog to the caller.
    if (!CheckSaveTarget(path))
        return {};
    return chosen;
}

// Writes each letter as a set of both cases, so "*.txt" becomes "*.[tT][xX][tT]" and matches
// either case on a file system that tells them apart. Letters already inside brackets are copied,
// since a set cannot hold another set.
QString CaseInsensitivePattern(const QString &pattern)
{
    QString out;
    bool inSet = false;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('['))
            inSet = true;
        else if (c == QLatin1Char(']'))
            inSet = false;
        if (!inSet && c.isLetter() && c.toLower() != c.toUpper())
            out += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
        else
            out += c;
    }
    return out;
}

// Turns "Text|*.txt; *.rp|All|*.*" into "Text (*.txt *.rp) (*.[tT][xX][tT] *.[rR][pP]);;All (*)
// (*)". A name at the end without patterns is dropped.
QString ToQtNameFilters(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // "*.*" becomes "*" because, taken literally, it would leave out files whose names have no
        // dot.
        for (QString &p : patterns) {
            p = p.trimmed();
            if (p == QLatin1String("*.*"))
                p = QStringLiteral("*");
        }
        patterns.removeAll(QString());
        patterns.removeDuplicates();
        QString name = parts[i].trimmed();
        // A name written with its own pattern list shows the list once, as matched here.
        if (name.endsWith(QLatin1Char(')'))) {
            // A name that is nothing but a bracketed list is kept, since cutting it would leave no
            // name.
            const qsizetype open = name.lastIndexOf(QLatin1Char('('));
            if (open > 0)
                name = name.left(open).trimmed();
        }
        QStringList matched;
        for (const QString &p : patterns)
            matched << CaseInsensitivePattern(p);
        // Two lists are written: Qt matches with the last one, which HideNameFilterDetails keeps
        // out of sight, and the first stays readable as part of the name.
        filters << name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QStringLiteral(") (")
                       + matched.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

// Builds the full list first and then takes out the entries whose options are off. The read-only
// list has no team entries, so removing them there finds nothing.
std::string BuildOpenFileFilter(bool readOnly)
{
    const DialogOptions &o = RuntimeDialogOptions();
    std::string test = o.CustomTestEditor ? "Test|" + o.TestExtension + "|" : "Test|*.tst|";
    if (!o.ShowTest)
        test.clear();
    std::string spec = o.CustomSpecEditor ? "Specification|" + o.SpecExtension + "|" : "Specification|*.spc|";
    if (!o.ShowSpecification)
        spec.clear();
    const std::string models = readOnly
                                   ? "DFD|*.dfd|ERD|*.erd|Class|*.cls|State|*.std|Design|*.sc|Task|*.tsk|Object|*.obj|"
                                     "Screen|*.srn|Dictionary|*.dd|Requirement|*.rqt|Text|*.txt;*.rp;*.list|"
                                   : "DFD|*.dfd|ERD|*.erd|Class|*.cls|State|*.std|Design|*.sc|Task|*.tsk|Object|*.obj|"
                                     "Screen|*.srn|Dictionary|*.dd|Team Dictionary|*.tdd|Requirement|*.rqt|"
                                     "Team Requirement|*.trq|Text|*.txt;*.rp;*.list|";
    // The last entry has no bar after it, which is why it is removed separately below.
    std::string filter = "All Files (*.*)|*.*|" + models + spec + test
                         + "HTML Browser|*.htm;*.html|HTML Code/Script|*.htm;*.html;*.hs";

    // Each entry must be spelled exactly as in the text above, bar included, or it will not be
    // found and stays in the filter. Team requirements need two options: the one for team
    // documents and the one for requirements.
    const std::pair<bool, const char *> hidden[] = {
        {o.ShowTeamDocuments && o.ShowRequirements, "Team Requirement|*.trq|"},
        {o.ShowTeamDocuments, "Team Dictionary|*.tdd|"},
        {o.ShowProcessModels, "DFD|*.dfd|"},
        {o.ShowStructureModels, "Design|*.sc|"},
        {o.ShowClassModels, "Class|*.cls|"},
        {o.ShowDataModels, "ERD|*.erd|"},
        {o.ShowObjectModels, "Object|*.obj|"},
        {o.ShowTaskModels, "Task|*.tsk|"},
        {o.ShowScreenModels, "Screen|*.srn|"},
        {o.ShowStateModels, "State|*.std|"},
        {o.ShowRequirements, "Requirement|*.rqt|"},
        {o.ShowHTML, "HTML Browser|*.htm;*.html|"},
    };
    for (const auto &[shown, entry] : hidden)
        if (!shown)
            removeFirst(filter, entry);
    if (!o.ShowHTML) {
        removeFirst(filter, "HTML Code/Script|*.htm;*.html;*.hs");
        // The entry before the removed last one keeps no dangling bar.
        if (!filter.empty() && filter.back() == '|')
            filter.pop_back();
    }
    return filter;
}

// The bar is not among these characters, so a pattern that passes cannot begin a new entry in the
// filter.
bool IsFilterChar(unsigned char c)
{
    return c == ' ' || c == '(' || c == ')' || c == '*' || c == '-' || c == '.' || c == ';' || c == '_'
           || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Rebuilds CodeFileFilter and, on the way, repairs patterns in the options themselves. A character
// that IsFilterChar refuses becomes "*", so "*.c?" turns into "*.c*".
void BuildCustomAppFilter()
{
    CodeFileFilter.clear();
    DialogOptions &o = RuntimeDialogOptions();
    if (!o.present)
        return;
    bool changed = false;
    for (LanguageSpecificPrefs &pref : o.LangPrefs) {
        for (char &c : pref.Filter) {
            if (!IsFilterChar(static_cast<unsigned char>(c))) {
                c = '*';
                changed = true;
            }
        }
        // An entry without a name or without patterns is left out, as it would upset the
        // alternation of names and patterns.
        if (pref.FilterName.empty() || pref.Filter.empty())
            continue;
        if (!CodeFileFilter.empty())
            CodeFileFilter += '|';
        CodeFileFilter += pref.FilterName + "|" + pref.Filter;
    }
    if (CodeFileFilter.size() > 255)
        CodeFileFilter.resize(255);
    // Stored only after a repair, so an ordinary call does not write the options.
    if (changed)
        StoreDialogOptions(o);
}

// Compares the part from the name's last dot with each listed extension, ignoring ASCII case. For
// "a/pic.JPG" and "*.bmp;*.jpg" the extension is ".JPG"; the items ".bmp" and ".jpg" are tried and
// the second matches. "*.*" is no wildcard here: it gives the item ".*".
bool HasListedExtension(const FilePath &path, const std::string &patterns)
{
    // Extensions are ASCII: the name's letters beyond them may stand as references here.
    const std::string text = path.inMessage();
    const auto cut = text.find_last_of("/\\");
    // Cut to the file name first, so that a dot in a folder's name is not taken for an extension.
    const std::string name = cut == std::string::npos ? text : text.substr(cut + 1);
    const auto dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    const std::string ext = upper(name.substr(dot));
    for (std::size_t at = patterns.find('.'); at != std::string::npos; at = patterns.find('.', at + 1)) {
        const auto end = patterns.find(';', at);
        std::string item = patterns.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // Blanks before a semicolon would otherwise spoil the comparison.
        while (!item.empty() && item.back() == ' ')
            item.pop_back();
        if (upper(item) == ext)
            return true;
    }
    return false;
}

// Looks in the project folder, then the scrapbook folder, then the simulation folder, and the
// first that has the file wins. A name with a folder part or a drive is expanded and returned
// without a search, whether or not the file exists.
FilePath FindPictureFile(const std::string &storedName)
{
    if (hasFolderPart(storedName))
        return ExpandToLocalPath(storedName);
    const DialogOptions &o = RuntimeDialogOptions();
    const FilePath folders[] = {ProjectFolderPath, ExpandFolderOption(o.ScrapbookFolder),
                                ExpandFolderOption(o.SimulationFolder)};
    for (const FilePath &folder : folders) {
        if (folder.empty())
            continue;
        const FilePath candidate = inFolder(folder, storedName);
        if (fileExists(candidate))
            return candidate;
    }
    // Not found: the name itself, for the caller to report.
    return FilePath::fromRecorded(storedName);
}

// Tries the name as given, then the script folder, and last the folders of FindPictureFile. The
// test for an address comes after the first try, so a drive path to an existing file is still
// expanded.
FilePath FindScriptFile(const std::string &storedName)
{
    if (const FilePath as = ExpandToLocalPath(storedName); fileExists(as))
        return as;
    // An address, or a name with a drive, is taken as written.
    if (storedName.find(':') != std::string::npos || storedName.find("//") != std::string::npos)
        return FilePath::fromRecorded(storedName);
    const FilePath scripts = ExpandFolderOption(RuntimeDialogOptions().ScriptPath);
    if (!scripts.empty()) {
        const FilePath candidate = inFolder(scripts, storedName);
        if (fileExists(candidate))
            return candidate;
    }
    return FindPictureFile(storedName);
}

// Uses the chooseFolder hook if it is available, otherwise the shared dialog. `emptyOnCancel`
// decides whether a cancelled choice gives an empty path or `start`; the hook is passed the flag
// to act on itself.
FilePath SelectFolder(const FilePath &start, bool emptyOnCancel)
{
    if (const auto &chooser = DialogHooks.chooseFolder; chooser.Available()) {
        const QString local = localOf(start);
        const QString chosen = chooser(local, emptyOnCancel);
        // The start handed back unchanged keeps the form it came in.
        if (chosen == local && !chosen.isEmpty())
            return start;
        return FilePath::fromQString(chosen);
    }
    FileDialogRequest r;
    r.mode = FileDialogMode::SelectFolder;
    r.title = QStringLiteral("Select Folder");
    r.acceptLabel = QStringLiteral("Select");
    r.folder = localOf(start);
    // The starting folder is also given as the name, so that it is the one selected when the
    // dialog opens.
    r.fileName = r.folder;
    const QStringList chosen = RunFileDialog(r);
    const FilePath folder = chosen.isEmpty() ? FilePath() : FilePath::fromQString(chosen.first());
    if (folder.empty() && !emptyOnCancel)
        return start;
    return folder;
}

// Cancel returns the starting folder, not an empty path, so a caller must check that it got a
// file. Holding Shift starts in the project folder, if there is one, and Cancel then returns that
// folder.
FilePath ChooseOpenFile(const FilePath &folder, const std::string &filter)
{
    FilePath start = folder;
    if (shiftHeld() && !ProjectFolderPath.empty())
        start = ProjectFolderPath;
    const QStringList chosen = askOpen(FileDialogMode::OpenFile, start, filter);
    if (chosen.isEmpty())
        return start;
    return FilePath::fromQString(chosen.first());
}

// Unlike ChooseOpenFile, Cancel gives an empty list.
std::vector<FilePath> ChooseOpenFiles(const FilePath &folder, const std::string &filter)
{
    FilePath start = folder;
    if (shiftHeld() && !ProjectFolderPath.empty())
        start = ProjectFolderPath;
    std::vector<FilePath> files;
    for (const QString &chosen : askOpen(FileDialogMode::OpenFiles, start, filter))
        files.push_back(FilePath::fromQString(chosen));
    return files;
}

TPromptFileNameDlg::TPromptFileNameDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PromptFileNameDlg"));
    setWindowTitle(QStringLiteral("File Name"));
    auto *layout = new QVBoxLayout(this);
    FileNameEdit = new QLineEdit;
    FileNameEdit->setObjectName(QStringLiteral("FileNameEdit"));
    layout->addWidget(FileNameEdit);
    AddOkCancelButtons(this, layout);
    resize(360, 90);
}

// Cancel and an emptied field both give an empty path.
FilePath AskFileName(const FilePath &proposed)
{
    TPromptFileNameDlg *dlg = nullptr;
    CreateDialogForm(dlg);
    dlg->FileNameEdit->setText(proposed.toQString());
    const bool ok = dlg->exec() == QDialog::Accepted;
    // The text must be read before the dialog is deleted.
    const FilePath name = ok ? FilePath::fromQString(dlg->FileNameEdit->text()) : FilePath();
    delete dlg;
    return name;
}

// Returns the bare name of the chosen file, without its folder, or an empty path on Cancel. A file
// from elsewhere is copied into the project folder so that the bare name can be found there.
FilePath ChooseTextFile()
{
    const QStringList chosen = askOpen(FileDialogMode::OpenFile, GetOpenDialogFolder(), kTextFileFilter);
    if (chosen.isEmpty())
        return {};
    const FilePath path = FilePath::fromQString(chosen.first());
    LastDialogFolder = path.folder();
    const FilePath name = path.fileName();
    // A name over 20 characters is reported and returned without being copied.
    if (name.toQString().size() > 20) {
        LastError = 2719;
        ShowLastError();
        LastError = 0;
        return name;
    }
    const FilePath copied = ProjectFolderPath / name;
    // The copy is skipped when there is no project folder, when the file is already in it, or when
    // a file of that name is there, which is thus not overwritten.
    if (!ProjectFolderPath.empty() && QFileInfo(localOf(LastDialogFolder)) != QFileInfo(localOf(ProjectFolderPath))
        && !fileExists(copied)) {
        // 2736 reports a finished copy as information, 2720 a failed one as an error; the name is
        // returned either way.
        LastError = QFile::copy(path.toQString(), localOf(copied)) ? 2736 : 2720;
        if (LastError == 2736)
            ShowLastInfo();
        else
            ShowLastError();
    }
    LastError = 0;
    return name;
}

// Fills `reply` from the preset path or from the dialog. With `ask` false it returns true and
// leaves `reply` untouched, so an earlier answer stays in force.
bool GetListImportFile(bool ask, SFReply &reply)
{
    if (!ask)
        return true;
    const FilePath preset = ListImportFilePathOption();
    if (!preset.empty()) {
        reply = SFReply{};
        const FilePath file = FilePath::fromQString(localOf(preset));
        // A preset file that is missing fails with a cleared reply; the dialog is not offered in
        // its place.
        if (!fileExists(file))
            return false;
        LastDialogFolder = FolderOfPath(file);
        reply = SFReply{true, "TEXT", file};
        return true;
    }
    // With no project the start is empty, which the Qt dialog turns into the user's documents
    // folder.
    const FilePath start = ProjectFolderPath.empty() ? FilePath() : GetOpenDialogFolder();
    const QStringList chosen = askOpen(FileDialogMode::OpenFile, start, kTextFileFilter);
    reply = SFReply{};
    if (!chosen.isEmpty()) {
        reply = SFReply{true, "TEXT", FilePath::fromQString(chosen.first())};
        LastDialogFolder = FolderOfPath(reply.fName);
    }
    return reply.good;
}

TSelectCodeFileDlg::TSelectCodeFileDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SelectCodeFileDlg"));
    setWindowTitle(QStringLiteral("Select Code File"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Select an open and named Code or Browse document.")));
    CodeFileListBox = new QListWidget;
    CodeFileListBox->setObjectName(QStringLiteral("CodeFileListBox"));
    layout->addWidget(CodeFileListBox);
    layout->addWidget(new QLabel(QStringLiteral("Generated code will be placed at the insertion point.")));
    connect(CodeFileListBox, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    AddOkCancelButtons(this, layout);
    resize(380, 260);
}

// Returns the chosen document's index in the list that the openCodeDocuments hook gave, or -1 on
// Cancel or when OK is pressed with nothing selected.
int ChooseCodeDocument()
{
    const auto &list = DialogHooks.openCodeDocuments;
    const std::vector<FilePath> docs = list();
    TSelectCodeFileDlg *dlg = nullptr;
    CreateDialogForm(dlg);
    for (const FilePath &path : docs)
        dlg->CodeFileListBox->addItem(path.fileName().toQString());
    int result = -1;
    const bool ok = dlg->exec() == QDialog::Accepted;
    // Read while the dialog still exists, as the items belong to its list box.
    const auto selected = dlg->CodeFileListBox->selectedItems();
    if (ok && !selected.isEmpty()) {
        const FilePath chosen = FilePath::fromQString(selected.first()->text());
        for (std::size_t i = 0; i < docs.size(); ++i)
            if (docs[i].fileName() == chosen)
                result = static_cast<int>(i);
    }
    delete dlg;
    return result;
}

namespace {

// List reports ask for their file through the shared file dialog, which hands back the file system's
// own name of the file chosen.
[[maybe_unused]] const bool kReportSaveDialogInstalled = [] {
    // Runs while the program's static objects are set up; the constant exists so that this call is
    // made. Going through RunFileDialog gives report files the same target check as other saves,
    // and an empty path means that the user cancelled or the target was refused.
    SetReportSaveDialog([](const std::string &proposed, const std::string &filter) {
        FileDialogRequest request;
        request.mode = FileDialogMode::SaveFile;
        request.folder = localOf(GetOpenDialogFolder());
        request.fileName = platform::fromCp1252(proposed);
        request.filter = platform::fromCp1252(filter);
        const QStringList chosen = RunFileDialog(request);
        return chosen.isEmpty() ? FilePath() : FilePath::fromQString(chosen.first());
    });
    return true;
}();

} // namespace
