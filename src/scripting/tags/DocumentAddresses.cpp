#include "scripting/tags/DocumentAddresses.h"

#include "platform/CodePage.h"
#include "platform/ShellOpen.h"
#include "runtime/programs/ExternalTools.h"
#include "scripting/ScriptInterpreter.h"

bool MayOpenAddress(const ScriptInterpreter &run, const std::string &address)
{
    const QString target = platform::fromCp1252(address);
    if (platform::opensAsDocument(target))
        return true;
    // A script the user runs may still come from anyone: what it names is asked about, told what it is.
    return run.fProgramCheck ? run.fProgramCheck("Open:", address) : MayHandOver(target, QStringLiteral("the desktop"));
}
