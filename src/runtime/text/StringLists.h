#pragma once

#include <QStringList>
#include <string>

// Helpers for the window system's string lists (the lines of list controls and dialogs). The list
// itself is addressed from 0, these helpers from 1. Lines cross to and from the model's single-byte
// text through the Windows-1252 table.

// One line per field; the last field only when it is not empty.
QStringList SplitToStringList(const std::string &text, const std::string &delimiter);
// The lines converted to single-byte and joined as by repeated AppendDelimitedField.
std::string JoinStrings(const QStringList &strings, const std::string &separator);

// Step iterator: when index (1-based) is within the list, line := that line, index + 1, true.
bool NextStringsLine(int &index, const QStringList &list, std::string &line);
// 1-based position of the first line equal to the text, ignoring case; 0 and false when none is.
bool FindInStrings(const QStringList &list, const QString &text, int &index);
// Sorts the lines in place by exchange sort. Case-sensitive compares UTF-16 codes; otherwise the
// key is the single-byte line (first 255 characters) with a to z folded. Lines are never cut, and
// lists of any length sort.
void SortStrings(QStringList &list, bool caseSensitive);
