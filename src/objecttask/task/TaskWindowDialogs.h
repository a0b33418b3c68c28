#pragma once

#include "diagram/dialogs/VerifySwitchBoxes.h"

#include <QDialog>

#include <functional>

class TTaskDoc;

// "Customize Verify Reports" of a task document (form TCstmTaskDlg): one check box per
// verification switch the dialog offers, in the groups "Verify Diagram", "Requirement References"
// and "Dictionary References"; the switches without a box keep their value.
class TCstmTaskDlg : public TVerifySwitchDlg {
    Q_OBJECT
public:
    explicit TCstmTaskDlg(QWidget *parent = nullptr);
    void Fill(const TTaskDoc &document);
    void Store(TTaskDoc &document) const;
};

// How the task window's dialogs are shown: modally by default; tests answer them. The runner
// returns the dialog's result (1 OK, 0 Cancel).
using TaskDialogRunner = std::function<int(QDialog &)>;
// Installs a runner and returns the one it replaces (an empty one restores the modal default).
TaskDialogRunner SetTaskDialogRunner(TaskDialogRunner runner);
// Shows a dialog through the installed runner (1 OK, 0 Cancel).
int RunTaskDialog(QDialog &dialog);

// Customize Verify Reports (538): on OK every box is stored back and a change counted.
void RunTaskCustomizeVerifyReports(TTaskDoc &document);
// "Size & Location" (853) and "Default Background Color" (1851), modally.
void ShowTaskDocSize(TTaskDoc &document);
void ShowTaskDefaultBackground(TTaskDoc &document);

// The shape counts the "Size & Location" dialog shows, by label.
int TaskDocSizeCount(TTaskDoc &document, const char *label);
