#pragma once

#include <string>

// The text rules that the templates' macros and the generators share. They stand below the
// generation driver, which includes them, so that the templates need nothing of the driver.

// The name after the namespace prefix (the part before the first ":").
std::string WithoutNamespace(const std::string &name);
// The part after the first member qualifier ("'", ".", "$", "-"); the whole name without one.
std::string MemberPart(const std::string &name);
// Every CR LF and lone LF becomes CR, the line end of generated code.
std::string ToCodeLineEnds(const std::string &text);
