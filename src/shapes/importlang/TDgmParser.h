#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <string>

// The tokenizer of the diagram import language. The language has no line structure: the reader
// sees a stream of tokens, and line ends, indentation and punctuation outside tokens only separate
// them. The tokenizer never fails and never reads past the text: what it cannot read is result 0
// or a separator, and the end of the text is 1000.
//
// The text is borrowed (the caller keeps it alive and frees it); positions are 1-based. To
// restart a pass the caller sets fIndex back to 1.

// Results of GetToken.
enum DgmToken : std::int16_t {
    kTokenUnknown = 0,
    kTokenKeyword = 21,
    kTokenString = 22,
    kTokenInteger = 23,
    kTokenPoint = 24,
    kTokenRectangle = 25,
    kTokenParameter = 26,
    kTokenHexText = 27,
    kTokenEnd = 1000,
};

class TDgmParser {
public:
    static constexpr int kMaxString = 255;  // characters kept of a quoted string
    static constexpr int kMaxHexText = 200; // characters kept of a hex text
    static constexpr int kMaxSymbol = 200;  // characters of a word; a longer one is result 0

    TDgmParser() = default;
    TDgmParser(const char *CharsToImport, std::int32_t Len) { Init(CharsToImport, Len); }

    void Init(const char *CharsToImport, std::int32_t Len);
    // Reads the next token, leaves its value in the fields below and advances past it.
    std::int16_t GetToken();
    // GetToken, then fIndex is put back; the value fields keep what the peeked token set.
    std::int16_t PeekNextToken();

    const char *fCharPtr = nullptr;
    std::int32_t fLen = 0;
    std::int32_t fIndex = 1;     // next character to read, from 1
    std::int16_t fKeyword = 0;   // last keyword recognised; 0 when the last lookup failed
    std::int16_t fParameter = 0; // last parameter word recognised; 0 when none
    std::string fString;         // last quoted string or hex text
    std::int16_t fInteger = 0;
    SPoint fPoint;
    SRect fRectangle;
    std::string fSymbol; // last word read, at most 200 characters

private:
    bool atEnd() const { return fIndex > fLen; }
    unsigned char charAt(std::int32_t index) const { return static_cast<unsigned char>(fCharPtr[index - 1]); }
    std::int16_t readQuoted(unsigned char quote);
    std::int16_t readHexText();
    std::int16_t readWord();
    // Reads the run of word characters from fIndex on; false when it is longer than 200.
    bool readWordRun(std::string &word);
};
