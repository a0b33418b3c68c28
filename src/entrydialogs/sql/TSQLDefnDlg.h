#pragma once

#include <QDialog>

#include <string>

class QPlainTextEdit;
class QPushButton;

// "SQL Definition": the own SQL text of an alternate key or index, which the script then uses in
// place of the generated one.
class TSQLDefnDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kOK = 1;
    static constexpr int kCancel = 2;
    static constexpr int kDelete = 3;

    explicit TSQLDefnDlg(QWidget *parent = nullptr);

    // Shows the text (carriage-return line ends) modally; on OK the text is the one edited.
    static int Edit(std::string &text);

    QPlainTextEdit *Memo = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *DeleteBtn = nullptr;
};
