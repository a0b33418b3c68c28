#include "runtime/RuntimeOptions.h"

#include <mutex>
#include <utility>

namespace {

std::mutex queriesMutex;
RuntimeOptionQueries installed;

RuntimeOptionQueries current()
{
    std::lock_guard lock(queriesMutex);
    return installed;
}

} // namespace

RuntimeOptionQueries SetRuntimeOptionQueries(RuntimeOptionQueries queries)
{
    std::lock_guard lock(queriesMutex);
    return std::exchange(installed, std::move(queries));
}

bool NotifySameNameCompatibleTypesOption()
{
    const auto q = current().notifySameNameCompatibleTypes;
    return q ? q() : false;
}

bool StripNamespaceOnDisplayNameOption()
{
    const auto q = current().stripNamespaceOnDisplayName;
    return q ? q() : true;
}

TabStops TabsOption()
{
    const auto q = current().tabs;
    if (q)
        return q();
    TabStops stops{};
    for (std::size_t i = 0; i < stops.size(); ++i)
        stops[i] = std::int16_t(2 * (i + 1));
    return stops;
}
