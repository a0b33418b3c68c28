#include "runtime/files/Folders.h"
#include "runtime/files/FolderOptions.h"

#include "runtime/programs/ExternalTools.h"
#include "runtime/files/FileBytes.h"
#include "runtime/options/RuntimeOptions.h"
#include "runtime/dialogs/DefaultsDlg.h"
#include "runtime/dialogs/DialogForm.h"

#include "platform/CodePage.h"
#include "platform/LocalPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QStandardPaths>

#include <algorithm>
#include <memory>
#include <string_view>

using platform::FilePath;

FilePath ProjectFolderPath;
FilePath LastDialogFolder;

namespace {

QString programFileOverride;

bool isSeparator(char c)
{
    return c == '\\' || c == '/';
}

std::string lowerAscii(std::string_view s)
{
    std::string out(s);
    for (char &c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && lowerAscii(text.substr(0, prefix.size())) == lowerAscii(prefix);
}

// The system's folder without the separators at its end (the root folder keeps its one).
QString withoutTrailingSeparator(QString folder)
{
    folder = QDir::fromNativeSeparators(folder);
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

// A folder of the system as the file system names it, so that a Documents folder named
// "~/Документи" is that folder, not one named after its character references.
FilePath systemFolder(const QString &folder)
{
    return FilePath::fromQString(withoutTrailingSeparator(folder));
}

bool folderExists(const FilePath &folder)
{
    return !folder.empty() && QFileInfo(folder.toQString()).isDir();
}

// `tail` (what followed a folder macro or a folder, starting with its separator) after `folder`,
// as the two were written: a stored "\\" separator stays until the path is made local.
FilePath joinedAsWritten(const FilePath &folder, const FilePath &tail)
{
    return FilePath::fromFileSystem(folder.bytes() + tail.bytes());
}

FilePath programFolder()
{
    return FolderOfPath(FilePath::fromQString(QDir::fromNativeSeparators(ProgramFilePath())));
}

// The folder macros in the order they are tried.
struct FolderMacro {
    std::string_view name;
    FilePath (*folder)();
};

const FolderMacro kFolderMacros[] = {
    {"%%applicationfolder", programFolder},
    {"%%sharedfolder", GetPublicFolder},
    {"%%sharedquorvanefolder", [] { return GetPublicFolder() / FilePath::fromFileSystem("Quorvane"); }},
    {"%%documentfolder", GetUserDocumentsFolder},
    // The custom folder is an option's text, as typed in Preferences.
    {"%%customfolder", [] { return FilePath::fromRecorded(CustomFolderOption()); }},
};

// Captions of the template dialog by document extension.
struct TemplateCaption {
    std::string_view extension;
    const char *caption;
};

const TemplateCaption kTemplateCaptions[] = {
    {".SC", "Select Structure Model Template"},  {".DFD", "Select Process Model Template"},
    {".ERD", "Select Data Model Template"},      {".CLS", "Select Class Model Template"},
    {".STD", "Select State Model Template"},     {".TSK", "Select Task Model Template"},
    {".OBJ", "Select Object Model Template"},    {".SRN", "Select Screen Model Template"},
    {".SPC", "Select Specification Template"},   {".TST", "Select Test Template"},
    {".CODE", "Select Code File Template"},      {".DD", "Select Dictionary Template"},
    {".TDD", "Select Team Dictionary Template"}, {".RQT", "Select Requirements Template"},
    {".TRQ", "Team Requirements Templates"},
};

} // namespace

QString ProgramFilePath()
{
    if (!programFileOverride.isEmpty())
        return programFileOverride;
    return QCoreApplication::applicationFilePath();
}

void SetProgramFilePath(const QString &path)
{
    programFileOverride = path;
}

// System folders ---------------------------------------------------------------------------------

FilePath GetWindowsFolder()
{
    const QString windir = qEnvironmentVariable("windir");
    return systemFolder(windir.isEmpty() ? QDir::rootPath() : windir);
}

FilePath GetTempFolder()
{
    QString temp = withoutTrailingSeparator(QDir::tempPath());
    if (!temp.endsWith(QLatin1Char('/')))
        temp += QLatin1Char('/');
    return FilePath::fromQString(temp);
}

FilePath GetTempParentFolder()
{
    const QString temp = GetTempFolder().toQString();
    const qsizetype at = temp.indexOf(QLatin1String("/temp/"), 0, Qt::CaseInsensitive);
    return at < 0 ? FilePath() : FilePath::fromQString(temp.left(at));
}

FilePath GetUserAppDataFolder()
{
    const QString configFolder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const FilePath config = systemFolder(configFolder);
    // A per-user configuration folder that does not exist yet is made, as a fresh account has none;
    // the fall-backs below would otherwise end at the root folder.
    if (!config.empty() && !folderExists(config))
        QDir().mkpath(configFolder);
    if (folderExists(config))
        return config;
    const FilePath tempParent = GetTempParentFolder();
    if (folderExists(tempParent))
        return tempParent;
    return GetWindowsFolder();
}

FilePath GetPublicFolder()
{
    // The folder shared by every user of the machine: the last system data folder.
    const QStringList data = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (auto it = data.crbegin(); it != data.crend(); ++it)
        if (QFileInfo(*it).isDir())
            return systemFolder(*it);
    return FilePath::fromFileSystem("/usr/share");
}

FilePath GetUserDocumentsFolder()
{
    return systemFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString GetOptionFileLocalPath()
{
    // The per-user folder is taken as the system names it: a home such as "~/Łukasz" has no
    // Windows-1252 spelling, and the option file must still be the user's own.
    QString config = QDir::fromNativeSeparators(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    while (config.size() > 1 && config.endsWith(QLatin1Char('/')))
        config.chop(1);
    if (!config.isEmpty() && !QFileInfo(config).isDir())
        QDir().mkpath(config);
    QString folder;
    if (!config.isEmpty() && QFileInfo(config).isDir()) {
        folder = config;
    } else {
        const FilePath appData = GetUserAppDataFolder();
        if (folderExists(appData))
            folder = appData.toQString();
    }
    if (!folder.isEmpty()) {
        folder += QStringLiteral("/Brantock Software");
        // A folder that cannot be made is not reported here: writing the option file fails later.
        QDir().mkpath(folder);
    } else {
        folder = QFileInfo(ProgramFilePath()).absolutePath();
    }
    return folder + QLatin1Char('/') + QFileInfo(ProgramFilePath()).completeBaseName() + QStringLiteral(".ini");
}

std::string GetOptionFileName()
{
    // Shown and compared as text, never opened: the option file is opened by its local path.
    return FilePath::fromQString(QDir::fromNativeSeparators(GetOptionFileLocalPath())).inMessage();
}

// Folder macros ----------------------------------------------------------------------------------

FilePath ExpandFolderMacros(const std::string &storedPath)
{
    // The macros are ASCII: the text after one is the record of the rest of the path.
    for (const FolderMacro &macro : kFolderMacros) {
        if (startsWithNoCase(storedPath, macro.name))
            return joinedAsWritten(macro.folder(),
                                   FilePath::fromRecorded(std::string_view(storedPath).substr(macro.name.size())));
    }
    return FilePath::fromRecorded(storedPath);
}

FilePath ExpandFolderOption(const std::string &option)
{
    return ExpandFolderMacros(option);
}

std::optional<std::string> CollapseApplicationFolder(const FilePath &path)
{
    const FilePath folder = programFolder();
    if (!folder.empty() && startsWithNoCase(path.bytes(), folder.bytes())) {
        const std::optional<std::string> rest =
            FilePath::fromFileSystem(path.bytes().substr(folder.bytes().size())).recorded();
        if (!rest)
            return std::nullopt;
        return "%%ApplicationFolder" + *rest;
    }
    return path.recorded();
}

FilePath RebasePath(const FilePath &path, const FilePath &newFolder)
{
    // A path read from a record may still begin with the macro it was stored under.
    const std::string &bytes = path.bytes();
    for (const FolderMacro &macro : kFolderMacros) {
        if (startsWithNoCase(bytes, macro.name))
            return joinedAsWritten(newFolder, FilePath::fromFileSystem(bytes.substr(macro.name.size())));
    }
    const size_t last = bytes.find_last_of("\\/");
    if (last != std::string::npos)
        return joinedAsWritten(newFolder, FilePath::fromFileSystem(bytes.substr(last)));
    return path;
}

FilePath ExpandToLocalPath(const std::string &storedPath)
{
    const FilePath expanded = ExpandFolderMacros(storedPath);
    return expanded.empty() ? expanded : FilePath::fromQString(platform::localPath(expanded.toQString()));
}

// Paths ------------------------------------------------------------------------------------------

FilePath FolderOfPath(const FilePath &path)
{
    const std::string &bytes = path.bytes();
    const size_t last = bytes.find_last_of("\\/");
    if (last == std::string::npos)
        return {};
    if (last == 0)
        return FilePath::fromFileSystem(bytes.substr(0, 1)); // the root folder keeps its separator
    return FilePath::fromFileSystem(bytes.substr(0, last));
}

bool IsAbsolutePath(const FilePath &path)
{
    const std::string &bytes = path.bytes();
    if (!bytes.empty() && bytes[0] == '/')
        return true; // a local absolute path of this machine
    // A drive letter, or a path from the root or from a server; "a\b" is relative.
    return bytes.size() >= 2 && (bytes[1] == ':' || bytes[0] == '\\');
}

FilePath MakeRelativePath(const FilePath &path, const FilePath &folder)
{
    const std::string &bytes = path.bytes();
    const std::string &within = folder.bytes();
    if (within.size() < bytes.size() && lowerAscii(std::string_view(bytes).substr(0, within.size())) == within
        && isSeparator(bytes[within.size()]))
        return FilePath::fromFileSystem(bytes.substr(within.size()));
    return path;
}

std::string FileNameToIdentifier(const FilePath &path)
{
    // Letters and digits of the name only; one beyond Windows-1252 is spelled by its code, so that
    // names in other scripts give identifiers of their own rather than none.
    constexpr std::size_t kLongest = 20;
    const QString text = path.toQString();
    const qsizetype last = std::max(text.lastIndexOf(QLatin1Char('/')), text.lastIndexOf(QLatin1Char('\\')));
    std::string id;
    for (const char32_t c : text.mid(last + 1).toUcs4()) {
        std::string unit;
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            unit = std::string(1, static_cast<char>(c));
        } else if (c >= 0x80 && QChar::isLetterOrNumber(c)) {
            const unsigned char byte = platform::unicodeToCp1252(c, 0);
            unit = byte != 0 ? std::string(1, static_cast<char>(byte))
                             : "_u"
                                   + QString::number(static_cast<uint>(c), 16)
                                         .toUpper()
                                         .rightJustified(4, QLatin1Char('0'))
                                         .toStdString();
        }
        if (id.size() + unit.size() > kLongest)
            break;
        id += unit;
    }
    if (id.empty() && !path.empty())
        id = path.inMessage().substr(0, 1);
    return id;
}

int DriveNumberOfPath(const std::string &storedPath)
{
    if (storedPath.empty() || storedPath[0] == '\\')
        return 0;
    const char c = storedPath[0];
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 1;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 1;
    return 0;
}

FilePath GetOpenDialogFolder()
{
    FilePath folder = !OpenToProjectFolderOption() && !LastDialogFolder.empty() ? LastDialogFolder : ProjectFolderPath;
    if ((QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) && !ProjectFolderPath.empty())
        folder = ProjectFolderPath;
    return folder;
}

void ExploreFolder(const FilePath &folder)
{
    OpenWithDesktop(folder.empty() ? QString() : platform::localPath(folder.toQString()));
}

bool ChooseDocumentTemplate(const std::string &extensionIn, FilePath &path, const std::string &creatingName)
{
    std::string extension = extensionIn;
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    path = FilePath();

    const FilePath folder = ExpandToLocalPath(DocumentTemplatesPathOption());
    const QDir dir(folder.toQString());
    QStringList names;
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QString &file : files) {
        const int dot = file.lastIndexOf(QLatin1Char('.'));
        if (file.size() <= 2 || dot < 0)
            continue;
        if (platform::toCp1252(file.mid(dot).toUpper()) == extension)
            names << file.left(dot);
    }
    // The template is named as the folder holds it, whatever its letters.
    auto pathOf = [&](const QString &name) { return folder / FilePath::fromQString(name).appended(extension); };
    if (names.isEmpty())
        return false;
    if (names.size() == 1) {
        path = pathOf(names.first());
        return true;
    }

    // Made under its own caption, so that dialog tools find it by "SelectDocumentTemplate".
    TDefaultsDlg *dialog = nullptr;
    const std::unique_ptr<TDefaultsDlg> owner(CreateDialogForm(dialog));
    QString caption = dialog->windowTitle();
    if (!creatingName.empty()) {
        caption = QStringLiteral("Select Template for ") + platform::fromCp1252(creatingName);
    } else {
        for (const TemplateCaption &entry : kTemplateCaptions)
            if (entry.extension == extension)
                caption = QString::fromLatin1(entry.caption);
    }
    dialog->setWindowTitle(caption);
    dialog->ListBox->addItems(names);
    dialog->ListBox->setCurrentRow(0);
    dialog->exec();
    // However the dialog closes, the selected line is the template.
    if (QListWidgetItem *item = dialog->ListBox->currentItem())
        path = pathOf(item->text());
    return !path.empty();
}
