#pragma once

#include "runtime/files/Folders.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

class QLineEdit;
class QListWidget;

// Asking the user for files and folders, and the type filters of the open dialogs.
//
// Filters are kept in the system's own form, "Name|pattern;pattern|Name|pattern", and turned into
// Qt's form only when a dialog is shown. What a picker gives back is a platform::FilePath.

// ProjectFolderPath and LastDialogFolder: see runtime/Folders.h.
extern std::string CodeFileFilter; // filter of the Open Code command, at most 255 characters

// The default filter that the shared open dialog returns to after each use.
inline constexpr const char *kDefaultOpenFilter = "Text (*.TXT,*.RP,*.LIST)|*.TXT;*.RP;*.LIST|All|*.*";

struct SFReply {
    bool good = false;
    std::string fType;        // four characters
    platform::FilePath fName; // full path
};

// The request a file dialog answers. The program shows Qt's file dialog; tests install a handler
// that answers from a script.
// SaveFile asks for a new or existing file to write (the caller asks before replacing one).
enum class FileDialogMode { OpenFile, OpenFiles, SelectFolder, SaveFile };
struct FileDialogRequest {
    FileDialogMode mode = FileDialogMode::OpenFile;
    QString title;
    QString folder;        // start folder
    QString fileName;      // proposed file name
    QString filter;        // the system's form
    QString acceptLabel;   // empty: the dialog's own
    QString defaultSuffix; // SaveFile: added to a name typed without extension
    bool programs = false; // the first filter lists the files that can be run (any name)
    // The folder is that of the document the window shows: the dialog starts there even when it
    // is the program's own folder (a help document shipped beside the program).
    bool documentFolder = false;
    int filterIndex = 1; // the filter entry in force at the start, 1 for the first
    // When set, receives the entry in force when the user chose a file (untouched on Cancel).
    int *chosenFilterIndex = nullptr;
};
// The chosen paths; empty when cancelled.
using FileDialogHandler = std::function<QStringList(const FileDialogRequest &)>;
FileDialogHandler SetFileDialogHandler(FileDialogHandler handler);
QStringList RunFileDialog(const FileDialogRequest &request);
// Whether Shift is held as an open picker starts (it then starts in the project folder); unset,
// the window system is asked. Tests answer it themselves, as they cannot hold a key.
using ShiftQuery = std::function<bool()>;
ShiftQuery SetShiftQuery(ShiftQuery query);

// The filter of the program pickers: programs are files marked executable, whatever their name.
inline constexpr const char *kProgramFileFilter = "Programs|*|All Files|*";

// "Text|*.txt;*.rp|All|*.*" -> Qt's filters, each "Shown (patterns)": the name is shown with the
// patterns once ("Text (*.txt *.rp)", a name's own bracketed list replaced), "*.*" is "*" (names
// without a dot are files too), and the patterns Qt matches ignore letter case ("*.[tT][xX][tT]").
// The dialog hides the matched patterns and shows the name.
QString ToQtNameFilters(const QString &filter);
// A wildcard pattern that matches its letters in either case.
QString CaseInsensitivePattern(const QString &pattern);
// The folder a file dialog opens in for a requested start folder: the user's documents when it is
// empty or missing, or when it is the program's own folder.
QString FileDialogStartFolder(const QString &folder);
// Sets up Qt's file dialog for a request (everything but showing it).
class QFileDialog;
void ConfigureQtFileDialog(QFileDialog &dialog, const FileDialogRequest &request);
// The filter entry in force in the dialog, 1 for the first.
int ChosenFilterEntry(const QFileDialog &dialog);
// Whether a chosen save target may be written: an existing regular file, or a new name in an
// existing folder. Anything else (a folder, a device, a pipe) is refused with a message.
bool CheckSaveTarget(const QString &path);

std::string BuildOpenFileFilter(bool readOnly);
void BuildCustomAppFilter();
bool IsFilterChar(unsigned char c);
bool HasListedExtension(const platform::FilePath &path, const std::string &patterns);
// A picture or script file a document or script names (stored text: a folder macro, a name
// relative to the usual folders), as the file found; when none is, the name itself as a path, for
// the caller to report.
platform::FilePath FindPictureFile(const std::string &storedName);
platform::FilePath FindScriptFile(const std::string &storedName);
// A folder choice: the chooser registered as DialogHooks.chooseFolder (the help
// program's "Select Folder") gets the start folder as a path of this machine; without one, the file
// dialog's folder mode asks.
platform::FilePath SelectFolder(const platform::FilePath &start, bool emptyOnCancel);
platform::FilePath ChooseOpenFile(const platform::FilePath &folder, const std::string &filter);
std::vector<platform::FilePath> ChooseOpenFiles(const platform::FilePath &folder, const std::string &filter);
platform::FilePath AskFileName(const platform::FilePath &proposed);
platform::FilePath ChooseTextFile();
bool GetListImportFile(bool ask, SFReply &reply);
// The index, in the list of open code documents (see DialogServices), of the chosen document, or
// -1 for none.
int ChooseCodeDocument();

class TPromptFileNameDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPromptFileNameDlg(QWidget *parent = nullptr);
    QLineEdit *FileNameEdit = nullptr;
};

class TSelectCodeFileDlg : public QDialog {
    Q_OBJECT
public:
    explicit TSelectCodeFileDlg(QWidget *parent = nullptr);
    QListWidget *CodeFileListBox = nullptr;
};
