/*
 * Gives the app tests documents, views and commands that are scripted or logged. A
 * ScriptedDocument asked for an interface returns its own adapter, or null while the matching
 * global script is empty; the adapter then hands each call to a slot, together with the document
 * or view concerned. The scripts are global, so one handler serves all scripted documents and
 * tells them apart by that argument. The recording classes write to a Log passed in by pointer,
 * which puts the events of several objects in one order. FrameFixture resets the scripts around
 * each test and owns the frame.
 */
#pragma once

#include "app/core/AppGlobals.h"
#include "app/core/MenuEnabling.h"
#include "app/core/TApp.h"
#include "app/core/TCommand.h"
#include "app/core/TDocument.h"
#include "app/core/TDocumentWindow.h"
#include "app/core/TFrameForm.h"
#include "app/core/TView.h"
#include "app/options/AppOptions.h"
#include "app/services/AppHooks.h"
#include "app/services/CodeDocumentApi.h"
#include "app/services/DiagramDocumentApi.h"
#include "app/services/DictionaryDocumentApi.h"
#include "app/services/EntryDocumentApi.h"
#include "app/services/NotAvailable.h"
#include "runtime/messages/MsgB.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace apptest {

// Puts every seam and option of the framework back to its factory state, with the configured
// folders cleared so the start-up folder check stays quiet unless a test asks for it.
void ResetFramework();

// Records every box and answers questions from a script (Yes when the script is empty).
class BoxRecorder {
public:
    // Recording starts here and ends with the destructor, so the recorder has to be declared
    // before the step whose boxes a test wants to see.
    BoxRecorder();
    ~BoxRecorder();
    // Requests in the order they were shown. Each is stored before its answer is picked.
    std::vector<BoxRequest> seen;
    // Used from the front, one for each box, including boxes that only inform. An unexpected extra
    // box therefore takes the answer meant for the next one.
    std::deque<BoxAnswer> answers;
};

