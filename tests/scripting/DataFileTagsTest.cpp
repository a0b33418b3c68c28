// The data-file tags: the type texts of variables, arrays and lists, entries replaced by name,
// values brought back into variables, arrays and the last list of a name, and round trips through
// a file of names and values that are not safe in XML as they stand.
#include "platform/FilePath.h"
#include "ScriptRunFixture.h"

#include "app/options/DataFile.h"
#include "platform/CodePage.h"

#include <QTemporaryDir>

#include <string>

namespace datafiletagstest {

using scriptrun::RunResult;

// Stores variables, arrays and lists as data-file entries, fetches them back and compares both
// with exact texts. An entry is one index across three parallel lists in the interpreter:
// fDataFileVariableNames, fDataFileVariableTypes and fDataFileVariableValues. The tests go through
// KeptRun, which leaves those lists readable between scripts. The round trips write with one
// interpreter and read with a second, so the entries can only arrive through the file in the
// temporary folder.
class DataFileTags : public scriptrun::ScriptRunTest {
protected:
    QTemporaryDir folder;
};

// A run that keeps the interpreter so its lists can be read afterwards.
struct KeptRun {
    // QTemporaryDir::path() has no slash at its end, so one is added to make the path name a
    // folder.
    explicit KeptRun(const std::string &folder)
    {
        s.InitStructures(nullptr);
        s.fScriptPath = platform::FilePath::fromFileSystem(folder + "/");
    }
    // EndRun waits for the destructor, so what one run() stores is still there for the next run()
    // and for the test's own checks.
    ~KeptRun() { s.EndRun(); }
    // Returns the text of this script alone. LastError is left as the script set it, so the caller
    // has to check it and clear it.
    std::string run(const std::string &script)
    {
        s.SetScript(script);
        s.ProcessScript();
        // The output is copied before both buffers are emptied, so the next run starts with no
        // text from this one.
        const std::string out = s.Output();
        s.fReport.clear();
        s.fPartialReport.clear();
        return out;
    }
    ScriptInterpreter s;
};

// A type text is the kind, "#" and the units; an array adds "#" and its dimensions, a list "#" and
// its item count. Five adds give four entries, because "nothing" names no variable, array or list
// and is passed over without an error.
TEST_F(DataFileTags, EntriesGetTheTypeTextsOfTheirKinds)
{
    KeptRun r(folder.path().toStdString());
    r.run("%%SV\"v=5\"%%ArrayDefine\"a;2,3\"%%ArraySet\"a;1,2;7\"%%ListCreate\"L\"%%ListAdd\"L;'x'\"%%ListAdd\"L;'y'\""
          "%%SV\"u='m/s'\"%%DataFileAdd\"v;u\"%%DataFileAdd\"a;'cm'\"%%DataFileAdd\"L;'kg'\""
          "%%DataFileAdd\"nothing;u\"%%DataFileAddAsName\"v;'';'Other'\"");
    ASSERT_EQ(LastError, 0) << CustomMessage;
    const StringList names{"v", "a", "L", "Other"};
    const StringList types{"variable#m/s", "array#cm#2,3", "list#kg#2", "variable#"};
    EXPECT_EQ(r.s.fDataFileVariableNames, names);
    EXPECT_EQ(r.s.fDataFileVariableTypes, types);
    ASSERT_EQ(r.s.fDataFileVariableValues.size(), std::size_t(4));
    EXPECT_EQ(r.s.fDataFileVariableValues[0], "5");
    // The six cells of the 2 by 3 array are joined by five "$|~" marks, row by row: cell 1,2 comes
    // second, so the 7 stands after the first mark.
    EXPECT_EQ(r.s.fDataFileVariableValues[1], "$|~7$|~$|~$|~$|~");
    EXPECT_EQ(r.s.fDataFileVariableValues[2], "x$|~y");

    // A stored name is found without case and replaced in its place.
    r.run("%%SV\"v=6\"%%DataFileAddAsName\"v;'';'OTHER'\"");
    // The entry takes the spelling of the latest add along with its value, and the size of 4 shows
    // that nothing was appended.
    EXPECT_EQ(r.s.fDataFileVariableNames[3], "OTHER");
    EXPECT_EQ(r.s.fDataFileVariableValues[3], "6");
    EXPECT_EQ(r.s.fDataFileVariableNames.size(), std::size_t(4));
    r.run("%%DataFileClear");
    EXPECT_TRUE(r.s.fDataFileVariableNames.empty());
}

TEST_F(DataFileTags, EntriesComeBackIntoVariablesArraysAndTheLastList)
{
    // One interpreter serves all the cases, so the entries stored here are what each fetch below
    // reads. A fetch names the target, the variable for the units and the stored name, in that
    // order.
    KeptRun r(folder.path().toStdString());
    r.run("%%SV\"v=5\"%%ArrayDefine\"a;2,3\"%%ArraySet\"a;2,3;9\"%%ListCreate\"L\"%%ListAdd\"L;'x'\"%%ListAdd\"L;'y'\""
          "%%DataFileAdd\"v;'s'\"%%DataFileAdd\"a;'cm'\"%%DataFileAdd\"L;'kg'\"");
    ASSERT_EQ(LastError, 0) << CustomMessage;
    const struct {
        const char *what;
        const char *script;
        const char *output;
    } cases[] = {
        {"a variable and its units", "%%DataFileGetAsName\"w;units;'V'\"%%GV\"w\" %%GV\"units\"", "5 s"},
        {"a missing array is made with the stored dimensions",
         "%%DataFileGetAsName\"b;u;'a'\"%%ArrayGetDimension\"b\" %%ArrayGet\"b;2,3\"", "2,3 9"},
        {"a list created twice: the last one is filled",
         "%%ListCreate\"M\"%%ListAdd\"M;'old'\"%%ListCreate\"M\"%%DataFileGetAsName\"M;u;'l'\""
         "%%ListCount\"M\"/%%ListGet\"M;2\"",
         "2/y"},
        {"an unknown stored name changes nothing", "%%SV\"z=1\"%%DataFileGetAsName\"z;u;'none'\"%%GV\"z\"", "1"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(r.run(c.script), c.output) << c.what;
        EXPECT_EQ(LastError, 0) << c.what << ": " << CustomMessage;
        // LastError is global, so it is cleared to keep one failing case from failing those after
        // it.
        LastError = 0;
    }
    // The first list of the name keeps its item.
    const int last = r.s.GetNameListID("M");
    // The two lists named M were created one right after the other, so the ID below the last one
    // is the first M.
    ASSERT_NE(r.s.NameList(last - 1), nullptr);
    EXPECT_EQ(r.s.NameList(last - 1)->List, std::vector<std::string>{"old"});
}

TEST_F(DataFileTags, AwkwardNamesAndValuesComeBackFromTheFileExactly)
{
    // These hold XML's special characters, and some could not be element names: "two words" has a
    // space and "1st" starts with a digit.
    const std::string awkward[] = {"a<b", "R&D", "say \"hi\"", "two words", "1st", "it's"};
    {
        KeptRun r(folder.path().toStdString());
        for (std::size_t i = 0; i < std::size(awkward); ++i) {
            // Setting the variables directly keeps quotes such as those in say "hi" out of the
            // script text, where they would end a tag's argument.
            r.s.SetVariableValue("v", awkward[i] + " & <value>");
            r.s.SetVariableValue("stored", awkward[i]);
            r.s.SetVariableValue("u", awkward[i]);
            r.run("%%DataFileAddAsName\"v;u;stored\"");
        }
        r.run("%%DataFileWrite\"kept.data\"");
        ASSERT_EQ(LastError, 0) << CustomMessage;
    }
    KeptRun back(folder.path().toStdString());
    back.run("%%DataFileRead\"kept.data\"");
    ASSERT_EQ(LastError, 0) << CustomMessage;
    // The size must match before the loop indexes the lists; the loop then also proves that the
    // order of the entries survived.
    ASSERT_EQ(back.s.fDataFileVariableNames.size(), std::size(awkward));
    for (std::size_t i = 0; i < std::size(awkward); ++i) {
        EXPECT_EQ(back.s.fDataFileVariableNames[i], awkward[i]);
        EXPECT_EQ(back.s.fDataFileVariableValues[i], awkward[i] + " & <value>");
        back.s.SetVariableValue("stored", awkward[i]);
        EXPECT_EQ(back.run("%%DataFileGetAsName\"w;u;stored\"%%GV\"w\""), awkward[i] + " & <value>") << awkward[i];
    }
}

TEST_F(DataFileTags, AMissingDataFileStopsTheRun)
{
    KeptRun r(folder.path().toStdString());
    // The text before the tag is kept and the "b" after it is not reached.
    EXPECT_EQ(r.run("a%%DataFileRead\"none.data\"b"), "a");
    EXPECT_EQ(LastError, kCustomMessage);
    EXPECT_NE(CustomMessage.find("FILE UNAVAILABLE"), std::string::npos) << CustomMessage;
    LastError = 0;
}

// A script typed with Cyrillic, CJK and emoji (stored as character references, as every typed
// text is) names, reads and writes data-file entries: the references' ";" and "#" split nothing.
TEST_F(DataFileTags, LettersBeyondTheCodePageInNamesUnitsAndValuesComeBack)
{
    // A character reference starts with "&#" and ends with ";". Tag arguments are split at ";" and
    // type texts at "#", so an unguarded split would cut these names and units apart.
    const std::string kyiv = platform::toCp1252(QString::fromUtf8("\u041a\u0438\u0457\u0432"));
    const std::string units = platform::toCp1252(QString::fromUtf8("\u043c/\u0441"));
    const std::string value = platform::toCp1252(QString::fromUtf8("\u4f60\u597d \U0001F600"));
    {
        KeptRun r(folder.path().toStdString());
        r.run("%%SV\"v='" + value + "'\"%%DataFileAddAsName\"v;'" + units + "';'" + kyiv
              + "'\"%%DataFileWrite\"u.data\"");
        ASSERT_EQ(LastError, 0) << CustomMessage;
        ASSERT_EQ(r.s.fDataFileVariableTypes.size(), std::size_t(1));
        EXPECT_EQ(r.s.fDataFileVariableTypes[0], "variable#" + units);
    }
    KeptRun back(folder.path().toStdString());
    EXPECT_EQ(back.run("%%DataFileRead\"u.data\"%%DataFileGetAsName\"w;u;'" + kyiv + "'\"%%GV\"w\"|%%GV\"u\""),
              value + "|" + units);
    EXPECT_EQ(LastError, 0) << CustomMessage;
}

} // namespace datafiletagstest
