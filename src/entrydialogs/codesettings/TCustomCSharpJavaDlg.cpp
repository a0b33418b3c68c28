/*
 * Builds and runs one settings dialog that serves C#, PHP, Java and Xojo; three thin subclasses at
 * the end only choose the form. The constructor creates and connects the controls, Init copies the
 * settings into them, and OKBtnClick copies them back. The values live in two places: a record per
 * language, reached through settings(), and switches for the whole dictionary in fDefaults. Init
 * has to run before OK is pressed, because without a dictionary OKBtnClick stores nothing although
 * the dialog still closes with result 1.
 */
#include "entrydialogs/codesettings/TCustomCSharpJavaDlg.h"

#include "app/core/AppGlobals.h"
#include "dictionary/document/TDictDoc.h"
#include "entrydialogs/codesettings/CustomCodeDialogs.h"
#include "platform/CodePage.h"
#include "runtime/text/HeaderTemplate.h"
#include "runtime/dialogs/DialogButtons.h"
#include "entrydialogs/PickedTemplateName.h"
#include "runtime/dialogs/FilePickers.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// These codes are the keys passed to TDataDoc::LanguageSettings, and kXojo is also compared with
// CurrentLanguage, so they have to match the numbering used by the dictionary.
constexpr std::int16_t kJava = 3;
constexpr std::int16_t kPhp = 4;
constexpr std::int16_t kCSharp = 11;
constexpr std::int16_t kXojo = 13;
// Limits both a picked and a typed template name. The typed one is counted in code page 1252
// bytes, which is one byte per character.
constexpr int kTemplateNameChars = 20;

