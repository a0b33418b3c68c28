/*
 * Builds the code generation settings dialogs for C/C++ and Pascal, for Fortran and Basic, and for
 * SQL. Each constructor only creates widgets; Init must follow, since it keeps the document
 * pointer and fills the controls from two records: the dictionary-wide defaults and the settings
 * of one language. Edits stay in the widgets until OK, whose handler writes both records back and
 * then closes the dialog; Cancel closes without writing. The file-local helpers at the top hold
 * the shared widget building, text conversion and template handling, while the SQL dialog drives
 * most of its check boxes from tables.
 */
#include "entrydialogs/codesettings/CustomCodeDialogs.h"

#include "app/core/AppGlobals.h"
#include "classmodel/generation/ModelDialogRunner.h"
#include "dictionary/document/TDictDoc.h"
#include "entrydialogs/codesettings/TCustomizeDropDlg.h"
#include "platform/CodePage.h"
#include "runtime/text/HeaderTemplate.h"
#include "runtime/dialogs/DialogButtons.h"
#include "entrydialogs/PickedTemplateName.h"
#include "runtime/dialogs/FilePickers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <array>

namespace {

// Stored lengths, in CP1252 bytes. The same constants feed the edits' maximum length and the cut
// in text(), so change them here rather than at one use. This one also limits the SQL comment
// prefix and suffix.
constexpr std::size_t kSuffixChars = 10;
// Limits header, footer and function header template names as well as the SQL schema prefix.
constexpr std::size_t kTemplateNameChars = 20;
constexpr std::size_t kDirectivesChars = 100;
constexpr std::size_t kNotesTemplatesChars = 101;

// Reads an edit as CP1252 bytes and cuts the result to `chars`. CP1252 uses one byte per
// character, so the cut cannot split a character. The edit's own limit counts UTF-16 units of the
// Unicode text, whereas this one holds for the bytes that are stored.
std::string text(const QLineEdit *edit, std::size_t chars)
{
    std::string bytes = platform::toCp1252(edit->text());
    if (bytes.size() > chars)
        bytes.resize(chars);
    return bytes;
}

// Counterpart of text(): stored CP1252 bytes become Unicode for display. QLineEdit applies its
// maximum length here too and emits textChanged if the content differs, which is how the New/Open
// captions follow a picked name.
void setText(QLineEdit *edit, const std::string &bytes)
{
    edit->setText(platform::fromCp1252(bytes));
}

// Object names matter beyond styling: the SQL dialog finds its check boxes again by this name
// through Check().
QCheckBox *check(QWidget *parent, const char *name, const QString &caption)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QRadioButton *radio(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QRadioButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// Push buttons inside a QDialog are auto-default unless told otherwise, so Enter in a line edit
// could trigger "Pick" or "New". Turning that off keeps Enter away from these side buttons.
QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// `maxLength` restricts typing; the matching text() call must be given the same constant so that
// what the user sees is what gets stored.
QLineEdit *edit(QWidget *parent, const char *name, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    return e;
}

// QSpinBox clamps setValue to its range, so a stored template number of 250 shows as 100, and 100
// is what OK then writes. The default upper bound would be 99, hence the explicit range.
QSpinBox *templateSpin(QWidget *parent, const char *name)
{
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(0, 100);
    return spin;
}

// A group of two radio buttons for one switch: `onButton` stands for the switch being on.
QGroupBox *radioPair(QWidget *parent, const QString &title, QRadioButton *first, QRadioButton *second)
{
    auto *group = new QGroupBox(title, parent);
    auto *layout = new QVBoxLayout(group);
    // Radio buttons exclude each other among siblings of one parent. The callers create them as
    // children of the dialog, so without this move into the group all pairs of the dialog would
    // act as a single exclusive set.
    first->setParent(group);
    second->setParent(group);
    layout->addWidget(first);
    layout->addWidget(second);
    return group;
}

// Checks one button and lets the exclusivity set up by radioPair() clear the other. The first
// argument is the button that means true, which need not be the upper one on screen: for UseBrowse
// it is "Browse", the second button of its group.
void setPair(QRadioButton *onButton, QRadioButton *offButton, bool on)
{
    (on ? onButton : offButton)->setChecked(true);
}

// A header file row: check box, name edit, "Pick" and, when given, "New"/"Open".
QHBoxLayout *headerRow(QCheckBox *box, QLineEdit *name, QPushButton *pick, QPushButton *newButton = nullptr)
{
    auto *row = new QHBoxLayout;
    row->addWidget(box);
    // Stretch 1 gives the spare width to the name edit, so the check box and buttons keep their
    // natural size.
    row->addWidget(name, 1);
    row->addWidget(pick);
    if (newButton)
        row->addWidget(newButton);
    return row;
}

// Creates the three spin boxes and hands them back through the reference parameters, so the
// dialog's members are valid only after this call. The group owns the widgets. Only the third
// caption varies: the SQL dialog calls that row "Procedure:" while the object name stays
// OperationTemplateEdit.
QGroupBox *notesTemplatesGroup(QWidget *parent, QSpinBox *&classEdit, QSpinBox *&attributeEdit,
                               QSpinBox *&operationEdit, const QString &operationLabel)
{
    auto *group = new QGroupBox(QStringLiteral("Templates for Notes Panel of Details Dialog"), parent);
    auto *form = new QFormLayout(group);
    classEdit = templateSpin(group, "ClassTemplateEdit");
    attributeEdit = templateSpin(group, "AttributeTemplateEdit");
    operationEdit = templateSpin(group, "OperationTemplateEdit");
    form->addRow(QStringLiteral("Class:"), classEdit);
    form->addRow(QStringLiteral("Attribute:"), attributeEdit);
    form->addRow(operationLabel, operationEdit);
    return group;
}

// Loads the stored "class,attribute,operation" text into the spin boxes. Missing or unreadable
// numbers arrive as 0, which is inside the spin range.
void showNotesTemplates(const std::string &stored, QSpinBox *classEdit, QSpinBox *attributeEdit,
                        QSpinBox *operationEdit)
{
    const NotesTemplateNumbers numbers = ParseNotesTemplates(stored);
    classEdit->setValue(numbers.Class);
    attributeEdit->setValue(numbers.Attribute);
    operationEdit->setValue(numbers.Operation);
}

// Inverse of showNotesTemplates(); the braces fill Class, Attribute and Operation in that order,
// the order in which ParseNotesTemplates() reads them.
std::string storedNotesTemplates(const QSpinBox *classEdit, const QSpinBox *attributeEdit,
                                 const QSpinBox *operationEdit)
{
    return FormatNotesTemplates({classEdit->value(), attributeEdit->value(), operationEdit->value()});
}

// Picks a template file; its name fills the edit and checks the box.
void pickTemplate(QLineEdit *name, QCheckBox *box)
{
    // The length limit goes to the picker, so the name it returns is meant to fit the field. An
    // empty optional leaves both the edit and the check box as they were.
    const std::optional<std::string> chosen = PickTemplateFileName(int(kTemplateNameChars));
    if (!chosen)
        return;
    setText(name, *chosen);
    box->setChecked(true);
}

// Runs the template editor on copies of the three widget states: name, "in use" flag and button
// caption. Whatever EditHeaderTemplate leaves in these variables is written back to the widgets,
// so nothing reaches the language settings until OK.
void editTemplate(QLineEdit *name, QCheckBox *box, QPushButton *newButton, bool functionHeader)
{
    std::string fileName = text(name, kTemplateNameChars);
    bool inUse = box->isChecked();
    std::string caption = platform::toCp1252(newButton->text());
    EditHeaderTemplate(fileName, inUse, caption, functionHeader);
    setText(name, fileName);
    box->setChecked(inUse);
    // Has to come after setText(name, ...): a changed name emits textChanged, whose handler sets
    // "New" or "Open" by itself. Written last, the caption left by the editor is the one that
    // stays.
    newButton->setText(platform::fromCp1252(caption));
}

// Adds the button row and wires both buttons; `ok` and `cancel` are set by AddOkCancelButtonRow
// and must be valid before the connects. `store` is the dialog's own OK handler, so each dialog
// supplies only the saving part.
QPushButton *addOkCancel(QDialog &dialog, QBoxLayout &layout, QPushButton *&ok, QPushButton *&cancel,
                         const std::function<void()> &store)
{
    AddOkCancelButtonRow(dialog, layout, ok, cancel);
    // `store` is captured by copy because the parameter is gone when the click arrives; the dialog
    // can be captured by reference since it is also the context object, which ends the connection
    // when it is destroyed. Storing comes before done(1), so the settings are already updated when
    // the caller sees the result.
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&dialog, store] {
        store();
        dialog.done(1);
    });
    // Result 2 is neither QDialog::Accepted (1) nor QDialog::Rejected (0). Callers should compare
    // the result with 1, because a plain nonzero test would take Cancel for OK.
    QObject::connect(cancel, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(2); });
    return ok;
}

} // namespace

