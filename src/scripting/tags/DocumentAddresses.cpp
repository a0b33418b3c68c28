#include "scripting/tags/DocumentAddresses.h"

#include "platform/CodePage.h"
#include "platform/ShellOpen.h"
#include "scripting/ScriptInterpreter.h"

bool MayOpenAddress(const ScriptInterpreter &run, const std::string &address)
{
    return !run.fProgramCheck || platform::opensAsDocument(platform::fromCp1252(address))
           || run.fProgramCheck("Open:", address);
}
