#pragma once

#include "runtime/text/PresentationRules.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;
class TERDDoc;

// "Presentation Rules for Class Attributes and Operations": the nine rules of a class or data
// model document, each a name, a condition and eleven lines. The dialog edits its own copy; a rule
// is checked whenever it is stored (switching rules, OK), and a failing check keeps it shown with
// the user's texts. OK writes the rules into the document and redraws every class; Cancel changes
// nothing.
class TPresentationRulesDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPresentationRulesDlg(TERDDoc &document, QWidget *parent = nullptr);

    // Stores the rule shown, then shows rule `ruleID` (1 to 9).
    void SelectRule(int ruleID);
    void LoadRule(int ruleID);
    // False (and the message shown) when the rule fails its check.
    bool StoreRule(int ruleID);
    void RuleComboBoxChange();
    void FieldNameChange();
    void OKBtnClick();

    const PresentationRuleArray &Rules() const { return fRules; }

    struct Row {
        QComboBox *FieldName = nullptr;
        QComboBox *Rule = nullptr;
        QComboBox *Value = nullptr;
    };

    QComboBox *RuleComboBox = nullptr;
    QLineEdit *NameEdit = nullptr;
    QLineEdit *ConditionEdit = nullptr;
    std::array<Row, RuleData::kLineCount> Rows;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

private:
    void rebuildValueLists();

    TERDDoc &fDocument;
    PresentationRuleArray fRules{};
    int fShownRule = 1;
    bool fLoading = false;
};

// Shows the dialog on the document, starting with rule `firstRule`; true when OK wrote the rules.
bool ShowPresentationRulesDialog(TERDDoc &document, int firstRule = 1, QWidget *parent = nullptr);