// Splits a comma-separated text into three numbers, tolerating short or damaged input. "3, 12,x"
// gives 3, 12 and 0: blanks are trimmed and a field that is no integer counts as 0. "5" gives 5,
// 0, 0; an empty text gives three zeros; in "1,2,3,4" the fourth field is ignored because the loop
// runs over three slots.
NotesTemplateNumbers ParseNotesTemplates(const std::string &text)
{
    std::array<int, 3> numbers{0, 0, 0};
    std::size_t start = 0;
    for (int &number : numbers) {
        if (start > text.size())
            break;
        const std::size_t comma = text.find(',', start);
        // substr is valid for a start equal to the size and then returns an empty field. So "1,2,"
        // reaches the third round with start 4 and size 4, and yields 0 for the last number.
        const std::string field = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        bool ok = false;
        const int value = QString::fromLatin1(field.c_str()).trimmed().toInt(&ok);
        number = ok ? value : 0;
        // No further comma means this was the last field; the slots not reached keep their initial
        // 0.
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return {numbers[0], numbers[1], numbers[2]};
}

// Writes the form that ParseNotesTemplates() reads, without blanks. The spin boxes deliver 0 to
// 100, so the longest text from these dialogs is "100,100,100", 11 characters and well below the
// stored limit.
std::string FormatNotesTemplates(const NotesTemplateNumbers &numbers)
{
    std::string text = std::to_string(numbers.Class) + "," + std::to_string(numbers.Attribute) + ","
                       + std::to_string(numbers.Operation);
    if (text.size() > kNotesTemplatesChars)
        text.resize(kNotesTemplatesChars);
    return text;
}

// C/C++ and Pascal/Delphi ------------------------------------------------------------------------

TCustomLanguageDlg::TCustomLanguageDlg(std::int16_t languageCode, const QString &caption, int helpContext,
                                       QWidget *parent)
    : QDialog(parent), fLanguage(languageCode)
{
    // Language code 1 selects the C/C++ form. The other form uses the same widgets with a
    // different object name and caption, and hides the two boxes that apply only to C/C++. They
    // are still created, so Init can set them without asking for the language.
    const bool cpp = languageCode == 1;
    setObjectName(cpp ? QStringLiteral("CustomCDlg") : QStringLiteral("CustomPascalDlg"));
    setWindowTitle(caption);
    setProperty("helpTopic", helpContext);
    auto *layout = new QVBoxLayout(this);
    auto *columns = new QHBoxLayout;
    layout->addLayout(columns);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);

    auto *suffixes = new QFormLayout;
    HeaderSuffixEdit = edit(this, "HeaderSuffixEdit", kSuffixChars);
    BodySuffixEdit = edit(this, "BodySuffixEdit", kSuffixChars);
    suffixes->addRow(QStringLiteral("Header Suffix:"), HeaderSuffixEdit);
    suffixes->addRow(QStringLiteral("Body Suffix:"), BodySuffixEdit);
    left->addLayout(suffixes);

    CodeAndBrowseReferencesCheckBox = check(this, "CodeAndBrowseReferencesCheckBox",
                                            QStringLiteral("Code And Browse References"));
    CodeKeyCheckBox = check(this, "CodeKeyCheckBox", QStringLiteral("Code Key"));
    left->addWidget(CodeAndBrowseReferencesCheckBox);
    left->addWidget(CodeKeyCheckBox);
    CodeRefRadio = radio(this, "CodeRefRadio", QStringLiteral("Code"));
    BrowseRefRadio = radio(this, "BrowseRefRadio", QStringLiteral("Browse"));
    left->addWidget(radioPair(this, QStringLiteral("Code File References"), CodeRefRadio, BrowseRefRadio));

    FileHeaderCheckBox = check(this, "FileHeaderCheckBox", QStringLiteral("File Header:"));
    FileHeaderEdit = edit(this, "FileHeaderEdit", kTemplateNameChars);
    PickFileHeaderBtn = button(this, "PickFileHeaderBtn", QStringLiteral("Pick"));
    NewFileHeaderBtn = button(this, "NewFileHeaderBtn", QStringLiteral("New"));
    left->addLayout(headerRow(FileHeaderCheckBox, FileHeaderEdit, PickFileHeaderBtn, NewFileHeaderBtn));
    FunctionHeaderCheckBox = check(this, "FunctionHeaderCheckBox", QStringLiteral("Function Header:"));
    FunctionHeaderEdit = edit(this, "FunctionHeaderEdit", kTemplateNameChars);
    PickFunctionHeaderBtn = button(this, "PickFunctionHeaderBtn", QStringLiteral("Pick"));
    NewFunctionHeaderBtn = button(this, "NewFunctionHeaderBtn", QStringLiteral("New"));
    left->addLayout(headerRow(FunctionHeaderCheckBox, FunctionHeaderEdit, PickFunctionHeaderBtn, NewFunctionHeaderBtn));

    auto *defaults = new QGroupBox(cpp ? QStringLiteral("Defaults for Details Dialog")
                                       : QStringLiteral("Defaults For Details Dialog"),
                                   this);
    auto *defaultsLayout = new QFormLayout(defaults);
    DirectivesEdit = edit(defaults, "DirectivesEdit", kDirectivesChars);
    defaultsLayout->addRow(QStringLiteral("Directives:"), DirectivesEdit);
    DefaultParmsVoidCheckBox = check(defaults, "DefaultParmsVoidCheckBox", QStringLiteral("Default Arguments To Void"));
    defaultsLayout->addRow(DefaultParmsVoidCheckBox);
    // Hidden rather than left out: the member pointer stays valid for Init, and OKBtnClick skips
    // its value unless the language is 1.
    DefaultParmsVoidCheckBox->setVisible(cpp);
    left->addWidget(defaults);

    auto *batch = new QGroupBox(QStringLiteral("Batch Code Generation"), this);
    auto *batchLayout = new QVBoxLayout(batch);
    InterfaceInBodyCheckBox = check(batch, "InterfaceInBodyCheckBox",
                                    QStringLiteral("Put Interface Code In Body File"));
    ExternDeclarationsCheckBox = check(batch, "ExternDeclarationsCheckBox", QStringLiteral("\"extern\" Declarations"));
    GenerateForwardsCheckBox = check(batch, "GenerateForwardsCheckBox", QStringLiteral("Generate Forwards"));
    batchLayout->addWidget(InterfaceInBodyCheckBox);
    batchLayout->addWidget(ExternDeclarationsCheckBox);
    batchLayout->addWidget(GenerateForwardsCheckBox);
    ExternDeclarationsCheckBox->setVisible(cpp);
    left->addWidget(batch);
    left->addWidget(notesTemplatesGroup(this, ClassTemplateEdit, AttributeTemplateEdit, OperationTemplateEdit,
                                        QStringLiteral("Operation:")));

    InsertOperationNotesCheckBox = check(this, "InsertOperationNotesCheckBox",
                                         QStringLiteral("Insert Operation Notes Into Code Body"));
    right->addWidget(InsertOperationNotesCheckBox);
    OperationBlockStyle1Btn = radio(this, "OperationBlockStyle1Btn", QStringLiteral("Name {"));
    OperationBlockStyle2Btn = radio(this, "OperationBlockStyle2Btn", QStringLiteral("Name"));
    right->addWidget(
        radioPair(this, QStringLiteral("Operation Block Style"), OperationBlockStyle1Btn, OperationBlockStyle2Btn));
    // Pairs the address of each member pointer with its object name and caption, so the loop below
    // can create the box and assign the member in one step. The table order is the order on
    // screen. A new box needs a row here plus its lines in Init and OKBtnClick.
    const std::array<std::pair<QCheckBox **, std::pair<const char *, const char *>>, 9> boxes{{
        {&AddExternalCommentsCheckBox, {"AddExternalCommentsCheckBox", "Add External Comments for Class"}},
        {&AddExternalDeclarationsCheckBox, {"AddExternalDeclarationsCheckBox", "Add External Declarations for Class"}},
        {&AddInternalCommentsCheckBox, {"AddInternalCommentsCheckBox", "Add Internal Comments for Class"}},
        {&AddInternalDeclarationsCheckBox, {"AddInternalDeclarationsCheckBox", "Add Internal Declarations for Class"}},
        {&AddInterfaceDeclarationsCheckBox,
         {"AddInterfaceDeclarationsCheckBox", "Add Interface Declarations for Class"}},
        {&AddImplementationDeclarationsCheckBox,
         {"AddImplementationDeclarationsCheckBox", "Add Implementation Declarations for Class"}},
        {&AddDescriptionCommentsCheckBox, {"AddDescriptionCommentsCheckBox", "Add Description Comments"}},
        {&ConfirmCodeReplacementCheckBox, {"ConfirmCodeReplacementCheckBox", "Confirm Code File Replacement"}},
        {&OpenGeneratedCodeCheckBox, {"OpenGeneratedCodeCheckBox", "Open Generated Code"}},
    }};
    for (const auto &[member, names] : boxes) {
        *member = check(this, names.first, QString::fromLatin1(names.second));
        right->addWidget(*member);
    }
    BatchRadio = radio(this, "BatchRadio", QStringLiteral("Batch"));
    ClassUnitRadio = radio(this, "ClassUnitRadio", QStringLiteral("Class Unit"));
    right->addWidget(radioPair(this, QStringLiteral("Toolbar Code Button"), BatchRadio, ClassUnitRadio));
    NoPromptForFileBtn = radio(this, "NoPromptForFileBtn", QStringLiteral("Diagram Object + Body Suffix"));
    PromptForFileBtn = radio(this, "PromptForFileBtn", QStringLiteral("Prompt for File Name"));
    right->addWidget(
        radioPair(this, QStringLiteral("Name of New Class Unit Files"), NoPromptForFileBtn, PromptForFileBtn));
    NoPromptForFolderBtn = radio(this, "NoPromptForFolderBtn", QStringLiteral("Namespace Path or Base Path"));
    PromptForFolderBtn = radio(this, "PromptForFolderBtn", QStringLiteral("Prompt for Folder Location"));
    right->addWidget(
        radioPair(this, QStringLiteral("Location of New Class Unit Files"), NoPromptForFolderBtn, PromptForFolderBtn));
    ReplaceTabsCheckBox = check(this, "ReplaceTabsCheckBox", QStringLiteral("Replace Tabs With Two Spaces"));
    right->addWidget(ReplaceTabsCheckBox);
    right->addStretch(1);
    // Gives these three pairs a selection even before Init has run. Init then checks the button
    // that matches the stored switch, which clears these.
    OperationBlockStyle1Btn->setChecked(true);
    NoPromptForFileBtn->setChecked(true);
    NoPromptForFolderBtn->setChecked(true);

    // clicked fires only for user actions, not for setChecked. Init therefore has to call the
    // handler itself to bring the visibility in line with the loaded state.
    connect(CodeAndBrowseReferencesCheckBox, &QCheckBox::clicked, this,
            [this] { CodeAndBrowseReferencesCheckBoxClick(); });
    connect(InsertOperationNotesCheckBox, &QCheckBox::clicked, this,
            [this] { CodeAndBrowseReferencesCheckBoxClick(); });
    connect(PickFileHeaderBtn, &QPushButton::clicked, this, [this] { PickHeaderBtnClick(false); });
    connect(PickFunctionHeaderBtn, &QPushButton::clicked, this, [this] { PickHeaderBtnClick(true); });
    connect(NewFileHeaderBtn, &QPushButton::clicked, this, [this] { NewFileHeaderBtnClick(); });
    connect(NewFunctionHeaderBtn, &QPushButton::clicked, this, [this] { NewFunctionHeaderBtnClick(); });
    // Unlike clicked, textChanged also fires when code changes the text, so names set by "Pick" or
    // by the template editor update the button caption without an extra call.
    connect(FileHeaderEdit, &QLineEdit::textChanged, this, [this] { FileHeaderEditChange(); });
    connect(FunctionHeaderEdit, &QLineEdit::textChanged, this, [this] { FunctionHeaderEditChange(); });
    // Must come late in the constructor: it appends the button row to the outer layout, below the
    // two columns.
    addOkCancel(*this, *layout, OKBtn, CancelBtn, [this] { OKBtnClick(); });
}

