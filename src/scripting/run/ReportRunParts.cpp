/*
 * Lets callers that hold only a ToolScriptRun run scripts through a ReportRun, by registering a
 * factory for an adapter that owns one. For a report, the starter calls InitStructures and then
 * GenerateReport on the same object; the program check and the no-browser flag are stored in that
 * shared run, so they have to be set before the script runs to affect it. JudgeField stands apart,
 * since it prepares the run itself.
 */
#include "scripting/run/ReportRunParts.h"
#include "scripting/output/ReportOutput.h"

#include "app/core/CommandNumbers.h"
#include "app/core/TApp.h"
#include "app/documents/DocumentSlots.h"
#include "app/options/AppOptions.h"
#include "app/services/ToolScriptServices.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"
#include "platform/LocalPath.h"
#include "runtime/programs/DocumentPrograms.h"
#include "runtime/dialogs/ProgressDlg.h"
#include "scripting/output/DiagramPictures.h"
#include "scripting/run/ReportRun.h"
#include "scripting/run/THTMLReportDlg.h"
#include "scripting/storage/TimerDrivenMethod.h"

#include <QFile>

#include <memory>

namespace {

// A tool script's run: the starter has set the options (script, report folder) and emptied the
// folder by its own safety rule.
class ToolReportRun : public ToolScriptRun {
public:
    std::string InitStructures() override
    {
        // The cast yields null when the current document is not a TDataDoc, so the run then starts
        // without a dictionary.
        fRun.InitStructures(dynamic_cast<TDataDoc *>(CurrentDictionaryDocument()));
        // Handed over as text, which platform::FilePath::fromRecorded reads back as the folder.
        return fRun.fScriptPath.inMessage();
    }

    void GenerateReport() override
    {
        fRun.fReportFolderBox = platform::FilePath::fromRecorded(Options().HTMLReportFolder);
        fRun.fFolderEmptied = true;
        // A progress window that is already up belongs to the caller and stays open afterwards;
        // only one opened here is closed here.
        const bool ownProgress = ProgressDlg == nullptr;
        if (ownProgress)
            ShowPleaseWait();
        // The global is read again at each poll, and having no progress window counts as not
        // cancelled.
        fRun.fCancelRequested = [] { return ProgressDlg && ProgressDlg->Cancelled(); };
        fRun.GenerateReport();
        if (ownProgress)
            ClosePleaseWait();
    }

    void AskBeforeProgramsOf(const std::string &documentPath) override
    {
        const QString document = documentPath.empty() ? QString()
                                                      : LocalScriptFile(platform::FilePath::fromRecorded(documentPath));
        // The document is captured by value because the check is called later, when documentPath
        // may no longer exist.
        fRun.fProgramCheck = [document](const std::string &program, const std::string &argument) {
            // Asked about as it would start: the program file and its argument with the letters the
            // script's text stands for.
            return MayDocumentStartProgram(document,
                                           ProgramCommandLine(platform::FilePath::fromRecorded(program).toQString(),
                                                              platform::FilePath::fromRecorded(argument).toQString()));
        };
    }

    void KeepReportUnshown() override { fRun.fNoBrowser = true; }

    FieldScriptResult JudgeField(const platform::FilePath &script, std::string &failure) override
    {
        fRun.InitStructures(dynamic_cast<TDataDoc *>(CurrentDictionaryDocument()));
        QFile in(LocalScriptFile(script));
        if (!in.open(QIODevice::ReadOnly)) {
            failure = "The script " + script.inMessage() + " could not be read.";
            // InitStructures has already run, and this exit never reaches the run's own
            // JudgeField, so the run is ended here.
            fRun.EndRun();
            return FieldScriptResult::Failed;
        }
        bool needsDictionary = false;
        if (fRun.JudgeField(in.readAll().toStdString(), needsDictionary, failure))
            return FieldScriptResult::Ran;
        return needsDictionary ? FieldScriptResult::NeedsDictionary : FieldScriptResult::Failed;
    }

private:
    ReportRun fRun;
};

} // namespace

void RegisterReportRunParts()
{
    // Each call makes a fresh run owned by the caller, so settings from one script do not carry
    // over to the next.
    ToolScriptHooks.MakeToolScriptRun.Register([] { return std::make_unique<ToolReportRun>(); });
    RegisterDiagramPictureService();
    RegisterTimerDrivenMethods();
}

void RegisterReportRunCommands(TApp &app)
{
    app.RegisterCommand(cmdHTMLReport, [] { RunHTMLReportCommand(); });
}
