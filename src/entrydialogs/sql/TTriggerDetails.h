#pragma once

#include "entrydialogs/members/TMemberDetailDlg.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class QLabel;
class QListWidget;
class QPlainTextEdit;

// "Trigger Details": one trigger of an SQL table (an event entry TABLE-TRIGGER) with the dialect's
// firing offers, the stored "Action" items and the columns whose update fires it. The columns live
// on the table's attribute entries ("TrigName"), so while the dialog is open they are kept in the
// dictionary's key-group table, which OK writes back to the attributes.
class TTriggerDetails : public TMemberDetailDlg {
    Q_OBJECT
public:
    explicit TTriggerDetails(QWidget *parent = nullptr);

    void AddBtnClick();
    void RemoveBtnClick();
    void UpdateColumnButtons();

    // The table's name and entry (0 when the dictionary has none), and the trigger's group in the
    // key-group table (1 to 20; 0 when its columns cannot be kept).
    const std::string &ClassName() const { return fClassName; }
    std::int32_t ClassID() const { return fClassID; }
    int TriggerID() const { return fTriggerID; }

    QLineEdit *TriggerNameEdit = nullptr;
    QPlainTextEdit *TriggerDescriptionEdit = nullptr; // "DescriptionEdit" on the form
    QComboBox *StatusComboBox = nullptr;
    QComboBox *OnComboBox = nullptr;
    QComboBox *FiringComboBox = nullptr;
    QComboBox *ScopeComboBox = nullptr;
    QComboBox *PositionComboBox = nullptr;
    QLineEdit *ReferencingEdit = nullptr;
    QLineEdit *WhenEdit = nullptr;
    QListWidget *ColumnsInTriggerListBox = nullptr;
    QListWidget *AttributeEchoListBox = nullptr;
    QPushButton *AddBtn = nullptr;
    QPushButton *RemoveBtn = nullptr;
    QPlainTextEdit *TriggerCodeMemo = nullptr;

protected:
    void LoadGeneral() override;
    void StoreGeneral() override;
    void WriteSections(TDataDoc &document) override;
    std::vector<QWidget *> GeneralFocusOrder() const override { return {}; }

private:
    void applyDialect(int dialect);
    void loadColumns();
    QComboBox *addCombo(QGridLayout *grid, const char *objectName, const char *label, int row, int column);
    QLabel *labelOf(const QWidget *control) const;

    std::string fClassName;
    std::int32_t fClassID = 0;
    int fTriggerID = 0;
    // The listed columns with the entry IDs of their attributes (0 when a column has none).
    std::vector<std::pair<std::string, std::int32_t>> fColumns;
};

// The "Action" value of the five trigger settings: "NAME value" items in the order STATUS, FIRING,
// ON, SCOPE, POSITION, joined by ";", an empty setting left out, the whole cut to 250 characters.
std::string BuildTriggerAction(const std::string &status, const std::string &firing, const std::string &on,
                               const std::string &scope, const std::string &position);
