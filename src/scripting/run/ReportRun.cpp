#include "scripting/run/ReportRun.h"

#include "app/options/AppOptions.h"
#include "app/services/AppHooks.h"
#include "app/tools/ToolReportFolder.h"
#include "platform/CodePage.h"
#include "platform/LocalPath.h"
#include "runtime/programs/ExternalTools.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/NamedValues.h"
#include "runtime/dialogs/ProgressDlg.h"
#include "scripting/output/ReportOutput.h"
#include "scripting/output/TextPages.h"
#include "app/core/AppGlobals.h"
#include "app/core/TFrameForm.h"
#include "scripting/dialogs/UserInterfaceThread.h"
#include "platform/InterfaceThread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>

namespace {

QString local(const platform::FilePath &path)
{
    return platform::localPath(path.toQString());
}

std::string upperAscii(std::string text)
{
    for (char &c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return text;
}

std::string lowerAscii(std::string text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

bool startsWith(const std::string &text, const std::string &prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool onUiThread()
{
    return !QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread();
}

void setCustomError(const std::string &title, const std::string &text)
{
    CustomMessage = title + MessageSeparator + text;
    LastError = kCustomMessage;
}

} // namespace

std::vector<std::string> ListReportScripts(const platform::FilePath &folder, bool caseSensitive)
{
    std::vector<std::string> names;
    const QDir dir(local(folder));
    for (const QFileInfo &file : dir.entryInfoList(QDir::Files | QDir::Hidden)) {
        // A script is offered by its name as the options record it (DefaultScriptName): a letter
        // beyond Windows-1252 as its reference, which loadScript reads back as the file's letter.
        const std::string name = platform::FilePath::fromQString(file.fileName()).inMessage();
        if (name.size() <= 2)
            continue;
        const std::size_t dot = name.rfind('.');
        if (dot == std::string::npos || upperAscii(name.substr(dot)) != ".HS")
            continue;
        if (startsWith(name, "RqtMatrix-") || startsWith(name, "Tool-") || startsWith(name, "Chart-"))
            continue;
        names.push_back(name.substr(0, dot));
    }
    std::sort(names.begin(), names.end(), [caseSensitive](const std::string &a, const std::string &b) {
        if (caseSensitive)
            return a < b;
        const std::string la = lowerAscii(a), lb = lowerAscii(b);
        return la != lb ? la < lb : a < b;
    });
    return names;
}

bool DirectiveParameter(const std::string &script, const std::string &directive, std::string &parameter)
{
    const std::size_t at = script.find(directive + '"');
    if (at == std::string::npos)
        return false;
    const std::size_t start = at + directive.size() + 1;
    const std::size_t end = script.find('"', start);
    parameter = script.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return true;
}

void ApplyChangeDefaults(AppOptionsRecType &o, const std::string &parameter, int screenDpi)
{
    struct Flag {
        const char *name;
        bool AppOptionsRecType::*field;
    };
    static const Flag flags[] = {
        {"OPENDOCUMENTS", &AppOptionsRecType::OpenAllDocuments},
        {"HORIZONTALRULES", &AppOptionsRecType::HorizontalRules},
        {"SHOWREPORT", &AppOptionsRecType::ShowReport},
        {"CONFIRMREPORTOVERWRITE", &AppOptionsRecType::ConfirmReportOverwrite},
        {"DFD", &AppOptionsRecType::HTMLforDFD},
        {"ERD", &AppOptionsRecType::HTMLforERD},
        {"STD", &AppOptionsRecType::HTMLforSTD},
        {"CLASS", &AppOptionsRecType::HTMLforClass},
        {"OBJ", &AppOptionsRecType::HTMLforOBJ},
        {"SC", &AppOptionsRecType::HTMLforSC},
        {"TASK", &AppOptionsRecType::HTMLforTask},
        {"SCREEN", &AppOptionsRecType::HTMLforScreen},
        {"DD", &AppOptionsRecType::HTMLforDD},
        {"RQT", &AppOptionsRecType::HTMLforRqt},
        {"SPEC", &AppOptionsRecType::HTMLforSpec},
        {"TEST", &AppOptionsRecType::HTMLforTest},
        {"CODE", &AppOptionsRecType::HTMLforCode},
        {"HTML", &AppOptionsRecType::HTMLforHTML},
        {"SCRAPBOOK", &AppOptionsRecType::HTMLforScrapbook},
        {"GLOSSARY", &AppOptionsRecType::HTMLforGlossary},
        {"PREFORMATTEDSPEC", &AppOptionsRecType::PreformatedSpec},
        {"IGNOREUNTITLED", &AppOptionsRecType::IgnoreUntitledDiagram},
        {"CLEANTAGS", &AppOptionsRecType::CleanText},
        {"SPECIALSYMBOLS", &AppOptionsRecType::SpecialSymbols},
        {"LINEBREAKSFORSPECS", &AppOptionsRecType::LinebreaksSpec},
        {"BLACKWITHWHITEBACKGROUNDS", &AppOptionsRecType::ClipboardInBlack},
        {"IMAGEPAGESIZE", &AppOptionsRecType::MakeImagePaperSize},
        {"CENTERIMAGEONPAGE", &AppOptionsRecType::CenterImageOnPaper},
        {"INCLUDETITLEBLOCK", &AppOptionsRecType::IncludeTitleBlock},
        {"SCALE100", &AppOptionsRecType::ClipboardAt100Scale},
    };
    std::size_t start = 0;
    while (start <= parameter.size()) {
        std::size_t end = parameter.find(';', start);
        if (end == std::string::npos)
            end = parameter.size();
        const std::string field = upperAscii(parameter.substr(start, end - start));
        start = end + 1;
        if (field.size() < 4)
            continue;
        const std::string name = field.substr(0, field.size() - 2);
        const bool value = field.back() == 'T';
        if (name == "JPEG" || name == "BMP" || name == "GIF") {
            if (value)
                o.ImageFormat = name == "JPEG" ? 1 : name == "BMP" ? 2 : 3;
        } else if (name == "HIGHRESOLUTION") {
            o.ClipboardDPI = std::int16_t(value ? 4 * screenDpi : screenDpi);
        } else {
            for (const Flag &flag : flags)
                if (name == flag.name)
                    o.*flag.field = value;
        }
    }
}

std::vector<std::string> PredefinedSelections(const AppOptionsRecType &o, const std::string &selectionChoice)
{
    std::vector<std::string> selections{"AddBRforCR", "Windows"};
    if (!selectionChoice.empty())
        selections.push_back(selectionChoice);
    const std::pair<bool, const char *> kinds[] = {
        {o.HTMLforDFD, "UseDFD"},           {o.HTMLforERD, "UseERD"},       {o.HTMLforSTD, "UseSTD"},
        {o.HTMLforClass, "UseCLS"},         {o.HTMLforOBJ, "UseOBJ"},       {o.HTMLforSC, "UseSC"},
        {o.HTMLforTask, "UseTSK"},          {o.HTMLforScreen, "UseSCREEN"}, {o.HTMLforDD, "UseDD"},
        {o.HTMLforRqt, "UseRQT"},           {o.HTMLforSpec, "UseSPEC"},     {o.HTMLforTest, "UseTEST"},
        {o.HTMLforCode, "UseCODE"},         {o.HTMLforHTML, "UseHTML"},     {o.HTMLforScrapbook, "UseSCRAPBOOK"},
        {o.HTMLforGlossary, "UseGLOSSARY"},
    };
    for (const auto &[on, name] : kinds)
        if (on)
            selections.emplace_back(name);
    return selections;
}

std::string StoredReportName(const std::string &typed)
{
    std::string name = typed;
    const std::size_t dot = name.rfind('.');
    const std::size_t separator = name.find_last_of("/\\");
    if (dot != std::string::npos && (separator == std::string::npos || dot > separator))
        name.erase(dot);
    return name.empty() ? std::string("Project Report") : name;
}

std::string ReportFileName(const std::string &reportName, bool timestamp, const std::string &extension,
                           const QDateTime &now)
{
    std::string name = reportName;
    if (timestamp)
        name += now.toString(QStringLiteral("_yyyyMMdd_HHmm")).toStdString();
    return lowerAscii(name + extension);
}

std::string ScriptWithCrLfLineEnds(const std::string &text)
{
    std::string script;
    script.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            script += '\r';
        script += text[i];
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))
            script += '\n';
    }
    return script;
}

