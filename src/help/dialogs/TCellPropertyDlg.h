#pragma once

#include <QDialog>

class QCheckBox;
class QListWidget;
class QPushButton;
struct TableRec;

// "Get Properties From": which cell of the table the current cell copies, and what it keeps of its
// own (its action, text or picture). The three choices live in the program's options.
class TCellPropertyDlg : public QDialog {
    Q_OBJECT
public:
    explicit TCellPropertyDlg(const TableRec &table, QWidget *parent = nullptr);

    // The chosen cell; false when none.
    bool chosenCell(int &row, int &column) const;
    // OK: the choices go back into the options.
    void OKBtnClick();

    QListWidget *RowColListBox = nullptr;
    QCheckBox *ExcludeActionCheckBox = nullptr;
    QCheckBox *ExcludeTextCheckBox = nullptr;
    QCheckBox *ExcludePictureCheckBox = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

private:
    const TableRec &m_table;
};
