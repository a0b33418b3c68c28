#pragma once

#include "platform/FilePath.h"

#include <QString>
#include <functional>

// Opening a document or a web address with the application the desktop associates with it. The
// call does not wait for that application. Tests replace the opener to see what would be opened.
namespace platform {

using ShellOpener = std::function<bool(const QString &fileOrUrl)>;

// Installs `opener` and returns the one it replaces; an empty opener restores the desktop's.
ShellOpener setShellOpener(ShellOpener opener);

// `address` has a scheme ("https://...", "mailto:", "file:"); a local file goes through
// openDocumentWithAssociatedApplication or openFileWithAssociatedApplication. False when nothing
// could be started.
bool openAddressWithAssociatedApplication(const QString &address);

// True for a file the desktop would run rather than open: program, script, installer and
// launcher files by their extension (blanks and dots at the name's end passed over, as Windows
// does) or by their first bytes, and executable files whose content is a program.
bool isProgramFile(const FilePath &path);

// Opens a local document file or folder that another document names, with the application the
// desktop associates with it, but refuses (false) anything else judgeDesktopTarget finds (a program,
// script or launcher by its name or content, a file marked executable, a missing file): a name in
// a shared document must never make this program start another one unasked.
// A non-empty `fragment` (without its "#") names a place inside the document.
bool openDocumentWithAssociatedApplication(const FilePath &path, const QString &fragment = QString());

// Opens a local file with the application the desktop associates with it, whatever it is: only for
// a file the user has just agreed to open, having been told what it is.
bool openFileWithAssociatedApplication(const FilePath &path, const QString &fragment = QString());

// What handing an address to the desktop (or to a browser, which may hand a file on to it) would do.
enum class DesktopTarget {
    Document,    // shown only: an http, https or mailto address, or a document file
    Folder,      // a folder, shown by the desktop's file manager
    Program,     // a program, script or launcher, by its name or by its first bytes
    Executable,  // a file marked executable, though neither its name nor its first bytes say so
    Missing,     // nothing there (or a link that leads nowhere), so no known document
    OtherScheme, // an address whose scheme another program handles
};

struct DesktopTargetJudgement {
    DesktopTarget kind = DesktopTarget::Missing;
    // What it is, for a question or a refusal that names it ("a desktop launcher", "a link to a
    // script (/home/x/run-me)"); empty for a document.
    QString what;
    // The local file the address names, as named (a link's target is in `what`); empty for an
    // address that names no file.
    QString file;
};

// Judges `address` (a path, stored the Windows way or not, a "file:" address or any other
// address) as opensAsDocument does. A path that does not exist as written is judged without the
// blanks around it, and without a "#" place after it when the file before it exists.
DesktopTargetJudgement judgeDesktopTarget(const QString &address);

// True for what the desktop only shows, which a shared document may open without asking: an http,
// https or mailto address, or a local file (a path, stored the Windows way or not, or a "file:"
// address) that exists, is a regular file, is not marked executable and is no program or launcher
// file, judged at the end of its links by its name and by its first bytes (a script's "#!", an ELF
// or Windows program, a "[Desktop Entry]" launcher), so that a launcher named ".txt" asks too.
// Anything else may start a program when handed to the desktop: another scheme's handler,
// a program, a launcher, and a missing file, which is no known document and may be made one later.
bool opensAsDocument(const QString &address);

} // namespace platform
