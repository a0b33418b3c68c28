#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QComboBox;
class TDataDoc;
class QMenu;

// List controls filled from the current data dictionary. Each leaves its control empty when no
// dictionary is current, and shows a combo box with nothing to offer as a plain edit field (the
// "comboStyle" property says "simple"; "dropDown" otherwise).

// The names of the entries whose Type shares a bit with the mask, in name order.
std::vector<std::string> EntryNamesOfKinds(const TDataDoc &dictionary, std::uint32_t kindMask);
void FillEntryNameList(std::uint32_t kindMask, QComboBox *combo);
// The current language's data types, in table order (each cut to 20 characters).
void FillDataTypeCombo(QComboBox *combo);
// The same as the items of a pop-up menu; choosing one calls `onChosen` with its type name.
void FillDataTypeMenu(QMenu *menu, const std::function<void(const std::string &type)> &onChosen);
// The SQL domains of a namespace: TYPE entries of the namespace with a "ConstraintCode" section,
// sorted (ignoring case unless the dictionary is case sensitive).
void FillDomainCombo(QComboBox *combo, const std::string &namespaceFilter);
// The style a filled combo box gets: "simple" when it offers nothing, "dropDown" otherwise.
void SetComboStyleByContents(QComboBox *combo);
