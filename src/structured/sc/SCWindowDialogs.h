#pragma once

#include "diagram/dialogs/VerifySwitchBoxes.h"

#include <QDialog>

#include <functional>

class TSCDoc;

// "Customize Verify Reports" of a structure chart (form TCstmSCDlg): one check box per
// verification switch the dialog offers, in the groups "Verify Diagram", "Requirement References"
// and "Dictionary References"; the switches without a box keep their value.
class TCstmSCDlg : public TVerifySwitchDlg {
    Q_OBJECT
public:
    explicit TCstmSCDlg(QWidget *parent = nullptr);
    void Fill(const TSCDoc &document);
    void Store(TSCDoc &document) const;
};

// How the window's dialogs are shown: modally by default; tests answer them. The runner returns
// the dialog's result (1 OK, 0 Cancel, or the dialog's own code).
using SCDialogRunner = std::function<int(QDialog &)>;
// Installs a runner and returns the one it replaces (an empty one restores the modal default).
SCDialogRunner SetSCDialogRunner(SCDialogRunner runner);
// Shows one of the window's dialogs through the installed runner; its result (1 OK, 0 Cancel).
int RunSCDialog(QDialog &dialog);

// Customize Verify Reports (538): on OK a change is counted and every box stored back.
void RunSCCustomizeVerifyReports(TSCDoc &document);
// "Size & Location" (853) and "Default Background Color" (1851), modally.
void ShowSCDocSize(TSCDoc &document);
void ShowSCDefaultBackground(TSCDoc &document);

// The shape counts the "Size & Location" dialog shows, by label.
int SCDocSizeCount(TSCDoc &document, const char *label);
