/*
 * Rebuilds the Definitions of requirement entries so that their fields follow a text template. In
 * TConvertTemplateDlg, Init collects the field names now in use and BuildConversionList turns them
 * into old-to-new mappings; clicking a list row and picking a field edits one mapping, and OK
 * converts either the entry in the form or the entries in scope. List row and fMappings index are
 * the same number, so both are rebuilt together. TApplyTemplateDlg comes before it for whole
 * documents: it stores the scope in the document's state, then opens the conversion dialog through
 * RunConvertTemplate. Init has to run before either dialog is shown, since it sets the document
 * they work on.
 */
#include "requirements/dialogs/TConvertTemplateDlg.h"

#include "app/dialogs/VerifyScope.h"
#include "app/services/EntryDocumentApi.h"
#include "dictionary/DictionaryFormApi.h"
#include "dictionary/form/EntryFormCommands.h"
#include "platform/CodePage.h"
#include "requirements/document/TRqtDoc.h"
#include "runtime/dialogs/DialogForm.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

// Init adds this as item 0 of the template box, so the code tests for "no template" by index (<=
// 0) and does not compare the text.
const QString kConvertNoTemplate = QStringLiteral("<< No Template >>");
constexpr const char *kArrow = " --> ";

// The text of the last used slot of that name; empty when none.
bool templateText(const TRqtDoc &document, const std::string &name, std::string &text)
{
    // Slots are numbered from 1 while the array starts at 0, which leaves 0 free to mean "not
    // found".
    int slot = 0;
    for (int i = 1; i <= kTextTemplateCount; ++i) {
        // An unused slot has an empty name, so an empty search name would match one; it is refused
        // here. The loop runs on after a match, so with the name in slots 2 and 5 the result is 5.
        if (!name.empty() && document.fState.TextTemplate[static_cast<std::size_t>(i - 1)].Name == name)
            slot = i;
    }
    if (slot == 0)
        return false;
    text = document.TextTemplateText(slot);
    return true;
}

// Adds the names not yet present and keeps first-seen order: A, B followed by B, C gives A, B, C.
// The comparison is exact, so names that differ in case stay separate lines.
void appendNames(std::vector<std::string> &names, const TemplateFieldsType &fields)
{
    for (int i = 0; i < fields.FieldCount; ++i) {
        const std::string &name = fields.FieldNames[static_cast<std::size_t>(i)];
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
}

} // namespace

TConvertTemplateDlg::TConvertTemplateDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ConvertTemplateDlg"));
    setWindowTitle(QStringLiteral("Convert Template"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("1. Choose the template the Definitions are to follow."), this));
    auto *templateRow = new QHBoxLayout;
    templateRow->addWidget(new QLabel(QStringLiteral("Template:"), this));
    TemplateComboBox = new QComboBox(this);
    TemplateComboBox->setObjectName(QStringLiteral("TemplateComboBox"));
    templateRow->addWidget(TemplateComboBox, 1);
    layout->addLayout(templateRow);
    layout->addWidget(
        new QLabel(QStringLiteral("2. Choose a line to map an old field to a field of the template."), this));
    ConversionListBox = new QListWidget(this);
    ConversionListBox->setObjectName(QStringLiteral("ConversionListBox"));
    layout->addWidget(ConversionListBox, 1);
    auto *mapRow = new QHBoxLayout;
    MapFieldLabel = new QLabel(QStringLiteral("Map Field:"), this);
    MapFieldComboBox = new QComboBox(this);
    MapFieldComboBox->setObjectName(QStringLiteral("MapFieldComboBox"));
    mapRow->addWidget(MapFieldLabel);
    mapRow->addWidget(MapFieldComboBox, 1);
    layout->addLayout(mapRow);
    layout->addWidget(new QLabel(QStringLiteral("3. Choose what becomes of old fields that are not mapped."), this));
    auto *unmapped = new QGroupBox(QStringLiteral("Unmapped Fields"), this);
    auto *unmappedLayout = new QHBoxLayout(unmapped);
    SaveBtn = new QRadioButton(QStringLiteral("Save"), unmapped);
    SaveBtn->setObjectName(QStringLiteral("SaveBtn"));
    // Save is preselected, so the text of unmapped fields is kept unless the user asks for Delete.
    // Both conversion paths pass this button's state to ConvertDefinition.
    SaveBtn->setChecked(true);
    DeleteBtn = new QRadioButton(QStringLiteral("Delete"), unmapped);
    DeleteBtn->setObjectName(QStringLiteral("DeleteBtn"));
    unmappedLayout->addWidget(SaveBtn);
    unmappedLayout->addWidget(DeleteBtn);
    layout->addWidget(unmapped);
    layout->addWidget(new QLabel(QStringLiteral("4. Click OK to rebuild the Definitions."), this));
    auto *note = new QLabel(QStringLiteral(
                                "Saved fields that the template does not define follow the template's fields."),
                            this);
    note->setWordWrap(true);
    layout->addWidget(note);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKBtn"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelBtn"));
    layout->addWidget(buttons);
    // The conversion runs while the dialog is still open, and its result is not looked at: with no
    // template chosen, OK closes the dialog and changes nothing.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        OKBtnClick();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // This signal also fires when code changes the index, which is why Init blocks it while
    // filling the box.
    connect(TemplateComboBox, &QComboBox::currentIndexChanged, this, [this] { BuildConversionList(); });
    connect(ConversionListBox, &QListWidget::currentRowChanged, this, [this] { ConversionListBoxClick(); });
    // activated fires on a user's choice only. ConversionListBoxClick can therefore preselect a
    // field without writing it back into the mapping.
    connect(MapFieldComboBox, &QComboBox::activated, this, [this] { MapFieldComboBoxChange(); });
}

