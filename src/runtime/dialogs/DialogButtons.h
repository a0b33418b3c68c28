#pragma once

class QBoxLayout;
class QDialog;
class QDialogButtonBox;

// The "OK" and "Cancel" row of a dialog, named OKBtn and CancelBtn for scripts, wired to accept
// and reject.
QDialogButtonBox *AddOkCancelButtons(QDialog *dialog, QBoxLayout *layout, bool withCancel = true);