// Looks the record up on each call with the language fixed at construction. It dereferences
// fDataDoc without a check, so it may be used only after Init has set the pointer.
LanguageSettingsRec &TCustomLanguageDlg::Settings()
{
    return *fDataDoc->LanguageSettings(fLanguage);
}

// Stores the document pointer first, because Settings() depends on it. The document is not owned
// and must outlive the dialog, since OKBtnClick writes into it through the same pointer.
void TCustomLanguageDlg::Init(TDataDoc &dataDoc)
{
    fDataDoc = &dataDoc;
    // `d` holds values shared by the whole dictionary, `s` those of this language alone. A change
    // to Directives, the code key or tab replacement made here therefore also shows up in the
    // Fortran/Basic dialog, while suffixes and header names stay separate for each language.
    const DDDefaultsRec &d = dataDoc.fDefaults;
    const LanguageSettingsRec &s = Settings();
    setText(HeaderSuffixEdit, s.ClassFileSuffix);
    setText(BodySuffixEdit, s.BodyFileSuffix);
    CodeAndBrowseReferencesCheckBox->setChecked(d.GenerateCodeReferences);
    CodeKeyCheckBox->setChecked(d.GenerateCodeKey);
    // The true-valued button comes first in each of these calls. UseBrowse checks "Browse",
    // OperationBlockStyle checks the second style (\"Name\"), and CodeBtnBatch checks "Batch".
    setPair(BrowseRefRadio, CodeRefRadio, s.UseBrowse);
    FileHeaderCheckBox->setChecked(s.FileHeader);
    setText(FileHeaderEdit, s.FileHeaderName);
    FunctionHeaderCheckBox->setChecked(s.FunctionHeader);
    setText(FunctionHeaderEdit, s.FunctionHeaderName);
    setText(DirectivesEdit, d.Directives);
    DefaultParmsVoidCheckBox->setChecked(d.VoidParameters);
    ExternDeclarationsCheckBox->setChecked(d.ExternDeclarations);
    InterfaceInBodyCheckBox->setChecked(s.SameClassAndBodyFile);
    GenerateForwardsCheckBox->setChecked(d.GenerateForwards);
    showNotesTemplates(s.NotesTemplates, ClassTemplateEdit, AttributeTemplateEdit, OperationTemplateEdit);
    InsertOperationNotesCheckBox->setChecked(s.InsertOperationNotes);
    setPair(OperationBlockStyle2Btn, OperationBlockStyle1Btn, s.OperationBlockStyle);
    AddExternalCommentsCheckBox->setChecked(s.AddExternalComments);
    AddExternalDeclarationsCheckBox->setChecked(s.AddExternalDeclarations);
    AddInternalCommentsCheckBox->setChecked(s.AddInternalComments);
    AddInternalDeclarationsCheckBox->setChecked(s.AddInternalDeclarations);
    AddInterfaceDeclarationsCheckBox->setChecked(s.AddInterfaceDeclarations);
    AddImplementationDeclarationsCheckBox->setChecked(s.AddImplementationDeclarations);
    AddDescriptionCommentsCheckBox->setChecked(s.AddDescriptionComments);
    ConfirmCodeReplacementCheckBox->setChecked(d.ConfirmCodeReplacement);
    OpenGeneratedCodeCheckBox->setChecked(d.OpenGeneratedCode);
    setPair(BatchRadio, ClassUnitRadio, s.CodeBtnBatch);
    setPair(PromptForFileBtn, NoPromptForFileBtn, s.PromptForFile);
    setPair(PromptForFolderBtn, NoPromptForFolderBtn, s.PromptForFolder);
    ReplaceTabsCheckBox->setChecked(d.ReplaceTabsWithSpaces);
    // Brings the dependent controls in line with the loaded values. The check box handler is not
    // triggered by setChecked, and the edits emit no textChanged when an empty name is set into an
    // already empty edit, so all three refreshes are called outright.
    CodeAndBrowseReferencesCheckBoxClick();
    FileHeaderEditChange();
    FunctionHeaderEditChange();
}

