#pragma once

#include <cstdint>
#include <string>

// The search rules of every text window (Find, Find Same, F3, Replace Same and Replace All). The
// text is the window's text in Windows-1252 with each line end one character, as caret positions
// count it.
struct CodeSearchSettings {
    std::string Find;
    bool CaseSensitive = false;
    bool Wildcards = false;
    bool WholeWords = false;
};

struct CodeSearchHit {
    bool Found = false;
    std::int64_t Start = 0; // 0-based
    std::int64_t Length = 0;
};

// The first match that begins at or after `start` (0-based). An empty find text matches nothing.
// With whole words, an occurrence right at `start` counts as preceded by a word boundary; a
// rejected occurrence lets the search go on one character after its start. Never wraps around.
CodeSearchHit FindCodeText(const std::string &text, std::int64_t start, const CodeSearchSettings &settings);

// Replace All from the start of the text: every match is replaced and the search goes on after
// the inserted replacement, so a replacement holding the find text is not searched again, and a
// match that takes no characters moves the search on by one. The text is walked once.
struct CodeReplaceResult {
    std::string Text;
    std::int64_t Count = 0;
};
CodeReplaceResult ReplaceAllCodeText(const std::string &text, const CodeSearchSettings &settings,
                                     const std::string &replacement);

// Windows-1252 lower-casing (ASCII and the accented letters).
unsigned char LowerCp1252(unsigned char c);
