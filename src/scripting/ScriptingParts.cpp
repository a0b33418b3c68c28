#include "scripting/ScriptingParts.h"

#include "scripting/TagTable.h"
#include "scripting/run/ReportRunParts.h"

void RegisterScriptingParts()
{
    // The tag table is made once, at start-up, rather than in the middle of the first run.
    (void)StandardTagTable();
    RegisterReportRunParts();
}

void RegisterScriptingCommands(TApp &app)
{
    RegisterReportRunCommands(app);
}
