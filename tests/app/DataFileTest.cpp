#include "app/options/DataFile.h"
#include "runtime/FileBytes.h"
#include "runtime/MsgB.h"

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
    ASSERT_TRUE(WriteDataFile(file, &names, values, types));

    StringList n, v, t;
    ReadDataFile(file, n, v, t);
    EXPECT_EQ(n, names);
    EXPECT_EQ(v, values);
    EXPECT_EQ(t, types);
}

TEST(DataFile, AbsentNamesShortListsAndForeignFiles)
{
    QTemporaryDir tmp;
    const std::string file = (tmp.path() + "/empty.data").toStdString();
    ASSERT_TRUE(WriteDataFile(file, nullptr, {}, {}));
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(QString::fromStdString(file), bytes));
    EXPECT_EQ(bytes, "<DataFile/>\r\n");

    const StringList names{"a", "b"};
    ASSERT_TRUE(WriteDataFile(file, &names, {"1"}, {}));
    StringList n, v, t;
    ReadDataFile(file, n, v, t);
    EXPECT_EQ(v, (StringList{"1", ""}));
    EXPECT_EQ(t, (StringList{"", ""}));

    const QString other = tmp.path() + "/other.data";
    ASSERT_TRUE(WriteFileBytes(other, "<Budget><a Type=\"variable#\">1</a></Budget>"));
    ResetMessageGlobals();
    ReadDataFile(other.toStdString(), n, v, t);
    EXPECT_TRUE(n.empty() && v.empty() && t.empty());
    ReadDataFile((tmp.path() + "/missing.data").toStdString(), n, v, t);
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
    EXPECT_FALSE(WriteDataFile(file, &names, {"1"}, {"variable#"}));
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
    ReadDataFile(file, names, values, types);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[1], "B");

    const std::string copy = (tmp.path() + "/copy.data").toStdString();
    ASSERT_TRUE(WriteDataFile(copy, &names, values, types));
    StringList names2, values2, types2;
    ReadDataFile(copy, names2, values2, types2);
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
    ASSERT_TRUE(WriteDataFile(file, &names, values, types));
    StringList n, v, t;
    ReadDataFile(file, n, v, t);
    EXPECT_EQ(n, (StringList{"my 2nd item", "2nd", "a&b\"c", "Caf\xe9 total", "DataItem", "speed", "DataItem"}));
    EXPECT_EQ(v, values);
    EXPECT_EQ(t, types);
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(QString::fromStdString(file), bytes));
    EXPECT_NE(bytes.find("<speed Type="), std::string::npos) << "a name that is a tag stays the tag";
}
