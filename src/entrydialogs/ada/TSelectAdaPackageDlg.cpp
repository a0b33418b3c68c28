/*
 * Lists the class-like dictionary entries that have an Ada name in a pick list and turns a click
 * back into the class name of one entry. Init fills and sorts the list and marks the row of the
 * class it was given, and ListBoxClick searches the dictionary again for the clicked name, since
 * the rows hold text and no entry numbers. Both read details through the document's shared parse
 * results, so an entry must be parsed before its values are asked for. The answer travels in
 * fClassName, which SelectAdaPackage reads after the dialog closes and before deleting it.
 */
#include "entrydialogs/ada/TSelectAdaPackageDlg.h"

#include "dictionary/composition/AdaCodeSections.h"
#include "dictionary/details/DetailFields.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/details/KeepDetailBuffers.h"
#include "dictionary/document/TDictDoc.h"
#include "entrydialogs/ada/AdaDialogSupport.h"
#include "runtime/dialogs/DialogForm.h"

#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace adadialogs;

namespace {

constexpr std::size_t kClassNameLength = 201;

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Folds ASCII letters alone, so "alpha" and "Alpha" compare as equal and the stable sort leaves
// them in entry order.
bool lessIgnoringCase(const std::string &a, const std::string &b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return lowerAscii(x) < lowerAscii(y); });
}

} // namespace

TSelectAdaPackageDlg::TSelectAdaPackageDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName("SelectAdaPackageDlg");
    setWindowTitle("Select Ada Package");
    auto *layout = new QVBoxLayout(this);
    ListBox = new QListWidget(this);
    ListBox->setObjectName("ListBox");
    layout->addWidget(ListBox);
    connect(ListBox, &QListWidget::itemClicked, this, &TSelectAdaPackageDlg::ListBoxClick);
    resize(300, 360);
}

void TSelectAdaPackageDlg::Init(TDataDoc &DataDoc, const std::string &SelectedClassName)
{
    fClassName = SelectedClassName.substr(0, std::min(SelectedClassName.size(), kClassNameLength));
    fDataDoc = &DataDoc;
    KeepDetailBuffers keep(DataDoc);
    std::vector<std::string> items;
    std::string selectedItem;
    for (std::int32_t id = 1; id <= DataDoc.MaxID(); ++id) {
        const TDDEntry *entry = DataDoc.EntryAt(id);
        // Entry numbers can have gaps, so a null entry is skipped before its type is tested.
        if (!entry || (static_cast<std::uint32_t>(entry->Type) & entrykind::ClassLike) == 0)
            continue;
        ParseEntryDetails(DataDoc, id);
        const std::string alias = DataDoc.GetDetailValue(detailfield::Alias);
        if (alias.empty())
            continue;
        // The sign is part of the row text and takes part in the sort, so "+" rows come before "-"
        // rows. ListBoxClick cuts exactly this one character off again.
        const std::string item = (DataDoc.GetDetailValue(detailfield::Property) == "Private" ? "-" : "+") + alias;
        items.push_back(item);
        if (MakeEntryKey(entry->Name, DataDoc.fState.CaseSensitive)
            == MakeEntryKey(fClassName, DataDoc.fState.CaseSensitive))
            selectedItem = item;
    }
    std::stable_sort(items.begin(), items.end(), lessIgnoringCase);
    ListBox->clear();
    for (const std::string &item : items)
        ListBox->addItem(ToQ(item));
    // Added after the sort so that it stays the last row, which the selection below relies on.
    ListBox->addItem(kPredefinedAdaTypes);
    if (fClassName == kPredefinedAdaTypes) {
        ListBox->setCurrentRow(ListBox->count() - 1);
    } else if (DataDoc.FindEntryID(fClassName) == 0) {
        // A class name the dictionary does not know puts the mark on the first row. A known class
        // without an Ada name has no row, and the last branch then leaves nothing marked.
        ListBox->setCurrentRow(0);
    } else {
        const QList<QListWidgetItem *> found = ListBox->findItems(ToQ(selectedItem), Qt::MatchExactly);
        if (!selectedItem.empty() && !found.isEmpty())
            ListBox->setCurrentItem(found.first());
        else
            ListBox->setCurrentRow(-1);
    }
}

void TSelectAdaPackageDlg::ListBoxClick(QListWidgetItem *item)
{
    if (item && fDataDoc) {
        const std::string text = FromQ(item->text());
        if (text == kPredefinedAdaTypes) {
            fClassName = kPredefinedAdaTypes;
        } else {
            const std::string alias = text.substr(1);
            KeepDetailBuffers keep(*fDataDoc);
            // Several packages of one Ada name: the newest entry wins.
            for (std::int32_t id = fDataDoc->MaxID(); id >= 1; --id) {
                const TDDEntry *entry = fDataDoc->EntryAt(id);
                if (!entry || (static_cast<std::uint32_t>(entry->Type) & entrykind::ClassLike) == 0)
                    continue;
                ParseEntryDetails(*fDataDoc, id);
                if (fDataDoc->GetDetailValue(detailfield::Alias) == alias) {
                    fClassName = entry->Name.substr(0, std::min(entry->Name.size(), kClassNameLength));
                    break;
                }
            }
        }
    }
    // Runs for a click on any row. When no entry matches the clicked name, fClassName still holds
    // the class given to Init.
    accept();
}

std::string SelectAdaPackage(TDataDoc &dictionary, const std::string &className)
{
    TSelectAdaPackageDlg *dialog = nullptr;
    CreateDialogForm(dialog);
    dialog->Init(dictionary, className);
    const bool chosen = dialog->exec() == QDialog::Accepted;
    const std::string result = chosen ? dialog->fClassName : std::string();
    delete dialog;
    return result;
}
