#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class TDgmParser;

// The values of the import statement just read, overwritten by every statement. Every list keeps
// at most its capacity: a statement that holds more is refused as an error of its keyword, so
// nothing is cut silently and nothing grows without bound.
struct ImportValues {
    static constexpr std::size_t kMaxWords = 100;
    static constexpr std::size_t kMaxStrings = 100;
    static constexpr std::size_t kMaxPoints = 100;
    static constexpr std::size_t kMaxNames = 32000;
    static constexpr std::size_t kMaxHexBytes = 16 * 1024 * 1024;

    std::vector<MessageNumber> words;
    std::vector<std::string> strings;
    std::int16_t ints[3] = {0, 0, 0};
    std::vector<SPoint> points;
    std::vector<std::string> pointNames; // the couple names of "CoupleList"
    SRect rect;
    std::vector<std::string> names; // the list statements
    std::string hex;                // "HexData", decoded

    void clear();
    MessageNumber word(std::size_t i) const { return i < words.size() ? words[i] : 0; }
    const std::string &string(std::size_t i) const;
};

// Where a statement stands, for the few keywords whose value form depends on it.
struct ImportReadContext {
    bool cellGroup = false;        // "Color" in a cell group: components times 256
    bool stateTypeInteger = false; // "StateType" and "EntryType" take an integer (state methods 31 to 33)
};

// Reads the values of `keyword` (just read) from the parser into `values`, by the keyword's value
// form. False when a value is missing, of the wrong kind or beyond its limits: the statement is
// then an error of its keyword. Keywords whose form is not known here read no values.
bool ReadStatementValues(TDgmParser &parser, MessageNumber keyword, const ImportReadContext &context,
                         ImportValues &values);

// True for the keywords that take a single parameter word from a fixed set, with the set checked.
bool WordAllowedForKeyword(MessageNumber keyword, MessageNumber word);
