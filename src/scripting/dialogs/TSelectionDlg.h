#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

// The dialog that asks a script's user to pick one choice ("Selection") or to check several
// ("Multiple Selection"). There is no cancel: closing it keeps what is picked.
class TSelectionDlg : public QDialog {
    Q_OBJECT
public:
    explicit TSelectionDlg(bool multiple, QWidget *parent = nullptr);

    QLabel *QuestionMemo = nullptr;
    QListWidget *ListBox = nullptr; // a TCheckListBox for several choices
    QPushButton *OKBtn = nullptr;
};
