#pragma once

#include "runtime/records/QvTypes.h"
#include "scripting/services/ScreenBrowseServices.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class TDgmShape;
class TScreenDoc;

// The script that one browse run hands to the report-script engine: a variable statement for
// every property of every named object of the document, the widget's own statements and the
// closing tag that reads the variables back.
//
// The script language has no escape for a quote, "%%" or a line break inside a literal, so a
// value holding one (a typed field value, a caption) never goes into the text. The statement
// names a stand-in variable instead, and the value itself travels in `Presets`, which the run
// sets in the engine's variable table before the script starts. An object whose name would not
// read as one variable name has all its variables given that way.
struct BrowseScriptRequest {
    TDgmShape *Widget = nullptr;
    std::string Statements; // the widget's calculations, items separated by "|"
    SPoint Hotspot{0, 0};
    std::int16_t Hover = 0;
    std::int32_t TimerCount = 0;
};

struct BrowseScript {
    std::string Text; // statements, each ended by a carriage return
    std::vector<std::pair<std::string, std::string>> Presets;
};

constexpr const char *kRefreshBrowseScreenTag = "%%RefreshBrowseScreen";
// The prefix of the stand-in variables that carry values the script text cannot hold.
constexpr const char *kBrowseValuePrefix = "BrowseValue_";

BrowseScript BuildBrowseScript(TScreenDoc &document, const BrowseScriptRequest &request);

// Whether a text can stand between single quotes in a statement and read back whole.
bool BrowseLiteralIsSafe(const std::string &text);
// Whether a name reads as exactly one variable name in a statement.
bool BrowseNameIsSafe(const std::string &name);

class BrowseTimers;

// Stores the variables that exist (BrowseVariableLookup: the engine's variables by name) into the objects of the
// document, with the clamps and conversions of each property. A button whose mode the script turned on from 0 restarts
// its period at `timerCount`.
void ReadBackBrowseValues(TScreenDoc &document, const BrowseVariableLookup &lookup, BrowseTimers &timers,
                          std::int32_t timerCount);

// "r.g.b" as the scripts write colours; each part held within 0 to 255; nothing when the text
// does not hold three parts.
std::optional<SystemColor> BrowseColorFromText(const std::string &text);
