#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TAttrCmd;
class TDgmShape;

// "Module Properties" of a simple module: entry name, displayed name, local procedure and object
// instance. While the displayed name was empty at opening and has not been typed in, it follows
// the entry name.
class TSimpleModuleAttributes : public QDialog {
    Q_OBJECT
public:
    explicit TSimpleModuleAttributes(QWidget *parent = nullptr);

    void FormCreate();
    void EntryNameChange();
    void DisplayNameKeyPress();
    void CheckBoxClick();
    void DDSpeedButtonClick();
    void OKBtnClick();

    QComboBox *EntryName = nullptr;
    QLineEdit *DisplayName = nullptr;
    QPushButton *DDSpeedButton = nullptr;
    QCheckBox *LocalProcedureCheckBox = nullptr;
    QCheckBox *ObjectInstanceCheckBox = nullptr;
    bool fFirstTimeEdit = false;
    bool fBlankDisplayName = false;

private:
    void fillNames();
    TAttrCmd *fCommand = nullptr;
    TDgmShape *fModule = nullptr;
    bool fSettingDisplayName = false;
};
