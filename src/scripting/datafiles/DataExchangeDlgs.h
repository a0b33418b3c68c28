#pragma once

#include "scripting/datafiles/DataExchange.h"

#include <QDialog>

#include <array>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// The four layouts of a delimited file, in the order of their radios.
struct DelimitedFormatRadios {
    QRadioButton *TabColumn = nullptr;
    QRadioButton *CommaColumn = nullptr;
    QRadioButton *TabRow = nullptr;
    QRadioButton *CommaRow = nullptr;
    bool byRow() const;
    char delimiter() const;
};

// "Export Data File": the ticked arrays and lists of the editor's items as a comma- or
// tab-delimited file, item by row or by column. Works on the editor's lists, which it only reads.
class TExportDataFileDlg : public QDialog {
    Q_OBJECT
public:
    TExportDataFileDlg(const std::vector<std::string> &names, const std::vector<std::string> &types,
                       const std::vector<std::string> &values, QWidget *parent = nullptr);

    void ShowDimensions();
    // Builds the text, asks where to save it and writes it; closes the dialog either way.
    void OKBtnClick();
    std::string ExportText() const;

    QListWidget *NameListBox = nullptr;
    DelimitedFormatRadios Format;
    QLabel *DimensionLabel = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

private:
    std::vector<std::string> tickedValues() const;

    const std::vector<std::string> &fValues;
    std::vector<std::size_t> fOffered; // item index of each check list row
};

// "Import Data File": up to ten rows or columns of a delimited file into the editor's arrays and
// lists. Where the file holds more values than an item, the dialog offers to grow it; whatever is
// left out is reported.
class TImportDataFileDlg : public QDialog {
    Q_OBJECT
public:
    TImportDataFileDlg(const std::vector<std::string> &names, const std::vector<std::string> &types,
                       std::vector<std::string> &values, QWidget *parent = nullptr);

    void FormatChanged();
    // Asks for the file and reads it; a file that cannot be read changes nothing.
    void PickBtnClick();
    // Reads the text as PickBtnClick does once it has the file.
    void SetInput(const std::string &text);
    void OKBtnClick();

    DelimitedFormatRadios Format;
    QCheckBox *DefaultCheckBox = nullptr;
    QLineEdit *DefaultEdit = nullptr;
    QPushButton *PickBtn = nullptr;
    QLabel *PathLabel = nullptr;
    std::array<QComboBox *, kImportTargets> Targets{};
    std::array<QLabel *, kImportTargets> TargetLabels{};
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

    QCheckBox *HeadingsCheckBox = nullptr;
    // The type texts after the import: a list or array that grew to hold the file has a new length.
    const std::vector<std::string> &Types() const { return fTypes; }

private:
    std::vector<std::string> fNames;
    std::vector<std::string> fTypes;
    std::vector<std::string> &fValues;
    std::vector<std::vector<std::string>> fRecords;
    bool fHaveInput = false;
};
