#pragma once

#include <QString>
#include <string>
#include <string_view>

// Stored text is single-byte Windows-1252; the model keeps it as bytes in std::string. These are the
// only conversions between those bytes and Qt's Unicode strings, used at the UI and file-system edge.
namespace platform {

// The Unicode character for one Windows-1252 byte. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same value, so every byte round-trips.
char16_t cp1252ToUnicode(unsigned char byte);

// The Windows-1252 byte for a Unicode character, or `fallback` when the code page has none.
unsigned char unicodeToCp1252(char32_t ch, unsigned char fallback = '?');
// A user's text: characters the code page lacks are kept as "&#N;" (platform/CharacterReferences.h).
QString fromCp1252(std::string_view bytes);
std::string toCp1252(const QString &text, unsigned char fallback = '?');

// True when every character of the text has a Windows-1252 byte, so that toCp1252Plain keeps it
// whole. A path that fails this cannot be recorded in a stored document without changing it.
bool holdsOnlyCp1252(const QString &text);

} // namespace platform
