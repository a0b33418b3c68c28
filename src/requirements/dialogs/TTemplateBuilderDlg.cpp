/*
 * Edits one TemplateFieldsType: a list box of names on the left; the name, type, default and
 * choices of the selected entry on the right. Init copies the caller's list into fEditTemplate,
 * and the result is read from that copy through EditedTemplate. fSelectedField ties list, edits
 * and copy together: LoadField brings its entry into the edits, SaveField writes them back, and
 * both treat 0 as no entry. Typed values reach the copy only through SaveField, so selecting, New
 * and OK each call it. List rows and array entries share one order, so adding or removing must
 * change both.
 */
#include "requirements/dialogs/TTemplateBuilderDlg.h"

#include "platform/CodePage.h"
#include "requirements/templates/RqtTemplates.h"
#include "runtime/messages/MsgB.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Makes a word-wrapped hint label, so a long hint does not force the column wide. The text is not
// a format string: percent signs and braces appear as written.
QLabel *note(QWidget *parent, const char *text)
{
    auto *label = new QLabel(QString::fromLatin1(text), parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

// Builds widgets and connections without field data. Init has to run before the dialog is shown,
// as it fills the list and checks the first radio buttons.
TTemplateBuilderDlg::TTemplateBuilderDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TemplateBuilderDlg"));
    setWindowTitle(QStringLiteral("Template Builder"));
    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Fields and Sections:"), this));
    FieldSectionListBox = new QListWidget(this);
    FieldSectionListBox->setObjectName(QStringLiteral("FieldSectionListBox"));
    left->addWidget(FieldSectionListBox);
    layout->addLayout(left);

    auto *right = new QVBoxLayout;
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("Name:"), this));
    NameEdit = new QLineEdit(this);
    NameEdit->setObjectName(QStringLiteral("NameEdit"));
    nameRow->addWidget(NameEdit);
    NewBtn = new QPushButton(QStringLiteral("New"), this);
    NewBtn->setObjectName(QStringLiteral("NewBtn"));
    DeleteBtn = new QPushButton(QStringLiteral("Delete"), this);
    DeleteBtn->setObjectName(QStringLiteral("DeleteBtn"));
    nameRow->addWidget(NewBtn);
    nameRow->addWidget(DeleteBtn);
    right->addLayout(nameRow);

    auto *typeBox = new QGroupBox(QStringLiteral("Type"), this);
    auto *typeLayout = new QHBoxLayout(typeBox);
    TypeGroup = new QButtonGroup(this);
    const std::pair<const char *, FieldValueTypes> types[] = {{"Boolean", IsBoolean}, {"Integer", IsInteger},
                                                              {"Float", IsFloat},     {"Date", IsDate},
                                                              {"String", IsString},   {"Memo", IsMemo}};
    // The button id is the enum value itself, so LoadField finds the button by type and SaveField
    // casts checkedId() back. A type that can reach LoadField needs a row here, since button()
    // returns null for an unknown id.
    for (const auto &[caption, type] : types) {
        auto *button = new QRadioButton(QString::fromLatin1(caption), typeBox);
        button->setObjectName(QString::fromLatin1(caption) + QStringLiteral("Btn"));
        TypeGroup->addButton(button, type);
        typeLayout->addWidget(button);
    }
    right->addWidget(typeBox);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Default:"), this), 0, 0);
    DefaultEdit = new QLineEdit(this);
    DefaultEdit->setObjectName(QStringLiteral("DefaultEdit"));
    grid->addWidget(DefaultEdit, 0, 1);
    grid->addWidget(note(this, "{ Default tags: %%Date, %%Time, %%User or %%Value[Data] }"), 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Choice:"), this), 2, 0);
    ChoiceEdit = new QLineEdit(this);
    ChoiceEdit->setObjectName(QStringLiteral("ChoiceEdit"));
    grid->addWidget(ChoiceEdit, 2, 1);
    grid->addWidget(note(this, "{To define a list of choices, separate each item with a | character}"), 3, 1);
    grid->addWidget(note(this, "{To run a script that presents choices, type the script name}"), 4, 1);
    right->addLayout(grid);

    auto *choiceRow = new QHBoxLayout;
    ChoiceGroup = new QButtonGroup(this);
    const std::pair<const char *, ::FieldChoiceTypes> choices[] = {{"None", IsNoChoice},
                                                                   {"Suggested", IsSuggested},
                                                                   {"Enforced", IsEnforced},
                                                                   {"Script", IsScript}};
    // Same scheme as the types. The separate group keeps these four exclusive among themselves, so
    // checking Script leaves the chosen type alone.
    for (const auto &[caption, kind] : choices) {
        auto *button = new QRadioButton(QString::fromLatin1(caption), this);
        button->setObjectName(QString::fromLatin1(caption) + QStringLiteral("Btn"));
        ChoiceGroup->addButton(button, kind);
        choiceRow->addWidget(button);
    }
    right->addLayout(choiceRow);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKBtn"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelBtn"));
    // HelpRole neither accepts nor rejects, so the dialog stays open after Example.
    QPushButton *example = buttons->addButton(QStringLiteral("Example"), QDialogButtonBox::HelpRole);
    example->setObjectName(QStringLiteral("ExampleBtn"));
    right->addWidget(buttons);
    layout->addLayout(right);

    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OKBtnClick(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(example, &QPushButton::clicked, this, [this] { ExampleBtnClick(); });
    connect(NewBtn, &QPushButton::clicked, this, [this] { NewBtnClick(); });
    connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });
    // itemClicked comes from the mouse, so setCurrentRow() in SelectField does not lead back here.
    // Rows count from 0 and positions from 1: a click on row 2 selects field 3.
    connect(FieldSectionListBox, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { SelectField(FieldSectionListBox->row(item) + 1); });
}

