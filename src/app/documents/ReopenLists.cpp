#include "app/documents/ReopenLists.h"

namespace {

constexpr const char *kReadOnlyMark = "[READONLY]";

} // namespace

std::string ReopenFilePath(const std::string &entry, bool &readOnly)
{
    const size_t mark = entry.find(kReadOnlyMark);
    readOnly = mark != std::string::npos;
    return readOnly ? entry.substr(0, mark) : entry;
}
