#pragma once

#include <QDate>

#include <functional>
#include <string>

// Set while Duplicate copies a diagram: the paste keeps the shapes where they were (defined
// with the paste command).
extern bool DuplicatingDiagram;

// Today's date as a duplicated diagram's title carries it: "m/dd/yy" (month without, day with a
// leading zero, two-digit year) joined by the system's date separator. The clock and the
// separator can be replaced (tests); an empty clock or a separator of 0 restores the system's.
std::string DuplicateTitleDate();
void SetDuplicateDateClock(std::function<QDate()> clock);
void SetDuplicateDateSeparator(char separator);
// The separator of the system's short date format ("/" when it has none).
char SystemDateSeparator();
