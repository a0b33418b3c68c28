/*
 * Fills the entry dialog hooks with lambdas, so those dialogs can open the data file editor and
 * ask for a file name through the hooks alone, and passes report run, chart, scrapbook and command
 * registration on to their own functions.
 */
#include "scripting/ScriptingParts.h"

#include "entrydialogs/services/EntryDialogCodeServices.h"
#include "scripting/charts/TDrawChartImage.h"
#include "scripting/datafiles/DataFileEditorDlg.h"
#include "scripting/dialogs/TFileNameDlg.h"
#include "scripting/run/ReportRunParts.h"
#include "scripting/scrapbook/TPictureWindow.h"

void RegisterScriptingParts()
{
    RegisterReportRunParts();
    EntryDialogCodeHooks.EditDataFile.Register([](const platform::FilePath &path) { EditDataFile(path); });
    EntryDialogCodeHooks.AskDataFileName.Register(
        [](const std::string &caption, std::string &name) { return AskSimulationFileName(caption, name); });
    RegisterChartPictures();
    RegisterScrapbookWindow();
}

void RegisterScriptingCommands(TApp &app)
{
    RegisterReportRunCommands(app);
}