// Copies the widgets back into both records. It mirrors Init field by field, so a setting added to
// one has to be added to the other, and to the same record, `d` or `s`. It runs from the OK button
// before the dialog closes.
void TCustomLanguageDlg::OKBtnClick()
{
    // Without a prior Init there is no record to write to, and Settings() would dereference a null
    // pointer.
    if (!fDataDoc)
        return;
    DDDefaultsRec &d = fDataDoc->fDefaults;
    LanguageSettingsRec &s = Settings();
    s.PromptForFile = PromptForFileBtn->isChecked();
    s.PromptForFolder = PromptForFolderBtn->isChecked();
    s.UseBrowse = BrowseRefRadio->isChecked();
    s.ClassFileSuffix = text(HeaderSuffixEdit, kSuffixChars);
    s.BodyFileSuffix = text(BodySuffixEdit, kSuffixChars);
    d.Directives = text(DirectivesEdit, kDirectivesChars);
    // The Pascal form hides these two boxes, so it leaves the shared C/C++ defaults untouched.
    if (fLanguage == 1) {
        d.ExternDeclarations = ExternDeclarationsCheckBox->isChecked();
        d.VoidParameters = DefaultParmsVoidCheckBox->isChecked();
    }
    d.GenerateForwards = GenerateForwardsCheckBox->isChecked();
    d.GenerateCodeReferences = CodeAndBrowseReferencesCheckBox->isChecked();
    d.GenerateCodeKey = CodeKeyCheckBox->isChecked();
    s.FileHeader = FileHeaderCheckBox->isChecked();
    s.FileHeaderName = text(FileHeaderEdit, kTemplateNameChars);
    s.FunctionHeader = FunctionHeaderCheckBox->isChecked();
    s.FunctionHeaderName = text(FunctionHeaderEdit, kTemplateNameChars);
    s.SameClassAndBodyFile = InterfaceInBodyCheckBox->isChecked();
    // Replaces the stored text with the normalised form: a setting loaded as "3, 12" is written
    // back as "3,12,0" even if the user changed nothing.
    s.NotesTemplates = storedNotesTemplates(ClassTemplateEdit, AttributeTemplateEdit, OperationTemplateEdit);
    s.InsertOperationNotes = InsertOperationNotesCheckBox->isChecked();
    // One button is enough to read a pair: false here means that the first style is checked.
    s.OperationBlockStyle = OperationBlockStyle2Btn->isChecked();
    s.AddExternalComments = AddExternalCommentsCheckBox->isChecked();
    s.AddExternalDeclarations = AddExternalDeclarationsCheckBox->isChecked();
    s.AddInternalComments = AddInternalCommentsCheckBox->isChecked();
    s.AddInternalDeclarations = AddInternalDeclarationsCheckBox->isChecked();
    s.AddInterfaceDeclarations = AddInterfaceDeclarationsCheckBox->isChecked();
    s.AddImplementationDeclarations = AddImplementationDeclarationsCheckBox->isChecked();
    s.AddDescriptionComments = AddDescriptionCommentsCheckBox->isChecked();
    d.ConfirmCodeReplacement = ConfirmCodeReplacementCheckBox->isChecked();
    d.OpenGeneratedCode = OpenGeneratedCodeCheckBox->isChecked();
    s.CodeBtnBatch = BatchRadio->isChecked();
    d.ReplaceTabsWithSpaces = ReplaceTabsCheckBox->isChecked();
}

// Both "Pick" buttons come here, and the flag chooses which edit and check box receive the result.
// Setting the name then updates the matching New/Open caption through textChanged.
void TCustomLanguageDlg::PickHeaderBtnClick(bool functionHeader)
{
    if (functionHeader)
        pickTemplate(FunctionHeaderEdit, FunctionHeaderCheckBox);
    else
        pickTemplate(FileHeaderEdit, FileHeaderCheckBox);
}

// The last argument tells the template editor that this is a file header, not a function header;
// the function header button passes true.
void TCustomLanguageDlg::NewFileHeaderBtnClick()
{
    editTemplate(FileHeaderEdit, FileHeaderCheckBox, NewFileHeaderBtn, false);
}

void TCustomLanguageDlg::NewFunctionHeaderBtnClick()
{
    editTemplate(FunctionHeaderEdit, FunctionHeaderCheckBox, NewFunctionHeaderBtn, true);
}

// The caption shows whether a template name is present: an empty edit offers "New", any text
// offers "Open". It looks only at the text, not at whether such a file exists.
void TCustomLanguageDlg::FileHeaderEditChange()
{
    NewFileHeaderBtn->setText(FileHeaderEdit->text().isEmpty() ? QStringLiteral("New") : QStringLiteral("Open"));
}

void TCustomLanguageDlg::FunctionHeaderEditChange()
{
    NewFunctionHeaderBtn->setText(FunctionHeaderEdit->text().isEmpty() ? QStringLiteral("New")
                                                                       : QStringLiteral("Open"));
}

// Shows the code key box only while references are switched on. Hiding does not clear it, so its
// check mark survives switching references off and on again, and OKBtnClick stores it even while
// it is hidden.
void TCustomLanguageDlg::CodeAndBrowseReferencesCheckBoxClick()
{
    CodeKeyCheckBox->setVisible(CodeAndBrowseReferencesCheckBox->isChecked());
}

// Fixes the language code at 2, which makes the shared constructor choose the Pascal form and
// Settings() return the record for that code.
TCustomPascalDlg::TCustomPascalDlg(QWidget *parent)
    : TCustomLanguageDlg(2, QStringLiteral("Customize Pascal/Delphi Code Generation"), 10038, parent)
{}

// Fortran and Basic ------------------------------------------------------------------------------

