// Named lists: naming rules, the tags over items and data blocks, the list loop and the sort.
#include "ScriptRunFixture.h"

#include "scripting/NamedLists.h"

#include <string>
#include <vector>

namespace listtagstest {

using scriptrun::RunResult;

class ListTags : public scriptrun::ScriptRunTest {};

TEST_F(ListTags, TagsGiveTheirResults)
{
    // Names holds Pear, apple, Fig, apple.
    const std::string names =
        "%%ListCreate\"Names\"%%ListAdd\"Names;'Pear'\"%%ListAdd\"Names;'apple'\"%%ListAdd\"Names;"
        "'Fig'\"%%ListAdd\"Names;'apple'\"";
    // Every script runs behind the text in names, so each case starts with the same four items and
    // changes never reach the next case. Positions count from 1 and may be expressions: 2+2 reads
    // the fourth item. In the delete case, removing item 1 leaves apple, Fig, apple, and positions
    // 9 and 0 change nothing. DATABLOCK writes all items joined by "$|~".
    const struct {
        const char *what;
        const char *script;
        const char *output;
    } cases[] = {
        {"count and items", "%%ListCount\"Names\"|%%ListGet\"Names;1\"|%%ListGet\"Names;2+2\"", "4|Pear|apple"},
        {"IDs outside the list give nothing", "[%%ListGet\"Names;0\"][%%ListGet\"Names;5\"][%%ListGet\"Names;-1\"]",
         "[][][]"},
        {"a missing list", "%%ListCount\"Other\"|%%ListGet\"Other;1\"|%%ListSearch\"Other;'x'\"|%%ListID\"Other\"",
         "0||0|0"},
        {"the last list of a name wins", "%%ListCreate\"Names\"%%ListAdd\"Names;'one'\"%%ListCount\"Names\"", "1"},
        {"search ignores case", "%%ListSearch\"Names;'APPLE'\"|%%ListSearch\"Names;'fig'\"", "2|3"},
        {"an unquoted word that is no variable searches for nothing", "%%ListSearch\"Names;apple\"", "0"},
        {"delete", "%%ListDelete\"Names;1\"%%ListDelete\"Names;9\"%%ListDelete\"Names;0\"%%ListGet\"Names;DATABLOCK\"",
         "apple$|~Fig$|~apple"},
        {"set", "%%ListSet\"Names;2;'Plum'\"%%ListSet\"Names;5;'x'\"%%ListGet\"Names;DATABLOCK\"",
         "Pear$|~Plum$|~Fig$|~apple"},
        {"clear", "%%ListClear\"Names\"%%ListCount\"Names\"|[%%ListGet\"Names;DATABLOCK\"]", "0|[]"},
        {"alphabetize ignores case and keeps equal items in order",
         "%%ListAdd\"Names;'Apple'\"%%ListAlphabetize\"Names\"%%ListGet\"Names;DATABLOCK\"",
         "apple$|~apple$|~Apple$|~Fig$|~Pear"},
        {"copy", "%%ListCopy\"Names;Copy\"%%ListAdd\"Copy;'Kiwi'\"%%ListCount\"Names\"|%%ListGet\"Copy;DATABLOCK\"",
         "4|Pear$|~apple$|~Fig$|~apple$|~Kiwi"},
        {"copy empties an existing destination",
         "%%ListCreate\"Copy\"%%ListAdd\"Copy;'old'\"%%ListCopy\"Names;Copy\"%%ListGet\"Copy;1\"", "Pear"},
        {"copy of a missing source makes an empty destination",
         "%%ListCopy\"Other;Copy\"%%ListCount\"Copy\"|%%ListAdd\"Copy;'x'\"%%ListCount\"Copy\"", "0|1"},
        {"a list copied onto itself keeps its items", "%%ListCopy\"Names;Names\"%%ListCount\"Names\"", "4"},
    };
    for (const auto &c : cases) {
        // The tags that build the list write nothing, so the output is that of the case alone.
        const RunResult result = run(names + c.script);
        EXPECT_EQ(result.error, 0) << c.what << ": " << result.message;
        EXPECT_EQ(result.output, c.output) << c.what;
    }
}

TEST_F(ListTags, NamesLoseOperatorCharactersAndMayBeVariables)
{
    // Creating and looking up drop the hyphen alike, so "my-list" and "mylist" are one list, while
    // "my list" is another name and adding to it does nothing. A variable is replaced by its value
    // when a list is looked up, but ListCreate takes the name as written: after L='Names',
    // creating "L" makes no list called Names.
    const struct {
        const char *what;
        const char *script;
        const char *output;
    } cases[] = {
        {"a hyphen is removed", "%%ListCreate\"my-list\"%%ListAdd\"mylist;1\"%%ListCount\"my-list\"", "1"},
        {"a blank is kept", "%%ListCreate\"my-list\"%%ListAdd\"my list;1\"%%ListCount\"mylist\"", "0"},
        {"names keep their case", "%%ListCreate\"Names\"%%ListAdd\"names;1\"%%ListCount\"Names\"", "0"},
        {"a variable holds the name", "%%ListCreate\"Names\"%%SV\"L='Names'\"%%ListAdd\"L;7\"%%ListGet\"Names;1\"",
         "7"},
        {"the name of a variable made into a name", "%%SV\"L='Names'\"%%ListCreate\"L\"%%ListCount\"Names\"", "0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(run(c.script).output, c.output) << c.what;
}

TEST_F(ListTags, DataBlocksFillAndWriteLists)
{
    // A block overwrites items from the first on and leaves the rest: a, b, c over 1 to 5 gives a,
    // b, c, 4, 5. An empty part between separators counts as an item, so "a$|~$|~c" makes three.
    // ListSet accepts the word DATABLOCK in any of the spellings used here; ListGet reads
    // "datablock" as an ordinary name and gives nothing. Brackets replace the quotes of a tag that
    // stands inside another tag's quotes.
    const struct {
        const char *what;
        const char *script;
        const char *output;
    } cases[] = {
        {"a shorter block replaces the first items",
         "%%ListCreate\"n\"%%DataBlock\"1$|~2$|~3$|~4$|~5\"%%ListSet\"n;DATABLOCK\"%%DataBlock\"a$|~b$|~c\"%%ListSet\""
         "n;datablock\"%%ListGet\"n;DATABLOCK\"",
         "a$|~b$|~c$|~4$|~5"},
        {"an empty list grows", "%%ListCreate\"n\"%%DataBlock\"a$|~$|~c\"%%ListSet\"n;DataBlock\"%%ListCount\"n\"",
         "3"},
        {"an empty block changes nothing",
         "%%ListCreate\"n\"%%ListAdd\"n;1\"%%DataBlock\"\"%%ListSet\"n;DATABLOCK\"%%ListCount\"n\"", "1"},
        {"only the word in capitals reads a block", "%%ListCreate\"n\"%%ListAdd\"n;1\"[%%ListGet\"n;datablock\"]",
         "[]"},
        {"a list goes into an array through a data block",
         "%%ListCreate\"n\"%%ListAdd\"n;'x'\"%%ListAdd\"n;'y'\"%%SV\"b=%%ListGet[n;DATABLOCK]\"%%ArrayDefine\"a;2;0\"%%"
         "DataBlock\"%%GV[b]\"%%ArraySet\"a;DATABLOCK\"%%ArrayGet\"a;2\"",
         "y"},
    };
    for (const auto &c : cases) {
        const RunResult result = run(c.script);
        EXPECT_EQ(result.error, 0) << c.what << ": " << result.message;
        EXPECT_EQ(result.output, c.output) << c.what;
    }
}

TEST_F(ListTags, LoopsVisitItemsAddedInTheirBody)
{
    // The end of the list is looked at again on every pass. In the first case k is 1, then 2, and
    // each of these passes adds an item; at k = 3 none is added, so the loop ends after three
    // passes with three items. In the ContinueEach case the condition fails at k = 2, yet that
    // pass still finishes its body and writes [2]. Creating a list in the body must not disturb
    // the loop's hold on its own list.
    const struct {
        const char *what;
        const char *script;
        const char *output;
    } cases[] = {
        {"items added in the body are visited; the ID is 0 afterwards",
         "%%SV\"k=0\"%%ListCreate\"n\"%%ListAdd\"n;'a'\"%%BeginEachList\"n\"\r\n%%SV\"k=k+1\"%%ListID\"n\"%%"
         "BeginEachIf\"k<3\"%%ListAdd\"n;'z'\"%%EndEach,%%EndEach|%%ListID\"n\"|%%ListCount\"n\"",
         "1,2,3,|0|3"},
        {"the item of the present ID",
         "%%ListCreate\"n\"%%ListAdd\"n;'a'\"%%ListAdd\"n;'b'\"%%BeginEachList\"n\"%%SV\"i=%%ListID[n]\"%%"
         "ListGet\"n;i\"%%EndEach",
         "ab"},
        {"ContinueEach ends the loop after the present pass",
         "%%SV\"k=0\"%%ListCreate\"n\"%%DataBlock\"1$|~2$|~3$|~4$|~5\"%%ListSet\"n;DATABLOCK\"%%BeginEachList\"n\"%"
         "%SV\"k=k+1\"%%ContinueEach\"k<>2\"[%%ListID\"n\"]%%EndEach|%%ListID\"n\"",
         "[1][2]|0"},
        {"a missing list skips its body", "a%%BeginEachList\"none\"b%%EndEach c", "a c"},
        {"an empty list skips its body", "%%ListCreate\"n\"a%%BeginEachList\"n\"b%%EndEach c", "a c"},
        {"lists made in the body do not lose the loop's list",
         "%%ListCreate\"n\"%%ListAdd\"n;1\"%%ListAdd\"n;2\"%%BeginEachList\"n\"%%ListCreate\"m\"%%ListID\"n\"%%"
         "EndEach",
         "12"},
    };
    for (const auto &c : cases) {
        const RunResult result = run(c.script);
        EXPECT_EQ(result.error, 0) << c.what << ": " << result.message;
        EXPECT_EQ(result.output, c.output) << c.what;
    }
}

TEST_F(ListTags, ListsAreFoundByNumberAndOutOfRangeFindsNothing)
{
    // Uses the interpreter directly, without a script, so InitStructures and EndRun have to be
    // called here. No dictionary is needed for lists.
    ScriptInterpreter s;
    s.InitStructures(nullptr);
    // Lists are numbered from 1, so 0 can stand for "no such list".
    EXPECT_EQ(s.GetNameListID("x"), 0);
    EXPECT_EQ(s.NameList(0), nullptr);
    EXPECT_EQ(s.NameList(1), nullptr);
    EXPECT_EQ(s.NameList(-5), nullptr);
    EXPECT_EQ(s.CreateNameList("x"), 1);
    EXPECT_EQ(s.CreateNameList("y"), 2);
    // A repeated name makes a new list and does not replace the first. Lookup by name then gives
    // the newest, number 3, while the older list keeps number 1.
    EXPECT_EQ(s.CreateNameList("x"), 3);
    EXPECT_EQ(s.GetNameListID("x"), 3);
    EXPECT_EQ(s.NameKind("x"), 3);
    // Three lists exist, so 4 is the first number past the end.
    EXPECT_EQ(s.NameList(4), nullptr);
    // A long name finds its list again.
    const std::string longName(300, 'n');
    // Whatever creation does to a name of 300 characters, lookup must do the same, or the list
    // could not be found by the name it was given.
    const int id = s.CreateNameList(longName);
    EXPECT_EQ(s.GetNameListID(longName), id);
    s.EndRun();
}

TEST_F(ListTags, TheListLimitStopsTheRunInsteadOfMixingLists)
{
    const RunResult result = run("%%ListCreate\"last\"%%ListAdd\"last;1\"%%ListCreate\"last\"%%ListCount\"last\"",
                                 [](ScriptInterpreter &s) {
                                     // Stops one short of the limit: were the limit 10, nine lists
                                     // would exist. The script's first ListCreate takes the last
                                     // place and the second goes over it.
                                     while (s.fNameList.size() + 1 < ScriptInterpreter::kMaxNameLists)
                                         s.CreateNameList("filler");
                                 });
    // The run has to end here. If it went on, later tags for "last" would work on the earlier list
    // of that name, which already holds an item.
    EXPECT_EQ(result.error, kCustomMessage);
    EXPECT_NE(result.message.find("TOO MANY LISTS"), std::string::npos) << result.message;
    // LISTCOPY at the limit neither makes its destination nor copies.
    const RunResult copy = run("%%ListCopy\"a;b\"%%ListCount\"b\"", [](ScriptInterpreter &s) {
        s.CreateNameList("a");
        // "a" was created first, so it is number 1. It gets items so that a copy would show in the
        // count.
        s.NameList(1)->List = {"1", "2"};
        // Fills every place, unlike the loop above, so there is no room for the destination "b".
        while (s.fNameList.size() < ScriptInterpreter::kMaxNameLists)
            s.CreateNameList("filler");
    });
    // Here the full list store is no error: the copy is left out and the run goes on, and the
    // count of the missing "b" is 0.
    EXPECT_EQ(copy.error, 0);
    EXPECT_EQ(copy.output, "0");
}

TEST_F(ListTags, SortIsStableWithoutCase)
{
    // The three spellings of b show stability: b, B, b come out in the order they went in, as do a
    // and A. The byte \xe9 must come after Z, which needs an unsigned comparison; as a negative
    // char it would sort before the letters.
    std::vector<std::string> items{"b", "B", "a", "\xe9", "A", "b", "", "Z", "a2"};
    AlphabetizeItems(items);
    EXPECT_EQ(items, (std::vector<std::string>{"", "a", "A", "a2", "b", "B", "b", "Z", "\xe9"}));
}

} // namespace listtagstest
