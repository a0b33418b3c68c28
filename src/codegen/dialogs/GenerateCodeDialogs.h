#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TDataDoc;

// The batch generation dialogs: scope and target of a run, stored in the dictionary's settings.
// Results: 1 Done, 2 closed, 6 Generate Header, 7 Generate Body / Generate Code, 4 shown again.

// "Generate Code" of C/C++ and Pascal/Delphi (and Fortran and Basic): header and body buttons.
class TGenerateCodeDlg : public QDialog {
    Q_OBJECT
public:
    explicit TGenerateCodeDlg(QWidget *parent = nullptr);
    void Init(TDataDoc &dataDoc);
    // Both Generate buttons store the choices; Done stores nothing.
    void ButtonClick();
    void CustomizeBtnClick();

    TDataDoc *fDataDoc = nullptr;
    QPushButton *OKBtn = nullptr;
    QRadioButton *NewRadioButton = nullptr;
    QRadioButton *ExistingRadioButton = nullptr;
    QPushButton *GenerateHeaderButton = nullptr;
    QPushButton *GenerateBodyButton = nullptr;
    QRadioButton *SelectedRadioButton = nullptr;
    QRadioButton *AllRadioButton = nullptr;
    QRadioButton *NamespaceRadioButton = nullptr;
    QComboBox *NamespaceComboBox = nullptr;
    QPushButton *CustomizeBtn = nullptr;

private:
    void ShowHeaderButton();
};

// "Generate SQL Code" of SQL and the languages generated with one button.
class TGenerateSQLDlg : public QDialog {
    Q_OBJECT
public:
    explicit TGenerateSQLDlg(QWidget *parent = nullptr);
    void Init(TDataDoc &dataDoc);
    // Done and Generate Code store the choices.
    void BtnClick();
    void CustomizeButtonClick();

    TDataDoc *fDataDoc = nullptr;
    QPushButton *OKBtn = nullptr;
    QRadioButton *SelectedRadioButton = nullptr;
    QRadioButton *AllRadioButton = nullptr;
    QRadioButton *NamespaceRadioButton = nullptr;
    QComboBox *NamespaceComboBox = nullptr;
    QRadioButton *PhysicalModelsRadioButton = nullptr;
    QRadioButton *NewRadioButton = nullptr;
    QRadioButton *ExistingRadioButton = nullptr;
    QPushButton *GenerateCodeButton = nullptr;
    QPushButton *CustomizeButton = nullptr;
};

// Fills the namespace controls of a generation dialog: hidden (and "All Namespaces" stored) when
// the dictionary has no namespace besides its first, else every name sorted after "All Namespaces".
void FillNamespaceControls(TDataDoc &dataDoc, QRadioButton &namespaceButton, QComboBox &list);
