#pragma once

// A dictionary file is mostly zeros (about 4.8 MB of fixed tables), which no fuzzer input should
// have to spell out. The inputs of the dictionary file target hold its bytes with runs of zeros
// folded: a 0 byte is followed by a three-byte little-endian count of zeros (1 to 16,777,215);
// every other byte stands for itself.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

inline std::string foldZeroRuns(std::string_view bytes)
{
    std::string out;
    for (std::size_t i = 0; i < bytes.size();) {
        if (bytes[i] != '\0') {
            out.push_back(bytes[i++]);
            continue;
        }
        std::size_t run = 0;
        while (i + run < bytes.size() && bytes[i + run] == '\0' && run < 0xFFFFFF)
            ++run;
        out.push_back('\0');
        for (int k = 0; k < 3; ++k)
            out.push_back(static_cast<char>(run >> (8 * k)));
        i += run;
    }
    return out;
}

// Unfolds at most `limit` bytes; false when the input asks for more or ends inside a count.
inline bool unfoldZeroRuns(std::string_view folded, std::string &out, std::size_t limit)
{
    out.clear();
    for (std::size_t i = 0; i < folded.size();) {
        if (folded[i] != '\0') {
            if (out.size() >= limit)
                return false;
            out.push_back(folded[i++]);
            continue;
        }
        if (folded.size() - i < 4)
            return false;
        const std::size_t run = static_cast<std::uint8_t>(folded[i + 1])
                                | static_cast<std::size_t>(static_cast<std::uint8_t>(folded[i + 2])) << 8
                                | static_cast<std::size_t>(static_cast<std::uint8_t>(folded[i + 3])) << 16;
        if (run > limit - out.size())
            return false;
        out.append(run, '\0');
        i += 4;
    }
    return true;
}

} // namespace fuzz
