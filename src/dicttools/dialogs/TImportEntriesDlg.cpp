/*
 * Lets the user set the options of an entry import and edit the table that maps imported
 * namespaces to new ones. AskImportEntries runs the options dialog, whose Init copies settings
 * from the document into check boxes and whose OK copies them back, both driven by kOptionBoxes.
 * Its mapping button opens the second dialog, which splits two "|"-separated lists into rows of
 * paired combo boxes and joins them again on its own OK. In both dialogs Init must come before OK,
 * since it supplies the document that OK writes to. The import itself is left to the caller.
 */
#include "dicttools/dialogs/TImportEntriesDlg.h"

#include "dictionary/document/TDictDoc.h"
#include "dictionary/namespaces/NamespaceMapping.h"
#include "platform/CodePage.h"
#include "runtime/text/StringLists.h"
#include "runtime/dialogs/DialogForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Each option box and the setting it stands for.
struct OptionBox {
    const char *name;
    const char *caption;
    // A pointer to a bool member of the settings, so that Init and OKBtnClick can load and store
    // the options with one loop each.
    bool DictDocState::*setting;
};
// The order here is the order of the boxes on screen. Each name becomes both the object name and
// the key in fBoxes, so renaming one means changing the literals passed to Box() as well.
const OptionBox kOptionBoxes[] = {
    {"CheckFormatOnlyCheckBox", "Check Format Only/No Import", &DictDocState::CheckFormatOnly},
    {"AbortFirstErrorCheckBox", "Abort On First Error", &DictDocState::AbortFirstError},
    {"ReplaceDuplicatesCheckBox", "Replace Duplicate Entries", &DictDocState::UpdateDuplicates},
    {"IgnoreDuplicatesCheckBox", "Ignore Duplicate Entries", &DictDocState::IgnoreDuplicates},
    {"ListReplacementsCheckBox", "List Replacements", &DictDocState::ListReplacements},
    {"ListAdditionsCheckBox", "List Additions", &DictDocState::ListAdditions},
    {"IgnoreKeywordNotFoundCheckBox", "Ignore Keyword Not Found", &DictDocState::IgnoreKeywordNotFound},
    {"AppendTemplateCheckBox", "Append First Template To Definitions", &DictDocState::AppendTemplate},
    {"ImportFromDiskCheckBox", "Import From Disk", &DictDocState::ImportFromDisk},
    {"ImportErrorsToDiskCheckBox", "Errors To Disk", &DictDocState::ImportErrorsToDisk},
    {"WriteCombinedDictionaryCheckBox", "Write CombinedDictionary.rp from Dictionary.List",
     &DictDocState::WriteCombinedDictionary},
    {"ShowProcessingMessagesCheckBox", "Show Processing Messages When Errors Occur",
     &DictDocState::ShowProcessingMessages},
    {"ChangeNamespaceCheckBox", "Change Namespace:", &DictDocState::DefaultImportNamespace},
};

// Shortens the text to at most limit bytes and returns shorter text unchanged. The callers pass
// code page 1252 text, where a character is one byte, so the limit is also a number of characters.
std::string cut(std::string text, std::size_t limit)
{
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

// The "|"-separated fields of a list; a last field without its "|" counts too.
std::vector<std::string> fields(const std::string &list)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    // Empty fields in the middle are kept, because the position of a field pairs it with the other
    // list. "A||B|" gives "A", "" and "B"; the closing bar adds no fourth field, and an empty list
    // gives no fields.
    while (start < list.size()) {
        const std::size_t bar = list.find('|', start);
        if (bar == std::string::npos) {
            out.push_back(list.substr(start));
            break;
        }
        out.push_back(list.substr(start, bar - start));
        start = bar + 1;
    }
    return out;
}

// Builds the shared button row and hands both buttons back through the reference parameters. Only
// Cancel is connected here; each dialog connects OK to its own handler, which has to store the
// values before it accepts.
void addButtons(QDialog *dialog, QBoxLayout *layout, QPushButton *&ok, QPushButton *&cancel)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

} // namespace

// The mapping table -------------------------------------------------------------------------------

