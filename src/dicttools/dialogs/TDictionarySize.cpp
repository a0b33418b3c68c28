/*
 * Counts what a document holds and shows the totals as label and number rows in a read-only grid.
 * ShowDictionarySize creates the dialog, fills it through Init and runs it modally. Init takes its
 * rows from CountRows, a static method that needs no widgets and works from the document alone.
 * CountRows walks the entries once, adding to tallies per type bit and per file type, and then
 * turns the tallies into rows in the order of the two label tables. Data dictionaries and other
 * documents get partly different rows.
 */
#include "dicttools/dialogs/TDictionarySize.h"

#include "dictionary/model/TDDEntry.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"
#include "runtime/dialogs/DialogForm.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

// Ties a label to a bit position in an entry's Type. The bit also indexes the 32-element tally in
// CountRows, so it must stay within 0 to 31.
struct KindRow {
    const char *label;
    int bit;
};
// The table order is the display order, which is why the bits are not sorted. Bits 5, 6, 13, 14
// and 31 are tallied with the rest but have no row here, so entries carrying them add nothing
// visible for those bits.
constexpr KindRow kKindRows[] = {
    {"Module Type Entries", 0},      {"External Entity Type Entries", 1},
    {"Relation Type Entries", 2},    {"State Type Entries", 3},
    {"Task Type Entries", 7},        {"Store Type Entries", 9},
    {"Flow Type Entries", 10},       {"Entity Type Entries", 12},
    {"Device Type Entries", 15},     {"Processor Type Entries", 16},
    {"ISR Type Entries", 17},        {"Resource Type Entries", 18},
    {"Couple Type Entries", 19},     {"Process Type Entries", 20},
    {"Definition Type Entries", 30}, {"View Type Entries", 29},
    {"Object Type Entries", 8},      {"Class Type Entries", 11},
    {"Key Type Entries", 21},        {"\"Type\" Type Entries", 22},
    {"Attribute Type Entries", 23},  {"Operation Type Entries", 24},
    {"Property Type Entries", 26},   {"Event Type Entries", 4},
    {"Interface Type Entries", 25},  {"Component Type Entries", 27},
    {"Form Type Entries", 28},
};

struct FileRow {
    const char *label;
    const char *type;
};
// The type text is compared exactly, including case, with the file type the document reports. The
// position in this table is also the index into the files tally.
constexpr FileRow kFileRows[] = {
    {"Entry Code File References", "CODE"}, {"Entry Browse File References", "BROW"},
    {"Entry Test File References", "TEST"}, {"Entry Specification File References", "SPEC"},
    {"Entry HTML File References", "HTML"},
};

} // namespace

