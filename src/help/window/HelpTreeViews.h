#pragma once

#include "help/navigation/HelpNavigation.h"

#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

// Filling the reading pages' trees. Each fill replaces the tree's nodes and returns them in absolute
// order (each node, then its children), numbered in that order in their Qt::UserRole data.

// The topics `titles` with the parents TopicTreeParents gave them.
std::vector<QTreeWidgetItem *> FillTopicTree(QTreeWidget *tree, const QStringList &titles,
                                             const std::vector<int> &parents);
// An index word per entry, its topics under it, all collapsed.
std::vector<QTreeWidgetItem *> FillIndexTree(QTreeWidget *tree, const std::vector<IndexEntry> &entries);
