/*
 * Creates and edits header templates, small text files found in a folder that the options select.
 * A new template is built in memory with CR line ends, written with CR LF, read back into CR
 * alone, passed to the edit hook and written again when that hook returns true.
 * HeaderTemplateHooks is shared state: its file name prompt has a built-in replacement here, its
 * editor has none. Problems reach the user by filling CustomMessage first, then setting LastError
 * and calling ShowLastError.
 */
#include "runtime/text/HeaderTemplate.h"
#include "runtime/services/HeaderTemplateServices.h"
#include "platform/SaveFile.h"

#include "platform/CodePage.h"
#include "platform/FilePath.h"
#include "runtime/files/FileBytes.h"
#include "runtime/messages/MsgB.h"
#include "runtime/options/RuntimeOptions.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSaveFile>
#include <QVBoxLayout>
#include <utility>

namespace {

constexpr MessageNumber kFileNotFound = 2600;

const char *const kRule = "// -------------------------------------";
// The %%GetData marks go into the template file as they stand; nothing in this code replaces them
// with values.
const char *const kFunctionLines[] = {
    "// Item Name:    %%GetData\"ItemName\"",
    "// Description:  %%GetData\"Describe\"",
};
const char *const kFileLines[] = {
    "// File Name:    %%GetData\"FileName\"",     "// User Name:    %%GetData\"UserName\"",
    "// Organization: %%GetData\"Organization\"", "// Date:         %%GetData\"ComputerDate\"",
    "// Time:         %%GetData\"ComputerTime\"",
};

// `name` works both ways: it fills the edit field at first and receives the result. It changes
// only when the dialog is accepted and the typed text can be recorded, so a false return leaves it
// as it was.
bool askFileNameDialog(const std::string &label, std::string &name)
{
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("PromptFileNameDlg"));
    dialog.setWindowTitle(QStringLiteral("File Name"));
    // The layout and widgets made with new belong to the dialog through their parent, which
    // deletes them when it goes out of scope; they need no delete of their own.
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(platform::fromCp1252(label), &dialog));
    auto *edit = new QLineEdit(platform::FilePath::fromRecorded(name).toQString(), &dialog);
    edit->setObjectName(QStringLiteral("FileNameEdit"));
    layout->addWidget(edit);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The name is kept as its record, a letter beyond Windows-1252 as its reference.
    const std::optional<std::string> recorded = platform::FilePath::fromQString(edit->text()).recorded();
    // A text that has no recorded form ends like a cancel.
    if (!recorded)
        return false;
    name = *recorded;
    return true;
}

// Reads a text file, its line ends turned into CR alone. A missing file is reported.
bool readTemplate(const QString &path, CharBlock &text)
{
    QFile file(path);
    if (!file.exists()) {
        std::string message;
        GetMessageText(kFileNotFound, message);
        CustomMessage = message + platform::FilePath::fromQString(QDir::toNativeSeparators(path)).inMessage();
        LastError = kCustomMessage;
        ShowLastError();
        return false;
    }
    // Only a regular file, read to a limit: a pipe would block the read until something writes
    // into it, and a device such as /dev/zero never ends.
    std::string bytes;
    if (!ReadFileBytes(path, bytes))
        return false;
    // Cleared only after the read has succeeded, so a failed read leaves the caller's text alone.
    text.clear();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        // At a CR LF pair the index moves on to the LF while c still holds the CR, so the pair
        // adds one CR: "a\r\nb" becomes "a\rb". A lone LF also becomes a CR, and "\n\n" keeps its
        // empty line as two CRs.
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        text += c == '\n' ? '\r' : c;
    }
    return true;
}

// Declined is kept apart from Failed because EditHeaderTemplate carries on with the existing file
// after the first and stops after the second.
enum class WriteResult { Written, Declined, Failed };

// Writes the text with CR LF line ends, replacing the file as a whole; asks before replacing an
// existing file when `ask` is set. A failed write is reported and keeps the old file.
WriteResult writeTemplate(const QString &path, const CharBlock &text, bool ask)
{
    if (ask && QFileInfo::exists(path)) {
        CustomMessage = "Replace existing file, "
                        + platform::FilePath::fromQString(QFileInfo(path).fileName()).inMessage() + "?";
        if (!AskYesNo(kCustomMessage))
            return WriteResult::Declined;
    }
    QByteArray bytes;
    // Room for one line end per 16 characters, an estimate only: 1600 characters reserve 1700
    // bytes, and shorter lines just make the array grow.
    bytes.reserve(qsizetype(text.size() + text.size() / 16));
    for (char c : text) {
        bytes += c;
        // The text must hold CR alone as its line end. An LF already in it is copied too, so
        // "\r\n" would be written as "\r\n\n".
        if (c == '\r')
            bytes += '\n';
    }
    QSaveFile file(path);
    // The steps run in this order and stop at the first failure, so a file that was written only
    // in part is not committed.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !platform::commitSaveFile(file)) {
        CustomMessage = "Unable to write file: "
                        + platform::FilePath::fromQString(QDir::toNativeSeparators(path)).inMessage();
        LastError = kCustomMessage;
        ShowLastError();
        return WriteResult::Failed;
    }
    return WriteResult::Written;
}

} // namespace

