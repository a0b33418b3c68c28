/*
 * Checks helpers that cut delimited texts into fields, search for substrings and work out system
 * folders and the preferences path. Tables of cases feed the std::string and QString overloads
 * from the same literals, so a difference between the two shows up as a failed row. The folder
 * tests mostly hand their paths in, which keeps the answers independent of the machine. The
 * preferences test builds real folders, since its answer depends on whether the configuration
 * folder exists.
 */
#include "help/system/HelpSystem.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace helpsystemtest {

// One row: a delimited text, its separator, and what each helper answers for it. The ANSI and the
// wide helpers must answer alike, so every row runs through both.
struct FieldCase {
    std::string text;
    std::string separator;
    int n;
    std::string field; // tobrinel::GetField(text, separator, n)
    int count;         // tobrinel::CountFields(text, separator)
    std::string setTo; // tobrinel::SetField(text, separator, n, "x") ... or the value below
    std::string value = "x";
};

const std::vector<FieldCase> &fieldCases()
{
    // Fields count from 1. A trailing separator opens one more, empty field, so "a//" has two,
    // while an empty text has none. Separators match from the left: "a///b" splits after "a//",
    // which leaves "/b" as its second field. A number outside 1 to the count, such as 4, 0 or -1
    // here, reads as empty and changes nothing on writing.
    static const std::vector<FieldCase> cases = {
        {"a//b//c", "//", 2, "b", 3, "a//x//c"},
        {"a//b//c", "//", 3, "c", 3, "a//b//x"},
        {"a//b//c", "//", 4, "", 3, "a//b//c"},
        {"a//b//c", "//", 1, "a", 3, "//b//c", ""},
        {"", "//", 1, "", 0, ""},
        {"a//", "//", 2, "", 2, "a//x"},
        {"a///b", "//", 2, "/b", 2, "a//x"},
        {"a///b", "//", 1, "a", 2, "x///b"},
        {"one$|~two$|~", "$|~", 3, "", 3, "one$|~two$|~x"},
        {"Arial;Courier New", ";", 2, "Courier New", 2, "Arial;x"},
        {"solo", "|", 1, "solo", 1, "x"},
        {"a,b", ",", 0, "", 2, "a,b"},
        {"a,b", ",", -1, "", 2, "a,b"},
    };
    return cases;
}

TEST(HelpFields, AnsiAndWideHelpersAgreeOnEveryCase)
{
    for (const FieldCase &c : fieldCases()) {
        const std::string where = "\"" + c.text + "\" sep \"" + c.separator + "\" n " + std::to_string(c.n);
        EXPECT_EQ(tobrinel::GetField(c.text, c.separator, c.n), c.field) << where;
        EXPECT_EQ(tobrinel::CountFields(c.text, c.separator), c.count) << where;
        EXPECT_EQ(tobrinel::SetField(c.text, c.separator, c.n, c.value), c.setTo) << where;

        const QString text = QString::fromStdString(c.text), sep = QString::fromStdString(c.separator);
        EXPECT_EQ(tobrinel::GetField(text, sep, c.n), QString::fromStdString(c.field)) << where;
        EXPECT_EQ(tobrinel::CountFields(text, sep), c.count) << where;
        EXPECT_EQ(tobrinel::SetField(text, sep, c.n, QString::fromStdString(c.value)), QString::fromStdString(c.setTo))
            << where;
    }
}

TEST(HelpFields, WideFieldsKeepCharactersOutsideTheCodePage)
{
    const QString text = QStringLiteral("\u0141\u00f3d\u017a//\u4e2d\u6587//\u20ac");
    EXPECT_EQ(tobrinel::GetField(text, QStringLiteral("//"), 2), QStringLiteral("\u4e2d\u6587"));
    EXPECT_EQ(tobrinel::SetField(text, QStringLiteral("//"), 3, QStringLiteral("\u2026")),
              QStringLiteral("\u0141\u00f3d\u017a//\u4e2d\u6587//\u2026"));
}

