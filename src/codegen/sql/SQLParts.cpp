#include "codegen/sql/SQLParts.h"

#include "codegen/sql/SQLGenerator.h"
#include "codegen/sql/SQLNaming.h"
#include "dictionary/services/DictionaryCodeServices.h"
#include "entrydialogs/services/EntryDialogCodeServices.h"

void RegisterSQLParts()
{
    // The dictionary compares and stores these names, so it gets them bare: no schema, no quotes.
    DictionaryCodeHooks.MakeSQLName.Register(
        [](TDataDoc &dictionary, const std::string &name) { return MakeSQLName(dictionary, name, false, false); });
    EntryDialogCodeHooks.MakeDefaultViewCode.Register(
        [](TDataDoc &dictionary, std::int32_t viewID) { return MakeDefaultViewCode(dictionary, viewID); });
}
