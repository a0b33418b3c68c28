#pragma once

#include <string>

// Delimited and DIF files exchanged with spreadsheets. The stored text is Windows-1252 with a
// user's characters beyond that code page kept as character references (platform/CodePage.h);
// the files carry the characters themselves, so that a spreadsheet shows them and text typed there
// comes back.

// The stored text of a file read for an import: a file that is valid UTF-8 (with a byte-order mark
// or without) is read as UTF-8, any other as Windows-1252, as such files always were.
std::string ExchangeTextFromFile(const std::string &bytes);

// The bytes to write for an exported text: Windows-1252 when every character has a byte there (the
// file is then what it always was), else UTF-8 with a byte-order mark, which spreadsheets recognise.
std::string ExchangeFileBytes(const std::string &text);