// The object name repeats the member's name at each call, which lets Qt's findChild locate the
// control. fromLatin1 turns each byte into one character, so captions must stay within Latin-1.
QCheckBox *check(QWidget *parent, const char *name, const char *caption)
{
    auto *box = new QCheckBox(QString::fromLatin1(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QRadioButton *radio(QWidget *parent, const char *name, const char *caption)
{
    auto *button = new QRadioButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QPushButton *button(QWidget *parent, const char *name, const char *caption)
{
    auto *b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter in the header
    // edit could press Pick or New. Turning it off here keeps these buttons out of that.
    b->setAutoDefault(false);
    return b;
}

QSpinBox *templateSpin(QWidget *parent, const char *name)
{
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    // QSpinBox clamps values to its range: a stored 150 would be shown as 100, and OK would then
    // write 100 back.
    spin->setRange(0, 100);
    return spin;
}

// A group of two radio buttons for one switch; the second button stands for the switch being on.
QGroupBox *radioPair(QWidget *parent, const char *title, QRadioButton *first, QRadioButton *second)
{
    auto *group = new QGroupBox(QString::fromLatin1(title), parent);
    auto *layout = new QVBoxLayout(group);
    // The buttons arrive with the dialog as their parent. Qt's radio exclusion works among
    // siblings, so moving each pair into its own group keeps the choices independent; otherwise
    // checking "Browse" would also clear "Prompt for File Name".
    first->setParent(group);
    second->setParent(group);
    layout->addWidget(first);
    layout->addWidget(second);
    return group;
}

// Checks the wanted button and leaves clearing the other to Qt's exclusion, because Qt ignores an
// attempt to uncheck the checked button of an exclusive set. With UseBrowse true, for example,
// "Browse" is checked and "Code" clears itself.
void showPair(QRadioButton *first, QRadioButton *second, bool on)
{
    (on ? second : first)->setChecked(true);
}

// Converts before cutting, so the limit counts stored bytes and not QString units. Code page 1252
// has single-byte characters, so the cut cannot split one: a name of 25 characters keeps its first
// 20.
std::string cut(const QString &text, int chars)
{
    std::string bytes = platform::toCp1252(text);
    if (bytes.size() > std::size_t(chars))
        bytes.resize(std::size_t(chars));
    return bytes;
}

} // namespace

// Creates the controls without reading any setting. Xojo uses the Java form, and what differs for
// it waits for Init, where the language is decided.
TCustomClassCodeDlg::TCustomClassCodeDlg(Form kind, QWidget *parent)
    : QDialog(parent), fForm(kind), fCSharp(kind == Form::CSharp)
{
    const Form form = kind;
    const bool csharp = fCSharp;
    const bool toolbarChoice = form != Form::Java;
    setObjectName(form == Form::CSharp ? QStringLiteral("CustomCSharpDlg")
                  : form == Form::Php  ? QStringLiteral("CustomPhpDlg")
                                       : QStringLiteral("CustomJavaDlg"));
    setWindowTitle(form == Form::CSharp ? QStringLiteral("Customize C# Code Generation")
                   : form == Form::Php  ? QStringLiteral("Customize PHP Code Generation")
                                        : QStringLiteral("Customize Java Code Generation"));
    auto *layout = new QVBoxLayout(this);
    auto *columns = new QHBoxLayout;
    layout->addLayout(columns);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);

    BrowseReferencesCheckBox = check(this, "BrowseReferencesCheckBox", "Code and Browse References");
    CodeKeyCheckBox = check(this, "CodeKeyCheckBox", "Code Key");
    left->addWidget(BrowseReferencesCheckBox);
    left->addWidget(CodeKeyCheckBox);
    CodeRefRadio = radio(this, "CodeRefRadio", "Code");
    BrowseRefRadio = radio(this, "BrowseRefRadio", "Browse");
    left->addWidget(radioPair(this, "Code File References", CodeRefRadio, BrowseRefRadio));

    auto *header = new QHBoxLayout;
    FileHeaderCheckBox = check(this, "FileHeaderCheckBox", "File Header:");
    FileHeaderEdit = new QLineEdit(this);
    FileHeaderEdit->setObjectName(QStringLiteral("FileHeaderEdit"));
    PickFileHeaderBtn = button(this, "PickFileHeaderBtn", "Pick");
    NewFileHeaderBtn = button(this, "NewFileHeaderBtn", "New");
    header->addWidget(FileHeaderCheckBox);
    header->addWidget(FileHeaderEdit, 1);
    header->addWidget(PickFileHeaderBtn);
    header->addWidget(NewFileHeaderBtn);
    left->addLayout(header);

    auto *templates = new QGroupBox(QStringLiteral("Templates for Notes Panel of Details Dialog"), this);
    auto *templateRows = new QFormLayout(templates);
    ClassTemplateEdit = templateSpin(templates, "ClassTemplateEdit");
    AttributeTemplateEdit = templateSpin(templates, "AttributeTemplateEdit");
    OperationTemplateEdit = templateSpin(templates, "OperationTemplateEdit");
    templateRows->addRow(QStringLiteral("Class:"), ClassTemplateEdit);
    templateRows->addRow(QStringLiteral("Attribute:"), AttributeTemplateEdit);
    templateRows->addRow(QStringLiteral("Operation:"), OperationTemplateEdit);
    left->addWidget(templates);
    InsertOperationNotesCheckBox = check(this, "InsertOperationNotesCheckBox", "Insert Operation Notes Into Code Body");
    left->addWidget(InsertOperationNotesCheckBox);

    NoPromptForFileBtn = radio(this, "NoPromptForFileBtn",
                               csharp               ? "Diagram Object + .cs"
                               : fForm == Form::Php ? "Diagram Object + .php"
                                                    : "Diagram Object + .Java");
    PromptForFileBtn = radio(this, "PromptForFileBtn", "Prompt for File Name");
    left->addWidget(radioPair(this, "Name of New Code Files", NoPromptForFileBtn, PromptForFileBtn));
    NoPromptForFolderBtn = radio(this, "NoPromptForFolderBtn", "Namespace Path or Base Path");
    PromptForFolderBtn = radio(this, "PromptForFolderBtn", "Prompt for Folder Location");
    left->addWidget(radioPair(this, "Location of New Code Files", NoPromptForFolderBtn, PromptForFolderBtn));
    left->addStretch(1);

    OperationBlockStyle1Btn = radio(this, "OperationBlockStyle1Btn", "Name {");
    OperationBlockStyle2Btn = radio(this, "OperationBlockStyle2Btn", "Name");
    // This group is kept in a member, unlike the other pairs, because Init hides it for Xojo.
    OperationBlockGroup = radioPair(this, "Operation Block Style", OperationBlockStyle1Btn, OperationBlockStyle2Btn);
    OperationBlockGroup->setObjectName(QStringLiteral("OperationBlockGroup"));
    // Sketches of the two layouts beside their buttons.
    OperationBlockStyle1Btn->setToolTip(QStringLiteral("Name {\n  ...\n}"));
    OperationBlockStyle2Btn->setToolTip(QStringLiteral("Name\n{\n  ...\n}"));
    right->addWidget(OperationBlockGroup);
    // Each row holds the address of a member pointer, so the loop can create the box and store it
    // in that member. Row order is the order on screen. A new row also needs its own lines in Init
    // and OKBtnClick, which handle the boxes one by one.
    const std::pair<QCheckBox **, std::pair<const char *, const char *>> boxes[] = {
        {&AddExternalCommentsCheckBox, {"AddExternalCommentsCheckBox", "Add External Comments for Class"}},
        {&AddExternalDeclarationsCheckBox, {"AddExternalDeclarationsCheckBox", "Add External Declarations for Class"}},
        {&AddInternalCommentsCheckBox, {"AddInternalCommentsCheckBox", "Add Internal Comments for Class"}},
        {&AddInternalDeclarationsCheckBox, {"AddInternalDeclarationsCheckBox", "Add Internal Declarations for Class"}},
        {&AddInterfaceDeclarationsCheckBox,
         {"AddInterfaceDeclarationsCheckBox", "Add Interface Declarations for Class"}},
        {&AddDescriptionCommentsCheckBox, {"AddDescriptionCommentsCheckBox", "Add Description Comments"}},
        {&ConfirmCodeReplacementCheckBox, {"ConfirmCodeReplacementCheckBox", "Confirm Code File Replacement"}},
        {&OpenGeneratedCodeCheckBox, {"OpenGeneratedCodeCheckBox", "Open Generated Code"}},
        {&ReplaceTabsCheckBox, {"ReplaceTabsCheckBox", "Replace Tabs With Two Spaces"}},
    };
    for (const auto &[member, names] : boxes) {
        *member = check(this, names.first, names.second);
        right->addWidget(*member);
    }
    // The Java form has no such pair. Init and OKBtnClick test BatchRadio before using either
    // button, so it must be null when this block is skipped.
    if (toolbarChoice) {
        ClassUnitRadio = radio(this, "ClassUnitRadio", "Class Unit");
        BatchRadio = radio(this, "BatchRadio", "Batch");
        right->addWidget(radioPair(this, "Toolbar Code Button", ClassUnitRadio, BatchRadio));
        ClassUnitRadio->setChecked(true);
    }
    right->addStretch(1);
    // Qt starts with no radio button checked. Checking the first of each pair gives every choice a
    // definite value even when Init finds no record for the language.
    CodeRefRadio->setChecked(true);
    NoPromptForFileBtn->setChecked(true);
    NoPromptForFolderBtn->setChecked(true);
    OperationBlockStyle1Btn->setChecked(true);

    // The clicked signal comes from the user's action and not from setChecked, which is why Init
    // calls this handler itself after loading the box.
    connect(BrowseReferencesCheckBox, &QCheckBox::clicked, this, [this] { BrowseReferencesCheckBoxClick(); });
    connect(PickFileHeaderBtn, &QPushButton::clicked, this, [this] { PickFileHeaderBtnClick(); });
    connect(NewFileHeaderBtn, &QPushButton::clicked, this, [this] { NewFileHeaderBtnClick(); });
    // Unlike clicked, textChanged also fires when code calls setText, so Pick and New refresh the
    // button caption too. It stays silent when the text does not change, as when an empty name is
    // loaded into the empty edit, so Init calls the handler as well.
    connect(FileHeaderEdit, &QLineEdit::textChanged, this, [this] { FileHeaderEditChange(); });
    // Has to come before the two connections below, which use OKBtn and CancelBtn.
    AddOkCancelButtonRow(*this, *layout, OKBtn, CancelBtn);
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        // Settings are stored before done closes the dialog, so a caller that sees result 1 can
        // read the new values at once.
        OKBtnClick();
        done(1);
    });
    // Cancel ends with 2, while Escape goes through QDialog's reject and ends with 0. A caller
    // therefore has to compare with 1; testing for nonzero would take Cancel for OK.
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(2); });
}

