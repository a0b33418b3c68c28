#pragma once

#include <string>

// The file name without its folder. Stored paths may use either separator (files written on
// Windows keep their backslashes).
inline std::string FileNameWithoutFolder(const std::string &path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
