#pragma once

#include <string>

// Ada identifiers: a letter, then letters, digits and single underscores, not ending with an
// underscore, and no reserved word (compared without regard to case).
bool IsAdaReservedWord(const std::string &word);
bool IsAdaIdentifier(const std::string &name);

// A legal Ada identifier of at most maxLength characters made from the name: other characters
// become underscores, runs of underscores one, underscores at either end go, a name that does not
// begin with a letter gets "Class_" in front and a reserved word "_Class" behind. A number put
// behind the result keeps it legal.
std::string AdaIdentifierFrom(const std::string &name, std::size_t maxLength);
