#include "help/window/HelpActions.h"

#include "platform/FilePath.h"
#include "help/actions/TPopupMessageDlg.h"
#include "help/model/HelpDocument.h"
#include "help/model/HelpViewState.h"
#include "help/navigation/HelpNavigation.h"
#include "help/utilities/HelpMessages.h"
#include "help/window/THelpForm.h"
#include "platform/CodePage.h"
#include "platform/LocalPath.h"
#include "platform/ProcessLauncher.h"
#include "platform/SharedLibrary.h"
#include "platform/ShellOpen.h"
#include "runtime/programs/DocumentPrograms.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QStringList>
#include <QTextEdit>
#include <QTreeWidget>
#include <QUrl>

#include <algorithm>

namespace {

void showErrorWord()
{
    ShowHelpErrorOnce();
}

void callProcedure(const QString &path, const std::string &procedure, const std::string &argument)
{
    const QString file = platform::resolveSharedLibrary(path);
    const QByteArray name = QByteArray::fromStdString(procedure);
    const platform::LibraryCallResult result = argument.empty()
                                                   ? platform::callLibraryProcedure(file, name)
                                                   : platform::callLibraryProcedure(file, name,
                                                                                    platform::fromCp1252(argument));
    if (result == platform::LibraryCallResult::NotLoaded)
        HelpError = 36;
    else if (result == platform::LibraryCallResult::ProcedureMissing)
        HelpError = 37;
}

// A program named without a folder is looked for on the search path, as the shell would.
QString programFile(const QString &stored)
{
    if (!stored.contains(QLatin1Char('/')) && !stored.contains(QLatin1Char('\\'))) {
        const QString found = QStandardPaths::findExecutable(stored);
        if (!found.isEmpty())
            return found;
    }
    return platform::localPath(stored);
}

// Decimal as the run time reads it: blanks around it, a sign, digits.
bool readInteger(const QString &text, int &value)
{
    bool ok = false;
    value = text.trimmed().toInt(&ok, 10);
    return ok;
}

void openThroughDesktop(const QString &text, bool address)
{
    if (text.isEmpty())
        return;
    const QUrl url(text);
    const bool hasScheme = address && url.scheme().size() > 1;
    // Asked about already when it is no document (documentMayOpen): what goes now is agreed to.
    const bool opened = hasScheme ? platform::openAddressWithAssociatedApplication(text)
                                  : platform::openFileWithAssociatedApplication(
                                      platform::FilePath::fromQString(platform::localPath(text)));
    if (!opened) {
        HelpCustomMessage = QStringLiteral("ACTION FAILED.  The desktop could not open: ") + text;
        HelpError = kHelpCustomMessage;
        ShowHelpErrorOnce();
    }
}

// The values of the document's parameter file as the window holds them: the action texts take
// their "$$" words from them, so another parameter file may make another command line of the same
// document. An answer holds for the document together with these.
QByteArray parameterValues(const THelpForm &form)
{
    const HelpViewState &view = form.viewState();
    QByteArray values;
    for (int n = 1; n <= std::min(view.ParameterCount, kMaxParameters); ++n) {
        values += QByteArray::fromStdString(view.ParameterNames[std::size_t(n)]) + '\0';
        values += QByteArray::fromStdString(view.ParameterValues[std::size_t(n)]) + '\0';
    }
    return values;
}

bool documentMayStartCommand(const THelpForm &form, const QString &commandLine)
{
    return MayDocumentStartProgram(form.document().FileName, commandLine, parameterValues(form));
}

// The document names the program; one click must not start what its reader never saw. Asked the
// first time this document (as its file is now) would start one.
bool documentMayStart(const THelpForm &form, const std::string &path, const std::string &parameter,
                      const std::string &argument)
{
    // The action records the path as text; the file is named by the letters it stands for.
    const QString stored = platform::FilePath::fromRecorded(path).toQString();
    QString commandLine;
    if (platform::isSharedLibraryPath(stored)) {
        commandLine = QStringLiteral("%1: %2").arg(platform::resolveSharedLibrary(stored),
                                                   platform::fromCp1252(parameter));
        if (!argument.empty())
            commandLine += QStringLiteral(" \"%1\"").arg(platform::fromCp1252(argument));
    } else {
        commandLine = ProgramCommandLine(programFile(stored), platform::fromCp1252(parameter));
    }
    return documentMayStartCommand(form, commandLine);
}

// A movie or an address the desktop only shows opens at once; anything else the desktop would be
// handed (a program, a launcher, another scheme's handler, a file that is not there) is asked about
// as a program action is.
bool documentMayOpen(const THelpForm &form, const QString &target)
{
    if (target.isEmpty())
        return true;
    const platform::DesktopTargetJudgement judged = platform::judgeDesktopTarget(target);
    if (judged.kind == platform::DesktopTarget::Document)
        return true;
    // Nothing there is no document, and no answer makes it one.
    if (judged.kind == platform::DesktopTarget::Missing) {
        HelpCustomMessage = QStringLiteral("ACTION FAILED.  ")
                            + MissingTargetText(judged.file.isEmpty() ? target.trimmed() : judged.file);
        HelpError = kHelpCustomMessage;
        ShowHelpErrorOnce();
        return false;
    }
    // The question says what the target is, so that a launcher named like a document is known.
    return documentMayStartCommand(form, ProgramCommandLine(QLatin1String(kOpenAddressCommand), target));
}

void runTopicAction(THelpForm &form, QString title)
{
    if (title.isEmpty())
        return;
    const bool contentsPage = form.ContentsPageActive();
    if (title.startsWith(QLatin1Char('[')) && !form.LoadExternalFile(title, contentsPage))
        return;
    const HelpDocument &doc = form.document();
    const int n = TopicIndexOf(doc, title);
    if (n == 0 || !doc.TopicArray[n].Included)
        return;
    if (contentsPage)
        form.SelectTreeNodeByTitle(form.findChild<QTreeWidget *>(QStringLiteral("ContentsTreeView")), title);
    else
        form.ShowTopic(title, false);
}

} // namespace

