#pragma once

#include "runtime/files/Folders.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <utility>
#include <vector>

// A temporary home for a test of the wired program: HOME and the XDG folders point into it (no
// real option file is read or written), with "config", "data" and "work" folders, and the program
// file lies in its "program" folder beside the folders an installed program brings. Everything
// is set back when it goes.
class TemporaryProgramHome {
public:
    TemporaryProgramHome()
    {
        for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            fKeptEnvironment.push_back({name, qgetenv(name)});
        qputenv("HOME", QFile::encodeName(fDir.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(filePath("config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(filePath("data")));
        for (const char *folder : {"config", "data", "work"})
            QDir().mkpath(filePath(folder));
        SetProgramFilePath(filePath("program/Quorvane"));
        for (const char *folder :
             {"Document Templates", "HTML Scripts", "Simulation", "Scrapbook", "Documents and Guides"})
            QDir().mkpath(filePath(QStringLiteral("program/") + folder));
    }
    ~TemporaryProgramHome()
    {
        SetProgramFilePath(QString());
        for (const auto &[name, value] : fKeptEnvironment) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }
    TemporaryProgramHome(const TemporaryProgramHome &) = delete;
    TemporaryProgramHome &operator=(const TemporaryProgramHome &) = delete;

    QString path() const { return fDir.path(); }
    QString filePath(const QString &name) const { return fDir.filePath(name); }

private:
    QTemporaryDir fDir;
    std::vector<std::pair<const char *, QByteArray>> fKeptEnvironment;
};