HeaderTemplateUi HeaderTemplateHooks;

// Hands back the previous set of hooks, so a caller that replaces them for a while can restore
// them with a second call.
HeaderTemplateUi SetHeaderTemplateUi(HeaderTemplateUi newUi)
{
    return std::exchange(HeaderTemplateHooks, std::move(newUi));
}

std::string NewHeaderTemplateText(bool functionHeader)
{
    // The rule is made a std::string before the CR is added; adding a char to a plain const char
    // pointer would move the pointer instead. Every line, the last included, ends in CR.
    std::string text = std::string(kRule) + '\r';
    if (functionHeader)
        for (const char *line : kFunctionLines)
            text += std::string(line) + '\r';
    else
        for (const char *line : kFileLines)
            text += std::string(line) + '\r';
    text += std::string(kRule) + '\r';
    return text;
}

platform::FilePath HeaderTemplateFolder()
{
    // Both conditions are needed: with the option on but no path set, the project folder is used.
    // Folder macros are expanded only in the templates path.
    if (UseDocumentTemplatesOption() && !DocumentTemplatesPathOption().empty())
        return ExpandFolderMacrosHook(DocumentTemplatesPathOption());
    return ProjectFolderPathValue();
}

// An empty fileName selects creation, any other value goes straight to editing. The three
// reference parameters are set once the new file is written or an existing one is kept, and they
// stay set even if the editing that follows is cancelled.
void EditHeaderTemplate(std::string &fileName, bool &inUse, std::string &buttonCaption, bool functionHeader)
{
    // This repeats the test in HeaderTemplateFolder. The two must agree, or the prompt would name
    // a different folder from the one the file goes to.
    const bool templatesFolder = UseDocumentTemplatesOption() && !DocumentTemplatesPathOption().empty();
    const QDir folder(HeaderTemplateFolder().toQString());
    QString path;
    if (!fileName.empty()) {
        // QDir::filePath returns an absolute name unchanged, so the folder matters only for
        // relative names.
        path = folder.filePath(platform::FilePath::fromRecorded(fileName).toQString());
    } else {
        const std::string label = templatesFolder
                                      ? "The new header file will be stored in the Document Templates folder."
                                      : "The new header file will be stored in the Project folder.";
        std::string name = functionHeader ? "FunctionHeader.txt" : "FileHeader.txt";
        const bool ok = HeaderTemplateHooks.askFileName.Available() ? HeaderTemplateHooks.askFileName(label, name)
                                                                    : askFileNameDialog(label, name);
        if (!ok || name.empty())
            return;
        path = folder.filePath(platform::FilePath::fromRecorded(name).toQString());
        // Declining to replace an existing file keeps that file as the template.
        if (writeTemplate(path, NewHeaderTemplateText(functionHeader), true) == WriteResult::Failed)
            return;
        // The setting records the name as it was typed, which a record always holds.
        fileName = platform::FilePath::fromQString(QFileInfo(path).fileName()).recorded().value_or(name);
        inUse = true;
        buttonCaption = "Open";
    }

    // Read from disk even right after creation, so that keeping an existing file shows that file's
    // own text and not the new template.
    CharBlock text;
    if (!readTemplate(path, text))
        return;
    if (!HeaderTemplateHooks.editText.Available()) {
        CustomMessage = "HEADER TEMPLATE" + MessageSeparator
                        + "The Script Edit dialog is not available, so the header template cannot be edited here: "
                        + platform::FilePath::fromQString(QDir::toNativeSeparators(path)).inMessage();
        LastError = kCustomMessage;
        ShowLastError();
        return;
    }
    const std::string caption = "File Header: "
                                + platform::FilePath::fromQString(QDir::toNativeSeparators(path)).inMessage();
    // The hook edits `text` in place. No question is asked before saving, as the file replaced is
    // the one just read, and writeTemplate reports a failure itself.
    if (HeaderTemplateHooks.editText(caption, text))
        writeTemplate(path, text, false);
}
