/*
 * Edits a path's displayed name and what it explodes to: a file with a section, or a diagram in an
 * open document. The constructor builds and connects the controls, then calls FormCreate, which
 * copies the path's values into the command's Before and After and selects the matching rows. The
 * lists feed each other: the document row sets fTargetDoc, which fills the diagrams, and the
 * diagram row fills the objects. On OK the file name is checked first; OKBtnClick then puts the
 * choice into After and writes it to the path itself.
 */
#include "diagram/properties/TPathAttributes.h"
#include "platform/FilePath.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/options/AppOptions.h"
#include "app/services/AppHooks.h"
#include "diagram/commands/TAttrCmd.h"
#include "diagram/properties/PropertyDialogParts.h"
#include "diagram/properties/TExtChildDgmDlg.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/services/DiagramModelServices.h"
#include "diagram/view/TMultiView.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/dialogs/FilePickers.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/common/TPath.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

// Text of row 0 in the diagram list and the object box; the code recognises that row by its index
// and not by this text.
const char *const kNoneRowText = "<<None>>";

namespace {

template <class Control>
Control *pathNamed(const char *name, const QString &caption)
{
    auto *control = new Control(caption);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// The node records its file in a 255-byte field, a letter beyond Windows-1252 as its reference. A
// name whose record is longer is refused whole, saying so: cut, it would name another file or none,
// and the explosion would hand that to the user's application.
bool explosionFileFits(const QString &shown)
{
    // The length is taken from the recorded form, in bytes, because the text shown on screen may
    // have fewer letters than its record has bytes.
    const std::string recorded = FromDisplay(shown);
    if (recorded.size() <= kShortStringMax)
        return true;
    CustomMessage = "FILE NAME TOO LONG" + MessageSeparator + "An explosion records its file in at most "
                    + std::to_string(kShortStringMax) + " bytes, and this name takes " + std::to_string(recorded.size())
                    + " (each letter beyond Windows-1252 takes several):\r\r" + recorded
                    + "\r\rNothing was changed.  Keep the file in the project folder and name it alone (Strip Path "
                      "When Picking Files), or give it a shorter path.";
    // Set only while the message is shown; left standing, it would look like an error of a later
    // operation.
    LastError = kCustomMessage;
    ShowLastError();
    LastError = 0;
    return false;
}

bool sameIgnoringCase(const std::string &a, const std::string &b)
{
    return QString::fromLatin1(a.c_str()).compare(QString::fromLatin1(b.c_str()), Qt::CaseInsensitive) == 0;
}

// With the length fixed at 4, the text comparison leaves just "0001" to "0009". FormCreate relies
// on this when it turns the last character into a radio button index.
bool isFileLinkType(const std::string &type)
{
    return type.size() == 4 && type >= "0001" && type <= "0009";
}

// The order is that of the application's document list, and DocListBox is filled in the same
// order, so a list row serves as an index here. Each caller fetches the list again instead of
// keeping pointers. The path's own document is not left out.
std::vector<TMultiDoc *> openDiagramDocuments()
{
    std::vector<TMultiDoc *> documents;
    if (App)
        for (TDocument *document : App->fDocumentList)
            if (TMultiDoc *diagram = AsMultiDoc(document))
                documents.push_back(diagram);
    return documents;
}

} // namespace

TPathAttributes::TPathAttributes(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PathAttributes"));
    setWindowTitle(QStringLiteral("Path Properties"));
    fCommand = CurrentAttrCmd;
    // A shape of another class leaves fPath null; FormCreate and OKBtnClick then return without
    // touching anything.
    fPath = fCommand ? dynamic_cast<TPath *>(fCommand->fShape) : nullptr;

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    EntryName = pathNamed<QLineEdit>("EntryName", QString());
    EntryName->setMaxLength(100);
    form->addRow(QStringLiteral("Name:"), EntryName);
    layout->addLayout(form);

    auto *explodes = new QGroupBox(QStringLiteral("Explodes To"));
    auto *radios = new QGridLayout(explodes);
    // The order matters: button i stands for link type i + 1, both in FormCreate and in
    // CheckedLinkType.
    const char *appNames[] = {"App1RadioButton", "App2RadioButton", "App3RadioButton", "App4RadioButton"};
    for (int i = 0; i < 4; ++i)
        radios->addWidget(AppRadioButtons[std::size_t(i)] = pathNamed<QRadioButton>(appNames[i], QString()), i, 0);
    radios->addWidget(TextReportRadioButton = pathNamed<QRadioButton>("TextReportRadioButton",
                                                                      QStringLiteral("Text/Report")),
                      0, 1);
    radios->addWidget(CodeBrowseRadioButton = pathNamed<QRadioButton>("CodeBrowseRadioButton",
                                                                      QStringLiteral("Code/Browse")),
                      1, 1);
    radios->addWidget(SpecRadioButton = pathNamed<QRadioButton>("SpecRadioButton", QStringLiteral("Specification")), 2,
                      1);
    radios->addWidget(HTMLRadioButton = pathNamed<QRadioButton>("HTMLRadioButton", QStringLiteral("HTML")), 3, 1);
    radios->addWidget(TestRadioButton = pathNamed<QRadioButton>("TestRadioButton", QStringLiteral("Test")), 4, 1);
    radios->addWidget(MyAppRadioButton = pathNamed<QRadioButton>("MyAppRadioButton",
                                                                 QStringLiteral("Diagram in Quorvane Document")),
                      4, 0);
    layout->addWidget(explodes);

    FileGroup = new QGroupBox(QStringLiteral("File && Section"));
    auto *file = new QFormLayout(FileGroup);
    file->addRow(QStringLiteral("File:"), DocumentNameEdit = pathNamed<QLineEdit>("DocumentNameEdit", QString()));
    file->addRow(QStringLiteral("Section:"), SectionEdit = pathNamed<QLineEdit>("SectionEdit", QString()));
    auto *pickRow = new QHBoxLayout;
    pickRow->addWidget(PickBtn = pathNamed<QPushButton>("PickBtn", QStringLiteral("Pick")));
    pickRow->addWidget(
        StripPathCheckBox = pathNamed<QCheckBox>("StripPathCheckBox", QStringLiteral("Strip Path When Picking Files")));
    file->addRow(pickRow);
    layout->addWidget(FileGroup);

    DocumentGroup = new QGroupBox(QStringLiteral("Document && Diagram"));
    auto *docs = new QGridLayout(DocumentGroup);
    docs->addWidget(DocListBox = new QListWidget, 0, 0);
    docs->addWidget(DgmListBox = new QListWidget, 0, 1);
    docs->addWidget(OldFilename = pathNamed<QLabel>("OldFilename", QString()), 1, 0);
    docs->addWidget(OldDiagramTitle = pathNamed<QLabel>("OldDiagramTitle", QString()), 1, 1);
    docs->addWidget(new QLabel(QStringLiteral("Object Name/ID:")), 2, 0);
    ObjectNameComboBox = new QComboBox;
    ObjectNameComboBox->setObjectName(QStringLiteral("ObjectNameComboBox"));
    docs->addWidget(ObjectNameComboBox, 2, 1);
    DocListBox->setObjectName(QStringLiteral("DocListBox"));
    DgmListBox->setObjectName(QStringLiteral("DgmListBox"));
    layout->addWidget(DocumentGroup);

    // Without a command there is nothing to apply, and the dialog gets no OK and Cancel row.
    if (fCommand) {
        QDialogButtonBox *buttons = AddPropertyButtons(this, layout, *fCommand);
        // With a direct connection to accept left in place, the dialog would close even when one
        // of the checks below returns early.
        disconnect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::accepted, this, [this] {
            // A document whose name the path cannot record keeps the dialog open, nothing changed.
            const std::vector<TMultiDoc *> documents = openDiagramDocuments();
            const int row = DocListBox->currentRow();
            if (MyAppRadioButton->isChecked() && row >= 0 && row < static_cast<int>(documents.size())
                && !CheckListedFileName(documents[std::size_t(row)]->fFilename))
                return;
            // The typed file name counts only for a file link; while a diagram is the target, the
            // hidden file box cannot block OK.
            if (!MyAppRadioButton->isChecked() && !explosionFileFits(DocumentNameEdit->text()))
                return;
            OKBtnClick();
            accept();
        });
    }
    // The signal is clicked, which setChecked does not send, so FormCreate can preset a radio
    // button without running ExplodeRadioClick. FormCreate therefore calls showGroups itself.
    for (QRadioButton *radio : AppRadioButtons)
        connect(radio, &QRadioButton::clicked, this, &TPathAttributes::ExplodeRadioClick);
    for (QRadioButton *radio : {TextReportRadioButton, CodeBrowseRadioButton, SpecRadioButton, HTMLRadioButton,
                                TestRadioButton, MyAppRadioButton})
        connect(radio, &QRadioButton::clicked, this, &TPathAttributes::ExplodeRadioClick);
    connect(DocListBox, &QListWidget::itemClicked, this, &TPathAttributes::DocListBoxClick);
    connect(DgmListBox, &QListWidget::itemClicked, this, &TPathAttributes::DgmListBoxClick);
    connect(PickBtn, &QPushButton::clicked, this, &TPathAttributes::PickBtnClick);
    // Comes last because it fills the controls made above.
    FormCreate();
}

