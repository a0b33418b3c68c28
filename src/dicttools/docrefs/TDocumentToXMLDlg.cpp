#include "dicttools/docrefs/TDocumentToXMLDlg.h"

#include "app/core/TDocument.h"
#include "app/documents/DocumentSlots.h"
#include "app/options/AppOptions.h"
#include "dicttools/docrefs/DocRefTypes.h"
#include "platform/FileNameText.h"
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

namespace {

std::string joinFolder(const std::string &folder, const std::string &name)
{
    if (folder.empty())
        return name;
    const char last = folder.back();
    return last == '/' || last == '\\' ? folder + name : folder + "/" + name;
}

} // namespace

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
    PickFolderBtn->setAutoDefault(false);
    pathRow->addWidget(PickFolderBtn);
    layout->addLayout(pathRow);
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

void TDocumentToXMLDlg::Init(TDocument &aDoc, const std::string &fileName)
{
    fDoc = &aDoc;
    const AppOptionsRecType &o = Options();
    std::string path = fileName;
    (o.DocumentToXMLHalvex ? VessamorRadio : QuorvaneRadio)->setChecked(true);
    RepeatCheckBox->setChecked(o.ListOpenDocsToXML);
    SameFolderCheckBox->setChecked(o.ListDocsToSameFolder);
    if (XMLRepeatPending) {
        RepeatCheckBox->hide();
        SameFolderCheckBox->hide();
        if (o.ListDocsToSameFolder)
            path = joinFolder(LastDialogFolder, FileNamePart(fileName));
    }
    FolderPathEdit->setText(platform::fileNameToQString(path));
}

std::string TDocumentToXMLDlg::Path() const
{
    // A path, not a text: the file is written under the name the field shows.
    return platform::fileNameFromQString(FolderPathEdit->text());
}

void TDocumentToXMLDlg::PickFolderBtnClick()
{
    const std::string path = Path();
    const std::string folder = SelectFolder(FolderOfPath(path), false);
    FolderPathEdit->setText(platform::fileNameToQString(joinFolder(folder, FileNamePart(path))));
}

void TDocumentToXMLDlg::OKBtnClick()
{
    AppOptionsRecType &o = Options();
    o.DocumentToXMLHalvex = VessamorRadio->isChecked();
    o.ListOpenDocsToXML = RepeatCheckBox->isChecked();
    o.ListDocsToSameFolder = SameFolderCheckBox->isChecked();
    if (fDoc) {
        if (o.DocumentToXMLHalvex) {
            fDoc->CheckDeprecatedFeatures();
            if (fDoc->fDeprecated)
                FolderPathEdit->clear();
        } else {
            fDoc->fDeprecated = true;
        }
    }
    XMLRepeatPending = o.ListOpenDocsToXML;
    const std::string path = Path();
    if (!path.empty())
        LastDialogFolder = FolderOfPath(path);
    accept();
}

void TDocumentToXMLDlg::CancelBtnClick()
{
    FolderPathEdit->clear();
    reject();
}

std::string AskDocumentToXMLFile(TDocument &document, const std::string &proposedName)
{
    TDocumentToXMLDlg *dialog = nullptr;
    std::unique_ptr<TDocumentToXMLDlg> owner(CreateDialogForm(dialog));
    dialog->Init(document, proposedName);
    if (dialog->exec() != QDialog::Accepted)
        return {};
    return dialog->Path();
}
