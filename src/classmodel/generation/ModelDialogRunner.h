#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QDialog;
class QListWidget;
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
// The combo box's text as stored bytes.
std::string ComboText(const QComboBox &combo);
