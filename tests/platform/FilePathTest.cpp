#include "platform/FilePath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <type_traits>
#include <vector>

using platform::FilePath;

// Neither document text nor Qt's strings become a path, or a path either of them, without a word.
static_assert(!std::is_convertible_v<std::string, FilePath>);
static_assert(!std::is_convertible_v<FilePath, std::string>);
static_assert(!std::is_convertible_v<QString, FilePath>);
static_assert(!std::is_convertible_v<FilePath, QString>);
static_assert(!std::is_constructible_v<FilePath, std::string>);
static_assert(!std::is_constructible_v<FilePath, QString>);

// Every script's name goes to a record and comes back, and reaches the file system under its own
// letters; a record of an older build (plain Windows-1252, raw UTF-8, Windows separators) still reads.
TEST(FilePath, RecordsAndReadsBackNamesOfEveryScript)
{
    struct Case {
        QString name;
        std::string recorded;
    };
    const Case cases[] = {
        {QStringLiteral("/h/\u041f\u0440\u043e\u0433\u0440\u0430\u043c\u0438/t"),
         "/h/&#1055;&#1088;&#1086;&#1075;&#1088;&#1072;&#1084;&#1080;/t"},
        {QStringLiteral("/h/\u0395\u03bb\u03bb\u03ac\u03b4\u03b1.TXT"), "/h/&#917;&#955;&#955;&#940;&#948;&#945;.TXT"},
        {QStringLiteral("/h/\u6771\u4eac.CLS"), "/h/&#26481;&#20140;.CLS"},
        {QStringLiteral("/h/Plan \U0001F600.DD"), "/h/Plan &#128512;.DD"},
        {QStringLiteral("/h/Caf\u00e9.DD"), "/h/Caf\xe9.DD"},
        {QStringLiteral("/h/a &#1050; b"), "/h/a &#38;#1050; b"},
        // Windows-1252 bytes that are valid UTF-8 would read back as another name.
        {QStringLiteral("/h/Gru\u00df\u201c.txt"), "/h/Gru&#223;&#8220;.txt"},
        {QStringLiteral("/h/\u00c2\u00ae Brand.txt"), "/h/&#194;&#174; Brand.txt"},
    };
    for (const Case &c : cases) {
        const FilePath path = FilePath::fromQString(c.name);
        EXPECT_EQ(path.bytes(), c.name.toUtf8().toStdString());
        EXPECT_EQ(path.toQString(), c.name);
        ASSERT_TRUE(path.recorded().has_value()) << path.bytes();
        EXPECT_EQ(*path.recorded(), c.recorded);
        EXPECT_EQ(FilePath::fromRecorded(c.recorded), path) << c.recorded;
        // What an older build stored: the file system's bytes as they were.
        if (!c.name.contains(QLatin1String("&#"))) {
            EXPECT_EQ(FilePath::fromRecorded(path.bytes()), path) << path.bytes();
        }
    }
    EXPECT_FALSE(FilePath::fromQString(QStringLiteral("/h/a\u0085")).recorded().has_value());
}

// A field too short for the record refuses the path whole rather than naming the file's neighbour.
TEST(FilePath, ARecordThatDoesNotFitIsRefusedNotCut)
{
    const FilePath cyrillic = FilePath::fromQString(QStringLiteral("/h/") + QString(40, QChar(0x041a)) + ".png");
    EXPECT_FALSE(cyrillic.recorded(255).has_value());
    ASSERT_TRUE(cyrillic.recorded(400).has_value());
    EXPECT_EQ(FilePath::fromRecorded(*cyrillic.recorded(400)), cyrillic);
    const FilePath latin = FilePath::fromQString(QStringLiteral("/h/") + QString(248, QLatin1Char('a')) + ".png");
    EXPECT_EQ(latin.recorded(255)->size(), 255u);
    EXPECT_FALSE(FilePath::fromQString(QStringLiteral("/h/") + QString(249, QLatin1Char('a')) + ".png")
                     .recorded(255)
                     .has_value());
}

// Messages carry the whole path, every letter readable back.
TEST(FilePath, MessagesNameTheWholePath)
{
    const QString name = QStringLiteral("/h/") + QString(60, QChar(0x0416)) + QStringLiteral("/\u6771.TXT");
    const std::string text = FilePath::fromQString(name).inMessage();
    EXPECT_EQ(FilePath::fromRecorded(text).toQString(), name);
}

TEST(FilePath, ComponentsAndJoining)
{
    const FilePath file = FilePath::fromQString(QStringLiteral("/h/\u0414\u043e\u043a/\u041f\u043b\u0430\u043d.txt"));
    EXPECT_EQ(file.fileName().toQString(), QStringLiteral("\u041f\u043b\u0430\u043d.txt"));
    EXPECT_EQ(file.folder().toQString(), QStringLiteral("/h/\u0414\u043e\u043a"));
    EXPECT_EQ(file.folder() / file.fileName(), file);
    EXPECT_EQ(FilePath::fromQString(QStringLiteral("/x")).folder().toQString(), QStringLiteral("/"));
    EXPECT_EQ((FilePath::fromQString(QStringLiteral("/")) / FilePath::fromQString(QStringLiteral("a"))).toQString(),
              QStringLiteral("/a"));
}

