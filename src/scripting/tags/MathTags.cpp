// The MATH tag: a function name, then its operands. Domain errors give the word "error" and the run
// goes on; no function ever writes a not-a-number or an infinity.
#include "scripting/ScriptExpression.h"
#include "scripting/ScriptInterpreter.h"
#include "scripting/ScriptTags.h"
#include "scripting/TagTable.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>

namespace {

using F = TagFamily;

const std::string kError = "error";

// An operand as a real number: the empty text is 0; a text that is no number gives nothing.
std::optional<double> realOf(const std::string &text)
{
    if (text.empty())
        return 0.0;
    const char *begin = text.data();
    const char *end = text.data() + text.size();
    if (*begin == '+')
        ++begin;
    double value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string realText(double value)
{
    return std::isfinite(value) ? ScriptExpression::FormatReal(value) : kError;
}

// X with `decimals` decimals, after adding 1E-8 so that a value written just below a rounding
// boundary (2.675 is 2.67499999...) rounds up; "." as the separator whatever the locale.
std::string fixedDigits(double x, std::int32_t decimals)
{
    x += 1e-8;
    if (!std::isfinite(x))
        return kError;
    if (std::fabs(x) >= 1e18)
        return ScriptExpression::FormatReal(x);
    decimals = std::clamp(decimals, 0, 18);
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, decimals);
    if (error != std::errc())
        return kError;
    std::string text(buffer, end);
    // Beyond 18 significant digits the figures are noise of the binary value: they become zeros.
    int significant = 0;
    bool started = false;
    for (char &c : text) {
        if (c < '0' || c > '9')
            continue;
        if (c != '0')
            started = true;
        if (started && ++significant > 18)
            c = '0';
    }
    return text;
}

double roundHalfUp(double x)
{
    // A positive number exactly halfway goes up; every other halfway number goes to its even
    // neighbour, as the default rounding of the processor does.
    if (x - std::trunc(x) == 0.5)
        return std::trunc(x) + 1;
    return std::nearbyint(x);
}

std::string scriptMath(ScriptInterpreter &s, std::string params)
{
    std::string function, field;
    s.TakeParameter(params, function);
    for (char &c : function)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    s.TakeParameter(params, field);
    const std::optional<double> xValue = realOf(s.DoGetVariable(field));
    // Y is the whole rest of the parameter.
    std::string rest = params;
    s.ExpandVariableReference(rest);
    const auto yValue = [&] { return realOf(s.DoGetVariable(rest)); };
    if (!xValue)
        return kError;
    const double x = *xValue;
    if (function == "abs")
        return realText(std::fabs(x));
    if (function == "acos" || function == "asin") {
        if (x < -1 || x > 1)
            return kError;
        return realText(function == "acos" ? std::acos(x) : std::asin(x));
    }
    if (function == "atan")
        return realText(std::atan(x));
    if (function == "exp")
        return realText(std::exp(x));
    if (function == "log2" || function == "log10") {
        // The logarithm of 0 would be minus infinity.
        if (x <= 0)
            return kError;
        return realText(function == "log2" ? std::log2(x) : std::log10(x));
    }
    if (function == "round")
        return realText(roundHalfUp(x));
    if (function == "sign")
        return x > 0 ? "1" : x == 0 ? "0" : "-1";
    if (function == "cos")
        return realText(std::cos(x));
    if (function == "sin")
        return realText(std::sin(x));
    if (function == "tan")
        return realText(std::tan(x));
    if (function == "sqrt")
        return x < 0 ? kError : realText(std::sqrt(x));
    if (function == "random") {
        if (x < 1)
            return kError;
        // Beyond 2^62 a double has no single units left to draw from.
        const double top = std::min(std::trunc(x), 4611686018427387904.0);
        std::uniform_int_distribution<std::int64_t> draw(0, std::int64_t(top) - 1);
        return std::to_string(draw(s.fRandom));
    }
    if (function == "power") {
        if (x < 0)
            return kError;
        const std::optional<double> y = yValue();
        return y ? realText(std::pow(x, *y)) : kError;
    }
    if (function == "digits") {
        std::string decimals;
        s.TakeParameter(params, decimals);
        std::int32_t n = 0;
        const std::string value = s.DoGetVariable(decimals);
        n = ScriptExpression::IsIntegerToken(value) ? ScriptExpression::ToInt32(value) : 0;
        return fixedDigits(x, n);
    }
    if (function == "range" || function == "min" || function == "max") {
        const std::optional<double> y = yValue();
        if (!y)
            return kError;
        // RANGE keeps the larger of X and the rest, as MAX does.
        return realText(function == "min" ? std::min(x, *y) : std::max(x, *y));
    }
    return {};
}

} // namespace

void RegisterMathTags(ScriptTagTable &t)
{
    t.Add(F::MathAndArrays, "MATH", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        r = scriptMath(s, s.TakeTagParameter(true));
    });
}
