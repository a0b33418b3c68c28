#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ScriptInterpreter;

// One expression of the script language: its tokens, the texts of its quoted literals and of the
// tags it calls, and their evaluation strictly from left to right. Conversion failures (a division
// by zero, a text that should be a number) raise MyException; the callers turn them into the
// SETVARIABLE or GETVARIABLE error.
class ScriptExpression {
public:
    explicit ScriptExpression(ScriptInterpreter &interpreter);

    // Splits `text` into tokens; tags written as operands run here, once.
    void Tokenize(const std::string &text);
    std::string Evaluate();
    std::string EvaluateTokens(std::size_t first, std::size_t last);
    std::string OperandValue(const std::string &token) const;
    const std::vector<std::string> &Tokens() const { return fTokens; }
    const std::vector<std::string> &StaticStrs() const { return fStatics; }

    // An optional "-" and digits, within 32 bits.
    static bool IsIntegerToken(const std::string &text);
    // Only digits, "." and "-", and readable as a number.
    static bool IsNumberToken(const std::string &text);
    // 0 for a text that is not an integer.
    static std::int32_t ToInt32(const std::string &text);
    // 0 for the empty text; raises MyException for a text that is not a number.
    static double ToReal(const std::string &text);
    // Up to 15 significant digits, "." as the decimal separator, "1E20" beyond.
    static std::string FormatReal(double value);
    // One operator applied to two values (the value rules of the language).
    static std::string Combine(const std::string &left, const std::string &op, const std::string &right, bool realMath);

private:
    void pushToken(std::string token);
    void pushStatic(std::string text);
    void pushOperand(std::string token);
    std::size_t matchingClose(std::size_t open, std::size_t last) const;

    ScriptInterpreter &fInterpreter;
    std::vector<std::string> fTokens;
    std::vector<std::string> fStatics;
};
