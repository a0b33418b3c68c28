#pragma once

#include "runtime/records/QvTypes.h"

#include <QString>
#include <cstdint>
#include <string>

// Conversions between texts and numbers, each with its own rule for bad input. Integer texts are an
// optional sign and decimal digits within the 32-bit range; floating-point texts follow the user's
// number format (its decimal separator, from the default QLocale).

// 0 for the empty text and any text that is not an integer; never fails.
std::int32_t SafeAnsiStrToInt(const std::string &text);
std::int32_t SafeStrToInt(const QString &text);
std::int32_t SafeAnsiStrToIntInRange(const std::string &text, std::int32_t low, std::int32_t high);
// 0 for the empty text; a text that is not a number throws MyException.
double AnsiStrToFloatOrZero(const std::string &text);

bool IsIntegerText(const std::string &text);
bool IsNumberText(const std::string &text);
// The strict parser of dialog number fields: "-" and digits, magnitude at most 32766. See the
// notes in the source for what is written to value on a false result.
bool ParseSmallInt(const std::string &text, std::int16_t &value);
// newValue when it lies in minimum..maximum (changed set when it differs from oldValue); otherwise
// LastError := message and oldValue.
std::int16_t CheckRangeValue(std::int16_t oldValue, std::int16_t newValue, std::int16_t minimum, bool &changed,
                             MessageNumber message, std::int16_t maximum);
// a / b in single precision kept within 0 to 1.
float ClampedRatio(std::int16_t a, std::int16_t b);
// "a.b.c" -> a + b*256 + c*65536, each field modulo 256.
std::int32_t ParseVersionNumber(const std::string &version);
// Spreadsheet column names: 1 A ... 26 Z, 27 AA ... 702 ZZ, 703 AAA ...; empty below 1.
std::string ColumnLetters(std::int16_t n);

// Script arrays: a dimension text such as "3,4,2"; element indexes are 1-based, the last dimension
// running fastest.
std::int32_t DimensionProduct(const std::string &dimensions);
std::string IndexToSubscripts(std::int32_t index, const std::string &dimensions);
