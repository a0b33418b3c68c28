#include "platform/FileNameCodec.h"
#include "platform/FilePath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Names the file system gives come back whole, whatever their script; a path read from a
// Windows-1252 record still names its file.
TEST(FileNameText, NamesRoundTripThroughTheProgramsForm)
{
    const QString names[] = {
        QStringLiteral("/home/u/\u0414\u043e\u043a\u0443\u043c\u0435\u043d\u0442\u044b/\u043f\u043b\u0430\u043d.TXT"),
        QStringLiteral("/home/u/\u6587\u6863/\u8ba1\u5212.CLS"),
        QStringLiteral("/home/u/\u0388\u03b3\u03b3\u03c1\u03b1\u03c6\u03b1/x.SC"),
        QStringLiteral("/home/u/Caf\u00e9 \u20ac/a.DD"),
        QStringLiteral("/home/u/\U0001F600.TXT"),
        QStringLiteral("C:\\Models\\Shop.DFD"),
        QString(),
    };
    for (const QString &name : names) {
        const std::string kept = platform::fileNameFromQString(name);
        EXPECT_EQ(platform::fileNameToQString(kept), name) << kept;
    }
}

// A Windows-1252 field records any name the file system gives: a letter the code page lacks as
// its character reference, which reading the field decodes. Where the plain Windows-1252 bytes would
// read as another name (they are valid UTF-8, the form an older build stored names in), every letter
// beyond ASCII is recorded as its reference. Only a name no text can hold (a C1 control) is refused.
// The record is read back by the reader every field uses.
TEST(FileNameText, RecordedFieldsHoldEveryName)
{
    struct Case {
        QString name;
        bool recordable;
        std::string recorded;
    };
    const Case cases[] = {
        {QStringLiteral("/p/Caf\u00e9 \u20ac.DD"), true, "/p/Caf\xe9 \x80.DD"},
        {QStringLiteral("C:\\Models\\Shop.DFD"), true, "C:\\Models\\Shop.DFD"},
        {QStringLiteral("/p/\u043f\u043b\u0430\u043d.TXT"), true, "/p/&#1087;&#1083;&#1072;&#1085;.TXT"},
        {QStringLiteral("/p/\u6587\u6863/a.DD"), true, "/p/&#25991;&#26723;/a.DD"},
        {QStringLiteral("/p/\u03c3.TXT"), true, "/p/&#963;.TXT"},
        {QStringLiteral("/p/\U0001F600.TXT"), true, "/p/&#128512;.TXT"},
        // A folder an older build named with reference letters keeps them, escaped as typed text is.
        {QStringLiteral("/p/&#1050;/a.DD"), true, "/p/&#38;#1050;/a.DD"},
        // Windows-1252 bytes that happen to be UTF-8 ("\xdf\x93" is one UTF-8 letter).
        {QStringLiteral("/p/Gru\u00df\u201c.txt"), true, "/p/Gru&#223;&#8220;.txt"},
        {QStringLiteral("/p/\u00c2\u00ae Brand.txt"), true, "/p/&#194;&#174; Brand.txt"},
        {QStringLiteral("/p/\u00c3\u00a9 \u043a.txt"), true, "/p/&#195;&#169; &#1082;.txt"},
        {QStringLiteral("/p/\u00c2\u00a9 &#1050;.txt"), true, "/p/&#194;&#169; &#38;#1050;.txt"},
        // Text that reads as the reference of a Windows-1252 letter stays as it was named.
        {QStringLiteral("/p/A&#169;.txt"), true, "/p/A&#38;#169;.txt"},
        {QStringLiteral("/p/a\u0085.DD"), false, ""},
    };
    for (const Case &c : cases) {
        const platform::FilePath path = platform::FilePath::fromQString(c.name);
        const std::string kept = platform::fileNameFromQString(c.name);
        std::string recorded = "left over";
        EXPECT_EQ(platform::fileNameToRecorded(kept, recorded), c.recordable) << kept;
        EXPECT_EQ(recorded, c.recorded) << kept;
        EXPECT_EQ(platform::fileNameRecordable(kept), c.recordable) << kept;
        EXPECT_EQ(path.recorded().has_value(), c.recordable) << kept;
        if (c.recordable) {
            EXPECT_EQ(platform::FilePath::fromRecorded(recorded), path) << kept;
            EXPECT_EQ(platform::FilePath::fromRecorded(recorded).toQString(), c.name) << kept;
        }
    }
}