// Gives null before Init has run or when the dictionary returns no record for fLanguage, so
// callers test the result. The record is the dictionary's own and writable: OKBtnClick stores
// straight into it.
LanguageSettingsRec *TCustomClassCodeDlg::settings() const
{
    return fDataDoc ? fDataDoc->LanguageSettings(fLanguage) : nullptr;
}

void TCustomClassCodeDlg::Init(TDataDoc &dataDoc)
{
    // Only the address is kept, so the dictionary must stay alive until the dialog is finished.
    // This and fLanguage are set first because settings() depends on both.
    fDataDoc = &dataDoc;
    // The form decides for C# (11) and PHP (4). The Java form looks at CurrentLanguage: 13 selects
    // Xojo, and any other value, not just 3, selects Java.
    fLanguage = fCSharp ? kCSharp : fForm == Form::Php ? kPhp : CurrentLanguage == kXojo ? kXojo : kJava;
    const DDDefaultsRec &d = dataDoc.fDefaults;
    // Without a record these controls keep the state they had, while the dictionary-wide switches
    // below are still loaded.
    if (const LanguageSettingsRec *s = settings()) {
        showPair(CodeRefRadio, BrowseRefRadio, s->UseBrowse);
        FileHeaderCheckBox->setChecked(s->FileHeader);
        FileHeaderEdit->setText(platform::fromCp1252(s->FileHeaderName));
        // The text "3,0,12" puts 3, 0 and 12 into the Class, Attribute and Operation boxes.
        const NotesTemplateNumbers numbers = ParseNotesTemplates(s->NotesTemplates);
        ClassTemplateEdit->setValue(numbers.Class);
        AttributeTemplateEdit->setValue(numbers.Attribute);
        OperationTemplateEdit->setValue(numbers.Operation);
        InsertOperationNotesCheckBox->setChecked(s->InsertOperationNotes);
        showPair(NoPromptForFileBtn, PromptForFileBtn, s->PromptForFile);
        showPair(NoPromptForFolderBtn, PromptForFolderBtn, s->PromptForFolder);
        showPair(OperationBlockStyle1Btn, OperationBlockStyle2Btn, s->OperationBlockStyle);
        AddExternalCommentsCheckBox->setChecked(s->AddExternalComments);
        AddExternalDeclarationsCheckBox->setChecked(s->AddExternalDeclarations);
        AddInternalCommentsCheckBox->setChecked(s->AddInternalComments);
        AddInternalDeclarationsCheckBox->setChecked(s->AddInternalDeclarations);
        AddInterfaceDeclarationsCheckBox->setChecked(s->AddInterfaceDeclarations);
        AddDescriptionCommentsCheckBox->setChecked(s->AddDescriptionComments);
        if (BatchRadio)
            showPair(ClassUnitRadio, BatchRadio, s->CodeBtnBatch);
    }
    // These five switches belong to the dictionary and not to one language, so a change made here
    // for Java also shows when the C# dialog opens on the same dictionary.
    BrowseReferencesCheckBox->setChecked(d.GenerateCodeReferences);
    CodeKeyCheckBox->setChecked(d.GenerateCodeKey);
    ConfirmCodeReplacementCheckBox->setChecked(d.ConfirmCodeReplacement);
    OpenGeneratedCodeCheckBox->setChecked(d.OpenGeneratedCode);
    ReplaceTabsCheckBox->setChecked(d.ReplaceTabsWithSpaces);
    // Settles whether Code Key is visible on opening: PHP shows it whatever the browse box holds,
    // and the other forms follow that box.
    if (fForm == Form::Php)
        CodeKeyCheckBox->setVisible(true);
    else
        BrowseReferencesCheckBoxClick();
    FileHeaderEditChange();
    // Runs after the general loading and replaces the Java wording. Hiding the group leaves its
    // radio buttons with their loaded state.
    if (fLanguage == kXojo) {
        setWindowTitle(QStringLiteral("Customize REALbasic Code Generation"));
        OperationBlockGroup->hide();
        NoPromptForFileBtn->setText(QStringLiteral("Diagram Object + .rbcode"));
    }
}

