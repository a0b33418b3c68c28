#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <string>

class TDataDoc;
struct TDDEntry;

// An entry's structured properties live as plain sections of its Definition: "#GeneralDetails",
// "#UserDetails" and "#" + language name + "Details", each a header line, lines of label, ": " and
// value, and the end mark "##". These read them into the dictionary's detail buffers and write the
// buffers back with the change bookkeeping.

// The label of field 1 to 20 or 41 to 62 ("Describe" ... "Property"); empty for any other number.
std::string DetailFieldLabel(int number);
// The language name in the section header of a language code ("Java", "SQL"; "C++" for the codes
// without a name of their own).
std::string LanguageDetailsName(std::int16_t language);

// Clears the buffers and parses the entry's three sections into them (no entry: all empty).
void ParseEntryDetails(TDataDoc &dictionary, std::int32_t entryID);
// The value of a field of the entry (empty for ID 0 or no such entry).
std::string GetEntryDetailValue(TDataDoc &dictionary, std::int32_t entryID, int number);
// Sets one field and writes the entry back, only when the value differs.
void SetEntryDetailValue(TDataDoc &dictionary, std::int32_t entryID, int number, const std::string &value);

enum class DetailWrite { Unchanged, Refused, Written };
// Rewrites the entry's three sections from the buffers, at the end of its Definition. A protected
// dictionary refuses a change with message 2073.
DetailWrite WriteEntryDetails(TDataDoc &dictionary, std::int32_t entryID);
// Removes "#" + sectionName and its body from a text, with the line ends before its header (and the
// line end after its end mark when that ends the text); a section without "##" takes the rest.
void RemoveDetailSection(CharBlock &text, const std::string &sectionName);
// Turns an entry's older single "#Details" section into the three sections.
void ConvertOldDetails(TDataDoc &dictionary, std::int32_t entryID);

// The one backup of the buffers, for a caller that parses other entries while a dialog keeps its own.
void SaveDetailBuffers(TDataDoc &dictionary);
void RestoreDetailBuffers(TDataDoc &dictionary);

// The custom-field template (1 to 10) that fits the entry; 0 when templates are off or none fits.
int MatchDetailTemplate(const TDataDoc &dictionary, const TDDEntry &entry);

// The value of the line "label: value" of a named section of a text (the last such line); empty
// when the section, its end mark or the line is missing.
std::string ExtractNamedSection(const std::string &label, const std::string &sectionName, const std::string &text);

// Readers of the parsed "Qualify" (44) and "Action" (54) fields.
// The catalogue term of the message is a whole item of Qualify (items split at "," or ":", any case).
bool HasQualifier(const TDataDoc &dictionary, MessageNumber term);
// The text after "keyword" and one separator character, up to the next ","; empty without it.
std::string GetQualifierValue(const TDataDoc &dictionary, const std::string &keyword);
// The value of an Action item "NAME value" (items split at ";"); empty when absent.
std::string GetActionSetting(const TDataDoc &dictionary, const std::string &itemName);

// The detail lines of an entry by name, as reports and the frame's entry details show them; empty
// when the entry is not defined.
std::string EntryDetailsTextOf(TDataDoc &dictionary, const std::string &name);
