#pragma once

#include <array>

class QLabel;
class QLineEdit;
class TDataDoc;

// The ten label and edit rows that show a detail template's custom fields in an entry dialog.
using CustomFieldLabels = std::array<QLabel *, 10>;
using CustomFieldEdits = std::array<QLineEdit *, 10>;

// Shows the named fields of detail template `which` (1-based) with their stored values and hides the
// other rows; without a template every row is hidden.
void ShowCustomFieldRows(const TDataDoc &doc, int which, const CustomFieldLabels &labels,
                         const CustomFieldEdits &edits);
// Keeps the typed values of the named fields in the document's detail buffers.
void KeepCustomFieldRows(TDataDoc &doc, int which, const CustomFieldEdits &edits);
