/*
 * Edits the Ada code generation settings of a data document, which are split between its general
 * defaults and its settings record for one language. Init copies both into the widgets, the click
 * and change handlers keep dependent widgets in step, and OKBtnClick writes everything back; until
 * then the document is untouched, so Cancel needs no undo. The section dividers have no boxes on
 * the main dialog: their state lives in fDividers, which the three section radio buttons set and a
 * second dialog, TCustomSectionsDlg, edits one by one. Notes boxes and dividers are saved together
 * as one comma-separated list of 0 and 1.
 */
#include "entrydialogs/ada/TCustomAdaDlg.h"

#include "dictionary/document/TDictDoc.h"
#include "entrydialogs/ada/AdaDialogSupport.h"
#include "entrydialogs/codesettings/CustomCodeDialogs.h"
#include "runtime/dialogs/DialogForm.h"
#include "entrydialogs/PickedTemplateName.h"
#include "runtime/dialogs/FilePickers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

using namespace adadialogs;

namespace {

// Init and OKBtnClick both look up the settings record with this number, so what was read and what
// is written stay the same record.
constexpr std::int16_t kAdaLanguage = 6;

// The order is part of the stored format: box i is item i + 1 of AddNotesToCode, so these seven
// take items 1 to 7. Moving, adding or removing an entry would give saved lists another meaning
// and shift the dividers that follow.
constexpr std::array<std::pair<const char *, const char *>, 7> kNotesBoxes = {{
    {"PackageSpecCheckBox", "Package Spec"},
    {"PackageBodyCheckBox", "Package Body"},
    {"AttributeDeclarationCheckBox", "Attribute Declaration"},
    {"AttributePublicRefCheckBox", "Attribute Private Part (where applicable)"},
    {"SubprogramDeclarationCheckBox", "Subprogram Spec"},
    {"SubprogramStubCheckBox", "Subprogram Body"},
    {"SubprogramImplementationCheckBox", "Subprogram Subunit (where applicable)"},
}};

// These continue the same stored list as items 8 to 19, in this order. Some object names also
// occur in kNotesBoxes; they do not clash because these boxes belong to a separate dialog.
constexpr std::array<std::pair<const char *, const char *>, 12> kDividerBoxes = {{
    {"PackageSpecFileCheckBox", "Package Spec File"},
    {"PackageBodyFileCheckBox", "Package Body File"},
    {"PackageSpecCheckBox", "Package Spec"},
    {"PackageBodyCheckBox", "Package Body"},
    {"AttributeDeclarationCheckBox", "Attribute Declaration"},
    {"AttributePrivatePartCheckBox", "Attribute Private Part"},
    {"SubprogramFileCheckBox", "Subprogram Subunit File"},
    {"SubprogramSpecCheckBox", "Subprogram Spec"},
    {"SubprogramBodyCheckBox", "Subprogram Body"},
    {"SubprogramSubunitCheckBox", "Subprogram Subunit"},
    {"StateAttributeDeclarationCheckBox", "State Attribute Declaration"},
    {"StateAttributePrivatePartCheckBox", "State Attribute Private Part"},
}};

// The parent owns the box, while the layout only places it, so callers need not delete anything.
QCheckBox *check(QWidget *parent, QLayout *layout, const char *name, const char *caption)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    layout->addWidget(box);
    return box;
}

// The parent also decides the grouping: Qt makes radio buttons with the same parent exclude each
// other, whatever layout they are in. Each independent choice therefore needs its own group box as
// parent.
QRadioButton *radio(QWidget *parent, QLayout *layout, const char *name, const char *caption)
{
    auto *button = new QRadioButton(caption, parent);
    button->setObjectName(name);
    layout->addWidget(button);
    return button;
}

QLineEdit *lineEdit(QWidget *parent, const char *name, int length)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(length);
    return edit;
}

// The range also limits what Init can show: QSpinBox clamps a stored 150 to 100, and OK would then
// save 100.
QSpinBox *templateEdit(QWidget *parent, const char *name)
{
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(0, 100);
    return spin;
}

// Counts the chars of the std::string, whereas the maximum length of a QLineEdit counts QString
// units, so a text that fits the edit can still be shortened here.
std::string cut(const std::string &text, std::size_t length)
{
    return text.substr(0, std::min(text.size(), length));
}

