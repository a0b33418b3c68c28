#pragma once

#include "runtime/records/QvTypes.h"
#include "runtime/services/RuntimeOptionServices.h"

#include <string>
#include <string_view>

// Indentation against tab stops, for the text windows' Align and Shift commands and for the text
// routines that indent report and code lines. Columns count from 0.

// Shift Left and Shift Right of the text windows: the indentation moves one column.
constexpr CommandNumber kShiftLeftCommand = 901;
constexpr CommandNumber kShiftRightCommand = 902;

int NextTabStop(int column, const TabStops &stops);
int IndentWidth(std::string_view line, const TabStops &stops);
std::string IndentText(int width, const TabStops &stops);
// `line` re-indented for an Align (to `alignWidth`) or a shift by one column.
std::string ReindentLine(std::string_view line, CommandNumber command, int alignWidth, const TabStops &stops);
