#pragma once

#include <QDialog>

#include <array>
#include <string>

class QTableWidget;

// "Add More Document Names": a one-column grid of ten editable rows. Enter in the grid, also while
// a row is being edited, keeps that row's text and acts as OK.
class TDocumentDlg : public QDialog {
    Q_OBJECT
public:
    explicit TDocumentDlg(QWidget *parent = nullptr);

    using Names = std::array<std::string, 10>;
    void SetNames(const Names &names);
    Names GetNames() const; // each cut to 255 characters

    QTableWidget *DocumentGrid = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Shows `names` in the grid; on OK they take the rows' texts. True for OK.
bool AskDocumentNames(TDocumentDlg::Names &names);
