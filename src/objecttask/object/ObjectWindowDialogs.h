#pragma once

#include "runtime/records/QvTypes.h"
#include "diagram/dialogs/VerifySwitchBoxes.h"

#include <QDialog>

#include <functional>

class QWidget;
class TOBJDoc;

// "Customize Verify Reports" of an object document (form TCstmObjDlg): one check box per switch
// the dialog offers, in the groups "Verify Diagram", "Requirement References" and "Dictionary
// References" and beside them; the switches without a box keep their value.
class TCstmObjDlg : public TVerifySwitchDlg {
    Q_OBJECT
public:
    explicit TCstmObjDlg(QWidget *parent = nullptr);
    void Fill(const TOBJDoc &document);
    void Store(TOBJDoc &document) const;
};

// How the window's dialogs are shown: modally by default; tests answer them. The runner returns
// the dialog's result (1 OK, 0 Cancel; the Bar Properties buttons' own numbers).
using ObjectDialogRunner = std::function<int(QDialog &)>;
// Installs a runner and returns the one it replaces (an empty one restores the modal default).
ObjectDialogRunner SetObjectDialogRunner(ObjectDialogRunner runner);
// Shows a dialog through the installed runner (1 OK, 0 Cancel).
int RunObjectDialog(QDialog &dialog);

// Customize Verify Reports (538): on OK every box is stored back and a change counted.
void RunObjectCustomizeVerifyReports(TOBJDoc &document);
// "Size & Location" (853) and "Default Background Color" (1851), modally.
void ShowOBJDocSize(TOBJDoc &document);
void ShowOBJDefaultBackground(TOBJDoc &document);
// The shape counts the "Size & Location" dialog shows, by label.
int OBJDocSizeCount(TOBJDoc &document, const char *label);

// "Bar Properties" (TTimeBarDlg): 1 New Activation Bar, 3 Remove Selected Bar (offered only with
// a bar under the point), 6 New Recursion Bar, 7 New Deletion X, 2 Cancel.
int RunTimeBarDialog(bool barUnderPoint, QWidget *parent);