// Items of the AddNotesToCode list, counted from 1; a missing item reads as off.
bool item(const std::string &list, int number)
{
    // Skips number - 1 commas and then compares one item. For "1,0,1" and item 3, from goes 0, 2,
    // 4 and the text there is "1", so the result is true; item 4 finds no further comma and is
    // off.
    std::size_t from = 0;
    for (int i = 1; i < number; ++i) {
        const std::size_t comma = list.find(',', from);
        if (comma == std::string::npos)
            return false;
        from = comma + 1;
    }
    // The last item has no comma after it and runs to the end of the list. Only the exact text "1"
    // counts as on, so an empty list or an item with a space in it reads as off.
    const std::size_t end = list.find(',', from);
    return list.compare(from, end == std::string::npos ? std::string::npos : end - from, "1") == 0;
}

} // namespace

// Builds one box per divider, in table order, so that Boxes[i] stands for fDividers[i] in the main
// dialog. Nothing is stored here: the caller sets the boxes before exec and reads them back after
// OK.
TCustomSectionsDlg::TCustomSectionsDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName("CustomSectionsDlg");
    setWindowTitle("Custom Sections");
    auto *layout = new QVBoxLayout(this);
    for (std::size_t i = 0; i < kDividerBoxes.size(); ++i)
        Boxes[i] = check(this, layout, kDividerBoxes[i].first, kDividerBoxes[i].second);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *ok = new QPushButton("OK", this);
    ok->setObjectName("OKBtn");
    ok->setDefault(true);
    auto *cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("CancelBtn");
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TCustomAdaDlg::TCustomAdaDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName("CustomAdaDlg");
    setWindowTitle("Customize Ada Code Generation");
    auto *outer = new QVBoxLayout(this);
    auto *columns = new QHBoxLayout;
    outer->addLayout(columns);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    auto *files = new QGridLayout;
    HeaderSuffixEdit = lineEdit(this, "HeaderSuffixEdit", 10);
    BodySuffixEdit = lineEdit(this, "BodySuffixEdit", 10);
    files->addWidget(new QLabel("Specification Suffix:", this), 0, 0);
    files->addWidget(HeaderSuffixEdit, 0, 1);
    files->addWidget(new QLabel("Body Suffix:", this), 1, 0);
    files->addWidget(BodySuffixEdit, 1, 1);
    FileHeaderCheckBox = new QCheckBox("File Header:", this);
    FileHeaderCheckBox->setObjectName("FileHeaderCheckBox");
    FileHeaderEdit = lineEdit(this, "FileHeaderEdit", 20);
    PickFileHeaderBtn = new QPushButton("Pick", this);
    PickFileHeaderBtn->setObjectName("PickFileHeaderBtn");
    FunctionHeaderCheckBox = new QCheckBox("Subprogram File Header:", this);
    FunctionHeaderCheckBox->setObjectName("FunctionHeaderCheckBox");
    FunctionHeaderEdit = lineEdit(this, "FunctionHeaderEdit", 20);
    PickFunctionHeaderBtn = new QPushButton("Pick", this);
    PickFunctionHeaderBtn->setObjectName("PickFunctionHeaderBtn");
    files->addWidget(FileHeaderCheckBox, 2, 0);
    files->addWidget(FileHeaderEdit, 2, 1);
    files->addWidget(PickFileHeaderBtn, 2, 2);
    files->addWidget(FunctionHeaderCheckBox, 3, 0);
    files->addWidget(FunctionHeaderEdit, 3, 1);
    files->addWidget(PickFunctionHeaderBtn, 3, 2);
    left->addLayout(files);
    CodeAndBrowseReferencesCheckBox = check(this, left, "CodeAndBrowseReferencesCheckBox", "Add Browse References");
    CodeKeyCheckBox = check(this, left, "CodeKeyCheckBox", "Code Key");
    InterfaceInBodyCheckBox = check(this, left, "InterfaceInBodyCheckBox",
                                    "Combine Package Specification and Body Into One File");
    GenerateHardCRCheckBox = check(this, left, "GenerateHardCRCheckBox", "Generate Hard Carriage Returns (Sp+Sp+CR)");
    ReplaceTabsCheckBox = check(this, left, "ReplaceTabsCheckBox", "Replace Tabs With Two Spaces");
    SeparateOperationFilesCheckBox = check(this, left, "SeparateOperationFilesCheckBox",
                                           "Stub Subprograms (\"is separate\")");
    SubunitsGroup = new QGroupBox("Subunits", this);
    SubunitsGroup->setObjectName("SubunitsGroup");
    auto *subunits = new QHBoxLayout(SubunitsGroup);
    DontGenerateBtn = radio(SubunitsGroup, subunits, "DontGenerateBtn", "Don't Generate");
    GenerateOnceBtn = radio(SubunitsGroup, subunits, "GenerateOnceBtn", "Generate Once");
    RegenerateBtn = radio(SubunitsGroup, subunits, "RegenerateBtn", "Regenerate");
    left->addWidget(SubunitsGroup);
    auto *templates = new QGroupBox("Templates for Notes Panel of Details Dialog", this);
    auto *templateRow = new QHBoxLayout(templates);
    ClassTemplateEdit = templateEdit(templates, "ClassTemplateEdit");
    AttributeTemplateEdit = templateEdit(templates, "AttributeTemplateEdit");
    OperationTemplateEdit = templateEdit(templates, "OperationTemplateEdit");
    for (auto [caption, spin] : {std::pair<const char *, QSpinBox *>{"Class:", ClassTemplateEdit},
                                 {"Attribute:", AttributeTemplateEdit},
                                 {"Operation:", OperationTemplateEdit}}) {
        templateRow->addWidget(new QLabel(caption, templates));
        templateRow->addWidget(spin);
    }
    left->addWidget(templates);
    auto *refs = new QGroupBox("Code File References", this);
    auto *refRow = new QHBoxLayout(refs);
    CodeRefRadio = radio(refs, refRow, "CodeRefRadio", "Code");
    BrowseRefRadio = radio(refs, refRow, "BrowseRefRadio", "Browse");
    left->addWidget(refs);
    left->addStretch(1);

    auto *notes = new QGroupBox("Add Notes To Code", this);
    auto *notesColumn = new QVBoxLayout(notes);
    // Filled in table order, because Init and OKBtnClick work out an item's place in the stored
    // list from the index alone.
    for (std::size_t i = 0; i < kNotesBoxes.size(); ++i)
        NotesBoxes[i] = check(notes, notesColumn, kNotesBoxes[i].first, kNotesBoxes[i].second);
    right->addWidget(notes);
    auto *dividers = new QGroupBox("Comments in Notes Panel", this);
    auto *dividerColumn = new QVBoxLayout(dividers);
    NoSectionBtn = radio(dividers, dividerColumn, "NoSectionBtn", "No Section Dividers");
    StandardSectionBtn = radio(dividers, dividerColumn, "StandardSectionBtn", "Standard Section Dividers");
    auto *customRow = new QHBoxLayout;
    // This button sits in a nested row next to Show, but its parent is still the dividers group,
    // so it stays exclusive with the two buttons above.
    CustomSectionBtn = radio(dividers, customRow, "CustomSectionBtn", "Custom Section Dividers");
    ShowCustomBtn = new QPushButton("Show", dividers);
    ShowCustomBtn->setObjectName("ShowCustomBtn");
    ShowCustomBtn->setAutoDefault(false);
    customRow->addWidget(ShowCustomBtn);
    dividerColumn->addLayout(customRow);
    right->addWidget(dividers);
    LeftJustifyCommentsCheckBox = check(this, right, "LeftJustifyCommentsCheckBox",
                                        "Nested Package and Subprogram Notes Start in Column 1");
    ConfirmCodeReplacementCheckBox = check(this, right, "ConfirmCodeReplacementCheckBox",
                                           "Confirm Code File Replacement");
    OpenGeneratedCodeCheckBox = check(this, right, "OpenGeneratedCodeCheckBox", "Open Generated Code");
    right->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OKBtn = new QPushButton("OK", this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton("Cancel", this);
    CancelBtn->setObjectName("CancelBtn");
    CancelBtn->setAutoDefault(false);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    outer->addLayout(buttons);

    // The settings are written before accept closes the dialog, so a caller that sees Accepted
    // finds the document already updated.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        OKBtnClick();
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // The check boxes and radio buttons are connected through clicked, which Qt emits for user
    // actions but not for setChecked. Code can therefore set them without starting a handler, and
    // must itself refresh whatever depends on them.
    connect(CodeAndBrowseReferencesCheckBox, &QCheckBox::clicked, this,
            &TCustomAdaDlg::CodeAndBrowseReferencesCheckBoxClick);
    connect(LeftJustifyCommentsCheckBox, &QCheckBox::clicked, this,
            &TCustomAdaDlg::CodeAndBrowseReferencesCheckBoxClick);
    connect(SeparateOperationFilesCheckBox, &QCheckBox::clicked, this,
            &TCustomAdaDlg::SeparateOperationFilesCheckBoxClick);
    // Unlike clicked, textChanged also fires when code calls setText with a different text, so a
    // name picked from a file enables its check box without further work.
    connect(FileHeaderEdit, &QLineEdit::textChanged, this, &TCustomAdaDlg::FileHeaderEditChange);
    connect(FunctionHeaderEdit, &QLineEdit::textChanged, this, &TCustomAdaDlg::FunctionHeaderEditChange);
    connect(PickFileHeaderBtn, &QPushButton::clicked, this, [this] { PickHeaderBtnClick(false); });
    connect(PickFunctionHeaderBtn, &QPushButton::clicked, this, [this] { PickHeaderBtnClick(true); });
    connect(NoSectionBtn, &QRadioButton::clicked, this, &TCustomAdaDlg::NoSectionBtnClick);
    connect(StandardSectionBtn, &QRadioButton::clicked, this, &TCustomAdaDlg::StandardSectionBtnClick);
    connect(CustomSectionBtn, &QRadioButton::clicked, this, &TCustomAdaDlg::ShowCustomBtnClick);
    connect(ShowCustomBtn, &QPushButton::clicked, this, &TCustomAdaDlg::ShowCustomBtnClick);
}

