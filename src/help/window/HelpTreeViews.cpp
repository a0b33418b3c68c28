#include "help/window/HelpTreeViews.h"

#include <QTreeWidget>

namespace {

void collectNodes(QTreeWidgetItem *item, std::vector<QTreeWidgetItem *> &nodes)
{
    item->setData(0, Qt::UserRole, int(nodes.size()));
    nodes.push_back(item);
    for (int k = 0; k < item->childCount(); ++k)
        collectNodes(item->child(k), nodes);
}

std::vector<QTreeWidgetItem *> numberNodes(QTreeWidget *tree)
{
    std::vector<QTreeWidgetItem *> nodes;
    for (int k = 0; k < tree->topLevelItemCount(); ++k)
        collectNodes(tree->topLevelItem(k), nodes);
    return nodes;
}

} // namespace

std::vector<QTreeWidgetItem *> FillTopicTree(QTreeWidget *tree, const QStringList &titles,
                                             const std::vector<int> &parents)
{
    tree->clear();
    std::vector<QTreeWidgetItem *> items(std::size_t(titles.size()));
    QList<QTreeWidgetItem *> roots;
    for (std::size_t k = 0; k < items.size(); ++k) {
        items[k] = new QTreeWidgetItem(QStringList{titles[qsizetype(k)]});
        const int parent = k < parents.size() ? parents[k] : -1;
        if (parent < 0 || std::size_t(parent) >= k)
            roots.append(items[k]);
        else
            items[std::size_t(parent)]->addChild(items[k]);
    }
    // Nodes join the tree in one step: a node added to a shown tree costs a relayout each.
    tree->addTopLevelItems(roots);
    return numberNodes(tree);
}

std::vector<QTreeWidgetItem *> FillIndexTree(QTreeWidget *tree, const std::vector<IndexEntry> &entries)
{
    tree->clear();
    QList<QTreeWidgetItem *> roots;
    roots.reserve(qsizetype(entries.size()));
    for (const IndexEntry &entry : entries) {
        auto *word = new QTreeWidgetItem(QStringList{entry.word});
        QList<QTreeWidgetItem *> children;
        children.reserve(entry.titles.size());
        for (const QString &title : entry.titles)
            children.append(new QTreeWidgetItem(QStringList{title}));
        word->addChildren(children);
        roots.append(word);
    }
    tree->addTopLevelItems(roots);
    return numberNodes(tree);
}
