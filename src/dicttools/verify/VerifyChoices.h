#pragma once

#include "dicttools/services/VerifyChoiceSet.h"

#include <array>
#include <cstdint>

class TDataDoc;

// The checks a data dictionary's verify reports make, each switched on or off per dictionary
// (VerifyChoices), and the entry-kind masks that five of them look at.

struct VerifyCheckRow {
    const char *CheckBox; // the control's name
    const char *Caption;
    bool &(*Field)(TDataDoc &);
};
const std::array<VerifyCheckRow, kVerifyChecks> &VerifyCheckRows();

// The "Types" buttons: the check they stand beside (an index of the rows) and their mask.
struct VerifyTypesRow {
    const char *Button;
    int Check;
    std::int32_t &(*Mask)(TDataDoc &);
};
const std::array<VerifyTypesRow, 5> &VerifyTypesRows();

VerifyChoices ReadVerifyChoices(TDataDoc &dictionary);
void WriteVerifyChoices(TDataDoc &dictionary, const VerifyChoices &choices);

// Command 538, "Customize Reports...": the choices edited in "Customize Verify Reports" and
// stored on OK. A team dictionary's shared state is taken around it and written back with a new
// time stamp only on OK; a dictionary of one user counts a change on OK instead.
void CustomizeVerifyReports(TDataDoc &dictionary);
