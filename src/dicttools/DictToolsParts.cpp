/*
 * Gathers the start-up registration of the dictionary tools into two calls. One registers the
 * windows, dialogs and hooks without needing the application object; the other takes that object
 * and adds the SQL and Ada commands to it.
 */
#include "dicttools/DictToolsParts.h"

#include "dictionary/services/DictionaryCommandServices.h"

#include "dicttools/ada/TConvertToAda.h"
#include "dicttools/compare/TCompareDictionaryDlg.h"
#include "dicttools/dialogs/DictDialogsParts.h"
#include "dicttools/glossary/TGlossaryDlg.h"
#include "dicttools/docrefs/DocRefParts.h"
#include "dicttools/sql/TSQLElementDlg.h"
#include "dicttools/teamwindow/TeamParts.h"
#include "dicttools/templates/TCustomTemplates.h"
#include "dicttools/types/TTypesDlg.h"
#include "dicttools/verify/TVerifyRqtDlg.h"
#include "dicttools/verify/VerifyChoices.h"
#include "dicttools/window/DictWindowHistory.h"
#include "dicttools/window/TDictForm.h"

void RegisterDictToolsParts()
{
    RegisterDictionaryWindow();
    RegisterCustomTemplatesDialog();
    RegisterTeamParts();
    RegisterDictionaryDialogs();
    RegisterTypesDialog();
    RegisterGlossaryDialog();
    RegisterVerifyRqtDialog();
    // This hook is filled directly with its function; the other lines leave the registering to a
    // function of the tool concerned.
    DictionaryCommandHooks.CustomizeVerifyReports.Register(CustomizeVerifyReports);
    RegisterDocumentReferenceParts();
    RegisterCompareDictionaries();
    RegisterWindowHistoryTargets();
}

void RegisterDictToolsCommands(TApp &app)
{
    RegisterSQLElementsCommand(app);
    RegisterConvertToAdaCommand(app);
}
