#include "dicttools/services/DictToolsWindowServices.h"

DictToolsWindowServices &DictToolsWindowHooks()
{
    static DictToolsWindowServices hooks;
    return hooks;
}

void ResetDictToolsWindowHooks()
{
    DictToolsWindowHooks() = DictToolsWindowServices{};
}
