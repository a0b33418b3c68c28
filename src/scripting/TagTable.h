#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class ScriptInterpreter;

// The tag table: which handler runs a keyword. Keywords are compared exactly (upper case, same
// length) in the fixed order of the keyword families; the keywords that carry a joined number or
// name are tried last, and whatever matches nothing is an invalid tag.
//
// Each family registers its rows from its own file. The keyword catalogue of every family is
// entered first with a handler that stops the run ("not available yet"), so that no keyword is
// ever silently ignored; a family that is built replaces its rows by keyword, keeping the
// catalogue's order.

// Runs one tag: reads its parameter (moving fScriptIndex) and leaves its text in `result`.
using TagHandler = std::function<void(ScriptInterpreter &, const std::string &keyword, std::string &result)>;

enum class TagFamily {
    ImageMaps = 1,
    General,
    ScriptDialogs,
    ApplicationControl,
    SelectionsAndVariables,
    BrowseDatesMedia,
    MathAndArrays,
    ScriptLoops,
    LaunchingWindowObjects,
    Strings,
    ImagesAndDocuments,
    FoldersAndLanguage,
    XmlRoots,
    DictionaryEntries,
    RequirementMatrix,
    ModelLoops,
    LoopEndAndSwitches,
    ImageLoops,
    Files,
    NamedLists,
    Scrapbook,
    CustomDataAndXml,
    Retired,
    Joined,
};

class ScriptTagTable {
public:
    struct Row {
        std::string keyword;
        TagFamily family;
        int order; // position in the chain
        TagHandler handler;
        bool available;
    };

    // Sets (or replaces) the handler of `keyword` in `family`.
    void Add(TagFamily family, const std::string &keyword, TagHandler handler);
    // Marks keywords of a family that is not built yet; running one stops the run with a message
    // that names `what`.
    void AddUnavailable(TagFamily family, std::initializer_list<const char *> keywords, const std::string &what);

    // A keyword joined to a number of exactly `digits` digits (1-99 or 001-999 as the count says),
    // or, with digits 0, to any non-empty name.
    void AddJoined(const std::string &prefix, int digits, TagHandler handler);
    void AddJoinedUnavailable(const std::string &prefix, int digits, const std::string &what);

    // The row of a keyword of the chain; null for a joined or unknown keyword.
    const Row *Find(const std::string &keyword) const;
    // The handler of a joined keyword; null when none matches.
    const TagHandler *FindJoined(const std::string &keyword) const;
    // Every keyword of the chain in order.
    std::vector<const Row *> Rows() const;

private:
    std::unordered_map<std::string, Row> fRows;
    struct Joined {
        std::string prefix;
        int digits;
        TagHandler handler;
    };
    std::vector<Joined> fJoined;
    int fNextOrder = 0;
};

// Stops the run with the text of a tag that is not available yet.
void StopUnavailableTag(const std::string &keyword, const std::string &what);

// Stops the run: the keyword is no tag (message 2626 and the keyword).
void StopInvalidTag(const std::string &keyword);

// The table of the program: the full keyword catalogue and every family built so far. Made when
// a script first needs it (a few hundred rows that a start without scripts need not build).
const ScriptTagTable &StandardTagTable();
