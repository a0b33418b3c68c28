/*
 * Keeps the two recent lists in the options record as fixed arrays with a separate count, newest
 * entries being put in at index 0. Adding a project also writes the options out; adding a file
 * changes only the record.
 */
#include "app/ReopenLists.h"

#include "app/AppHooks.h"
#include "app/AppOptions.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr const char *kReadOnlyMark = "[READONLY]";
constexpr int kReopenLimit = 100;

bool isProjectFile(const std::string &path)
{
    // Shorter names cannot hold the extension, and substr would throw on the wrapped start
    // position. The test ignores case: "demo.pj" gives ".PJ".
    if (path.size() < 3)
        return false;
    std::string ext = path.substr(path.size() - 3);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return ext == ".PJ";
}

// Entry `from` (1-based) moves to the top; the entries above it move down one place.
void moveToTop(FileList &list, int from, const std::string &path)
{
    // Works from the bottom up so that no entry is overwritten before it has moved: with from = 3,
    // A B C becomes path A B. The path must not refer to an entry of the list, because the shift
    // would change it.
    for (int i = from; i > 1; --i)
        list[std::size_t(i - 1)] = list[std::size_t(i - 2)];
    list[0] = path;
}

} // namespace

void AddReopenFile(const std::string &path, bool readOnly)
{
    AppOptionsRecType &options = CreateAppOptions();
    const std::string entry = readOnly ? path + kReadOnlyMark : path;
    // The clamp keeps the search below inside the array whatever count the options hold.
    const int count = std::clamp<int>(options.NumReopenFiles, 0, kReopenLimit);
    const bool listed = std::find(options.ReopenFiles.begin(), options.ReopenFiles.begin() + count, entry)
                        != options.ReopenFiles.begin() + count;
    if (!isProjectFile(path) && !listed) {
        options.NumReopenFiles = std::int16_t(std::min(count + 1, kReopenLimit));
        // Shifting all 100 places drops the last entry of a full list, whose count then stays at
        // 100.
        moveToTop(options.ReopenFiles, kReopenLimit, entry);
    }
}

void AddReopenProject(const std::string &path)
{
    AppOptionsRecType &options = CreateAppOptions();
    const int count = std::clamp<int>(options.NumReopenProjects, 0, kReopenLimit);
    int found = 0;
    for (int i = 1; i <= count; ++i) {
        if (options.ReopenProjects[std::size_t(i - 1)] == path)
            found = i;
    }
    if (found != 0) {
        moveToTop(options.ReopenProjects, found, path);
    } else {
        options.NumReopenProjects = std::int16_t(std::min(count + 1, kReopenLimit));
        moveToTop(options.ReopenProjects, kReopenLimit, path);
    }
    Hooks.WriteOptions();
}

std::string ReopenFilePath(const std::string &entry, bool &readOnly)
{
    // "a.dfd[READONLY]" gives "a.dfd" and true; an entry without the mark comes back whole.
    const size_t mark = entry.find(kReadOnlyMark);
    readOnly = mark != std::string::npos;
    return readOnly ? entry.substr(0, mark) : entry;
}
