#pragma once

#include <cstdint>

class TMatrixForm;

// The dialogs that manage and edit the matrix's views and queries. They work on the window's
// settings while the settings file is held for the change; the caller writes it afterwards.

// "Manage Views" and "Manage Query": the list of every used view or query, with Add, Edit,
// Delete, Clone and Done.
void RunManageViewsDialog(TMatrixForm &form);
void RunManageQueryDialog(TMatrixForm &form);

// "Edit View" and "Edit Query" on one view or query. A view or query left without a name is
// deleted (after asking, when it had one before). True when it is still there afterwards.
bool EditView(TMatrixForm &form, std::int32_t viewID);
bool EditQuery(TMatrixForm &form, std::int32_t queryID);
