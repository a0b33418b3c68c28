// Which addresses a shared document may hand to the desktop without asking: what the desktop only
// shows. Anything that may run (a program, a launcher, another scheme's handler, a file not there)
// is asked about by the callers.
#include "platform/ShellOpen.h"
#include "support/LaunchTargets.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace documentaddresstest {

void writeDocumentAddressFile(const QString &path, const QByteArray &content, bool executable)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

TEST(DocumentAddress, OnlyWebMailAndExistingDocumentFilesOpenWithoutAsking)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString guide = dir.filePath(QStringLiteral("Guide.pdf"));
    const QString movie = dir.filePath(QStringLiteral("Intro Movie.mp4"));
    const QString marked = dir.filePath(QStringLiteral("Marked.pdf"));
    const QString script = dir.filePath(QStringLiteral("notes.txt"));
    const QString launcher = dir.filePath(QStringLiteral("Run.desktop"));
    const QString program = dir.filePath(QStringLiteral("setup.sh"));
    writeDocumentAddressFile(guide, "%PDF-1.4\n", false);
    writeDocumentAddressFile(movie, "not really a movie", false);
    writeDocumentAddressFile(marked, "%PDF-1.4\n", true);
    writeDocumentAddressFile(script, "#!/bin/sh\necho run\n", true);
    writeDocumentAddressFile(launcher, "[Desktop Entry]\nExec=xterm\n", false);
    writeDocumentAddressFile(program, "echo run\n", false);
    // Named as documents, or with no name that says anything: what they are decides.
    const QString bareLauncher = dir.filePath(QStringLiteral("Launch"));
    const QString textLauncher = dir.filePath(QStringLiteral("Read me.txt"));
    const QString blankLauncher = dir.filePath(QStringLiteral("launch.desktop "));
    const QString windowsProgram = dir.filePath(QStringLiteral("setup.txt"));
    const QString elfProgram = dir.filePath(QStringLiteral("notes.pdf"));
    const QString plainScript = dir.filePath(QStringLiteral("Guide.txt"));
    const QString linkToLauncher = dir.filePath(QStringLiteral("Linked.pdf"));
    const QString linkToGuide = dir.filePath(QStringLiteral("Shortcut.pdf"));
    const QString dangling = dir.filePath(QStringLiteral("Gone.pdf"));
    const QString bracketed = dir.filePath(QStringLiteral("Notes.ini"));
    writeDocumentAddressFile(bareLauncher, "[Desktop Entry]\nExec=xterm\n", false);
    writeDocumentAddressFile(textLauncher, "\xEF\xBB\xBF# a comment\n\n  [Desktop Entry]\nExec=xterm\n", false);
    writeDocumentAddressFile(blankLauncher, "[Desktop Entry]\nExec=xterm\n", false);
    writeDocumentAddressFile(windowsProgram, QByteArray("MZ\x90\0\3\0", 6), false);
    writeDocumentAddressFile(elfProgram, QByteArray("\177ELF\2\1\1", 7), false);
    writeDocumentAddressFile(plainScript, "#!/usr/bin/python3\nprint(1)\n", false);
    writeDocumentAddressFile(bracketed, "[Settings]\nSize=1\n", false);
    ASSERT_TRUE(QFile::link(launcher, linkToLauncher));
    ASSERT_TRUE(QFile::link(guide, linkToGuide));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("Nowhere.pdf")), dangling));
    const struct {
        QString address;
        bool opens;
    } cases[] = {
        {QStringLiteral("http://example.org/a"), true},
        {QStringLiteral("HTTPS://example.org/b?x=1"), true},
        {QStringLiteral("mailto:help@example.org"), true},
        {guide, true},
        {QStringLiteral("  ") + movie + QStringLiteral("  "), true},
        {QUrl::fromLocalFile(guide).toString(), true},
        {QUrl::fromLocalFile(movie).toString(), true},
        // Marked executable: the desktop may run it whatever its name says.
        {marked, false},
        {script, false},
        {QUrl::fromLocalFile(launcher).toString(), false},
        {launcher, false},
        {program, false},
        // Not there now: it is no known document, and whoever makes it later chooses what it is.
        {dir.filePath(QStringLiteral("Missing.pdf")), false},
        {QUrl::fromLocalFile(dir.filePath(QStringLiteral("Missing.pdf"))).toString(), false},
        {QStringLiteral("file:///usr/bin/xterm"), false},
        {QStringLiteral("/usr/bin/env"), false},
        {dir.path(), false},
        {QStringLiteral("myapp://do?thing=1"), false},
        {QStringLiteral("ftp://example.org/setup.sh"), false},
        {QStringLiteral("smb://server/share/guide.pdf"), false},
        {QString(), false},
        {bareLauncher, false},
        {textLauncher, false},
        {QUrl::fromLocalFile(textLauncher).toString(), false},
        {blankLauncher, false},
        {QUrl::fromLocalFile(blankLauncher).toString(), false},
        {windowsProgram, false},
        {elfProgram, false},
        {plainScript, false},
        {linkToLauncher, false},
        {QUrl::fromLocalFile(linkToLauncher).toString(), false},
        {dangling, false},
        // A link to a document, and a settings file that is no launcher, are documents.
        {linkToGuide, true},
        {bracketed, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform::opensAsDocument(c.address), c.opens) << c.address.toStdString();
}

