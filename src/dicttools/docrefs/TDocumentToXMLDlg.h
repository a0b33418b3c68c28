#pragma once

#include "platform/FilePath.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TDocument;

// "Document To XML": confirms or changes the XML file a document is written to, chooses the
// edition it is written for, and can go on to every other open document. An empty path when the
// dialog closes means: write nothing.
class TDocumentToXMLDlg : public QDialog {
    Q_OBJECT
public:
    explicit TDocumentToXMLDlg(QWidget *parent = nullptr);

    void Init(TDocument &aDoc, const platform::FilePath &fileName);
    void PickFolderBtnClick();
    void OKBtnClick();
    void CancelBtnClick();
    // The file the path field names.
    platform::FilePath Path() const;

    QLineEdit *FolderPathEdit = nullptr;
    QPushButton *PickFolderBtn = nullptr;
    QRadioButton *QuorvaneRadio = nullptr;
    QRadioButton *VessamorRadio = nullptr;
    QCheckBox *RepeatCheckBox = nullptr;
    QCheckBox *SameFolderCheckBox = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

private:
    TDocument *fDoc = nullptr;
};

// Shows the dialog on the document with the proposed file; the file to write, empty when nothing
// is to be written.
platform::FilePath AskDocumentToXMLFile(TDocument &document, const platform::FilePath &proposedName);