ReportRun::ReportRun() = default;
ReportRun::~ReportRun() = default;

void ReportRun::progress(const std::string &message)
{
    if (ProgressDlg && onUiThread()) {
        ProgressDlg->SetMessage(platform::fromCp1252(message));
        QCoreApplication::processEvents();
    } else if (QCoreApplication::instance() && !onUiThread()) {
        // The worker does not wait for the note to change.
        const QString text = platform::fromCp1252(message);
        platform::postToInterfaceThread([text] {
            if (ProgressDlg)
                ProgressDlg->SetMessage(text);
        });
    }
}

bool ReportRun::prepareFolder()
{
    // The report folder is emptied before the run. Only a folder this program made for reports
    // (it holds the marker) or an empty one goes without a word; any other asks, and the user's
    // home, the project, the scripts and the program are never removed.
    const QString path = local(fDirectoryName);
    if (!QFileInfo(path).exists())
        return true;
    const QString projectFolder = ProjectFolderPath.empty() ? QString() : local(ProjectFolderPath);
    const bool isDefault = !ProjectFolderPath.empty()
                           && QDir::cleanPath(path)
                                  == QDir::cleanPath(QDir(projectFolder).filePath(QStringLiteral("HTML Report")));
    const QStringList kept{QDir::homePath(), projectFolder, local(fScriptPath), QCoreApplication::applicationDirPath()};
    const AppOptionsRecType &o = Options();
    switch (ToolReportFolder::classify(path, isDefault, kept)) {
    case ToolReportFolder::Action::Nothing:
        return true;
    case ToolReportFolder::Action::Remove:
        if (o.ConfirmReportOverwrite) {
            CustomMessage = "Directory " + fDirectoryName.inMessage()
                            + " already exists.  Delete its contents and continue?";
            if (!AskOkCancel(kCustomMessage))
                return false;
        }
        break;
    case ToolReportFolder::Action::Ask:
        if (!AskYesNoText("DELETE FOLDER", "The report folder " + fDirectoryName.inMessage()
                                               + " was not made by Quorvane for reports.  Delete it with all its "
                                                 "files before the report is written into it?"))
            return false;
        break;
    case ToolReportFolder::Action::Refuse:
        setCustomError("FOLDER NOT EMPTIED", "The report folder " + fDirectoryName.inMessage()
                                                 + " is a root folder or holds your own folders, so a report may "
                                                   "not empty it.  Choose a folder of its own for the report.");
        return false;
    }
    if (!QDir(path).removeRecursively()) {
        setCustomError("FOLDER NOT EMPTIED", "The report folder " + fDirectoryName.inMessage()
                                                 + " could not be emptied.  The script did not run.");
        return false;
    }
    return true;
}

