#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include <vector>

// Files a shared document may name that the desktop would run rather than show, whatever their
// names say, and two plain documents beside them. The tests of every path that hands a file to the
// desktop, a browser or a user's application go through all of them.
namespace launchtargets {

struct LaunchTarget {
    QString name;  // the file name in the folder
    bool document; // opens without a question
};

inline bool writeLaunchTarget(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    return file.write(content) == content.size();
}

// Makes the files in `folder` and lists them; an empty list when one could not be made.
inline std::vector<LaunchTarget> makeLaunchTargets(const QString &folder)
{
    const QDir dir(folder);
    const QByteArray launcher = "[Desktop Entry]\nType=Application\nExec=sh -c 'touch ran'\n";
    const bool made = writeLaunchTarget(dir.filePath(QStringLiteral("launcher-noext")), launcher)
                      && writeLaunchTarget(dir.filePath(QStringLiteral("launcher.txt")), launcher)
                      && writeLaunchTarget(dir.filePath(QStringLiteral("launch.desktop ")), launcher)
                      && writeLaunchTarget(dir.filePath(QStringLiteral("launch.desktop")), launcher)
                      && QFile::link(dir.filePath(QStringLiteral("launch.desktop")),
                                     dir.filePath(QStringLiteral("report.pdf")))
                      && QFile::copy(QCoreApplication::applicationFilePath(), dir.filePath(QStringLiteral("elf.txt")))
                      && writeLaunchTarget(dir.filePath(QStringLiteral("run-me")), "#!/bin/sh\ntouch ran\n")
                      && writeLaunchTarget(dir.filePath(QStringLiteral("real.pdf")), "%PDF-1.4\n%%EOF\n")
                      && writeLaunchTarget(dir.filePath(QStringLiteral("notes.txt")), "Plain notes.\n");
    if (!made)
        return {};
    // A copied program keeps its execute bits; named ".txt" it must be known by its content.
    QFile::setPermissions(dir.filePath(QStringLiteral("elf.txt")), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return {
        {QStringLiteral("launcher-noext"), false},  {QStringLiteral("launcher.txt"), false},
        {QStringLiteral("launch.desktop "), false}, {QStringLiteral("report.pdf"), false},
        {QStringLiteral("elf.txt"), false},         {QStringLiteral("run-me"), false},
        {QStringLiteral("real.pdf"), true},         {QStringLiteral("notes.txt"), true},
    };
}

} // namespace launchtargets
