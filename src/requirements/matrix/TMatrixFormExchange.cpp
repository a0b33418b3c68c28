// The matrix window's List, Import, Print and Report buttons.
#include "app/core/AppGlobals.h"
#include "runtime/files/FolderOptions.h"
#include "app/core/TApp.h"
#include "app/documents/DocumentSlots.h"
#include "app/options/AppOptions.h"
#include "app/printing/PrinterSetup.h"
#include "app/services/NotAvailable.h"
#include "app/services/ToolScriptServices.h"
#include "app/tools/ToolReportFolder.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"
#include "app/documents/DocumentPaths.h"
#include "platform/LocalPath.h"
#include "requirements/matrix/MatrixExchange.h"
#include "requirements/matrix/MatrixExchangeDialogs.h"
#include "requirements/matrix/MatrixImport.h"
#include "requirements/matrix/TMatrixForm.h"
#include "requirements/document/TRqtDoc.h"
#include "runtime/files/ExchangeText.h"
#include "runtime/files/FileBytes.h"
#include "runtime/files/Folders.h"
#include "runtime/files/UserFolders.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/TimeStamp.h"
#include "runtime/dialogs/FilePickers.h"
#include "runtime/dialogs/ProgressDlg.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QTableView>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// These numbers go into LastError before ShowLastError. The last one differs: ReportBtnClick
// fetches its text with GetMessageText so that the script folder can be put after it.
constexpr MessageNumber kTruncateSection = 2766;
constexpr MessageNumber kReportDisabled = 2767;
constexpr MessageNumber kOtherRqtDocument = 2769;
constexpr MessageNumber kNoReportScripts = 2638;

// The wait cursor while a long step runs; the normal one again however it ends.
class WaitCursor {
public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. Tying the pair
    // to a scope keeps them balanced on early returns and exceptions, and lets two of these nest.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore in its own destructor too and pop an override cursor that it never
    // pushed.
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// Offers the bytes in the shared save dialog and writes them, asking before an existing file is
// replaced. False when nothing was written.
bool offerToSave(const std::string &bytes, const char *proposedName, const char *filter)
{
    FileDialogRequest request;
    request.mode = FileDialogMode::SaveFile;
    request.title = QStringLiteral("Save As");
    request.folder = DocumentLocalPath(LastDialogFolder);
    request.fileName = QString::fromLatin1(proposedName);
    request.filter = QString::fromLatin1(filter);
    const QStringList chosen = RunFileDialog(request);
    // The order of the tests matters: front() may only be called on a list that is not empty, and
    // CheckSaveTarget only gets a real path. A cancelled dialog and a rejected target both end as
    // false, with nothing written.
    if (chosen.isEmpty() || chosen.front().isEmpty() || !CheckSaveTarget(chosen.front()))
        return false;
    const QString path = chosen.front();
    if (QFileInfo::exists(path)) {
        // kCustomMessage stands for whatever text CustomMessage holds, so the text has to be set
        // before the question is asked.
        CustomMessage = "Replace existing file, "
                        + platform::FilePath::fromQString(QFileInfo(path).fileName()).inMessage() + "?";
        if (!AskYesNo(kCustomMessage))
            return false;
    }
    if (!WriteFileBytes(path, bytes)) {
        CustomMessage = "Unable to write file: " + platform::FilePath::fromQString(path).inMessage();
        // LastError carries the message number only while it is shown. It goes back to 0 at once
        // so that later code does not take this failure for a new one. The other messages here
        // follow the same three steps.
        LastError = kCustomMessage;
        ShowLastError();
        LastError = 0;
        return false;
    }
    return true;
}

// The report in CR line ends, as the program's report files keep them.
std::string withCRLineEnds(const std::string &text)
{
    // A CR directly before an LF is dropped and the LF then becomes a CR, so a pair yields one
    // line end and not two. "a\r\nb\nc" becomes "a\rb\rc". A CR standing alone is kept, also as
    // the last character, where the length test stops the look ahead.
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out += text[i] == '\n' ? '\r' : text[i];
    }
    return out;
}

