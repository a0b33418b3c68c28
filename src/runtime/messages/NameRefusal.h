#pragma once

#include <QString>
#include <string_view>

// Names (of dictionary entries, classes, members and screen controls) are looked up, compared and
// written into code as Windows-1252 bytes: a letter beyond that code page would be taken out of the
// name without a word. Such a name is refused instead, before anything is stored, with a message
// that names the letters; what was typed stays where it was typed.
//
// `subject` begins the message ("An entry name", "A class name"); `notStored` ends it ("The entry
// was not saved; change its name to save it."). True when the name was refused (the message shown).
bool RefuseNameBeyondCodePage(const QString &typed, std::string_view subject, std::string_view notStored);
