#pragma once

#include "platform/FilePath.h"

#include <QDialog>

#include <string>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;

// "Data File Editor": the named variables, arrays and lists of one data file. Every edit stays in
// the dialog's three lists until OK writes the file; a write that fails leaves the dialog open
// with its edits, and Cancel leaves the file as it was.
class TDataFileEditorDlg : public QDialog {
    Q_OBJECT
public:
    explicit TDataFileEditorDlg(QWidget *parent = nullptr);

    // Reads the data file (a missing one reads as empty) and lists its items.
    void Init(const platform::FilePath &fileName);

    // Handlers of the controls, public so that scripts and tests drive the dialog as a user does.
    void NameListBoxClick();
    void ChangeItemType();
    void SizeEditChange();
    void SizeEditExit();
    void NameEditChange();
    void NewNameBtnClick();
    void DeleteNameBtnClick();
    void DuplicateNameBtnClick();
    void UpBtnClick();
    void DownBtnClick();
    void ExportBtnClick();
    void ImportBtnClick();
    void OKBtnClick();

    // Shows the selected item in the fields; stores the shown fields into the item.
    void LoadData();
    void SaveData();

    const std::vector<std::string> &Names() const { return fVariableNames; }
    const std::vector<std::string> &Types() const { return fVariableTypes; }
    const std::vector<std::string> &Values() const { return fVariableValues; }
    int SelectedItem() const { return fSelectedItem; }

    QListWidget *NameListBox = nullptr;
    QPushButton *NewNameBtn = nullptr;
    QPushButton *DeleteNameBtn = nullptr;
    QPushButton *DuplicateNameBtn = nullptr;
    QPushButton *UpBtn = nullptr;
    QPushButton *DownBtn = nullptr;
    QLineEdit *NameEdit = nullptr;
    QRadioButton *VariableRadio = nullptr;
    QRadioButton *ArrayRadio = nullptr;
    QRadioButton *ListRadio = nullptr;
    QLineEdit *SizeEdit = nullptr;
    QLineEdit *UnitsEdit = nullptr;
    QLineEdit *ValueEdit = nullptr;
    QTableWidget *ArrayData = nullptr;
    QPushButton *ExportBtn = nullptr;
    QPushButton *ImportBtn = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

private:
    void hideAllFields();
    // typing: the dimension is still being typed (the grid follows, the size warning waits).
    void arraySizeChanged(bool typing);
    void listLengthChanged(bool rewrite);
    // Sets the grid's row count, clearing the value cells of added rows.
    void setGridRows(int rows);
    void updateButtons();
    void selectRow(int row);
    void swapItems(int a, int b);
    std::string gridValues() const;

    std::vector<std::string> fVariableNames;
    std::vector<std::string> fVariableTypes;
    std::vector<std::string> fVariableValues;
    int fSelectedItem = -1;
    platform::FilePath fFileName;
    bool fCtrlEnabled = false;
    std::string fWarnedDimension; // the too-large dimension last warned about
    bool fMovingFocus = false;
    QWidget *fSizeLabel = nullptr;
    QWidget *fUnitsLabel = nullptr;
    QWidget *fValueLabel = nullptr;
    QWidget *fDataLabel = nullptr;
    QWidget *fNameLabel = nullptr;
    QWidget *fTypeBox = nullptr;
};

// The most rows the editor's grid shows: an array whose dimension asks for more is shown (and
// stored) with this many elements and the user is told so, rather than the program running out
// of memory on a mistyped dimension.
inline constexpr int kDataEditorMaxRows = 100000;

// Cleans a name or unit text as the editor stores it: no operator characters, at most 200 bytes.
std::string CleanDataItemText(const std::string &text);

// Opens the editor on a data file, modally; OK writes it back.
void EditDataFile(const platform::FilePath &path);
