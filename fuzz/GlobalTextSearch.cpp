// Global Text Search over any file: the search in one file's text, the result lines it makes, and
// the reading back of a result line the user double-clicks.
//
// Input: sought text, file text, then one byte of flags (wildcards, case, whole words). Every
// result line names the searched file and a line of it; a plain case-sensitive search finds
// exactly the non-overlapping places of the sought text.
#include "FuzzSupport.h"

#include "app/search/GlobalTextSearch.h"
#include "platform/CodePage.h"

namespace {

// The lines of `text` counted as the search counts them: CR LF, lone CR and lone LF each end one.
int lineCount(const std::string &text)
{
    int lines = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            ++lines;
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (text[i] == '\n') {
            ++lines;
        }
    }
    return lines;
}

std::string withCrLf(const std::string &text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        out += (text[i] == '\r' || text[i] == '\n') ? std::string("\r\n") : std::string(1, text[i]);
    }
    return out;
}

std::size_t occurrences(const std::string &text, const std::string &sought)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(sought); at != std::string::npos; at = text.find(sought, at + sought.size()))
        ++count;
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    const auto f = fuzz::fields(data, size, 3);
    const int flags = f[2].empty() ? 0 : std::uint8_t(f[2][0]);
    GlobalSearchSettings settings;
    settings.findText = f[0];
    settings.wildcards = flags & 1;
    settings.caseSensitive = flags & 2;
    settings.wholeWords = flags & 4;
    const std::string path = "/srv/models/Orders.txt";

    std::vector<std::string> results;
    SearchTextForHits(path, f[1], settings, results);
    const int lines = lineCount(f[1]);
    for (const std::string &line : results) {
        // The limit is in letters: a letter the code page lacks is stored as its reference, which
        // a cut must keep whole, so a line of such letters holds more bytes than the limit.
        fuzz::require(std::size_t(platform::fromCp1252(line).toUcs4().size()) <= kResultLineLimit,
                      "a result line past its limit");
        std::string named;
        int number = 0;
        fuzz::require(ParseGlobalSearchResult(line, named, number), "a result line that names no place");
        fuzz::require(named == path, "a result line naming another file");
        fuzz::require(number >= 1 && number <= lines, "a result line naming no line of the file");
    }
    if (!settings.wildcards && settings.caseSensitive && !settings.wholeWords && !settings.findText.empty())
        fuzz::require(results.size() == occurrences(withCrLf(f[1]), settings.findText),
                      "a plain search missed or doubled a place");

    // Whatever the user double-clicks, reading it back stays inside the line.
    std::string named;
    int number = 0;
    if (ParseGlobalSearchResult(f[1].substr(0, kResultLineLimit), named, number))
        fuzz::require(!named.empty() && number > 0, "a result read back without a place");
    return 0;
}
