/*
 * Supplies the lists and the two dialogs with which the user sets report options.
 * RootClassCandidates gathers the names from the dictionary for TRootClassesDlg to offer. Both
 * dialogs take the option's present values in the constructor and change nothing themselves: the
 * caller reads the result from the widgets after OK. Text is Windows-1252 outside the widgets and
 * is converted on the way in and out.
 */
#include "scripting/run/ReportOptionDialogs.h"

#include "dictionary/model/EntryWalk.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"
#include "runtime/records/CodeTables.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Only A to Z are changed; accented letters keep their byte values and sort by them.
std::string lowerAscii(std::string text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

// The box is a child of the dialog, which deletes it; the caller still has to place it in a
// layout.
QDialogButtonBox *okCancel(QDialog &dialog)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

} // namespace

std::vector<std::string> RootClassCandidates(const TDataDoc &dictionary)
{
    std::vector<std::string> names;
    EntryWalk walk;
    TDDEntry *entry = nullptr;
    // The walk object carries the position between calls, and the loop ends when BinaryEach
    // returns false.
    while (dictionary.BinaryEach(walk, dictionary.fState.StartID, entry))
        if (entry && IsClassLikeEntry(std::uint32_t(entry->Type)))
            names.push_back(entry->Name);
    const bool caseSensitive = dictionary.fState.CaseSensitive;
    // Names that differ only in case compare equal without case sensitivity; the stable sort then
    // keeps them in walk order.
    std::stable_sort(names.begin(), names.end(), [caseSensitive](const std::string &a, const std::string &b) {
        if (caseSensitive)
            return a < b;
        return lowerAscii(a) < lowerAscii(b);
    });
    return names;
}

TRootClassesDlg::TRootClassesDlg(const std::vector<std::string> &classes, const std::array<std::string, 100> &chosen,
                                 QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Root Classes For Inheritance Graphs"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Select the root classes whose inheritance graphs the report shows:"), this));
    ClassList = new QListWidget(this);
    ClassList->setSelectionMode(QAbstractItemView::MultiSelection);
    for (const std::string &name : classes) {
        // The item is created inside the list because setSelected has no effect on an item that
        // belongs to no list.
        auto *item = new QListWidgetItem(platform::fromCp1252(name), ClassList);
        item->setSelected(std::find(chosen.begin(), chosen.end(), name) != chosen.end());
    }
    layout->addWidget(ClassList);
    layout->addWidget(okCancel(*this));
    resize(360, 420);
}

std::array<std::string, 100> TRootClassesDlg::Chosen() const
{
    std::array<std::string, 100> chosen;
    std::size_t next = 0;
    // Stops when the 100 slots are full, so names selected further down are left out.
    for (int row = 0; row < ClassList->count() && next < chosen.size(); ++row)
        if (ClassList->item(row)->isSelected())
            chosen[next++] = platform::toCp1252(ClassList->item(row)->text());
    return chosen;
}

TReplacementsDlg::TReplacementsDlg(const std::array<ReplacementRec, 50> &replacements, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Special Symbol Replacements"));
    auto *layout = new QVBoxLayout(this);
    Grid = new QTableWidget(int(replacements.size()), 2, this);
    Grid->setHorizontalHeaderLabels({QStringLiteral("Character"), QStringLiteral("Replacement")});
    Grid->horizontalHeader()->setStretchLastSection(true);
    for (std::size_t row = 0; row < replacements.size(); ++row) {
        Grid->setItem(int(row), 0, new QTableWidgetItem(platform::fromCp1252(replacements[row].Ch)));
        Grid->setItem(int(row), 1, new QTableWidgetItem(platform::fromCp1252(replacements[row].Text)));
    }
    layout->addWidget(Grid);
    layout->addWidget(okCancel(*this));
    resize(360, 480);
}

std::array<ReplacementRec, 50> TReplacementsDlg::Replacements() const
{
    std::array<ReplacementRec, 50> rows;
    std::size_t next = 0;
    for (int row = 0; row < Grid->rowCount() && next < rows.size(); ++row) {
        // A cell may have no item at all, which counts as empty text.
        const QTableWidgetItem *character = Grid->item(row, 0);
        const std::string ch = character ? platform::toCp1252(character->text()) : std::string();
        if (ch.empty())
            continue;
        const QTableWidgetItem *text = Grid->item(row, 1);
        // Both cuts count bytes of the converted text. Filled rows close up: if only grid rows 0
        // and 5 have a character, they land in slots 0 and 1, and the remaining slots keep their
        // default values.
        rows[next].Ch = ch.substr(0, 1);
        rows[next].Text = (text ? platform::toCp1252(text->text()) : std::string()).substr(0, 10);
        ++next;
    }
    return rows;
}
