#pragma once

#include <QStringList>

// Sorts the list. With exact on, by the texts' code units; with exact off, by their Windows-1252
// form with the letters a to z folded to capitals. Texts that compare equal end in the order the
// program's exchange sort always left them (topic and index lists depend on it), but the sort takes
// O(n log n) on lists of any length.
void SortHelpStrings(QStringList &list, bool exact);
