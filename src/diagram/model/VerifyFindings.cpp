/*
 * Keeps one table of verification filters by document type code and answers, for a document and a
 * finding, whether a report should write it.
 */
#include "diagram/model/VerifyFindings.h"
#include "runtime/services/ServiceTable.h"

#include "diagram/model/TMultiDoc.h"

#include <map>

namespace {

ServiceTable<std::string, VerifyFindingFilter> &filters()
{
    static ServiceTable<std::string, VerifyFindingFilter> registered;
    return registered;
}

} // namespace

void RegisterVerifyFindingFilter(const std::string &typeCode, VerifyFindingFilter filter)
{
    filters().Register(typeCode, std::move(filter));
}

void UnregisterVerifyFindingFilter(const std::string &typeCode)
{
    filters().Unregister(typeCode);
}

bool ReportsFinding(const TMultiDoc &document, VerifyFinding finding)
{
    // An empty std::function counts as no filter, since calling it would throw.
    const auto found = filters().find(document.itsFileType);
    return found == filters().end() || !found->second || found->second(document, finding);
}
