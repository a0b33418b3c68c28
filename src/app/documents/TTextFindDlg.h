#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;

// "Find" and "Replace" of the text windows: the text to find (option FindEdit), with Replace the
// text put in its place (option ReplaceEdit), and whether letter case must match
// (option FindCaseSensitive).
class TTextFindDlg : public QDialog {
    Q_OBJECT
public:
    explicit TTextFindDlg(bool replace, QWidget *parent = nullptr);

    QLineEdit *FindEdit = nullptr;
    QLineEdit *ReplaceEdit = nullptr; // nil for Find
    QCheckBox *CaseCheckBox = nullptr;
};

// Shows the dialog filled from the options; on OK stores the choices in the options and answers
// true. Cancel leaves the options as they were.
bool AskTextFind(bool replace);
