#pragma once

#include "scripting/ScriptInterpreter.h"
#include "scripting/output/ReportOutput.h"

#include <QDateTime>

#include <functional>
#include <string>
#include <vector>

struct AppOptionsRecType;

// The rules of a report run that need no window: which scripts the dialog offers, the directives a
// script states for its whole run, and the names of what the run writes.

// The ".HS" scripts of `folder` without their extension, sorted; names beginning with the prefixes
// of matrix, tool and chart scripts ("RqtMatrix-", "Tool-", "Chart-", with case) are not offered.
std::vector<std::string> ListReportScripts(const std::string &folder, bool caseSensitive);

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

// One report run: the interpreter with the steps around the script (report folder, directives,
// report file, browser, clean-up). The dialog, tool scripts and the other starters make one, call
// InitStructures and GenerateReport.
class ReportRun : public ScriptInterpreter {
public:
    ReportRun();
    ~ReportRun() override;

    // The folder the run writes into when neither the options nor the script name one (the
    // dialog's "Report Folder:" box). Stored form, no trailing separator needed.
    std::string fReportFolderBox;
    // The script as the dialog loaded it; %%SetOutputPath is read from it before the folder is made.
    std::string fLoadedScript;
    // Where the report went, once written (empty when none was).
    std::string fReportFile;
    // Polled between loop passes and steps; true stops the run as an error would.
    std::function<bool()> fCancelRequested;
    // The selection button's current choice (a selection of the run when not empty).
    std::string fSelectionChoice;
    // The starter has emptied the report folder already (tool runs): it is not emptied again.
    bool fFolderEmptied = false;
    // True once the run has passed the making of the report folder.
    bool fFolderMade = false;

    // The pictures of the run, made before the script runs.
    ReportImageList fImageList;

    // Runs one report from the options and the script they name.
    void GenerateReport();
    void ClearImageList() { fImageList.Clear(); }
    // The image-file tags ask for a picture: its ".NEW" file takes its final name, so that it
    // stays after the run. False when no such picture was made.
    bool UseImage(const std::string &imageName);
    // One picture per diagram and state table of the open diagram documents of included kinds.
    void MakeDiagramImages();

private:
    bool prepareFolder();
    bool loadScript();
    void writeReportFile();
    void cleanUp();
    void progress(const std::string &message);
};
