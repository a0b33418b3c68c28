#include "dictionary/current/EntryKinds.h"

namespace {

// Bit i of Type is named by kKindKeywords[i].
const char *const kKindKeywords[31] = {"MODULE",    "EXTERNAL",  "RELATION", "STATE",     "EVENT",     "BUTTON",
                                       "MENU",      "TASK",      "OBJECT",   "STORE",     "FLOW",      "CLASS",
                                       "ENTITY",    "FIELD",     "TABLE",    "DEVICE",    "PROCESSOR", "ISR",
                                       "RESOURCE",  "COUPLE",    "PROCESS",  "KEY",       "TYPE",      "ATTRIBUTE",
                                       "OPERATION", "INTERFACE", "PROPERTY", "COMPONENT", "FORM",      "VIEW",
                                       "DEFINITION"};

} // namespace

std::string EntryKindKeyword(std::uint32_t bit)
{
    for (std::uint32_t i = 0; i < 31; ++i) {
        if (bit == (std::uint32_t(1) << i))
            return kKindKeywords[i];
    }
    return {};
}

std::uint32_t EntryKindBit(const std::string &keyword)
{
    for (std::uint32_t i = 0; i < 31; ++i) {
        if (keyword == kKindKeywords[i])
            return std::uint32_t(1) << i;
    }
    return 0;
}