// The file system takes the path's own bytes: a file made under the name opens under it.
TEST(FilePath, TheFileSystemSeesTheRealName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const FilePath folder = FilePath::fromQString(dir.path());
    const FilePath file = folder / FilePath::fromQString(QStringLiteral("\u6771\u4eac \U0001F600.txt"));
    {
        QFile out(file.toQString());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("x");
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).contains(QStringLiteral("\u6771\u4eac \U0001F600.txt")));
    EXPECT_TRUE(QFile::exists(FilePath::fromRecorded(*file.recorded()).toQString()));
}

// The name's own parts: a suffix added to the last component, the extension with its dot (only the
// last component's; a dot in a folder is none), and whether the path starts at a root in either
// system's form.
TEST(FilePath, SuffixesExtensionsAndRoots)
{
    const auto q = [](const char16_t *text) { return FilePath::fromQString(QString::fromUtf16(text)); };
    const struct {
        const char16_t *path;
        const char *extension;
        const char16_t *stem;
        bool absolute;
    } cases[] = {
        {u"/h/\u041f\u043b\u0430\u043d.txt", ".txt", u"/h/\u041f\u043b\u0430\u043d", true},
        {u"/h/\u6771\u4eac.tar.gz", ".gz", u"/h/\u6771\u4eac.tar", true},
        {u"/h/v1.2/Makefile", "", u"/h/v1.2/Makefile", true},
        {u"notes.", ".", u"notes", false},
        {u"\u0395\u03bb\u03bb\u03ac\u03b4\u03b1 \U0001F600.DD", ".DD",
         u"\u0395\u03bb\u03bb\u03ac\u03b4\u03b1 \U0001F600", false},
        {u"C:\\Models\\Shop.DFD", ".DFD", u"C:\\Models\\Shop", true},
        {u"c:/Models", "", u"c:/Models", true},
        {u"\\\\server\\share", "", u"\\\\server\\share", true},
        {u"C:Shop.DFD", ".DFD", u"C:Shop", false},
        {u"1:\\x", "", u"1:\\x", false},
        {u"a\\b", "", u"a\\b", false},
        {u"", "", u"", false},
    };
    for (const auto &c : cases) {
        const FilePath path = q(c.path);
        SCOPED_TRACE(path.inMessage());
        EXPECT_EQ(path.extension(), c.extension);
        EXPECT_EQ(path.withoutExtension(), q(c.stem));
        EXPECT_EQ(path.withoutExtension().appended(path.extension()), path);
        EXPECT_EQ(path.isAbsolute(), c.absolute);
        EXPECT_EQ(path.appended(".BAK").toQString(), path.toQString() + QStringLiteral(".BAK"));
        EXPECT_EQ(path.appended(".BAK").extension(), ".BAK");
        EXPECT_EQ(path.appended(".BAK").folder(), path.folder());
    }
}

// Paths order by their bytes, the same way every run, so that sets and maps of paths (a picture
// cache, a list of generated files) neither lose nor double a file; equal means byte-equal.
TEST(FilePath, OrderAndEquality)
{
    const std::vector<FilePath> sorted = {
        FilePath(),
        FilePath::fromFileSystem("/a"),
        FilePath::fromFileSystem("/a/b"),
        FilePath::fromFileSystem("/a/b.txt"),
        FilePath::fromFileSystem("/a/c"),
        FilePath::fromQString(QStringLiteral("/a/\u00e9")),
        FilePath::fromQString(QStringLiteral("/a/\u6771")),
        FilePath::fromQString(QStringLiteral("/a/\U0001F600")),
    };
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
    for (std::size_t i = 0; i + 1 < sorted.size(); ++i) {
        EXPECT_LT(sorted[i], sorted[i + 1]) << sorted[i].inMessage();
        EXPECT_NE(sorted[i], sorted[i + 1]);
        EXPECT_FALSE(sorted[i + 1] < sorted[i]);
    }
    // Letter case and the record's form are different names; reading a record gives the same path.
    EXPECT_NE(FilePath::fromFileSystem("/a/B.txt"), FilePath::fromFileSystem("/a/b.txt"));
    EXPECT_EQ(FilePath::fromRecorded("/a/&#1050;"), FilePath::fromQString(QStringLiteral("/a/\u041a")));
    EXPECT_EQ(FilePath::fromFileSystem("/a/b") <=> FilePath::fromFileSystem("/a/b"), std::strong_ordering::equal);
}
