#pragma once

#include "entrydialogs/ada/AdaArgumentList.h"

#include <QDialog>

#include <cstdint>
#include <string>

class QMenu;
class QTableWidget;
class TDataDoc;

// "Build Subprogram Arguments": one formal parameter per row. The mode cells toggle their word
// when clicked; the Data Type cells offer the current package's types on a right click. The grid
// starts with 49 rows and grows when the text has more, so that OK never drops a parameter.
class TBuildArgumentsDlg : public QDialog {
    Q_OBJECT
public:
    enum Column { InColumn, OutColumn, AccessColumn, NameColumn, DataTypeColumn, DefaultColumn };

    explicit TBuildArgumentsDlg(QWidget *parent = nullptr);

    // Fills the grid; a text that cannot be read to its end shows message 2773 and keeps the
    // rows read.
    void Init(TDataDoc &dictionary, const std::string &arguments, std::int32_t entryID);
    void StringGridSelectCell(int row, int column);
    void TypesBtnClick();
    void OKBtnClick();
    const std::string &Arguments() const { return fArguments; }
    std::vector<AdaArgument> Rows() const;

    QTableWidget *StringGrid = nullptr;
    QMenu *DataTypePopupMenu = nullptr;

public:
    // After a text that could not be read to its end: whether the user lets the built text replace
    // it (the question is asked once OK is pressed; No closes the dialog keeping the old text).
    bool ConfirmReplace();
    bool ReadCompletely() const { return fComplete; }

private:
    bool fComplete = true;
    void showTypeMenu(const QPoint &at);

    TDataDoc *fDocument = nullptr;
    std::int32_t fID = 0;
    std::string fArguments;
};

// Shows the dialog on an arguments text; the built text on OK, nothing on Cancel.
bool EditAdaArguments(TDataDoc &dictionary, std::int32_t entryID, std::string &arguments);
