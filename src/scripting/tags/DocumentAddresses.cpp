#include "scripting/tags/DocumentAddresses.h"

#include "platform/CodePage.h"
#include "platform/ShellOpen.h"
#include "runtime/programs/DocumentPrograms.h"
#include "runtime/programs/ExternalTools.h"
#include "runtime/messages/MsgB.h"
#include "scripting/ScriptInterpreter.h"

#include <QUrl>

bool MayOpenDocumentAddress(const QString &target, const AddressCheck &check)
{
    const platform::DesktopTargetJudgement judged = platform::judgeDesktopTarget(target);
    if (judged.kind == platform::DesktopTarget::Document)
        return true;
    // A script the user runs may still come from anyone: what it names is asked about, told what it is.
    if (!check)
        return MayHandOver(target, QStringLiteral("the desktop"));
    // Nothing there is no document, and no answer makes it one.
    if (judged.kind == platform::DesktopTarget::Missing) {
        if (Interactive)
            TellMissingTarget(judged.file.isEmpty() ? target.trimmed() : judged.file);
        return false;
    }
    return check(kOpenAddressCommand, platform::toCp1252(target));
}

bool MayOpenAddress(const ScriptInterpreter &run, const std::string &address)
{
    return MayOpenDocumentAddress(platform::fromCp1252(address), run.fProgramCheck);
}

void OpenPageDeparture(const QString &documentPath, const QString &address)
{
    const AddressCheck ask = [&documentPath](const std::string &program, const std::string &argument) {
        return MayDocumentStartProgram(documentPath, ProgramCommandLine(platform::fromCp1252(program),
                                                                        platform::fromCp1252(argument)));
    };
    if (!MayOpenDocumentAddress(address, ask))
        return;
    // A page's link is an address; a bare path (no scheme, or a drive letter) is a file of this machine.
    if (QUrl(address).scheme().size() > 1)
        platform::openAddressWithAssociatedApplication(address);
    else
        platform::openFileWithAssociatedApplication(platform::FilePath::fromQString(address));
}
