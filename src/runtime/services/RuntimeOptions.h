#pragma once

#include <functional>
#include <string>
#include <vector>

// The program options that the runtime's text utilities read. The options record lives in the
// application framework, which registers a provider at start-up; until then the factory-empty
// values below are used (no user name, no tag cleaning, no symbol replacement, no templates).

struct SpecialSymbolPair {
    std::string symbol;      // only its first character is compared
    std::string replacement;
};

struct TextOptionValues {
    std::string Name;                             // the user's name
    bool CleanText = false;
    bool SpecialSymbols = false;
    std::vector<SpecialSymbolPair> Replacements;  // up to 50 pairs; an empty symbol ends the table
    bool UseDocumentTemplates = false;
    std::string DocumentTemplatesPath;
    std::string ProjectFolderPath;
};

namespace RuntimeOptions {

struct Hooks {
    std::function<TextOptionValues()> textOptions;
    std::function<bool()> previousNextSave;
    std::function<void(bool)> setPreviousNextSave;
    std::function<std::string(const std::string &)> expandFolderMacros;
};

// Installs the hooks (replacing any before) and returns the ones replaced.
Hooks Register(Hooks hooks);

TextOptionValues TextOptions();
bool PreviousNextSave();
void SetPreviousNextSave(bool on);
// The folder with its macros expanded; unchanged while no expansion is registered.
std::string ExpandFolderMacros(const std::string &folder);

} // namespace RuntimeOptions