TCustomBFDlg::TCustomBFDlg(QWidget *parent) : QDialog(parent)
{
    // Title and names here are neutral because this one form serves two languages; Init learns
    // which one applies and replaces the window title.
    setObjectName(QStringLiteral("CustomBFDlg"));
    setWindowTitle(QStringLiteral("Customize Code Generation"));
    auto *layout = new QVBoxLayout(this);
    auto *suffix = new QFormLayout;
    FileSuffixEdit = edit(this, "FileSuffixEdit", kSuffixChars);
    suffix->addRow(QStringLiteral("File Suffix:"), FileSuffixEdit);
    layout->addLayout(suffix);
    auto *defaults = new QGroupBox(QStringLiteral("Defaults for Details Dialog"), this);
    auto *defaultsLayout = new QFormLayout(defaults);
    DirectivesEdit = edit(defaults, "DirectivesEdit", kDirectivesChars);
    defaultsLayout->addRow(QStringLiteral("Directives:"), DirectivesEdit);
    layout->addWidget(defaults);
    CodeAndBrowseReferencesCheckBox = check(this, "CodeAndBrowseReferencesCheckBox",
                                            QStringLiteral("Code And Browse References"));
    CodeKeyCheckBox = check(this, "CodeKeyCheckBox", QStringLiteral("Code Key"));
    layout->addWidget(CodeAndBrowseReferencesCheckBox);
    layout->addWidget(CodeKeyCheckBox);
    FileHeaderCheckBox = check(this, "FileHeaderCheckBox", QStringLiteral("File Header:"));
    FileHeaderEdit = edit(this, "FileHeaderEdit", kTemplateNameChars);
    PickFileHeaderBtn = button(this, "PickFileHeaderBtn", QStringLiteral("Pick"));
    layout->addLayout(headerRow(FileHeaderCheckBox, FileHeaderEdit, PickFileHeaderBtn));
    FunctionHeaderCheckBox = check(this, "FunctionHeaderCheckBox", QStringLiteral("Function Header:"));
    FunctionHeaderEdit = edit(this, "FunctionHeaderEdit", kTemplateNameChars);
    PickFunctionHeaderBtn = button(this, "PickFunctionHeaderBtn", QStringLiteral("Pick"));
    layout->addLayout(headerRow(FunctionHeaderCheckBox, FunctionHeaderEdit, PickFunctionHeaderBtn));
    InsertOperationNotesCheckBox = check(this, "InsertOperationNotesCheckBox",
                                         QStringLiteral("Insert Operation Notes Into Code Body"));
    ReplaceTabsCheckBox = check(this, "ReplaceTabsCheckBox", QStringLiteral("Replace Tabs With Two Spaces"));
    layout->addWidget(InsertOperationNotesCheckBox);
    layout->addWidget(ReplaceTabsCheckBox);
    connect(CodeAndBrowseReferencesCheckBox, &QCheckBox::clicked, this,
            [this] { CodeAndBrowseReferencesCheckBoxClick(); });
    connect(InsertOperationNotesCheckBox, &QCheckBox::clicked, this,
            [this] { CodeAndBrowseReferencesCheckBoxClick(); });
    connect(PickFileHeaderBtn, &QPushButton::clicked, this, [this] { PickHeaderBtnClick(false); });
    connect(PickFunctionHeaderBtn, &QPushButton::clicked, this, [this] { PickHeaderBtnClick(true); });
    addOkCancel(*this, *layout, OKBtn, CancelBtn, [this] { OKBtnClick(); });
}

void TCustomBFDlg::Init(TDataDoc &dataDoc)
{
    fDataDoc = &dataDoc;
    // Decides the language once: 10 is Basic, and any other value falls back to 9, Fortran.
    // OKBtnClick uses the stored fLanguage, so the record written is the one that was loaded even
    // if CurrentLanguage changes while the dialog is open.
    fLanguage = CurrentLanguage == 10 ? 10 : 9;
    setWindowTitle(fLanguage == 10 ? QStringLiteral("Customize Basic Code Generation")
                                   : QStringLiteral("Customize Fortran Code Generation"));
    // As in the C/Pascal dialog, `d` is shared by the dictionary and `s` belongs to the chosen
    // language. Fortran and Basic thus have their own file suffix and header names but one common
    // set of directives.
    const DDDefaultsRec &d = dataDoc.fDefaults;
    const LanguageSettingsRec &s = *dataDoc.LanguageSettings(fLanguage);
    setText(FileSuffixEdit, s.BodyFileSuffix);
    setText(DirectivesEdit, d.Directives);
    CodeAndBrowseReferencesCheckBox->setChecked(d.GenerateCodeReferences);
    CodeKeyCheckBox->setChecked(d.GenerateCodeKey);
    FileHeaderCheckBox->setChecked(s.FileHeader);
    setText(FileHeaderEdit, s.FileHeaderName);
    FunctionHeaderCheckBox->setChecked(s.FunctionHeader);
    setText(FunctionHeaderEdit, s.FunctionHeaderName);
    InsertOperationNotesCheckBox->setChecked(s.InsertOperationNotes);
    ReplaceTabsCheckBox->setChecked(d.ReplaceTabsWithSpaces);
    // setChecked does not emit clicked, so the visibility of the code key box has to be set here
    // once after loading.
    CodeAndBrowseReferencesCheckBoxClick();
}

// Writes back the fields that Init loaded, to the record selected there. Fields of the language
// record that this smaller dialog does not show, such as the class file suffix, keep their values.
void TCustomBFDlg::OKBtnClick()
{
    if (!fDataDoc)
        return;
    DDDefaultsRec &d = fDataDoc->fDefaults;
    LanguageSettingsRec &s = *fDataDoc->LanguageSettings(fLanguage);
    s.BodyFileSuffix = text(FileSuffixEdit, kSuffixChars);
    d.Directives = text(DirectivesEdit, kDirectivesChars);
    d.GenerateCodeReferences = CodeAndBrowseReferencesCheckBox->isChecked();
    d.GenerateCodeKey = CodeKeyCheckBox->isChecked();
    s.FileHeader = FileHeaderCheckBox->isChecked();
    s.FileHeaderName = text(FileHeaderEdit, kTemplateNameChars);
    s.FunctionHeader = FunctionHeaderCheckBox->isChecked();
    s.FunctionHeaderName = text(FunctionHeaderEdit, kTemplateNameChars);
    s.InsertOperationNotes = InsertOperationNotesCheckBox->isChecked();
    d.ReplaceTabsWithSpaces = ReplaceTabsCheckBox->isChecked();
}

// Same routing as in the C/Pascal dialog, but there is no New/Open button here, so picking changes
// only the name and its check box.
void TCustomBFDlg::PickHeaderBtnClick(bool functionHeader)
{
    if (functionHeader)
        pickTemplate(FunctionHeaderEdit, FunctionHeaderCheckBox);
    else
        pickTemplate(FileHeaderEdit, FileHeaderCheckBox);
}

// Visibility alone changes; the hidden box keeps its state and is still stored on OK.
void TCustomBFDlg::CodeAndBrowseReferencesCheckBoxClick()
{
    CodeKeyCheckBox->setVisible(CodeAndBrowseReferencesCheckBox->isChecked());
}

// SQL --------------------------------------------------------------------------------------------