bool ReportRun::loadScript()
{
    const AppOptionsRecType &o = Options();
    if (startsWith(o.ReportName, "EmbeddedScript:")) {
        // A script that an earlier run stored as custom data; line ends are kept as stored.
        std::string name = o.ReportName.substr(std::string("EmbeddedScript:").size());
        for (char &c : name)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        std::string script;
        LookupNamedValue(name, script);
        SetScript(std::move(script));
        return true;
    }
    const platform::FilePath file = fScriptPath / platform::FilePath::fromRecorded(o.DefaultScriptName + ".HS");
    QFile in(local(file));
    if (!in.open(QIODevice::ReadOnly)) {
        setCustomError("NO SUCH SCRIPT", "No Script exists named: " + file.inMessage());
        return false;
    }
    SetScript(ScriptWithCrLfLineEnds(in.readAll().toStdString()));
    return true;
}

void ReportRun::writeReportFile()
{
    std::string text = Output();
    std::string crlf;
    crlf.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            crlf += '\r';
        crlf += text[i];
        // A lone carriage return is a line end too.
        if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))
            crlf += '\n';
    }
    const QString path = local(fReportFile);
    if (QFileInfo::exists(path)
        && !AskYesNoText("CONFIRM", "Replace existing file, " + fReportFile.inMessage() + "?")) {
        fReportFile = {};
        return;
    }
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(crlf.data(), qint64(crlf.size())) != qint64(crlf.size())
        || !out.commit()) {
        if (LastError == 0)
            setCustomError("CANNOT WRITE", "The report file " + fReportFile.inMessage() + " could not be written.");
        fReportFile = {};
    }
}

