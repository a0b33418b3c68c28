#pragma once

#include <array>
#include <cstdint>
#include <functional>

// The few program options that runtime routines read. The options record belongs to the
// application layer, which sits above the runtime, so the application registers readers here at
// start-up; until then every query answers with the option's factory value.

using TabStops = std::array<std::int16_t, 15>;

struct RuntimeOptionQueries {
    std::function<bool()> notifySameNameCompatibleTypes; // factory value: off
    std::function<bool()> stripNamespaceOnDisplayName;   // factory value: on
    std::function<TabStops()> tabs;                      // factory value: 2, 4, ..., 30
};

// Installs the readers; a reader left empty answers with the factory value. Returns the previous set.
RuntimeOptionQueries SetRuntimeOptionQueries(RuntimeOptionQueries queries);

bool NotifySameNameCompatibleTypesOption();
bool StripNamespaceOnDisplayNameOption();
TabStops TabsOption();
