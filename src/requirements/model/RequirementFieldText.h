#pragma once

#include <string>

// The one program-wide field text of requirement field scripts: a requirement window puts the
// field's text here before it runs the field's script and reads it back afterwards; the script
// reads and writes it with GETFIELD and SETFIELD. It lives as long as the program.
extern std::string RequirementFieldText;
