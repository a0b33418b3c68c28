#pragma once

#include <string>
#include <vector>

class TDataDoc;
struct TDDEntry;

// The names a class's Composition uses, with their marks, as the generators read them. The names
// that are no entry are first offered for creation (question 271: base, interface and related
// classes, and plain members where the dictionary prefers attribute entries), once per class and
// generation run, so that a declined offer is not asked again for each part of the same class;
// a run without interaction (Interactive off) makes no offer. Generation goes on with the names
// either way; a parse error stays in LastError.
std::vector<std::string> ClassCompositionNames(TDataDoc &dictionary, const TDDEntry &entry);

// Forgets which classes were offered (a new generation run begins).
void ForgetCompositionOffers();
