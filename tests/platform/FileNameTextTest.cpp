#include "platform/FileNameCodec.h"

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
// its character reference, which reading the field decodes. Only a name no text can hold (a C1
// control) is refused.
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
        {QStringLiteral("/p/a\u0085.DD"), false, ""},
    };
    for (const Case &c : cases) {
        const std::string kept = platform::fileNameFromQString(c.name);
        std::string recorded = "left over";
        EXPECT_EQ(platform::fileNameToRecorded(kept, recorded), c.recordable) << kept;
        EXPECT_EQ(recorded, c.recorded) << kept;
        EXPECT_EQ(platform::fileNameRecordable(kept), c.recordable) << kept;
        if (c.recordable) {
            EXPECT_EQ(platform::fileNameFromRecorded(recorded), kept) << kept;
        }
    }
}

// Older builds made files and folders under the reference letters themselves ("&#1050;&#1080;"
// where the user picked "Ки"), and recorded them so: such a record keeps naming what is on disk.
TEST(FileNameText, RecordsOfOlderReferenceFoldersFindThem)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString older = dir.filePath(QStringLiteral("&#1050;&#1080;"));
    ASSERT_TRUE(QDir().mkpath(older));
    const std::string recorded = platform::fileNameFromQString(older) + "/x.DD";
    QFile(older + QStringLiteral("/x.DD")).open(QIODevice::WriteOnly);
    // The folder on disk is the one meant while no folder of the decoded letters exists.
    EXPECT_EQ(platform::fileNameFromRecorded(recorded), recorded);
    EXPECT_EQ(platform::fileNameFromText(recorded), recorded);
    // A path of the decoded letters that exists is the one meant.
    const QString decoded = dir.filePath(QStringLiteral("\u041a\u0438"));
    ASSERT_TRUE(QDir().mkpath(decoded));
    QFile(decoded + QStringLiteral("/x.DD")).open(QIODevice::WriteOnly);
    EXPECT_EQ(platform::fileNameFromRecorded(recorded), platform::fileNameFromQString(decoded) + "/x.DD");
    // A record of neither finds the decoded letters, where a new file would be made.
    const std::string missing = platform::fileNameFromQString(dir.filePath(QStringLiteral("&#1051;/y.DD")));
    EXPECT_EQ(platform::fileNameToQString(platform::fileNameFromRecorded(missing)),
              dir.filePath(QStringLiteral("\u041b/y.DD")));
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

// A folder typed in a text field is kept as stored text (letters beyond Windows-1252 as references);
// older option files hold Windows-1252 bytes, picked folders UTF-8. Each names the folder chosen.
TEST(FileNameText, TextFieldPathsNameTheFolderChosen)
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
        // A typed "&#" is stored escaped and comes back as typed; references to letters the code page
        // has, and plain ampersands, are no references.
        {"/p/A&#38;#1050;B", QStringLiteral("/p/A&#1050;B")},
        {"/p/&#169; & Co", QStringLiteral("/p/&#169; & Co")},
        {"/p/plain", QStringLiteral("/p/plain")},
        {"", QString()},
    };
    for (const Case &c : cases) {
        const std::string name = platform::fileNameFromText(c.text);
        EXPECT_EQ(platform::fileNameToQString(name), c.folder) << c.text;
    }
}
