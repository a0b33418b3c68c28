/*
 * Fills and sorts the combo boxes and lists of topics. Every entry made here carries its topic
 * number as item data, and that number identifies the topic after the order changes. Sorting
 * copies the entries out, clears the widget and adds them again, so selection or check marks must
 * be saved before the clearing. The sort itself sees bare titles, and sortedEntries joins them to
 * their numbers again.
 */
#include "help/dialogs/HelpTopicLists.h"

#include "help/model/HelpDocument.h"
#include "help/utilities/HelpSort.h"

#include <QComboBox>
#include <QHash>
#include <QListWidget>

#include <algorithm>

namespace {

// A title with its topic number, which is 0 when the item carried none.
struct Entry {
    QString title;
    int topic = 0;
};

// Alphabetical order as the program's sort gives it: equal texts keep their order.
std::vector<Entry> sortedEntries(std::vector<Entry> entries)
{
    QStringList titles;
    for (const Entry &e : entries)
        titles.append(e.title);
    SortHelpStrings(titles, false);
    // Each sorted title takes the earliest entry of that title not yet placed.
    QHash<QString, std::vector<std::size_t>> byTitle;
    // Filled backwards so that the earliest entry is last in its list, where pop_back takes it.
    // For B, A, A the list of A is 2, 1, so the first A placed is entry 1 and the next is entry 2.
    for (std::size_t k = entries.size(); k-- > 0;)
        byTitle[entries[k].title].push_back(k);
    std::vector<Entry> sorted;
    sorted.reserve(entries.size());
    for (const QString &title : titles) {
        std::vector<std::size_t> &left = byTitle[title];
        // Guards back(), which must not be called on an empty vector.
        if (left.empty())
            continue;
        sorted.push_back(entries[left.back()]);
        left.pop_back();
    }
    return sorted;
}

} // namespace

QComboBox *NewTopicCombo(QWidget *parent, const char *name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaxVisibleItems(30);
    // The width follows the minimum length below and not the longest title, so refilling does not
    // resize the box.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(40);
    return box;
}

void FillTopicCombo(QComboBox *box, const HelpDocument &doc)
{
    // Number and title are read before clear(), which drops the selection.
    const int selected = SelectedTopicNumber(box);
    const QString title = box->currentText();
    box->clear();
    for (int n = 1; n <= doc.TopicCount; ++n)
        box->addItem(doc.TopicArray[n].Title, n);
    // The number counts only while its topic still has the same title. If topics were renumbered,
    // the search goes by title, and finding none leaves nothing selected.
    if (selected >= 1 && selected <= doc.TopicCount && doc.TopicArray[selected].Title == title)
        SelectTopicNumber(box, selected);
    else
        box->setCurrentIndex(box->findText(title, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void SortTopicCombo(QComboBox *box)
{
    const int selected = SelectedTopicNumber(box);
    std::vector<Entry> entries;
    for (int k = 0; k < box->count(); ++k)
        entries.push_back({box->itemText(k), box->itemData(k).toInt()});
    // Adding to an empty box selects its first entry, so a box without a selection has to be noted
    // here and set back to -1 at the end.
    const bool hadSelection = box->currentIndex() >= 0;
    const QString title = box->currentText();
    box->clear();
    for (const Entry &e : sortedEntries(std::move(entries)))
        box->addItem(e.title, e.topic);
    if (selected > 0)
        SelectTopicNumber(box, selected);
    else if (hadSelection)
        box->setCurrentIndex(box->findText(title, Qt::MatchExactly | Qt::MatchCaseSensitive));
    else
        box->setCurrentIndex(-1);
}

int SelectedTopicNumber(const QComboBox *box)
{
    return box->currentIndex() < 0 ? 0 : box->currentData().toInt();
}

void SelectTopicNumber(QComboBox *box, int n)
{
    // findData searches Qt::UserRole, where addItem put the number; an unknown number gives -1 and
    // clears the selection.
    box->setCurrentIndex(box->findData(n));
}

void FillTopicList(QListWidget *list, const HelpDocument &doc, bool checkable)
{
    list->clear();
    for (int n = 1; n <= doc.TopicCount; ++n) {
        // Passing the list as parent also appends the item to it.
        auto *item = new QListWidgetItem(doc.TopicArray[n].Title, list);
        item->setData(Qt::UserRole, n);
        if (checkable) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
}

void SortTopicList(QListWidget *list)
{
    // The check marks follow their entries.
    struct Item {
        Entry entry;
        Qt::CheckState check = Qt::Unchecked;
        Qt::ItemFlags flags = {};
    };
    // Keyed by topic number, so the numbers must differ, as those from FillTopicList do. The state
    // is copied because clear() deletes the items.
    QHash<int, Item> items;
    std::vector<Entry> entries;
    for (int k = 0; k < list->count(); ++k) {
        const QListWidgetItem *item = list->item(k);
        const Entry entry{item->text(), item->data(Qt::UserRole).toInt()};
        items.insert(entry.topic, {entry, item->checkState(), item->flags()});
        entries.push_back(entry);
    }
    const std::vector<Entry> sorted = sortedEntries(std::move(entries));
    list->clear();
    for (const Entry &e : sorted) {
        const Item from = items.value(e.topic);
        auto *item = new QListWidgetItem(e.title, list);
        item->setData(Qt::UserRole, e.topic);
        item->setFlags(from.flags);
        if (from.flags & Qt::ItemIsUserCheckable)
            item->setCheckState(from.check);
    }
}