// Loads the widgets from the document and keeps a pointer to it for OKBtnClick, so the document
// must outlive the dialog's use. The settings record is dereferenced directly, which requires the
// document to have one for kAdaLanguage.
void TCustomAdaDlg::Init(TDataDoc &dataDoc)
{
    // While this is false ShowCustomBtnClick returns at once, so the sections dialog cannot open
    // while the dividers are still being loaded.
    fEnableShowCustom = false;
    fDataDoc = &dataDoc;
    const DDDefaultsRec &d = dataDoc.fDefaults;
    const LanguageSettingsRec &s = *dataDoc.LanguageSettings(kAdaLanguage);
    HeaderSuffixEdit->setText(ToQ(s.ClassFileSuffix));
    BodySuffixEdit->setText(ToQ(s.BodyFileSuffix));
    CodeAndBrowseReferencesCheckBox->setChecked(d.GenerateCodeReferences);
    CodeKeyCheckBox->setChecked(d.GenerateCodeKey);
    FileHeaderCheckBox->setChecked(s.FileHeader);
    FileHeaderEdit->setText(ToQ(s.FileHeaderName));
    FunctionHeaderCheckBox->setChecked(s.FunctionHeader);
    FunctionHeaderEdit->setText(ToQ(s.FunctionHeaderName));
    InterfaceInBodyCheckBox->setChecked(s.SameClassAndBodyFile);
    GenerateHardCRCheckBox->setChecked(d.GenerateHardCR);
    ReplaceTabsCheckBox->setChecked(d.ReplaceTabsWithSpaces);
    SeparateOperationFilesCheckBox->setChecked(d.SeparateOperationFiles);
    // setChecked above did not run these two handlers, so they are called here to give
    // CodeKeyCheckBox and SubunitsGroup their starting visibility.
    CodeAndBrowseReferencesCheckBoxClick();
    SeparateOperationFilesCheckBoxClick();
    // A stored value other than 0, 1 or 2 checks no button. In a newly made dialog all three then
    // stay off, and unless the user picks one, OKBtnClick leaves the stored value alone.
    switch (d.SeparateSubprogramGeneration) {
    case 0:
        DontGenerateBtn->setChecked(true);
        break;
    case 1:
        GenerateOnceBtn->setChecked(true);
        break;
    case 2:
        RegenerateBtn->setChecked(true);
        break;
    default:
        break;
    }
    const NotesTemplateNumbers numbers = ParseNotesTemplates(s.NotesTemplates);
    ClassTemplateEdit->setValue(numbers.Class);
    AttributeTemplateEdit->setValue(numbers.Attribute);
    OperationTemplateEdit->setValue(numbers.Operation);
    for (std::size_t i = 0; i < NotesBoxes.size(); ++i)
        NotesBoxes[i]->setChecked(item(s.AddNotesToCode, static_cast<int>(i) + 1));
    // The dividers follow the seven notes items: index 0 reads item 8 and index 11 reads item 19.
    // A list with only seven items turns all dividers off, which shows as No Section Dividers.
    for (std::size_t i = 0; i < fDividers.size(); ++i)
        fDividers[i] = item(s.AddNotesToCode, static_cast<int>(i) + 8);
    // Needs fDividers filled, since the choice of radio button is derived from it and not stored
    // by itself.
    showDividerChoice();
    (s.UseBrowse ? BrowseRefRadio : CodeRefRadio)->setChecked(true);
    fEnableShowCustom = true;
    LeftJustifyCommentsCheckBox->setChecked(d.LeftJustifyComments);
    ConfirmCodeReplacementCheckBox->setChecked(d.ConfirmCodeReplacement);
    OpenGeneratedCodeCheckBox->setChecked(d.OpenGeneratedCode);
    // Called directly because setText emits no textChanged when the text stays the same: an empty
    // name put into a new, empty edit would otherwise leave its check box enabled.
    FileHeaderEditChange();
    FunctionHeaderEditChange();
}