// Turns the checked radio button into the link type stored with the path. The third application
// button has i = 2 and gives "0003". With the document button checked, the type is that of the
// target document, or fNewType where there is no target.
std::string TPathAttributes::CheckedLinkType() const
{
    for (int i = 0; i < 4; ++i)
        if (AppRadioButtons[std::size_t(i)]->isChecked())
            return "000" + std::to_string(i + 1);
    if (TextReportRadioButton->isChecked())
        return "0005";
    if (CodeBrowseRadioButton->isChecked())
        return "0006";
    if (SpecRadioButton->isChecked())
        return "0007";
    if (HTMLRadioButton->isChecked())
        return "0008";
    if (TestRadioButton->isChecked())
        return "0009";
    return fTargetDoc ? fTargetDoc->itsFileType : fNewType;
}

void TPathAttributes::showGroups()
{
    // The two groups exclude each other: exactly one is shown, depending on the document button.
    const bool document = MyAppRadioButton->isChecked();
    FileGroup->setVisible(!document);
    DocumentGroup->setVisible(document);
}

void TPathAttributes::FormCreate()
{
    if (!fCommand || !fPath)
        return;
    TAttrCmd &c = *fCommand;
    StripPathCheckBox->setChecked(Options().StripPath);
    // Before is filled from the path itself when the dialog opens, and OKBtnClick falls back on it
    // when no target document is known.
    c.Before.DisplayName = fPath->DisplayName();
    EntryName->setText(ToDisplay(c.Before.DisplayName));
    c.Before.Texts[2] = fPath->FileName();
    c.Before.Texts[3] = fPath->Key();
    c.Before.FileType = fPath->FileType();
    // The document button is the default for a type that is no file link. The radio buttons share
    // one parent, so checking a file button below unchecks it.
    MyAppRadioButton->setChecked(true);
    for (int i = 0; i < 4; ++i) {
        const std::string &name = Options().CustomApp[std::size_t(i)].Name;
        // An application slot without a name keeps its button, so the numbering of the four slots
        // does not shift.
        AppRadioButtons[std::size_t(i)]->setText(name.empty() ? QStringLiteral("Undefined in Preferences")
                                                              : ToDisplay(name));
    }
    const std::string &type = c.Before.FileType;
    if (isFileLinkType(type)) {
        // Type "0003" gives n = 3 and AppRadioButtons[2]; type "0007" gives n = 7 and
        // fileRadios[2], the Specification button. isFileLinkType has limited n to 1 through 9,
        // which keeps both indexes in range.
        const int n = type[3] - '0';
        QRadioButton *fileRadios[] = {TextReportRadioButton, CodeBrowseRadioButton, SpecRadioButton, HTMLRadioButton,
                                      TestRadioButton};
        (n <= 4 ? AppRadioButtons[std::size_t(n - 1)] : fileRadios[n - 5])->setChecked(true);
        DocumentNameEdit->setText(ToDisplay(c.Before.Texts[2]));
        SectionEdit->setText(ToDisplay(c.Before.Texts[3]));
    }
    showGroups();
    // After starts equal to Before, so values the user leaves alone carry over.
    c.After.DisplayName = c.Before.DisplayName;
    c.After.Texts = c.Before.Texts;
    c.After.FileType = c.Before.FileType;
    fNewFileName = c.Before.Texts[2];
    fNewKey = c.Before.Texts[3];
    fNewType = c.Before.FileType;

    DocListBox->clear();
    fTargetDoc = nullptr;
    for (TMultiDoc *document : openDiagramDocuments()) {
        const std::string name = ListedFileName(document->fFilename);
        DocListBox->addItem(ToDisplay(name));
        // The old target is selected only when both name and type match and the link is no file
        // link. The loop does not stop at a match, so of two such documents the later one is
        // taken.
        if (!isFileLinkType(type) && sameIgnoringCase(name, fNewFileName) && document->itsFileType == type) {
            fTargetDoc = document;
            DocListBox->setCurrentRow(DocListBox->count() - 1);
        }
    }
    OldFilename->setText(ToDisplay(c.Before.Texts[2]));
    const std::string &key = c.Before.Texts[3];
    // A key holds a diagram title and, after a bar, an object. "Main|Pump" has its bar at 4 and
    // splits into "Main" and "Pump"; without a bar the whole key is the title and the object is
    // empty.
    const std::size_t bar = key.find('|');
    const std::string title = key.substr(0, bar);
    OldDiagramTitle->setText(ToDisplay(title));
    // The diagrams come before the objects, because fillObjects reads the row that fillDiagrams
    // selects.
    fillDiagrams(title);
    fillObjects(bar == std::string::npos ? std::string() : key.substr(bar + 1));
}

