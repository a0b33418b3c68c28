#pragma once

#include "help/model/HelpDocument.h"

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
