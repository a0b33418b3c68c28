/*
 * Edits which checks the requirement verify reports make and which templates and fields they
 * cover. The two selections are kept in the document's settings as strings with 'X' for chosen and
 * '0' for not: templates by slot number, fields by position in the merged field list of the chosen
 * templates. A field position thus has meaning only together with the template selection, so Init
 * restores the templates first, and a change to a template's tick rebuilds the field list.
 * RunCustomizeVerifyReports drives the dialog, calls Store on OK and puts the edit between
 * ReadCommon and WriteCommon for a team document.
 */
#include "requirements/dialogs/TCstmRqVDlg.h"

#include "app/core/AppGlobals.h"
#include "dictionary/DictionaryFormApi.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/view/TDictView.h"
#include "platform/CodePage.h"
#include "requirements/document/TRqtDoc.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/DialogForm.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace rqtverify {

// Returns slot numbers from 1 in ascending order and skips unnamed slots: names in slots 1 and 4
// give 1, 4. A list row is therefore not a slot number.
std::vector<int> UsedTemplateSlots(const TRqtDoc &document)
{
    std::vector<int> slotNumbers;
    for (int i = 1; i <= kTextTemplateCount; ++i) {
        if (!document.fState.TextTemplate[static_cast<std::size_t>(i - 1)].Name.empty())
            slotNumbers.push_back(i);
    }
    return slotNumbers;
}

// Positions count from 1. A string that is too short means "not chosen": for "0X", position 2 is
// true, while 3 and 0 are false.
bool SelectionChecked(const std::string &selection, std::size_t i)
{
    return i >= 1 && selection.size() >= i && selection[i - 1] == 'X';
}

// The string covers every slot, used or not, so a slot keeps its position when others are emptied.
// Slots 1 and 3 give "X0X" followed by zeros; numbers out of range are ignored.
std::string TemplateSelection(const std::vector<int> &checkedSlots)
{
    std::string text(static_cast<std::size_t>(kTextTemplateCount), '0');
    for (const int slot : checkedSlots) {
        if (slot >= 1 && slot <= kTextTemplateCount)
            text[static_cast<std::size_t>(slot - 1)] = 'X';
    }
    return text;
}

// One character per field in list order, so checked, unchecked, checked becomes "X0X". The length
// follows the list, unlike TemplateSelection's fixed length.
std::string FieldSelection(const std::vector<bool> &checked)
{
    std::string text;
    for (const bool on : checked)
        text += on ? 'X' : '0';
    return text;
}

// Merges the fields of the templates in the order given, each name once at its first place: A, B
// and B, C give A, B, C. The stored field selection depends on this order, so changing it would
// move the ticks to other fields.
std::vector<std::string> FieldsOfTemplates(const TRqtDoc &document, const std::vector<std::string> &templateNames)
{
    std::vector<std::string> names;
    for (const std::string &templateName : templateNames) {
        // 0 stands for "not found". The search does not stop at a match, so the last slot with the
        // name supplies the text.
        int slot = 0;
        for (int i = 1; i <= kTextTemplateCount; ++i) {
            if (document.fState.TextTemplate[static_cast<std::size_t>(i - 1)].Name == templateName)
                slot = i;
        }
        if (slot == 0)
            continue;
        TemplateFieldsType fields;
        CollectTemplateFields(document, templateName, fields, false, document.TextTemplateText(slot));
        for (int i = 0; i < fields.FieldCount; ++i) {
            const std::string &name = fields.FieldNames[static_cast<std::size_t>(i)];
            if (std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
        }
    }
    return names;
}

} // namespace rqtverify