// What the tests' documents answer through the interfaces the framework asks documents for: one
// slot per call, given the document asked. A ScriptedDocument answers an interface only while a
// slot of it is registered, as a kind without it answers none; ResetFramework clears them all.
struct DiagramScript {
    ServiceSlot<void(TDocument &)> ApplyCurrentLanguage;
    ServiceSlot<void(TDocument &, bool byDictionary, bool byRqtDoc)> SetReferenceFlags;
    ServiceSlot<SPoint(TDocument &)> ClipSize;
    ServiceSlot<std::int16_t(TDocument &)> ScaleFactor;
    ServiceSlot<void(TDocument &)> SetScaleTo100;
    ServiceSlot<void(TDocument &, QWidget *frame)> ReadyHiddenModel;
    ServiceSlot<DiagramPlace(TDocument &)> CurrentDiagram;
    ServiceSlot<void(TDocument &, std::int16_t number, const std::string &title)> SetFirstDiagram;
    ServiceSlot<void(TDocument &, std::int16_t across, std::int16_t down)> SetPageCount;
    ServiceSlot<std::string(TDocument &, const std::string &key)> GetSetting;
    ServiceSlot<void(TDocument &, const std::string &key, const std::string &value)> SetSetting;
    // Gets the view, not the document, so a handler reaches the document through the view's
    // fDocument.
    ServiceSlot<std::unique_ptr<TCommand>(TView &, CommandNumber)> MakeClipboardCommand;
    ServiceSlot<SRect(TDocument &)> AllShapesExtent;
    ServiceSlot<void(TView &)> SelectAll;
    ServiceSlot<std::pair<std::int16_t, std::int16_t>(TDocument &, const std::string &name)> FindDiagramOrTableByName;
    ServiceSlot<void(TDocument &, std::int16_t number)> SetCurrentLevel;
    ServiceSlot<QWidget *(TDocument &)> StateTableWindow;
    ServiceSlot<void(TDocument &)> ArrangeStateModelWindows;
    ServiceSlot<void(TDocument &, std::int16_t table)> SelectStateTable;
    ServiceSlot<std::vector<PrintableItem>(TDocument &)> ListPrintableItems;
    ServiceSlot<void(TDocument &, const PrintableItem &, bool showDialog, MergedPrintJob *merged)> PrintItem;
    ServiceSlot<bool(TDocument &)> PageOrientation;
    ServiceSlot<void(TDocument &, bool portrait)> SetPageOrientation;
    ServiceSlot<void(TDocument &)> SetupPrinterPage;
    ServiceSlot<void(TDocument &, bool caseSensitive)> SetCaseSensitive;
    ServiceSlot<void(TDocument &, const GeneratedDocumentSettings &)> ApplyDocumentSettings;
    // Decides whether documents offer this interface at all. Filling one slot switches on every
    // method of the adapter, including those whose own slots are still empty.
    bool AnyRegistered() const;
};
struct DictionaryScript {
    ServiceSlot<std::vector<std::string>(TDocument &)> NamespaceFolders;
    ServiceSlot<std::int16_t(TDocument &, const std::string &prefix)> FindNamespaceIndex;
    ServiceSlot<bool(TDocument &, std::int16_t ns)> NamespaceReadOnly;
    ServiceSlot<std::int32_t(TDocument &)> CurrentEntry;
    ServiceSlot<EntryCodeFolder(TDocument &, std::int32_t entry)> GetEntryCodeFolder;
    // The dictionary that was asked comes first and the diagram second. Both are TDocument
    // references, so a handler that swaps them still compiles.
    ServiceSlot<void(TDocument &dictionary, TDocument &diagram, const std::string &name, std::int16_t kind)>
        SelectObjectsNamed;
    ServiceSlot<void(TDocument &dictionary, TDocument &stateModel, const std::string &name)> SelectCellsNamed;
    // The handler returns the dialog's result and writes the pick into chosen, which is the
    // caller's own string. preselect is a pointer and arrives just as the caller sent it.
    ServiceSlot<bool(TDocument &, const std::string *preselect, std::string &chosen)> ShowEntriesDialog;
    ServiceSlot<std::string(TDocument &, const std::string &name)> EntryDetailsText;
    ServiceSlot<EntryMakeup(TDocument &, const std::string &name)> EntryMakeupOf;
    ServiceSlot<void(TDocument &, std::int16_t language, bool dataModels, bool classModels)> ConfigureNewDictionary;
    bool AnyRegistered() const;
};
struct EntryScript {
    ServiceSlot<bool(TDocument &)> ShowVerifyRqtDialog;
    ServiceSlot<VerifyRangeSettings(TDocument &)> VerifyRange;
    ServiceSlot<VerifyEntryFacts(TDocument &, std::int32_t entry)> VerifyEntry;
    ServiceSlot<std::int32_t(TDocument &, const std::string &name)> FindEntryID;
    ServiceSlot<void(TDocument &, std::int32_t entry)> ShowEntry;
    // Separate from the diagram script's slot of the same name. A test that wants to see both
    // interfaces called has to register both.
    ServiceSlot<void(TDocument &, bool caseSensitive)> SetCaseSensitive;
    ServiceSlot<void(TDocument &, const std::string &fileName, const std::string &type)> AddDocRef;
    bool AnyRegistered() const;
};
struct CodeScript {
    ServiceSlot<void(TDocument &, const std::string &key)> FindKey;
    ServiceSlot<void(TDocument &, std::int32_t entry)> PositionBrowseLists;
    bool AnyRegistered() const;
};
// The adapters read these globals at call time and keep no copy, so a handler replaced in the
// middle of a test takes effect with the next call.
extern DiagramScript Diagram;
extern DictionaryScript Dictionary;
extern EntryScript Entries;
extern CodeScript Code;

