#pragma once

#include <string_view>

// The declaration of an XML file written in the system's own single-byte encoding, so that other XML
// readers take a Latin-1 letter (stored as its Windows-1252 byte) for that letter; a letter beyond
// the code page is a character reference, which every reader decodes. The system's reader reads
// every file as Windows-1252 with or without it, and files written before lack it.
inline constexpr std::string_view kWindows1252XmlDeclaration = "xml version=\"1.0\" encoding=\"windows-1252\"";
