#pragma once

#include "help/utilities/HelpOptions.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct HelpDocument;

// The verification of a help document: topic titles, conditions, tag syntax, links, index words,
// pictures, actions, tables, conditional names and parameters, each check under its switch of the
// options. The delete switches clean the document of unused link definitions, pictures, actions and
// tables as they are found.

using HelpVerifySwitches = std::array<std::uint8_t, kHelpVerifySwitchCount>;

// The parameter file's names (with their "$$" marks) and values, as the parameter table holds them.
using HelpParameterList = std::vector<std::pair<std::string, std::string>>;

// The "$$" tokens of a text: from each "$$" to the next, unless more than 200 characters apart (the
// scan ends) or the candidate holds a blank (skipped).
QStringList ParameterTokens(const QString &text);

// The report, one line per finding, each ending in carriage return and line feed; the SUCCESS line
// when nothing was found. The global links must be in the document already.
QString VerifyHelpDocument(HelpDocument &doc, const HelpVerifySwitches &switches, const HelpParameterList &parameters);
