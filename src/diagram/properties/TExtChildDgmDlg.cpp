/*
 * Lets the user pick a diagram in another open document and leaves the choice in the New fields.
 * Init stores the filter and the old names, lists the documents and sets fTarget; fillDiagrams
 * then lists the titles of fTarget. A row in DocListBox is an index into listedDocuments, so both
 * must come from the same filter and order. On OK the target's file name is checked first, and
 * OKBtnClick then fills the New fields before the dialog accepts.
 */
#include "diagram/properties/TExtChildDgmDlg.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/services/AppHooks.h"
#include "app/services/NotAvailable.h"
#include "diagram/properties/PropertyDialogParts.h"
#include "diagram/model/TMultiDoc.h"
#include "runtime/records/CodeTables.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/dialogs/DialogButtons.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char *const kNoDiagram = "<<None>>";
// Any diagram document.
const char *const kAnyDiagramType = "DGMS";
const char *const kDataFlowType = "MDFD";
// The explosion kind stored for a requested type other than kDataFlowType, even when no document
// is chosen.
constexpr std::int16_t kOtherDocumentExplosion = 11;

template <typename Control>
Control *named(const char *name)
{
    auto *control = new Control;
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// What an explosion records of a document's file name, in bytes.
constexpr std::size_t kExplosionFileNameLimit = 200;

} // namespace

bool CheckListedFileName(const platform::FilePath &path)
{
    // An empty result means the name does not fit the limit, and the answer is then false after
    // the message.
    const std::optional<std::string> recorded = path.fileName().recorded(kExplosionFileNameLimit);
    if (recorded)
        return true;
    CustomMessage = "NAME TOO LONG" + MessageSeparator + "A link to another document records its file name in at most "
                    + std::to_string(kExplosionFileNameLimit)
                    + " bytes (each letter beyond Windows-1252 takes several), and the name of\r\r" + path.inMessage()
                    + "\r\rdoes not fit. Nothing was changed: give the document a shorter name to link to it.";
    // LastError is set just for ShowLastError to display CustomMessage, and goes back to 0 so that
    // the refusal does not linger as a pending error.
    LastError = kCustomMessage;
    ShowLastError();
    LastError = 0;
    return false;
}

std::string ListedFileName(const platform::FilePath &path)
{
    const platform::FilePath fileName = path.fileName();
    // A name without a recorded form is listed in its message form. Whatever the form, a 230-byte
    // name is cut to its first 200 bytes here, which is why OK runs CheckListedFileName before it
    // stores a name.
    std::string name = fileName.recorded().value_or(fileName.inMessage());
    if (name.size() > kExplosionFileNameLimit)
        name.resize(kExplosionFileNameLimit);
    return name;
}

