/*
 * Builds a fixed-size question dialog in code, with the buttons wired to accept and reject, so the
 * caller reads the answer from the dialog's result. The child widgets belong to the dialog.
 */
#include "runtime/messages/YesNoFormDlg.h"

#include <QLabel>
#include <QPushButton>

TYesNoFormDlg::TYesNoFormDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TYesNoFormDlg"));
    setWindowTitle(QStringLiteral("Confirmation"));
    // A fixed dialog border: the form keeps its designed client area.
    setFixedSize(425, 199);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(16, 16, 398, 129);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Plain text keeps Qt from detecting markup, so a question containing tags is shown literally.
    Label1->setTextFormat(Qt::PlainText);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(259, 164, 75, 25);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);

    // QDialog already turns Escape into reject().
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    // The right edge, 345 + 69 = 414, lines up with the label's, 16 + 398.
    CancelBtn->setGeometry(345, 164, 69, 25);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TYesNoFormDlg::setQuestion(const QString &title, const QString &text)
{
    setWindowTitle(title);
    Label1->setText(text);
}
