#pragma once

#include <QString>

#include <utility>
#include <vector>

struct HelpDocument;
struct TopicRec;

// The topic table's commands of the topic editor, apart from its widgets. Topics are named by their
// number (1 to TopicCount), which is also the position of their node in the editor's tree: two
// topics may share a title, so a title never stands for a topic here.
//
// Every command keeps the table's two level rules: the first topic has level 0, and no topic is
// more than one level deeper than the topic before it.

// How many topics after topic i are deeper than it, up to the first that is not.
int SubtreeSize(const HelpDocument &doc, int i);
// Adds d to the level of topic i and of every following topic whose level is at least the level
// topic i had before; stops at the first shallower topic or at the end.
void ShiftLevels(HelpDocument &doc, int i, int d);

// A title no topic has: "Untitled-" and `count`, or a higher number when that one is taken.
QString FreeUntitledTitle(const HelpDocument &doc, int count);

// Adds a topic after topic `selected` at its level (its former children follow the new topic), or
// as the last top-level topic when `selected` is 0. Returns the new topic's number; 0 with HelpError
// set when the table is full.
int NewTopic(HelpDocument &doc, int selected);

// Deletes topic i; its children stay and the levels are repaired. Returns the number of the topic
// to select afterwards (the one now at i, the new last one, or 0 when none is left).
int DeleteTopic(HelpDocument &doc, int i);

// Up and Down exchange topic i with its neighbour (children stay) and return the moved topic's new
// number, or 0 when it cannot move. Left outdents and Right indents topic i alone; false when the
// command does not apply.
int MoveTopicUp(HelpDocument &doc, int i);
int MoveTopicDown(HelpDocument &doc, int i);
bool OutdentTopic(HelpDocument &doc, int i);
bool IndentTopic(HelpDocument &doc, int i);

// Moves topic `from` (with its subtree when `subtree`) to just before topic `to` and changes its
// nesting by `nesting` (-3 to 3, limited by the level rules). Returns the moved topic's new number;
// 0 with HelpError 2 when `to` lies inside the moved subtree.
int MoveTopics(HelpDocument &doc, int from, int to, bool subtree, int nesting);

// Replaces the target title `oldTitle` by `newTitle` in the global links, every topic's links and
// the Mac OS X and Windows Topic actions (exact comparisons; targets in another document stay).
// True when a global link changed.
bool RenameTopicReferences(HelpDocument &doc, const QString &oldTitle, const QString &newTitle);

// The link grid's rows (matching words, topic title), rows 1 to 50 in order: the rows with matching
// words become the links 1, 2, ... and the list ends after them.
void StoreTopicLinks(TopicRec &topic, const std::vector<std::pair<QString, QString>> &rows);
// The index-word memo's text: non-empty lines without trailing blanks, at most 50.
void StoreIndexWords(TopicRec &topic, const QString &memoText);
// The memo's text of the index words, one per line.
QString IndexWordsText(const TopicRec &topic);
