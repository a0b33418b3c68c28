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
class TApp;
class TDataDoc;

// "SQL Elements": the schema elements of a dictionary that are neither tables nor views. Each is
// an ordinary entry holding the kind's code section; an entry may hold several and is then listed
// on each of their tabs. Edits of a tab are written whenever its element is left.
class TSQLElementDlg : public QDialog {
    Q_OBJECT
public:
    // One kind of element: its tab, the section that makes an entry one, and what a new one gets.
    struct ElementKind {
        const char *Caption;
        const char *Sheet;
        const char *Prefix; // the controls' name stem: Domain, Constraint, Procedure ...
        const char *Section;
        std::int16_t ReferenceKind; // 104 (a Type entry) or 2 (a Module entry)
        const char *DefaultCode;    // null: the dictionary's routine template
    };
    static constexpr int kTabs = 10;
    static const std::array<ElementKind, kTabs> &Kinds();
    enum Tab {
        Domains,
        Constraints,
        Assertions,
        Routines,
        CharacterSets,
        Collations,
        Translations,
        Privileges,
        MiscStart,
        MiscEnd
    };

    struct ElementTab {
        QWidget *Sheet = nullptr;
        QListWidget *List = nullptr;
        QLineEdit *NameEdit = nullptr;
        QPushButton *NewBtn = nullptr;
        QPushButton *DeleteBtn = nullptr;
        QLineEdit *DescriptionMemo = nullptr;
        QPlainTextEdit *CodeMemo = nullptr;
        // The list position of the element the tab shows; -1 when none.
        int Selected = -1;
    };

    explicit TSQLElementDlg(QWidget *parent = nullptr);
    ~TSQLElementDlg() override;

    void Init(TDataDoc *itsDocument);

    // The handlers, for the controls, scripts and tests.
    void ListClick(int tab);
    void NewBtnClick(int tab);
    void DeleteBtnClick(int tab);
    void TabbedNotebookChange();
    void ShowNamespaceComboBoxChange();
    void OKBtnClick();
    // The routine code box's menu command of that tag (101, 103, 104, 105, 110, 857).
    void CmdClick(int tag);

    ElementTab &TabAt(int tab) { return fTabs[static_cast<std::size_t>(tab)]; }
    int ActiveTab() const;
    std::vector<std::string> ListedNames(int tab) const;

    QTabWidget *TabbedNotebook = nullptr;
    QLabel *NamespaceLabel = nullptr;
    QComboBox *ShowNamespaceComboBox = nullptr;
    QPushButton *OKBtn = nullptr;
    QMenu *PopupMenu1 = nullptr;

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildTab(int tab);
    void fillList(int tab);
    void writeBack(int tab);
    void saveAll();
    void saveElement(const std::string &name, int tab);
    std::string applyNamespaceFilter(const std::string &name) const;
    void clearSelections();
    void updateDeleteButtons();
    void sortList(QListWidget *list) const;
    void resetTab(int tab);
    void popupMenu1Popup();
    int tabOfControl(QObject *control) const;
    bool namespacesDefined() const;
    void restoreConfirmDeletes();

    TDataDoc *fDataDoc = nullptr;
    std::array<ElementTab, kTabs> fTabs;
    std::string fWasLoadName;
    std::string fWasSelectedName;
    bool fWasConfirmDeletes = false;
    bool fConfirmDeletesKept = false;
    int fShownTab = 0;
    bool fFilling = false;
};

// The application's "SQL Elements..." on the current dictionary.
void ShowSQLElements();
// Registers the application command.
void RegisterSQLElementsCommand(TApp &app);
