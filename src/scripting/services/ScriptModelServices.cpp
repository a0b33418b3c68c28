/*
 * Defines the shared hooks through which report scripts read state tables.
 */
#include "scripting/services/ScriptModelServices.h"

ScriptModelServices ScriptModelHooks;
