#include "runtime/services/ServiceSlot.h"

#include <cxxabi.h>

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
    // Spelled as in the source, so that the message names the slot's type a reader can search for.
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(signature, nullptr, nullptr,
                                                                                   &status),
                                                               &std::free);
    std::lock_guard lock(refusedMutex);
    refused().emplace_back(status == 0 && readable ? readable.get() : signature);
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
