#pragma once

#include "platform/FilePath.h"

#include <QDialog>

#include <array>
#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TPreferencesDlg;
struct AppOptionsRecType;

// "Relocate Folders": copies the program's working folders (and, on request, the sample projects)
// to a writable place named by a folder macro and points the folder settings there. Opened from
// the Preferences dialog it works on that dialog's folder edits; opened directly it works on the
// options.
class TRelocateFoldersDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kFolderCount = 7;

    explicit TRelocateFoldersDlg(QWidget *parent = nullptr);

    void Init(TPreferencesDlg *prefDlg);
    void InitDirect();
    // Relocation. Every ticked folder is copied first; the settings move to the new place only
    // when every copy succeeded, otherwise they all stay as they were and the failure is shown.
    // False when something could not be copied.
    bool OKBtnClick();
    bool OKBtnClickDirect();

    static bool InProgramFilesFolder(const std::string &path, bool &folderFound);
    // The new setting of one folder, copying its files there first. `copied` is false when the copy
    // failed; the setting given back is then the old one.
    static std::string RelocateFolder(const std::string &setting, bool relocate, const std::string &newMacro,
                                      bool &copied);
    // Copies the files (not the subfolders) of `oldFolder` into `newFolder`, creating it; false at
    // the first file that could not be copied or when the folder cannot be made.
    static bool DoRelocate(const platform::FilePath &oldFolder, const platform::FilePath &newFolder);
    static bool DoRelocateZipFolder(const platform::FilePath &oldFile, const platform::FilePath &newFile);
    static void DoRelocateSamples(const std::string &newMacro);
    // The macro of the chosen target ("%%SharedQuorvaneFolder" ...).
    std::string ChosenMacro() const;

    std::array<QCheckBox *, kFolderCount> FolderCheckBoxes{};
    QCheckBox *SampleProjectsCheckBox = nullptr;
    QRadioButton *CustomFolderRadio = nullptr;
    QRadioButton *DocumentFolderRadio = nullptr;
    QRadioButton *SharedFolderRadio = nullptr;
    QRadioButton *SharedQuorvaneFolderRadio = nullptr;
    QPushButton *OKBtn = nullptr;
    TPreferencesDlg *fPrefDlg = nullptr;

private:
    void setUp(const std::array<std::string, kFolderCount> &settings);
    bool relocate(std::array<std::string, kFolderCount> &settings);
    std::array<QLineEdit *, kFolderCount> prefEdits() const;
};

// The seven relocatable folder settings of the options, in the dialog's order.
std::array<std::string *, TRelocateFoldersDlg::kFolderCount> RelocatableFolderOptions(AppOptionsRecType &options);
