#pragma once

#include "reports/lists/EntryDetailsReport.h"

#include "platform/FilePath.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QCheckBox;
class QPushButton;
class QRadioButton;
class QToolButton;
class TDDTextCom;
class TDictDoc;

// "List Entry Details": the entries, fields and sections of the report, its order and its form.
// Its whole state lives in the program options, so it opens as it was left.
class TListEntryFieldsSectionsDlg : public QDialog {
    Q_OBJECT
public:
    // `command` receives the report (null: Generate Report only stores the choices).
    explicit TListEntryFieldsSectionsDlg(TDDTextCom *command, QWidget *parent = nullptr);
    ~TListEntryFieldsSectionsDlg() override;

    // Fills the dialog from the options; run again after Load Setup.
    void Init(TDictDoc &document);

    void EntryTypesChanged(std::uint32_t mask);
    void NamespaceListClick();
    void EntryListSortChange();
    void AddToSelectionBtnClick();
    void FormatOrDiskClick();
    // Generate Report: stores the state and writes the report; true when a report was made.
    bool OKBtnClick();
    // The two set-up buttons after their dialog's OK: `setup` 1 to 5 (0: nothing is copied).
    void SaveSetup(int setup);
    void LoadSetup(int setup);
    // Stores the dialog's state in the options (Generate Report and Save Setup).
    void StoreState();
    void MoveItem(QListWidget *list, int step);

    EntryDetailsList &Model() { return *fList; }
    // Brings the check marks of the list widgets into the model.
    void TakeChecks();

    QListWidget *EntryListBox = nullptr;
    QListWidget *FieldListBox = nullptr;
    QListWidget *SectionListBox = nullptr;
    QListWidget *NamespaceListBox = nullptr;
    QLabel *NamespaceLabel = nullptr;
    QComboBox *FieldSectionComboBox = nullptr;
    QComboBox *ConditionComboBox = nullptr;
    QComboBox *EntryListSortComboBox = nullptr;
    QLineEdit *ValueEdit = nullptr;
    QLineEdit *ScriptEdit = nullptr;
    QRadioButton *TextFormatBtn = nullptr;
    QRadioButton *HTMLFormatBtn = nullptr;
    QRadioButton *ScriptFormatBtn = nullptr;
    QCheckBox *ToDiskCheckBox = nullptr;
    QCheckBox *ShowBrowserCheckBox = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *EntryTypesBtn = nullptr;
    QPushButton *SelectAllBtn = nullptr;
    QPushButton *DeselectAllEntryBtn = nullptr;
    QPushButton *SelectAllFieldsBtn = nullptr;
    QPushButton *DeselectAllFieldsBtn = nullptr;
    QPushButton *SelectAllSectionsBtn = nullptr;
    QPushButton *DeselectAllSectionsBtn = nullptr;
    QPushButton *AddToSelectionBtn = nullptr;
    QPushButton *SaveSetupBtn = nullptr;
    QPushButton *LoadSetupBtn = nullptr;
    QToolButton *FieldUpBtn = nullptr;
    QToolButton *FieldDownBtn = nullptr;
    QToolButton *SectionUpBtn = nullptr;
    QToolButton *SectionDownBtn = nullptr;
    QLabel *EntryCountLabel = nullptr;

    std::uint32_t fTypesMask = 0;
    TDictDoc *fDictDoc = nullptr;
    bool fEntrySortChanged = false;
    int fSelectedSetup = 1;
    bool fReportRan = false;
    // The progress of long steps (the Please Wait note; tests record instead).
    EntryDetailsProgressMaker fProgress;
    // What "run script" and the Script form run (the tool scripts; tests answer instead).
    std::function<std::unique_ptr<EntryDetailsScripts>()> fScripts;

private:
    void fillEntryList();
    void sortEntryList();
    void showEntries();
    void showChecked(QListWidget *list, const std::vector<CheckedName> &items);
    std::vector<CheckedName> checkedItems(QListWidget *list) const;
    void updateMoveButtons();
    std::vector<std::string> checkedNamespaces() const;
    void reportScriptProblem(EntryDetailsOutcome outcome, const std::string &name);
    bool runScriptForm();
    void showInBrowser(const platform::FilePath &before);

    TDDTextCom *fCommand = nullptr;
    std::unique_ptr<EntryDetailsList> fList;
};

// "List Entry Details Setup": five named set-ups, one of them chosen.
class TListEntryDetailsSetupDlg : public QDialog {
    Q_OBJECT
public:
    explicit TListEntryDetailsSetupDlg(QWidget *parent = nullptr);
    void Init(int selectedSetup);
    // The number of the checked radio button, 0 when none.
    int WhichSetup() const;
    // The five names from and into the options.
    void Load();
    void Save();

    std::array<QRadioButton *, 5> SetupBtns{};
    std::array<QLineEdit *, 5> SetupEdits{};
    int fSelectedSetup = 1;
};

// The routine of command 553: the team's common state, the dialog, the report.
bool DoListEntryFieldsSections(TDDTextCom &command);

// Tests answer the dialog: the asker works the initialised dialog and answers whether it was
// closed by Generate Report (an empty asker restores the modal dialog).
using EntryDetailsDialogAsker = std::function<bool(TListEntryFieldsSectionsDlg &dialog)>;
EntryDetailsDialogAsker SetEntryDetailsDialogAsker(EntryDetailsDialogAsker asker);
// Tests answer the set-up dialog: the asker chooses and answers OK (true) or Cancel.
using EntryDetailsSetupAsker = std::function<bool(TListEntryDetailsSetupDlg &dialog)>;
EntryDetailsSetupAsker SetEntryDetailsSetupAsker(EntryDetailsSetupAsker asker);
// Tests make the progress and the scripts of every dialog the routine opens (empty: the program's).
void SetEntryDetailsTestSeams(EntryDetailsProgressMaker progress,
                              std::function<std::unique_ptr<EntryDetailsScripts>()> scripts);