TMapNamespaceDlg::TMapNamespaceDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MapNamespaceDlg"));
    setWindowTitle(QStringLiteral("Namespace Mapping Table"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Namespace in Imported Entries:"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("New Namespace:"), this), 0, 1);
    // The arrays count from 0 but the object names from 1, and grid row 0 holds the headings.
    // Index 0 is therefore "FromList1" in grid row 1.
    for (int r = 0; r < kRows; ++r) {
        FromLists[static_cast<std::size_t>(r)] = new QComboBox(this);
        FromLists[static_cast<std::size_t>(r)]->setObjectName(QStringLiteral("FromList%1").arg(r + 1));
        ToLists[static_cast<std::size_t>(r)] = new QComboBox(this);
        ToLists[static_cast<std::size_t>(r)]->setObjectName(QStringLiteral("ToList%1").arg(r + 1));
        grid->addWidget(FromLists[static_cast<std::size_t>(r)], r + 1, 0);
        grid->addWidget(ToLists[static_cast<std::size_t>(r)], r + 1, 1);
    }
    layout->addLayout(grid);
    MapSQLSchemaNamesCheckBox = new QCheckBox(QStringLiteral("Map SQL Schema Names"), this);
    MapSQLSchemaNamesCheckBox->setObjectName(QStringLiteral("MapSQLSchemaNamesCheckBox"));
    layout->addWidget(MapSQLSchemaNamesCheckBox);
    addButtons(this, layout, OKBtn, CancelBtn);
    connect(OKBtn, &QPushButton::clicked, this, &TMapNamespaceDlg::OKBtnClick);
}

void TMapNamespaceDlg::Init(TDictDoc &document)
{
    // Only the address is kept, so the document must outlive the use of this dialog.
    fDocument = &document;
    QStringList names;
    // The names offered come from the current dictionary, while the stored mapping is read from
    // the document passed in. Without a current dictionary only the fixed choices below are
    // offered.
    if (TDataDoc *dictionary = CurrentDictionary()) {
        // The bound is inclusive: with 2 code folders the records 0, 1 and 2 are read. Records
        // without a name are left out.
        const std::int32_t last = dictionary->NumberOfCodeFolders();
        for (std::int32_t i = 0; i <= last; ++i)
            if (!dictionary->fNamespaces[static_cast<std::size_t>(i)].Name.empty())
                names << platform::fromCp1252(dictionary->fNamespaces[static_cast<std::size_t>(i)].Name);
    }
    QStringList from = names;
    // The blank choice on the "from" side marks a row as unused. The "to" side has no blank
    // choice, so a used row has a target to save.
    from << QString() << QString::fromLatin1(kAnyNamespaceName);
    QStringList to = names;
    to << QString::fromLatin1(kNoNamespaceName);
    // Sorting comes after the fixed choices are added, so their positions are not known in advance
    // and the blank one has to be looked up by value below.
    SortStrings(from, document.fState.CaseSensitive);
    SortStrings(to, document.fState.CaseSensitive);
    for (int r = 0; r < kRows; ++r) {
        FromLists[static_cast<std::size_t>(r)]->clear();
        FromLists[static_cast<std::size_t>(r)]->addItems(from);
        // Each row starts out unused; stored mappings are laid over this afterwards. Clearing the
        // lists first makes a second Init start afresh.
        FromLists[static_cast<std::size_t>(r)]->setCurrentIndex(static_cast<int>(from.indexOf(QString())));
        ToLists[static_cast<std::size_t>(r)]->clear();
        ToLists[static_cast<std::size_t>(r)]->addItems(to);
    }
    MapSQLSchemaNamesCheckBox->setChecked(document.fState.MapSQLSchemaNames);
    const std::vector<std::string> fromFields = fields(document.fState.ImportNamespaceFrom);
    const std::vector<std::string> toFields = fields(document.fState.ImportNamespaceTo);
    // A stored name the lists do not offer (a namespace since deleted, a table that came with the
    // file) is shown in its row all the same: OK must not drop a mapping the user never touched.
    const auto show = [](QComboBox *list, const std::string &stored) {
        const QString name = platform::fromCp1252(stored);
        int at = list->findText(name);
        if (at < 0 && !name.isEmpty()) {
            list->addItem(name);
            at = list->count() - 1;
        }
        // An empty stored name finds the blank choice in a "from" list. In a "to" list it finds
        // nothing and is not added, so that row keeps its current selection.
        if (at >= 0)
            list->setCurrentIndex(at);
    };
    // Pairs the two lists by position and stops after kRows fields. If the "to" list is shorter,
    // the remaining rows show their source name with the default target.
    for (std::size_t k = 0; k < fromFields.size() && k < static_cast<std::size_t>(kRows); ++k) {
        show(FromLists[k], fromFields[k]);
        if (k < toFields.size())
            show(ToLists[k], toFields[k]);
    }
}

void TMapNamespaceDlg::OKBtnClick()
{
    if (fDocument) {
        fDocument->fState.MapSQLSchemaNames = MapSQLSchemaNamesCheckBox->isChecked();
        std::string from;
        std::string to;
        for (int r = 0; r < kRows; ++r) {
            // Rows with a blank source are skipped whatever their target, so the kept rows close
            // up. If only rows 1 and 3 are filled, they come back as rows 1 and 2 the next time.
            const std::string first = platform::toCp1252(FromLists[static_cast<std::size_t>(r)]->currentText());
            if (first.empty())
                continue;
            // Each kept row adds one field and one bar to both strings, which keeps the fields
            // aligned. Rows A to X and B to Y give "A|B|" and "X|Y|".
            from += first + "|";
            to += platform::toCp1252(ToLists[static_cast<std::size_t>(r)]->currentText()) + "|";
        }
        fDocument->fState.ImportNamespaceFrom = cut(from, kListLength);
        fDocument->fState.ImportNamespaceTo = cut(to, kListLength);
    }
    accept();
}

// The import options --------------------------------------------------------------------------------

TImportEntriesDlg::TImportEntriesDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ImportEntriesDlg"));
    setWindowTitle(QStringLiteral("Import Entries"));
    auto *layout = new QVBoxLayout(this);
    auto *note = new QLabel(QStringLiteral("If format errors, results are appended to the Text window or listed to "
                                           "disk and import terminated."),
                            this);
    note->setWordWrap(true);
    layout->addWidget(note);
    for (const OptionBox &option : kOptionBoxes) {
        auto *box = new QCheckBox(QString::fromLatin1(option.caption), this);
        box->setObjectName(QString::fromLatin1(option.name));
        // The dialog owns the box as its parent; the map only finds it again by name. Box() works
        // only once this loop has run, so the connections to single boxes come later.
        fBoxes[option.name] = box;
        layout->addWidget(box);
    }
    NamespaceMappingTableBtn = new QPushButton(QStringLiteral("Namespace Mapping Table"), this);
    NamespaceMappingTableBtn->setObjectName(QStringLiteral("NamespaceMappingTableBtn"));
    // Keeps Enter from opening the mapping table when this button has the focus; the key goes to
    // the default button, OK.
    NamespaceMappingTableBtn->setAutoDefault(false);
    layout->addWidget(NamespaceMappingTableBtn);
    addButtons(this, layout, OKBtn, CancelBtn);
    // The clicked signal fires for user actions but not for setChecked(), so the two handlers can
    // clear each other's box without calling each other in turn.
    connect(Box("ReplaceDuplicatesCheckBox"), &QCheckBox::clicked, this,
            &TImportEntriesDlg::ReplaceDuplicatesCheckBoxClick);
    connect(Box("IgnoreDuplicatesCheckBox"), &QCheckBox::clicked, this,
            &TImportEntriesDlg::IgnoreDuplicatesCheckBoxClick);
    connect(NamespaceMappingTableBtn, &QPushButton::clicked, this, &TImportEntriesDlg::NamespaceMappingTableBtnClick);
    connect(OKBtn, &QPushButton::clicked, this, &TImportEntriesDlg::OKBtnClick);
}

