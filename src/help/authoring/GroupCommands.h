#pragma once

#include "help/model/HelpDocument.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

// The operations of the "Group" command that reshape a run of consecutive topics. They work on the
// topic table by position, so two topics with the same title in a range are both handled.

// A range of topic numbers first..last, whichever order the two ends were picked in.
struct GroupRange {
    int first = 0;
    int last = 0;
};
GroupRange MakeGroupRange(int a, int b);

// Deletes the topics of the range, by position. Returns the number of topics deleted.
int GroupDeleteTopics(HelpDocument &doc, GroupRange range);

// Changes the nesting of the range by t (-3 to 3). Returns 0 when done or nothing to do, or 29 when
// the range cannot sit at that level (the message to show); only the first topic's level is tested.
int GroupChangeNesting(HelpDocument &doc, GroupRange range, int t);

// Sorts the range by title (A to Z without case, as Windows-1252 bytes), keeping equal titles in
// their order. Returns 0 when done, or 30 when the range mixes nesting levels (nothing moves).
int GroupAlphabetize(HelpDocument &doc, GroupRange range);

// The ID a topic gets by default: the ASCII letters and digits of its title, at most 40 of them.
std::string MakeDefaultTopicID(const QString &title);

// Puts each topic's title into its first free index word unless it is already one of them (nothing
// when all 50 are used). Returns the number of topics changed.
int GroupCopyTitleToIndex(HelpDocument &doc, GroupRange range);

// Gives each topic of the range without an ID its default ID. Returns the number of topics changed.
int GroupDefaultIDs(HelpDocument &doc, GroupRange range);

// A message the group command shows: its number and the title it concerns.
struct GroupMessage {
    int number = 0;
    QString title;
};

// Makes a global link from each title of the range to its topic, unless one with those matching
// words exists. Returns the messages to show: 12 when the link table is full, 31 when an existing
// link leads elsewhere.
std::vector<GroupMessage> GroupGlobalLinkPerTitle(HelpDocument &doc, GroupRange range);

// The text of the ID list: every non-empty ID of the range, each followed by a carriage return.
std::string GroupIDListText(const HelpDocument &doc, GroupRange range);

// Wraps the occurrences of a link's matching words in `body` in link tags ("%@[" words "]"), the
// stored spelling replacing the one found. An occurrence counts only as a whole word outside any
// tag; after one that does not count the search goes on 4 characters plus the words' length past
// its start. With `firstOnly` it stops after the first tag made. Returns the number of tags made.
int LinkMatchingWords(const QString &words, QString &body, bool firstOnly);

// Runs LinkMatchingWords on the body of each topic of the range for every global link in table
// order, except links whose words are the topic's own title. `progress` (may be empty) hears the
// number of topics done and the range's size after each topic. Returns the number of tags made.
int GroupLinkMatchingWords(HelpDocument &doc, GroupRange range, bool firstOnly,
                           const std::function<void(int done, int total)> &progress = {});
