#pragma once

// What every fuzz target shares: a quiet, offscreen application, a private scratch folder for the
// readers that only take file names, and the split of one input into the several texts a reader
// takes.

#include "runtime/messages/MsgB.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// Made once per process. Boxes are skipped (no handler) and questions answer yes, as in a batch run.
inline void setUp()
{
    static const bool done = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz";
        static char *argv[] = {name, nullptr};
        new QApplication(argc, argv); // lives as long as the process
        return true;
    }();
    (void)done;
    ResetMessageGlobals();
    Interactive = false;
    SetMessageBoxHandler({});
}

// A file name in this process's own scratch folder.
inline std::string scratchFile(const char *name)
{
    static QTemporaryDir dir;
    return (dir.path() + QLatin1Char('/') + QLatin1String(name)).toStdString();
}

inline void writeFile(const std::string &path, std::string_view bytes)
{
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || f.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
        std::fprintf(stderr, "cannot write the scratch file %s\n", path.c_str());
        std::abort();
    }
}

// The input cut at each NUL byte. Seeds are made the same way, so a mutation that moves or drops a
// NUL lands the bytes in the neighbouring field rather than being thrown away.
inline std::vector<std::string> fields(const std::uint8_t *data, std::size_t size, std::size_t count)
{
    std::vector<std::string> out(count);
    std::size_t k = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0 && k + 1 < count)
            ++k;
        else
            out[k].push_back(char(data[i]));
    }
    return out;
}

inline std::string joinFields(const std::vector<std::string> &parts)
{
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i)
            out.push_back('\0');
        out += parts[i];
    }
    return out;
}

// A property that must hold for every input; a broken one is a finding like a crash.
inline void require(bool holds, const char *what)
{
    if (!holds) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}

} // namespace fuzz