// Lists the titled diagrams of fTargetDoc and then its named state tables, below a "<<None>>" row
// that stays selected unless selectTitle is found. Without a target document, "<<None>>" is the
// only row.
void TPathAttributes::fillDiagrams(const std::string &selectTitle)
{
    DgmListBox->clear();
    DgmListBox->addItem(QString::fromLatin1(kNoneRowText));
    DgmListBox->setCurrentRow(0);
    if (!fTargetDoc)
        return;
    std::int16_t d = 0;
    while (fTargetDoc->NextUsedDiagram(d)) {
        const std::string &title = fTargetDoc->UsedDiagram(d)->DiagramTitle;
        if (title.empty())
            continue;
        DgmListBox->addItem(ToDisplay(title));
        if (title == selectTitle)
            DgmListBox->setCurrentRow(DgmListBox->count() - 1);
    }
    // State tables are numbered from 1 and share the list with the diagrams. If a table bears the
    // same name as a diagram, the table's row is selected, as it is added later.
    if (StateTableNames *tables = fTargetDoc->StateTables())
        for (std::int16_t t = 1; t <= tables->StateTableCount(); ++t)
            if (tables->StateTableUsed(t) && !tables->StateTableName(t).empty()) {
                DgmListBox->addItem(ToDisplay(tables->StateTableName(t)));
                if (tables->StateTableName(t) == selectTitle)
                    DgmListBox->setCurrentRow(DgmListBox->count() - 1);
            }
    // The key follows the row now selected and holds only the title; OKBtnClick adds the object
    // part.
    fNewKey = DgmListBox->currentRow() > 0 ? FromDisplay(DgmListBox->currentItem()->text()) : std::string();
}

