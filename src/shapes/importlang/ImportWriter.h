#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <string>
#include <string_view>

// Writes report lines in the layout of the diagram import language, which the tokenizer reads
// back: each statement on its own line, "..." before the keyword, two blanks before each value,
// strings quoted by QuoteShortString, every line cut to 255 characters with its carriage return.
// Lines go to the report being written (the fast report when one runs, else the report block).

// Appends raw text to the report.
void ReportAppend(std::string_view text);

// "..." + keyword + "  " + value + CR.
void ReportKeywordLine(MessageNumber keyword, std::string_view value);
// The same with the value quoted.
void ReportQuotedLine(MessageNumber keyword, std::string_view text);
void ReportIntLine(MessageNumber keyword, std::int32_t value);
// A parameter word as the value ("...Smoothing  Smooth").
void ReportWordLine(MessageNumber keyword, MessageNumber word);
// A shape's first line: CR, then "ObjectType", two blanks and the type keyword, CR (no "...").
void ReportObjectTypeLine(MessageNumber typeKeyword);

// Value texts.
std::string PointValueText(SPoint p);          // "X,Y"
std::string RectValueText(const SRect &r);     // "top,left,bottom,right"
std::string ColorValueText(SystemColor color); // "r  g  b", 0 to 255 each
std::string BoolWordText(bool on);             // the parameter word "On" or "Off"
