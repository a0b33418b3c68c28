#include "dicttools/DictToolsParts.h"

#include "dicttools/dialogs/DictDialogsParts.h"
#include "dicttools/team/TeamParts.h"
#include "dicttools/templates/TCustomTemplates.h"
#include "dicttools/window/TDictForm.h"

void RegisterDictToolsParts()
{
    RegisterDictionaryWindow();
    RegisterCustomTemplatesDialog();
    RegisterTeamParts();
    RegisterDictionaryDialogs();
}
