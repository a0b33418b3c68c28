#include "reports/services/DiagramKindReports.h"

#include "runtime/services/ServiceTable.h"

namespace {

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
