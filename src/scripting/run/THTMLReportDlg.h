#pragma once

#include "platform/FilePath.h"

#include <QDialog>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class TDataDoc;
class ReportRun;

// "Generate HTML Report": the scripts of the script folder, the options of a report run, and OK,
// which stores the options and runs the selected script into the report folder.
class THTMLReportDlg : public QDialog {
    Q_OBJECT
public:
    explicit THTMLReportDlg(QWidget *parent = nullptr);
    ~THTMLReportDlg() override;

    // Fills the dialog from the options and lists the scripts; false when the dialog cannot be
    // used (no script folder, no script), the user having been told why.
    bool Init(TDataDoc *dataDoc);
    // Loads the selected script and shows its description and buttons.
    void ShowScriptDescription();
    // Stores the options and runs the report (the dialog is hidden first).
    void OkButtonClick();
    // "G": the root classes of the inheritance graphs; "Replacements": the special symbols.
    void GraphBtnClick();
    void ReplacementsButtonClick();

    QListWidget *ScriptListBox = nullptr;
    QLabel *DescriptionLabel = nullptr;
    QPushButton *HelpBtn = nullptr, *SelectionBtn = nullptr, *GraphBtn = nullptr;
    QLineEdit *ReportNameEdit = nullptr, *ReportFolderEdit = nullptr, *OrganizationEdit = nullptr,
              *UserNameEdit = nullptr;
    QCheckBox *SameFolderCheckBox = nullptr;
    QRadioButton *JpegRadio = nullptr, *BitmapRadio = nullptr, *GifRadio = nullptr;
    QRadioButton *ScreenRadio = nullptr, *HighRadio = nullptr;
    QCheckBox *MakeImagePaperSizeCheckBox = nullptr, *CenterImageCheckBox = nullptr, *TitleBlockCheckBox = nullptr;
    QPushButton *OkBtn = nullptr;

    // The run the dialog prepares (tests read its state after OK).
    ReportRun &Run() { return *fRun; }
    platform::FilePath fScriptPath;
    std::string fHelpFilename;
    std::string fSelectionButtonStr;
    std::string fSelectionButtonChoice;
    bool fWarnHighDPI = false;

private:
    QCheckBox *box(const char *caption);
    void fillFromOptions();
    void storeOptions();
    void runReport();

    std::unique_ptr<ReportRun> fRun;
    TDataDoc *fDataDoc = nullptr;
    std::vector<std::pair<QCheckBox *, bool *>> fFlags;
    QCheckBox *fScreenModelBox = nullptr;
    QCheckBox *fHtmSuffixBox = nullptr;
};

// Report > HTML Report: makes the dialog and shows it when it can be used.
void RunHTMLReportCommand();
