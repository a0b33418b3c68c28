#pragma once

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTableWidget;
class QTabWidget;
struct AppOptionsRecType;

// The rules that turn what the Preferences dialog shows into what the options store, and back.
namespace PreferenceRules {
// Whole minutes shown for an auto-save period in seconds: at least 1.
int AutoSaveMinutesShown(std::int32_t periodSeconds);
std::int32_t AutoSavePeriodStored(int minutes);
// High resolution is shown exactly when the clipboard resolution is four times the screen's.
bool ClipboardHighShown(std::int16_t clipboardDPI, std::int16_t screenPixelsPerInch);
std::int16_t ClipboardDPIStored(bool high, std::int16_t screenPixelsPerInch);
// A namespace without its final ":" gets one; an empty one stays empty.
std::string DefaultNamespaceStored(const std::string &typed);
std::string UpperExtension(const std::string &typed);
// The user-name grid: the listed names in order, then the chosen user when not among them.
std::array<std::string, 100> UserGridShown(const std::array<std::string, 100> &names, const std::string &chosenUser);
std::array<std::string, 100> UserNamesStored(const std::array<std::string, 100> &cells);
} // namespace PreferenceRules

// "Preferences": edits most options of the program on six pages. Opening reads the option file
// again; OK stores every control into the options, applies what open windows must show at once
// and writes the option file.
class TPreferencesDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPreferencesDlg(QWidget *parent = nullptr);

    void FormCreate();
    // Stores, applies and writes; the dialog closes with OK afterwards.
    void OKBtnClick();
    void FillControls(const AppOptionsRecType &o);
    void StoreControls(AppOptionsRecType &o) const;

    void FontButtonClick();
    void ReportFontButtonClick();
    void CodeFontButtonClick();
    void ContentsFilterButtonClick();
    void NotesPanelBtnClick();
    void AppPickButtonClick(QLineEdit *pathEdit, QLineEdit *nameEdit, QCheckBox *useCheckBox);
    void PickFolder(QLineEdit *edit, const std::string &start);
    void ShowPrefBtnClick();
    void ReadFromFileBtnClick();
    void WriteToFileBtnClick();
    void ImageFileCmdMakePaperSizeCheckBoxClick();
    void RelocateFoldersBtnClick();
    void TabChange();

    // Asks for the file that Write To File writes; empty when cancelled. Replaceable for tests.
    std::function<QString(const QString &folder, const QString &name)> AskPreferenceFileToSave;

    bool fTabsChanged = false;
    bool fContentsFilterChanged = false;
    bool fReportFontChanged = false;
    bool fCodeFontChanged = false;

    QTabWidget *Pages = nullptr;
    // General
    QComboBox *DefaultNamespaceComboBox = nullptr;
    QTableWidget *UserNameListBox = nullptr;
    QLabel *PreferenceLabel = nullptr;
    QPushButton *ShowPrefBtn = nullptr;
    QPushButton *FontButton = nullptr;
    QPushButton *ContentsFilterButton = nullptr;
    QRadioButton *ScreenRadioButton = nullptr;
    QRadioButton *HighRadioButton = nullptr;
    QRadioButton *ImageFileCmdScreenRadio = nullptr;
    QRadioButton *ImageFileCmdHighRadio = nullptr;
    QCheckBox *ImageFileCmdMakePaperSizeCheckBox = nullptr;
    QCheckBox *ImageFileCmdCenterOnPaperCheckBox = nullptr;
    QCheckBox *ImageFileCmdTitleBlockCheckBox = nullptr;
    QCheckBox *AutoSaveCheckBox = nullptr;
    QSpinBox *AutosavePeriodEdit = nullptr;
    // Text Editing
    std::array<QLineEdit *, 15> Tabs{};
    QLineEdit *KeyPrefixEdit = nullptr;
    QLineEdit *KeySuffixEdit = nullptr;
    std::array<QLineEdit *, 4> FilterNameEdits{};
    std::array<QLineEdit *, 4> FilterEdits{};
    std::array<QCheckBox *, 4> UseBrowseBoxes{};
    QPushButton *ReportFontButton = nullptr;
    QPushButton *CodeFontButton = nullptr;
    QPushButton *NotesPanelBtn = nullptr;
    // Applications
    std::array<QLineEdit *, 4> AppNameEdits{};
    std::array<QLineEdit *, 4> AppFilterEdits{};
    std::array<QLineEdit *, 4> AppPathEdits{};
    QLineEdit *HTMLBrowserEdit = nullptr;
    QLineEdit *CodeEditorEdit = nullptr;
    QLineEdit *SpecEditorEdit = nullptr;
    QLineEdit *SpecExtensionEdit = nullptr;
    QLineEdit *TestEditorEdit = nullptr;
    QLineEdit *TestExtensionEdit = nullptr;
    // Features
    QRadioButton *LastUsedOnTopRadio = nullptr;
    QRadioButton *AlphabeticalRadio = nullptr;
    QCheckBox *LimitTeamEntriesCheckBox = nullptr;
    QSpinBox *ShortMaxEntryIDSpinEdit = nullptr;
    // Folders
    std::array<QLabel *, 4> MacroLabels{};
    QLineEdit *CustomFolderEdit = nullptr;
    QLineEdit *ScrapbookFolderEdit = nullptr;
    QLineEdit *SimulationFolderEdit = nullptr;
    QLineEdit *ScriptFolderEdit = nullptr;
    QLineEdit *DocumentTemplateFolderEdit = nullptr;
    QLineEdit *ToolScriptReportFolderEdit = nullptr;
    QLineEdit *RqtMatrixReportFolderEdit = nullptr;
    QLineEdit *DocumentsAndGuidesEdit = nullptr;
    QPushButton *RelocateFoldersBtn = nullptr;
    // Advanced
    QSpinBox *JPEGQualitySpinEdit = nullptr;
    QSpinBox *FontSizeAdjustmentSpinEdit = nullptr;
    QSlider *SensitivityTrackBar = nullptr;
    QLineEdit *ListImportFilePathEdit = nullptr;
    std::array<QRadioButton *, 4> DialogPositionRadios{};
    QRadioButton *LastUsedBtn = nullptr;
    QRadioButton *ProjectFolderBtn = nullptr;
    QButtonGroup *DoubleclickActionGroup = nullptr;
    QButtonGroup *ControlDoubleclickActionGroup = nullptr;
    // Below the pages
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *ReadFromFileBtn = nullptr;
    QPushButton *WriteToFileBtn = nullptr;

private:
    void buildGeneralPage();
    void buildTextPage();
    void buildApplicationsPage();
    void buildFeaturesPage();
    void buildFoldersPage();
    void buildAdvancedPage();
    QCheckBox *checkBox(const char *name) const;
    void applyToOpenDocuments(const AppOptionsRecType &before);
};
