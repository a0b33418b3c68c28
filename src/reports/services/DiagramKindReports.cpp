/*
 * Keeps the report functions that diagram kinds supply and finds them again for the shared
 * reports. Four tables are keyed by file type and give one function or null; the fifth is keyed by
 * command number and kind, so several sections can share a number. Kinds register first, and the
 * reports look up or run what is there. The tables live for the whole program.
 */
#include "reports/services/DiagramKindReports.h"

#include "runtime/services/ServiceTable.h"

#include <ostream>

namespace {

// The table is built at the first call, so a registration made during another file's static
// initialisation already finds it ready. The other four tables work the same way.
ServiceTable<std::string, DiagramVerifier> &verifiers()
{
    static ServiceTable<std::string, DiagramVerifier> table;
    return table;
}

ServiceTable<std::string, DiagramBalancer> &balancers()
{
    static ServiceTable<std::string, DiagramBalancer> table;
    return table;
}

ServiceTable<std::string, ShownSuperclassReader> &superclassReaders()
{
    static ServiceTable<std::string, ShownSuperclassReader> table;
    return table;
}

ServiceTable<std::string, OperationEntriesChecked> &operationChecks()
{
    static ServiceTable<std::string, OperationEntriesChecked> table;
    return table;
}

ServiceTable<DiagramTextSectionKey, DiagramTextSection> &textSections()
{
    static ServiceTable<DiagramTextSectionKey, DiagramTextSection> table;
    return table;
}

} // namespace

void RegisterDiagramVerifier(const std::string &fileType, DiagramVerifier verifier)
{
    verifiers().Register(fileType, std::move(verifier));
}

void UnregisterDiagramVerifier(const std::string &fileType)
{
    verifiers().Unregister(fileType);
}

const DiagramVerifier *DiagramVerifierOf(const std::string &fileType)
{
    return verifiers().Find(fileType);
}

void RegisterDiagramBalancer(const std::string &fileType, DiagramBalancer balancer)
{
    balancers().Register(fileType, std::move(balancer));
}

void UnregisterDiagramBalancer(const std::string &fileType)
{
    balancers().Unregister(fileType);
}

const DiagramBalancer *DiagramBalancerOf(const std::string &fileType)
{
    return balancers().Find(fileType);
}

void RegisterShownSuperclassReader(const std::string &fileType, ShownSuperclassReader reader)
{
    superclassReaders().Register(fileType, std::move(reader));
}

void UnregisterShownSuperclassReader(const std::string &fileType)
{
    superclassReaders().Unregister(fileType);
}

const ShownSuperclassReader *ShownSuperclassReaderOf(const std::string &fileType)
{
    return superclassReaders().Find(fileType);
}

void RegisterOperationEntriesChecked(const std::string &fileType, OperationEntriesChecked checked)
{
    operationChecks().Register(fileType, std::move(checked));
}

void UnregisterOperationEntriesChecked(const std::string &fileType)
{
    operationChecks().Unregister(fileType);
}

const OperationEntriesChecked *OperationEntriesCheckedOf(const std::string &fileType)
{
    return operationChecks().Find(fileType);
}

std::ostream &operator<<(std::ostream &out, const DiagramTextSectionKey &key)
{
    // Number 7 with kind "Object" prints as "7 Object".
    return out << key.Number << " " << key.Kind;
}

void RegisterDiagramTextSection(CommandNumber number, const std::string &kind, DiagramTextSection section)
{
    // Number and kind together form the key, so two kinds can register under one number without
    // clashing.
    textSections().Register({number, kind}, std::move(section));
}

void UnregisterDiagramTextSection(CommandNumber number, const std::string &kind)
{
    textSections().Unregister({number, kind});
}

bool RunDiagramTextSection(TMultiDoc &document, CommandNumber number)
{
    // A section may register another while it runs (a test's stand-in): walk a copy.
    std::vector<DiagramTextSection> sections;
    for (auto at = textSections().begin(); at != textSections().end(); ++at)
        if (at->first.Number == number)
            sections.push_back(at->second);
    // A section that returns false passes the document on to the next one; the first that returns
    // true ends the search.
    for (const DiagramTextSection &section : sections)
        if (section(document, number))
            return true;
    return false;
}
