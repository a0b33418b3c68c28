#pragma once

#include <QString>

class QBoxLayout;
class QDialog;
class QDialogButtonBox;

// The "OK" and "Cancel" row of a dialog, named OKBtn and CancelBtn for scripts, wired to accept
// and reject.
QDialogButtonBox *AddOkCancelButtons(QDialog *dialog, QBoxLayout *layout, bool withCancel = true);

// A control with its caption and the name scripts find it by.
template <class Control>
Control *MakeNamedControl(const char *name, const QString &caption)
{
    auto *control = new Control(caption);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}