// Offers the objects of the selected diagram. The box stays disabled, with "<<None>>" alone, until
// a document and a diagram or table are chosen.
void TPathAttributes::fillObjects(const std::string &selectObject)
{
    ObjectNameComboBox->clear();
    ObjectNameComboBox->addItem(QString::fromLatin1(kNoneRowText));
    ObjectNameComboBox->setEnabled(false);
    if (!fTargetDoc || DgmListBox->currentRow() <= 0)
        return;
    std::int16_t diagram = 0, table = 0;
    fTargetDoc->FindDiagramOrTableByName(FromDisplay(DgmListBox->currentItem()->text()), diagram, table);
    const DgmRec *record = fTargetDoc->UsedDiagram(diagram);
    // A selection without a record or shape list still enables the box, but it then offers
    // "<<None>>" alone.
    if (record && record->ShapeList) {
        // The set sorts the entry names and drops repeats, while the identifiers keep the order of
        // the shapes. Two shapes named "Pump" with identifiers 4 and 9 give "Pump", "ID=4" and
        // "ID=9", so each can still be told apart.
        std::set<std::string> names;
        std::vector<std::int16_t> ids;
        for (const std::unique_ptr<TDgmShape> &shape : record->ShapeList->Shapes()) {
            if (shape->Typ != kCaptionType && shape->Typ != kTextType && !shape->EntryName().empty())
                names.insert(shape->EntryName());
            // Outside the condition on purpose of the list: captions, texts and unnamed shapes can
            // be chosen by identifier too.
            ids.push_back(shape->fIdentifier);
        }
        for (const std::string &name : names)
            ObjectNameComboBox->addItem(ToDisplay(name));
        for (std::int16_t id : ids)
            ObjectNameComboBox->addItem(QStringLiteral("ID=%1").arg(id));
    }
    ObjectNameComboBox->setEnabled(true);
    // findText returns -1 for an object that is not in the box, and the selection then falls back
    // to "<<None>>".
    const int found = ObjectNameComboBox->findText(ToDisplay(selectObject));
    ObjectNameComboBox->setCurrentIndex(found > 0 ? found : 0);
}

