// The user list beside the program file, whatever it holds.
#include "FuzzSupport.h"

#include "app/options/UserList.h"

// Parses the raw input as a user list and bounds the result twice: by record count, and by path
// and user name text, which together may not exceed the input's length.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    const auto records = ParseUserList(std::string_view(reinterpret_cast<const char *>(data), size));
    fuzz::require(records.size() <= kMaxUserRecords, "more user records than the list holds");
    std::size_t bytes = 0;
    for (const UserRecType &rec : records)
        bytes += rec.PathName.size() + rec.UserName.size();
    fuzz::require(bytes <= size, "user records hold more than the file");
    return 0;
}
