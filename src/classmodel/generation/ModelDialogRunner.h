#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QDialog;
class QGridLayout;
class QLabel;
class QListWidget;
class QSlider;
class QSpinBox;
class QWidget;
class TDataDoc;

// How the model generators and their dialogs are shown: modally by default; tests answer them.
// The runner returns the dialog's result (1 OK, 2 Cancel, 3 and up a selection action); a dialog
// closed with Escape or its window box counts as Cancel.
using ModelDialogRunner = std::function<int(QDialog &)>;
// Installs a runner and returns the one it replaces (an empty one restores the modal default).
ModelDialogRunner SetModelDialogRunner(ModelDialogRunner runner);
int RunModelDialog(QDialog &dialog);

// Texts the generators and dialogs share.
constexpr const char *kNoNamespaceItem = "<< No Namespace >>";
constexpr const char *kAllNamespacesItem = "All Namespaces";
constexpr std::size_t kNamespaceChars = 20;

// The names of namespace records `first` to NumberOfCodeFolders, sorted by the dictionary's case
// rule; records without a name are left out.
std::vector<std::string> SortedNamespaceNames(const TDataDoc &dictionary, int first);
// A text cut to a number of bytes.
std::string CutText(const std::string &text, std::size_t chars);
// Compares two names by the dictionary's case rule.
bool SameName(const std::string &a, const std::string &b, bool caseSensitive);

// Check list helpers: the items' texts, whether an item is checked, and checking one.
QString ItemText(const QListWidget &list, int row);
bool ItemChecked(const QListWidget &list, int row);
void SetItemChecked(QListWidget &list, int row, bool checked);
int CheckedCount(const QListWidget &list);
void AddCheckItem(QListWidget &list, const std::string &text);
// Says that the generator cannot run because no data dictionary is open.
void ShowNoDictionaryMessage(const char *generator);

// Shows "<prefix> n of m" for the list's checked items, leaving the label alone when it says so.
void ShowCheckedCount(QLabel &label, const QListWidget &list, const QString &prefix);

// Controls the generation dialogs share, named as scripts know them.
// "WhitespaceTrackBar", 0 to 10.
QSlider *MakeWhitespaceTrackBar(QWidget *parent);
// "SuppressClassCheckBox" ("Suppress class if height in inches over:") and its limit
// "SuppressionLimitSpinEdit", `lowest` to 10.
void MakeSuppressionControls(QWidget *parent, int lowest, QCheckBox *&suppress, QSpinBox *&limit);
// A grid of buttons, `columns` to a row, each closing the dialog with its result; a button with
// result 0 is left for the caller to connect.
struct DialogAction {
    const char *caption;
    const char *name;
    int result;
};
QGridLayout *MakeActionButtons(QDialog &dialog, const std::vector<DialogAction> &actions, int columns);

// The combo box's text as stored bytes.
std::string ComboText(const QComboBox &combo);

// Runs a model generator's dialog until OK (1) or Cancel (2), carrying out each selection action
// the dialog answers with between; on OK the dictionary keeps the layout choices. True on OK.
template <class Dictionary, class Dialog, class ApplySelection>
bool RunGeneratorDialog(Dictionary &dictionary, Dialog &dialog, ApplySelection applySelection)
{
    int result = 0;
    for (;;) {
        result = RunModelDialog(dialog);
        if (result == 1 || result == 2)
            break;
        applySelection(result);
    }
    if (result != 1)
        return false;
    dictionary.fDefaults.SuppressClass = dialog.SuppressClassCheckBox->isChecked();
    dictionary.fDefaults.SuppressionLimit = static_cast<std::int16_t>(dialog.SuppressionLimitSpinEdit->value());
    dictionary.fDefaults.DiagramWhitespace = static_cast<std::int16_t>(dialog.WhitespaceTrackBar->value() * 10);
    dictionary.BumpChangeCount();
    return true;
}
