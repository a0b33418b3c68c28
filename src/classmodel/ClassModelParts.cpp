/*
 * Runs the class model's registrations in one call: windows, editing commands, model generation
 * commands and import rules.
 */
#include "classmodel/ClassModelParts.h"

#include "classmodel/commands/ClassModelCommands.h"
#include "classmodel/doccommands/ModelGenerationCommands.h"
#include "classmodel/import/ClassModelImportRules.h"
#include "classmodel/window/TERDForm.h"

void RegisterClassModelParts()
{
    RegisterClassModelWindows();
    RegisterClassModelCommands();
    RegisterModelGenerationCommands();
    RegisterClassModelImportRules();
}
