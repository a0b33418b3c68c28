/*
 * Builds and drives the one modeless wait window. ShowPleaseWait replaces the global window and
 * shows it, the work then changes its texts and polls the cancel flag, and ClosePleaseWait deletes
 * it. Cancel and Escape can do no more than set that flag; the window stays until its owner frees
 * it.
 */
#include "runtime/dialogs/ProgressDlg.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

TProgressDlg *ProgressDlg = nullptr;

TProgressDlg::TProgressDlg(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("ProgressDlg"));
    setWindowTitle(QStringLiteral("Please Wait"));
    setModal(false);
    auto *layout = new QVBoxLayout(this);
    ProgressLabel = new QLabel(QStringLiteral("Printing in progress."));
    ProgressLabel->setObjectName(QStringLiteral("ProgressLabel"));
    ProgressLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(ProgressLabel);
    Memo = new QTextEdit;
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    Memo->setFrameShape(QFrame::NoFrame);
    Memo->setFocusPolicy(Qt::NoFocus);
    Memo->setTextInteractionFlags(Qt::NoTextInteraction);
    Memo->viewport()->setAutoFillBackground(false);
    Memo->setPlainText(QStringLiteral("Page formatting may take a few minutes."));
    layout->addWidget(Memo);
    auto *row = new QHBoxLayout;
    row->addStretch();
    CancelBtn = new QPushButton(QStringLiteral("Cancel"));
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->hide();
    connect(CancelBtn, &QPushButton::clicked, this, [this] {
        // Nothing here sets this back to false, so a cancel lasts for the life of the window.
        cancelled_ = true;
        CancelBtn->setEnabled(false);
    });
    row->addWidget(CancelBtn);
    layout->addLayout(row);
    resize(320, 140);
}

void TProgressDlg::SetMessage(const QString &text)
{
    Memo->setPlainText(text);
    if (QWidget *f = focusWidget())
        f->clearFocus();
}

void TProgressDlg::SetLabel(const QString &text)
{
    ProgressLabel->setText(text);
}

void TProgressDlg::SetCancellable(bool cancellable)
{
    CancelBtn->setVisible(cancellable);
    // After a cancel the button stays disabled, even when the work offers Cancel again.
    CancelBtn->setEnabled(cancellable && !cancelled_);
}

void TProgressDlg::closeEvent(QCloseEvent *event)
{
    // Only the work that showed the note may end it.
    event->ignore();
}

void TProgressDlg::keyPressEvent(QKeyEvent *event)
{
    // QDialog would reject the dialog on Escape and so hide it; here the key counts as Cancel or
    // does nothing.
    if (event->key() == Qt::Key_Escape) {
        if (CancelBtn->isVisible() && CancelBtn->isEnabled())
            CancelBtn->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

TProgressDlg *ShowPleaseWait()
{
    delete ProgressDlg;
    ProgressDlg = new TProgressDlg;
    ProgressDlg->show();
    // Lets the window paint before the caller starts blocking work; clicks and keys stay queued,
    // so none can start another command here.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return ProgressDlg;
}

void ClosePleaseWait()
{
    delete ProgressDlg;
    ProgressDlg = nullptr;
}
