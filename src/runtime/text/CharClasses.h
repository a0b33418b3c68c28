#pragma once

#include "runtime/records/NameChars.h"
#include "runtime/records/QvTypes.h"
#include "runtime/text/TabStops.h"

#include <cstdint>
#include <string>

// Character tests and small single-text edits on Windows-1252 bytes. The tests look at byte values
// only: "letters" are A to Z and a to z unless a routine says otherwise.

// The characters of names (IsNameChar) are in NameChars.h.
bool IsLetterOrDigit(unsigned char c); // 0-9 A-Z a-z
bool IsAlphaNumChar(unsigned char c);  // same test as IsLetterOrDigit
bool IsDigitChar(unsigned char c);
bool IsDigitOrMinusChar(unsigned char c);
bool IsLetterChar(unsigned char c);
bool IsWhiteSpace(unsigned char c);   // tab, line feed, carriage return, blank
bool IsOperatorChar(unsigned char c); // # & ( ) * + - / < = > ^ |

// Lower case over the whole code page, as the system's own lower-casing does: A-Z, the accented
// capitals 0xC0-0xDE (not the multiplication sign 0xD7) and S caron, OE, Z caron, Y diaeresis.
unsigned char LowerCaseByte(unsigned char c);
std::string LowerCaseText(std::string text);

// The text cut to 200 bytes, then without operator characters and without ';'.
std::string StripOperatorChars(const std::string &text);
// Only bytes 1 to 127 are kept.
std::string StripNonAsciiChars(const std::string &name);
// The first byte that is not a letter or digit; a blank when there is none.
char FirstNonAlphaNumChar(const std::string &text);
std::string RemoveBlanks(const std::string &text);
std::string RemoveChar(const std::string &text, char c);
// Without leading and trailing white space.
std::string TrimBlankChars(const std::string &text);
// blanks: the leading run of blanks (tabs are not blanks here); rest: everything after it.
void SplitLeadingBlanks(const std::string &text, std::string &blanks, std::string &rest);
// Commas become blanks, and a non-empty result always ends with a blank.
std::string CommasToBlanks(const std::string &text);
// Every '&' doubled so a caption shows it literally.
std::string DoubleAmpersands(const std::string &text);
std::string BoolToText(bool flag);
// 1.2.10 -> 01.02.10: each single-character part of a dotted number gets a leading '0'.
std::string PadOutlineNumber(const std::string &number);
// 1-based position of `c` at or after `start` (1-based); 0 when there is none.
int CharPosFrom(char c, int start, const std::string &text);
// Without white space and without one trailing comma.
std::string CleanDimensionText(const std::string &text);

// Indentation in columns against the option tab stops (RuntimeOptions.h).
int MeasureIndent(const std::string &line);
int NextTabStop(int column);
int ShiftIndent(int column, CommandNumber command);
// The leading white space for `column`: a tab per stop not beyond it, then blanks (also returned).
std::string IndentText(int column, int &blanks);
