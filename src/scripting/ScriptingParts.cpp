#include "scripting/ScriptingParts.h"

#include "scripting/TagTable.h"

void RegisterScriptingParts()
{
    // The tag table is made once, at start-up, rather than in the middle of the first run.
    (void)StandardTagTable();
}
