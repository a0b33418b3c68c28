#pragma once

#include "platform/FilePath.h"

#include <array>
#include <cstdint>
#include <string>

// The report pages of the text files that dictionary entries link to (code, browse,
// specification, test and HTML files): a page per file, with an anchored heading where the file
// marks an entry.

// The header and footer texts of the pages, named by the script's directives.
struct TextPageFrames {
    std::string CodeHeader, CodeFooter, SpecHeader, SpecFooter, TestHeader, TestFooter;
};

// For each of the six header and footer directives found in the script directly followed by a
// double quote (the first one counts), the file it names in the script folder gives that text;
// the others stay empty. Only a bare file name is read: a name with a folder gives nothing.
TextPageFrames ReadHeadersFooters(const std::string &script, const platform::FilePath &scriptFolder);

// How a page is built.
struct TextPageSettings {
    std::string header, footer;
    std::string keyPrefix, keySuffix; // the markers around an entry's name in the file
    bool horizontalRules = false;
    bool preformatted = false; // specification and test pages in a preformatted block
    bool lineBreaks = false;   // otherwise their line ends become HTML line breaks
    std::array<std::int16_t, 15> tabStops{};
};

// Tabs expanded to the stops, line by line (past the last stop a tab is one blank).
std::string ExpandTabs(const std::string &text, const std::array<std::int16_t, 15> &stops);

// The page of the file `fileName` of the kind ("CODE", "BROW", "SPEC", "TEST", "HTML") holding
// `text` (already cleaned as the options say). Line breaks are CR LF.
std::string BuildTextPage(const std::string &fileName, const std::string &kind, const std::string &text,
                          const TextPageSettings &settings);
