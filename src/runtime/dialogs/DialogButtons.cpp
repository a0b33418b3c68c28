/*
 * Offers two ways to give a dialog its OK and Cancel buttons: a button box already connected to
 * accept and reject, or two plain buttons in a fixed order that are left unconnected. Both use the
 * same object names, so a lookup by name works with either.
 */
#include "runtime/dialogs/DialogButtons.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

QDialogButtonBox *AddOkCancelButtons(QDialog *dialog, QBoxLayout *layout, bool withCancel)
{
    auto *buttons = new QDialogButtonBox(withCancel ? QDialogButtonBox::Ok | QDialogButtonBox::Cancel
                                                    : QDialogButtonBox::Ok);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKBtn"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    // A box made without Cancel returns null for that button, so naming it has to stay inside this
    // test.
    if (withCancel) {
        buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelBtn"));
        QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    }
    layout->addWidget(buttons);
    return buttons;
}

QHBoxLayout *AddOkCancelButtonRow(QDialog &dialog, QBoxLayout &layout, QPushButton *&ok, QPushButton *&cancel,
                                  const QString &okCaption)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    ok = new QPushButton(okCaption, &dialog);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    row->addWidget(ok);
    row->addWidget(cancel);
    layout.addLayout(row);
    return row;
}
