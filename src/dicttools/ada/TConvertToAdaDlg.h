#pragma once

#include <QDialog>

#include <functional>

class QPushButton;
class QRadioButton;

// The choices of a conversion run for Ada: what the run does to the open models and the dictionary.
enum class AdaConversionOption {
    RenameRelationshipsOnly = 1,
    AdaConversionOnly = 2,
    AdaConversionAndRenameRelationships = 3,
};

// "Convert To Ada": the advice a user needs before the conversion changes the project, the three
// choices and Continue or Cancel.
class TConvertToAdaDlg : public QDialog {
    Q_OBJECT
public:
    explicit TConvertToAdaDlg(QWidget *parent = nullptr);

    // The checked choice (the first when, against the buttons' grouping, none is checked).
    AdaConversionOption Option() const;
    void SetOption(AdaConversionOption option);

    QRadioButton *RenameRelationshipsOnlyBtn = nullptr;
    QRadioButton *AdaConversionOnlyBtn = nullptr;
    QRadioButton *AdaConversionAndRenameRelationshipsBtn = nullptr;
    QPushButton *ContinueBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
};

// Shows the dialog modally and answers QDialog::Accepted when the user continued. The program
// shows it on the screen; tests install a runner that sets the controls and answers.
using ConvertToAdaDialogRunner = std::function<int(TConvertToAdaDlg &)>;
ConvertToAdaDialogRunner SetConvertToAdaDialogRunner(ConvertToAdaDialogRunner runner);
int RunConvertToAdaDialog(TConvertToAdaDlg &dialog);
