#include "platform/LocalPath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <utility>

TEST(LocalPath, WindowsFormsBecomeLocal)
{
    EXPECT_EQ(platform::localPath(QStringLiteral("C:\\NoSuchQv\\Models\\Shop.DD")),
              QStringLiteral("/NoSuchQv/Models/Shop.DD"));
    EXPECT_EQ(platform::localPath(QStringLiteral("Models\\a.txt")), QStringLiteral("Models/a.txt"));
    EXPECT_EQ(platform::localPath(QString()), QString());
    EXPECT_TRUE(platform::isAbsoluteStoredPath(QStringLiteral("d:\\x")));
    EXPECT_TRUE(platform::isAbsoluteStoredPath(QStringLiteral("/x")));
    EXPECT_FALSE(platform::isAbsoluteStoredPath(QStringLiteral("x\\y")));
}

TEST(LocalPath, ComponentsMatchWithoutRegardToCase)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QDir(tmp.path()).mkpath(QStringLiteral("Project One/Diagrams"));
    QFile f(tmp.path() + QStringLiteral("/Project One/Diagrams/Main.DFD"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    QString stored = tmp.path() + QStringLiteral("\\PROJECT ONE\\diagrams\\main.dfd");
    EXPECT_EQ(platform::localPath(stored), tmp.path() + QStringLiteral("/Project One/Diagrams/Main.DFD"));

    // A path that exists as written comes back in the same form as one that had to be matched:
    // separators made single and "/", a trailing one kept, "." and ".." left where they stand.
    const std::pair<QString, QString> existing[] = {
        {"/Project One/Diagrams/Main.DFD", "/Project One/Diagrams/Main.DFD"},
        {"\\Project One\\\\Diagrams\\", "/Project One/Diagrams/"},
        {"/Project One/./../Project One/Diagrams", "/Project One/./../Project One/Diagrams"},
    };
    for (const auto &[written, local] : existing)
        EXPECT_EQ(platform::localPath(tmp.path() + written), tmp.path() + local) << written.toStdString();

    // A missing file keeps its written name inside the matched folder.
    stored = tmp.path() + QStringLiteral("\\project one\\New.DFD");
    EXPECT_EQ(platform::localPath(stored), tmp.path() + QStringLiteral("/Project One/New.DFD"));
}
