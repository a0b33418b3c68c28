/*
 * Maps a stored library path to a file on this machine and runs one exported procedure from such a
 * file. The two steps are separate: callLibraryProcedure does not resolve its path, so a stored
 * ".dll" name has to go through resolveSharedLibrary first. Both overloads share withProcedure,
 * whose result tells how far the call got.
 */
#include "platform/SharedLibrary.h"

#include "platform/LocalPath.h"

#include <QFileInfo>
#include <QLibrary>

#include <string>

namespace platform {

bool isSharedLibraryPath(const QString &path)
{
    // Backslashes are turned in a copy so that QFileInfo can split a Windows path on any system:
    // "C:\tools\x.dll" gives "x.dll".
    const QString name = QFileInfo(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    return name.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive)
           || name.endsWith(QLatin1String(".so"), Qt::CaseInsensitive)
           || name.contains(QLatin1String(".so."), Qt::CaseInsensitive);
}

QString resolveSharedLibrary(const QString &path)
{
    const QString local = localPath(path);
    const QFileInfo info(local);
    if (!info.fileName().endsWith(QLatin1String(".dll"), Qt::CaseInsensitive))
        return local;
    const QString folder = info.path();
    // Drops the four characters of ".dll", whatever their case: "Tool.DLL" leaves "Tool".
    const QString stem = info.fileName().chopped(4);
    const QString candidates[] = {
        localPath(folder + QLatin1Char('/') + stem + QLatin1String(".so")),
        localPath(folder + QLatin1Char('/') + QLatin1String("lib") + stem + QLatin1String(".so")),
        local,
    };
    for (const QString &candidate : candidates) {
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return local;
}

namespace {

// Loads the library, finds the procedure and hands it to `call`; unloads in every case.
template <class Procedure, class Call>
LibraryCallResult withProcedure(const QString &path, const QByteArray &procedure, Call call)
{
    // A bare name would make the loader search the system folders; only the named file is loaded.
    const QString file = QFileInfo(path).absoluteFilePath();
    if (path.isEmpty() || !QFileInfo(file).isFile())
        return LibraryCallResult::NotLoaded;
    QLibrary library(file);
    if (!library.load())
        return LibraryCallResult::NotLoaded;
    // An empty name is never looked up and ends as ProcedureMissing.
    const auto entry = procedure.isEmpty() ? nullptr
                                           : reinterpret_cast<Procedure>(library.resolve(procedure.constData()));
    if (!entry) {
        library.unload();
        return LibraryCallResult::ProcedureMissing;
    }
    call(entry);
    // Comes after the call because `entry` may point into unmapped code once the library is
    // unloaded.
    library.unload();
    return LibraryCallResult::Called;
}

} // namespace

LibraryCallResult callLibraryProcedure(const QString &path, const QByteArray &procedure)
{
    return withProcedure<void (*)()>(path, procedure, [](auto entry) { entry(); });
}

LibraryCallResult callLibraryProcedure(const QString &path, const QByteArray &procedure, const QString &argument)
{
    // Held in this frame so the pointer stays valid until withProcedure returns.
    const std::u16string text = argument.toStdU16String();
    return withProcedure<void (*)(const char16_t *)>(path, procedure, [&text](auto entry) { entry(text.c_str()); });
}

} // namespace platform