namespace {

// One row ties a check box to a field of the dictionary defaults. The constructor, Init and
// OKBtnClick all walk the same rows, so a switch added to a table is created, loaded and saved
// without further code.
struct SQLSwitch {
    // Object name of the box and the key by which Check() finds it, so it has to be unique within
    // the dialog. The constructor also compares it with the key rows and the "IndexFor" prefix to
    // choose a place on screen.
    const char *name;
    const char *caption;
    // Pointer to member, applied as `d.*setting` to whichever document's defaults are at hand; the
    // table itself holds no values.
    bool DDDefaultsRec::*setting;
};

// The dictionary-wide switches of the SQL dialog, as a table: one check box each.
const std::array<SQLSwitch, 39> kSQLSwitches{{
    {"IncludePKCheckBox", "Include Primary Key", &DDDefaultsRec::SQLIncludePK},
    {"IncludeFKCheckBox", "Include Foreign Key", &DDDefaultsRec::SQLIncludeFK},
    {"IncludeAKCheckBox", "Include Alternate Key", &DDDefaultsRec::SQLIncludeAK},
    {"AlterPKCheckBox", "ALTER Primary Key", &DDDefaultsRec::SQLAlterPK},
    {"AlterFKCheckBox", "ALTER Foreign Key", &DDDefaultsRec::SQLAlterFK},
    {"AlterAKCheckBox", "ALTER Alternate Key", &DDDefaultsRec::SQLAlterAK},
    {"IncludeConstraintsCheckBox", "Include Constraints", &DDDefaultsRec::SQLIncludeConstraints},
    {"AlterConstraintCheckBox", "ALTER Constraints", &DDDefaultsRec::SQLAlterConstraint},
    {"UsePhysicalNamesCheckBox", "Use Physical Names", &DDDefaultsRec::SQLUsePhysicalNames},
    {"CommentOnTableCheckBox", "Comment On Table", &DDDefaultsRec::SQLCommentOnTable},
    {"CommentOnColumnCheckBox", "Comment On Column", &DDDefaultsRec::SQLCommentOnColumn},
    {"IndexForPKCheckBox", "Primary Key", &DDDefaultsRec::SQLIndexForPK},
    {"IndexForAKCheckBox", "Alternate Key(s)", &DDDefaultsRec::SQLIndexForAK},
    {"IndexForPICheckBox", "Index(es)", &DDDefaultsRec::SQLIndexForPI},
    {"IncludeTriggersCheckBox", "Include Triggers", &DDDefaultsRec::SQLIncludeTriggersStyle},
    {"IncludeTablesCheckBox", "Include Tables", &DDDefaultsRec::SQLIncludeTables},
    {"IncludeViewsCheckBox", "Include Views", &DDDefaultsRec::SQLIncludeViews},
    {"IncludeDomainsCheckBox", "Include Domains", &DDDefaultsRec::SQLIncludeDomains},
    {"IncludeProceduresCheckBox", "Include Routines", &DDDefaultsRec::SQLIncludeProcedures},
    {"IncludeDescriptionsCheckBox", "Include Descriptions", &DDDefaultsRec::SQLIncludeDescriptions},
    {"IncludeCharactersCheckBox", "Include Character Sets", &DDDefaultsRec::SQLIncludeCharacters},
    {"IncludeCollationsCheckBox", "Include Collations", &DDDefaultsRec::SQLIncludeCollations},
    {"IncludeTranslationsCheckBox", "Include Translations", &DDDefaultsRec::SQLIncludeTranslations},
    {"IncludeAssertionsCheckBox", "Include Assertions", &DDDefaultsRec::SQLIncludeAssertions},
    {"IncludePrivilegeCheckBox", "Include Privileges", &DDDefaultsRec::SQLIncludePrivileges},
    {"IncludeMiscStartCheckBox", "Include Misc Start", &DDDefaultsRec::SQLIncludeMiscStart},
    {"IncludeMiscEndCheckBox", "Include Misc End", &DDDefaultsRec::SQLIncludeMiscEnd},
    {"PKFKConstraintNamesCheckBox", "Use Constraint Names", &DDDefaultsRec::SQLPKFKConstraintNames},
    {"DropTablesCheckBox", "Drop Tables", &DDDefaultsRec::SQLDropTables},
    {"DropViewsCheckBox", "Drop Views", &DDDefaultsRec::SQLDropViews},
    {"DropIndexesCheckBox", "Drop Indexes", &DDDefaultsRec::SQLDropIndexes},
    {"DropTriggersCheckBox", "Drop Triggers", &DDDefaultsRec::SQLDropTriggers},
    {"DropDomainsCheckBox", "Drop Domains", &DDDefaultsRec::SQLDropDomains},
    {"DropProceduresCheckBox", "Drop Routines", &DDDefaultsRec::SQLDropProcedures},
    {"DropCharactersCheckBox", "Drop Character Sets", &DDDefaultsRec::SQLDropCharacters},
    {"DropCollationsCheckBox", "Drop Collations", &DDDefaultsRec::SQLDropCollations},
    {"DropTranslationsCheckBox", "Drop Translations", &DDDefaultsRec::SQLDropTranslations},
    {"DropAssertionsCheckBox", "Drop Assertions", &DDDefaultsRec::SQLDropAssertions},
    {"DropPrivilegesCheckBox", "Drop Privileges", &DDDefaultsRec::SQLDropPrivileges},
}};

// Switches the table above has no room for share their layout with it.
const std::array<SQLSwitch, 6> kMoreSQLSwitches{{
    {"DropMiscStartsCheckBox", "Drop Misc Starts", &DDDefaultsRec::SQLDropMiscStarts},
    {"DropMiscEndsCheckBox", "Drop Misc Ends", &DDDefaultsRec::SQLDropMiscEnds},
    {"RegeneratePhysicalNamesCheckBox", "Regenerate Physical Names", &DDDefaultsRec::SQLRegeneratePhysicalNames},
    {"RegenerateDefaultViewSQLCheckBox", "Regenerate Default View SQL", &DDDefaultsRec::SQLRegenerateDefaultViewSQL},
    {"ConfirmCodeReplacementCheckBox", "Confirm Code File Replacement", &DDDefaultsRec::ConfirmCodeReplacement},
    {"OpenGeneratedCodeCheckBox", "Open Generated Code", &DDDefaultsRec::OpenGeneratedCode},
}};

// A template because the two tables are std::arrays of different lengths, and so of different
// types.
template <class Table>
void forEachSwitch(const Table &table, const std::function<void(const SQLSwitch &)> &action)
{
    for (const SQLSwitch &s : table)
        action(s);
}

// Visits 39 + 6 + 1 = 46 switches in a fixed order. The order decides the position in the grid
// and, for the key rows, that an "Include" box exists before its "ALTER" partner asks for its
// caption.
void forAllSwitches(const std::function<void(const SQLSwitch &)> &action)
{
    forEachSwitch(kSQLSwitches, action);
    forEachSwitch(kMoreSQLSwitches, action);
    static const SQLSwitch replaceTabs{"ReplaceTabsCheckBox", "Replace Tabs With Two Spaces",
                                       &DDDefaultsRec::ReplaceTabsWithSpaces};
    action(replaceTabs);
}

// A radio group storing the number (from `first`) of its checked button.
void checkNumbered(const std::vector<QRadioButton *> &buttons, int value, int first)
{
    // `first` is the number of the first button. With first 1, a stored 2 gives index 1, the
    // second button; a stored 0 gives -1 and checks nothing, so a value outside the group leaves
    // the buttons alone.
    const int index = value - first;
    if (index >= 0 && index < static_cast<int>(buttons.size()))
        buttons[static_cast<std::size_t>(index)]->setChecked(true);
}

// Inverse of checkNumbered(). If no button is checked, the setting keeps its old value, so a
// number the group could not show survives OK unchanged.
void storeNumbered(const std::vector<QRadioButton *> &buttons, std::int16_t &setting, int first)
{
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked())
            setting = static_cast<std::int16_t>(first + static_cast<int>(i));
}

} // namespace

