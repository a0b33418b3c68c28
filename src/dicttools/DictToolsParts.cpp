#include "dicttools/DictToolsParts.h"

#include "dicttools/team/TeamParts.h"
#include "dicttools/window/TDictForm.h"

void RegisterDictToolsParts()
{
    RegisterDictionaryWindow();
    RegisterTeamParts();
}