TEST(HelpFields, PosFromSearchesExactlyFromTheStart)
{
    struct Case {
        const char *sub;
        const char *text;
        int start;
        int found;
    };
    // Positions are 1-based and 0 means not found. Searching "b" in "abcb" from 3 gives 4, counted
    // from the beginning of the whole text; "cb" from 3 gives 3, as a match may begin at the start
    // itself. An empty pattern, a start of 0 and a start past the end give 0.
    const Case cases[] = {
        {"b", "abcb", 3, 4}, {"B", "abcb", 1, 0},  {"b", "abcb", 1, 2}, {"b", "abcb", 5, 0},
        {"", "abcb", 1, 0},  {"cb", "abcb", 3, 3}, {"b", "", 1, 0},     {"b", "abcb", 0, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(tobrinel::PosFrom(std::string(c.sub), std::string(c.text), c.start), c.found)
            << c.sub << " in " << c.text;
        EXPECT_EQ(tobrinel::PosFrom(QString::fromLatin1(c.sub), QString::fromLatin1(c.text), c.start), c.found)
            << c.sub << " in " << c.text;
    }
}

TEST(HelpSystemFolders, AnswersOfThisPlatform)
{
    // The values -1 and an empty folder are the answers away from Windows, so this test expects to
    // run on another platform.
    EXPECT_EQ(tobrinel::GetWindowsVersionCode(), -1);
    EXPECT_TRUE(tobrinel::GetWindowsFolder().empty());
    const QString temp = tobrinel::GetTempFolder().toQString();
    ASSERT_FALSE(temp.isEmpty());
    EXPECT_TRUE(temp.endsWith(QLatin1Char('/')));
    const auto parentOf = [](const char *folder) {
        return tobrinel::TempParentOf(platform::FilePath::fromFileSystem(folder)).toQString().toStdString();
    };
    // The last folder is taken off, together with the separator before it, when it is spelled
    // "Temp"; "temp" and "tmp" give an empty path. Both kinds of separator are accepted.
    EXPECT_EQ(parentOf("C:\\Users\\ann\\AppData\\Local\\Temp\\"), "C:\\Users\\ann\\AppData\\Local");
    EXPECT_EQ(parentOf("/home/ann/Temp/"), "/home/ann");
    EXPECT_EQ(parentOf("C:\\Users\\ann\\temp\\"), "") << "letter case as given";
    EXPECT_EQ(parentOf("/tmp/"), "");
    // A temporary folder under a home in another script keeps its letters.
    EXPECT_EQ(parentOf("/home/\xd0\x90\xd0\xbd\xd0\xbd\xd0\xb0/Temp/"), "/home/\xd0\x90\xd0\xbd\xd0\xbd\xd0\xb0");
    // The name depends on the account that runs the test, so just its length is bounded.
    EXPECT_EQ(tobrinel::GetLoginUserName().size() <= 256, true);
}

TEST(HelpSystemFolders, PreferencesFileLiesInTheMakersFolderOrBesideTheProgram)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString config = dir.filePath(QStringLiteral("config \u0142"));
    // Without this folder the next two expectations would get the path beside the program, as the
    // "missing" case below does.
    ASSERT_TRUE(QDir().mkpath(config));
    const QString program = dir.filePath(QStringLiteral("bin/TobrinelRT"));
    EXPECT_EQ(tobrinel::PreferencesPathFor(config, program),
              config + QStringLiteral("/Brantock Software/TobrinelRT.ini"));
    // A slash already at the end must not be doubled.
    EXPECT_EQ(tobrinel::PreferencesPathFor(config + QStringLiteral("/"), program),
              config + QStringLiteral("/Brantock Software/TobrinelRT.ini"));
    EXPECT_EQ(tobrinel::PreferencesPathFor({}, program), dir.filePath(QStringLiteral("bin/TobrinelRT.ini")));
    EXPECT_EQ(tobrinel::PreferencesPathFor(dir.filePath(QStringLiteral("missing")), program),
              dir.filePath(QStringLiteral("bin/TobrinelRT.ini")));
}

} // namespace helpsystemtest