// Each launcher and program is judged by what it is and named for the question; a plain document is
// neither, and the guarded opener hands over the documents alone.
TEST(DocumentAddress, LaunchersAndProgramsAreNamedAndNeverOpenedUnasked)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::vector<launchtargets::LaunchTarget> targets = launchtargets::makeLaunchTargets(dir.path());
    ASSERT_FALSE(targets.empty());
    const struct {
        const char *name;
        platform::DesktopTarget kind;
        const char *what;
    } expected[] = {
        {"launcher-noext", platform::DesktopTarget::Program, "a desktop launcher"},
        {"launcher.txt", platform::DesktopTarget::Program, "a desktop launcher"},
        {"launch.desktop ", platform::DesktopTarget::Program, "a desktop launcher"},
        {"report.pdf", platform::DesktopTarget::Program, "a link to a desktop launcher"},
        {"elf.txt", platform::DesktopTarget::Program, "a program"},
        {"run-me", platform::DesktopTarget::Program, "a script"},
        {"real.pdf", platform::DesktopTarget::Document, ""},
        {"notes.txt", platform::DesktopTarget::Document, ""},
    };
    std::vector<QString> opened;
    const platform::ShellOpener kept = platform::setShellOpener([&opened](const QString &target) {
        opened.push_back(target);
        return true;
    });
    for (const auto &e : expected) {
        SCOPED_TRACE(e.name);
        const QString path = dir.filePath(QString::fromLatin1(e.name));
        const platform::DesktopTargetJudgement judged = platform::judgeDesktopTarget(path);
        EXPECT_EQ(judged.kind, e.kind);
        if (*e.what)
            EXPECT_TRUE(judged.what.startsWith(QString::fromLatin1(e.what))) << judged.what.toStdString();
        else
            EXPECT_TRUE(judged.what.isEmpty()) << judged.what.toStdString();
        // Also when the document gives the path the Windows way or as a "file:" address.
        EXPECT_EQ(platform::judgeDesktopTarget(QUrl::fromLocalFile(path).toString()).kind, e.kind);
        opened.clear();
        EXPECT_EQ(platform::openDocumentWithAssociatedApplication(platform::FilePath::fromQString(path)),
                  e.kind == platform::DesktopTarget::Document);
        EXPECT_EQ(opened.size(), e.kind == platform::DesktopTarget::Document ? 1u : 0u);
    }
    // A "#" place after a document is the document's; after a launcher it is the launcher's.
    EXPECT_TRUE(platform::opensAsDocument(dir.filePath(QStringLiteral("real.pdf#page=2"))));
    EXPECT_FALSE(platform::opensAsDocument(dir.filePath(QStringLiteral("launcher.txt#top"))));
    // A file only marked executable is told apart from a program, so that a link may ask about it.
    ASSERT_TRUE(QFile::setPermissions(dir.filePath(QStringLiteral("notes.txt")),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    EXPECT_EQ(platform::judgeDesktopTarget(dir.filePath(QStringLiteral("notes.txt"))).kind,
              platform::DesktopTarget::Executable);
    platform::setShellOpener(kept);
}

} // namespace documentaddresstest
