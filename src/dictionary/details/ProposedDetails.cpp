/*
 * Keeps one proposal at a time in a function-local static: a new one replaces the old whole, a
 * lookup answers when both the dictionary's address and the entry ID match, and withdrawing
 * assigns an empty proposal.
 */
#include "dictionary/details/ProposedDetails.h"

namespace proposeddetails {

struct Proposal {
    const TDataDoc *Dictionary = nullptr;
    std::int32_t EntryID = 0;
    std::vector<std::pair<int, std::string>> Values;
};

Proposal &current()
{
    static Proposal proposal;
    return proposal;
}

} // namespace proposeddetails

void ProposeEntryDetails(const TDataDoc &dictionary, std::int32_t entryID,
                         std::vector<std::pair<int, std::string>> values)
{
    proposeddetails::current() = {&dictionary, entryID, std::move(values)};
}

std::string ProposedEntryDetail(const TDataDoc &dictionary, std::int32_t entryID, int field)
{
    const proposeddetails::Proposal &proposal = proposeddetails::current();
    // The dictionary is compared by address and never dereferenced; after a withdrawal it is null,
    // so nothing matches.
    if (proposal.Dictionary != &dictionary || proposal.EntryID != entryID)
        return {};
    for (const auto &[number, value] : proposal.Values)
        if (number == field)
            return value;
    return {};
}

void WithdrawProposedEntryDetails()
{
    proposeddetails::current() = {};
}