void TConvertTemplateDlg::Init(TRqtDoc &document, bool loadedEntryOnly, const std::string &defaultTemplate,
                               TDataDoc *dictionary)
{
    fDocument = &document;
    fDictionary = dictionary;
    fLoadedEntryOnly = loadedEntryOnly;
    fDefnFields.clear();
    // The loaded entry is read from the form's text, not from the stored entry, so edits not yet
    // saved take part. Without a form the text stays empty.
    if (loadedEntryOnly) {
        EntryFormTexts texts;
        if (DictionaryFormApi *form = document.FormApi())
            form->GetEntryFormTexts(texts);
        // Kept as a member because ProcessLoadedEntry converts these very fields later and does
        // not read the form again.
        fLoadedFields = rqttemplates::ReadDefinitionFields(document, texts.Definition);
        appendNames(fDefnFields, fLoadedFields.fields);
    } else {
        // Entry ids start at 1 and MaxID is included; an id may have no entry. The names of all
        // entries in scope are merged, so a single mapping list serves every one of them.
        for (std::int32_t id = 1; id <= document.MaxID(); ++id) {
            const TDDEntry *entry = document.EntryAt(id);
            if (!entry || !EntryPassesScope(&document, fDictionary, id))
                continue;
            appendNames(fDefnFields, rqttemplates::ReadDefinitionFields(document, entry->Definition).fields);
        }
    }
    // Clearing, adding and selecting would each be able to trigger BuildConversionList on a
    // half-filled box. The signals are held back and the list is built once at the end.
    const QSignalBlocker block(TemplateComboBox);
    TemplateComboBox->clear();
    TemplateComboBox->addItem(kConvertNoTemplate);
    for (int i = 1; i <= kTextTemplateCount; ++i) {
        const std::string &name = document.fState.TextTemplate[static_cast<std::size_t>(i - 1)].Name;
        if (!name.empty())
            TemplateComboBox->addItem(platform::fromCp1252(name));
    }
    // findText returns -1 for a name that is not in the box. That case, like an empty default,
    // falls back to item 0, no template.
    const int chosen = TemplateComboBox->findText(platform::fromCp1252(defaultTemplate));
    TemplateComboBox->setCurrentIndex(defaultTemplate.empty() || chosen < 0 ? 0 : chosen);
    BuildConversionList();
}

