#include "platform/ShellOpen.h"

#include "platform/LocalPath.h"
#include "platform/ProcessLauncher.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>

#include <array>

namespace platform {

namespace {

ShellOpener &currentOpener()
{
    static ShellOpener opener;
    return opener;
}

// The desktop's opener is an outside program like any other: it passes the same gate.
bool openUrlThroughGate(const QUrl &url)
{
    const QString target = url.isLocalFile() && !url.hasFragment() ? url.toLocalFile() : url.toString();
    if (const std::optional<bool> answer = askProgramStartGate(
            {ProgramStartKind::DesktopOpen, QString(), {}, QString(), target}))
        return *answer;
    return QDesktopServices::openUrl(url);
}

bool desktopOpen(const QString &target)
{
    const QUrl url = QUrl(target, QUrl::StrictMode);
    // A path such as "C:/x" parses with the scheme "c"; only real schemes are taken as addresses.
    if (url.isValid() && url.scheme().size() > 1)
        return openUrlThroughGate(url);
    return openUrlThroughGate(QUrl::fromLocalFile(target));
}

// Extensions the desktops of the three systems run, open as a program's launcher or install.
constexpr std::array<const char *, 28> kProgramExtensions{"exe",      "com", "bat",     "cmd",     "msi", "msp",
                                                          "scr",      "pif", "lnk",     "cpl",     "hta", "vbs",
                                                          "vbe",      "js",  "jse",     "wsf",     "wsh", "ps1",
                                                          "psm1",     "reg", "jar",     "desktop", "sh",  "run",
                                                          "appimage", "app", "command", "url"};

// Content types of files that are programs in themselves.
constexpr std::array<const char *, 4> kProgramTypes{"application/x-executable", "application/x-sharedlib",
                                                    "application/x-pie-executable", "application/x-msdownload"};

// What the file's first bytes say it is, whatever its name: a script ("#!"), an ELF or Windows
// program, or a desktop launcher (its first group, after blank and comment lines). A file that
// cannot be read is no known document either.
bool startsAsProgram(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    QByteArray head = file.read(4096);
    if (head.startsWith("\xEF\xBB\xBF"))
        head.remove(0, 3);
    if (head.startsWith("#!") || head.startsWith("\177ELF") || head.startsWith("MZ"))
        return true;
    for (const QByteArray &line : head.split('\n')) {
        const QByteArray text = line.trimmed();
        if (text.isEmpty() || text.startsWith('#'))
            continue;
        return text == "[Desktop Entry]";
    }
    return false;
}

} // namespace

bool isProgramFile(const QString &path)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix().toLower();
    for (const char *extension : kProgramExtensions) {
        if (suffix == QLatin1String(extension))
            return true;
    }
    if (!info.isFile())
        return false;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchContent);
    for (const char *program : kProgramTypes) {
        if (type.inherits(QLatin1String(program)))
            return true;
    }
    // A script marked executable runs when the desktop is asked to open it.
    return info.isExecutable() && type.inherits(QStringLiteral("application/x-shellscript"));
}

bool openDocumentWithAssociatedApplication(const QString &path, const QString &fragment)
{
    if (path.isEmpty() || isProgramFile(path))
        return false;
    QUrl url = QUrl::fromLocalFile(path);
    if (!fragment.isEmpty())
        url.setFragment(fragment);
    if (const ShellOpener &opener = currentOpener())
        return opener(url.toString());
    return openUrlThroughGate(url);
}

bool opensAsDocument(const QString &address)
{
    const QString text = address.trimmed();
    if (text.isEmpty())
        return false;
    const QUrl url(text);
    // A drive letter ("C:\x") parses as a one-letter scheme: it is a path.
    const QString scheme = url.scheme().size() > 1 ? url.scheme().toLower() : QString();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"))
        return true;
    if (!scheme.isEmpty() && scheme != QLatin1String("file"))
        return false;
    const QString path = scheme.isEmpty() ? localPath(text) : url.toLocalFile();
    if (path.isEmpty())
        return false;
    // Judged by what the file is, at the end of its links, not by the name the document gives it.
    const QString target = QFileInfo(path).canonicalFilePath();
    if (target.isEmpty())
        return false;
    const QFileInfo info(target);
    return info.isFile() && !info.isExecutable() && !isProgramFile(path) && !isProgramFile(target)
           && !startsAsProgram(target);
}

ShellOpener setShellOpener(ShellOpener opener)
{
    ShellOpener previous = std::move(currentOpener());
    currentOpener() = std::move(opener);
    return previous;
}

bool openWithAssociatedApplication(const QString &target)
{
    if (target.isEmpty())
        return false;
    if (const ShellOpener &opener = currentOpener())
        return opener(target);
    return desktopOpen(target);
}

} // namespace platform
