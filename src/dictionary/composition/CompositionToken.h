#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <string>
#include <string_view>

// The tokens of the Composition notation: names joined by "+", repetitions in braces, choices in
// brackets separated by "|", options in parentheses separated by ",", the attribute marks "*" and
// "@", the class marks "^", "!" and "&", comments in angle brackets and "#" ending the structure.
namespace comptoken {
constexpr std::int16_t End = 0;
constexpr std::int16_t Name = 1;
constexpr std::int16_t Plus = 2;
constexpr std::int16_t OpenRepeat = 3;
constexpr std::int16_t CloseRepeat = 4;
constexpr std::int16_t OpenChoice = 5;
constexpr std::int16_t CloseChoice = 6;
constexpr std::int16_t OpenOption = 7;
constexpr std::int16_t CloseOption = 8;
constexpr std::int16_t ChoiceSeparator = 9;
constexpr std::int16_t OptionSeparator = 10;
constexpr std::int16_t Identifier = 17;  // "*"
constexpr std::int16_t Referential = 18; // "@"
constexpr std::int16_t EndMark = 19;     // "#"
constexpr std::int16_t Inherited = 20;   // "^"
constexpr std::int16_t Implemented = 46; // "!"
constexpr std::int16_t Related = 47;     // "&"

// The code of a symbol character; End for any other character.
std::int16_t SymbolCode(unsigned char c);
} // namespace comptoken

// Message numbers of the notation.
namespace comperror {
constexpr MessageNumber EndOfRepetition = 64;
constexpr MessageNumber ChoiceDelimiter = 65;
constexpr MessageNumber EndOfChoice = 66;
constexpr MessageNumber EndOfOption = 68;
constexpr MessageNumber MisplacedSequence = 69;
constexpr MessageNumber EndedPrematurely = 70;
constexpr MessageNumber ExtraCharacters = 71;
constexpr MessageNumber InvalidName = 88;
constexpr MessageNumber NoIdentifierAttribute = 232;
constexpr MessageNumber NoReferentialAttribute = 233;
constexpr MessageNumber NoInheritedEntity = 480;
} // namespace comperror

// Names in the notation are at most this long (strict reading); lenient reading cuts at 201.
constexpr std::size_t kCompositionNameMax = 200;

// The scanner's state, kept by the caller between tokens.
struct CompositionToken {
    explicit CompositionToken(std::string_view text) : Text(text) {}

    std::string_view Text;
    std::int64_t Position = 1; // 1-based; past the end once the text is used up
    std::int16_t Code = comptoken::End;
    std::string Name;
    MessageNumber Error = 0;

    bool Exhausted() const { return Position > static_cast<std::int64_t>(Text.size()); }
};

// Reads the next token. Strict reading (the parser, the operation lists) takes only name
// characters into names and reports anything else, or a name over 200 characters, as error 88;
// lenient reading (the attribute lists) takes every character that is no symbol, separator or
// comment start. Reading at the end of the text sets error 70.
void GetCompositionToken(CompositionToken &token, bool strict);
