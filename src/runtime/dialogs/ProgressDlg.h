#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTextEdit;

// "Please Wait": the modeless note that long operations show and update. It stays on top, has no
// title-bar buttons and, when the work allows it, a Cancel button that the work polls.
class TProgressDlg : public QDialog {
    Q_OBJECT
public:
    explicit TProgressDlg(QWidget *parent = nullptr);

    void SetMessage(const QString &text);
    void SetLabel(const QString &text);

    // Offers Cancel; the work asks Cancelled() between its steps.
    void SetCancellable(bool cancellable);
    bool Cancelled() const { return cancelled_; }

    QLabel *ProgressLabel = nullptr;
    QTextEdit *Memo = nullptr;
    QPushButton *CancelBtn = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool cancelled_ = false;
};

// The one progress window; its caller frees it (delete ProgressDlg; ProgressDlg = nullptr).
extern TProgressDlg *ProgressDlg;

// Makes the progress window (replacing one left over) and shows it without waiting.
TProgressDlg *ShowPleaseWait();
// Frees the progress window, if any.
void ClosePleaseWait();