void TTemplateBuilderDlg::Init(const TemplateFieldsType &fields)
{
    fEditTemplate = fields;
    FieldSectionListBox->clear();
    for (int i = 0; i < fEditTemplate.FieldCount; ++i)
        FieldSectionListBox->addItem(platform::fromCp1252(fEditTemplate.FieldNames[static_cast<std::size_t>(i)]));
    // Reset without SaveField, so text left in the edits is dropped instead of being written into
    // the new list.
    fSelectedField = 0;
    LoadField();
    updateButtons();
}

void TTemplateBuilderDlg::LoadField()
{
    // With nothing selected the edits are set up for a new entry: empty texts, String, no choice.
    // This also gives each group a checked button for SaveField to read.
    if (fSelectedField < 1 || fSelectedField > fEditTemplate.FieldCount) {
        NameEdit->clear();
        DefaultEdit->clear();
        ChoiceEdit->clear();
        TypeGroup->button(IsString)->setChecked(true);
        ChoiceGroup->button(IsNoChoice)->setChecked(true);
        return;
    }
    const std::size_t at = static_cast<std::size_t>(fSelectedField - 1);
    NameEdit->setText(platform::fromCp1252(fEditTemplate.FieldNames[at]));
    TypeGroup->button(fEditTemplate.FieldTypes[at])->setChecked(true);
    DefaultEdit->setText(platform::fromCp1252(fEditTemplate.FieldDefaults[at]));
    ChoiceEdit->setText(platform::fromCp1252(fEditTemplate.FieldChoices[at]));
    ChoiceGroup->button(fEditTemplate.FieldChoiceTypes[at])->setChecked(true);
}

// Does nothing when no entry is selected, so callers need not check first.
void TTemplateBuilderDlg::SaveField()
{
    if (fSelectedField < 1 || fSelectedField > fEditTemplate.FieldCount)
        return;
    const std::size_t at = static_cast<std::size_t>(fSelectedField - 1);
    fEditTemplate.FieldNames[at] = platform::toCp1252(NameEdit->text());
    // The list line follows the name, which may have been changed in the edit.
    if (QListWidgetItem *line = FieldSectionListBox->item(fSelectedField - 1))
        line->setText(NameEdit->text());
    fEditTemplate.FieldTypes[at] = static_cast<FieldValueTypes>(TypeGroup->checkedId());
    // What BuilderDefault returns is stored, not the typed text itself; the edit shows the stored
    // form when LoadField next runs for this entry.
    fEditTemplate.FieldDefaults[at] = rqttemplates::BuilderDefault(platform::toCp1252(DefaultEdit->text()));
    fEditTemplate.FieldChoices[at] = platform::toCp1252(ChoiceEdit->text());
    const int choice = ChoiceGroup->checkedId();
    // A choice kind without a list is stored as none: Enforced with an empty Choice edit becomes
    // IsNoChoice. With None checked and Low|High typed, the text is still kept in FieldChoices.
    fEditTemplate.FieldChoiceTypes[at] = choice == IsNoChoice || ChoiceEdit->text().isEmpty()
                                             ? IsNoChoice
                                             : static_cast<::FieldChoiceTypes>(choice);
}

