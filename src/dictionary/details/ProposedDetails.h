#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TDataDoc;

// Values that a command proposes for an entry's empty detail fields when it opens the entry's
// detail dialog (Details on a relationship proposes its tables and key columns). The dialog shows
// them in place of the empty fields and stores them with OK like anything typed; Cancel leaves the
// entry as it was. A proposal holds for the next opening of that entry's dialog only: the command
// withdraws it once the dialog has closed.
void ProposeEntryDetails(const TDataDoc &dictionary, std::int32_t entryID,
                         std::vector<std::pair<int, std::string>> values);
// The value proposed for the field of the entry; empty when none.
std::string ProposedEntryDetail(const TDataDoc &dictionary, std::int32_t entryID, int field);
void WithdrawProposedEntryDetails();
