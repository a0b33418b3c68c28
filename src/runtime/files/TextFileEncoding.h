#pragma once

#include <QString>

#include <string>
#include <string_view>

// The encoding of a plain text or code file. Files written by this system and by Windows tools
// are Windows-1252; files from Linux editors are mostly UTF-8. A file that is valid UTF-8 and
// holds non-ASCII bytes (or a UTF-8 byte-order mark) is read and written back as UTF-8, with its
// mark when it had one; any other file as Windows-1252. Either way, text read and written again
// unchanged gives the same bytes.
struct TextFileEncoding {
    bool utf8 = false;
    bool byteOrderMark = false;

    friend bool operator==(const TextFileEncoding &, const TextFileEncoding &) = default;
};

// The offset of the first byte that is not part of strict UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF), or npos when all of them are.
std::size_t FirstNonUtf8Byte(std::string_view bytes);

// The encoding a file's bytes are in.
TextFileEncoding DetectTextFileEncoding(std::string_view bytes);

// The file's text (its mark left out).
QString DecodeTextFile(std::string_view bytes, const TextFileEncoding &encoding);

// The bytes to write for `text`. False when the encoding cannot hold a character of it: `unheld`
// is then the first such character, and nothing is replaced silently.
bool EncodeTextFile(const QString &text, const TextFileEncoding &encoding, std::string &bytes, QString &unheld);
