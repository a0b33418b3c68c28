#pragma once

#include "app/core/SharedTextWindow.h"

#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;
class QLabel;
class QPushButton;
class TMultiDoc;

// The "Diagram Import" dialog: four caution lines and the six options of the import, stored as
// the document's settings. OK writes the check boxes back into the document; Cancel writes
// nothing.
class TDiagramImport : public QDialog {
    Q_OBJECT
public:
    explicit TDiagramImport(TMultiDoc &document, QWidget *parent = nullptr);

    // Sets each check box from its document setting.
    void FormShow();
    // Writes the check boxes back into the document's settings.
    void OKBtnClick();

    QCheckBox *FormatOnlyCheckBox = nullptr;
    QCheckBox *AbortFirstErrorCheckBox = nullptr;
    QCheckBox *ReplaceDuplicateDgmCheckBox = nullptr;
    QCheckBox *ReplaceDuplicateIconsCheckBox = nullptr;
    QCheckBox *ImportFromDiskCheckBox = nullptr;
    QCheckBox *ErrorsToDiskCheckBox = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

private:
    TMultiDoc &fMultiDoc;
};

// Shows the dialog modally on the document; true when the user chose OK. Tests and batch runs put
// a runner of their own in its place (an empty runner restores the dialog).
bool RunDiagramImportDialog(TMultiDoc &document);
using DiagramImportDialogRunner = std::function<bool(TMultiDoc &document)>;
DiagramImportDialogRunner SetDiagramImportDialogRunner(DiagramImportDialogRunner runner);
