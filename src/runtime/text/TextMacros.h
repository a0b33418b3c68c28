#pragma once

#include "runtime/records/QvTypes.h"

#include <string>

// Substitutions applied when a text is filled from a template.
//
// ExpandTextMacros: markers after "$$" are removed ("$$Word", "$$[...]", "$$<...>", "$${...}", or a
// lone "$$"); then "%%DATE", "%%TIME", "%%USER" and "%%VALUE[text]" (compared in capitals) are
// replaced and any other "%%word" removed. Text brought in by VALUE is expanded in turn; the date,
// the time and the user's name are put in as they are, so a name holding "%%USER" cannot make the
// expansion endless.
void ExpandTextMacros(std::string &text);
void ExpandBlockMacros(CharBlock &block);

// Every "$NAME$" / "$TABLE$" replaced by the name; a name that holds the marker itself is put in
// once rather than expanded again.
void ReplaceNameMacro(const std::string &name, std::string &text);
void ReplaceTableMacro(const std::string &tableName, std::string &text);
