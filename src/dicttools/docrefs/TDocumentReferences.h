#pragma once

#include <QDialog>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dicttools/docrefs/DocRefTypes.h"
#include "platform/FilePath.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class TDictDoc;
class TDocumentReferences;

// The list of referenced documents, one 12-pixel row per reference, drawn as an image inside the
// dialog's scroll box.
class DocRefListImage : public QWidget {
    Q_OBJECT
public:
    explicit DocRefListImage(TDocumentReferences &dialog, QWidget *parent = nullptr);
    static constexpr int kRowHeight = 12;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    TDocumentReferences &fDialog;
};

// "Document References": the documents a dictionary's or requirement document's entries refer to.
// Every change goes into the document at once; there is nothing to cancel.
class TDocumentReferences : public QDialog {
    Q_OBJECT
public:
    explicit TDocumentReferences(QWidget *parent = nullptr);

    void Init(TDictDoc &document);

    // Handlers, as the controls call them.
    void NewBtnClick();
    void DeleteBtnClick();
    void OKBtnClick();
    void PickDocBtnClick();
    void PickFilesBtnClick();
    // A click on the list at `y` pixels from its top.
    void ImageMouseDown(int y, Qt::KeyboardModifiers modifiers);
    // The same for a reference number (1 for the first row).
    void ClickRow(int row, Qt::KeyboardModifiers modifiers);
    void TypeRadioButtonClick();

    // Commits the edit field: renames the current reference or adds a new one.
    void StoreEditedReference();
    // Adds a file by its path; an undecided type is designated code or browse, or asked for.
    void AddReferenceForFile(const platform::FilePath &path, bool designateCode, bool designateBrowse);
    // Checks the type button of a code (none for an unknown code).
    void CheckTypeButton(const std::string &code);

    bool Selected(int number) const;
    int SelectedCount() const;
    int ReferenceCount() const;
    bool ForceTeamSave() const { return fForceTeamSave; }
    TDictDoc *Document() const { return fDocument; }

    // Asked for the type of a file its extension does not tell ("CODE", "BROW" or empty); the
    // "Select Document Type" dialog unless a test answers.
    std::function<std::string(const std::string &fileName)> AskFileType;
    // The "Pick Files" dialog: false on Cancel, else the checked paths and the designation.
    std::function<bool(TDictDoc &, std::vector<platform::FilePath> &paths, bool &asCode, bool &asBrowse)> PickFiles;

    std::int32_t DocID = 0;
    std::string FileName;
    std::string FileType = "MDFD";

    QScrollArea *ScrollBox = nullptr;
    DocRefListImage *Image = nullptr;
    QLabel *DocumentsLabel = nullptr;
    QLineEdit *FileNameEdit = nullptr;
    std::array<QRadioButton *, kDocRefTypeButtonCount> TypeButtons{};
    QPushButton *NewBtn = nullptr;
    QPushButton *DeleteBtn = nullptr;
    QPushButton *PickDocBtn = nullptr;
    QPushButton *PickFilesBtn = nullptr;
    QPushButton *OKBtn = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ApplyTypeFromButtons();
    void ShowCurrent();
    void ClearCurrent();
    void Redraw();
    std::string CheckedType() const;
    void CarryModelKindChange(const std::string &oldType, const std::string &newType);

    TDictDoc *fDocument = nullptr;
    // One flag per reference number; index 0 is unused.
    std::vector<bool> DocIDs = std::vector<bool>(10001, false);
    QButtonGroup *fTypeGroup = nullptr;
    bool fEnableMultipleSelectionChange = true;
    bool fForceTeamSave = false;
};

// The dialog on the document, modally; true when the document is to be saved afterwards (a
// reference of a team document was deleted for all stations).
bool ShowDocumentReferences(TDictDoc &document);
