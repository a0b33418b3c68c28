/*
 * Lists the entries of a dictionary and returns the name of the one picked. FormCreate fills the
 * list and fRows in step, so a row number leads to an entry ID, and the selection is kept as a set
 * of IDs in fSelected. Presses and the Find command change that set through ImageMouseDown,
 * paintSelection shows it as row colours, and ChosenName turns it into a name after OK.
 */
#include "dicttools/dialogs/TDictionaryDialog.h"

#include "dictionary/model/EntryWalk.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/services/DictionaryCommandServices.h"
#include "platform/CodePage.h"
#include "runtime/dialogs/DialogForm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

TDictionaryDialog::TDictionaryDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DictionaryDialog"));
    setWindowTitle(QStringLiteral("Dictionary Entries"));
    auto *layout = new QVBoxLayout(this);
    EntryList = new QListWidget(this);
    EntryList->setObjectName(QStringLiteral("EntryList"));
    // The widget's own selection is off because fSelected holds the real one; otherwise two
    // highlights would compete.
    EntryList->setSelectionMode(QAbstractItemView::NoSelection);
    EntryList->setMinimumSize(320, 360);
    layout->addWidget(EntryList);
    auto *buttons = new QHBoxLayout;
    FindBtn = new QPushButton(QStringLiteral("Find"), this);
    FindBtn->setObjectName(QStringLiteral("FindBtn"));
    FindBtn->setAutoDefault(false);
    buttons->addWidget(FindBtn);
    buttons->addStretch();
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    connect(EntryList, &QListWidget::itemPressed, this, [this](QListWidgetItem *item) {
        ImageMouseDown(EntryList->row(item), QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier));
    });
    // The first press of a double click has already selected the row, so accepting is enough.
    connect(EntryList, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(FindBtn, &QPushButton::clicked, this, &TDictionaryDialog::FindBtnClick);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Must run after construction and before exec, and the document must outlive the dialog. Clearing
// the rows and selection first lets it be called again.
void TDictionaryDialog::FormCreate(TDataDoc &document, const std::string *preselect)
{
    fDocument = &document;
    fRows.clear();
    fSelected.clear();
    EntryList->clear();
    EntryWalk walk;
    TDDEntry *entry = nullptr;
    while (document.BinaryEach(walk, document.fState.StartID, entry)) {
        // Both lists must grow together, as every later lookup relies on row n of the widget being
        // fRows[n].
        fRows.push_back(entry->ID);
        EntryList->addItem(platform::fromCp1252(entry->Name));
    }
    // The entry chosen before, or the dictionary's own single selection.
    std::int32_t wanted = 0;
    // A non-empty name takes priority, and the document's own selection is then not consulted,
    // even if no listed row matches the name.
    if (preselect && !preselect->empty())
        wanted = document.FindEntryID(*preselect);
    else if (document.SingleSelection && document.fState.SelectionID > 0)
        wanted = document.fState.SelectionID;
    for (std::size_t row = 0; row < fRows.size(); ++row)
        if (fRows[row] == wanted) {
            // Inserted only when a row matches, so an ID that is not listed cannot become
            // selected.
            fSelected.insert(wanted);
            EntryList->scrollToItem(EntryList->item(static_cast<int>(row)));
        }
    FindBtn->setEnabled(DictionaryCommandHooks.FindEntry.Available());
    paintSelection();
}

// A plain press replaces the selection, while Shift toggles one entry. With 4 selected, Shift on
// the row of 7 gives 4 and 7, and Shift on 4 then leaves 7.
void TDictionaryDialog::ImageMouseDown(int row, bool shift)
{
    if (row < 0 || row >= static_cast<int>(fRows.size())) {
        fSelected.clear();
    } else {
        const std::int32_t id = fRows[static_cast<std::size_t>(row)];
        if (!shift) {
            fSelected.clear();
            // erase returns 0 when the ID was absent, and only then is it inserted.
            fSelected.insert(id);
        } else if (!fSelected.erase(id)) {
            fSelected.insert(id);
        }
    }
    paintSelection();
}

void TDictionaryDialog::FindBtnClick()
{
    if (!fDocument || !DictionaryCommandHooks.FindEntry.Available())
        return;
    DictionaryCommandHooks.FindEntry(*fDocument);
    // The found entry is read back from CurrentEntryID. If it has no row here, the selection stays
    // as it was.
    for (std::size_t row = 0; row < fRows.size(); ++row)
        if (fRows[row] == fDocument->CurrentEntryID) {
            ImageMouseDown(static_cast<int>(row), false);
            EntryList->scrollToItem(EntryList->item(static_cast<int>(row)));
        }
    OKBtn->setFocus();
}

bool TDictionaryDialog::IsSelected(int row) const
{
    return row >= 0 && row < static_cast<int>(fRows.size()) && fSelected.count(fRows[static_cast<std::size_t>(row)]);
}

// Gives an empty name unless exactly one entry is selected and the document still has it.
std::string TDictionaryDialog::ChosenName() const
{
    if (!fDocument || fSelected.size() != 1)
        return {};
    const TDDEntry *entry = fDocument->EntryAt(*fSelected.begin());
    return entry ? entry->Name.str() : std::string();
}

// Has to be called after every change to fSelected, since the colours do not follow the set by
// themselves.
void TDictionaryDialog::paintSelection()
{
    const QPalette colours = EntryList->palette();
    for (int row = 0; row < EntryList->count(); ++row) {
        QListWidgetItem *item = EntryList->item(row);
        const bool selected = IsSelected(row);
        item->setBackground(selected ? colours.highlight() : colours.base());
        item->setForeground(selected ? colours.highlightedText() : colours.text());
    }
}

// True means only that OK was pressed. With none or several entries selected chosen is empty, so
// callers must check it as well; on cancel it is empty too.
bool AskDictionaryEntry(TDataDoc &document, const std::string *preselect, std::string &chosen)
{
    chosen.clear();
    TDictionaryDialog *dialog = nullptr;
    std::unique_ptr<TDictionaryDialog> owner(CreateDialogForm(dialog));
    dialog->FormCreate(document, preselect);
    if (dialog->exec() != QDialog::Accepted)
        return false;
    chosen = dialog->ChosenName();
    return true;
}
