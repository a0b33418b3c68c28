#pragma once

#include "dictionary/services/DictionaryCommandServices.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class MemberListPicture;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;
class TDataDoc;
class TEditCompositionMemberView;
class TEditDefinitionMemberView;

// "Entity Attributes" of an enhanced data model: one entity as an SQL table. Columns and triggers
// are entries of their own and change the dictionary as soon as their field is committed; the key
// pages write their groups into the columns when they are left; the Table, Notes and Custom pages
// and the table's details are written only by OK.
class TEnhancedEntityDlog : public QDialog {
    Q_OBJECT
public:
    explicit TEnhancedEntityDlog(QWidget *parent = nullptr);
    ~TEnhancedEntityDlog() override;

    void Init(TDataDoc *itsDocument, std::int32_t ID);
    const std::string &OldName() const { return fOldName; }

    // One key page: alternate keys or indexes.
    struct KeyPage {
        bool AltKey = true;
        QWidget *Page = nullptr;
        QListWidget *GroupList = nullptr;  // AltKeyListBox, IndexListBox
        QListWidget *MemberList = nullptr; // AttrsInAltKeyListBox, AttrsInIndexListBox
        QListWidget *ColumnList = nullptr; // AttributeEchoListBox, AttributeEchoIndexListBox
        QLineEdit *Edit = nullptr;         // AltKeyEdit, IndexEdit
        QPushButton *NewBtn = nullptr;
        QPushButton *DeleteBtn = nullptr;
        QPushButton *AddBtn = nullptr;
        QPushButton *RemoveBtn = nullptr;
    };

    // The commands behind the controls, for the handlers, scripts and tests.
    void CommitEdits(QObject *sender);
    void NewAttributeBtnClick();
    void DeleteAttributeBtnClick();
    void NewTriggerBtnClick();
    void DeleteTriggerBtnClick();
    void DetailsBtnClick();
    void PKBtnClick();
    void FKBtnClick();
    // A press and release on a row of the column (trigger) list; 0 clears the selection.
    void SelectAttribute(std::int32_t row);
    void SelectTrigger(std::int32_t row);
    void ConstraintListBtnClick();
    void OKBtnClick();
    // The edit menu command of that tag on the code box (Table page) or the notes.
    void CmdClick(int tag);
    void UpdateButtons();

    // Key pages.
    void KeyListBoxClick(bool altKey);
    void KeyListBoxDblClick(bool altKey);
    void NewKeyBtnClick(bool altKey);
    void DeleteKeyBtnClick(bool altKey);
    void AddToKeyBtnClick(bool altKey);
    void RemoveFromKeyBtnClick(bool altKey);
    void UpdateKeyButtons(bool altKey);
    KeyPage &Keys(bool altKey) { return altKey ? fAltKeyPage : fIndexPage; }

    // Column rows as shown: marks and name.
    std::vector<std::string> AttributeRows() const;
    std::vector<std::string> TriggerRows() const;
    const std::vector<std::string> &InheritedAttributes() const { return fInheritedAttributeList; }

    QLineEdit *NameEdit = nullptr;
    QPushButton *OKBtn = nullptr;
    QTabWidget *PageControl = nullptr;
    // Attribute page
    QWidget *AttributePage = nullptr;
    QScrollArea *AttributeScrollBox = nullptr;
    MemberListPicture *AttributeImage = nullptr;
    QLineEdit *AttributeEdit = nullptr;
    QPushButton *NewAttributeBtn = nullptr;
    QPushButton *DeleteAttributeBtn = nullptr;
    QPushButton *DetailsAttributeBtn = nullptr;
    QPushButton *PKBtn = nullptr;
    QPushButton *FKBtn = nullptr;
    // Trigger page
    QWidget *TriggerPage = nullptr;
    QScrollArea *TriggerScrollBox = nullptr;
    MemberListPicture *TriggerImage = nullptr;
    QLineEdit *TriggerEdit = nullptr;
    QPushButton *NewTriggerBtn = nullptr;
    QPushButton *DeleteTriggerBtn = nullptr;
    QPushButton *DetailsTriggerBtn = nullptr;
    // Table page
    QWidget *TablePage = nullptr;
    QLineEdit *TableNameEdit = nullptr;
    QComboBox *QualifierComboBox = nullptr;
    QLineEdit *DescriptionEdit = nullptr;
    QComboBox *ConstraintEdit = nullptr;
    QPushButton *ConstraintListBtn = nullptr;
    QPlainTextEdit *CodeMemo = nullptr;
    // Notes and Custom pages
    QWidget *NotesPage = nullptr;
    QPlainTextEdit *Memo = nullptr;
    QWidget *CustomPage = nullptr;
    std::array<QLabel *, 10> FieldLabel{};
    std::array<QLineEdit *, 10> FieldEdit{};

