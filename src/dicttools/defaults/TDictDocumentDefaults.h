#pragma once

#include "dicttools/defaults/NamespaceGrid.h"
#include "dicttools/defaults/NamespaceRenaming.h"
#include "dictionary/model/DictDocState.h"

#include <QAbstractTableModel>
#include <QDialog>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableView;
class QTableWidget;
class TDataDoc;

// The visible columns (0 to 5) of the namespace grid.
class NamespaceGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit NamespaceGridModel(NamespaceGrid &grid, QObject *parent = nullptr);
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void Refresh();

private:
    NamespaceGrid &fGrid;
};

// "Document Defaults" of a data dictionary: the entry window's behaviour, the code language with
// its key marks and data types, the Java root paths, the namespace table, the physical-name rules
// and SQL templates, the font, the custom detail templates and a team document's switches.
//
// Everything is stored by OK, in one fixed order; Cancel stores nothing but the key marks and data
// types of languages the user switched away from (those go in as the language changes) and puts
// the code base back. Renaming or deleting a namespace in the table is carried into entries and
// open documents by OK as well, after the table was stored, so the names and the table always
// agree: Cancel leaves both as they were.
class TDictDocumentDefaults : public QDialog {
    Q_OBJECT
public:
    static constexpr std::size_t kKeyMarkLength = 10;
    static constexpr std::size_t kRootPathLength = 225;
    static constexpr std::size_t kSQLTemplateLength = 225;

    explicit TDictDocumentDefaults(QWidget *parent = nullptr);

    void Init(TDataDoc &document);

    // The language list, in its order, and the codes (7 and 12 are not offered).
    static int ItemIndexOfLanguage(std::int16_t language); // -1 when not offered
    static std::int16_t LanguageOfItemIndex(int index);    // 0 when none
    void SetItemIndexFromLanguage();
    void SetLanguageFromItemIndex();
    void LanguageListBoxClick();
    void SetRootPathEnables();
    void LoadDataTypesGrid();
    void StoreDataTypesGrid();

    void PickPathBtnClick();
    void JavaRootPathHelpBtnClick();
    void RegenerateAllBtnClick();
    void FontButtonClick();
    void CustomDetailsBitBtnClick();
    void OKBtnClick();
    void CancelBtnClick();

    // The Namespace tab.
    void CodeBaseBtnClick();
    void NewBtnClick();
    void AddBtnClick();
    // Folder choice for a grid row (0-based); false when cancelled.
    bool PathBtnClick(std::size_t row);
    bool EditBtnClick();
    bool DoEditBtn(bool autoConfirmRename);
    void DeleteBtnClick();
    void CodeFolderGridClick(int row, int column);
    void SortByColumn(int column);
    void PathDescriptionSelectionChanged();
    void SetBtnEnables();
    int SelectedRow() const;
    void SelectRow(int row);
    void RefreshGrid();

    // The sub-dialogs, replaceable so that callers can answer them without showing them.
    std::function<bool(class TEditCodeFolderDlg &)> RunEditDialog;
    std::function<bool(class TNamespaceChangeDlg &)> RunChangeDialog;

    TDataDoc *fDocument = nullptr;
    std::array<DetailTemplateType, kDetailTemplateCount> fDetailTemplates{};
    std::string fTextFont;
    std::int16_t fTextSize = 0;
    std::int16_t fLanguage = 1;
    std::int16_t fRegenerateAll = 0;
    std::string fOldBasePath;
    bool fWasShowPath = false;
    NamespaceGrid fGrid;
    // Namespace changes waiting for OK, in the order the user made them.
    std::vector<NamespaceRenameRequest> fPendingRenames;

    QTabWidget *Pages = nullptr;
    QWidget *GeneralTab = nullptr;
    QWidget *LanguageTab = nullptr;
    QWidget *NamespaceTab = nullptr;
    QWidget *SQLTab = nullptr;
    std::map<std::string, QCheckBox *> fBoxes;
    QCheckBox *Box(const char *name) const;
    QRadioButton *PercentKeywordBtn = nullptr;
    QRadioButton *ColonKeywordBtn = nullptr;
    QRadioButton *AutoRenameBtn = nullptr;
    QRadioButton *PromptRenameBtn = nullptr;
    QGroupBox *TeamGroup = nullptr;
    QPushButton *FontButton = nullptr;
    QPushButton *CustomDetailsBitBtn = nullptr;

    QListWidget *LanguageListBox = nullptr;
    QLineEdit *PrefixEdit = nullptr;
    QLineEdit *SuffixEdit = nullptr;
    QLabel *DataTypesLabel = nullptr;
    QTableWidget *DataTypesGrid = nullptr;
    QLabel *RootPathLabel = nullptr;
    QPlainTextEdit *RootPathMemo = nullptr;
    QPushButton *PickPathBtn = nullptr;
    QPushButton *JavaRootPathHelpBtn = nullptr;

    QPushButton *CodeBaseBtn = nullptr;
    QLabel *CodeBaseLabel = nullptr;
    QTableView *CodeFolderGrid = nullptr;
    NamespaceGridModel *GridModel = nullptr;
    QPushButton *NewBtn = nullptr;
    QPushButton *AddBtn = nullptr;
    QPushButton *EditBtn = nullptr;
    QPushButton *DeleteBtn = nullptr;
    QRadioButton *ShowPathBtn = nullptr;
    QRadioButton *ShowDescriptionBtn = nullptr;

    QLineEdit *TranslateFromEdit = nullptr;
    QLineEdit *TranslateToEdit = nullptr;
    QSpinBox *TruncateSpin = nullptr;
    QPlainTextEdit *RoutineTemplateMemo = nullptr;
    QPlainTextEdit *TriggerTemplateMemo = nullptr;
    QPushButton *RegenerateAllBtn = nullptr;

    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

private:
    QCheckBox *addBox(QWidget *page, const char *name, const char *caption);
    void storeKeyMarks();
    void storeRootPaths();
    void storeSQLTab();
    void applyPendingRenames();
    void regeneratePhysicalNames();
    void writeTeam(bool bumpTimeStamp);
    bool fClosed = false;
};

// The dictionary command's dialog: a data dictionary gets this one, any other document the
// requirement defaults.
void ShowDocumentDefaults(class TDictDoc &document);
void RegisterDocumentDefaultsDialogs();