void ReportRun::GenerateReport()
{
    AppOptionsRecType &o = Options();
    fReportFile = {};
    fFolderMade = false;
    fDebugMethod = o.DefaultScriptName;
    fDirectoryName = platform::FilePath::fromRecorded(o.DirectoryName);
    fRanOnWorker = !onUiThread();
    fWorkerPriority = fRanOnWorker ? int(QThread::currentThread()->priority()) : 0;
    ClearImageList();
    if (ProgressDlg && onUiThread()) {
        ProgressDlg->SetLabel(QStringLiteral("Report Generation In Progress"));
        ProgressDlg->SetCancellable(true);
        ProgressDlg->show();
    }
    progress("...getting started");
    // What is selected is asked of the windows.
    RunOnUserInterfaceThread([this] { CheckSelectedObjects(); });
    // A starter that shows the progress window modally (the simulation) lets its Cancel be pressed
    // during long loops: the window alone takes input, so nothing else can start meanwhile.
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    fBeforeEachPass = [this, sinceEvents](ScriptInterpreter &) mutable {
        // The window is asked about on its own thread only: a low-priority run's worker never
        // touches it.
        if (onUiThread() && ProgressDlg && ProgressDlg->isModal() && ProgressDlg->isVisible()
            && sinceEvents.elapsed() >= 100) {
            QCoreApplication::processEvents();
            sinceEvents.restart();
        }
        if (LastError == 0 && fCancelRequested && fCancelRequested())
            setCustomError("REPORT CANCELLED", "The report run was cancelled.");
    };

    bool go = true;
    std::string outputPath;
    if (DirectiveParameter(fLoadedScript, "%%SetOutputPath", outputPath))
        fDirectoryName = platform::FilePath::fromRecorded(outputPath);
    if (fDirectoryName.empty())
        fDirectoryName = fReportFolderBox;
    if (fDirectoryName.empty()) {
        setCustomError("NO REPORT FOLDER", "Choose a report folder, or open a project, before generating a report.");
        go = false;
    }
    if (go && !fDirectoryName.empty() && !fDirectoryName.inMessage().ends_with('/')
        && !fDirectoryName.inMessage().ends_with('\\'))
        fDirectoryName = fDirectoryName.appended("/");
    // The run's folder is handed on as text (never stored): the tool runs and matrices read it back.
    o.DirectoryName = fDirectoryName.inMessage();

    if (go && !fFolderEmptied)
        go = prepareFolder();
    if (go)
        go = loadScript();
    if (go) {
        std::string defaults;
        if (DirectiveParameter(fScript, "%%ChangeDefaults", defaults))
            ApplyChangeDefaults(o, defaults, ScreenPixelsPerInch);
        for (const std::string &selection : PredefinedSelections(o, fSelectionChoice))
            SetSelection(selection);
        if (fScript.find("%%Debug") != std::string::npos && !fRanOnWorker) {
            fDebug = true;
            fTagTrace.clear();
        }
        fWriteOutputFile = fScript.find("%%NoOutput") == std::string::npos;
        if (fScript.find("%%NoImages") != std::string::npos)
            fNeedImages = false;
        if (fScript.find("%%NoTextFiles") != std::string::npos)
            fNeedTextFiles = false;
        if (fScript.find("%%NoBrowserImagesText") != std::string::npos)
            fNeedImages = fNeedTextFiles = false;
        if (!fDataDoc && fScript.find("%%NoDictionaryNeeded") == std::string::npos) {
            LastError = 2803;
            go = false;
        }
    }
    if (go && fWriteOutputFile) {
        // The folder keeps the name it was given: on this file system case matters.
        if (!ToolReportFolder::prepare(local(fDirectoryName)) || !QFileInfo(local(fDirectoryName)).isDir()) {
            LastError = 2174;
            go = false;
        } else {
            fFolderMade = true;
            // The report's name is text; its file takes the letters the name stands for.
            fReportFile = fDirectoryName
                          / platform::FilePath::fromRecorded(
                              ReportFileName(o.ReportName, o.TimestampReportFile, o.HTMLExt,
                                             fClock ? fClock() : QDateTime::currentDateTime()));
        }
    }
    if (go && fDataDoc) {
        fFrames = ReadHeadersFooters(fScript, fScriptPath);
        progress("...process text files");
        // An open text window's current text is read where the window lives.
        if (fNeedTextFiles)
            RunOnUserInterfaceThread([this, &go] { go = WriteTextPages() && LastError == 0; });
    }
    if (go) {
        progress("...making diagram images");
        // Pictures are drawn through the documents' views and the shared drawing state, which the
        // windows' painting uses too.
        if (fNeedImages && fWriteOutputFile)
            RunOnUserInterfaceThread([this] { MakeDiagramImages(); });
        SetSelection(o.ClipboardDPI == ScreenPixelsPerInch ? "ScreenResolution" : "HighResolution");
        go = LastError == 0;
    }
    if (go) {
        progress("...processing script");
        fScriptIndex = 1;
        ProcessScript();
        progress("...cleaning up");
        if (fWriteOutputFile)
            writeReportFile();
        else
            fReportFile = {};
        if (fRelocateableAnchors && !fReportFile.empty())
            fRelocateableAnchors->AddFileName(fReportFile);
        if (fFolderMade)
            DeleteNewImageFiles(fDirectoryName);
        if (fRelocateableAnchors && !fRelocateableAnchors->SubstituteUniqueAnchorNames(fDirectoryName)
            && LastError == 0)
            setCustomError("CANNOT WRITE", "A file of the report in " + fDirectoryName.inMessage()
                                               + " could not be written again with its anchors.");
    } else {
        fReportFile = {};
    }

    const MessageNumber error = LastError;
    RunOnUserInterfaceThread([this, error, &o] {
        if (error != 0) {
            LastError = error;
            ShowLastError();
        }
        if (!fReportFile.empty() && error != 2801 && o.ShowReport && !fNoBrowser)
            OpenInBrowser(fReportFile.inMessage());
        cleanUp();
    });
}

