#include "diagram/links/LinkFileOpener.h"

#include "app/options/AppOptions.h"
#include "app/search/ProjectFileSearch.h"
#include "app/services/AppHooks.h"
#include "app/services/NotAvailable.h"
#include "platform/CodePage.h"
#include "platform/FileNameFromText.h"
#include "platform/FileNameText.h"
#include "platform/LocalPath.h"
#include "platform/ShellOpen.h"
#include "runtime/programs/ExternalTools.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/dialogs/FilePickers.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>

#include <array>
#include <string_view>

namespace {

constexpr MessageNumber kRelativeLinkMissing = 2885;
constexpr MessageNumber kAbsoluteLinkMissing = 2886;

void showError(MessageNumber number)
{
    LastError = number;
    ShowLastError();
    LastError = 0;
}

// A folder where the link's file should be, kept to say so: "does not exist" would send the user
// looking for a name that is there.
bool exists(const std::string &stored, QString &local, QString &folder)
{
    local = platform::localPath(platform::fileNameToQString(stored));
    const QFileInfo info(local);
    if (info.isDir() && folder.isEmpty())
        folder = local;
    return info.isFile();
}

// The link names a folder: said as what it is.
void refuseFolder(const QString &folder)
{
    CustomMessage = "CANNOT OPEN OBJECT LINK" + MessageSeparator + "\"" + platform::fileNameFromQString(folder)
                    + "\" is a folder, not a file. An object link opens a file: choose one in the Document Links "
                      "dialog.";
    LastError = kCustomMessage;
    ShowLastError();
    LastError = 0;
}

std::string customApplicationFor(const std::string &link)
{
    const AppOptionsRecType &options = Options();
    if (!options.SpecifyOpeningApp)
        return {};
    for (const CustomAppType &app : options.CustomApp)
        if (!app.Path.empty() && !app.Filter.empty() && HasListedExtension(link, app.Filter))
            return app.Path;
    return {};
}

void refuse(const std::string &text)
{
    CustomMessage = "CANNOT OPEN OBJECT LINK" + MessageSeparator + text;
    LastError = kCustomMessage;
    ShowLastError();
    LastError = 0;
}

} // namespace

bool IsOwnDocumentFile(const std::string &path)
{
    static constexpr std::array<std::string_view, 16> extensions{"dfd", "erd", "cls",  "std", "sc",  "tsk",
                                                                 "obj", "srn", "dd",   "tdd", "rqt", "trq",
                                                                 "txt", "rp",  "list", "spc"};
    const QString suffix = QFileInfo(platform::fileNameToQString(path)).suffix().toLower();
    for (std::string_view e : extensions)
        if (suffix == QLatin1String(e.data(), static_cast<int>(e.size())))
            return true;
    return false;
}

bool OpenLinkFile(const std::string &link, const std::string &entryName)
{
    if (link.empty())
        return false;
    const std::string application = customApplicationFor(link);
    QString local;
    const bool absolute = (link.size() > 1 && (link[1] == ':' || link[1] == '\\'))
                          || platform::isAbsoluteStoredPath(platform::fromCp1252(link));
    bool found = false;
    QString folderFound;
    if (absolute) {
        found = exists(platform::fileNameFromRecorded(link), local, folderFound);
        if (!found) {
            if (!folderFound.isEmpty())
                refuseFolder(folderFound);
            else
                showError(kAbsoluteLinkMissing);
            return true;
        }
    } else {
        std::string path;
        if (!ProjectFolderPath.empty()) {
            std::string folder = ProjectFolderPath;
            if (folder.back() != '\\' && folder.back() != '/')
                folder += '\\';
            // The project folder is named as the file system names it, the link as it is recorded.
            found = exists(folder + platform::fileNameFromRecorded(link), local, folderFound);
        }
        if (!found && FindFileInNamespaceFolders(link, path))
            found = exists(path, local, folderFound);
        // The namespace folders are searched for files only: a folder of the name is looked for too.
        for (const std::string &space : CurrentNamespaceFolders()) {
            if (found || !folderFound.isEmpty())
                break;
            QString candidate;
            exists(space + platform::fileNameFromText(link), candidate, folderFound);
        }
        if (!found) {
            if (!folderFound.isEmpty())
                refuseFolder(folderFound);
            else
                showError(kRelativeLinkMissing);
            return true;
        }
    }
    const std::string stored = platform::fileNameFromQString(platform::storedPath(local));
    const std::string shown = platform::fileNameInMessage(stored);
    if (IsOwnDocumentFile(stored)) {
        if (Hooks.OpenDocument.Available())
            Hooks.OpenDocument(stored, false);
        else
            ReportNotAvailable("Opening this kind of document");
    } else if (!application.empty()) {
        if (!MayGiveFileToApplication(local, platform::fileNameToQString(application)))
            return true;
        // The file is the program's one argument; no command interpreter sees it.
        if (!RunProgram(platform::FilePath::fromRecorded(application), platform::FilePath(),
                        platform::FilePath::fromFileSystem(stored)))
            refuse("The program \"" + application + "\" could not be started.");
    } else {
        // Judged by what the file is, not by its name: a launcher named ".txt" or ".pdf" is one.
        const platform::DesktopTargetJudgement judged = platform::judgeDesktopTarget(local);
        if (judged.kind == platform::DesktopTarget::Program) {
            refuse("The file \"" + shown + "\" is " + platform::toCp1252(judged.what) + "; links never run programs.");
            return true;
        }
        const bool agreed = judged.kind == platform::DesktopTarget::Document
                                ? AskYesNoText("Open Object Link", "Open the file \"" + shown
                                                                       + "\" with the application the desktop "
                                                                         "associates with it?")
                                : MayHandOver(local, QStringLiteral("the desktop"));
        if (!agreed)
            return true;
        if (!platform::openFileWithAssociatedApplication(local))
            refuse("No application could open \"" + shown + "\".");
    }
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(platform::fromCp1252(StripNamespacePrefix(entryName)));
    return true;
}
