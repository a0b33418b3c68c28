#pragma once

#include "app/services/ServiceSlot.h"

#include <cstdint>
#include <string>

class TDocument;

// What links need of the code windows: finding and selecting a key in a code-like window, and
// moving a browse window's lists to a dictionary entry.
struct CodeWindowServices {
    ServiceSlot<void(TDocument &document, const std::string &key)> FindKey;
    ServiceSlot<void(TDocument &document, std::int32_t entry)> PositionBrowseLists;
};

extern CodeWindowServices CodeHooks;

// Globals of the code windows that the start-up sets: the first item of the entry-type lists and
// the remembered choice of the Create Code dialog.
extern std::string UndefinedTypeText;
extern bool CreateCodeChoice;