// Derives the radio button from the twelve flags: none on gives No Section Dividers, all on gives
// Standard, and anything between, such as five on, gives Custom. Show is enabled only for Custom.
void TCustomAdaDlg::showDividerChoice()
{
    const bool none = std::none_of(fDividers.begin(), fDividers.end(), [](bool on) { return on; });
    const bool all = std::all_of(fDividers.begin(), fDividers.end(), [](bool on) { return on; });
    (none ? NoSectionBtn : all ? StandardSectionBtn : CustomSectionBtn)->setChecked(true);
    ShowCustomBtn->setEnabled(CustomSectionBtn->isChecked());
}

// Hiding the box does not clear it: OKBtnClick still saves its check state, so the choice returns
// when browse references are switched on again.
void TCustomAdaDlg::CodeAndBrowseReferencesCheckBoxClick()
{
    CodeKeyCheckBox->setVisible(CodeAndBrowseReferencesCheckBox->isChecked());
}

// The subunit choice is hidden, not reset, when stubs are off, and OKBtnClick saves it either way.
void TCustomAdaDlg::SeparateOperationFilesCheckBoxClick()
{
    SubunitsGroup->setVisible(SeparateOperationFilesCheckBox->isChecked());
}

// An empty name only disables the check box. Its tick is kept, so typing a name again brings the
// earlier choice back.
void TCustomAdaDlg::FileHeaderEditChange()
{
    FileHeaderCheckBox->setEnabled(!FileHeaderEdit->text().isEmpty());
}

