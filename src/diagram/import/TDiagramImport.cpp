/*
 * Builds the import options dialog and the function that runs it. Options travel through the
 * document: the constructor fills the check boxes from its settings, OK copies them back, and the
 * caller learns only whether the user accepted. RunDiagramImportDialog first looks in a
 * replaceable runner slot and creates the dialog only when that slot is empty.
 */
#include "diagram/import/TDiagramImport.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/services/AppHooks.h"
#include "app/core/TCodeDoc.h"
#include "diagram/model/TMultiDoc.h"
#include "platform/CodePage.h"
#include "runtime/files/FileBytes.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Returns a reference to the one static runner, so the setter and RunDiagramImportDialog work on
// the same object. It starts empty and is constructed on first use, which makes it usable even
// during static initialisation.
DiagramImportDialogRunner &runnerSlot()
{
    static DiagramImportDialogRunner runner;
    return runner;
}

// The parent owns the box, so the returned pointer stays valid only as long as the dialog. The
// object name lets the box be found with findChild.
QCheckBox *addCheckBox(QVBoxLayout *layout, QWidget *parent, const char *name, const char *caption)
{
    auto *box = new QCheckBox(QString::fromLatin1(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    layout->addWidget(box);
    return box;
}

} // namespace

TDiagramImport::TDiagramImport(TMultiDoc &document, QWidget *parent) : QDialog(parent), fMultiDoc(document)
{
    setObjectName(QStringLiteral("DiagramImport"));
    setWindowTitle(QStringLiteral("Diagram Import"));
    auto *layout = new QVBoxLayout(this);
    for (const char *line :
         {"Caution! This command is not intended to be used as a",
          "human interface.  Input data is assumed to be correct.",
          "While syntax checking is done before importing, semantic", "errors can lead to unpredictable results."})
        layout->addWidget(new QLabel(QString::fromLatin1(line), this));
    FormatOnlyCheckBox = addCheckBox(layout, this, "FormatOnlyCheckBox", "Check Format/No Import");
    AbortFirstErrorCheckBox = addCheckBox(layout, this, "AbortFirstErrorCheckBox", "Abort On First Error");
    ReplaceDuplicateDgmCheckBox = addCheckBox(layout, this, "ReplaceDuplicateDgmCheckBox",
                                              "Replace Duplicate Diagrams");
    ReplaceDuplicateIconsCheckBox = addCheckBox(layout, this, "ReplaceDuplicateIconsCheckBox",
                                                "Replace Duplicate Icons");
    ImportFromDiskCheckBox = addCheckBox(layout, this, "ImportFromDiskCheckBox", "Import From Disk");
    ErrorsToDiskCheckBox = addCheckBox(layout, this, "ErrorsToDiskCheckBox", "Errors To Disk");
    auto *buttons = new QHBoxLayout;
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    // The settings are stored before accept() ends exec(), so a caller that sees Accepted already
    // finds the new options in the document.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        OKBtnClick();
        accept();
    });
    // Escape also ends in reject(), so it leaves the settings untouched just as Cancel does.
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Must come after all six boxes exist, since it dereferences each of them.
    FormShow();
}

void TDiagramImport::FormShow()
{
    FormatOnlyCheckBox->setChecked(fMultiDoc.DiagramImportCheckFormatOnly);
    AbortFirstErrorCheckBox->setChecked(fMultiDoc.DiagramImportAbortFirstError);
    ReplaceDuplicateDgmCheckBox->setChecked(fMultiDoc.DiagramImportUpdateDuplicates);
    ImportFromDiskCheckBox->setChecked(fMultiDoc.DiagramImportFromDisk);
    ErrorsToDiskCheckBox->setChecked(fMultiDoc.DiagramImportErrorsToDisk);
    ReplaceDuplicateIconsCheckBox->setChecked(fMultiDoc.DiagramImportReplaceDuplicateIcons);
}

// Mirrors FormShow; a new option needs a line in both, or its box loses the stored value or the
// user's choice.
void TDiagramImport::OKBtnClick()
{
    fMultiDoc.DiagramImportCheckFormatOnly = FormatOnlyCheckBox->isChecked();
    fMultiDoc.DiagramImportAbortFirstError = AbortFirstErrorCheckBox->isChecked();
    fMultiDoc.DiagramImportUpdateDuplicates = ReplaceDuplicateDgmCheckBox->isChecked();
    fMultiDoc.DiagramImportFromDisk = ImportFromDiskCheckBox->isChecked();
    fMultiDoc.DiagramImportErrorsToDisk = ErrorsToDiskCheckBox->isChecked();
    fMultiDoc.DiagramImportReplaceDuplicateIcons = ReplaceDuplicateIconsCheckBox->isChecked();
}

bool RunDiagramImportDialog(TMultiDoc &document)
{
    // The runner's answer stands for OK or Cancel, and no check box is copied here, so a runner
    // that wants other options must set them in the document itself.
    if (runnerSlot())
        return runnerSlot()(document);
    TDiagramImport dialog(document);
    return dialog.exec() == QDialog::Accepted;
}

DiagramImportDialogRunner SetDiagramImportDialogRunner(DiagramImportDialogRunner runner)
{
    // The old runner is moved out before the slot is overwritten, so callers can restore it: with
    // A installed, setting B returns A, and passing A back returns B.
    DiagramImportDialogRunner previous = std::move(runnerSlot());
    runnerSlot() = std::move(runner);
    return previous;
}
