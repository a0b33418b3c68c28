#pragma once

#include "scripting/scrapbook/ProjectScrapbook.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;

// "Scrapbook Parameters": edits one item of the scrapbook. The window hands it the item and the
// scrapbook as it was read; OK is refused while the title is "Untitled" or another item's.
class TPictureParmsDlg : public QDialog {
    Q_OBJECT
public:
    TPictureParmsDlg(const ScrapbookContents &contents, int index, const ScrapbookItem &item,
                     QWidget *parent = nullptr);

    // The item as the dialog left it after OK.
    const ScrapbookItem &Item() const { return fItem; }

    void TypeComboBoxChange();
    void FillDiagramList();
    void SelectFileBtnClick();
    void accept() override;
    // The comments' context menu: the edit commands and "Paste Template", enabled as they apply.
    QMenu *MakeCommentsMenu();

    QLineEdit *TitleEdit = nullptr;
    QComboBox *TypeComboBox = nullptr;
    QLabel *FileNameLabel = nullptr;
    QLineEdit *FileNameEdit = nullptr;
    QPushButton *SelectFileBtn = nullptr;
    QLabel *DiagramLabel = nullptr;
    QComboBox *DiagramComboBox = nullptr;
    QPlainTextEdit *CommentsMemo = nullptr;

private:
    const ScrapbookContents &fContents;
    int fIndex;
    std::string fLeadingSpaces;
    ScrapbookItem fItem;
};

// The names of the diagrams in use of a model file, in diagram order, then its state tables; empty
// when the file does not open.
std::vector<std::string> ScrapbookModelDiagramNames(const platform::FilePath &modelPath);

// Chooses the stored form of a picked file: its bare name when it lies in the Simulation folder,
// the Scrapbook folder or the project folder (where bare names are looked for), else the full path;
// as the item records it (text, a letter beyond Windows-1252 as its reference).
std::string ScrapbookStoredFileName(const platform::FilePath &path);
