#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

// The User Name List dialog of the start-up: the users of the user list, one picked with OK or a
// double click.
class TUserNameListDlg : public QDialog {
    Q_OBJECT
public:
    explicit TUserNameListDlg(QWidget *parent = nullptr);
    void ListBoxDblClick();

    QListWidget *ListBox;
    QPushButton *OKBtn;
};
