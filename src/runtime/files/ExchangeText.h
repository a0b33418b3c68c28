#pragma once

#include <QString>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Text files exchanged with other programs: dictionary listings, diagram and structure chart
// imports, delimited data and matrix tables, code templates. The stored text is Windows-1252 with
// a user's characters beyond that code page kept as character references (platform/CodePage.h);
// the files carry the characters themselves, so that another program shows them and text typed
// there comes back.

// Where and why a file's bytes are not text this program can read.
struct OutsideTextFault {
    std::size_t line = 0; // 1-based
    std::string reason;
};

// The stored text of a file another program may have written. A byte-order mark decides first
// (UTF-8, UTF-16 little- or big-endian); without one, text that is valid UTF-8 is read as UTF-8 and
// any other as this program's own Windows-1252, kept byte for byte as such files always were.
// Nothing else is guessed: a NUL (a binary file, or UTF-16 without its mark), a broken UTF-16 pair
// or a UTF-8 mark before bytes that are not UTF-8 is refused, with the line where it stands.
std::optional<std::string> OutsideTextToStored(std::string_view bytes, OutsideTextFault &fault);

// The message for a refused file, naming the file (as the user gave it) and the line.
std::string OutsideTextRefusal(const QString &path, const OutsideTextFault &fault);

enum class OutsideTextRead { Read, Unreadable, Refused };
// Reads a whole outside text file (a regular file only) into stored text, line ends made CR alone
// when `crLineEnds`. Unreadable: missing, not a regular file or not read whole; the caller says so
// in its own words. Refused: `refusal` is the message for the user.
OutsideTextRead ReadOutsideTextFile(const QString &path, std::string &stored, std::string &refusal,
                                    bool crLineEnds = true);

// As ReadOutsideTextFile for a caller whose failures are shown at once: a missing file, an
// unreadable one and a refused one are each shown in a warning box.
OutsideTextRead ReadOutsideTextShown(const QString &path, std::string &stored);

// The stored text of a file's bytes for a reader that takes whatever text it finds (a search): as
// OutsideTextToStored, and the bytes as they are where that refuses.
std::string ExchangeTextFromFile(const std::string &bytes);

// The bytes to write for an exported text: Windows-1252 when every character has a byte there (the
// file is then what it always was), else UTF-8 with a byte-order mark, which spreadsheets recognise.
std::string ExchangeFileBytes(const std::string &text);