// Writes the dictionary-wide switches first and the language record second, so a missing record
// loses only the second part.
void TCustomClassCodeDlg::OKBtnClick()
{
    if (!fDataDoc)
        return;
    DDDefaultsRec &d = fDataDoc->fDefaults;
    // Generation by namespace is a choice of the other class languages' dialogs only.
    d.GenerateCodeByNamespace = false;
    d.GenerateCodeReferences = BrowseReferencesCheckBox->isChecked();
    // A hidden check box still reports its state, so the Code Key choice survives while references
    // are switched off.
    d.GenerateCodeKey = CodeKeyCheckBox->isChecked();
    d.ConfirmCodeReplacement = ConfirmCodeReplacementCheckBox->isChecked();
    d.OpenGeneratedCode = OpenGeneratedCodeCheckBox->isChecked();
    d.ReplaceTabsWithSpaces = ReplaceTabsCheckBox->isChecked();
    LanguageSettingsRec *s = settings();
    if (!s)
        return;
    if (fCSharp) {
        // C# code always goes into .cs files.
        s->ClassFileSuffix = ".cs";
        s->BodyFileSuffix = ".cs";
    }
    // For Java and Xojo the stored CodeBtnBatch stays as it was, since their form offers no
    // control for it.
    if (BatchRadio)
        s->CodeBtnBatch = BatchRadio->isChecked();
    // The reverse of showPair: reading the second button is enough, as exactly one of the pair is
    // checked.
    s->UseBrowse = BrowseRefRadio->isChecked();
    s->FileHeader = FileHeaderCheckBox->isChecked();
    // The name is stored even when the File Header box is clear, so switching the header off does
    // not forget which template was used.
    s->FileHeaderName = cut(FileHeaderEdit->text(), kTemplateNameChars);
    // The spin boxes keep each number within 0 to 100, so the longest text is "100,100,100", 11
    // characters.
    s->NotesTemplates = FormatNotesTemplates(
        {ClassTemplateEdit->value(), AttributeTemplateEdit->value(), OperationTemplateEdit->value()});
    s->InsertOperationNotes = InsertOperationNotesCheckBox->isChecked();
    s->PromptForFile = PromptForFileBtn->isChecked();
    s->PromptForFolder = PromptForFolderBtn->isChecked();
    // Hidden for Xojo, the block style keeps what Init showed.
    s->OperationBlockStyle = OperationBlockStyle2Btn->isChecked();
    s->AddExternalComments = AddExternalCommentsCheckBox->isChecked();
    s->AddExternalDeclarations = AddExternalDeclarationsCheckBox->isChecked();
    s->AddInternalComments = AddInternalCommentsCheckBox->isChecked();
    s->AddInternalDeclarations = AddInternalDeclarationsCheckBox->isChecked();
    s->AddInterfaceDeclarations = AddInterfaceDeclarationsCheckBox->isChecked();
    s->AddDescriptionComments = AddDescriptionCommentsCheckBox->isChecked();
}

