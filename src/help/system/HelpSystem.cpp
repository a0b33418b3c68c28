/*
 * Finds the folders and the preferences file of the help program and takes delimited texts apart.
 * The folder functions build on each other: configFolder() gives the per-user folder or an empty
 * text, and PreferencesPathFor() turns that into a file path without touching the disk beyond a
 * look. The 8-bit field functions pass their work to the global runtime helpers, while the wide
 * ones share walkFields(), which hands out the bounds of one field after another until its
 * callback says stop.
 */
#include "help/system/HelpSystem.h"

#include "platform/CodePage.h"
#include "runtime/text/DelimitedFields.h"
#include "runtime/files/FileOperations.h"
#include "runtime/files/Folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tobrinel {

namespace {

QString withoutTrailingSlash(QString folder)
{
    // The size test keeps a lone "/" whole; "/home/u//" becomes "/home/u".
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

// The per-user configuration folder as the system names it, made when a fresh account has none;
// empty when there is no such folder.
QString configFolder()
{
    const QString config = withoutTrailingSlash(
        QDir::fromNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)));
    if (config.isEmpty())
        return {};
    if (!QFileInfo(config).isDir())
        QDir().mkpath(config);
    // Looked at again after mkpath, so a folder that could not be made counts as none.
    return QFileInfo(config).isDir() ? config : QString();
}

bool isFolder(const platform::FilePath &folder)
{
    return !folder.empty() && QFileInfo(folder.toQString()).isDir();
}

} // namespace

int GetWindowsVersionCode()
{
    return -1;
}

platform::FilePath GetWindowsFolder()
{
    return {};
}

platform::FilePath GetTempFolder()
{
    // The leading :: picks the runtime's function; without it this one would call itself without
    // end.
    return ::GetTempFolder();
}

platform::FilePath TempParentOf(const platform::FilePath &tempFolder)
{
    const QString folder = tempFolder.toQString();
    qsizetype at = -1;
    for (const QLatin1String marker : {QLatin1String("\\Temp\\"), QLatin1String("/Temp/")}) {
        const qsizetype found = folder.indexOf(marker);
        // Keeps the leftmost hit of either marker: "/a/Temp/b\Temp\c" gives "/a". The search minds
        // letter case, so "/tmp/" holds no marker and the result is empty.
        if (found >= 0 && (at < 0 || found < at))
            at = found;
    }
    return at < 0 ? platform::FilePath() : platform::FilePath::fromQString(folder.left(at));
}

platform::FilePath GetTempParentFolder()
{
    return TempParentOf(GetTempFolder());
}

platform::FilePath GetAppDataFolder()
{
    const QString config = configFolder();
    if (!config.isEmpty())
        return platform::FilePath::fromQString(config);
    // Reached only when no configuration folder exists or could be made. The last resort,
    // GetWindowsFolder(), is empty here, so callers must expect an empty path.
    const platform::FilePath tempParent = GetTempParentFolder();
    if (isFolder(tempParent))
        return tempParent;
    return GetWindowsFolder();
}

QString PreferencesPathFor(const QString &appDataFolder, const QString &programFile)
{
    const QFileInfo program(programFile);
    // completeBaseName() drops only the last suffix: "help.v2.exe" gives "help.v2.ini".
    const QString fileName = program.completeBaseName() + QStringLiteral(".ini");
    if (!appDataFolder.isEmpty() && QFileInfo(appDataFolder).isDir())
        return withoutTrailingSlash(appDataFolder) + QStringLiteral("/Brantock Software/") + fileName;
    return program.absolutePath() + QLatin1Char('/') + fileName;
}

QString GetPreferencesLocalPath()
{
    // Asks configFolder() and not GetAppDataFolder(), so without a per-user folder the file goes
    // beside the program and not into the parent of the temporary folder.
    const QString path = PreferencesPathFor(configFolder(), ProgramFilePath());
    // A folder that cannot be made is not reported here: writing the file fails and says so.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

std::string GetPreferencesPath()
{
    return platform::FilePath::fromQString(GetPreferencesLocalPath()).inMessage();
}

std::string GetLoginUserName()
{
    return ::GetLoginUserName();
}

// ANSI fields: the runtime's delimited-field helpers already read fields this way.

int PosFrom(const std::string &sub, const std::string &text, int start)
{
    return ::PosFrom(sub, text, start);
}

std::string GetField(const std::string &text, const std::string &separator, int n)
{
    return GetDelimitedField(text, separator, n);
}

int CountFields(const std::string &text, const std::string &separator)
{
    return CountDelimitedFields(text, separator);
}

std::string SetField(const std::string &text, const std::string &separator, int n, const std::string &value)
{
    // The runtime's form makes field 1 of an empty text; here an empty text has no field to set.
    if (text.empty())
        return text;
    return SetDelimitedField(text, separator, n, value);
}

// Wide fields ---------------------------------------------------------------------------------

namespace {

// Calls visit(number, start, end) for each field with 0-based half-open bounds until it returns
// false or the fields run out.
template <typename Visit>
void walkFields(const QString &text, const QString &separator, Visit visit)
{
    if (text.isEmpty())
        return;
    if (separator.isEmpty()) {
        // The whole text is the only field, so the callback's answer does not matter.
        visit(1, qsizetype(0), text.size());
        return;
    }
    qsizetype start = 0;
    for (int k = 1;; ++k) {
        const qsizetype p = text.indexOf(separator, start);
        const qsizetype end = p < 0 ? text.size() : p;
        // The visit comes before the test of p, so the text after the last separator is visited
        // too. "a;" with ";" gives field 1 as [0, 1) and field 2 as [2, 2), an empty last field.
        if (!visit(k, start, end) || p < 0)
            return;
        start = p + separator.size();
    }
}

} // namespace

int PosFrom(const QString &sub, const QString &text, int start)
{
    // A start of 0 would reach indexOf as -1, which Qt counts from the end of the text.
    if (sub.isEmpty() || start < 1 || start > text.size())
        return 0;
    // From 1-based to 0-based and back: "b" in "abcb" from 3 searches from index 2, finds index 3
    // and answers 4.
    const qsizetype p = text.indexOf(sub, start - 1);
    return p < 0 ? 0 : int(p + 1);
}

QString GetField(const QString &text, const QString &separator, int n)
{
    QString field;
    walkFields(text, separator, [&](int k, qsizetype b, qsizetype e) {
        if (k != n)
            return true;
        field = text.mid(b, e - b);
        return false;
    });
    return field;
}

int CountFields(const QString &text, const QString &separator)
{
    int count = 0;
    // Never stops the walk, so the last number seen is the count; it stays 0 for an empty text,
    // which gets no visit.
    walkFields(text, separator, [&](int k, qsizetype, qsizetype) {
        count = k;
        return true;
    });
    return count;
}

QString SetField(const QString &text, const QString &separator, int n, const QString &value)
{
    QString result = text;
    walkFields(text, separator, [&](int k, qsizetype b, qsizetype e) {
        if (k != n)
            return true;
        // The bounds belong to `text`, which stays unchanged. Setting field 2 of "a;b;c" to "x"
        // has b = 2 and e = 3: "a;" + "x" + ";c".
        result = text.left(b) + value + text.mid(e);
        return false;
    });
    return result;
}

} // namespace tobrinel