// The four interfaces of one document, each call handed to the scripts above.
class ScriptedDiagramApi : public DiagramDocumentApi {
public:
    // Only binds the reference. That matters because the owning document creates its adapters
    // while it is itself still being constructed.
    explicit ScriptedDiagramApi(TDocument &document) : fDocument(document) {}
    void ApplyCurrentLanguage() override { Diagram.ApplyCurrentLanguage(fDocument); }
    void SetReferenceFlags(bool byDictionary, bool byRqtDoc) override
    {
        Diagram.SetReferenceFlags(fDocument, byDictionary, byRqtDoc);
    }
    SPoint ClipSize() override
    {
        // The interface may be present because of some other slot, so this one has fallbacks: the
        // handler if registered, else the size of the document's view, else a default SPoint when
        // there is no view.
        return Diagram.ClipSize.Available() ? Diagram.ClipSize(fDocument)
               : fDocument.fView            ? fDocument.fView->fSize
                                            : SPoint{};
    }
    // Answers 4 until a handler is registered, so a test that scripts another diagram slot need
    // not script the scale too.
    std::int16_t ScaleFactor() override { return Diagram.ScaleFactor.Available() ? Diagram.ScaleFactor(fDocument) : 4; }
    void SetScaleTo100() override { Diagram.SetScaleTo100(fDocument); }
    void ReadyHiddenModel(QWidget *frame) override { Diagram.ReadyHiddenModel(fDocument, frame); }
    DiagramPlace CurrentDiagram() override { return Diagram.CurrentDiagram(fDocument); }
    void SetFirstDiagram(std::int16_t number, const std::string &title) override
    {
        Diagram.SetFirstDiagram(fDocument, number, title);
    }
    void SetPageCount(std::int16_t across, std::int16_t down) override
    {
        Diagram.SetPageCount(fDocument, across, down);
    }
    std::string GetSetting(const std::string &key) override { return Diagram.GetSetting(fDocument, key); }
    void SetSetting(const std::string &key, const std::string &value) override
    {
        Diagram.SetSetting(fDocument, key, value);
    }
    std::unique_ptr<TCommand> MakeClipboardCommand(TView &view, CommandNumber number) override
    {
        // The caller owns the returned command. A handler may return an empty pointer, so a test
        // can stop at this point without running anything. The adapter's own document is not
        // passed on.
        return Diagram.MakeClipboardCommand(view, number);
    }
    SRect AllShapesExtent() override { return Diagram.AllShapesExtent(fDocument); }
    void SelectAll(TView &view) override { Diagram.SelectAll(view); }
    std::pair<std::int16_t, std::int16_t> FindDiagramOrTableByName(const std::string &name) override
    {
        return Diagram.FindDiagramOrTableByName(fDocument, name);
    }
    void SetCurrentLevel(std::int16_t number) override { Diagram.SetCurrentLevel(fDocument, number); }
    QWidget *StateTableWindow() override { return Diagram.StateTableWindow(fDocument); }
    void ArrangeStateModelWindows() override { Diagram.ArrangeStateModelWindows(fDocument); }
    void SelectStateTable(std::int16_t table) override { Diagram.SelectStateTable(fDocument, table); }
    std::vector<PrintableItem> ListPrintableItems() override { return Diagram.ListPrintableItems(fDocument); }
    void PrintItem(const PrintableItem &item, bool showDialog, MergedPrintJob *merged) override
    {
        Diagram.PrintItem(fDocument, item, showDialog, merged);
    }
    bool PageOrientation() override { return Diagram.PageOrientation(fDocument); }
    void SetPageOrientation(bool portrait) override { Diagram.SetPageOrientation(fDocument, portrait); }
    void SetupPrinterPage() override { Diagram.SetupPrinterPage(fDocument); }
    void SetCaseSensitive(bool caseSensitive) override { Diagram.SetCaseSensitive(fDocument, caseSensitive); }
    void ApplyDocumentSettings(const GeneratedDocumentSettings &settings) override
    {
        Diagram.ApplyDocumentSettings(fDocument, settings);
    }

private:
    // A reference, not a copy: the adapter is usable only as long as its document lives, which
    // holds when it is a member of that document.
    TDocument &fDocument;
};

