#pragma once

// What the seed writers share: the corpus folder named on their command line, and one seed file
// written into its target's folder there.

#include "../FuzzSupport.h"

#include <QDir>
#include <QString>

#include <cstdio>
#include <string>

namespace fuzz {

inline QString &seedFolder()
{
    static QString folder;
    return folder;
}

// Takes the corpus folder from `<program> <corpus folder>` and readies the quiet application;
// false, with the usage said, when the command line is not that.
inline bool startSeedWriter(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return false;
    }
    setUp();
    seedFolder() = QString::fromLocal8Bit(argv[1]);
    return true;
}

inline void writeSeed(const char *target, const char *name, const std::string &bytes)
{
    const QString dir = seedFolder() + QLatin1Char('/') + QLatin1String(target);
    QDir().mkpath(dir);
    writeFile((dir + QLatin1Char('/') + QLatin1String(name)).toStdString(), bytes);
}

} // namespace fuzz