TDictionarySize::TDictionarySize(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DictionarySize"));
    setWindowTitle(QStringLiteral("Size & Location"));
    auto *layout = new QVBoxLayout(this);
    PathLabel = new QLabel(this);
    PathLabel->setObjectName(QStringLiteral("PathLabel"));
    layout->addWidget(PathLabel);
    SizeGrid = new QTableWidget(0, 2, this);
    SizeGrid->setObjectName(QStringLiteral("SizeGrid"));
    SizeGrid->horizontalHeader()->hide();
    SizeGrid->verticalHeader()->hide();
    SizeGrid->setColumnWidth(0, 350);
    SizeGrid->setColumnWidth(1, 100);
    SizeGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SizeGrid->setMinimumSize(470, 320);
    layout->addWidget(SizeGrid);
    NoteLabel = new QLabel(QStringLiteral("Each entry can be designated as multiple types."), this);
    NoteLabel->setObjectName(QStringLiteral("NoteLabel"));
    layout->addWidget(NoteLabel);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKBtn"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

TDictionarySize::Rows TDictionarySize::CountRows(const TDictDoc &document)
{
    Rows rows;
    rows.emplace_back("Number of Entries", document.fState.NumberOfEntries);
    rows.emplace_back("Document References", static_cast<std::int64_t>(document.fDocumentReferences.size()));
    std::int64_t templates = 0;
    // A template slot without a name counts as unused.
    for (const TextTemplateType &t : document.fState.TextTemplate)
        templates += t.Name.empty() ? 0 : 1;
    rows.emplace_back("Templates", templates);

    const bool dictionary = document.IsDataDictionary();
    std::int64_t kinds[32] = {};
    std::int64_t files[std::size(kFileRows)] = {};
    std::int64_t foreign = 0;
    // Entry ids start at 1 and MaxID() is itself a valid id, hence the inclusive bound. Ids with
    // no entry are skipped.
    for (std::int32_t id = 1; id <= document.MaxID(); ++id) {
        const TDDEntry *entry = document.EntryAt(id);
        if (!entry)
            continue;
        // The unsigned copy keeps the shifts well defined when the top bit is set. An entry can
        // add to several kinds: a Type of 5 has bits 0 and 2 set, so it counts under both "Module
        // Type Entries" and "Relation Type Entries", and the kind rows can add up to more than the
        // number of entries.
        const auto type = static_cast<std::uint32_t>(entry->Type);
        for (int bit = 0; bit < 32; ++bit)
            kinds[bit] += (type >> bit) & 1u;
        // An entry keeps its references in one of two layouts. The same flag must drive both the
        // count and the choice of getter, because each getter reads only its own layout.
        const bool entryList = entry->ReferencesKind() == kEntryReferenceList;
        const std::int64_t count = entryrefs::Count(entry->References, entryList);
        for (std::int64_t i = 1; i <= count; ++i) {
            const std::int32_t number = entryList ? entryrefs::GetEntryReference(entry->References, i).ReferenceID
                                                  : entryrefs::GetTargetRef(entry->References, i).DocRefID;
            // Both strings are fresh for each reference, so a number of zero or less leaves
            // fileType empty and it matches no row of kFileRows.
            std::string name;
            std::string fileType;
            if (number > 0)
                document.GetDocumentReference(number, name, fileType);
            bool counted = false;
            for (std::size_t f = 0; f < std::size(kFileRows) && !counted; ++f)
                if (fileType == kFileRows[f].type) {
                    ++files[f];
                    counted = true;
                }
            // Only a negative number counts as foreign. A zero, or a positive number whose file
            // type is not in the table, adds to no tally.
            if (!counted && number < 0)
                ++foreign;
        }
    }
    // The downcast to TDataDoc relies on IsDataDictionary() having been true. For other documents
    // the kind tallies are simply left out of the rows.
    if (dictionary) {
        rows.emplace_back("Namespaces", static_cast<const TDataDoc &>(document).NumberOfCodeFolders());
        for (const KindRow &row : kKindRows)
            rows.emplace_back(row.label, kinds[row.bit]);
    }
    for (std::size_t f = 0; f < std::size(kFileRows); ++f)
        rows.emplace_back(kFileRows[f].label, files[f]);
    // The foreign tally is gathered for both sorts of document but shown only when the document is
    // not a data dictionary.
    if (!dictionary)
        rows.emplace_back("Entry Foreign File References", foreign);
    return rows;
}

void TDictionarySize::Init(TDictDoc &document)
{
    PathLabel->setText(document.fFilename.toQString());
    NoteLabel->setVisible(document.IsDataDictionary());
    const Rows rows = CountRows(document);
    // Dropping the old rows first lets Init run again on the same dialog without piling up rows.
    // The table takes ownership of the items set below.
    SizeGrid->setRowCount(0);
    for (const auto &[label, count] : rows) {
        const int row = SizeGrid->rowCount();
        SizeGrid->insertRow(row);
        SizeGrid->setItem(row, 0, new QTableWidgetItem(platform::fromCp1252(label)));
        SizeGrid->setItem(row, 1, new QTableWidgetItem(QString::number(count)));
    }
}

void ShowDictionarySize(TDictDoc &document)
{
    TDictionarySize *dialog = nullptr;
    // The call also sets dialog, which is used from here on, while owner deletes the form when the
    // function returns.
    std::unique_ptr<TDictionarySize> owner(CreateDialogForm(dialog));
    dialog->Init(document);
    dialog->exec();
}