void TConvertTemplateDlg::BuildConversionList()
{
    // The field chooser stays hidden until a row is clicked, because the new list has no row to
    // edit yet.
    MapFieldLabel->hide();
    MapFieldComboBox->hide();
    // Reset first, so that choosing no template after a real one does not leave the former
    // template's fields in the chooser below.
    fTemplateFields = TemplateFieldsType();
    std::string text;
    // The second test runs only for a real template and fills text as a side effect; text is used
    // only when both tests hold.
    const bool withTemplate = TemplateComboBox->currentIndex() > 0
                              && templateText(*fDocument, platform::toCp1252(TemplateComboBox->currentText()), text);
    if (withTemplate) {
        CollectTemplateFields(*fDocument, platform::toCp1252(TemplateComboBox->currentText()), fTemplateFields, false,
                              rqttemplates::WithCRLineEnds(text));
        fMappings = rqttemplates::DefaultMappings(fDefnFields, fTemplateFields);
    } else {
        // Without a template each field is shown mapped to itself, such as "A --> A". This is for
        // display, as OKBtnClick returns before any conversion in that state.
        fMappings.clear();
        for (const std::string &name : fDefnFields)
            fMappings.push_back({name, name});
    }
    // Replacing the rows can change the current row, which would call ConversionListBoxClick in
    // the middle of the rebuild.
    const QSignalBlocker blockList(ConversionListBox);
    ConversionListBox->clear();
    for (const rqttemplates::FieldMapping &line : fMappings)
        ConversionListBox->addItem(platform::fromCp1252(line.oldName + kArrow + line.newName));
    const QSignalBlocker blockMap(MapFieldComboBox);
    MapFieldComboBox->clear();
    // The unmapped choice comes first, so index 0 is the fallback when a mapping's new name is not
    // among the template's fields.
    MapFieldComboBox->addItem(QString::fromLatin1(rqttemplates::kUnmapped));
    for (int i = 0; i < fTemplateFields.FieldCount; ++i)
        MapFieldComboBox->addItem(platform::fromCp1252(fTemplateFields.FieldNames[static_cast<std::size_t>(i)]));
    MapFieldComboBox->setCurrentIndex(0);
}

void TConvertTemplateDlg::ConversionListBoxClick()
{
    const int row = ConversionListBox->currentRow();
    // A row can be edited only with a template chosen. The row is -1 when nothing is selected, and
    // the upper bound protects the index into fMappings.
    if (TemplateComboBox->currentIndex() <= 0 || row < 0 || row >= static_cast<int>(fMappings.size()))
        return;
    MapFieldLabel->show();
    MapFieldComboBox->show();
    // Preselects the row's present target. A name that is not found gives -1, which is raised to
    // 0, the unmapped item.
    const int at = MapFieldComboBox->findText(platform::fromCp1252(fMappings[static_cast<std::size_t>(row)].newName));
    MapFieldComboBox->setCurrentIndex(std::max(at, 0));
}

void TConvertTemplateDlg::MapFieldComboBoxChange()
{
    const int row = ConversionListBox->currentRow();
    if (row < 0 || row >= static_cast<int>(fMappings.size()))
        return;
    rqttemplates::FieldMapping &line = fMappings[static_cast<std::size_t>(row)];
    // The chosen text itself is stored, in the document's code page, so picking the first item
    // stores the unmapped marker as the new name.
    line.newName = platform::toCp1252(MapFieldComboBox->currentText());
    showLine(row);
}

// Redraws one row from its mapping in place, so the selection is kept. The caller must have
// checked row against fMappings, because it is indexed before the list item is tested.
void TConvertTemplateDlg::showLine(int row)
{
    const rqttemplates::FieldMapping &line = fMappings[static_cast<std::size_t>(row)];
    if (QListWidgetItem *item = ConversionListBox->item(row))
        item->setText(platform::fromCp1252(line.oldName + kArrow + line.newName));
}

bool TConvertTemplateDlg::OKBtnClick()
{
    // Nothing is converted before Init has set a document or while item 0 is selected.
    if (!fDocument || TemplateComboBox->currentIndex() <= 0)
        return false;
    if (fLoadedEntryOnly)
        ProcessLoadedEntry();
    else
        ProcessMultipleEntry();
    return true;
}

