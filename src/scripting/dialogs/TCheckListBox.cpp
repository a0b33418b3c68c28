/*
 * Turns ";"-separated Windows-1252 text into checkable list rows and back. The work is done by the
 * free functions, which take any QListWidget, and the class methods pass themselves to them. No
 * record of the checks is kept beside the items, so the check states are the only source.
 */
#include "scripting/dialogs/TCheckListBox.h"

#include "platform/CodePage.h"

#include <set>
#include <string>
#include <vector>

namespace {

// Empty fields are kept, a trailing one included: "a;;b;" gives "a", "", "b" and "".
std::vector<std::string> fieldsOf(const std::string &text)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t cut = text.find(';', start);
        fields.push_back(text.substr(start, cut == std::string::npos ? std::string::npos : cut - start));
        if (cut == std::string::npos)
            break;
        start = cut + 1;
    }
    return fields;
}

} // namespace

TCheckListBox::TCheckListBox(QWidget *parent) : QListWidget(parent) {}

void TCheckListBox::SetItems(const std::string &items)
{
    clear();
    // Without this, fieldsOf would give one empty field and the list one blank item.
    if (items.empty())
        return;
    for (const std::string &field : fieldsOf(items)) {
        auto *item = new QListWidgetItem(platform::fromCp1252(field), this);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void TCheckListBox::SetChecked(const std::string &value)
{
    CheckItems(this, value);
}

std::string TCheckListBox::Checked() const
{
    return CheckedItems(this);
}

bool IsCheckList(const QListWidget *list)
{
    if (!list)
        return false;
    // Settled by class first, so a TCheckListBox without items still counts.
    if (list->inherits("TCheckListBox"))
        return true;
    return list->count() > 0 && (list->item(0)->flags() & Qt::ItemIsUserCheckable);
}

std::string CheckedItems(const QListWidget *list)
{
    std::string joined;
    bool first = true;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->checkState() != Qt::Checked)
            continue;
        if (!first)
            joined += ';';
        joined += platform::toCp1252(list->item(i)->text());
        first = false;
    }
    return joined;
}

void CheckItems(QListWidget *list, const std::string &value)
{
    std::set<std::string> wanted;
    // An empty value must ask for nothing; split, it would ask for an item with empty text.
    if (!value.empty())
        for (const std::string &field : fieldsOf(value))
            wanted.insert(field);
    // Items with equal texts are checked together, and wanted texts that match no item are
    // ignored.
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem *item = list->item(i);
        item->setCheckState(wanted.count(platform::toCp1252(item->text())) ? Qt::Checked : Qt::Unchecked);
    }
}
