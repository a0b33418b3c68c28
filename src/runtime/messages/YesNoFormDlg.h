#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The "Confirmation" form: a question of its own title and a long, word-wrapped text, answered
// with OK or Cancel (Escape and closing the window count as Cancel).
class TYesNoFormDlg : public QDialog {
    Q_OBJECT
public:
    explicit TYesNoFormDlg(QWidget *parent = nullptr);

    void setQuestion(const QString &title, const QString &text);

    QLabel *Label1;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;
};
