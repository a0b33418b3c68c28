#include "diagram/model/VerifyFindings.h"

#include "diagram/model/TMultiDoc.h"

#include <map>

namespace {

std::map<std::string, VerifyFindingFilter> &filters()
{
    static std::map<std::string, VerifyFindingFilter> registered;
    return registered;
}

} // namespace

void RegisterVerifyFindingFilter(const std::string &typeCode, VerifyFindingFilter filter)
{
    filters()[typeCode] = std::move(filter);
}

void UnregisterVerifyFindingFilter(const std::string &typeCode)
{
    filters().erase(typeCode);
}

bool ReportsFinding(const TMultiDoc &document, VerifyFinding finding)
{
    const auto found = filters().find(document.itsFileType);
    return found == filters().end() || !found->second || found->second(document, finding);
}