TExtChildDgmDlg::TExtChildDgmDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ExtChildDgmDlg"));
    setWindowTitle(QStringLiteral("External Child Diagram"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Document:")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Diagram:")), 0, 1);
    grid->addWidget(DocListBox = named<QListWidget>("DocListBox"), 1, 0);
    grid->addWidget(DgmListBox = named<QListWidget>("DgmListBox"), 1, 1);
    DocListBox->setMinimumWidth(220);
    DgmListBox->setMinimumWidth(220);
    grid->addWidget(OldFilename = named<QLabel>("OldFilename"), 2, 0);
    grid->addWidget(OldDiagramTitle = named<QLabel>("OldDiagramTitle"), 2, 1);
    layout->addLayout(grid);
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
    QHBoxLayout *row = AddOkCancelButtonRow(*this, *layout, ok, cancel);
    OpenDocBtn = MakeNamedControl<QPushButton>("OpenDocBtn", QStringLiteral("Open Document"));
    // A push button in a QDialog is auto default unless told otherwise; this keeps Return from
    // opening a document.
    OpenDocBtn->setAutoDefault(false);
    row->insertWidget(0, OpenDocBtn);
    connect(ok, &QPushButton::clicked, this, [this] {
        // A document whose name the explosion cannot hold keeps the dialog open, nothing changed.
        if (fTarget && !CheckListedFileName(fTarget->fFilename))
            return;
        OKBtnClick();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(DocListBox, &QListWidget::itemClicked, this, &TExtChildDgmDlg::DocListBoxClick);
    connect(OpenDocBtn, &QPushButton::clicked, this, &TExtChildDgmDlg::OpenDocBtnClick);
}

// Reads the application's list afresh on each call and keeps its order, leaving out fOwn and
// documents of another type. Without an App the result is empty.
std::vector<TMultiDoc *> TExtChildDgmDlg::listedDocuments() const
{
    std::vector<TMultiDoc *> documents;
    if (!App)
        return documents;
    for (TDocument *document : App->fDocumentList) {
        TMultiDoc *diagram = AsMultiDoc(document);
        if (!diagram || diagram == fOwn)
            continue;
        if (fFileType == kAnyDiagramType || diagram->itsFileType == fFileType)
            documents.push_back(diagram);
    }
    return documents;
}

void TExtChildDgmDlg::Init(const std::string &fileType, const TMultiDoc *own, const std::string &oldFileName,
                           const std::string &oldDiagramTitle)
{
    fFileType = fileType;
    fOwn = own;
    fOldFileName = oldFileName;
    fOldDiagramTitle = oldDiagramTitle;
    fTarget = nullptr;
    DocListBox->clear();
    for (TMultiDoc *document : listedDocuments()) {
        const std::string name = ListedFileName(document->fFilename);
        DocListBox->addItem(ToDisplay(name));
        // The first match wins: once fTarget is set, a later document with the same file name is
        // listed but not selected.
        if (!fTarget && !oldFileName.empty() && SameShortString(name, oldFileName, false)) {
            fTarget = document;
            DocListBox->setCurrentRow(DocListBox->count() - 1);
        }
    }
    // Must follow the loop, since it lists the diagrams of the fTarget found there.
    fillDiagrams(oldDiagramTitle);
    OldFilename->setText(ToDisplay(oldFileName));
    OldDiagramTitle->setText(ToDisplay(oldDiagramTitle));
}

// Row 0 is always "<<None>>", so a row above 0 means a real diagram. Untitled diagrams are
// skipped, and if two diagrams share the wanted title the later one ends up selected.
void TExtChildDgmDlg::fillDiagrams(const std::string &selectTitle)
{
    DgmListBox->clear();
    DgmListBox->addItem(QString::fromLatin1(kNoDiagram));
    DgmListBox->setCurrentRow(0);
    if (!fTarget)
        return;
    // NextUsedDiagram moves d on to the next used diagram and ends the loop by returning false.
    std::int16_t d = 0;
    while (fTarget->NextUsedDiagram(d)) {
        const DgmRec *record = fTarget->UsedDiagram(d);
        if (!record || record->DiagramTitle.empty())
            continue;
        DgmListBox->addItem(ToDisplay(record->DiagramTitle));
        if (!selectTitle.empty() && record->DiagramTitle == selectTitle)
            DgmListBox->setCurrentRow(DgmListBox->count() - 1);
    }
}

void TExtChildDgmDlg::DocListBoxClick()
{
    const int row = DocListBox->currentRow();
    const std::vector<TMultiDoc *> documents = listedDocuments();
    // A row outside the list gives no target, and fillDiagrams then shows "<<None>>" alone.
    fTarget = row >= 0 && row < static_cast<int>(documents.size()) ? documents[static_cast<std::size_t>(row)] : nullptr;
    fillDiagrams({});
}

void TExtChildDgmDlg::OpenDocBtnClick()
{
    if (!Hooks.OpenChild.Available()) {
        ReportNotAvailable("Open Document");
        return;
    }
    Hooks.OpenChild(false);
    // Starts over from the names first passed in, so a row the user clicked before opening the
    // document is no longer selected.
    Init(fFileType, fOwn, fOldFileName, fOldDiagramTitle);
}

void TExtChildDgmDlg::OKBtnClick()
{
    NewFileName = fTarget ? ListedFileName(fTarget->fFilename) : std::string();
    // Row 0 gives an empty key: the target is then the document without a particular diagram.
    NewKey = fTarget && DgmListBox->currentRow() > 0 ? FromDisplay(DgmListBox->currentItem()->text()) : std::string();
    NewFileType = fTarget ? fTarget->itsFileType : std::string();
    // For a data flow caller the kind follows the target's type and is 0 without a target; for the
    // other callers it is 11 in both cases.
    if (fFileType == kDataFlowType)
        NewExplosionKind = fTarget ? DiagramKindOfType(fTarget->itsFileType) : 0;
    else
        NewExplosionKind = kOtherDocumentExplosion;
}
