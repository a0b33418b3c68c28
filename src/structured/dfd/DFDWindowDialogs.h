#pragma once

#include "runtime/records/QvTypes.h"
#include "diagram/dialogs/VerifySwitchBoxes.h"

#include <QDialog>

#include <functional>

class TDFDDoc;

// "Customize Verify Reports" of a data flow document (form TCstmDFDDlg): one check box per
// verification switch the dialog offers, in the groups "Verify Diagram", "Requirement References"
// and "Dictionary References"; the switches without a box keep their value.
class TCstmDFDDlg : public TVerifySwitchDlg {
    Q_OBJECT
public:
    explicit TCstmDFDDlg(QWidget *parent = nullptr);
    void Fill(const TDFDDoc &document);
    void Store(TDFDDoc &document) const;
};

// How the window's dialogs are shown: modally by default; tests answer them. The runner returns
// the dialog's result (1 OK, 0 Cancel).
using DFDDialogRunner = std::function<int(QDialog &)>;
// Installs a runner and returns the one it replaces (an empty one restores the modal default).
DFDDialogRunner SetDFDDialogRunner(DFDDialogRunner runner);
// Shows a dialog through the installed runner (1 OK, 0 Cancel).
int RunDFDDialog(QDialog &dialog);

// Customize Verify Reports (538): on OK every box is stored back and a change counted.
void RunCustomizeVerifyReports(TDFDDoc &document);
// "Size & Location" (853) and "Default Background Color" (1851), modally.
void ShowDFDDocSize(TDFDDoc &document);
void ShowDFDDefaultBackground(TDFDDoc &document);

// The shape counts the "Size & Location" dialog shows, by label.
int DFDDocSizeCount(TDFDDoc &document, const char *label);