TCustomSQLDlg::TCustomSQLDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CustomSQLDlg"));
    setWindowTitle(QStringLiteral("Customize SQL Code Generation"));
    auto *layout = new QVBoxLayout(this);
    auto *switchRow = new QHBoxLayout;
    layout->addLayout(switchRow);
    // Each key kind with its ALTER box beside it: the second column writes that key as an ALTER
    // TABLE statement after the tables rather than inside CREATE TABLE.
    auto *keys = new QGridLayout;
    auto *alterLabel = new QLabel(QStringLiteral("ALTER"), this);
    alterLabel->setObjectName(QStringLiteral("AlterLabel"));
    alterLabel->setToolTip(QStringLiteral("Write the key or constraint as an ALTER TABLE statement after the tables"));
    keys->addWidget(alterLabel, 0, 1, Qt::AlignHCenter);
    // Names of the boxes that form the key grid, "Include" on the left and "ALTER" on the right.
    // They have to match the names in kSQLSwitches exactly; a box whose name does not match ends
    // up in the general grid instead.
    const std::array<std::pair<const char *, const char *>, 4> keyRows{{
        {"IncludePKCheckBox", "AlterPKCheckBox"},
        {"IncludeFKCheckBox", "AlterFKCheckBox"},
        {"IncludeAKCheckBox", "AlterAKCheckBox"},
        {"IncludeConstraintsCheckBox", "AlterConstraintCheckBox"},
    }};
    auto *indexFor = new QGroupBox(QStringLiteral("Index For"), this);
    indexFor->setObjectName(QStringLiteral("IndexForGroupBox"));
    indexFor->setToolTip(QStringLiteral("Add a CREATE INDEX statement for these keys"));
    auto *indexLayout = new QVBoxLayout(indexFor);
    auto *grid = new QGridLayout;
    // Counts only the boxes that go into the general grid, so that those placed with the keys or
    // indexes leave no gaps.
    int at = 0;
    // Creates each box and places it in one of three areas: the key grid, the "Index For" group or
    // the general grid. A `return` here ends the work on one switch, not the constructor.
    forAllSwitches([&](const SQLSwitch &s) {
        const std::string name = s.name;
        for (std::size_t row = 0; row < keyRows.size(); ++row) {
            // Decides the column: a match with the first name is the "Include" box, a match with
            // the second the "ALTER" box, and a row that matches neither is passed over.
            const bool include = name == keyRows[row].first;
            if (!include && name != keyRows[row].second)
                continue;
            QCheckBox *box = check(this, s.name, QString::fromLatin1(s.caption));
            if (!include) {
                // Each box says what it moves, so that a row read on its own still makes sense.
                const auto *owner = findChild<QCheckBox *>(QString::fromLatin1(keyRows[row].first));
                // The ALTER column has a heading but its boxes are best told apart by their row,
                // so the name for assistive tools borrows the partner's caption: "ALTER TABLE for
                // Include Primary Key". Should the partner not exist yet, its object name stands
                // in.
                box->setAccessibleName(QStringLiteral("ALTER TABLE for ")
                                       + (owner ? owner->text() : QString::fromLatin1(keyRows[row].first)));
                box->setToolTip(box->accessibleName());
            }
            // Row 0 holds the ALTER heading, so the first key kind goes to grid row 1.
            keys->addWidget(box, static_cast<int>(row) + 1, include ? 0 : 1,
                            include ? Qt::Alignment() : Qt::AlignHCenter);
            return;
        }
        // rfind with position 0 is a prefix test: it matches only at the start of the name. Three
        // switches take this path.
        if (name.rfind("IndexFor", 0) == 0) {
            indexLayout->addWidget(check(indexFor, s.name, QString::fromLatin1(s.caption)));
            return;
        }
        QCheckBox *box = check(this, s.name, QString::fromLatin1(s.caption));
        // Fills columns of 16 from top to bottom. The box with at = 16 lands in row 0 of column 1;
        // after 8 key boxes and 3 index boxes, 35 remain, so the last one, at = 34, sits in row 2
        // of column 2.
        grid->addWidget(box, at % 16, at / 16);
        ++at;
    });
    auto *keyColumn = new QVBoxLayout;
    keyColumn->addLayout(keys);
    keyColumn->addWidget(indexFor);
    keyColumn->addStretch(1);
    switchRow->addLayout(keyColumn);
    switchRow->addLayout(grid);

    auto *files = new QVBoxLayout;
    FileHeaderCheckBox = check(this, "FileHeaderCheckBox", QStringLiteral("File Header:"));
    FileHeaderEdit = edit(this, "FileHeaderEdit", kTemplateNameChars);
    PickHeaderBtn = button(this, "PickHeaderBtn", QStringLiteral("Pick"));
    files->addLayout(headerRow(FileHeaderCheckBox, FileHeaderEdit, PickHeaderBtn));
    FileFooterCheckBox = check(this, "FileFooterCheckBox", QStringLiteral("File Footer:"));
    FileFooterEdit = edit(this, "FileFooterEdit", kTemplateNameChars);
    PickFooterBtn = button(this, "PickFooterBtn", QStringLiteral("Pick"));
    files->addLayout(headerRow(FileFooterCheckBox, FileFooterEdit, PickFooterBtn));
    layout->addLayout(files);

    auto *groups = new QHBoxLayout;
    layout->addLayout(groups);
    auto *terminator = new QGroupBox(QStringLiteral("Statement Terminator"), this);
    auto *terminatorLayout = new QVBoxLayout(terminator);
    // These buttons are created with the group as parent, which makes them exclusive among
    // themselves and independent of the schema and delimiter groups.
    SemicolonRadioButton = radio(terminator, "SemicolonRadioButton", QStringLiteral(";"));
    GoRadioButton = radio(terminator, "GoRadioButton", QStringLiteral("go"));
    SlashRadioButton = radio(terminator, "SlashRadioButton", QStringLiteral("/"));
    terminatorLayout->addWidget(SemicolonRadioButton);
    terminatorLayout->addWidget(GoRadioButton);
    terminatorLayout->addWidget(SlashRadioButton);
    auto *triggerForm = new QFormLayout;
    // One character at most, because the setting stores a single character code.
    TriggerTermEdit = edit(terminator, "TriggerTermEdit", 1);
    triggerForm->addRow(QStringLiteral("Trigger Terminator:"), TriggerTermEdit);
    terminatorLayout->addLayout(triggerForm);
    groups->addWidget(terminator);

    auto *schema = new QGroupBox(QStringLiteral("Schema Syntax"), this);
    auto *schemaLayout = new QVBoxLayout(schema);
    IncludeSchemaRadioButton = radio(schema, "IncludeSchemaRadioButton",
                                     QStringLiteral("Schema Prefix From Namespace"));
    NoSchemaRadioButton = radio(schema, "NoSchemaRadioButton", QStringLiteral("No Schema Prefix"));
    UseSchemaRadioButton = radio(schema, "UseSchemaRadioButton", QStringLiteral("Use Schema Prefix:"));
    // Kept enabled whichever schema option is chosen; OK stores its text in every case, so a
    // prefix is not lost by switching to another option.
    SchemaPrefixEdit = edit(schema, "SchemaPrefixEdit", kTemplateNameChars);
    schemaLayout->addWidget(IncludeSchemaRadioButton);
    schemaLayout->addWidget(NoSchemaRadioButton);
    schemaLayout->addWidget(UseSchemaRadioButton);
    schemaLayout->addWidget(SchemaPrefixEdit);
    groups->addWidget(schema);

    auto *delimiters = new QGroupBox(QStringLiteral("Delimited Identifiers"), this);
    auto *delimitersLayout = new QVBoxLayout(delimiters);
    NoDelimitersRadioButton = radio(delimiters, "NoDelimitersRadioButton", QStringLiteral("No"));
    SingleQuoteDelimitersRadioButton = radio(delimiters, "SingleQuoteDelimitersRadioButton", QStringLiteral("'"));
    DoubleQuoteDelimitersRadioButton = radio(delimiters, "DoubleQuoteDelimitersRadioButton", QStringLiteral("\""));
    BracketDelimitersRadioButton = radio(delimiters, "BracketDelimitersRadioButton", QStringLiteral("[ ]"));
    for (QRadioButton *b : {NoDelimitersRadioButton, SingleQuoteDelimitersRadioButton, DoubleQuoteDelimitersRadioButton,
                            BracketDelimitersRadioButton})
        delimitersLayout->addWidget(b);
    groups->addWidget(delimiters);

    auto *bottom = new QHBoxLayout;
    layout->addLayout(bottom);
    auto *dialectForm = new QFormLayout;
    DialectComboBox = new QComboBox(this);
    DialectComboBox->setObjectName(QStringLiteral("DialectComboBox"));
    // The position in this list is the stored dialect number: SQL-99 is 0, Oracle 1, up to
    // Informix at 6. Inserting or reordering entries would change the meaning of numbers already
    // stored, so a new dialect belongs at the end.
    DialectComboBox->addItems({QStringLiteral("SQL-99"), QStringLiteral("Oracle"), QStringLiteral("InterBase"),
                               QStringLiteral("DB2"), QStringLiteral("Sybase"), QStringLiteral("SQL Server"),
                               QStringLiteral("Informix")});
    dialectForm->addRow(QStringLiteral("Dialect:"), DialectComboBox);
    bottom->addLayout(dialectForm);
    bottom->addWidget(notesTemplatesGroup(this, ClassTemplateEdit, AttributeTemplateEdit, OperationTemplateEdit,
                                          QStringLiteral("Procedure:")));
    auto *comments = new QGroupBox(QStringLiteral("Comments"), this);
    auto *commentsForm = new QFormLayout(comments);
    // Both edits use the short 10-character limit, and OKBtnClick cuts their text to the same
    // length.
    KeyPrefix = edit(comments, "KeyPrefix", kSuffixChars);
    KeySuffix = edit(comments, "KeySuffix", kSuffixChars);
    commentsForm->addRow(QStringLiteral("Prefix:"), KeyPrefix);
    commentsForm->addRow(QStringLiteral("Suffix:"), KeySuffix);
    bottom->addWidget(comments);
    CustomizeDropBtn = button(this, "CustomizeDropBtn", QStringLiteral("Customize Drops"));
    bottom->addWidget(CustomizeDropBtn);

    connect(PickHeaderBtn, &QPushButton::clicked, this, [this] { PickBtnClick(false); });
    connect(PickFooterBtn, &QPushButton::clicked, this, [this] { PickBtnClick(true); });
    connect(CustomizeDropBtn, &QPushButton::clicked, this, [this] { CustomizeDropBtnClick(); });
    addOkCancel(*this, *layout, OKBtn, CancelBtn, [this] { OKBtnClick(); });
}

