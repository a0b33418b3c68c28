/*
 * Converts the settings record to its stored text and back. Loading splits the text at the field
 * separator, fills a fresh record and hands it over only after the field count has proved
 * sufficient, so a short text leaves pure defaults. Number fields that can't be read fall back one
 * by one and are named together in the problem text. Storing writes the same fields in the same
 * order by position alone, so both functions must change together.
 */
#include "statemodel/simulation/SimulationSettings.h"

#include <charconv>
#include <vector>

namespace {

constexpr const char *kFieldSeparator = "$|$";
constexpr const char *kChartSeparator = "$|~";
constexpr std::size_t kFieldCount = 13;

// Empty parts are kept, so there is one part more than there are separators: "a$|$$|$b" gives "a",
// "" and "b", and an empty text gives one empty part.
std::vector<std::string> splitAt(const std::string &text, const std::string &separator)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string::npos ? at : at - from));
        if (at == std::string::npos)
            return parts;
        from = at + separator.size();
    }
}

bool readInteger(std::string text, int &value)
{
    // A stored text may carry the block's line end after its last field.
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    while (!text.empty() && text.front() == ' ')
        text.erase(text.begin());
    const char *end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that doesn't fit, so the whole text must have been
    // used up: "3x" is refused. By then value already holds 3, which is why callers put their
    // default back after a failure.
    return !text.empty() && error == std::errc() && last == end;
}

std::string withoutLineEnd(std::string text)
{
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    return text;
}

} // namespace

bool LoadSimulationSettings(const std::string &data, SimulationSettings &settings, std::string &problem)
{
    settings = SimulationSettings();
    problem.clear();
    if (data.empty())
        return true;
    const std::vector<std::string> fields = splitAt(data, kFieldSeparator);
    if (fields.size() < kFieldCount) {
        problem = "The simulation settings of this document have " + std::to_string(fields.size())
                  + " fields where 13 are expected; the defaults are used.";
        return false;
    }
    SimulationSettings read;
    read.fSimStartTime = fields[0];
    read.fSimTimeIncrement = fields[1];
    read.fSimTimeUnit = fields[2];
    read.fSimIncrementCount = fields[3];
    read.fSimOutputFile = fields[4];
    read.fSimDataFile = fields[5];
    read.fSimInitializationScript = fields[6];
    read.fSimIterationScript = fields[7];
    read.fSimCompletionScript = fields[8];
    int runOption = 0, debug = 0, helpers = 0;
    std::string bad;
    if (!readInteger(fields[9], runOption) || runOption < 1 || runOption > 3) {
        bad = "run option";
        runOption = 3;
    }
    if (!readInteger(fields[10], debug)) {
        bad += std::string(bad.empty() ? "" : ", ") + "debug switch";
        debug = 0;
    }
    if (!readInteger(fields[11], helpers)) {
        bad += std::string(bad.empty() ? "" : ", ") + "helper scripts switch";
        helpers = 0;
    }
    read.fSimBuildAndRun = runOption;
    // Only 1 switches on; another readable number counts as off and is not reported.
    read.fSimDebug = debug == 1;
    read.fSimHelperScripts = helpers == 1;
    // Anything after the thirteenth separator belongs to the chart list (a name never holds "$|$").
    std::string charts = fields[12];
    // Puts back the separators splitAt took out, so a fourteenth field rejoins the thirteenth as
    // "x$|$y".
    for (std::size_t i = kFieldCount; i < fields.size(); ++i)
        charts += kFieldSeparator + fields[i];
    const std::vector<std::string> names = splitAt(withoutLineEnd(charts), kChartSeparator);
    // Names beyond the ninth page are dropped, and pages without a name stay empty.
    for (std::size_t i = 0; i < names.size() && i < read.fSimChartFiles.size(); ++i)
        read.fSimChartFiles[i] = names[i];
    // Handed over even when a field was bad: false then means "partly defaulted", not "nothing
    // read".
    settings = read;
    if (!bad.empty()) {
        problem = "The simulation settings of this document hold no readable " + bad + "; the default is used.";
        return false;
    }
    return true;
}

std::string StoreSimulationSettings(const SimulationSettings &s)
{
    const std::string sep = kFieldSeparator;
    std::string text = s.fSimStartTime + sep + s.fSimTimeIncrement + sep + s.fSimTimeUnit + sep + s.fSimIncrementCount
                       + sep + s.fSimOutputFile + sep + s.fSimDataFile + sep + s.fSimInitializationScript + sep
                       + s.fSimIterationScript + sep + s.fSimCompletionScript + sep + std::to_string(s.fSimBuildAndRun)
                       + sep + (s.fSimDebug ? "1" : "0") + sep + (s.fSimHelperScripts ? "1" : "0") + sep;
    for (std::size_t i = 0; i < s.fSimChartFiles.size(); ++i) {
        if (i)
            text += kChartSeparator;
        text += s.fSimChartFiles[i];
    }
    return text;
}
