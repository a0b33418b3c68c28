#include "codegen/driver/GeneratedCodeFiles.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TDocument.h"
#include "app/core/TFrameForm.h"
#include "app/core/TCodeDoc.h"
#include "app/documents/DocumentPaths.h"
#include "classmodel/generation/ModelDialogRunner.h"
#include "platform/CodePage.h"
#include "platform/FileOps.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/FilePickers.h"

#include <QCoreApplication>
#include <QDir>
#include <QListWidget>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace {

GeneratedFileOpener &opener()
{
    static GeneratedFileOpener installed;
    return installed;
}

QString canonicalFolder(const QString &folder)
{
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool isProgramFolder(const QString &folder)
{
    return canonicalFolder(folder) == canonicalFolder(QCoreApplication::applicationDirPath());
}

platform::FilePath withSeparator(const QString &folder)
{
    QString clean = QDir::cleanPath(folder);
    if (!clean.endsWith(QLatin1Char('/')))
        clean += QLatin1Char('/');
    return platform::FilePath::fromQString(clean);
}

// A folder that may receive generated files: it exists and is not the program's own folder.
bool usableFolder(const QString &folder)
{
    return !folder.isEmpty() && QFileInfo(folder).isDir() && !isProgramFolder(folder);
}

QString folderOfFile(const platform::FilePath &path)
{
    if (path.empty())
        return {};
    return QFileInfo(DocumentLocalPath(path)).absolutePath();
}

} // namespace

platform::FilePath DefaultCodeFolder(const platform::FilePath &diagramPath, const platform::FilePath &dictionaryPath)
{
    const QString project = ProjectFolderPath.empty() ? QString() : DocumentLocalPath(ProjectFolderPath);
    for (const QString &candidate : {project, folderOfFile(diagramPath), folderOfFile(dictionaryPath)}) {
        if (usableFolder(candidate))
            return withSeparator(candidate);
    }
    return withSeparator(QDir::homePath());
}

platform::FilePath ResolveCodeFolder(const std::string &storedFolder, const platform::FilePath &fallback)
{
    if (storedFolder.empty())
        return fallback;
    const QString local = ExpandToLocalPath(storedFolder).toQString();
    if (local.isEmpty() || isProgramFolder(local))
        return fallback;
    return withSeparator(local);
}

bool CheckCodeFileName(const std::string &fileName)
{
    const bool bad = fileName.empty() || fileName == "." || fileName == ".."
                     || fileName.find_first_of("/\\") != std::string::npos;
    if (bad)
        ShowCodeGenerationMessage("The file name \"" + fileName
                                  + "\" cannot be used for generated code: a file name made from an entry's name must "
                                    "not name another folder. No file is written for it.");
    return !bad;
}

bool WriteGeneratedFile(const platform::FilePath &path, const CharBlock &block, bool askBeforeReplacing)
{
    const QString file = path.toQString();
    const QFileInfo info(file);
    if (askBeforeReplacing && info.exists()) {
        if (!AskCodeGenerationQuestion("Replace existing file, " + path.fileName().inMessage() + "?"))
            return false;
    }
    std::string bytes;
    bytes.reserve(block.size() + block.size() / 16);
    for (const char c : block) {
        bytes += c;
        if (c == '\r')
            bytes += '\n';
    }
    if (!QDir().mkpath(info.absolutePath()) || !platform::replaceRegenerableFile(file, bytes)) {
        ShowCodeGenerationMessage("The code file " + path.inMessage()
                                  + " could not be written. Any file that was there before is kept as it was.");
        return false;
    }
    return true;
}

TDocument *FindCodeWindowOf(const platform::FilePath &path)
{
    if (!App)
        return nullptr;
    const QString wanted = QDir::cleanPath(path.toQString());
    for (TDocument *document : App->fDocumentList) {
        if (document->itsFileType != "CODE" && document->itsFileType != "BROW")
            continue;
        const QString shown = QDir::cleanPath(DocumentLocalPath(document->fFilename));
        if (shown.compare(wanted, Qt::CaseInsensitive) == 0)
            return document;
    }
    return nullptr;
}

void CloseWithoutSaving(TDocument &document)
{
    document.fChangeCount = 0;
    QWidget *window = document.fMainForm;
    if (!window) {
        if (App)
            App->ForgetDocument(&document);
        return;
    }
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        sub->close();
    else
        window->close();
}

platform::FilePath ChooseOpenCodeWindow()
{
    std::vector<platform::FilePath> paths;
    if (App)
        for (const TDocument *document : App->fDocumentList)
            if ((document->itsFileType == "CODE" || document->itsFileType == "BROW") && !document->fFilename.empty())
                paths.push_back(document->fFilename);
    TSelectCodeFileDlg dialog;
    for (const platform::FilePath &path : paths)
        dialog.CodeFileListBox->addItem(path.fileName().toQString());
    if (RunModelDialog(dialog) != QDialog::Accepted)
        return {};
    const int row = dialog.CodeFileListBox->currentRow();
    if (row < 0 || static_cast<std::size_t>(row) >= paths.size() || !dialog.CodeFileListBox->item(row)->isSelected())
        return {};
    return paths[static_cast<std::size_t>(row)];
}

bool InsertIntoCodeWindow(const platform::FilePath &path, const std::string &text)
{
    auto *code = dynamic_cast<TCodeDoc *>(FindCodeWindowOf(path));
    if (!code || !code->fMemo)
        return false;
    QString inserted = platform::fromCp1252(text);
    inserted.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    inserted.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    code->fMemo->textCursor().insertText(inserted);
    return true;
}

GeneratedFileOpener SetGeneratedFileOpener(GeneratedFileOpener replacement)
{
    GeneratedFileOpener previous = std::move(opener());
    opener() = std::move(replacement);
    return previous;
}

void OpenGeneratedFile(const platform::FilePath &path)
{
    if (opener()) {
        opener()(path);
        return;
    }
    // Generated files open as code documents whatever the dictionary records them as (a browse
    // reference would otherwise route them to a browse window).
    if (FrameForm)
        FrameForm->OpenOldByType(path, "CODE", false);
}

void ShowCodeGenerationMessage(const std::string &text)
{
    CustomMessage = text;
    LastError = kCustomMessage;
    ShowLastError();
    LastError = 0;
}

bool AskCodeGenerationQuestion(const std::string &text)
{
    CustomMessage = text;
    const bool yes = AskYesNo(kCustomMessage);
    LastError = 0;
    return yes;
}
