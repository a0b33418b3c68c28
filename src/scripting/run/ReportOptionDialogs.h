#pragma once

#include "runtime/options/RuntimeOptions.h"

#include <QDialog>

#include <array>
#include <string>
#include <vector>

class QListWidget;
class QTableWidget;
class TDataDoc;

// The class-like entries of the dictionary (classes, interfaces, components, forms) by name,
// sorted as the script list is (without case unless the dictionary compares names with case).
std::vector<std::string> RootClassCandidates(const TDataDoc &dictionary);

// "Root Classes For Inheritance Graphs": the dictionary's class-like entries with the ones the
// option names selected. On OK the option holds the selected names in list order, at most 100.
class TRootClassesDlg : public QDialog {
    Q_OBJECT
public:
    TRootClassesDlg(const std::vector<std::string> &classes, const std::array<std::string, 100> &chosen,
                    QWidget *parent = nullptr);
    // The selected names in list order, the rest empty.
    std::array<std::string, 100> Chosen() const;

    QListWidget *ClassList = nullptr;
};

// "Special Symbol Replacements": 50 rows of a character and the text that replaces it in reports.
// On OK the option is rebuilt from the rows whose character is not empty, in row order: the
// character cut to its first character and the replacement to 10 characters.
class TReplacementsDlg : public QDialog {
    Q_OBJECT
public:
    explicit TReplacementsDlg(const std::array<ReplacementRec, 50> &replacements, QWidget *parent = nullptr);
    std::array<ReplacementRec, 50> Replacements() const;

    QTableWidget *Grid = nullptr;
};
