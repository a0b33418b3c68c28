#pragma once

#include "app/core/TDocument.h"
#include "platform/FilePath.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class TDocument;
class TProjectFile;

// One kind of document the New Project dialog can generate: its name edit and its extension.
struct EditDependentType {
    QLineEdit *EditDependent = nullptr;
    std::string Suffix; // extension without dot
};

// The names of one diagram kind: name 0 from the kind's edit, names 1 to 10 from "...".
struct NewDocumentRec {
    std::int32_t Count = 1;
    std::array<std::string, 11> DocumentList;
};
using NewDocumentType = std::array<NewDocumentRec, 8>;

// The project folder rule on this system: an absolute path ("/..."), not the root itself and
// without a trailing separator. (Written for Windows the rule asked for a drive or "\\".)
bool IsValidProjectFolder(const platform::FilePath &folder);
// Where a new project folder is proposed: beside the open project's folder, else in the user's
// documents folder.
platform::FilePath NewProjectParentFolder();
// A further document name typed into the "..." grid as it is stored: cut at its first "$", "'",
// "-" or "." and given "." + suffix; empty when nothing is left of it.
std::string FurtherDocumentName(const std::string &row, const std::string &suffix);

// "New Project": names a project and its folder, chooses the documents to generate and their
// methods, and generates them with the project file.
class TNewProjectDlg : public QDialog {
    Q_OBJECT
public:
    explicit TNewProjectDlg(QWidget *parent = nullptr);

    void FormCreate();
    void ProjectChange(QObject *sender);
    void EditNameChange(QLineEdit *edit);
    void PickPathButtonClick();
    void MoreDocumentsClick(int kind); // 1 to 8
    // Applies the names of the "Add More Document Names" grid to kind k (1 to 8).
    void SetMoreDocumentNames(int kind, const std::vector<std::string> &rows);
    void OKBtnClick();
    void UpdateDocumentNames();
    void SetTeamAccess(bool team);
    // Greys out (unchecked, with a tool tip) the kinds this build cannot make yet.
    void UpdateAvailableKinds();
    // Sets LastError to 2573 or 2172 when a check fails; every check runs.
    void ValidateNames();
    std::int16_t LanguageCode() const;
    // The project file just generated, when the user chose to open it at once (the New Project
    // command opens it once the dialog has closed); empty otherwise.
    const platform::FilePath &ProjectToOpen() const { return fProjectToOpen; }

    QLineEdit *EditProjectName = nullptr;
    QLineEdit *EditProjectPath = nullptr;
    QPushButton *PickPathButton = nullptr;
    // Says which typed characters the project name could not keep; hidden until one is left out.
    QLabel *ProjectNameNote = nullptr;
    std::array<QCheckBox *, 10> KindCheckBoxes{};
    std::array<QPushButton *, 8> MoreButtons{};
    QRadioButton *SingleRadio = nullptr;
    QRadioButton *TeamRadio = nullptr;
    QCheckBox *CaseSensitiveCheckBox = nullptr;
    QComboBox *LanguageComboBox = nullptr;
    QRadioButton *DiagramsRadio = nullptr;
    QRadioButton *TablesRadio = nullptr;
    QRadioButton *DiagramsAndTablesRadio = nullptr;
    QComboBox *DFDMethodComboBox = nullptr;
    QComboBox *STDMethodComboBox = nullptr;
    QComboBox *ObjectMethodComboBox = nullptr;
    QLabel *TemplateLabel = nullptr;
    QGroupBox *ViewsGroupBox = nullptr;   // the state models' view choice
    QGroupBox *MethodsGroupBox = nullptr; // the three method lists
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

    std::array<EditDependentType, 10> fEditDependentList;
    NewDocumentType NewDocuments;
    bool fIsTeam = false;
    std::string NameStr;
    bool HasDD = false, HasRqt = false, HasTeamDD = false, HasTeamRqt = false;
    std::array<bool, 8> HasKind{}; // process, structure, data, state, task, class, object, screen
    bool IsCaseSensitive = false;
    platform::FilePath DirectoryName;

private:
    void GenerateDocuments();
    TDocument *CreateProjectDocument(int kind, const std::string &type);
    void SaveProjectDocument(TDocument *document);
    void applyMethodSettings(TDocument *document, int kind);
    // Takes back what a failed generation made: its windows, its files and a folder it created.
    void undoGeneration(const platform::FilePath &folder, bool folderExisted);

    TProjectFile *ProjectFile = nullptr;
    std::vector<TDocument *> fMadeDocuments;    // while generating
    std::vector<platform::FilePath> fMadeFiles; // files that did not exist before generating
    platform::FilePath fProjectToOpen;
};

// Set while New Project generates its documents (the template chooser names the document).
// GeneratingDocuments is kept by the document base class (app/TDocument.h).
extern std::string GeneratedDocumentName;
