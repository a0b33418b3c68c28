#pragma once

#include "diagram/dialogs/VerifySwitchBoxes.h"

#include <QDialog>

#include <functional>

class TScreenDoc;

// "Customize Verify Reports" of a screen document (form TCstmScreenDlg): one check box per
// verification option, in the groups "Verify Diagram", "Requirement References" and
// "Dictionary References".
class TCstmScreenDlg : public TVerifySwitchDlg {
    Q_OBJECT
public:
    explicit TCstmScreenDlg(QWidget *parent = nullptr);
    void Fill(const TScreenDoc &document);
    void Store(TScreenDoc &document) const;
};

// How the screen window's dialogs are shown: modally by default; tests answer them. The runner
// returns the dialog's result (1 OK, 0 Cancel).
using ScreenDialogRunner = std::function<int(QDialog &)>;
// Installs a runner and returns the one it replaces (an empty one restores the modal default).
ScreenDialogRunner SetScreenDialogRunner(ScreenDialogRunner runner);
int RunScreenDialog(QDialog &dialog);

// Customize Verify Reports (538): on OK a change is counted and every box stored back.
void RunScreenCustomizeVerifyReports(TScreenDoc &document);
// "Size & Location" (853) and "Default Background Color" (1851), modally.
void ShowScreenDocSize(TScreenDoc &document);
void ShowScreenDefaultBackground(TScreenDoc &document);
// The count the "Size & Location" dialog shows after a label ("Buttons in Document:" ...).
int ScreenDocSizeCount(TScreenDoc &document, const char *label);
