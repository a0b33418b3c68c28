#pragma once

#include <QDialog>

#include <string>
#include <utility>
#include <vector>

class QLineEdit;
class QPushButton;
class QTableWidget;
class TDataDoc;

// "Customize Drop Statements": the options added to the standard DROP statements and the drop
// rules of the Misc Start and Misc End SQL elements. It stores into the dictionary at its own OK.
class TCustomizeDropDlg : public QDialog {
    Q_OBJECT
public:
    explicit TCustomizeDropDlg(QWidget *parent = nullptr);
    void Init(TDataDoc &dataDoc);
    void OKBtnClick();

    TDataDoc *fDataDoc = nullptr;
    QLineEdit *DropTableEdit = nullptr;
    QLineEdit *DropViewEdit = nullptr;
    QLineEdit *DropDomainEdit = nullptr;
    QLineEdit *DropCollationEdit = nullptr;
    QLineEdit *DropIndexEdit = nullptr;
    QLineEdit *DropRoutineEdit = nullptr;
    QTableWidget *MiscDrops = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
};

// Stores the rows (keywords, drop statement) as the dictionary's drop rules: rows with empty
// keywords are left out and the rest close up from the first rule; keywords are cut to 40
// characters and statements to 100; the rules after the last are emptied.
void StoreDropRules(TDataDoc &dataDoc, const std::vector<std::pair<std::string, std::string>> &rows);