QString htmlOf(const std::string &text)
{
    // Escaping has to come first: done after the replacements, it would turn the inserted br tags
    // and nbsp entities into visible text.
    QString html = platform::fromCp1252(text).toHtmlEscaped();
    html.replace(QLatin1Char('\r'), QStringLiteral("<br>"));
    // HTML folds a run of spaces into one. Replacing each pair by a non-breaking and a plain space
    // keeps the width but still lets the line wrap there: four spaces become "&nbsp; &nbsp; ".
    html.replace(QStringLiteral("  "), QStringLiteral("&nbsp; "));
    return html;
}

} // namespace

void TMatrixForm::ListBtnClick()
{
    if (!fRqtDoc)
        return;
    TListMatrixDlg dialog(this);
    dialog.SetChoices(fModel.Settings.Config);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The choices go into a copy, because readForChange comes between the dialog and their use and
    // reads the settings file again. Cancelling the dialog therefore leaves the settings
    // untouched.
    rqtmatrix::MatrixConfig chosen = fModel.Settings.Config;
    dialog.GetChoices(chosen);
    if (!readForChange())
        return;
    rqtmatrix::MatrixConfig &config = fModel.Settings.Config;
    // Only the three choices of this dialog are carried over; the rest of the configuration stays
    // as it stands after readForChange.
    config.ListByQuery = chosen.ListByQuery;
    config.ListByView = chosen.ListByView;
    config.ListFormat = chosen.ListFormat;
    rqtmatrix::ExportText text;
    {
        WaitCursor wait;
        text = rqtmatrix::BuildExportText(fModel, config.ListByQuery, config.ListByView, config.ListFormat);
    }
    // The warning does not stop the export: the shortened text is still offered for saving.
    if (text.Truncated) {
        LastError = kTruncateSection;
        ShowLastError();
        LastError = 0;
    }
    offerToSave(ExchangeFileBytes(text.Text), rqtmatrix::TableFileName(config.ListFormat),
                rqtmatrix::TableSaveFilter(config.ListFormat));
    // The choices are stored whether or not the export was saved, since the result of offerToSave
    // is not looked at.
    fFile.WriteMatrix(fModel.Settings);
}

