#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QPushButton;
class QTableWidget;

// "Constraint List": the table's constraint names one to a row, for a list that is stored with
// commas between them.
class TConstraintListDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRows = 500;

    explicit TConstraintListDlg(QWidget *parent = nullptr);

    void SetRows(const std::vector<std::string> &rows);
    std::vector<std::string> Rows() const;
    // Shows the rows modally; true on OK with the rows as edited.
    static bool Edit(std::vector<std::string> &rows);

    QTableWidget *StringGrid = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
};