// Converts the fields that Init read, puts the result in the form and runs the save command, so
// the entry is stored through the form and not written directly as in ProcessMultipleEntry.
void TConvertTemplateDlg::ProcessLoadedEntry()
{
    DictionaryFormApi *form = fDocument->FormApi();
    if (!form)
        return;
    const std::string text = rqttemplates::ConvertDefinition(fLoadedFields, fTemplateFields, fMappings,
                                                             SaveBtn->isChecked());
    form->SetEntryFormDefinition(rqttemplates::WithCRLFLineEnds(text));
    DoEntryCommand(*fDocument, kEntrySaveCommand);
}

// Writes the new Definitions straight into the entries. The scope test is the same as in Init, so
// the entries converted are those whose field names went into the mapping list.
void TConvertTemplateDlg::ProcessMultipleEntry()
{
    for (std::int32_t id = 1; id <= fDocument->MaxID(); ++id) {
        TDDEntry *entry = fDocument->EntryAt(id);
        if (!entry || !EntryPassesScope(fDocument, fDictionary, id))
            continue;
        // Read anew for each entry, since the mapping holds only names and each entry has its own
        // field texts.
        const rqttemplates::DefinitionFields old = rqttemplates::ReadDefinitionFields(*fDocument, entry->Definition);
        entry->Definition = rqttemplates::ConvertDefinition(old, fTemplateFields, fMappings, SaveBtn->isChecked());
        fDocument->MarkEntryChanged(id);
        // The form would go on showing the old Definition of the current entry, so it is refilled.
        // In new-entry mode the form is left alone, so what is being typed there is not replaced.
        if (id == fDocument->CurrentEntryID && !fDocument->NewEntryMode) {
            fDocument->ShowEntryInForm(*entry);
            // The form now shows what is stored, so Save is disabled and the pending-edit flag
            // cleared; otherwise the refill could pass for a user's edit.
            if (DictionaryFormApi *form = fDocument->FormApi())
                form->SetSaveEnabled(false);
            fDocument->EntryEditPending = false;
        }
    }
    // Counted once for the whole run, while MarkEntryChanged above is called for each converted
    // entry.
    fDocument->BumpChangeCount();
}

// Apply Template -----------------------------------------------------------------------------------------

TApplyTemplateDlg::TApplyTemplateDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ApplyTemplateDlg"));
    setWindowTitle(QStringLiteral("Apply Template to Requirement Entries"));
    auto *layout = new QVBoxLayout(this);
    AllEntriesBtn = new QRadioButton(QStringLiteral("All Entries"), this);
    AllEntriesBtn->setObjectName(QStringLiteral("AllEntriesBtn"));
    SelectedEntriesBtn = new QRadioButton(QStringLiteral("Selected Entries"), this);
    SelectedEntriesBtn->setObjectName(QStringLiteral("SelectedEntriesBtn"));
    NamespaceEntriesBtn = new QRadioButton(QStringLiteral("Entries in Namespace"), this);
    NamespaceEntriesBtn->setObjectName(QStringLiteral("NamespaceEntriesBtn"));
    NamespaceComboBox = new QComboBox(this);
    NamespaceComboBox->setObjectName(QStringLiteral("NamespaceComboBox"));
    for (QWidget *control : {static_cast<QWidget *>(AllEntriesBtn), static_cast<QWidget *>(SelectedEntriesBtn),
                             static_cast<QWidget *>(NamespaceEntriesBtn), static_cast<QWidget *>(NamespaceComboBox)})
        layout->addWidget(control);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKBtn"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelBtn"));
    layout->addWidget(buttons);
    // accept comes first, so this dialog is hidden before OKBtnClick opens the conversion dialog.
    // OKBtnClick must therefore not rely on its controls being visible on screen.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        accept();
        OKBtnClick();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Picking a namespace implies the namespace scope. Init's setCurrentIndex does not emit
    // activated, so loading the box leaves the radio buttons alone.
    connect(NamespaceComboBox, &QComboBox::activated, this, [this] { NamespaceEntriesBtn->setChecked(true); });
}

