#include "platform/FilePath.h"
#include "app/options/DataFile.h"
#include "runtime/files/FileBytes.h"
#include "runtime/messages/MsgB.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(DataFile, EveryKindOfValueRoundTrips)
{
    QTemporaryDir tmp;
    const std::string file = (tmp.path() + "/values.data").toStdString();
    const StringList names{"speed", "grid", "queue", "note"};
    const StringList values{"12.5", "a$|~b$|~c$|~d$|~e$|~f", "x$|~y", "a<b & \"c\" ]]> d"};
    const StringList types{DataVariableType("m/s"), DataArrayType("m", {2, 3}), DataListType("(kg)", 2), "variable##"};
    EXPECT_EQ(types[0], "variable#ms");
    EXPECT_EQ(types[1], "array#m#2,3");
    EXPECT_EQ(types[2], "list#kg#2");
    ASSERT_TRUE(WriteDataFile(platform::FilePath::fromFileSystem(file), &names, values, types));

    StringList n, v, t;
    ReadDataFile(platform::FilePath::fromFileSystem(file), n, v, t);
    EXPECT_EQ(n, names);
    EXPECT_EQ(v, values);
    EXPECT_EQ(t, types);
}

TEST(DataFile, AbsentNamesShortListsAndForeignFiles)
{
    QTemporaryDir tmp;
    const std::string file = (tmp.path() + "/empty.data").toStdString();
    ASSERT_TRUE(WriteDataFile(platform::FilePath::fromFileSystem(file), nullptr, {}, {}));
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(QString::fromStdString(file), bytes));
    EXPECT_EQ(bytes, "<DataFile/>\r\n");

    const StringList names{"a", "b"};
    ASSERT_TRUE(WriteDataFile(platform::FilePath::fromFileSystem(file), &names, {"1"}, {}));
    StringList n, v, t;
    ReadDataFile(platform::FilePath::fromFileSystem(file), n, v, t);
    EXPECT_EQ(v, (StringList{"1", ""}));
    EXPECT_EQ(t, (StringList{"", ""}));

    const QString other = tmp.path() + "/other.data";
    ASSERT_TRUE(WriteFileBytes(other, "<Budget><a Type=\"variable#\">1</a></Budget>"));
    ResetMessageGlobals();
    ReadDataFile(platform::FilePath::fromFileSystem(other.toStdString()), n, v, t);
    EXPECT_TRUE(n.empty() && v.empty() && t.empty());
    ReadDataFile(platform::FilePath::fromFileSystem((tmp.path() + "/missing.data").toStdString()), n, v, t);
    EXPECT_TRUE(n.empty());
    EXPECT_EQ(LastError, 0);
}

TEST(DataFile, FailedWriteIsShownWithTheFileName)
{
    QTemporaryDir tmp;
    std::vector<BoxRequest> boxes;
    auto previous = SetMessageBoxHandler([&](const BoxRequest &r) {
        boxes.push_back(r);
        return BoxAnswer::Ok;
    });
    const std::string file = (tmp.path() + "/missing/folder/x.data").toStdString();
    const StringList names{"a"};
    EXPECT_FALSE(WriteDataFile(platform::FilePath::fromFileSystem(file), &names, {"1"}, {"variable#"}));
    SetMessageBoxHandler(previous);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find(file), std::string::npos);
    EXPECT_EQ(LastError, 0);
}

TEST(DataFile, AVariableWithAQuoteInItsNameKeepsTheOnesAfterIt)
{
    // A hand-damaged name holding a quote after "=": written back as it was read, its quote must
    // not open a value that runs on through the variables written after it.
    QTemporaryDir tmp;
    const std::string file = (tmp.path() + "/damaged.data").toStdString();
    ASSERT_TRUE(WriteFileBytes(QString::fromStdString(file),
                               "<DataFile><A='x y' Type=\"t\">1</A><B Type=\"u\">it's</B></DataFile>"));
    StringList names, values, types;
    ReadDataFile(platform::FilePath::fromFileSystem(file), names, values, types);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[1], "B");

    const std::string copy = (tmp.path() + "/copy.data").toStdString();
    ASSERT_TRUE(WriteDataFile(platform::FilePath::fromFileSystem(copy), &names, values, types));
    StringList names2, values2, types2;
    ReadDataFile(platform::FilePath::fromFileSystem(copy), names2, values2, types2);
    EXPECT_EQ(names2, names);
    EXPECT_EQ(values2, values);
    EXPECT_EQ(types2, types);
}

