#pragma once

#include <string>

class QDialog;

// The "Find Cell" form of the state table window: the text to look for, with the wildcards
// explained. `text` comes back as the user left it, whether the form was closed with OK or not;
// true on OK. Runs through the state model's dialog runner (tests answer it there).
bool AskFindCellText(std::string &text);