bool ReportRun::JudgeField(const std::string &script, bool &needsDictionary, std::string &failure)
{
    needsDictionary = false;
    failure.clear();
    fReportFile = {};
    fFolderMade = false;
    SetScript(ScriptWithCrLfLineEnds(script));
    if (!fDataDoc && fScript.find("%%NoDictionaryNeeded") == std::string::npos) {
        // Asked again once a dictionary is open; a box for every entry helps nobody.
        needsDictionary = true;
        EndRun();
        return false;
    }
    // Nothing is written: the tags that would write, copy or delete a file stop the run with an
    // error that names them, rather than write into the program's working folder.
    fDirectoryName = {};
    fWritesNoFiles = true;
    fWriteOutputFile = false;
    fNeedImages = fNeedTextFiles = false;
    fNoBrowser = true;
    fBeforeEachPass = nullptr;
    for (const std::string &selection : PredefinedSelections(Options(), fSelectionChoice))
        SetSelection(selection);
    CheckSelectedObjects();
    fScriptIndex = 1;
    LastError = 0;
    try {
        ProcessScript();
    } catch (const std::exception &error) {
        failure = error.what();
    }
    // Most tags stop a run with a message of their own making (the custom message), which the
    // catalogue does not hold: the box's own text is the reason.
    if (failure.empty() && LastError != 0)
        failure = MessageTextForBox(LastError);
    restoreSelection();
    LastError = 0;
    fWritesNoFiles = false;
    EndRun();
    return failure.empty();
}