void TCustomAdaDlg::FunctionHeaderEditChange()
{
    FunctionHeaderCheckBox->setEnabled(!FunctionHeaderEdit->text().isEmpty());
}

void TCustomAdaDlg::PickHeaderBtnClick(bool functionHeader)
{
    // The 20 matches the maximum length of both header edits and the cut in OKBtnClick. Without a
    // picked name the edit and its check box stay as they were.
    const std::optional<std::string> name = PickTemplateFileName(20);
    if (!name)
        return;
    (functionHeader ? FunctionHeaderEdit : FileHeaderEdit)->setText(ToQ(*name));
    (functionHeader ? FunctionHeaderCheckBox : FileHeaderCheckBox)->setChecked(true);
}

// Overwrites all twelve flags, so a custom selection made earlier is gone and does not come back
// when Custom is clicked again.
void TCustomAdaDlg::NoSectionBtnClick()
{
    fDividers.fill(false);
    ShowCustomBtn->setEnabled(false);
}

// Standard has no flag of its own: it is stored as all twelve dividers on, which showDividerChoice
// recognises at the next Init.
void TCustomAdaDlg::StandardSectionBtnClick()
{
    fDividers.fill(true);
    ShowCustomBtn->setEnabled(false);
}

// Runs for both the Custom radio button and the Show button. The sections dialog starts from the
// current flags and changes them only on OK.
void TCustomAdaDlg::ShowCustomBtnClick()
{
    if (!fEnableShowCustom)
        return;
    TCustomSectionsDlg *form = nullptr;
    // The unique_ptr destroys the form at the end of this call; otherwise it would stay alive as a
    // child of this dialog, one more for each click.
    std::unique_ptr<TCustomSectionsDlg> owner(CreateDialogForm(form, this));
    for (std::size_t i = 0; i < fDividers.size(); ++i)
        form->Boxes[i]->setChecked(fDividers[i]);
    if (form->exec() == QDialog::Accepted)
        for (std::size_t i = 0; i < fDividers.size(); ++i)
            fDividers[i] = form->Boxes[i]->isChecked();
    // The radio buttons are worked out again from the flags, also after Cancel. Clicking Custom
    // while Standard was chosen and then cancelling leaves all twelve flags on, so the selection
    // goes back to Standard. Ticking every box and pressing OK ends at Standard too.
    const bool none = std::none_of(fDividers.begin(), fDividers.end(), [](bool on) { return on; });
    const bool all = std::all_of(fDividers.begin(), fDividers.end(), [](bool on) { return on; });
    if (none)
        NoSectionBtn->setChecked(true);
    else if (all)
        StandardSectionBtn->setChecked(true);
    else
        CustomSectionBtn->setChecked(true);
    ShowCustomBtn->setEnabled(true);
}

