#include "codegen/CodeGenParts.h"

#include "codegen/sql/SQLParts.h"

void RegisterCodeGenParts()
{
    // Each generator family adds its registration here as it arrives.
    RegisterSQLParts();
}
