#pragma once

#include "scripting/ScriptInterpreter.h"
#include "scripting/output/ReportOutput.h"
#include "scripting/output/TextPages.h"

#include <QDateTime>

#include <functional>
#include <string>
#include <vector>

struct AppOptionsRecType;
class QImage;
class TMultiDoc;

// The rules of a report run that need no window: which scripts the dialog offers, the directives a
// script states for its whole run, and the names of what the run writes.

// The ".HS" scripts of `folder` without their extension, sorted; names beginning with the prefixes
// of matrix, tool and chart scripts ("RqtMatrix-", "Tool-", "Chart-", with case) are not offered.
std::vector<std::string> ListReportScripts(const platform::FilePath &folder, bool caseSensitive);

// The text after the first `directive` that is directly followed by a double quote, up to the next
// double quote or the end of the script. False when the script has no such directive.
bool DirectiveParameter(const std::string &script, const std::string &directive, std::string &parameter);

// "%%ChangeDefaults": fields "NAME=T" or "NAME=F" separated by ";"; unknown names are ignored.
void ApplyChangeDefaults(AppOptionsRecType &options, const std::string &parameter, int screenDpi);

// The selections every run starts with, in order.
std::vector<std::string> PredefinedSelections(const AppOptionsRecType &options, const std::string &selectionChoice);

// The report name as stored: without its extension, "Project Report" when empty.
std::string StoredReportName(const std::string &typed);

// The report file's own name (no folder), lower case, with "_yyyymmdd_hhnn" when time-stamped.
std::string ReportFileName(const std::string &reportName, bool timestamp, const std::string &extension,
                           const QDateTime &now);

// Scripts run with CR LF line ends; files written elsewhere may end their lines with LF alone or,
// as the simulation's generated script does, with CR alone.
std::string ScriptWithCrLfLineEnds(const std::string &text);

// One report run: the interpreter with the steps around the script (report folder, directives,
// report file, browser, clean-up). The dialog, tool scripts and the other starters make one, call
// InitStructures and GenerateReport.
class ReportRun : public ScriptInterpreter {
public:
    ReportRun();
    ~ReportRun() override;

    // The folder the run writes into when neither the options nor the script name one (the
    // dialog's "Report Folder:" box). No trailing separator needed.
    platform::FilePath fReportFolderBox;
    // The script as the dialog loaded it; %%SetOutputPath is read from it before the folder is made.
    std::string fLoadedScript;
    // Where the report went, once written (empty when none was).
    platform::FilePath fReportFile;
    // Polled between loop passes and steps; true stops the run as an error would.
    std::function<bool()> fCancelRequested;
    // The selection button's current choice (a selection of the run when not empty).
    std::string fSelectionChoice;
    // The starter has emptied the report folder already (tool runs): it is not emptied again.
    bool fFolderEmptied = false;
    // True once the run has passed the making of the report folder.
    bool fFolderMade = false;

    // Runs one report from the options and the script they name.
    void GenerateReport();
    // Runs `script` for what it does to the requirement field text alone: no report folder, file,
    // pictures, text pages, progress or browser. False when it stopped with an error (`failure`
    // says which, and nothing was shown); `needsDictionary` when it did not run because it needs a
    // dictionary and none is open. Call InitStructures first.
    bool JudgeField(const std::string &script, bool &needsDictionary, std::string &failure);
    // "Low Priority Execution (No Debug)": GenerateReport on a worker thread of the lowest
    // priority while this (the user-interface) thread waits, serving only the progress window,
    // the boxes and dialogs the run asks for and the steps that must stay on this thread. The
    // script's %%Debug is not honoured there. Without an application it runs here.
    void GenerateReportAtLowPriority();
    // Whether the last run worked on a thread of its own, and that thread's priority.
    bool fRanOnWorker = false;
    int fWorkerPriority = 0;
    void ClearImageList() { fImageList.Clear(); }
    // Records what is selected in the active diagram document for the selection tags.
    void CheckSelectedObjects();
    // The pages of the linked files of the kinds the selections ask for; false when the user
    // stopped at a file that could not be read.
    bool WriteTextPages();
    void WriteTextPage(const std::string &fileName, const std::string &kind, const std::string &text);
    // Opens the documents of included kinds that the dictionary references and that are not open
    // yet; false when the user stopped at one that could not be opened.
    bool OpenDocumentReferences();
    // One picture per diagram and state table of the open diagram documents of included kinds.
    void MakeDiagramImages();

private:
    // Writes one picture under its ".NEW" name and lists it; false (with the error set) when it
    // could not be made or the list is full.
    bool writePicture(const QImage &picture, const std::string &title, const std::string &documentName,
                      std::int16_t dgmID);
    void makeTablePictures(TMultiDoc &document, const std::string &documentName);
    void restoreSelection();
    TextPageFrames fFrames;
    TMultiDoc *fSelectionDocument = nullptr;
    std::vector<std::int16_t> fSelectedIDs;
    bool prepareFolder();
    bool loadScript();
    void writeReportFile();
    void cleanUp();
    void progress(const std::string &message);
};
