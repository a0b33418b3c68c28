#include "dicttools/DictToolsParts.h"

#include "dicttools/ada/TConvertToAda.h"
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
    RegisterConvertToAdaCommand(app);
}
