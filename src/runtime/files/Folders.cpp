#include "runtime/files/Folders.h"
#include "platform/FileNameFromText.h"
#include "runtime/files/FolderOptions.h"

#include "platform/CodePage.h"
#include "platform/FileNameText.h"
#include "runtime/programs/ExternalTools.h"
#include "runtime/files/FileBytes.h"
#include "runtime/options/RuntimeOptions.h"
#include "runtime/dialogs/DefaultsDlg.h"
#include "runtime/dialogs/DialogForm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QStandardPaths>

#include <algorithm>
#include <memory>
#include <string_view>

std::string ProjectFolderPath;
std::string LastDialogFolder;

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

// A folder of the system as the program keeps file names: the name the file system gives, so that a
// Documents folder named "~/Документи" is that folder, not one named after its character references.
std::string fromQt(const QString &s)
{
    return platform::fileNameFromQString(QDir::fromNativeSeparators(s));
}

std::string withoutTrailingSeparator(std::string s)
{
    while (s.size() > 1 && isSeparator(s.back()))
        s.pop_back();
    return s;
}

bool folderExists(const std::string &folder)
{
    return !folder.empty() && QFileInfo(LocalFileName(folder)).isDir();
}

std::string programFolder()
{
    return FolderOfPath(fromQt(ProgramFilePath()));
}

// The folder macros in the order they are tried.
struct FolderMacro {
    std::string_view name;
    std::string (*folder)();
};

const FolderMacro kFolderMacros[] = {
    {"%%applicationfolder", programFolder},
    {"%%sharedfolder", GetPublicFolder},
    {"%%sharedquorvanefolder", [] { return GetPublicFolder() + "/Quorvane"; }},
    {"%%documentfolder", GetUserDocumentsFolder},
    // The custom folder is an option's text, as typed in Preferences.
    {"%%customfolder", [] { return platform::fileNameFromText(CustomFolderOption()); }},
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

std::string GetWindowsFolder()
{
    const QString windir = qEnvironmentVariable("windir");
    return windir.isEmpty() ? fromQt(QDir::rootPath()) : withoutTrailingSeparator(fromQt(windir));
}

std::string GetTempFolder()
{
    std::string temp = withoutTrailingSeparator(fromQt(QDir::tempPath()));
    if (temp.empty() || !isSeparator(temp.back()))
        temp += '/';
    return temp;
}

std::string GetTempParentFolder()
{
    const std::string temp = GetTempFolder();
    const std::string lower = lowerAscii(temp);
    for (std::string_view marker : {"\\temp\\", "/temp/"}) {
        const size_t at = lower.find(marker);
        if (at != std::string::npos)
            return temp.substr(0, at);
    }
    return {};
}

std::string GetUserAppDataFolder()
{
    const QString configFolder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const std::string config = withoutTrailingSeparator(fromQt(configFolder));
    // A per-user configuration folder that does not exist yet is made, as a fresh account has none;
    // the fall-backs below would otherwise end at the root folder.
    if (!config.empty() && !folderExists(config))
        QDir().mkpath(configFolder);
    if (folderExists(config))
        return config;
    const std::string tempParent = GetTempParentFolder();
    if (folderExists(tempParent))
        return tempParent;
    return GetWindowsFolder();
}

std::string GetPublicFolder()
{
    // The folder shared by every user of the machine: the last system data folder.
    const QStringList data = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (auto it = data.crbegin(); it != data.crend(); ++it)
        if (QFileInfo(*it).isDir())
            return withoutTrailingSeparator(fromQt(*it));
    return "/usr/share";
}

std::string GetUserDocumentsFolder()
{
    return withoutTrailingSeparator(fromQt(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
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
        const std::string appData = GetUserAppDataFolder();
        if (folderExists(appData))
            folder = LocalFileName(appData);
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
    return platform::toCp1252(QDir::fromNativeSeparators(GetOptionFileLocalPath()));
}

// Folder macros ----------------------------------------------------------------------------------

std::string ExpandFolderMacros(const std::string &path)
{
    std::string result = path;
    for (const FolderMacro &macro : kFolderMacros) {
        if (startsWithNoCase(result, macro.name))
            result = macro.folder() + result.substr(macro.name.size());
    }
    return result;
}

std::string ExpandFolderOption(const std::string &option)
{
    // The macros are ASCII: decoding first leaves them as they are.
    return ExpandFolderMacros(platform::fileNameFromText(option));
}

std::string CollapseApplicationFolder(const std::string &path)
{
    const std::string folder = programFolder();
    if (!folder.empty() && startsWithNoCase(path, folder))
        return "%%ApplicationFolder" + path.substr(folder.size());
    return path;
}

std::string RebasePath(const std::string &path, const std::string &newFolder)
{
    for (const FolderMacro &macro : kFolderMacros) {
        if (startsWithNoCase(path, macro.name))
            return newFolder + path.substr(macro.name.size());
    }
    const size_t last = path.find_last_of("\\/");
    if (last != std::string::npos)
        return newFolder + path.substr(last);
    return path;
}

QString ExpandToLocalPath(const std::string &storedPath)
{
    return LocalFileName(ExpandFolderMacros(storedPath));
}

// Paths ------------------------------------------------------------------------------------------

std::string FolderOfPath(const std::string &path)
{
    const size_t last = path.find_last_of("\\/");
    if (last == std::string::npos)
        return {};
    if (last == 0)
        return path.substr(0, 1); // the root folder keeps its separator
    return path.substr(0, last);
}

bool IsAbsolutePath(const std::string &path)
{
    if (!path.empty() && path[0] == '/')
        return true; // a local absolute path of this machine
    // A drive letter, or a path from the root or from a server; "a\b" is relative.
    return path.size() >= 2 && (path[1] == ':' || path[0] == '\\');
}

std::string MakeRelativePath(const std::string &path, const std::string &folder)
{
    if (folder.size() < path.size() && lowerAscii(std::string_view(path).substr(0, folder.size())) == folder
        && isSeparator(path[folder.size()]))
        return path.substr(folder.size());
    return path;
}

std::string FileNameToIdentifier(const std::string &path)
{
    const size_t last = path.find_last_of("\\/");
    const std::string name = last == std::string::npos ? path : path.substr(last + 1);
    std::string id;
    for (char c : name) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            id.push_back(c);
        if (id.size() == 20)
            break;
    }
    if (id.empty() && !path.empty())
        id = path.substr(0, 1);
    return id;
}

int DriveNumberOfPath(const std::string &path)
{
    if (path.empty() || path[0] == '\\')
        return 0;
    const char c = path[0];
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 1;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 1;
    return 0;
}

std::string GetOpenDialogFolder()
{
    std::string folder = !OpenToProjectFolderOption() && !LastDialogFolder.empty() ? LastDialogFolder
                                                                                   : ProjectFolderPath;
    if ((QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) && !ProjectFolderPath.empty())
        folder = ProjectFolderPath;
    return folder;
}

void ExploreFolder(const std::string &folder)
{
    OpenWithDesktop(ExpandToLocalPath(folder));
}

bool ChooseDocumentTemplate(const std::string &extensionIn, std::string &path, const std::string &creatingName)
{
    std::string extension = extensionIn;
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    path.clear();

    const std::string folder = ExpandFolderOption(DocumentTemplatesPathOption());
    const QDir dir(LocalFileName(folder));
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
    auto pathOf = [&](const QString &name) { return folder + "/" + platform::fileNameFromQString(name) + extension; };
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
