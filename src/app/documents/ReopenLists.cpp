/*
 * Cuts an entry at the first mark, so "C:\A.TXT[READONLY]" gives the path "C:\A.TXT" and sets
 * readOnly; an unmarked entry is decoded whole.
 */
#include "app/documents/ReopenLists.h"

namespace {

constexpr const char *kReadOnlyMark = "[READONLY]";

} // namespace

platform::FilePath ReopenFilePath(const std::string &entry, bool &readOnly)
{
    const size_t mark = entry.find(kReadOnlyMark);
    readOnly = mark != std::string::npos;
    return platform::FilePath::fromRecorded(readOnly ? std::string_view(entry).substr(0, mark)
                                                     : std::string_view(entry));
}
