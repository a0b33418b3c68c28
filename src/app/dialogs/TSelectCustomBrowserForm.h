#pragma once

#include <QDialog>

class QPushButton;

// "Select HTML Browser": the first start's offer to locate a browser program. "Select Web Browser
// Now" asks for the program and closes with OK; "Do It Later" closes with Cancel and changes
// nothing.
class TSelectCustomBrowserForm : public QDialog {
    Q_OBJECT
public:
    explicit TSelectCustomBrowserForm(QWidget *parent = nullptr);

    void OKBtnClick();

    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
};

inline constexpr const char *kBrowserProgramFilter =
    "Applications (*.EXE;*.BAT;*.COM)|*.EXE;*.BAT;*.COM|All Files (*.*)|*.*";

// Shows the dialog (the start-up's question when no browser is configured).
void AskToConfigureBrowserDialog();
