#pragma once

#include <string>

class QComboBox;

// Fills the combo box with the namespaces of the current dictionary, sorted by the dictionary's
// case setting; without a dictionary or namespaces the combo box becomes a plain edit field.
void FillNamespaceCombo(QComboBox *combo, const std::string &text);