// Writes the widgets straight into the document's defaults and Ada settings record. Before Init
// there is no document and the call does nothing.
void TCustomAdaDlg::OKBtnClick()
{
    if (!fDataDoc)
        return;
    DDDefaultsRec &d = fDataDoc->fDefaults;
    LanguageSettingsRec &s = *fDataDoc->LanguageSettings(kAdaLanguage);
    s.UseBrowse = BrowseRefRadio->isChecked();
    // The lengths given to cut repeat the maximum lengths of the edits, 10 for suffixes and 20 for
    // header names; change them together.
    s.ClassFileSuffix = cut(FromQ(HeaderSuffixEdit->text()), 10);
    s.BodyFileSuffix = cut(FromQ(BodySuffixEdit->text()), 10);
    d.GenerateCodeReferences = CodeAndBrowseReferencesCheckBox->isChecked();
    d.GenerateCodeKey = CodeKeyCheckBox->isChecked();
    s.FileHeader = FileHeaderCheckBox->isChecked();
    s.FileHeaderName = cut(FromQ(FileHeaderEdit->text()), 20);
    s.FunctionHeader = FunctionHeaderCheckBox->isChecked();
    s.FunctionHeaderName = cut(FromQ(FunctionHeaderEdit->text()), 20);
    s.SameClassAndBodyFile = InterfaceInBodyCheckBox->isChecked();
    d.GenerateHardCR = GenerateHardCRCheckBox->isChecked();
    d.ReplaceTabsWithSpaces = ReplaceTabsCheckBox->isChecked();
    d.SeparateOperationFiles = SeparateOperationFilesCheckBox->isChecked();
    // With no button checked, none of the branches applies and the stored value is kept.
    if (DontGenerateBtn->isChecked())
        d.SeparateSubprogramGeneration = 0;
    else if (GenerateOnceBtn->isChecked())
        d.SeparateSubprogramGeneration = 1;
    else if (RegenerateBtn->isChecked())
        d.SeparateSubprogramGeneration = 2;
    // The braces fill the three numbers by position: class, attribute, operation.
    s.NotesTemplates = FormatNotesTemplates(
        {ClassTemplateEdit->value(), AttributeTemplateEdit->value(), OperationTemplateEdit->value()});
    // Writes the 19 items that Init reads back. The first notes box gets no comma, and each
    // divider can start with one because seven items already stand before it. All notes on with no
    // dividers gives seven 1s followed by twelve 0s.
    std::string switches;
    for (QCheckBox *box : NotesBoxes)
        switches += std::string(switches.empty() ? "" : ",") + (box->isChecked() ? "1" : "0");
    for (bool on : fDividers)
        switches += on ? ",1" : ",0";
    s.AddNotesToCode = switches;
    d.LeftJustifyComments = LeftJustifyCommentsCheckBox->isChecked();
    d.ConfirmCodeReplacement = ConfirmCodeReplacementCheckBox->isChecked();
    d.OpenGeneratedCode = OpenGeneratedCodeCheckBox->isChecked();
}
