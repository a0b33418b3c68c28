#pragma once

#include <QString>

class QBoxLayout;
class QDialog;
class QDialogButtonBox;
class QHBoxLayout;
class QPushButton;

// The "OK" and "Cancel" row of a dialog, named OKBtn and CancelBtn for scripts, wired to accept
// and reject.
QDialogButtonBox *AddOkCancelButtons(QDialog *dialog, QBoxLayout *layout, bool withCancel = true);

// The same two buttons as plain push buttons at the right of a new row at the end of `layout`:
// "OK" (the default, named OKBtn) and "Cancel" (CancelBtn). The caller connects them and may add
// more buttons to the row it returns.
QHBoxLayout *AddOkCancelButtonRow(QDialog &dialog, QBoxLayout &layout, QPushButton *&ok, QPushButton *&cancel,
                                  const QString &okCaption = QStringLiteral("OK"));

// A control with its caption and the name scripts find it by.
template <class Control>
Control *MakeNamedControl(const char *name, const QString &caption)
{
    auto *control = new Control(caption);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}