namespace {

QCheckBox *checkBox(QWidget *parent, const char *name, const char *caption)
{
    auto *box = new QCheckBox(QString::fromLatin1(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QListWidget *checkList(QWidget *parent, const char *name)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    return list;
}

} // namespace

TCstmRqVDlg::TCstmRqVDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CstmRqVDlg"));
    setWindowTitle(QStringLiteral("Customize Verify Reports"));
    auto *layout = new QVBoxLayout(this);
    EmptyParentBox = checkBox(this, "EmptyParentBox", "Empty Parent Field");
    EmptyDefinitionBox = checkBox(this, "EmptyDefinitionBox", "Empty Definition Field");
    EmptyChildBox = checkBox(this, "EmptyChildBox", "Empty Child Field");
    for (QCheckBox *box : {EmptyParentBox, EmptyDefinitionBox, EmptyChildBox})
        layout->addWidget(box);

    // A group box title takes a single ampersand as a shortcut mark, so it is doubled to show one.
    auto *group = new QGroupBox(QStringLiteral("Check Fields && Sections"), this);
    group->setObjectName(QStringLiteral("CheckFieldsGroup"));
    auto *groupLayout = new QVBoxLayout(group);
    auto *switches = new QHBoxLayout;
    MissingFieldsBox = checkBox(group, "MissingFieldsBox", "Missing Fields");
    MissingValuesBox = checkBox(group, "MissingValuesBox", "Missing Values");
    ExtraFieldsBox = checkBox(group, "ExtraFieldsBox", "Extra Fields");
    for (QCheckBox *box : {MissingFieldsBox, MissingValuesBox, ExtraFieldsBox})
        switches->addWidget(box);
    groupLayout->addLayout(switches);

    auto *lists = new QHBoxLayout;
    auto *templates = new QVBoxLayout;
    templates->addWidget(new QLabel(QStringLiteral("Templates:"), group));
    TemplateCheckListBox = checkList(group, "TemplateCheckListBox");
    templates->addWidget(TemplateCheckListBox);
    auto *fields = new QVBoxLayout;
    // A label without a buddy shows the ampersand as it is, so it is not doubled here.
    fields->addWidget(new QLabel(QStringLiteral("Fields & Sections:"), group));
    FieldCheckListBox = checkList(group, "FieldCheckListBox");
    fields->addWidget(FieldCheckListBox);
    auto *selectAll = new QPushButton(QStringLiteral("Select All Fields"), group);
    selectAll->setObjectName(QStringLiteral("SelectAllBtn"));
    auto *deselectAll = new QPushButton(QStringLiteral("Deselect All Fields"), group);
    deselectAll->setObjectName(QStringLiteral("DeselectAllBtn"));
    auto *selectButtons = new QHBoxLayout;
    selectButtons->addWidget(selectAll);
    selectButtons->addWidget(deselectAll);
    fields->addLayout(selectButtons);
    lists->addLayout(templates);
    lists->addLayout(fields);
    groupLayout->addLayout(lists);
    layout->addWidget(group);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKBtn"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelBtn"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(selectAll, &QPushButton::clicked, this, [this] { SelectAllFields(true); });
    connect(deselectAll, &QPushButton::clicked, this, [this] { SelectAllFields(false); });
    // itemChanged also fires when Init sets an item's data, flags or check state. fFilling keeps
    // those changes from rebuilding the field list again and again.
    connect(TemplateCheckListBox, &QListWidget::itemChanged, this, [this] {
        if (!fFilling)
            RebuildFieldList();
    });
}

void TCstmRqVDlg::Init(TRqtDoc &document)
{
    fDocument = &document;
    // Held until the end of Init, so the field list is built once, after every template has its
    // tick.
    fFilling = true;
    const RqtDefaultsRec &settings = document.fRqtDefaults;
    EmptyParentBox->setChecked(settings.ErrEmptyParentField);
    EmptyDefinitionBox->setChecked(settings.ErrEmptyDefinitionField);
    EmptyChildBox->setChecked(settings.ErrEmptyChildField);
    MissingFieldsBox->setChecked(settings.ErrMissingField);
    MissingValuesBox->setChecked(settings.ErrMissingValue);
    ExtraFieldsBox->setChecked(settings.ErrExtraField);
    TemplateCheckListBox->clear();
    for (const int slot : rqtverify::UsedTemplateSlots(document)) {
        auto *item = new QListWidgetItem(platform::fromCp1252(
                                             document.fState.TextTemplate[static_cast<std::size_t>(slot - 1)].Name),
                                         TemplateCheckListBox);
        // The slot is kept with the item because rows skip unnamed slots; Store reads it back to
        // set the right position in VerifyTemplates.
        item->setData(Qt::UserRole, slot);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(rqtverify::SelectionChecked(settings.VerifyTemplates, static_cast<std::size_t>(slot))
                                ? Qt::Checked
                                : Qt::Unchecked);
    }
    if (TemplateCheckListBox->count() > 0)
        TemplateCheckListBox->setCurrentRow(0);
    // Has to come after the template ticks and before the field ticks: it creates the rows that
    // VerifyFields refers to, and leaves them all unchecked.
    RebuildFieldList();
    // Row i is position i + 1 in VerifyFields. Rows beyond the end of the stored string stay
    // unchecked.
    for (int i = 0; i < FieldCheckListBox->count(); ++i)
        FieldCheckListBox->item(i)->setCheckState(
            rqtverify::SelectionChecked(settings.VerifyFields, static_cast<std::size_t>(i + 1)) ? Qt::Checked
                                                                                                : Qt::Unchecked);
    fFilling = false;
}

void TCstmRqVDlg::RebuildFieldList()
{
    // A template item could change before Init has set the document.
    if (!fDocument)
        return;
    std::vector<std::string> templates;
    // Read from top to bottom, that is in slot order, so the same template ticks give the same
    // field order when the dialog is opened again.
    for (int i = 0; i < TemplateCheckListBox->count(); ++i) {
        const QListWidgetItem *item = TemplateCheckListBox->item(i);
        if (item->checkState() == Qt::Checked)
            templates.push_back(platform::toCp1252(item->text()));
    }
    // All rows are made anew and unchecked, so changing a template's tick drops the field ticks
    // made so far. Old ones are not carried over, as their positions may have moved.
    FieldCheckListBox->clear();
    for (const std::string &name : rqtverify::FieldsOfTemplates(*fDocument, templates)) {
        auto *item = new QListWidgetItem(platform::fromCp1252(name), FieldCheckListBox);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

// Sets the ticks of the fields now listed; the template ticks, and so the list itself, stay as
// they are.
void TCstmRqVDlg::SelectAllFields(bool checked)
{
    for (int i = 0; i < FieldCheckListBox->count(); ++i)
        FieldCheckListBox->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void TCstmRqVDlg::Store()
{
    if (!fDocument)
        return;
    // Only a document outside a team counts the change here; for a team document the caller
    // reports the outcome through WriteCommon.
    if (!fDocument->IsTeamDocument())
        fDocument->BumpChangeCount();
    RqtDefaultsRec &settings = fDocument->fRqtDefaults;
    settings.ErrEmptyParentField = EmptyParentBox->isChecked();
    settings.ErrEmptyDefinitionField = EmptyDefinitionBox->isChecked();
    settings.ErrEmptyChildField = EmptyChildBox->isChecked();
    settings.ErrMissingField = MissingFieldsBox->isChecked();
    settings.ErrMissingValue = MissingValuesBox->isChecked();
    settings.ErrExtraField = ExtraFieldsBox->isChecked();
    // Gathers slot numbers from the item data, not row numbers: with slots 1 and 4 in use, a tick
    // on the second row stores position 4.
    std::vector<int> slotNumbers;
    for (int i = 0; i < TemplateCheckListBox->count(); ++i) {
        const QListWidgetItem *item = TemplateCheckListBox->item(i);
        if (item->checkState() == Qt::Checked)
            slotNumbers.push_back(item->data(Qt::UserRole).toInt());
    }
    settings.VerifyTemplates = rqtverify::TemplateSelection(slotNumbers);
    std::vector<bool> fields;
    for (int i = 0; i < FieldCheckListBox->count(); ++i)
        fields.push_back(FieldCheckListBox->item(i)->checkState() == Qt::Checked);
    // The string is cut to the setting's maximum length. Fields past that point are lost from the
    // selection and come back unchecked, as SelectionChecked treats a missing position as not
    // chosen.
    settings.VerifyFields = rqtverify::FieldSelection(fields).substr(0, rqtdefaults::kStringChars);
}

void RunCustomizeVerifyReports(TRqtDoc &document)
{
    // team stays null for a document outside a team, and the steps that depend on it are then
    // skipped.
    DictionaryTeamSessionApi *team = document.IsTeamDocument() ? document.TeamSession() : nullptr;
    // The common data is read before Init, so the dialog starts from what that read brought in. If
    // it fails, no dialog is shown and WriteCommon is not called.
    if (team && !team->ReadCommon())
        return;
    // Cleared so that the test after the dialog reports only an error raised from here on, not an
    // older one.
    LastError = 0;
    TCstmRqVDlg *dialog = nullptr;
    // owner deletes the dialog on return, so Store has to be called before the function ends.
    std::unique_ptr<TCstmRqVDlg> owner(CreateDialogForm(dialog));
    dialog->Init(document);
    const bool ok = dialog->exec() == QDialog::Accepted;
    if (ok)
        dialog->Store();
    if (LastError != 0) {
        ShowLastError();
        LastError = 0;
    }
    if (TDictView *view = document.DictView())
        view->Draw();
    // Called after Cancel too, with false, so that each successful ReadCommon is followed by a
    // WriteCommon that learns whether the settings were accepted.
    if (team)
        team->WriteCommon(ok);
}
