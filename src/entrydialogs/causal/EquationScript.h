#pragma once

#include <string>
#include <vector>

// The equations of a causal-loop transition, one per line, and the report-script lines the
// simulation runs for them. An equation assigns an expression of names, numbers, 'strings',
// array elements name[index], math functions NAME(arguments) and parentheses to a variable or
// array element, or defines an array with ARRAY(dimensions); a line starting "//" is a comment.

// Term kinds, as the translator names them.
inline constexpr const char *kTermOperand = "Operand";
inline constexpr const char *kTermOperator = "Operator";
inline constexpr const char *kTermFunction = "Function";
inline constexpr const char *kTermArgument = "Argument";
inline constexpr const char *kTermArray = "Array";
inline constexpr const char *kTermOpenParen = "OpenParen";
inline constexpr const char *kTermCloseParen = "CloseParen";

// Splits one equation line into its terms and their kinds; false when the line breaks the
// equation language (the terms so far are left in the lists).
bool TokenizeEquationLine(const std::string &line, std::vector<std::string> &termData,
                          std::vector<std::string> &termType);

// Builds the script line for the terms of one equation; false when they are no assignment.
bool EquationTermsToScript(const std::vector<std::string> &termData, const std::vector<std::string> &termType,
                           std::string &scriptLine);

// Translates one non-empty equation or comment line. A line holding a double quote is refused:
// the script tags quote their text with it, so it would end the tag early and let the rest of the
// line be read as tags of its own. A line holding "%%" is refused too: it would start a tag of
// its own inside the translated one.
bool TranslateEquationLine(const std::string &line, std::string &scriptLine);

// The whole equation text (CR, LF or CR LF line ends) as script text with CR between lines.
// Empty lines are skipped; every refused line is listed in order.
struct EquationTranslation {
    std::string script;
    std::vector<std::string> refused;
};
EquationTranslation TranslateEquations(const std::string &text);