    // How the dialog's own small dialogs are shown; tests answer them here. The Constraint List
    // gets the rows and answers whether OK was pressed with the rows edited; the SQL Definition
    // gets the text and answers 1 (OK, text edited), 2 (Cancel) or 3 (Delete).
    static std::function<bool(std::vector<std::string> &rows)> RunConstraintList;
    static std::function<int(std::string &text)> RunSQLDefinition;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildAttributePage();
    void buildTriggerPage();
    void buildKeyPage(KeyPage &page);
    void buildTablePage();
    void buildNotesAndCustomPages();
    void CollectInheritedAttributes(std::int32_t entityID);
    void fillConstraintCombo();
    void ShowCustomFields();
    void KeepCustomFields();
    void commitName();
    void commitAttribute();
    void commitTrigger();
    bool IsDuplicateAttribute() const;
    void AddAttribute();
    void ModifyAttribute();
    bool DeleteAttribute();
    void AddTrigger();
    void ModifyTrigger();
    bool DeleteTrigger();
    void ClearAttributeSelection();
    void ClearTriggerSelection();
    void initNewColumn(std::int32_t entryID, const std::string &member);
    void initNewTrigger(std::int32_t entryID, const std::string &member);
    bool RenameMember(const std::string &newFullName, const std::string &oldFullName);
    void ToggleKeyMark(bool primary);
    void SetActiveEdit(QWidget *control);
    void PageControlChange();
    void showTextMenu(QPlainTextEdit *edit, const QPoint &at);
    QPlainTextEdit *menuTarget() const;
    std::string fullName(char qualifier, const std::string &member) const;
    bool refuseWhenProtected() const;

    // Key groups.
    void LoadKeyGroups();
    bool StoreKeyGroups();
    void showGroupMembers(KeyPage &page);
    int selectedGroup(const KeyPage &page) const;
    std::string generatedGroupName(bool altKey) const;
    bool refuseGroupName(const std::string &name) const;
    bool refuseLongGroupLists(const std::string &column, std::size_t extra) const;
    std::size_t groupListLength(const std::string &column) const;

    TDataDoc *fDocument = nullptr;
    std::int32_t fID = 0;
    std::string fOldAttribute, fNewAttribute;
    std::string fNewAttributeName, fOldAttributeName;
    std::unique_ptr<TEditCompositionMemberView> fEditAttributeView;
    std::int32_t fOldAttributeIndex = 0;
    std::vector<std::string> fInheritedAttributeList;
    std::string fOldTrigger, fNewTrigger;
    std::unique_ptr<TEditDefinitionMemberView> fEditTriggerView;
    std::int32_t fOldTriggerIndex = 0;
    std::string fNewLeaderStr, fOldLeaderStr;
    QWidget *fActiveEditControl = nullptr;
    bool fKeysChanged = false;
    bool fAltKeyActive = true;
    int fWhichTemplate = 0;
    std::string fOldName, fNewName;
    bool fCommitting = false;
    // The key page whose groups the dictionary's key-group table holds; null when none.
    KeyPage *fLoadedKeys = nullptr;
    QWidget *fShownPage = nullptr;
    KeyPage fAltKeyPage;
    KeyPage fIndexPage;
};

// The table qualifiers the dialect offers (SQLDialect 0 to 6; none for another number).
std::vector<std::string> TableQualifierItems(std::int16_t dialect);

// Shows the dialog for the request's entry, as the detail dispatcher asks; the result carries the
// entity's name afterwards.
DetailDialogResult ShowEnhancedEntityDialog(TDataDoc &dictionary, const DetailDialogRequest &request);
// Registers it with the detail dialog dispatcher.
void RegisterSQLTableDialogs();
