#include "codegen/CodeGenParts.h"

void RegisterCodeGenParts()
{
    // Each generator family adds its registration here as it arrives.
}
