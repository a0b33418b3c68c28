#pragma once

#include <string>

// Option records that the runtime reads as well as the application framework that keeps them.

// A user tool: a menu command, or a dialog tool when its name begins with "Dialog...:".
struct ToolsRec {
    std::string Name;
    std::string Path;
    std::string Parameters;
    bool operator==(const ToolsRec &) const = default;
};

// The Open Code command's filter of one language.
struct LanguageSpecificPrefs {
    std::string FilterName;
    std::string Filter;
    bool UseBrowse = false;
    bool operator==(const LanguageSpecificPrefs &) const = default;
};
