#pragma once

#include "dictionary/templates/TemplateFields.h"
#include "requirements/dialogs/NamedSections.h"

#include <QDialog>

#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class QTableWidget;
class TRqtDoc;

// "Requirement Definition": a requirement's Definition edited by its template structure, one tab
// per section; the "Details" fields in a grid with their choices, the other sections in a text
// box, "Description" divided into scenarios. In matrix-view mode the tabs are the fields that the
// requirement matrix's active view marks, whether or not the entry has them yet.
class TNamedSectionDlg : public QDialog {
    Q_OBJECT
public:
    explicit TNamedSectionDlg(TRqtDoc &document, QWidget *parent = nullptr);

    // The caller sets fDefinitionStr (CR line ends) first. False when the Definition cannot be
    // shown (2755 was shown).
    bool Init(const std::string &defaultField, bool basedOnMatrixView);
    // OK: fDefinitionStr becomes the edited Definition.
    void OKBtnClick();

    std::string fDefinitionStr;

    // The tabs' sections as now shown (the shown one kept first); for tests.
    int SectionCount() const { return static_cast<int>(fSections.size()); }
    void ShowTab(int index);
    // The choice menu's items for the current grid row.
    QStringList CurrentChoices() const;
    // Chooses an item of the current row's choices as the menu would.
    void DoChoiceCmd(const QString &caption);
    // Opens the current row's choices (double-click, right arrow); a script choice runs its tool
    // script on the cell's value instead.
    void CheckFieldChoices();
    // Runs a tool script on the value of grid row `row` and puts back the value it leaves.
    void RunScriptChoice(int row, const std::string &script);

    QTabBar *TabControl = nullptr;
    QTableWidget *StringGrid = nullptr;
    QPlainTextEdit *Memo = nullptr;
    QLabel *Message = nullptr;
    QComboBox *ScenarioComboBox = nullptr;
    QLineEdit *ScenarioNameEdit = nullptr;
    QPushButton *ScenarioNewBtn = nullptr;
    QPushButton *ScenarioDeleteBtn = nullptr;
    QPushButton *GlossaryBtn = nullptr;
    QLabel *ChoiceLabel1 = nullptr;
    QMenu *ChoicePopupMenu = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

    void ScenarioNewBtnClick();
    void ScenarioDeleteBtnClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool DoInit();
    bool DoInitBasedOnMatrixView();
    void SetSection(int tab);
    void GetSection(int tab);
    void SetSectionBasedOnMatrixView(int tab);
    void GetSectionBasedOnMatrixView(int tab);
    void honourDefaultField();
    void fillGrid(const std::vector<DetailRow> &rows);
    std::vector<DetailRow> gridRows() const;
    void showMemo(const std::string &name, const std::string &text);
    std::string memoText();
    void ScenarioLoad();
    void ScenarioSave();
    void ScenarioComboBoxChange(int index);
    void ScenarioNameEditChange(const QString &text);
    int rowField(int row) const; // position in the document's field list, 0 for none
    void gridItemChanged(int row, int column);
    void reportUndefined(const std::vector<std::string> &names);
    void showGridOrMemo(bool grid);

    TRqtDoc &fRqtDoc;
    std::string fDefaultField;
    bool fBasedOnMatrixView = false;
    bool fCtrlEnabled = false;
    bool fSettingCell = false;
    int fShownTab = -1;
    std::vector<SectionRec> fSections;
    std::vector<SectionRec> fScenarios;
    int fLastSelectedScenario = -1;
    bool fScenarioShown = false;
    TemplateFieldsType fMyTemplateFields;
    int fOriginalFieldCount = 0;
    std::vector<std::string> fCellBefore;
};
