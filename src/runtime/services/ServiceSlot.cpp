#include "runtime/services/ServiceSlot.h"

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
    std::lock_guard lock(refusedMutex);
    refused().emplace_back(signature);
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
