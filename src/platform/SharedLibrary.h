#pragma once

#include <QByteArray>
#include <QString>

// Calling a procedure exported by a shared library: the stand-in for a tool that names a Windows DLL.
namespace platform {

enum class LibraryCallResult { Called, NotLoaded, ProcedureMissing };

// True when `path` names a shared library rather than a program: it ends in ".dll" or ".so" in any
// case, or carries a versioned ".so." suffix ("libx.so.1").
bool isSharedLibraryPath(const QString &path);

// The file that stands for a stored library path on this machine. A ".dll" path is looked for, in its
// own folder and ignoring case, as "<name>.so", then "lib<name>.so", then the file as written; any
// other path is taken as it is. Gives the first candidate that exists, or the path unchanged.
QString resolveSharedLibrary(const QString &path);

// Loads the library, calls its exported procedure `procedure` with no arguments and no result,
// and unloads it again in every case. The procedure runs on the calling thread and must finish its
// work before it returns.
LibraryCallResult callLibraryProcedure(const QString &path, const QByteArray &procedure);

// The same for a procedure that takes one argument, `extern "C" void procedure(const char16_t *)`:
// `argument` as a zero-terminated UTF-16 text, valid only during the call.
LibraryCallResult callLibraryProcedure(const QString &path, const QByteArray &procedure, const QString &argument);

} // namespace platform
