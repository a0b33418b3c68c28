#pragma once

#include <QString>

#include <vector>

class QComboBox;
class QListWidget;
class QWidget;
struct HelpDocument;

// The topic lists of the authoring dialogs. Each entry carries its topic's number (Qt::UserRole),
// so that two topics of one title stay two entries that name the right topic.

// A drop-down list of topic titles, wide enough for long titles and showing many at once.
QComboBox *NewTopicCombo(QWidget *parent, const char *name);
// Fills the box with topics 1 to TopicCount in topic order, keeping the selected entry (the first
// with its topic number, then with its title) selected.
void FillTopicCombo(QComboBox *box, const HelpDocument &doc);
// Sorts the entries alphabetically (system code page, letters folded), keeping the selection.
void SortTopicCombo(QComboBox *box);
// The topic number of the selected entry; 0 when none.
int SelectedTopicNumber(const QComboBox *box);
// Selects the entry of topic n.
void SelectTopicNumber(QComboBox *box, int n);

void FillTopicList(QListWidget *list, const HelpDocument &doc, bool checkable);
void SortTopicList(QListWidget *list);
