#pragma once

#include "dictionary/services/DictionaryCommandServices.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TDataDoc;

// "View Attributes": an SQL view of the enhanced data model. Its columns are picked from base
// table columns and its triggers kept in a list; both are entries of their own (VIEW'COLUMN,
// VIEW-TRIGGER) that the dialog creates, renames and deletes at once, rewriting the view's
// Composition or Definition as it goes, so Cancel does not take them back. The view's SQL name,
// description, code, custom fields and notes are written by OK.
class TViewAttrDlg : public QDialog {
    Q_OBJECT
public:
    explicit TViewAttrDlg(QWidget *parent = nullptr);
    ~TViewAttrDlg() override;

    void Init(TDataDoc &itsDocument, std::int32_t ID);
    void OKBtnClick();
    // The view's name when the dialog opened, which names its column and trigger entries.
    const std::string &OldName() const { return fOldName; }

    void BaseTableComboBoxChange();
    void AttributeListBoxClick();
    void AttributeListBoxDblClick();
    void AddAttributeBtnClick();
    void DeleteAttributeBtnClick();
    void TriggerListBoxClick();
    void TriggerListBoxDblClick();
    void NewTriggerBtnClick();
    void DeleteTriggerBtnClick();
    void DetailsTriggerBtnClick();
    void DefaultCodeBtnClick();
    void PageControlChange();
    void UpdateButtons();

    std::vector<std::string> ViewColumns() const;
    std::vector<std::string> ViewTriggers() const;

    QTabWidget *PageControl = nullptr;
    QWidget *AttributePage = nullptr;
    QWidget *TriggerPage = nullptr;
    QWidget *ViewPage = nullptr;
    QWidget *Custom = nullptr;
    QWidget *Notes = nullptr;
    QListWidget *AttributeListBox = nullptr;
    QLineEdit *AttributeEdit = nullptr;
    QLineEdit *BaseTableAttributeEdit = nullptr;
    QComboBox *BaseTableComboBox = nullptr;
    QListWidget *BaseTableAttributesListBox = nullptr;
    QPushButton *AddAttributeBtn = nullptr;
    QPushButton *DeleteAttributeBtn = nullptr;
    QListWidget *TriggerListBox = nullptr;
    QLineEdit *TriggerEdit = nullptr;
    QPushButton *NewTriggerBtn = nullptr;
    QPushButton *DeleteTriggerBtn = nullptr;
    QPushButton *DetailsTriggerBtn = nullptr;
    QLineEdit *ViewNameEdit = nullptr;
    QPlainTextEdit *DescriptionEdit = nullptr;
    QPlainTextEdit *CodeMemo = nullptr;
    QPushButton *DefaultCodeBtn = nullptr;
    std::array<QLabel *, 10> FieldLabel{};
    std::array<QLineEdit *, 10> FieldEdit{};
    QPlainTextEdit *Memo = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildAttributePage();
    void buildTriggerPage();
    void buildViewPage();
    void buildCustomAndNotesPages();
    bool applyColumnRename();
    void applyTriggerRename();
    // Refuses a rename onto a name another item of the list or another entry has (message 57);
    // the old name then stays in the edit, the list and the entry texts.
    bool refuseDuplicate(const QListWidget *list, int row, const std::string &name, char qualifier);
    bool deleteMemberEntry(const std::string &fullName);
    void rewriteComposition();
    void rewriteTriggerLines();
    void fillNewColumn(std::int32_t entryID, const std::string &column, const std::string &baseTable,
                       const std::string &baseColumn);
    void fillNewTrigger(std::int32_t entryID, const std::string &trigger);
    std::string fullName(char qualifier, const std::string &member) const;
    bool inList(const QListWidget *list, const std::string &name) const;
    void refreshDictionaryList();
    // A read-only dictionary keeps its entries: message 2073.
    bool refuseWhenProtected() const;

    TDataDoc *fDocument = nullptr;
    std::int32_t fID = 0;
    int fWhichTemplate = 0;
    std::string fOldName;
    int fSelectedAttribute = 0;
    int fSelectedTrigger = 0;
};

// Shows the dialog for the request's entry, as the detail dispatcher asks; the result carries the
// view's name afterwards.
DetailDialogResult ShowViewAttributesDialog(TDataDoc &dictionary, const DetailDialogRequest &request);