void TMatrixForm::ImportBtnClick()
{
    if (!fRqtDoc)
        return;
    TImportMatrixDlg dialog(this);
    dialog.SetChoices(fModel.Settings.Config);
    if (dialog.exec() != QDialog::Accepted)
        return;
    rqtmatrix::MatrixConfig chosen = fModel.Settings.Config;
    dialog.GetChoices(chosen);
    if (!readForChange())
        return;
    rqtmatrix::MatrixConfig &config = fModel.Settings.Config;
    // From here on each way out of the method goes through WriteMatrix, so the choices are kept
    // even when no file is picked or the import fails. A new early return has to do the same.
    config.ListFormat = chosen.ListFormat;
    config.NewEntryAction = chosen.NewEntryAction;
    config.ModifiedEntryAction = chosen.ModifiedEntryAction;
    config.OtherEntryAction = chosen.OtherEntryAction;
    config.ImportChangeReport = chosen.ImportChangeReport;

    FileDialogRequest request;
    request.mode = FileDialogMode::OpenFile;
    request.title = QStringLiteral("Import Matrix Entries");
    request.folder = DocumentLocalPath(LastDialogFolder);
    request.filter = QString::fromLatin1(rqtmatrix::TableOpenFilter(config.ListFormat));
    const QStringList files = RunFileDialog(request);
    std::string bytes;
    if (!files.isEmpty() && !files.front().isEmpty()) {
        // The folder is remembered before the file is read, so the next picker opens there even if
        // this file turns out to be unreadable.
        LastDialogFolder = platform::FilePath::fromQString(QFileInfo(files.front()).absolutePath());
        std::string refusal;
        const OutsideTextRead read = ReadOutsideTextFile(files.front(), bytes, refusal, false);
        if (read != OutsideTextRead::Read) {
            // A refused file brings its own explanation in refusal; any other failure gets the
            // general text with the path.
            CustomMessage = read == OutsideTextRead::Refused
                                ? refusal
                                : "Unable to read file: " + platform::FilePath::fromQString(files.front()).inMessage();
            LastError = kCustomMessage;
            ShowLastError();
            LastError = 0;
            // Empty bytes are the sign for "nothing to import" below. Clearing them makes a failed
            // read take that exit even if part of the file had already arrived.
            bytes.clear();
        } else if (bytes.empty()) {
            CustomMessage = "The file "
                            + platform::FilePath::fromQString(QFileInfo(files.front()).fileName()).inMessage()
                            + " is empty.  Nothing was imported.";
            LastError = kCustomMessage;
            ShowLastError();
            LastError = 0;
        }
    }
    // A cancelled picker, a failed read and an empty file all meet here. The last two have already
    // been reported, so nothing more is shown.
    if (bytes.empty()) {
        fFile.WriteMatrix(fModel.Settings);
        return;
    }

    // The table is read by the chosen ListFormat, the same value that set the picker's filter, and
    // is matched against the matrix's current fields.
    const rqtmatrix::ImportTable table = rqtmatrix::ReadImportTable(bytes, config.ListFormat, fModel.Fields);
    if (table.NameColumn < 0) {
        // Without names no row can match an entry: "Delete" for the other entries would delete them all.
        CustomMessage = "The file has no column headed \"Name\", so none of its rows names an entry.  Nothing was "
                        "imported.";
        LastError = kCustomMessage;
        ShowLastError();
        LastError = 0;
        fFile.WriteMatrix(fModel.Settings);
        return;
    }
    rqtmatrix::ImportOutcome outcome;
    {
        WaitCursor wait;
        // The pending command is committed before the import changes the document. App may be
        // null, in which case there is none to commit.
        if (App)
            App->CommitLastCommand();
        outcome = rqtmatrix::ApplyImportTable(*fRqtDoc, table, config);
    }
    if (outcome.Refused)
        ReportNotAvailable("The requirement document's window");
    else if (config.ImportChangeReport)
        offerToSave(withCRLineEnds(outcome.Report), "Import Change Report.rp", "Report (*.rp)|*.rp");
    // The order matters: the entries are read again first, the active query is then applied to the
    // new set, and the view is brought up to date last. This also runs after a refused import.
    ReadMatrixEntries();
    SetQuery(fModel.ActiveQueryID);
    UpdateView();
    fGrid->setFocus();
    fFile.WriteMatrix(fModel.Settings);
}

void TMatrixForm::PrintBtnClick()
{
    if (!fRqtDoc)
        return;
    WaitCursor wait;
    platform::Printer &printer = SharedPrinter();
    if (!RunPrintDialog(printer))
        return;
    const AppOptionsRecType *options = AppOptions.get();
    rqtmatrix::PrintHeading heading;
    heading.Requirements = DocumentFileName(fRqtDoc->fFilename).inMessage();
    const rqtmatrix::ViewRec *view = fModel.ActiveView();
    // With no view or query active the heading names the built-in "all" choice, so the printout
    // still says which columns and rows it shows.
    heading.View = view ? view->Name : std::string(rqtmatrix::kAllData);
    const rqtmatrix::QueryRec *query = fModel.ActiveQuery();
    heading.Query = query ? query->Name : std::string(rqtmatrix::kAllRequirements);
    heading.User = options ? options->Name : std::string();
    heading.Organization = options ? options->Organization : std::string();
    std::string time, date;
    GetTimeAndDate(time, date);
    heading.Date = date + " " + time;

    QString html = QStringLiteral("<html><body>");
    for (const rqtmatrix::PrintLine &line : rqtmatrix::MatrixPrintLines(fModel, heading)) {
        html += QStringLiteral("<p style=\"margin:0\">");
        // Each run is escaped on its own and the bold tags are added around the result, so markup
        // characters in an entry's text print as text.
        for (const rqtmatrix::PrintRun &run : line)
            html += run.Bold ? QStringLiteral("<b>") + htmlOf(run.Text) + QStringLiteral("</b>") : htmlOf(run.Text);
        // A paragraph without content could collapse; the non-breaking space keeps an empty print
        // line as a visible blank line.
        if (line.empty())
            html += QStringLiteral("&nbsp;");
        html += QStringLiteral("</p>");
    }
    html += QStringLiteral("</body></html>");
    printer.setDocName(QStringLiteral("Requirement Matrix"));
    QTextDocument page;
    page.setDefaultFont(font());
    page.setHtml(html);
    // No page size is set on the text document, so print() lays it out and splits it into pages
    // for the printer's own page.
    page.print(printer.device());
}

