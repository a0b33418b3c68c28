#pragma once

#include <QString>

#include <string>
#include <vector>

struct HelpDocument;

// Condition expressions: conditional names and the platform words combined with "and", "or",
// "xor", "not" and parentheses. Topics and "#ifcondition" blocks share the language.

enum ConditionToken : int {
    kCondAnd = -1,
    kCondOr = -2,
    kCondXor = -3,
    kCondNot = -4,
    kCondOpen = -5,
    kCondClose = -6,
    kCondMacOSX = -10,
    kCondMacOS9 = -11,
    kCondWindows = -12,
    kCondLinux = -13,
};

// An expression holds at most this many words; a longer one is invalid.
constexpr int kMaxConditionTokens = 100;

// This program keeps the Windows identity, so shared documents behave as on Windows.
constexpr int kCurrentPlatform = 0;

struct ConditionParse {
    bool valid = false;
    std::vector<int> tokens; // names are their slot numbers 1..40
};

// Reads an 8-bit expression against the document's conditional names.
ConditionParse ParseCondition(const HelpDocument &doc, const std::string &expression);
// Whether a token list is well formed (an empty one is).
bool ConditionIsValid(const HelpDocument &doc, const std::vector<int> &tokens);
// Evaluates tokens first..last (1-based) from left to right, without precedence.
bool EvaluateCondition(const HelpDocument &doc, const std::vector<int> &tokens, int first, int last);

// Topic n's condition holds; an empty or invalid condition holds.
bool TopicConditionIsTrue(const HelpDocument &doc, int n);
// The nearest earlier topic of a lower level; 0 for none.
int ParentTopic(const HelpDocument &doc, int n);
// Topic n and every topic above it are included (their Included flags).
bool TopicIsIncluded(const HelpDocument &doc, int n);

// Removes the "#ifcondition" blocks whose condition is false and keeps the others without their
// markers. Returns true when any block's condition was invalid (such a block is kept).
bool ApplyConditionalText(const HelpDocument &doc, QString &text);
