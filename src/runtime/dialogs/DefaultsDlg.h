#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

// "Select Document Template": the templates of one document kind; a double click on the list acts
// as "Apply Selected Template". However it closes, the caller takes the selected line.
class TDefaultsDlg : public QDialog {
    Q_OBJECT
public:
    explicit TDefaultsDlg(QWidget *parent = nullptr);

    QListWidget *ListBox = nullptr;
    QPushButton *ApplyBtn = nullptr;
};
