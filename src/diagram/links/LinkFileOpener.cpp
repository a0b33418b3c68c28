#include "diagram/links/LinkFileOpener.h"

#include "app/options/AppOptions.h"
#include "app/search/ProjectFileSearch.h"
#include "app/services/AppHooks.h"
#include "app/services/NotAvailable.h"
#include "platform/CodePage.h"
#include "platform/FilePath.h"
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
bool exists(const platform::FilePath &path, QString &local, QString &folder)
{
    local = platform::localPath(path.toQString());
    const QFileInfo info(local);
    if (info.isDir() && folder.isEmpty())
        folder = local;
    return info.isFile();
}

// The link names a folder: said as what it is.
void refuseFolder(const QString &folder)
{
    CustomMessage = "CANNOT OPEN OBJECT LINK" + MessageSeparator + "\""
                    + platform::FilePath::fromQString(folder).inMessage()
                    + "\" is a folder, not a file. An object link opens a file: choose one in the Document Links "
                      "dialog.";
    LastError = kCustomMessage;
    ShowLastError();
    LastError = 0;
}

platform::FilePath customApplicationFor(const platform::FilePath &link)
{
    const AppOptionsRecType &options = Options();
    if (!options.SpecifyOpeningApp)
        return {};
    for (const CustomAppType &app : options.CustomApp)
        if (!app.Path.empty() && !app.Filter.empty() && HasListedExtension(link, app.Filter))
            return platform::FilePath::fromRecorded(app.Path);
    return {};
}

void refuse(const std::string &text)
{
    CustomMessage = "CANNOT OPEN OBJECT LINK" + MessageSeparator + text;
    LastError = kCustomMessage;
    ShowLastError();
    LastError = 0;
}

void copyEntryName(const std::string &entryName)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(platform::fromCp1252(StripNamespacePrefix(entryName)));
}

// A link with a scheme ("https://...", "mailto:...") is an address, not a file: a web address goes to
// the browser, any other goes to the desktop once the user agrees (its handler may be a program).
bool openLinkAddress(const std::string &link)
{
    std::string address = link;
    if (IsWebAddress(address)) {
        OpenInBrowser(address);
        return true;
    }
    // Only what is plainly an address: "scheme://..." or "mailto:...". A file may well be called
    // "Notes:1.txt" here, and a drive letter ("C:\...") is one letter.
    const std::size_t colon = link.find(':');
    if (colon == std::string::npos || colon < 2)
        return false;
    const bool mail = colon == 6
                      && QString::fromLatin1(link.data(), 6).compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0;
    if (!mail && link.compare(colon, 3, "://") != 0)
        return false;
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = link[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool other = i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.');
        if (!letter && !other)
            return false;
    }
    const QString target = platform::fromCp1252(link);
    if (MayHandOver(target, QStringLiteral("the desktop")) && !platform::openAddressWithAssociatedApplication(target))
        refuse("No application could open \"" + link + "\".");
    return true;
}

} // namespace

bool IsOwnDocumentFile(const platform::FilePath &path)
{
    static constexpr std::array<std::string_view, 16> extensions{"dfd", "erd", "cls",  "std", "sc",  "tsk",
                                                                 "obj", "srn", "dd",   "tdd", "rqt", "trq",
                                                                 "txt", "rp",  "list", "spc"};
    const QString suffix = QFileInfo(path.toQString()).suffix().toLower();
    for (std::string_view e : extensions)
        if (suffix == QLatin1String(e.data(), static_cast<int>(e.size())))
            return true;
    return false;
}

bool OpenLinkFile(const std::string &link, const std::string &entryName)
{
    if (link.empty())
        return false;
    if (openLinkAddress(link)) {
        copyEntryName(entryName);
        return true;
    }
    // The link is a record; the file it names is a path of this machine.
    const platform::FilePath linked = platform::FilePath::fromRecorded(link);
    const platform::FilePath application = customApplicationFor(linked);
    QString local;
    const bool absolute = (link.size() > 1 && (link[1] == ':' || link[1] == '\\'))
                          || platform::isAbsoluteStoredPath(linked.toQString());
    bool found = false;
    QString folderFound;
    if (absolute) {
        found = exists(linked, local, folderFound);
        if (!found) {
            if (!folderFound.isEmpty())
                refuseFolder(folderFound);
            else
                showError(kAbsoluteLinkMissing);
            return true;
        }
    } else {
        if (!ProjectFolderPath.empty())
            found = exists(ProjectFolderPath / linked, local, folderFound);
        platform::FilePath path;
        if (!found && FindFileInNamespaceFolders(link, path))
            found = exists(path, local, folderFound);
        // The namespace folders are searched for files only: a folder of the name is looked for too.
        for (const std::string &space : CurrentNamespaceFolders()) {
            if (found || !folderFound.isEmpty())
                break;
            QString candidate;
            exists(platform::FilePath::fromRecorded(space + link), candidate, folderFound);
        }
        if (!found) {
            if (!folderFound.isEmpty())
                refuseFolder(folderFound);
            else
                showError(kRelativeLinkMissing);
            return true;
        }
    }
    const platform::FilePath file = platform::FilePath::fromQString(platform::storedPath(local));
    const std::string shown = file.inMessage();
    if (IsOwnDocumentFile(file)) {
        // The hook still takes the path as the file system's bytes.
        if (Hooks.OpenDocument.Available())
            Hooks.OpenDocument(file, false);
        else
            ReportNotAvailable("Opening this kind of document");
    } else if (!application.empty()) {
        if (!MayGiveFileToApplication(local, application.toQString()))
            return true;
        // The file is the program's one argument; no command interpreter sees it.
        if (!RunProgram(application, platform::FilePath(), file))
            refuse("The program \"" + application.inMessage() + "\" could not be started.");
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
        if (!platform::openFileWithAssociatedApplication(platform::FilePath::fromQString(local)))
            refuse("No application could open \"" + shown + "\".");
    }
    copyEntryName(entryName);
    return true;
}
