#include "help/window/HelpTreeViews.h"

#include <QTreeWidget>

namespace {

// Numbered before the node joins the tree: data set on a node in a tree is announced to the view.
QTreeWidgetItem *numberedNode(const QString &text, std::vector<QTreeWidgetItem *> &nodes)
{
    auto *item = new QTreeWidgetItem(QStringList{text});
    item->setData(0, Qt::UserRole, int(nodes.size()));
    nodes.push_back(item);
    return item;
}

} // namespace

std::vector<QTreeWidgetItem *> FillTopicTree(QTreeWidget *tree, const QStringList &titles,
                                             const std::vector<int> &parents)
{
    tree->clear();
    // Each node hangs under one added before it, and last among its parent's children, so the
    // order of adding is the absolute order.
    std::vector<QTreeWidgetItem *> items;
    items.reserve(std::size_t(titles.size()));
    QList<QTreeWidgetItem *> roots;
    for (std::size_t k = 0; k < std::size_t(titles.size()); ++k) {
        numberedNode(titles[qsizetype(k)], items);
        const int parent = k < parents.size() ? parents[k] : -1;
        if (parent < 0 || std::size_t(parent) >= k)
            roots.append(items[k]);
        else
            items[std::size_t(parent)]->addChild(items[k]);
    }
    // Nodes join the tree in one step: a node added to a shown tree costs a relayout each.
    tree->addTopLevelItems(roots);
    return items;
}

std::vector<QTreeWidgetItem *> FillIndexTree(QTreeWidget *tree, const std::vector<IndexEntry> &entries)
{
    tree->clear();
    std::vector<QTreeWidgetItem *> nodes;
    QList<QTreeWidgetItem *> roots;
    roots.reserve(qsizetype(entries.size()));
    for (const IndexEntry &entry : entries) {
        QTreeWidgetItem *word = numberedNode(entry.word, nodes);
        QList<QTreeWidgetItem *> children;
        children.reserve(entry.titles.size());
        for (const QString &title : entry.titles)
            children.append(numberedNode(title, nodes));
        word->addChildren(children);
        roots.append(word);
    }
    tree->addTopLevelItems(roots);
    return nodes;
}
