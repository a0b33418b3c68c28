#pragma once

#include "platform/FilePath.h"

#include <string>
#include <vector>

// The small document helpers other parts call: type tests, picking a dictionary entry, the
// requirement-reference test, an entry's details in the report, and expanding an entry into the
// primitive entries it is made of. Names are Windows-1252 bytes.

// True for the eight diagram kinds: DESD, MDFD, MERD, CLAS, MTSK, MOBJ, MFRM and MSTD.
bool IsDiagramFileType(const std::string &type);

// The "Dictionary Entries" dialog on the current dictionary; true for OK with `name` the entry
// chosen (at most 200 characters; empty when none). The Undo state is as it was before. Without a
// dictionary false; without the dialog (the dictionary windows not built) it says so and answers
// false.
bool PickDictionaryEntry(std::string &name);
// The same with `name` selected first (in capitals unless the dictionary is case-sensitive);
// `name` is left as it was on Cancel.
bool PickDictionaryEntryPreselected(std::string &name);

// True when the current requirement document (not protected) references the file (compared in
// capitals, at most 225 characters) with the type, or as a class model when the type is MERD.
bool IsDocListedInRqt(const platform::FilePath &fileName, const std::string &type);

// Appends the entry's detail fields to the report being built; nothing without a dictionary or
// an entry of that name.
void LoadEntryDetailsText(const std::string &name);

// Adds to `list` the primitive entries `name` is made of, in the current dictionary. False when
// something could not be expanded (an undefined entry, an alias to a dictionary that is not open,
// more than 50 levels); each is reported as a line of the report being built.
bool ExpandEntryToPrimitives(const std::string &name, std::vector<std::string> &list);