TEST(DataFile, NamesThatAreNoXmlNamesRoundTripAndPlainNamesKeepTheirTags)
{
    QTemporaryDir tmp;
    const std::string file = (tmp.path() + "/names.data").toStdString();
    const StringList names{"my 2nd item", "2nd", "a&b\"c", "Caf\xe9 total", "DataItem", "speed", ""};
    const StringList values(names.size(), "1");
    const StringList types(names.size(), "variable#");
    ASSERT_TRUE(WriteDataFile(platform::FilePath::fromFileSystem(file), &names, values, types));
    StringList n, v, t;
    ReadDataFile(platform::FilePath::fromFileSystem(file), n, v, t);
    EXPECT_EQ(n, names) << "the empty name too comes back as it was written";
    EXPECT_EQ(v, values);
    EXPECT_EQ(t, types);
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(QString::fromStdString(file), bytes));
    EXPECT_NE(bytes.find("<speed Type="), std::string::npos) << "a name that is a tag stays the tag";
}

// A file cut short gives the variables before the cut, leaves out one the cut went through, and
// says so; a whole file says nothing.
TEST(DataFile, AFileCutShortIsReadInPartWithAMessageThatSaysWhatWasLeftOut)
{
    QTemporaryDir tmp;
    const std::string whole = (tmp.path() + "/whole.data").toStdString();
    const StringList names{"speed", "grid", "note"};
    const StringList values{"12.5", "a$|~b$|~c", "last words"};
    const StringList types{"variable#", "array#m#3", "variable#"};
    ASSERT_TRUE(WriteDataFile(platform::FilePath::fromFileSystem(whole), &names, values, types));
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(QString::fromStdString(whole), bytes));
    const std::size_t noteStart = bytes.find("<note");
    const std::size_t noteEnd = bytes.find("</note>") + 7;
    ASSERT_NE(noteStart, std::string::npos);

    struct Case {
        const char *what;
        std::size_t cut;
        StringList read;
        const char *said; // nullptr: nothing is said
    };
    const Case cases[] = {
        {"whole", bytes.size(), names, nullptr},
        {"whole without its last line end", bytes.find("</DataFile>") + 11, names, nullptr},
        {"at half", bytes.size() / 2, {"speed"}, "was cut off and is left out"},
        {"inside the last value", noteStart + 20, {"speed", "grid"}, "The variable \"note\" was cut off"},
        {"after the last variable", noteEnd, names, "3 variable(s) before the cut were read, the last \"note\""},
        {"inside the root's close", noteEnd + 6, names, "whatever followed is missing"},
        {"after the root's tag", bytes.find('>') + 1, {}, "0 variable(s) before the cut were read"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString cut = tmp.path() + "/cut.data";
        ASSERT_TRUE(WriteFileBytes(cut, std::string_view(bytes).substr(0, c.cut)));
        std::vector<BoxRequest> boxes;
        auto previous = SetMessageBoxHandler([&](const BoxRequest &r) {
            boxes.push_back(r);
            return BoxAnswer::Ok;
        });
        StringList n, v, t;
        const DataFileRead read = ReadDataFile(platform::FilePath::fromFileSystem(cut.toStdString()), n, v, t);
        SetMessageBoxHandler(previous);
        EXPECT_EQ(n, c.read);
        EXPECT_EQ(v.size(), n.size());
        EXPECT_EQ(t.size(), n.size());
        for (std::size_t i = 0; i < n.size(); ++i)
            EXPECT_EQ(v[i], values[i]) << "a variable read keeps its whole value";
        EXPECT_EQ(LastError, 0);
        if (!c.said) {
            EXPECT_EQ(read, DataFileRead::Whole);
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        EXPECT_EQ(read, DataFileRead::InPart);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].text.find("FILE READ IN PART"), std::string::npos) << boxes[0].text;
        EXPECT_NE(boxes[0].text.find(c.said), std::string::npos) << boxes[0].text;
        EXPECT_NE(boxes[0].text.find(cut.toStdString()), std::string::npos) << "the message names the file";
    }
}

// A tag without a name that the file ends inside: what was read is written back the same.
TEST(DataFile, AFileEndingInANamelessTagReadsAndSavesTheSame)
{
    QTemporaryDir tmp;
    const QString file = tmp.path() + "/odd.data";
    ASSERT_TRUE(WriteFileBytes(file, "<DataFile><A Type=\"t\">1</A><>"));
    auto previous = SetMessageBoxHandler([](const BoxRequest &) { return BoxAnswer::Ok; });
    StringList n, v, t;
    EXPECT_EQ(ReadDataFile(platform::FilePath::fromFileSystem(file.toStdString()), n, v, t), DataFileRead::InPart);
    EXPECT_EQ(n, StringList{"A"});
    const std::string copy = (tmp.path() + "/copy.data").toStdString();
    ASSERT_TRUE(WriteDataFile(platform::FilePath::fromFileSystem(copy), &n, v, t));
    StringList n2, v2, t2;
    EXPECT_EQ(ReadDataFile(platform::FilePath::fromFileSystem(copy), n2, v2, t2), DataFileRead::Whole);
    SetMessageBoxHandler(previous);
    EXPECT_EQ(n2, n);
    EXPECT_EQ(v2, v);
    EXPECT_EQ(t2, t);
}
