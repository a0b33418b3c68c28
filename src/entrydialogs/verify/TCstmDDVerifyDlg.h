#pragma once

#include "dicttools/verify/VerifyChoices.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QPushButton;

// "Customize Verify Reports": which checks the dictionary's verify reports make. The check boxes
// are read by the command that shows the dialog; the "Types" buttons store the entry kinds their
// check looks at straight into the dictionary, so that a later Cancel keeps them.
class TCstmDDVerifyDlg : public QDialog {
    Q_OBJECT
public:
    explicit TCstmDDVerifyDlg(QWidget *parent = nullptr);

    void Init(TDataDoc *dictionary, const VerifyChoices &choices);
    VerifyChoices Choices() const;
    // Button i of VerifyTypesRows(): asks for the kinds and stores them.
    void TypesButtonClick(int button);

    std::array<QCheckBox *, kVerifyChecks> CheckBoxes{};
    std::array<QPushButton *, 5> TypesButtons{};
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

private:
    TDataDoc *fDataDoc = nullptr;
};

// Shows the dialog for the dictionary; true on OK with the boxes as left.
bool ShowCustomizeVerifyReportsDialog(TDataDoc &dictionary, VerifyChoices &choices);
// Registers it with the dictionary tools.
void RegisterCustomizeVerifyReportsDialog();