// Finds a box by object name among the dialog's descendants, including those inside group boxes.
// An unknown name gives null, and Init and OKBtnClick dereference the result directly, so pass
// only names from the switch tables.
QCheckBox *TCustomSQLDlg::Check(const char *name) const
{
    return findChild<QCheckBox *>(QString::fromLatin1(name));
}

// Loads the shared defaults and the language record with code 8, the same code that OKBtnClick
// uses. The document is kept by pointer and must stay alive as long as the dialog can be
// confirmed.
void TCustomSQLDlg::Init(TDataDoc &dataDoc)
{
    fDataDoc = &dataDoc;
    const DDDefaultsRec &d = dataDoc.fDefaults;
    const LanguageSettingsRec &s = *dataDoc.LanguageSettings(8);
    // Reads each field through its pointer to member. Every name resolves, since the constructor
    // created its boxes from the same walk over the tables.
    forAllSwitches([&](const SQLSwitch &sw) { Check(sw.name)->setChecked(d.*sw.setting); });
    FileHeaderCheckBox->setChecked(s.FileHeader);
    setText(FileHeaderEdit, s.FileHeaderName);
    FileFooterCheckBox->setChecked(s.FileFooter);
    setText(FileFooterEdit, s.FileFooterName);
    // Stored terminators count from 1: 1 is ";", 2 is "go", 3 is "/". The button list must be in
    // the same order here and in OKBtnClick.
    checkNumbered({SemicolonRadioButton, GoRadioButton, SlashRadioButton}, d.SQLTerminator, 1);
    // The setting is a character code, with 0 for none: 59 shows as ";", and 0 leaves the edit
    // empty.
    TriggerTermEdit->setText(d.SQLTriggerTerm > 0 ? QString(QChar(static_cast<char16_t>(d.SQLTriggerTerm)))
                                                  : QString());
    checkNumbered({IncludeSchemaRadioButton, NoSchemaRadioButton, UseSchemaRadioButton}, d.SchemaPrefixOption, 1);
    setText(SchemaPrefixEdit, d.SchemaPrefix);
    // A number outside the list falls back to entry 0, SQL-99. OK then stores that 0, unlike the
    // radio groups, where an unknown number is kept.
    DialectComboBox->setCurrentIndex(d.SQLDialect >= 0 && d.SQLDialect < DialectComboBox->count() ? d.SQLDialect : 0);
    // Counts from 0, unlike the terminator and schema groups: 0 is "No", 1 the single quote, 2 the
    // double quote and 3 the brackets.
    checkNumbered({NoDelimitersRadioButton, SingleQuoteDelimitersRadioButton, DoubleQuoteDelimitersRadioButton,
                   BracketDelimitersRadioButton},
                  d.SQLDelimitIdentifiers, 0);
    showNotesTemplates(s.NotesTemplates, ClassTemplateEdit, AttributeTemplateEdit, OperationTemplateEdit);
    setText(KeyPrefix, s.KeyPrefix);
    setText(KeySuffix, s.KeySuffix);
}

// Saves everything Init loaded, with the same tables, button lists and starting numbers. If one of
// these differed between the two methods, a plain open and OK would alter the settings.
void TCustomSQLDlg::OKBtnClick()
{
    if (!fDataDoc)
        return;
    DDDefaultsRec &d = fDataDoc->fDefaults;
    LanguageSettingsRec &s = *fDataDoc->LanguageSettings(8);
    // The table walk also writes switches that the other dialogs show, such as tab replacement,
    // code file confirmation and opening generated code, because they live in the shared defaults.
    forAllSwitches([&](const SQLSwitch &sw) { d.*sw.setting = Check(sw.name)->isChecked(); });
    s.FileHeader = FileHeaderCheckBox->isChecked();
    s.FileHeaderName = text(FileHeaderEdit, kTemplateNameChars);
    s.FileFooter = FileFooterCheckBox->isChecked();
    s.FileFooterName = text(FileFooterEdit, kTemplateNameChars);
    storeNumbered({SemicolonRadioButton, GoRadioButton, SlashRadioButton}, d.SQLTerminator, 1);
    const QString trigger = TriggerTermEdit->text();
    // Takes the first UTF-16 unit of the edit; the empty case has to be tested first, since at(0)
    // needs at least one character.
    d.SQLTriggerTerm = trigger.isEmpty() ? std::int16_t{0} : static_cast<std::int16_t>(trigger.at(0).unicode());
    storeNumbered({IncludeSchemaRadioButton, NoSchemaRadioButton, UseSchemaRadioButton}, d.SchemaPrefixOption, 1);
    d.SchemaPrefix = text(SchemaPrefixEdit, kTemplateNameChars);
    // currentIndex is -1 when nothing is selected; max turns that into 0, the first dialect, so a
    // negative number is not stored.
    d.SQLDialect = static_cast<std::int16_t>(std::max(0, DialectComboBox->currentIndex()));
    storeNumbered({NoDelimitersRadioButton, SingleQuoteDelimitersRadioButton, DoubleQuoteDelimitersRadioButton,
                   BracketDelimitersRadioButton},
                  d.SQLDelimitIdentifiers, 0);
    s.NotesTemplates = storedNotesTemplates(ClassTemplateEdit, AttributeTemplateEdit, OperationTemplateEdit);
    s.KeyPrefix = text(KeyPrefix, kSuffixChars);
    s.KeySuffix = text(KeySuffix, kSuffixChars);
}

// Serves both "Pick" buttons; true means the footer row. A picked name also checks the row's box,
// a cancelled pick changes neither.
void TCustomSQLDlg::PickBtnClick(bool footer)
{
    if (footer)
        pickTemplate(FileFooterEdit, FileFooterCheckBox);
    else
        pickTemplate(FileHeaderEdit, FileHeaderCheckBox);
}

// Opens the drop dialog on the document itself. Check boxes changed in this dialog are not yet
// stored at this point, so the drop dialog gets the settings as of the last save, not the ones on
// screen.
void TCustomSQLDlg::CustomizeDropBtnClick()
{
    if (!fDataDoc)
        return;
    // Lives on the stack with this dialog as parent, so it is destroyed on return, before its
    // parent, and is not deleted twice.
    TCustomizeDropDlg dialog(this);
    dialog.Init(*fDataDoc);
    RunModelDialog(dialog);
}
