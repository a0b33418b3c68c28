/*
 * Holds the shared state behind the registration templates: the refused registrations, the live
 * tables and the replacement now in effect. A refusal becomes readable text and is appended under
 * a mutex; the table list and the current replacement have no lock, so they must be used from one
 * thread at a time. A replacement owns its undo steps and runs them when restored, assigned over
 * or destroyed.
 */
#include "runtime/services/ServiceSlot.h"
#include "runtime/services/ServiceTable.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace {

std::mutex refusedMutex;

std::vector<std::string> &refused()
{
    static std::vector<std::string> signatures;
    return signatures;
}

} // namespace

void NoteRefusedServiceRegistration(const char *signature)
{
    NoteRefusedServiceRegistration(signature, std::string());
}

void NoteRefusedServiceRegistration(const char *signature, const std::string &detail)
{
    // Spelled as in the source, so that the message names the slot's type a reader can search for.
    int status = 0;
    // The demangler allocates its result with malloc, hence free as the deleter; where it fails,
    // the mangled name is used.
    const std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(signature, nullptr, nullptr,
                                                                                   &status),
                                                               &std::free);
    std::string text = status == 0 && readable ? readable.get() : signature;
    if (!detail.empty())
        text += " " + detail;
    std::lock_guard lock(refusedMutex);
    refused().push_back(std::move(text));
}

std::vector<std::string> RefusedServiceRegistrations()
{
    std::lock_guard lock(refusedMutex);
    return refused();
}

void ClearRefusedServiceRegistrations()
{
    std::lock_guard lock(refusedMutex);
    refused().clear();
}

namespace {

std::vector<ServiceTableBase *> &tables()
{
    static std::vector<ServiceTableBase *> made;
    return made;
}

} // namespace

ServiceTableBase::ServiceTableBase()
{
    // Calling tables() here finishes the list before the table's own constructor ends, so the list
    // outlives static tables and their destructors can still reach it.
    tables().push_back(this);
}

ServiceTableBase::~ServiceTableBase()
{
    auto &made = tables();
    made.erase(std::remove(made.begin(), made.end(), this), made.end());
}

void SetAsideServiceTables()
{
    for (ServiceTableBase *table : tables())
        table->SetAside();
}

void PutBackServiceTables()
{
    for (ServiceTableBase *table : tables())
        table->PutBack();
}

ServiceReplacement::ServiceReplacement(ServiceReplacement &&other) noexcept
    : fPutBack(std::exchange(other.fPutBack, {}))
{}

ServiceReplacement &ServiceReplacement::operator=(ServiceReplacement &&other) noexcept
{
    if (this != &other) {
        Restore();
        fPutBack = std::exchange(other.fPutBack, {});
    }
    return *this;
}

ServiceReplacement::~ServiceReplacement()
{
    Restore();
}

void ServiceReplacement::Restore()
{
    // Taken out first: a put-back that registered again must not find itself in the list.
    std::vector<std::function<void()>> putBack = std::exchange(fPutBack, {});
    // With two fakes on one key, the second step remembers the first fake and the first step the
    // real answer, so only newest first ends with the real one.
    for (auto step = putBack.rbegin(); step != putBack.rend(); ++step)
        (*step)();
}

ServiceReplacement *&ServiceReplacement::active()
{
    static ServiceReplacement *current = nullptr;
    return current;
}
