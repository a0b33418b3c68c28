#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class QComboBox;

// Names and short strings: Windows-1252 byte strings of at most 255 bytes, names (String200) of at
// most 200. Routines that return a name cut it to 200, a short string to 255, a prefix to 20.

using String200 = std::string;

constexpr std::size_t kShortStringMax = 255;
constexpr std::size_t kNameMax = 200;
constexpr std::size_t kPrefixMax = 20;

// Qualifier kinds: the character that joins two names into one.
constexpr std::int16_t kNoQualifier = 1;     // none
constexpr std::int16_t kQuoteQualifier = 2;  // '
constexpr std::int16_t kDotQualifier = 3;    // .
constexpr std::int16_t kDollarQualifier = 4; // $
constexpr std::int16_t kHyphenQualifier = 5; // -

// Copying, comparing and case
void CopyShortString(const std::string *source, std::string &destination); // null gives ""
// Without exact, every letter of the code page is folded, not only a-z.
bool SameShortString(const std::string &a, const std::string &b, bool exact);
// Without exact, only a-z of `name` are raised; `key` is expected in capitals already.
bool MatchesUpperName(const std::string &key, const std::string &name, bool exact);
void UpperShortString(std::string &text); // a-z only, in place
bool HasNonBlankChar(const std::string &text);

// Quoting
std::string QuoteShortString(const std::string &text);
// Takes the first part quoted with ' or " out of `text`; `text` becomes what follows it.
void ExtractQuotedString(std::string &text, std::string &result);
// Takes the first double-quoted field ("" inside stands for ") and its separator off `line`.
void TakeQuotedText(std::string &line, std::string &result);

// Prefixes and parts of names
std::string NamespacePrefix(const std::string &name); // before the first ':'
std::string StripNamespacePrefix(const std::string &name);
std::string DisplayNameOf(const std::string &name); // follows option StripNamespaceOnDisplayName
std::string DotPrefix(const std::string &name);     // before the first '.', not a final one
std::string StripDotPrefix(const std::string &name);
String200 UnqualifiedName(const std::string &name); // after the last '.'
String200 TextBeforeUnderscore(const String200 &name);
String200 TextAfterUnderscore(const String200 &name);
std::string TextBeforeTilde(const std::string &text);
std::string HeadBeforeDollar(const std::string &text);
bool ContainsDollar(const String200 &name);
bool ContainsHyphen(const String200 &name);
// Removes a leading visibility mark (# + - =) from the combo box's text.
void StripVisibilityMark(QComboBox *box);

// Qualifiers
std::int16_t QualifierKind(const String200 &name);
void StripQualifierHead(String200 &name, std::int16_t &kind);
String200 QualifiedTail(const String200 &name);
void StripQualifierTail(String200 &name);
String200 QualifiedHead(const String200 &name);
// With a kind outside 2 to 5 the two parts are joined without a character, so no part is lost.
String200 JoinQualifiedName(const String200 &head, const String200 &tail, std::int16_t kind);

// Marks between the names of composition and member lists
bool IsCaretOrBangMark(const std::string &text);
bool IsAmpersandMark(const std::string &text);
bool IsNotPointerMark(const std::string &text);
// 1-based position of the n-th entry that is neither "*" nor "@"; 0 when there are fewer.
int NthPlainNameIndex(const std::vector<std::string> &names, std::int16_t n);
