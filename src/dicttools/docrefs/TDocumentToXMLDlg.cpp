/*
 * Asks which file a document's XML is written to, taking the starting values from the global
 * options and storing the answers there on OK. AskDocumentToXMLFile drives it: it creates the
 * dialog, fills it through Init, runs it modally and returns what the path field holds. The path
 * field is the result itself, so both a cancelled dialog and a refused document end in an empty
 * path. XMLRepeatPending and LastDialogFolder outlive the dialog and carry a repeated run from one
 * document to the next.
 */
#include "dicttools/docrefs/TDocumentToXMLDlg.h"

#include "app/core/TDocument.h"
#include "app/documents/DocumentSlots.h"
#include "app/options/AppOptions.h"
#include "dicttools/docrefs/DocRefTypes.h"
#include "runtime/files/Folders.h"
#include "runtime/dialogs/DialogForm.h"
#include "runtime/dialogs/FilePickers.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

TDocumentToXMLDlg::TDocumentToXMLDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DocumentToXMLDlg"));
    setWindowTitle(QStringLiteral("Document To XML"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Document Path:"), this));
    auto *pathRow = new QHBoxLayout;
    FolderPathEdit = new QLineEdit(this);
    FolderPathEdit->setObjectName(QStringLiteral("FolderPathEdit"));
    FolderPathEdit->setMinimumWidth(420);
    pathRow->addWidget(FolderPathEdit, 1);
    PickFolderBtn = new QPushButton(QStringLiteral("Pick Folder"), this);
    PickFolderBtn->setObjectName(QStringLiteral("PickFolderBtn"));
    // Push buttons in a dialog become the default while they have the focus; with that switched
    // off, Enter still means OK here.
    PickFolderBtn->setAutoDefault(false);
    pathRow->addWidget(PickFolderBtn);
    layout->addLayout(pathRow);
    // Both radio buttons have the dialog as parent, which makes them exclusive without a button
    // group.
    QuorvaneRadio = new QRadioButton(QStringLiteral("Quorvane (allow deprecated features)"), this);
    QuorvaneRadio->setObjectName(QStringLiteral("QuorvaneRadio"));
    VessamorRadio = new QRadioButton(QStringLiteral("Vessamor"), this);
    VessamorRadio->setObjectName(QStringLiteral("VessamorRadio"));
    layout->addWidget(QuorvaneRadio);
    layout->addWidget(VessamorRadio);
    RepeatCheckBox = new QCheckBox(QStringLiteral("Repeat To List All Open Documents To XML"), this);
    RepeatCheckBox->setObjectName(QStringLiteral("RepeatCheckBox"));
    SameFolderCheckBox = new QCheckBox(QStringLiteral("List To Same Folder"), this);
    SameFolderCheckBox->setObjectName(QStringLiteral("SameFolderCheckBox"));
    layout->addWidget(RepeatCheckBox);
    layout->addWidget(SameFolderCheckBox);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    connect(PickFolderBtn, &QPushButton::clicked, this, &TDocumentToXMLDlg::PickFolderBtnClick);
    connect(OKBtn, &QPushButton::clicked, this, &TDocumentToXMLDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TDocumentToXMLDlg::CancelBtnClick);
}

// Has to run before the dialog is shown; the document is only pointed to, not owned, and must
// outlive the dialog.
void TDocumentToXMLDlg::Init(TDocument &aDoc, const platform::FilePath &fileName)
{
    fDoc = &aDoc;
    const AppOptionsRecType &o = Options();
    platform::FilePath path = fileName;
    (o.DocumentToXMLHalvex ? VessamorRadio : QuorvaneRadio)->setChecked(true);
    RepeatCheckBox->setChecked(o.ListOpenDocsToXML);
    SameFolderCheckBox->setChecked(o.ListDocsToSameFolder);
    // In a repeated run the two choices are already made. The hidden boxes keep the values set
    // above, so OKBtnClick stores them unchanged and the run stays pending.
    if (XMLRepeatPending) {
        RepeatCheckBox->hide();
        SameFolderCheckBox->hide();
        // Only the folder changes: a proposed D:\Docs\Orders.XML becomes E:\Out\Orders.XML when
        // the last folder was E:\Out.
        if (o.ListDocsToSameFolder)
            path = LastDialogFolder / fileName.fileName();
    }
    FolderPathEdit->setText(path.toQString());
}

platform::FilePath TDocumentToXMLDlg::Path() const
{
    // A path, not a text: the file is written under the name the field shows.
    return platform::FilePath::fromQString(FolderPathEdit->text());
}

// Swaps the folder and keeps the file name typed in the field: C:\A\X.XML with C:\B chosen gives
// C:\B\X.XML.
void TDocumentToXMLDlg::PickFolderBtnClick()
{
    const platform::FilePath path = Path();
    const platform::FilePath folder = SelectFolder(FolderOfPath(path), false);
    FolderPathEdit->setText((folder / path.fileName()).toQString());
}

// Stores the choices first, because the steps below read them back from the options and not from
// the controls.
void TDocumentToXMLDlg::OKBtnClick()
{
    AppOptionsRecType &o = Options();
    o.DocumentToXMLHalvex = VessamorRadio->isChecked();
    o.ListOpenDocsToXML = RepeatCheckBox->isChecked();
    o.ListDocsToSameFolder = SameFolderCheckBox->isChecked();
    if (fDoc) {
        if (o.DocumentToXMLHalvex) {
            // The check runs first and fDeprecated is read as its outcome. A document that has the
            // flag set is refused by emptying the field: the dialog still closes as accepted, but
            // Path() is empty.
            fDoc->CheckDeprecatedFeatures();
            if (fDoc->fDeprecated)
                FolderPathEdit->clear();
        } else {
            // This edition allows deprecated features, so the flag is set without any check.
            fDoc->fDeprecated = true;
        }
    }
    XMLRepeatPending = o.ListOpenDocsToXML;
    // Read after the possible clearing above, so a refused document leaves LastDialogFolder as it
    // was.
    const platform::FilePath path = Path();
    if (!path.empty())
        LastDialogFolder = FolderOfPath(path);
    accept();
}

void TDocumentToXMLDlg::CancelBtnClick()
{
    // Emptied as well as rejected, so that Path() agrees with the dialog's result.
    FolderPathEdit->clear();
    reject();
}

platform::FilePath AskDocumentToXMLFile(TDocument &document, const platform::FilePath &proposedName)
{
    TDocumentToXMLDlg *dialog = nullptr;
    // CreateDialogForm sets the pointer and the owner deletes the dialog on either return; the
    // path is returned by value and survives it.
    std::unique_ptr<TDocumentToXMLDlg> owner(CreateDialogForm(dialog));
    dialog->Init(document, proposedName);
    if (dialog->exec() != QDialog::Accepted)
        return {};
    return dialog->Path();
}
