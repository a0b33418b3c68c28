#pragma once

#include <QDialog>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TDataDoc;

// "Data Types" and "Stereotypes": the Type entries of a dictionary (a stereotype's name begins
// with "_"), listed by namespace, with their Composition, Notes, code, replacement text and custom
// fields. Every edit goes straight into the dictionary when its row or page is left; a Composition
// that does not check keeps the dialog where it is.
class TTypesDlg : public QDialog {
    Q_OBJECT
public:
    enum Page { CompositionPage, NotesPage, CodePage, ReplacementPage, CustomPage };
    static constexpr int kCustomFields = 10;

    explicit TTypesDlg(QWidget *parent = nullptr);
    ~TTypesDlg() override;

    void Init(TDataDoc *itsDocument, bool ShowStereotypes);

    // The handlers, for the controls, scripts and tests.
    std::string ValidName(const std::string &typed) const;
    void ReadDataTypes();
    void ReadDataTypeItem();
    // True when the dialog may move on (the shown page's edits are stored or there were none).
    bool SaveDataTypeItem();
    void BtnEnable();
    void NewTypeBtnClick();
    void DeleteTypeBtnClick();
    void DataTypeListBoxClick();
    void ShowNamespaceComboBoxChange();
    void OKBtnClick();
    void CmdClick(int tag);

    std::vector<std::string> ListedNames() const;
    int SelectedRow() const { return fSelectedName; }
    int ShownPage() const { return fShownPage; }

    QLabel *Label1 = nullptr;
    QListWidget *DataTypeListBox = nullptr;
    QLineEdit *NameEdit = nullptr;
    QPushButton *NewTypeBtn = nullptr;
    QPushButton *DeleteTypeBtn = nullptr;
    QLabel *NamespaceLabel = nullptr;
    QComboBox *ShowNamespaceComboBox = nullptr;
    QPushButton *OKBtn = nullptr;
    QLabel *UnselectedLabel = nullptr;
    QTabWidget *PageControl = nullptr;
    QPlainTextEdit *CompositionMemo = nullptr;
    QPlainTextEdit *NotesMemo = nullptr;
    QPlainTextEdit *DataTypeCodeMemo = nullptr;
    QPlainTextEdit *ReplacementMemo = nullptr;
    QLabel *RichEdit1 = nullptr;
    std::array<QLabel *, kCustomFields> FieldLabels{};
    std::array<QLineEdit *, kCustomFields> FieldEdits{};
    QMenu *PopupMenu1 = nullptr;

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void PageControlChange(int index);
    void InitCustomFields();
    void LoadCustomFields(std::int32_t id);
    void SaveCustomFields(std::int32_t id);
    void resetFields();
    void clearPages();
    void sortList();
    std::string rowName(int row) const;
    QPlainTextEdit *activeMemo() const;
    void popupMenu1Popup();
    void restoreConfirmDeletes();
    bool namespacesShown() const;

    TDataDoc *fDataDoc = nullptr;
    int fSelectedName = -1;
    std::string fWasLoadName;
    std::string fWasSelectedName;
    bool fWasConfirmDeletes = false;
    bool fConfirmDeletesKept = false;
    std::int16_t fWhichTemplate = 0;
    bool fShowStereotypes = false;
    int fShownPage = CustomPage;
    bool fFilling = false;
};

// The application's Data Types (kind 0) and Stereotypes (kind 1) commands on the current
// dictionary.
void ShowTypesDialog(std::int16_t kind);
// Registers the dialog with the application's commands.
void RegisterTypesDialog();