void TApplyTemplateDlg::Init(TRqtDoc &document, const std::string &templateName)
{
    fDocument = &document;
    fTemplateName = templateName;
    TDataDoc *dictionary = CurrentDictionary();
    const std::vector<std::string> names = dictionary ? DataDictionaryNamespaces(dictionary)
                                                      : std::vector<std::string>();
    // Sorted for display only. The unsorted list is still needed, because VerifyNamespace is a
    // position in the dictionary's own order.
    std::vector<std::string> sorted = names;
    const bool caseSensitive = dictionary && dictionary->fState.CaseSensitive;
    std::sort(sorted.begin(), sorted.end(), [caseSensitive](const std::string &a, const std::string &b) {
        return caseSensitive ? a < b : MakeEntryKey(a, false) < MakeEntryKey(b, false);
    });
    NamespaceComboBox->clear();
    for (const std::string &name : sorted)
        NamespaceComboBox->addItem(platform::fromCp1252(name));
    const bool offerNamespaces = !names.empty();
    NamespaceEntriesBtn->setVisible(offerNamespaces);
    NamespaceComboBox->setVisible(offerNamespaces);
    if (offerNamespaces) {
        // VerifyNamespace counts from 1 in the unsorted names. With names Zeta, Alpha and the
        // value 1, Zeta is chosen although it stands second in the box. A value out of range
        // selects the first sorted name.
        const int n = document.fState.VerifyNamespace;
        const std::string chosen = n >= 1 && n <= static_cast<int>(names.size())
                                       ? names[static_cast<std::size_t>(n - 1)]
                                       : sorted.front();
        NamespaceComboBox->setCurrentIndex(std::max(0, NamespaceComboBox->findText(platform::fromCp1252(chosen))));
    } else if (document.fState.VerifyRange == 5) {
        document.fState.VerifyRange = 2;
    }
    // 3 is the selected entries and 5 a namespace; any other value shows as all entries and
    // becomes 2 on OK.
    switch (document.fState.VerifyRange) {
    case 3:
        SelectedEntriesBtn->setChecked(true);
        break;
    case 5:
        NamespaceEntriesBtn->setChecked(true);
        break;
    default:
        AllEntriesBtn->setChecked(true);
        break;
    }
}

void TApplyTemplateDlg::OKBtnClick()
{
    if (!fDocument)
        return;
    // Stored before the conversion dialog opens, because its Init picks entries by this scope. The
    // choice stays stored even if that dialog is cancelled.
    fDocument->fState.VerifyRange = SelectedEntriesBtn->isChecked() ? 3 : NamespaceEntriesBtn->isChecked() ? 5 : 2;
    TDataDoc *dictionary = CurrentDictionary();
    // isVisibleTo ignores that the dialog itself is already hidden by accept and tells only
    // whether Init hid the box. isVisible would be false here in both cases.
    if (NamespaceComboBox->isVisibleTo(this) && dictionary) {
        const std::vector<std::string> names = DataDictionaryNamespaces(dictionary);
        const std::string chosen = platform::toCp1252(NamespaceComboBox->currentText());
        const auto found = std::find(names.begin(), names.end(), chosen);
        // Turns the name back into its position from 1 in the dictionary's order: Alpha in Zeta,
        // Alpha gives 2. A name that is not found leaves the former number in place.
        if (found != names.end())
            fDocument->fState.VerifyNamespace = static_cast<std::int16_t>(found - names.begin() + 1);
    }
    RunConvertTemplate(*fDocument, false, fTemplateName);
}

void RunConvertTemplate(TRqtDoc &document, bool loadedEntryOnly, const std::string &defaultTemplate)
{
    TConvertTemplateDlg *dialog = nullptr;
    // owner deletes the dialog on return. The result of exec is not needed, as the OK handler has
    // already done the work.
    std::unique_ptr<TConvertTemplateDlg> owner(CreateDialogForm(dialog));
    dialog->Init(document, loadedEntryOnly, defaultTemplate, CurrentDictionary());
    dialog->exec();
}
