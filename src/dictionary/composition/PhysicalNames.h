#pragma once

#include <cstdint>
#include <string>

class TDataDoc;

// Physical SQL names ("Physical", detail field 51) of entity, view and attribute entries, derived
// from the logical name under the dictionary's SQL naming options, and the key groups of an
// entity, kept as comma-ended group lists in its attributes' detail fields.

constexpr int kAltKeyField = 52;
constexpr int kIndexKeyField = 53;
constexpr int kTriggerNameField = 55;

// The physical name of a logical one: the member name alone (no namespace, nothing up to the first
// qualifier), then, as the options say, "_" between words, lower-case vowels dropped, characters
// above 127 dropped, capitals, the translate table, and the length limit (0: empty; a negative
// limit, which no dialog sets, cuts nothing).
std::string GetPhysicalName(const TDataDoc &dictionary, const std::string &logicalName);

// Regenerates the entry's physical name (fills an empty one only when forced). Without onRequest
// only while the dictionary regenerates names. True when a name was set.
bool UpdatePhysicalName(TDataDoc &dictionary, const std::string &entryName, bool force, bool onRequest);

// Fills the dictionary's key-group table from the field (52, 53 or 55) of the entity's attributes;
// for triggers (55) every event of the entity's Definition that is an entry adds a group of its SQL
// name too. The detail buffers are kept.
void CollectEntityKeyGroups(TDataDoc &dictionary, std::int32_t entityID, int field);
// Writes the table back: each attribute's field lists its groups in group order, each followed by
// ",". The detail buffers are kept.
void StoreEntityKeyGroups(TDataDoc &dictionary, std::int32_t entityID, int field);