// Hands dictionary calls to the Dictionary script. Two lookups, the namespace index and the
// entry's code folder, answer by themselves while their slots are empty; the others go straight to
// their slots.
class ScriptedDictionaryApi : public DictionaryDocumentApi {
public:
    explicit ScriptedDictionaryApi(TDocument &document) : fDocument(document) {}
    std::vector<std::string> NamespaceFolders() override { return Dictionary.NamespaceFolders(fDocument); }
    std::int16_t FindNamespaceIndex(const std::string &prefix) override
    {
        // Yields -1 while this slot is empty, even if other dictionary slots are filled.
        return Dictionary.FindNamespaceIndex.Available() ? Dictionary.FindNamespaceIndex(fDocument, prefix) : -1;
    }
    bool NamespaceReadOnly(std::int16_t ns) override { return Dictionary.NamespaceReadOnly(fDocument, ns); }
    std::int32_t CurrentEntry() override { return Dictionary.CurrentEntry(fDocument); }
    EntryCodeFolder GetEntryCodeFolder(std::int32_t entry) override
    {
        // A default EntryCodeFolder stands in while the slot is empty, so the caller gets a value
        // to inspect without any script.
        return Dictionary.GetEntryCodeFolder.Available() ? Dictionary.GetEntryCodeFolder(fDocument, entry)
                                                         : EntryCodeFolder{};
    }
    void SelectObjectsNamed(TDocument &diagram, const std::string &name, std::int16_t kind) override
    {
        // The adapter's own document goes first as the dictionary, then the diagram the caller
        // named.
        Dictionary.SelectObjectsNamed(fDocument, diagram, name, kind);
    }
    void SelectCellsNamed(TDocument &stateModel, const std::string &name) override
    {
        Dictionary.SelectCellsNamed(fDocument, stateModel, name);
    }
    bool ShowEntriesDialog(const std::string *preselect, std::string &chosen) override
    {
        return Dictionary.ShowEntriesDialog(fDocument, preselect, chosen);
    }
    std::string EntryDetailsText(const std::string &name) override
    {
        return Dictionary.EntryDetailsText(fDocument, name);
    }
    EntryMakeup EntryMakeupOf(const std::string &name) override { return Dictionary.EntryMakeupOf(fDocument, name); }
    void ConfigureNewDictionary(std::int16_t language, bool dataModels, bool classModels) override
    {
        Dictionary.ConfigureNewDictionary(fDocument, language, dataModels, classModels);
    }

private:
    TDocument &fDocument;
};

// Has no fallbacks: each method goes straight to its slot in Entries, so a test has to register
// each one that its path calls.
class ScriptedEntryApi : public EntryDocumentApi {
public:
    explicit ScriptedEntryApi(TDocument &document) : fDocument(document) {}
    bool ShowVerifyRqtDialog() override { return Entries.ShowVerifyRqtDialog(fDocument); }
    VerifyRangeSettings VerifyRange() override { return Entries.VerifyRange(fDocument); }
    VerifyEntryFacts VerifyEntry(std::int32_t entry) override { return Entries.VerifyEntry(fDocument, entry); }
    std::int32_t FindEntryID(const std::string &name) override { return Entries.FindEntryID(fDocument, name); }
    void ShowEntry(std::int32_t entry) override { Entries.ShowEntry(fDocument, entry); }
    void SetCaseSensitive(bool caseSensitive) override { Entries.SetCaseSensitive(fDocument, caseSensitive); }
    void AddDocRef(const std::string &fileName, const std::string &type) override
    {
        Entries.AddDocRef(fDocument, fileName, type);
    }

private:
    TDocument &fDocument;
};

// Forwards to the Code script without fallbacks. Filling either of the two slots is enough for a
// document to offer both methods.
class ScriptedCodeApi : public CodeDocumentApi {
public:
    explicit ScriptedCodeApi(TDocument &document) : fDocument(document) {}
    void FindKey(const std::string &key) override { Code.FindKey(fDocument, key); }
    void PositionBrowseLists(std::int32_t entry) override { Code.PositionBrowseLists(fDocument, entry); }

private:
    TDocument &fDocument;
};

// A document of any type code that answers the scripted interfaces.
class ScriptedDocument : public TDocument {
public:
    explicit ScriptedDocument(std::string type) : TDocument(std::move(type)) {}
    // Checked afresh on each request, so registering a handler changes what already open documents
    // answer. Null is how a document says that it lacks the interface, and callers have to test
    // for it.
    DiagramDocumentApi *DiagramApi() override { return Diagram.AnyRegistered() ? &fDiagram : nullptr; }
    DictionaryDocumentApi *DictionaryApi() override { return Dictionary.AnyRegistered() ? &fDictionary : nullptr; }
    EntryDocumentApi *EntryApi() override { return Entries.AnyRegistered() ? &fEntries : nullptr; }
    CodeDocumentApi *CodeApi() override { return Code.AnyRegistered() ? &fCode : nullptr; }

private:
    // Members of the document, so the pointers handed out above stay valid until the document is
    // destroyed, even if the script is emptied in between.
    ScriptedDiagramApi fDiagram{*this};
    ScriptedDictionaryApi fDictionary{*this};
    ScriptedEntryApi fEntries{*this};
    ScriptedCodeApi fCode{*this};
};