void TTemplateBuilderDlg::SelectField(int position)
{
    // Has to come before fSelectedField changes: the edits still belong to the old entry and would
    // otherwise overwrite the newly selected one.
    SaveField();
    fSelectedField = position >= 1 && position <= fEditTemplate.FieldCount ? position : 0;
    if (fSelectedField == 0)
        FieldSectionListBox->clearSelection();
    else
        FieldSectionListBox->setCurrentRow(fSelectedField - 1);
    LoadField();
    updateButtons();
    NameEdit->setFocus();
}

// With nothing selected and a name typed, appends an entry; with a field selected, just saves that
// field. Both end with cleared edits, ready for the next entry. An empty name adds nothing,
// because fSelectedField stays 0 and SaveField returns.
void TTemplateBuilderDlg::NewBtnClick()
{
    const std::string name = platform::toCp1252(NameEdit->text());
    if (!name.empty() && fSelectedField == 0 && fEditTemplate.FieldCount < kMaxTemplateFields) {
        // With 2 fields, at is 2, and both FieldCount and fSelectedField become 3. The count must
        // rise before SaveField, whose range check would reject the new position; SaveField then
        // fills index 2 from the edits.
        const std::size_t at = static_cast<std::size_t>(fEditTemplate.FieldCount);
        ++fEditTemplate.FieldCount;
        fEditTemplate.FieldNames[at] = name;
        // DeleteBtnClick leaves old values behind the last entry, so a reused slot is reset first.
        fEditTemplate.FieldTypes[at] = IsString;
        fEditTemplate.FieldDefaults[at].clear();
        fEditTemplate.FieldChoices[at].clear();
        fEditTemplate.FieldChoiceTypes[at] = IsNoChoice;
        FieldSectionListBox->addItem(NameEdit->text());
        fSelectedField = fEditTemplate.FieldCount;
    }
    SaveField();
    fSelectedField = 0;
    FieldSectionListBox->clearSelection();
    LoadField();
    updateButtons();
    NameEdit->setFocus();
}

void TTemplateBuilderDlg::DeleteBtnClick()
{
    if (fSelectedField < 1 || fSelectedField > fEditTemplate.FieldCount)
        return;
    // Moves the later entries down by one, keeping the five arrays in step. Deleting field 2 of 4
    // copies index 2 to 1 and 3 to 2, then the count drops to 3. For the last field the loop does
    // not run.
    for (int i = fSelectedField; i < fEditTemplate.FieldCount; ++i) {
        const std::size_t to = static_cast<std::size_t>(i - 1);
        const std::size_t from = static_cast<std::size_t>(i);
        fEditTemplate.FieldNames[to] = fEditTemplate.FieldNames[from];
        fEditTemplate.FieldTypes[to] = fEditTemplate.FieldTypes[from];
        fEditTemplate.FieldDefaults[to] = fEditTemplate.FieldDefaults[from];
        fEditTemplate.FieldChoices[to] = fEditTemplate.FieldChoices[from];
        fEditTemplate.FieldChoiceTypes[to] = fEditTemplate.FieldChoiceTypes[from];
    }
    --fEditTemplate.FieldCount;
    // takeItem() passes ownership to the caller, so the item is deleted here.
    delete FieldSectionListBox->takeItem(fSelectedField - 1);
    // No SaveField here: the position may now belong to the entry that moved down, and the deleted
    // field's edits would overwrite it.
    fSelectedField = 0;
    LoadField();
    updateButtons();
}

void TTemplateBuilderDlg::OKBtnClick()
{
    // The last changes exist only in the widgets until this call, and the caller reads the copy
    // after accept().
    SaveField();
    accept();
}

void TTemplateBuilderDlg::ExampleBtnClick()
{
    CustomMessage = "Template Format Example" + MessageSeparator
                    + "A template divides a Definition into sections. A section begins with \"#\" and its name and "
                      "ends with \"##\". The lines of a \"Details\" section are fields: a name, \":\", a type "
                      "(\"$$Boolean\", \"$$Integer\", \"$$Float\", \"$$Date\" or \"$$String\"), choices and a "
                      "default. Any other section is one text field.\r\r#Details\rDate: $$Date\rSummary: "
                      "$$String\r##\r#Description\r##";
    // ShowLastError takes its message from shared state, so LastError is set for the call and
    // returned to 0 afterwards, leaving no error pending.
    LastError = kCustomMessage;
    ShowLastError();
    LastError = 0;
}

void TTemplateBuilderDlg::updateButtons()
{
    // New depends on room alone, not on the selection, because it also saves and leaves a selected
    // field. Call this after a change to FieldCount or fSelectedField.
    NewBtn->setEnabled(fEditTemplate.FieldCount < kMaxTemplateFields);
    DeleteBtn->setEnabled(fSelectedField != 0);
}
