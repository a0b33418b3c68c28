#pragma once

#include <array>
#include <string>

// The presentation rules of a data or class model document and the picture record of a scrapbook
// item, each kept as one text with "$|~" between its parts. Neither text form escapes its
// separators: a field holding "$|~" (or, in a rule, "#", ";" or ",") does not survive the trip.

struct RuleLine {
    std::string FieldName;
    std::string Rule;
    std::string Value;

    friend bool operator==(const RuleLine &, const RuleLine &) = default;
};

struct RuleData {
    static constexpr int kLineCount = 11;

    std::string RuleName;
    std::string Condition;
    std::array<RuleLine, kLineCount> Rules; // lines 1 to 11 at indexes 0 to 10

    friend bool operator==(const RuleData &, const RuleData &) = default;
};

// Rules 1 to 9 (presentation codes 101 to 109) at indexes 0 to 8.
constexpr int kPresentationRuleCount = 9;
using PresentationRuleArray = std::array<RuleData, kPresentationRuleCount>;

struct PictureRec {
    std::string Title;
    std::string ItemType;
    std::string Comments;
    std::string MacintoshPath;
    std::string WindowsPath;
    std::string LinuxPath;
    std::string Diagram;

    friend bool operator==(const PictureRec &, const PictureRec &) = default;
};

void FormatPresentationRules(const PresentationRuleArray &rules, std::string &text);
// Rules and lines the text does not mention keep their values; rules beyond 9 and lines beyond 11
// are ignored.
void ParsePresentationRules(const std::string &text, PresentationRuleArray &rules);

void FormatPictureRec(const PictureRec &picture, std::string &text);
void ParsePictureRec(const std::string &text, PictureRec &picture);