void TPathAttributes::DocListBoxClick()
{
    const int row = DocListBox->currentRow();
    const std::vector<TMultiDoc *> documents = openDiagramDocuments();
    fTargetDoc = row >= 0 && row < static_cast<int>(documents.size()) ? documents[std::size_t(row)] : nullptr;
    // If the row matches no document, the file name and type of the earlier choice are kept.
    if (fTargetDoc) {
        fNewFileName = ListedFileName(fTargetDoc->fFilename);
        fNewType = fTargetDoc->itsFileType;
    }
    // Titles and objects belong to one document, so both are filled anew with nothing preselected.
    fillDiagrams({});
    fillObjects({});
}

void TPathAttributes::DgmListBoxClick()
{
    fNewKey = DgmListBox->currentRow() > 0 ? FromDisplay(DgmListBox->currentItem()->text()) : std::string();
    // Object names belong to the diagram, so a choice made under another diagram is dropped.
    fillObjects({});
}

void TPathAttributes::ExplodeRadioClick()
{
    showGroups();
    if (MyAppRadioButton->isChecked())
        OldFilename->clear();
}

void TPathAttributes::PickBtnClick()
{
    const AppOptionsRecType &options = Options();
    // Filters are pairs of caption and patterns divided by bars. An application named "Notes" with
    // the filter "*.nts" gives "Notes (*.nts)|*.nts|All Files (*.*)|*.*". Code/Browse has no
    // branch of its own and keeps this default.
    std::string filter = "All Files (*.*)|*.*";
    for (int i = 0; i < 4; ++i)
        if (AppRadioButtons[std::size_t(i)]->isChecked()) {
            const CustomAppType &app = options.CustomApp[std::size_t(i)];
            filter = app.Name + " (" + app.Filter + ")|" + app.Filter + "|All Files (*.*)|*.*";
        }
    if (TextReportRadioButton->isChecked())
        filter = "Text/Report (*.txt;*.rp)|*.txt;*.rp|All Files (*.*)|*.*";
    else if (SpecRadioButton->isChecked())
        filter = options.CustomSpecEditor
                     ? "Specification (" + options.SpecExtension + ")|" + options.SpecExtension + "|All Files (*.*)|*.*"
                     : "Specification (*.spc)|*.spc|All Files (*.*)|*.*";
    else if (TestRadioButton->isChecked())
        filter = options.CustomTestEditor
                     ? "Test (" + options.TestExtension + ")|" + options.TestExtension + "|All Files (*.*)|*.*"
                     : "Test (*.tst)|*.tst|All Files (*.*)|*.*";
    else if (HTMLRadioButton->isChecked())
        filter = "HTML (*.htm;*.html)|*.htm;*.html|All Files (*.*)|*.*";
    const platform::FilePath chosen = ChooseOpenFile(GetOpenDialogFolder(), filter);
    // An empty path means that no file was chosen, and the name already in the box stays.
    if (chosen.empty())
        return;
    // Stripping happens before the length check, so a file in a deep folder can fit by its bare
    // name where its full path would be refused.
    const QString name = (StripPathCheckBox->isChecked() ? chosen.fileName() : chosen).toQString();
    if (!explosionFileFits(name))
        return;
    DocumentNameEdit->setText(name);
}

