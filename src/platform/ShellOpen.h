#pragma once

#include <QString>
#include <functional>

// Opening a document or a web address with the application the desktop associates with it. The
// call does not wait for that application. Tests replace the opener to see what would be opened.
namespace platform {

using ShellOpener = std::function<bool(const QString &fileOrUrl)>;

// Installs `opener` and returns the one it replaces; an empty opener restores the desktop's.
ShellOpener setShellOpener(ShellOpener opener);

// `target` is a local file path or an address with a scheme ("https://..."). False when nothing
// could be started.
bool openWithAssociatedApplication(const QString &target);

// True for a file the desktop would run rather than open: program, script, installer and
// launcher files by their extension, and executable files whose content is a program.
bool isProgramFile(const QString &path);

// Opens a local document file that another document names, with the application the desktop
// associates with it, but refuses (false) a program file: a name in a shared document must never
// make this program start another one.
// A non-empty `fragment` (without its "#") names a place inside the document.
bool openDocumentWithAssociatedApplication(const QString &path, const QString &fragment = QString());

// True for what the desktop only shows, which a shared document may open without asking: an http,
// https or mailto address, or a local file (a path, stored the Windows way or not, or a "file:"
// address) that exists, is a regular file, is not marked executable and is no program or launcher
// file, judged at the end of its links by its name and by its first bytes (a script's "#!", an ELF
// or Windows program, a "[Desktop Entry]" launcher), so that a launcher named ".txt" asks too.
// Anything else may start a program when handed to the desktop: another scheme's handler,
// a program, a launcher, and a missing file, which is no known document and may be made one later.
bool opensAsDocument(const QString &address);

} // namespace platform
