#pragma once

#include <QDialog>

class QPlainTextEdit;

// "Verify Topic Tags and Links": a verification report in a read-only memo, beside the help window
// until the author closes it.
class TVerifyDlg : public QDialog {
    Q_OBJECT
public:
    explicit TVerifyDlg(QWidget *parent = nullptr);
    QPlainTextEdit *Memo = nullptr;
};

// Shows `report` in a new window, not modally; the window frees itself when closed.
TVerifyDlg *ShowVerifyReport(const QString &report, QWidget *parent);
