#pragma once

#include <QString>
#include <cstddef>
#include <string>
#include <string_view>

// The stored files are Windows-1252, but a user's text is never narrowed to "?": toCp1252 keeps a
// character the code page lacks (Cyrillic, CJK, emoji...) as its decimal character reference, "К"
// as "&#1050;", the form every XML and HTML reader decodes, and fromCp1252 turns it back. A literal
// "&#" that would read back as such a reference has its "&" stored as "&#38;" (which, followed by
// "#", reads as "&"), so that text typed that way comes back as typed too. Text stored before holds
// no such references (it could not), so it reads exactly as it always did; references to characters
// the code page has ("&#169;") are never decoded.
namespace platform {

// Byte for byte through the table, for file contents and names that must stay exactly as they are:
// a character the code page lacks becomes `fallback`; references are neither written nor read.
std::string toCp1252Plain(const QString &text, unsigned char fallback = '?');
QString fromCp1252Plain(std::string_view bytes);

// The length of the character reference or "&#38;" escape that fromCp1252 decodes at `pos`, else 0.
// Writers of markup pass these on unescaped, so that markup readers decode them as fromCp1252 does.
std::size_t cp1252ReferenceAt(std::string_view bytes, std::size_t pos);

// The largest length not above `limit` that does not cut a reference in two: where stored text is
// limited in bytes, a cut inside one would leave the digits of half a reference behind.
std::size_t cp1252FitLength(std::string_view bytes, std::size_t limit);
// The text cut to at most `limit` bytes at such a point.
std::string cutCp1252(std::string_view bytes, std::size_t limit);

// The characters of the text that the code page lacks, each once, in order of appearance: for the
// message of a format that truly cannot hold them.
QString charactersBeyondCp1252(const QString &text);

} // namespace platform
