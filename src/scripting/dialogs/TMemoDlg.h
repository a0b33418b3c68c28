#pragma once

#include <QDialog>

class QTextEdit;

// The text window of scripts ("Dialog"): one text area that fills it, read-only when it shows a
// file (a script's help).
class TMemoDlg : public QDialog {
    Q_OBJECT
public:
    explicit TMemoDlg(QWidget *parent = nullptr);
    QTextEdit *Memo = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
};
