#include "dicttools/DictToolsParts.h"

#include "dicttools/window/TDictForm.h"

void RegisterDictToolsParts()
{
    RegisterDictionaryWindow();
}
