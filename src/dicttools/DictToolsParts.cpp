#include "dicttools/DictToolsParts.h"

#include "dicttools/ada/TConvertToAda.h"
#include "dicttools/sql/TSQLElementDlg.h"
#include "dicttools/team/TeamParts.h"
#include "dicttools/templates/TCustomTemplates.h"
#include "dicttools/window/TDictForm.h"

void RegisterDictToolsParts()
{
    RegisterDictionaryWindow();
    RegisterCustomTemplatesDialog();
    RegisterTeamParts();
}

void RegisterDictToolsCommands(TApp &app)
{
    RegisterSQLElementsCommand(app);
    RegisterConvertToAdaCommand(app);
}