// Changes only visibility and leaves the check mark alone, so showing Code Key again brings back
// the earlier choice.
void TCustomClassCodeDlg::BrowseReferencesCheckBoxClick()
{
    CodeKeyCheckBox->setVisible(BrowseReferencesCheckBox->isChecked());
}

// Cancelling the pick leaves both controls untouched. A chosen name also ticks the box, since
// picking a template implies using it; the dictionary itself changes only on OK.
void TCustomClassCodeDlg::PickFileHeaderBtnClick()
{
    const std::optional<std::string> chosen = PickTemplateFileName(kTemplateNameChars);
    if (!chosen)
        return;
    FileHeaderEdit->setText(platform::fromCp1252(*chosen));
    FileHeaderCheckBox->setChecked(true);
}

// Works on local copies that EditHeaderTemplate can change, then shows them in the controls. The
// name is cut beforehand, so the editor starts from the same 20 characters that OK would store.
void TCustomClassCodeDlg::NewFileHeaderBtnClick()
{
    std::string fileName = cut(FileHeaderEdit->text(), kTemplateNameChars);
    bool inUse = FileHeaderCheckBox->isChecked();
    std::string caption = platform::toCp1252(NewFileHeaderBtn->text());
    EditHeaderTemplate(fileName, inUse, caption, false);
    FileHeaderEdit->setText(platform::fromCp1252(fileName));
    FileHeaderCheckBox->setChecked(inUse);
    // Set last on purpose: the setText on the edit above can trigger FileHeaderEditChange, which
    // writes its own caption, and the one returned by the editor has to win.
    NewFileHeaderBtn->setText(platform::fromCp1252(caption));
}

// Goes by the text alone and does not look for the template: a single space already gives "Open".
void TCustomClassCodeDlg::FileHeaderEditChange()
{
    NewFileHeaderBtn->setText(FileHeaderEdit->text().isEmpty() ? QStringLiteral("New") : QStringLiteral("Open"));
}

// The subclasses add nothing beyond the form they pass on. Xojo has no class of its own and is
// reached through TCustomJavaDlg when CurrentLanguage is 13.
TCustomCSharpDlg::TCustomCSharpDlg(QWidget *parent) : TCustomClassCodeDlg(Form::CSharp, parent) {}

TCustomJavaDlg::TCustomJavaDlg(QWidget *parent) : TCustomClassCodeDlg(Form::Java, parent) {}

TCustomPhpDlg::TCustomPhpDlg(QWidget *parent) : TCustomClassCodeDlg(Form::Php, parent) {}