// Returns null for a name that is not in the table. The callers here use the result unchecked, so
// they must pass names that kOptionBoxes contains.
QCheckBox *TImportEntriesDlg::Box(const char *name) const
{
    const auto it = fBoxes.find(name);
    return it == fBoxes.end() ? nullptr : it->second;
}

void TImportEntriesDlg::Init(TDictDoc &document, bool showNamespaces)
{
    fDictDoc = &document;
    for (const OptionBox &option : kOptionBoxes)
        Box(option.name)->setChecked(document.fState.*option.setting);
    // Both duplicate answers at once would leave the import undecided; replacing wins.
    if (Box("ReplaceDuplicatesCheckBox")->isChecked())
        Box("IgnoreDuplicatesCheckBox")->setChecked(false);
    // The namespace controls need the caller's consent, a current dictionary and at least one code
    // folder. A hidden "Change Namespace" box still holds the value loaded above, so OK writes
    // that setting back unchanged.
    const bool namespaces = showNamespaces && CurrentDictionary() && CurrentDictionary()->NumberOfCodeFolders() > 0;
    Box("ChangeNamespaceCheckBox")->setVisible(namespaces);
    NamespaceMappingTableBtn->setVisible(namespaces);
}

// Checking one duplicate option clears the other. Unchecking it leaves the other alone, so having
// neither checked is a valid state.
void TImportEntriesDlg::ReplaceDuplicatesCheckBoxClick()
{
    if (Box("ReplaceDuplicatesCheckBox")->isChecked())
        Box("IgnoreDuplicatesCheckBox")->setChecked(false);
}

void TImportEntriesDlg::IgnoreDuplicatesCheckBoxClick()
{
    if (Box("IgnoreDuplicatesCheckBox")->isChecked())
        Box("ReplaceDuplicatesCheckBox")->setChecked(false);
}

void TImportEntriesDlg::NamespaceMappingTableBtnClick()
{
    // Needs the document from Init as well as a current dictionary, and does nothing otherwise.
    // The mapping dialog writes to the document on its own OK, without waiting for this dialog's
    // answer.
    if (!fDictDoc || !CurrentDictionary())
        return;
    TMapNamespaceDlg *dialog = nullptr;
    std::unique_ptr<TMapNamespaceDlg> owner(CreateDialogForm(dialog, this));
    dialog->Init(*fDictDoc);
    dialog->exec();
}

void TImportEntriesDlg::OKBtnClick()
{
    // Stores every option of the table, including one whose box is hidden. The settings are in
    // place before accept() ends the modal loop, so the caller can use them as soon as it sees the
    // result.
    if (fDictDoc)
        for (const OptionBox &option : kOptionBoxes)
            fDictDoc->fState.*option.setting = Box(option.name)->isChecked();
    accept();
}

// Returns true only when the dialog was accepted. The choices are not returned but are found in
// document.fState.
bool AskImportEntries(TDictDoc &document, bool showNamespaces)
{
    TImportEntriesDlg *dialog = nullptr;
    std::unique_ptr<TImportEntriesDlg> owner(CreateDialogForm(dialog));
    dialog->Init(document, showNamespaces);
    return dialog->exec() == QDialog::Accepted;
}
