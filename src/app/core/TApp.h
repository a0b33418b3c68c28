#pragma once

#include "platform/FilePath.h"

#include "app/core/TCommand.h"
#include "runtime/records/QvTypes.h"

#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <memory>
#include <vector>

class QWidget;
class TCommand;
class TDocument;
class TView;
class TypedBlock;

// The one application object: start-up state, the idle work, the application's own commands and
// menu enabling, the open-document list, and the life of the last posted command.
class TApp {
public:
    TApp();
    ~TApp();

    TApp(const TApp &) = delete;
    TApp &operator=(const TApp &) = delete;

    void IApp();
    // Shut-down: writes the options and frees what the start-up made. Safe to call twice.
    void Free();

    // Idle and command line
    void DoIdle();
    void DoProgramArguments();
    void HandleProgramArgument(const platform::FilePath &name);
    // Saves every changed document. A write that fails ends the command there (Save All, the
    // automatic save), unless `goOnAfterFailure` (leaving the program or the project): then every
    // other named document is still saved, and those that could not be are named together. An
    // untitled document is not asked about after a failure. WriteFailedFlag() tells whether any
    // write failed.
    void DoSaveAll(bool goOnAfterFailure = false);
    void CheckFolderPaths();
    bool NonTextDocOpen() const;

    // Menus
    void DoMenuCommand(CommandNumber number);
    void DoSetupMenus();
    void DoSetupProjectSave();
    // True when the application (or a part registered with it) runs `number`.
    bool HandlesCommand(CommandNumber number) const;
    // Commands of the framework's parts and of the subsystems, which TApp.DoMenuCommand
    // dispatches to. A command with `available` is offered only while that answers true (its
    // window or dialog is there); without, whenever its menu enables it.
    void RegisterCommand(CommandNumber number, std::function<void()> handler, std::function<bool()> available = {});
    void UnregisterCommand(CommandNumber number);

    // Commands
    void PostCommand(std::unique_ptr<TCommand> command);
    void TrackCommand(SPoint mouse);
    void CompleteCommand(SPoint mouse);
    void CommitLastCommand();
    // A view is going away: its last command is committed, or dropped while it still tracks.
    void ForgetView(TView *view);
    // A document is being freed: its pending command is committed while the document can still
    // take it, and never reaches the document afterwards.
    void ForgetDocument(TDocument *document);

    // The private clipboard: `view` (of a clipboard document, which passes to the application)
    // becomes it, with `format` as its document type, and its picture is drawn.
    void SetClipboard(TView *view, const std::string &format);
    bool GetClipboard(const std::string &format) const;

    // Documents, newest first
    void AddDocument(TDocument *document);
    void RemoveDocument(TDocument *document);
    // The factory: a new document of the kind number (nil, with a message, when the kind is not
    // there). `source` is the document a clipboard copy takes its settings from.
    std::unique_ptr<TDocument> DoMakeDocument(TDocument *source, std::int16_t kind);
    // Closes the document of the window: out of the list and freed; the tool bar is refreshed.
    void DeleteDocument(QWidget *window);
    // Cursor iterations: start with 0, call until false (which sets the cursor back to 0).
    bool ForAllDocumentsDo(std::int16_t &cursor, TDocument *&document) const;
    bool ForAllRqtDocsDo(std::int16_t &cursor, TDocument *&document) const;
    // The open document of that file name, folders and letter case aside (the oldest of several).
    TDocument *FindOpenDocument(const platform::FilePath &path) const;
    // The same for a file name as an entry or a list records it (with or without its folder).
    TDocument *FindOpenDocument(const std::string &recordedName) const;
    static bool IsMyDocReferenced(const TDocument *document, const TypedBlock *list);
    // Chooses the current dictionary and requirement document for the document being worked on.
    void SetActiveDDandRqt(const TDocument *document);
    // Writes every other open document (by file name without folder, case counting) to XML and
    // clears XMLRepeatPending, so that one export covers all open documents.
    void RepeatDoWriteToXML(const platform::FilePath &fileName);
    // Makes documents from the XML files of the Document From XML dialog (`path` empty) or from
    // the one file given.
    void DocumentFromXML(const platform::FilePath &path);
    // The same for the file system's bytes of the path (empty: the dialog).
    void SetTopmostTeamDDandTeamRqt(TDocument *&teamDictionary, TDocument *&teamRqt) const;
    void SetDictEnables();
    // Shows or hides the areas of the menus and tool bar that the feature options switch.
    void SetVisibleFeatures();
    // Every open document renews its window title (after the full-file-name option changed).
    void RetitleWindows();

    std::vector<TDocument *> fDocumentList;
    std::unique_ptr<TCommand> fLastCommand;
    std::uint32_t fLastTimeMonitor = 0;
    bool fFirstTime = false;
    QWidget *fHTMLReportDlg = nullptr;
    bool fProjectDocCollectionChanged = false;

    // The command line as the program received it, without the program's own name.
    QStringList fArguments;
    // The clock of the team poll and the auto-save check; tests replace it.
    std::function<std::uint32_t()> fClock;

private:
    void enableApp(CommandNumber number, bool enabled);
    void enableCheckApp(CommandNumber number, bool enabled, bool checked);
    void setupLanguageMenu();
    void autoSaveCheck(std::uint32_t now);
    // Set while auto-save runs Save All: read-only documents are left alone then, not told about
    // at every period.
    bool fAutoSaving = false;
    // Frees a command now, or after the tracking call that is running on it returns.
    void retire(std::unique_ptr<TCommand> command);
    void endTrackingCall();
    // Constrains, records and hands one step to the command; false when the command dropped out.
    bool trackStep(TCommand *command, TrackPhase phase, SPoint anchor, SPoint previous, SPoint &next, bool didMove);

    // The application's own commands of its life cycle (Save All, the project folder).
    void registerOwnCommands();
    void chooseProjectFolder();

    struct RegisteredCommand {
        std::function<void()> handler;
        std::function<bool()> available;
    };
    std::map<CommandNumber, RegisteredCommand> fHandlers;
    std::vector<std::unique_ptr<TCommand>> fRetired;
    int fTrackingDepth = 0;
    bool fFreed = false;
};

// Makes the last command, if any, no longer undoable: for edits made outside the command
// machinery that an undo of the last diagram command would contradict.
void DisableUndo();

// Sets CurrentLanguage for a Format > Language command (1881 to 1893).
void DoLanguageCommand(CommandNumber number);
// The language code of a Format > Language command number; 0 for any other number.
std::int16_t LanguageOfCommand(CommandNumber number);

// The first of the command line's arguments that starts a new file name: a path that does not
// depend on the current folder ("C:...", "\\...", "\...", "/...").
bool StartsNewFileName(const QString &argument);
// Joins the command line's arguments into file names: an argument that starts a new name ends
// the one collected so far, as does any argument after a name that already is an existing file;
// any other is appended after one blank.
QStringList JoinProgramArguments(const QStringList &arguments);