void TMatrixForm::ReportBtnClick()
{
    if (!fRqtDoc)
        return;
    AppOptionsRecType *options = AppOptions.get();
    // The run needs an open dictionary and the CustomHTMLBrowser option. The null test on options
    // comes before its use, and the code below relies on it.
    if (!CurrentDictionary() || !options || !options->CustomHTMLBrowser) {
        LastError = kReportDisabled;
        ShowLastError();
        LastError = 0;
        return;
    }
    // GenerateReport is given no document, so the matrix's own document has to be the current one,
    // or the report could describe another.
    if (CurrentRqtDocument() != fRqtDoc) {
        LastError = kOtherRqtDocument;
        ShowLastError();
        LastError = 0;
        return;
    }
    std::unique_ptr<ToolScriptRun> run = CreateToolScriptRun();
    if (!run) {
        ReportNotAvailable("Matrix reports (the report-script engine)");
        return;
    }
    // Every option the run changes is put back afterwards, whatever happens.
    const AppOptionsRecType saved = *options;
    // Restore only holds references, so saved must be declared before it: locals are destroyed in
    // reverse order, and the copy is then still alive when the destructor writes it back. This
    // covers each return below as well as the normal end.
    struct Restore {
        AppOptionsRecType &options;
        const AppOptionsRecType &saved;
        ~Restore() { options = saved; }
    } restore{*options, saved};

    // The run names its script folder as the options record it.
    const platform::FilePath scriptFolder = platform::FilePath::fromRecorded(run->InitStructures());
    const QString localScripts = DocumentLocalPath(scriptFolder);
    const std::vector<std::string> scripts = MatrixReportScripts(scriptFolder);
    // This message is for a folder that exists but gives no scripts. When the folder is missing
    // the dialog still opens, and an empty choice there ends the command.
    if (QDir(localScripts).exists() && scripts.empty()) {
        std::string text;
        GetMessageText(kNoReportScripts, text);
        CustomMessage = text + scriptFolder.inMessage();
        LastError = kCustomMessage;
        ShowLastError();
        LastError = 0;
        return;
    }
    TMatrixReportDlg dialog(this);
    dialog.SetScripts(scripts, options->DefaultScriptName);
    if (dialog.exec() != QDialog::Accepted || dialog.Chosen().empty())
        return;
    const std::string shortName = dialog.Chosen();

    platform::FilePath folder;
    if (!options->RqtMatrixReportFolder.empty()) {
        folder = ExpandFolderOption(options->RqtMatrixReportFolder);
    } else {
        // With no project folder, the user's own folder: a bare "Matrix Report/" would be made in
        // whatever folder the program was started from.
        folder = (ProjectFolderPath.empty() ? GetUserProjectFolder() : ProjectFolderPath)
                 / platform::FilePath::fromFileSystem("Matrix Report");
    }
    // The run reads its folder from the options: a folder they cannot record is refused before
    // anything is emptied or written.
    std::string recordedFolder;
    if (!RecordDocumentPath(folder, "The report folder option", recordedFolder))
        return;
    // The recorded folder must end in a separator, and either kind of slash counts:
    // "reports/Matrix Report" gets a "/" added, while "reports/Matrix Report/" stays as it is. The
    // empty test protects back().
    if (!recordedFolder.empty() && recordedFolder.back() != '/' && recordedFolder.back() != '\\')
        recordedFolder += '/';
    options->HTMLReportFolder = recordedFolder;
    options->ImageFormat = 3;
    options->OpenAllDocuments = false;
    options->SaveAllBeforeStarting = false;
    options->ShowReport = true;
    options->ReportName = shortName;
    // The list holds pointers so that the loop writes to the options themselves. Every kind named
    // here is switched off, and then only the dictionary and requirement parts are switched on.
    for (bool *kind : {&options->HTMLforDFD, &options->HTMLforERD, &options->HTMLforSTD, &options->HTMLforClass,
                       &options->HTMLforOBJ, &options->HTMLforSC, &options->HTMLforTask, &options->HTMLforScreen,
                       &options->HTMLforSpec, &options->HTMLforTest, &options->HTMLforCode, &options->HTMLforHTML,
                       &options->HTMLforScrapbook, &options->HTMLforGlossary})
        *kind = false;
    options->HTMLforDD = true;
    options->HTMLforRqt = true;
    options->LowPriorityExecution = false;
    options->DirectoryName = recordedFolder;
    const std::string script = "RqtMatrix-" + shortName;
    // The prefix takes 10 characters, so a short name of up to 215 fits. With a longer one
    // DefaultScriptName keeps its earlier value, while ReportName holds the short name either way.
    if (script.size() <= 225)
        options->DefaultScriptName = script;

    // The report folder is emptied by the rule every report run keeps: a folder this program made
    // for reports, or the project's own "Matrix Report", goes without a word; any other asks; the
    // user's home, the project, the scripts and the program are never removed.
    const QString local = DocumentLocalPath(folder);
    const QString project = ProjectFolderPath.empty() ? QString() : DocumentLocalPath(ProjectFolderPath);
    // Both paths are cleaned before they are compared, so a trailing slash or a ".." does not make
    // the same folder look different. Without a project folder this is false, and classify decides
    // without that hint.
    const bool isDefault = !project.isEmpty()
                           && QDir::cleanPath(local)
                                  == QDir::cleanPath(QDir(project).filePath(QStringLiteral("Matrix Report")));
    switch (
        ToolReportFolder::classify(local, isDefault,
                                   {QDir::homePath(), project, localScripts, QCoreApplication::applicationDirPath()})) {
    case ToolReportFolder::Action::Nothing:
        break;
    case ToolReportFolder::Action::Ask:
        // Answering no leaves the folder as it was and ends the command; Restore puts the options
        // back. Answering yes falls through to the removal.
        if (!AskYesNoText("DELETE FOLDER", "The report folder " + folder.inMessage()
                                               + " was not made by Quorvane for reports.  Delete it with all its "
                                                 "files before the report is written into it?"))
            return;
        [[fallthrough]];
    case ToolReportFolder::Action::Remove:
        // removeRecursively may fail after some files are already gone. The script is then not
        // started, so a new report is not mixed with what is left of the old one.
        if (!QDir(local).removeRecursively()) {
            CustomMessage = "The report folder " + folder.inMessage()
                            + " could not be emptied.  The script did not run.";
            LastError = kCustomMessage;
            ShowLastError();
            LastError = 0;
            return;
        }
        break;
    case ToolReportFolder::Action::Refuse:
        CustomMessage = "The report folder " + folder.inMessage()
                        + " is a root folder or holds your own folders, so a report may not empty it.  Choose a "
                          "folder of its own for the report.";
        LastError = kCustomMessage;
        ShowLastError();
        LastError = 0;
        return;
    }
    // This has to follow the switch, because a removal takes the folder itself along with its
    // files. The run comes last, when the options and the folder are both ready.
    ToolReportFolder::prepare(local);
    run->GenerateReport();
}
