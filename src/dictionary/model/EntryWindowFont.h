#pragma once

#include <cstdint>
#include <string>

class TDictDoc;

// The standard text font of a dictionary's window: kept in the document information (the name cut
// to what it stores), the entry list's rows sized by it (the size plus 6 pixels), and the window's
// name and text fields shown in it.
void SetEntryWindowFont(TDictDoc &document, const std::string &fontName, std::int16_t size);
