#pragma once

#include <QDialog>

class QListWidget;

// The User Name dialog: the user names of the options; a click makes one the current name and
// writes the options.
class TUserNameDlg : public QDialog {
    Q_OBJECT
public:
    explicit TUserNameDlg(QWidget *parent = nullptr);
    void FormCreate();
    void NameListBoxClick();
    void OKBtnClick();

    QListWidget *NameListBox;
};