void ReportRun::GenerateReportAtLowPriority()
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || !onUiThread()) {
        GenerateReport();
        return;
    }
    // The user's Cancel is read here and handed to the worker as a flag.
    std::atomic<bool> cancelled{false};
    const std::function<bool()> asked = fCancelRequested;
    const auto poll = [&cancelled, &asked] {
        if (asked && asked())
            cancelled = true;
    };
    poll();
    fCancelRequested = [&cancelled] { return cancelled.load(); };

    // While the worker reads the documents nothing else may change them: the frame's timer (timer
    // scripts, view upkeep) stops, and only the progress window takes input.
    QTimer *frameTimer = FrameForm ? FrameForm->Timer1() : nullptr;
    const bool timerWasActive = frameTimer && frameTimer->isActive();
    if (frameTimer)
        frameTimer->stop();
    if (ProgressDlg) {
        ProgressDlg->hide();
        ProgressDlg->setWindowModality(Qt::ApplicationModal);
        ProgressDlg->SetLabel(QStringLiteral("Report Generation In Progress"));
        ProgressDlg->SetCancellable(true);
        ProgressDlg->show();
    }

    // Nothing the run throws may end the program from the worker: it is reported here.
    std::string failure;
    // The worker says it is done through a flag of ours that the interface thread's poll reads, not
    // through a call it posts: a posted call's object is let go by whichever thread is last, under
    // Qt's own reference count, which a thread checker cannot see.
    std::atomic<bool> finished{false};
    QEventLoop waiting;
    QTimer cancelPoll;
    QObject::connect(&cancelPoll, &QTimer::timeout, &waiting, [&] {
        poll();
        if (finished.load(std::memory_order_acquire))
            waiting.quit();
    });
    cancelPoll.start(20);
    // A thread of the standard library rather than a QThread: its join orders everything the
    // worker did before the interface thread goes on, where a thread checker can see it. The
    // end of a QThread goes through Qt's own locks and wait condition, which it cannot see.
    std::thread worker([this, &failure, &finished] {
        if (QThread *self = QThread::currentThread())
            self->setPriority(QThread::IdlePriority);
        try {
            GenerateReport();
        } catch (const std::exception &error) {
            failure = error.what();
        }
        finished.store(true, std::memory_order_release);
    });
    waiting.exec();
    worker.join();
    cancelPoll.stop();

    fCancelRequested = asked;
    if (ProgressDlg)
        ProgressDlg->setWindowModality(Qt::NonModal);
    if (timerWasActive)
        frameTimer->start();
    if (!failure.empty()) {
        setCustomError("REPORT FAILED", "The report run stopped: " + failure);
        ShowLastError();
        LastError = 0;
    }
}

void ReportRun::cleanUp()
{
    restoreSelection();
    fBeforeEachPass = nullptr;
    LastError = 0;
    if (Hooks.WriteOptions.Available())
        Hooks.WriteOptions();
    EndRun();
}