// A record reads as one name whatever the disk holds: "&#1050;&#1080;" is "Ки" even beside a
// folder an older build made under the reference letters themselves, so that a record never names
// one file today and another once a folder appears.
TEST(FileNameText, ARecordReadsTheSameWhateverIsOnDisk)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString older = dir.filePath(QStringLiteral("&#1050;&#1080;"));
    ASSERT_TRUE(QDir().mkpath(older));
    QFile(older + QStringLiteral("/x.DD")).open(QIODevice::WriteOnly);
    const std::string recorded = platform::fileNameFromQString(older) + "/x.DD";
    const std::string decoded = platform::fileNameFromQString(dir.filePath(QStringLiteral("\u041a\u0438/x.DD")));
    EXPECT_EQ(platform::fileNameFromRecorded(recorded), decoded);
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("\u041a\u0438"))));
    EXPECT_EQ(platform::fileNameFromRecorded(recorded), decoded);
    // The folder of reference letters is recorded so that it reads back as itself.
    const platform::FilePath folder = platform::FilePath::fromQString(older);
    ASSERT_TRUE(folder.recorded().has_value());
    EXPECT_EQ(platform::FilePath::fromRecorded(*folder.recorded()), folder);
}

TEST(FileNameText, RecordedBytesStillNameTheirFile)
{
    // Windows-1252 bytes that are no UTF-8, as an older record or a dialog of that code page holds them.
    EXPECT_EQ(platform::fileNameToQString("/p/Caf\xe9.DD"), QStringLiteral("/p/Caf\u00e9.DD"));
    EXPECT_EQ(platform::fileNameFromRecorded("/p/Caf\xe9.DD"), "/p/Caf\xc3\xa9.DD");
    EXPECT_EQ(platform::fileNameInMessage(platform::fileNameFromQString(QStringLiteral("/p/\u043f\u0430.TXT"))),
              "/p/&#1087;&#1072;.TXT");
    EXPECT_EQ(platform::fileNameInMessage("/p/Caf\xc3\xa9.DD"), "/p/Caf\xe9.DD");
}

// The forms the option file and documents hold: stored text (letters beyond Windows-1252 as
// references), older Windows-1252 bytes, an older build's UTF-8 bytes (references beside them
// decoded too). Each names the folder chosen.
TEST(FileNameText, OlderRecordsNameTheFolderChosen)
{
    const QString kyiv = QStringLiteral("\u041a\u0438\u0457\u0432");
    struct Case {
        std::string text;
        QString folder;
    };
    const Case cases[] = {
        {"/home/u/&#1050;&#1080;&#1111;&#1074;/Sim", QStringLiteral("/home/u/") + kyiv + QStringLiteral("/Sim")},
        {"%%DocumentFolder\\&#20320;&#22909;", QStringLiteral("%%DocumentFolder\\\u4f60\u597d")},
        {"/p/&#128512;", QStringLiteral("/p/\U0001F600")},
        // An older option file: Windows-1252 bytes, no UTF-8.
        {"C:\\Users\\J\xf6rg\\Sim", QStringLiteral("C:\\Users\\J\u00f6rg\\Sim")},
        // A picked folder, kept as UTF-8; references beside it are decoded too.
        {platform::fileNameFromQString(kyiv) + "/&#1050;", kyiv + QStringLiteral("/\u041a")},
        {"/p/Gru\xc3\x9f\xe2\x80\x9c.txt", QStringLiteral("/p/Gru\u00df\u201c.txt")},
        // A "&#" of the name is stored escaped and comes back as named; a plain ampersand is itself.
        {"/p/A&#38;#1050;B", QStringLiteral("/p/A&#1050;B")},
        {"/p/&#38;#169; & Co", QStringLiteral("/p/&#169; & Co")},
        // The references form of a name whose Windows-1252 bytes would be UTF-8.
        {"/p/Gru&#223;&#8220;.txt", QStringLiteral("/p/Gru\u00df\u201c.txt")},
        {"/p/plain", QStringLiteral("/p/plain")},
        {"", QString()},
    };
    for (const Case &c : cases) {
        const std::string name = platform::fileNameFromRecorded(c.text);
        EXPECT_EQ(platform::fileNameToQString(name), c.folder) << c.text;
        EXPECT_EQ(platform::FilePath::fromRecorded(c.text).toQString(), c.folder) << c.text;
    }
}
