#include "codegen/sql/SQLParts.h"

#include "codegen/sql/SQLNaming.h"
#include "dictionary/services/DictionaryCodeServices.h"

void RegisterSQLParts()
{
    // The dictionary compares and stores these names, so it gets them bare: no schema, no quotes.
    DictionaryCodeHooks.MakeSQLName.Register(
        [](TDataDoc &dictionary, const std::string &name) { return MakeSQLName(dictionary, name, false, false); });
}
