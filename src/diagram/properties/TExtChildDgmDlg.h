#pragma once

#include "platform/FilePath.h"

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class TMultiDoc;

// "External Child Diagram": a diagram of another open document as the explosion target of a node
// (a data flow process, a causal loop shape). The caller reads the choice back after OK.
class TExtChildDgmDlg : public QDialog {
    Q_OBJECT
public:
    explicit TExtChildDgmDlg(QWidget *parent = nullptr);

    // Lists the open documents of the type code ("DGMS": every diagram document) but `own`, and
    // selects the old file name and diagram title where they are listed.
    void Init(const std::string &fileType, const TMultiDoc *own, const std::string &oldFileName,
              const std::string &oldDiagramTitle);
    void DocListBoxClick();
    // The main window's Open Document, then the lists again.
    void OpenDocBtnClick();
    // The choice into NewFileName, NewKey, NewFileType and NewExplosionKind.
    void OKBtnClick();

    QListWidget *DocListBox = nullptr;
    QListWidget *DgmListBox = nullptr;
    QPushButton *OpenDocBtn = nullptr;
    QLabel *OldFilename = nullptr;
    QLabel *OldDiagramTitle = nullptr;

    TMultiDoc *fTarget = nullptr;
    std::string NewFileName;
    std::string NewKey;
    std::string NewFileType;
    std::int16_t NewExplosionKind = 0;

private:
    std::vector<TMultiDoc *> listedDocuments() const;
    void fillDiagrams(const std::string &selectTitle);

    std::string fFileType;
    const TMultiDoc *fOwn = nullptr;
    std::string fOldFileName;
    std::string fOldDiagramTitle;
};

// The file name a document is listed under, as an explosion records it: without its folder, in
// Windows-1252 (a letter beyond it as its reference), at most 200 characters.
std::string ListedFileName(const platform::FilePath &path);
// Whether an explosion can record the document's file name whole; when it cannot, the user is told
// which file and why (a name cut short names another file or none) and the answer is false.
bool CheckListedFileName(const platform::FilePath &path);
