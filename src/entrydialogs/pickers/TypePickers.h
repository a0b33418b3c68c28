#pragma once

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QListWidget;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class TDataDoc;

// "Select Data Type": the dictionary's type entries (and, when asked, its class entries) as the
// data type of an attribute, an operation or a custom field. The five filters are dictionary
// settings: shown at Init, stored at OK.
class TDataTypesDlog : public QDialog {
    Q_OBJECT
public:
    explicit TDataTypesDlog(QWidget *parent = nullptr);

    // `myNamespace`: the namespace of the edited entry (empty admits every entry).
    void Init(TDataDoc &dictionary, const std::string &myNamespace);
    void BuildList();
    void OKBtnClick();
    void TypesListBoxDblClick();
    void CriteriaChanged();
    // The listed names, in list order.
    std::vector<std::string> ListedNames() const;

    TDataDoc *fDocument = nullptr;
    std::string fMyNamespace;
    std::string fDataTypeStr; // empty until OK with a selection

    QListWidget *TypesListBox = nullptr;
    QCheckBox *ShowSQLDomainsCheckBox = nullptr;
    QCheckBox *ShowTypesNoNamespaceCheckBox = nullptr;
    QCheckBox *ShowTypesInMyNamespaceCheckBox = nullptr;
    QCheckBox *ShowTypesInAllNamespacesCheckBox = nullptr;
    QCheckBox *ShowClassEntriesCheckBox = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
};

// "Select Stereotype": stereotypes are Type entries whose name begins with "_". Adds and deletes
// wait in two lists and reach the dictionary only at OK, so Cancel changes nothing.
class TStereotypesDlg : public QDialog {
    Q_OBJECT
public:
    // The dialog works on the current dictionary of the moment it is made.
    explicit TStereotypesDlg(QWidget *parent = nullptr);

    void FormCreate();
    void StereotypesListBoxClick();
    void StereotypesListBoxDblClick();
    // The row of the list line equal to the name by the dictionary's case rule (the last such
    // line); -1 when none.
    int HasStrAt(const std::string &name) const;
    void AddBtnClick();
    void DeleteBtnClick();
    void NewBtnClick();
    void OKBtnClick();
    void CancelBtnClick();
    std::vector<std::string> ListedNames() const;

    TDataDoc *fDocument = nullptr;
    std::vector<std::string> fAddList;
    std::vector<std::string> fDeleteList;

    QLineEdit *Edit = nullptr;
    QListWidget *StereotypesListBox = nullptr;
    QPushButton *AddBtn = nullptr;
    QPushButton *DeleteBtn = nullptr;
    QPushButton *NewBtn = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool caseSensitive() const;
    bool sameName(const std::string &a, const std::string &b) const;
    void sortList();
};

// "Generic Parameters": a plain text editor for a generic parameter list.
class TGenericParametersDlg : public QDialog {
    Q_OBJECT
public:
    explicit TGenericParametersDlg(QWidget *parent = nullptr);

    // Sets the items' enabling for the memo's selection and the clipboard.
    void PopupMenu1Popup();
    void CmdClick(int tag);

    QPlainTextEdit *Memo = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *UndoCmd = nullptr;
    QAction *CutCmd = nullptr;
    QAction *CopyCmd = nullptr;
    QAction *PasteCmd = nullptr;
    QAction *SelectAllCmd = nullptr;
};

// The pickers as the dictionary's detail dialogs reach them. The data type: the chosen name, empty
// on Cancel or without a selection. The stereotype: true on OK with `name` replaced.
std::string SelectDataType(TDataDoc &dictionary, const std::string &myNamespace);
bool SelectStereotype(std::string &name);
// The generic parameter list edited (lines end with CR, as stored); nothing on Cancel.
std::optional<std::string> EditGenericParameters(const std::string &parameters);

// Registers the pickers in the dictionary's and the diagrams' slots.
void RegisterTypePickers();