// A shared log of what commands, views and documents were asked to do.
using Log = std::vector<std::string>;

// Logs menu commands and saves instead of carrying them out, while its interfaces still come from
// the scripts.
class RecordingDocument : public ScriptedDocument {
public:
    RecordingDocument(std::string type, Log *log) : ScriptedDocument(std::move(type)), fLog(log) {}
    // Ends the dispatch: the number is logged and TDocument's version is not called. Command 104
    // gives the entry "document 104".
    void DoMenuCommand(CommandNumber n) override { fLog->push_back("document " + std::to_string(n)); }
    // Writes nothing to disk. The entry carries the file name, so a test can tell which of several
    // documents was saved.
    void Save1Click() override { fLog->push_back("save " + fFilename.inMessage()); }
    void DoSetupMenus() override
    {
        // Enables just the numbers the test listed. TDocument's version is not called, so its
        // items are not enabled from here.
        for (CommandNumber n : enables)
            EnableCommand(n, true);
    }
    Log *fLog;
    std::vector<CommandNumber> enables;
};

// The arguments of one TrackMouse call. RecordingCommand fills it by position, so the members must
// keep this order; the three points share a type, and swapping them would go unnoticed by the
// compiler.
struct TrackStep {
    TrackPhase phase;
    SPoint anchor, previous, next;
    bool moved;
};

class RecordingCommand : public TCommand {
public:
    RecordingCommand(CommandNumber n, TView *view, Log *log) : TCommand(n, view), fLog(log) {}
    // Logging the destruction lets a test check when a command is let go, for example whether
    // "commit" comes before "free". The log therefore has to outlive the command.
    ~RecordingCommand() override { fLog->push_back("free"); }
    void Doit() override { fLog->push_back("doit"); }
    void Undoit() override { fLog->push_back("undoit"); }
    void Redoit() override { fLog->push_back("redoit"); }
    void Commit() override { fLog->push_back("commit"); }
    TCommand *TrackMouse(TrackPhase phase, SPoint anchor, SPoint previous, SPoint next, bool moved) override
    {
        // Recorded before the return value is chosen, so the step that drops the command is in the
        // list as well.
        steps.push_back({phase, anchor, previous, next, moved});
        // Returning this keeps the command as the tracker. With dropOnMove set, the first
        // TrackMove call returns null, while the other phases still return this.
        return dropOnMove && phase == TrackMove ? nullptr : this;
    }
    Log *fLog;
    std::vector<TrackStep> steps;
    bool dropOnMove = false;
};

// A view that logs its share of dispatch and, on a press or a chosen command, posts a command.
class RecordingView : public TView {
public:
    RecordingView(TDocument *document, QWidget *image, Log *log) : TView(document, image), fLog(log) {}
    void DoMouseCommand(SPoint p) override;
    void DoMenuCommand(CommandNumber n) override;
    Log *fLog;
    // The menu command on which the view posts a RecordingCommand of the same number; 0 means
    // none.
    CommandNumber postOn = 0;
    // The command posted last, not owned here. It is not cleared when the command is destroyed, so
    // a test should not follow it once "free" is in the log.
    RecordingCommand *posted = nullptr;
};

// Opens a document window of the given type in the frame; returns its view.
RecordingView *OpenWindow(TFrameForm &frame, const std::string &type, Log *log);

// Processes events until `done` holds or about two seconds passed.
bool WaitFor(const std::function<bool()> &done);

// Builds a frame over freshly reset globals. A derived fixture calls this SetUp before it
// registers handlers, since the reset would wipe them, and calls this TearDown after its own
// cleanup, since the frame is gone afterwards.
class FrameFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::unique_ptr<TFrameForm> frame;
    // Declared after the frame and so destroyed before it. TearDown releases the frame earlier for
    // that reason too: objects that log while they are destroyed still find the log alive.
    Log log;
};

// Ten open dictionaries, one in every dictionary place (no reference lists).
std::vector<std::unique_ptr<TDocument>> FillDictionarySlots();

} // namespace apptest
