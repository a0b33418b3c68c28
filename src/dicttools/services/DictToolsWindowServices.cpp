/*
 * Holds the one shared hook set, which the reset replaces with a default-built one.
 */
#include "dicttools/services/DictToolsWindowServices.h"

DictToolsWindowServices DictToolsWindowHooks;

void ResetDictToolsWindowHooks()
{
    DictToolsWindowHooks = DictToolsWindowServices{};
}