// Applies the dialog to the command and the path. It does not check name lengths itself: the OK
// handler in the constructor has done so before calling it.
void TPathAttributes::OKBtnClick()
{
    if (!fCommand || !fPath)
        return;
    TAttrCmd &c = *fCommand;
    c.Changed = true;
    c.After.DisplayName = FromDisplay(EntryName->text());
    fPath->SetDisplayName(c.After.DisplayName);
    // The check box is an application option and not a property of the path, so it is saved at
    // once and only when it differs from the stored setting.
    if (StripPathCheckBox->isChecked() != Options().StripPath && AppOptions) {
        AppOptions->StripPath = StripPathCheckBox->isChecked();
        Hooks.WriteOptions();
    }
    // A path marked fFirstTime starts from a width of 1000; otherwise the present text width is
    // kept, so Left 200 and Right 950 give 750.
    fPath->AdjustExtentForText(
        fPath->fFirstTime ? 1000 : static_cast<std::int16_t>(fPath->fTextRect.Right - fPath->fTextRect.Left));
    fPath->CenterName();
    fPath->CalcExtent();
    if (!MyAppRadioButton->isChecked()) {
        c.After.FileType = CheckedLinkType();
        c.After.Texts[2] = FromDisplay(DocumentNameEdit->text());
        c.After.Texts[3] = FromDisplay(SectionEdit->text());
    } else {
        // The document list's choice again (file name and type), without refilling the lists.
        const std::vector<TMultiDoc *> documents = openDiagramDocuments();
        const int docRow = DocListBox->currentRow();
        if (docRow >= 0 && docRow < static_cast<int>(documents.size())) {
            fTargetDoc = documents[std::size_t(docRow)];
            fNewFileName = ListedFileName(fTargetDoc->fFilename);
        }
        const int row = DgmListBox->currentRow();
        // The "<<None>>" row names no diagram: it is never stored as a key.
        std::string key = row > 0 && DgmListBox->currentItem() ? FromDisplay(DgmListBox->currentItem()->text()) : "";
        // The reverse of the split in FormCreate: "Main" with the object "Pump" becomes
        // "Main|Pump". An object is added only to a diagram title, so a key never begins with the
        // bar.
        if (!key.empty() && ObjectNameComboBox->currentIndex() > 0)
            key += "|" + FromDisplay(ObjectNameComboBox->currentText());
        // Without a target document the file type and file name from opening stay in force.
        c.After.FileType = fTargetDoc ? fTargetDoc->itsFileType : c.Before.FileType;
        c.After.Texts[2] = fTargetDoc ? fNewFileName : c.Before.Texts[2];
        c.After.Texts[3] = key;
    }
    // Written after both branches, so After and the path hold the same file name, key and type.
    fPath->SetFileName(c.After.Texts[2]);
    fPath->SetKey(c.After.Texts[3]);
    fPath->SetFileType(c.After.FileType);
    // The cast gives null when the command's view is of another class, and the step is then
    // skipped.
    if (TMultiView *view = dynamic_cast<TMultiView *>(c.fView))
        view->MoveShapeIntoView(*fPath);
}
