/*
 * Turns paths stored with backslashes, drive letters or differing case into paths that open on the
 * local file system. localPath normalizes the separators, drops the drive, tries the path as
 * written and only then walks it component by component, matching each against the folder found so
 * far. The result depends on what is on disk at the time of the call.
 */
#include "platform/LocalPath.h"

#include <QDir>
#include <QFileInfo>

namespace platform {
namespace {

// The ASCII limit is needed because isLetter() accepts letters of any script.
bool hasDriveLetter(const QString &p)
{
    return p.size() >= 2 && p.at(1) == QLatin1Char(':') && p.at(0).isLetter() && p.at(0).unicode() < 128;
}

// Finds `name` in `folder`, ignoring case, when no entry has exactly that name.
QString matchComponent(const QString &folder, const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return name;
    const QString exact = folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
    if (QFileInfo::exists(exact))
        return name;
    QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    if (!dir.exists())
        return name;
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                              QDir::Name);
    // When several entries differ from the name only by case, the first in name order wins.
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    // An unmatched name stays as written, so a path to a file not yet created still comes out
    // whole.
    return name;
}

} // namespace

bool isAbsoluteStoredPath(const QString &stored)
{
    if (hasDriveLetter(stored))
        return true;
    return stored.startsWith(QLatin1Char('/')) || stored.startsWith(QLatin1Char('\\'));
}

QString localPath(const QString &stored)
{
    QString p = stored;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const bool unc = p.startsWith(QLatin1String("//"));
    if (hasDriveLetter(p)) {
        // "C:\Data\a.txt" becomes "/Data/a.txt"; "C:a.txt" also becomes absolute, "/a.txt".
        p = p.mid(2);
        if (!p.startsWith(QLatin1Char('/')))
            p.prepend(QLatin1Char('/'));
    }
    if (p.isEmpty())
        return p;

    const bool absolute = p.startsWith(QLatin1Char('/'));
    const QStringList parts = p.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString folder = absolute ? QStringLiteral("/") : QString();
    // The split drops empty parts, so the double slash of a network path has to be put back here.
    if (unc)
        folder = QStringLiteral("//");
    // A path that exists as written needs no matching: one probe instead of one per component.
    // (Only a path whose every component exists can exist, so the loop below would keep them all.)
    if (!parts.isEmpty()) {
        QString whole = folder + parts.join(QLatin1Char('/'));
        if (QFileInfo::exists(whole)) {
            if (p.endsWith(QLatin1Char('/')))
                whole += QLatin1Char('/');
            return whole;
        }
    }
    QString result = folder;
    for (const QString &part : parts) {
        // matchComponent adds its own slash, so a trailing one is cut first; a lone "/" stays, as
        // an empty folder would mean the current directory.
        const QString probeFolder = result.isEmpty()
                                        ? QString()
                                        : (result.size() > 1 && result.endsWith(QLatin1Char('/')) ? result.chopped(1)
                                                                                                  : result);
        const QString matched = matchComponent(probeFolder, part);
        if (!result.isEmpty() && !result.endsWith(QLatin1Char('/')))
            result += QLatin1Char('/');
        result += matched;
    }
    if (p.endsWith(QLatin1Char('/')) && !result.endsWith(QLatin1Char('/')))
        result += QLatin1Char('/');
    return result;
}

QString storedPath(const QString &local)
{
    return QDir::fromNativeSeparators(local);
}

} // namespace platform
