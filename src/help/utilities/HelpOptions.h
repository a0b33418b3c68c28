#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The help program's options record (its own; Quorvane's option file is never read). It lives for
// the whole run and is kept between runs in the preferences file ("TobrinelRT.ini" in the per-user
// "Brantock Software" folder): read at start, written whole (through a temporary file) at the end.
// Texts are 8-bit (Windows-1252).

// The verification switches, in the order they are stored.
enum HelpVerifySwitch : std::uint8_t {
    DuplicateTopicTitle,
    InvalidTopicCondition,
    InvalidTagSyntax,
    InvalidLink,
    InvalidLinkDefinition,
    UnusedLinkDefinition,
    TopicWithoutIndexWords,
    UndefinedImageReference,
    UnusedImage,
    DeleteUnusedLinkDefinition,
    DeleteUnusedImage,
    UnusedAction,
    DeleteUnusedAction,
    UnusedCondition,
    UnusedParameter,
    UndefinedParameterReference,
    UndefinedActionReference,
    UndefinedActionTopic,
    UnusedTable,
    DeleteUnusedTable,
    UndefinedTableReference,
    kHelpVerifySwitchCount
};

// Find & Replace keeps this many texts of each kind, newest first.
inline constexpr int kHelpSearchHistory = 10;

// The font a reader chose for a ReadOnly document, which keeps its file as it is: the document by
// its path, the font's name and size. The options keep this many documents' fonts, latest first.
struct HelpReadingFont {
    std::string Document;
    std::string FontName;
    std::int16_t FontSize = 0;
};
inline constexpr int kKeptReadingFonts = 20;

struct AppOptionsRecType {
    // The document opened when the program starts without one.
    std::string LastOpenedDocument;
    // "Macintosh", "Windows" or "Unix"; anything else means none.
    std::string TextLineEnds;
    std::string XMLLineEnds;
    std::uint8_t DetectLineEnds = 0;
    std::array<std::uint8_t, kHelpVerifySwitchCount> Verify{};
    // What Get Properties From leaves of the current table cell.
    std::uint8_t ExcludeAction = 0;
    std::uint8_t ExcludeText = 0;
    std::uint8_t ExcludePicture = 0;
    // The search history of Find & Replace.
    std::array<std::string, kHelpSearchHistory> FindTexts;
    std::int16_t FindCount = 0;
    std::array<std::string, kHelpSearchHistory> ReplaceTexts;
    std::int16_t ReplaceCount = 0;
    std::uint8_t WholeWordsOnly = 0;
    std::uint8_t SearchTitles = 0;
    // The project's own web page, linked from the About box; empty: the maker's name as plain text.
    std::string MakerWebAddress;
    std::vector<HelpReadingFont> ReadingFonts;
};

extern AppOptionsRecType AppOptions;

// The values of a first start: line ends detected, "Windows" for both conventions (files stay
// interchangeable with copies written elsewhere), every verification check on except the four
// that delete, nothing excluded, no history.
AppOptionsRecType FactoryHelpOptions();

// Reads the options from `path` (the preferences file when empty). A missing file gives the factory
// values silently; a file that does not read (damaged, cut off, too large) gives the factory values
// and a message with its path, and false.
bool LoadHelpOptions(const QString &path = {});
// Writes the options whole to `path` (the preferences file when empty) through a temporary file;
// false, with a message, when the write failed (the old file is kept).
bool SaveHelpOptions(const QString &path = {});

// The reading font kept for the document at `document` (its path), or null.
const HelpReadingFont *FindReadingFont(const AppOptionsRecType &options, const std::string &document);
// Records `document` (a path without its extension) as the one to reopen; a name the option's text
// cannot hold leaves the option as it was.
void RecordLastOpenedDocument(AppOptionsRecType &options, const QString &document);
// Keeps `font` as the latest, in place of one kept for the same document.
void KeepReadingFont(AppOptionsRecType &options, const HelpReadingFont &font);

// The options as the text of the file, and back; false when the text is not a whole options file.
std::string HelpOptionsText(const AppOptionsRecType &options);
bool ParseHelpOptions(std::string_view text, AppOptionsRecType &options);