void RunExternalTarget(const std::string &path, const std::string &parameter, const std::string &argument)
{
    HelpError = 0;
    // The action records the path as text; the file is named by the letters it stands for.
    const QString stored = platform::FilePath::fromRecorded(path).toQString();
    if (platform::isSharedLibraryPath(stored)) {
        callProcedure(stored, parameter, argument);
    } else if (stored.isEmpty()) {
        HelpError = 35;
    } else {
        QStringList arguments;
        if (!parameter.empty())
            arguments.append(platform::fromCp1252(parameter));
        if (!platform::startDetachedProgram(platform::FilePath::fromQString(programFile(stored)), arguments, {}))
            HelpError = 34;
    }
    showErrorWord();
}

void RunExternalTargetEx(const std::string &path, const std::string &name, const std::string &parameter)
{
    HelpError = 0;
    // The action records the path as text; the file is named by the letters it stands for.
    const QString stored = platform::FilePath::fromRecorded(path).toQString();
    if (platform::isSharedLibraryPath(stored)) {
        callProcedure(stored, name, parameter);
    } else if (name == "TobrinelCommand") {
        // A COM class is a Windows registration that no program here answers; the action stays in
        // the document for copies of the program on Windows.
        HelpCustomMessage = QStringLiteral("ACTION FAILED.  COM automation is not available on this system.");
        HelpError = kHelpCustomMessage;
    }
    showErrorWord();
}

int PopupDefaultWidth(int longestLine)
{
    if (longestLine > 140)
        return 400;
    if (longestLine > 50)
        return 200;
    if (longestLine < 9)
        return 60;
    return 120;
}

PopupMessageLayout LayoutPopupMessage(const QString &barText, const QString &sizeText)
{
    PopupMessageLayout layout;
    const QStringList lines = barText.split(QLatin1Char('|'));
    int longest = 0;
    for (const QString &line : lines)
        longest = std::max(longest, int(line.size()));
    layout.text = lines.join(QStringLiteral("\r\n"));
    layout.width = PopupDefaultWidth(longest);
    const QStringList fields = sizeText.split(QLatin1Char(','));
    if (sizeText.isEmpty() || fields.size() != 2)
        return layout;
    int sizes[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        if (!readInteger(fields[k], sizes[k])) {
            layout.failure = QStringLiteral("'%1' is not a valid integer value").arg(fields[k]);
            return layout;
        }
        if (sizes[k] < 22 || sizes[k] > 1000)
            sizes[k] = 22;
    }
    layout.width = sizes[0];
    layout.height = sizes[1];
    return layout;
}

TPopupMessageDlg *ShowPopupMessage(QWidget *owner, const QString &barText, const QString &sizeText, QPoint mouse)
{
    const PopupMessageLayout layout = LayoutPopupMessage(barText, sizeText);
    if (!layout.failure.isEmpty()) {
        ShowInformation(layout.failure);
        return nullptr;
    }
    // One popup serves every message of the window: a hidden one is shown again.
    auto *popup = owner ? owner->findChild<TPopupMessageDlg *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!popup)
        popup = new TPopupMessageDlg(owner);
    popup->resize(layout.width, popup->height());
    popup->Memo->setPlainText(layout.text);
    popup->show();
    const int height = layout.height > 0 ? layout.height : 14 * popup->MemoLineCount() + 14;
    popup->resize(layout.width, height);
    popup->move(mouse.x() - layout.width / 2, mouse.y() - height / 2);
    popup->raise();
    popup->activateWindow();
    return popup;
}

void RunAction(THelpForm &form, int number)
{
    const HelpDocument &doc = form.document();
    if (number < 1 || number > std::min(doc.ActionCount, kMaxActions) || doc.ActionArray[number].Title.isEmpty())
        return;
    const ActionRec action = doc.ActionArray[number];
    auto text = [&form](const QString &edit) { return form.ParameterReplacement(edit); };
    auto bytes = [&text](const QString &edit) { return platform::toCp1252(text(edit)); };
    switch (action.WindowsAction) {
    case kActionExecutable: {
        const std::string path = bytes(action.WindowsEdit1);
        const std::string parameter = bytes(action.WindowsEdit2);
        if (!path.empty() && documentMayStart(form, path, parameter, std::string()))
            RunExternalTarget(path, parameter, std::string());
        break;
    }
    case kActionMessage:
        ShowPopupMessage(&form, text(action.WindowsEdit1), text(action.WindowsEdit2), QCursor::pos());
        break;
    case kActionComMethod: {
        const std::string path = bytes(action.WindowsEdit1);
        const std::string name = bytes(action.WindowsEdit2);
        const std::string parameter = bytes(action.WindowsEdit3);
        // A COM class runs nothing here; a shared library's procedure is a program all the same.
        if (platform::isSharedLibraryPath(platform::FilePath::fromRecorded(path).toQString())
            && !documentMayStart(form, path, name, parameter))
            break;
        RunExternalTargetEx(path, name, parameter);
        break;
    }
    case kActionMovie:
    case kActionURL: {
        const QString target = platform::fromCp1252(bytes(action.WindowsEdit1));
        if (documentMayOpen(form, target))
            openThroughDesktop(target, action.WindowsAction == kActionURL);
        break;
    }
    case kActionTopic:
        runTopicAction(form, text(action.WindowsEdit1));
        break;
    case kActionClipboard:
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setText(text(action.WindowsEdit1));
        break;
    default:
        break;
    }
}
