#pragma once

#include "diagram/properties/TEntryNameDialog.h"

#include <QDialog>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class TSCAttrCmd;

// "Module Properties" of a structure chart module: names, header, number, type and child diagram.
// OK hands the values to the command, which checks and applies them; the dialog then closes, with
// OK only when the module took them.
class TModuleAttributes : public TEntryNameDialog {
    Q_OBJECT
public:
    explicit TModuleAttributes(TSCAttrCmd &command);

    void OKBtnClick() override;
    void DgmListBoxClick();

    QLineEdit *ModuleHeaderName = nullptr;
    QLineEdit *Number = nullptr;
    QListWidget *ModuleTypeListBox = nullptr;
    QListWidget *DgmListBox = nullptr;

private:
    TSCAttrCmd &fCommand;
    std::int16_t fShownNumber = 0;
    std::int16_t fChosenChild = 0;
};

// "Stub Properties": the stub number, or the first free one.
class TStubAttributes : public QDialog {
    Q_OBJECT
public:
    explicit TStubAttributes(TSCAttrCmd &command);

    void OKBtnClick();
    void NextFreeButtonClick();

    QSpinBox *StubEdit = nullptr;
    QPushButton *NextFreeButton = nullptr;

private:
    TSCAttrCmd &fCommand;
};

// "Select Root Module": the caller fills the list with "name = number of child modules" rows and
// reads back the checked ones. A press with Shift checks every row from the row pressed before.
class TSelectRootModuleDlg : public QDialog {
    Q_OBJECT
public:
    explicit TSelectRootModuleDlg(QWidget *parent = nullptr);

    void SetRoots(const std::vector<std::string> &rows);
    std::vector<int> CheckedRows() const;

    void SelectAllBtnClick();
    void DeselectAllBtnClick();
    // A press on a row; with Shift, after an earlier press, the rows between are checked too.
    void RootModuleCheckListBoxMouseDown(int row, bool shift);

    QListWidget *RootModuleCheckListBox = nullptr;
    QPlainTextEdit *Memo = nullptr;
    int fSelectedIndex = -1;
};

// The dialog of the command's shape; null for shapes without a structure chart dialog of their own.
std::unique_ptr<QDialog> MakeSCShapeDialog(TSCAttrCmd &command);
