#include "platform/ShellOpen.h"

#include "platform/LocalPath.h"
#include "platform/ProcessLauncher.h"

#include <QDesktopServices>
#include <QDir>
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

// The local path a "file:" address names, as the desktop's opener reads it: "file:/x", "file:///x"
// and "file://localhost/x" alike, percent-encoding decoded and "." and ".." taken out by their text
// (the opener does so before it looks, so "/x/gone/../run.desktop" is "/x/run.desktop"). Empty for
// a file on another computer, which `host` then names.
QString fileAddressPath(const QUrl &url, QString *host = nullptr)
{
    const QString named = url.host(QUrl::FullyDecoded);
    if (!named.isEmpty() && named.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0) {
        if (host)
            *host = named;
        return {};
    }
    const QString path = url.path(QUrl::FullyDecoded);
    return path.isEmpty() ? QString() : QDir::cleanPath(path);
}

bool isFileScheme(const QUrl &url)
{
    return url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) == 0;
}

bool desktopOpen(const QString &target)
{
    const QUrl url = QUrl(target, QUrl::StrictMode);
    // A path such as "C:/x" parses with the scheme "c"; only real schemes are taken as addresses.
    if (url.isValid() && url.scheme().size() > 1) {
        // The file that was judged is the file handed over, in the one form every opener reads alike.
        if (isFileScheme(url)) {
            if (const QString path = fileAddressPath(url); !path.isEmpty()) {
                QUrl local = QUrl::fromLocalFile(path);
                local.setFragment(url.fragment(QUrl::FullyDecoded), QUrl::DecodedMode);
                return openUrlThroughGate(local);
            }
        }
        return openUrlThroughGate(url);
    }
    return openUrlThroughGate(QUrl::fromLocalFile(QDir::cleanPath(target)));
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
// program, or a desktop launcher (its first group, after blank and comment lines); empty for
// anything else. A file that cannot be read is no known document either.
QString programByContent(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("a file that cannot be read");
    QByteArray head = file.read(4096);
    if (head.startsWith("\xEF\xBB\xBF"))
        head.remove(0, 3);
    if (head.startsWith("#!"))
        return QStringLiteral("a script");
    if (head.startsWith("\177ELF"))
        return QStringLiteral("a program");
    if (head.startsWith("MZ"))
        return QStringLiteral("a Windows program");
    for (const QByteArray &line : head.split('\n')) {
        const QByteArray text = line.trimmed();
        if (text.isEmpty() || text.startsWith('#'))
            continue;
        return text == "[Desktop Entry]" ? QStringLiteral("a desktop launcher") : QString();
    }
    return {};
}

// The extension as the desktops compare it: Windows passes over blanks and dots at a name's end.
QString comparedSuffix(const QFileInfo &info)
{
    QString name = info.fileName();
    while (!name.isEmpty() && (name.back() == QLatin1Char(' ') || name.back() == QLatin1Char('.')))
        name.chop(1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

// What `path` is by its name and content; empty for a file that is none of the program kinds.
QString programKind(const QString &path)
{
    const QFileInfo info(path);
    const QString suffix = comparedSuffix(info);
    for (const char *extension : kProgramExtensions) {
        if (suffix == QLatin1String(extension)) {
            if (suffix == QLatin1String("desktop"))
                return QStringLiteral("a desktop launcher");
            return QStringLiteral("a program or script file (\".%1\")").arg(suffix);
        }
    }
    if (!info.isFile())
        return {};
    // The first bytes name it best (a script is a script, not "a program").
    if (const QString byContent = programByContent(path); !byContent.isEmpty())
        return byContent;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchContent);
    for (const char *program : kProgramTypes) {
        if (type.inherits(QLatin1String(program)))
            return QStringLiteral("a program");
    }
    // A script marked executable runs when the desktop is asked to open it.
    if (info.isExecutable() && type.inherits(QStringLiteral("application/x-shellscript")))
        return QStringLiteral("a script");
    return {};
}

bool somethingAt(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The local file that `name` (a stored path, or a local one with `stored` false) names: as written
// when something is there, else without the blanks around it, else without a "#" place after it.
QString existingPath(const QString &name, bool stored)
{
    // "." and ".." go by their text, as the desktop's opener takes them: a folder that is not there
    // does not hide the file the name ends at.
    const auto local = [stored](const QString &text) {
        const QString path = stored ? localPath(text) : text;
        return path.isEmpty() ? path : QDir::cleanPath(path);
    };
    const QString trimmed = name.trimmed();
    for (const QString &candidate : {name, trimmed}) {
        const QString path = local(candidate);
        if (!path.isEmpty() && somethingAt(path))
            return path;
    }
    const qsizetype hash = trimmed.lastIndexOf(QLatin1Char('#'));
    if (hash > 0 && QFileInfo(local(trimmed.left(hash))).isFile())
        return local(trimmed.left(hash));
    return local(trimmed);
}

} // namespace

bool isProgramFile(const FilePath &path)
{
    return !path.empty() && !programKind(path.toQString()).isEmpty();
}

bool openFileWithAssociatedApplication(const FilePath &path, const QString &fragment)
{
    if (path.empty())
        return false;
    QUrl url = QUrl::fromLocalFile(path.toQString());
    if (!fragment.isEmpty())
        url.setFragment(fragment);
    if (const ShellOpener &opener = currentOpener())
        return opener(url.toString());
    return openUrlThroughGate(url);
}

bool openDocumentWithAssociatedApplication(const FilePath &path, const QString &fragment)
{
    if (path.empty())
        return false;
    const DesktopTarget kind = judgeDesktopTarget(path.toQString()).kind;
    if (kind != DesktopTarget::Document && kind != DesktopTarget::Folder)
        return false;
    return openFileWithAssociatedApplication(path, fragment);
}

DesktopTargetJudgement judgeDesktopTarget(const QString &address)
{
    const QString text = address.trimmed();
    if (text.isEmpty())
        return {DesktopTarget::Missing, QStringLiteral("an empty name"), {}};
    const QUrl url(text);
    // A drive letter ("C:\\x") parses as a one-letter scheme: it is a path.
    const QString scheme = url.scheme().size() > 1 ? url.scheme().toLower() : QString();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"))
        return {DesktopTarget::Document, {}, {}};
    if (!scheme.isEmpty() && scheme != QLatin1String("file"))
        return {DesktopTarget::OtherScheme,
                QStringLiteral("an address of the kind \"%1:\", which another program opens").arg(scheme),
                {}};
    QString host;
    const QString named = scheme.isEmpty() ? QString() : fileAddressPath(url, &host);
    if (!host.isEmpty())
        return {DesktopTarget::OtherScheme,
                QStringLiteral("a file on another computer (%1), which this computer cannot look at").arg(host),
                {}};
    const QString path = scheme.isEmpty() ? existingPath(address, true) : existingPath(named, false);
    if (path.isEmpty())
        return {DesktopTarget::Missing, QStringLiteral("an empty name"), {}};
    // Judged by what the file is, at the end of its links, not by the name the document gives it.
    const QString target = QFileInfo(path).canonicalFilePath();
    if (target.isEmpty())
        return {DesktopTarget::Missing, QStringLiteral("a file that does not exist"), path};
    const QFileInfo info(target);
    const bool linked = QFileInfo(path).isSymLink() || QFileInfo(path).absoluteFilePath() != target;
    const auto judged = [&](DesktopTarget kind, const QString &what) -> DesktopTargetJudgement {
        return {kind, linked ? QStringLiteral("a link to %1 (%2)").arg(what, target) : what, path};
    };
    if (info.isDir())
        return {DesktopTarget::Folder, {}, path};
    if (!info.isFile())
        return judged(DesktopTarget::Program, QStringLiteral("a device or pipe, not a file"));
    QString kind = programKind(path);
    if (kind.isEmpty())
        kind = programKind(target);
    if (!kind.isEmpty())
        return judged(DesktopTarget::Program, kind);
    if (info.isExecutable())
        return judged(DesktopTarget::Executable, QStringLiteral("a file marked executable"));
    return {DesktopTarget::Document, {}, path};
}

bool opensAsDocument(const QString &address)
{
    return judgeDesktopTarget(address).kind == DesktopTarget::Document;
}

ShellOpener setShellOpener(ShellOpener opener)
{
    ShellOpener previous = std::move(currentOpener());
    currentOpener() = std::move(opener);
    return previous;
}

bool openAddressWithAssociatedApplication(const QString &address)
{
    if (address.isEmpty())
        return false;
    if (const ShellOpener &opener = currentOpener())
        return opener(address);
    return desktopOpen(address);
}

} // namespace platform
