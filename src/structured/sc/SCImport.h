#pragma once

#include "diagram/commands/TMultiCmd.h"
#include "platform/FilePath.h"
#include "structured/sc/SCImportParse.h"

#include <QDialog>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class TSCDoc;

constexpr CommandNumber kImportChildListCommand = 504;
// The text report of the modules an import left unused and the loops it broke.
constexpr CommandNumber kUnusedModuleReport = 1014;

// What the last child-list import found for its report: the modules of the list that no root
// reaches and no module of the document bears, and the recursive calls (caller, called) broken
// under the last root, in the order met.
struct ChildListImportFindings {
    std::vector<std::string> Unused;
    std::vector<std::pair<std::string, std::string>> Recursive;
};
const ChildListImportFindings &LastChildListImportFindings();

// One import, as the dialog and the source give it.
struct ChildListImportRequest {
    std::string Text;  // CR line ends
    std::string Roots; // comma-separated root names
    bool PromptForRoots = false;
    bool DeleteExisting = false;
    bool CreateOrphans = false;
};

// Reads list text from a file: a ".LIST" file names, one a line, the files to read and join (a
// missing one is reported and skipped; from the second file on its header is left out). False
// (a message shown) when nothing could be read.
bool ReadChildListFile(const platform::FilePath &path, std::string &text);

// Builds the diagrams of the request into the document. The whole text is parsed and every
// root laid out before the document changes: on any fault the message is shown and the document
// keeps every diagram it had. Answers whether diagrams were made.
bool ImportChildList(TSCDoc &document, TMultiCmd &command, const ChildListImportRequest &request);

// "Select Root Module": rows "name = descendants" for the modules with no caller and at least one
// call, most descendants first; the checked names joined with ",". Empty when cancelled.
std::vector<std::string> RootCandidates(const ChildList &list);

// "Import Child List": the roots, the source and the import settings.
class TImportCLDlg : public QDialog {
    Q_OBJECT
public:
    explicit TImportCLDlg(QWidget *parent = nullptr);
    void Fill(const TSCDoc &document);
    // Puts the settings back into the document and the choices into the request.
    void Store(TSCDoc &document, ChildListImportRequest &request) const;

    QLineEdit *RootModuleEdit = nullptr;
    QCheckBox *PromptRootModuleCheckBox = nullptr;
    QCheckBox *ListUnusedCheckBox = nullptr;
    QCheckBox *DeleteExistingDiagramsCheckBox = nullptr;
    QCheckBox *CreateOrphanDiagramCheckBox = nullptr;
    QCheckBox *ImportFromDiskCheckBox = nullptr;
    QSpinBox *LibraryLimitSpinEdit = nullptr;
    QRadioButton *CRRadioButton = nullptr;
    QRadioButton *ENDRadioButton = nullptr;
    QCheckBox *CollapseLimitCheckBox = nullptr;
    QSpinBox *CollapseLimitSpinEdit = nullptr;
};

// Report > Import > Child List (504): the dialog, the source, then the import. Not undoable.
class TImportChildList : public TMultiCmd {
public:
    TImportChildList(TSCDoc &document, TView *view);
    void Doit() override;

private:
    TSCDoc &fSCDoc;
};
