/*
 * Holds the shared state and helpers of the app tests: the four global scripts, a reset of the
 * framework's process-wide state, a message box recorder, and windows and views that log what they
 * are asked. A press or chosen menu command on a logging view posts a logging command to App. The
 * fixture resets before it builds the frame and again after it destroys it, so handlers must be
 * registered after its SetUp has run.
 */
#include "AppTestSupport.h"

#include "app/clipboard/PrivateClipboard.h"
#include "app/core/WindowHistory.h"
#include "app/documents/DocumentSlots.h"
#include "app/services/NotAvailable.h"
#include "app/services/ShapeServices.h"
#include "app/toolwindows/ToolWindowCommands.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

namespace apptest {

DiagramScript Diagram;
DictionaryScript Dictionary;
EntryScript Entries;
CodeScript Code;

bool DiagramScript::AnyRegistered() const
{
    // One filled slot makes the whole interface count as present. A slot added to the struct
    // belongs in this list too, or a test that fills only that slot gets a null interface.
    return ApplyCurrentLanguage.Available() || SetReferenceFlags.Available() || ClipSize.Available()
           || ScaleFactor.Available() || SetScaleTo100.Available() || ReadyHiddenModel.Available()
           || CurrentDiagram.Available() || SetFirstDiagram.Available() || SetPageCount.Available()
           || GetSetting.Available() || SetSetting.Available() || MakeClipboardCommand.Available()
           || AllShapesExtent.Available() || SelectAll.Available() || FindDiagramOrTableByName.Available()
           || SetCurrentLevel.Available() || StateTableWindow.Available() || ArrangeStateModelWindows.Available()
           || SelectStateTable.Available() || ListPrintableItems.Available() || PrintItem.Available()
           || PageOrientation.Available() || SetPageOrientation.Available() || SetupPrinterPage.Available()
           || SetCaseSensitive.Available() || ApplyDocumentSettings.Available();
}

bool DictionaryScript::AnyRegistered() const
{
    return NamespaceFolders.Available() || FindNamespaceIndex.Available() || NamespaceReadOnly.Available()
           || CurrentEntry.Available() || GetEntryCodeFolder.Available() || SelectObjectsNamed.Available()
           || SelectCellsNamed.Available() || ShowEntriesDialog.Available() || EntryDetailsText.Available()
           || EntryMakeupOf.Available() || ConfigureNewDictionary.Available();
}

bool EntryScript::AnyRegistered() const
{
    return ShowVerifyRqtDialog.Available() || VerifyRange.Available() || VerifyEntry.Available()
           || FindEntryID.Available() || ShowEntry.Available() || SetCaseSensitive.Available() || AddDocRef.Available();
}

bool CodeScript::AnyRegistered() const
{
    return FindKey.Available() || PositionBrowseLists.Available();
}

void ResetFramework()
{
    SetFactoryDefaults();
    // These come after the factory defaults, so a folder the defaults fill in still ends up empty.
    Options().ScrapbookFolder.clear();
    Options().SimulationFolder.clear();
    Options().DocumentTemplatesPath.clear();
    Options().ScriptPath.clear();
    Options().DocumentsAndGuidesFolder.clear();
    Options().IgnoreNonStandardDPI = true;
    ResetAllHooks();
    // Assigning a fresh script empties its slots in place. Documents look at the globals on each
    // request, so those still open lose the interface at once.
    Diagram = DiagramScript{};
    Dictionary = DictionaryScript{};
    Entries = EntryScript{};
    Code = CodeScript{};
    UnregisterShapePrototypes();
    // The recent windows list lives as long as the process: one test's windows, whose files are
    // gone with its folder, must not be offered to the next.
    WindowHistory.fill(WindowHistoryRec{});
}

BoxRecorder::BoxRecorder()
{
    // The handler captures this recorder's address, so the object must stay where it is while
    // installed. With one answer queued, the first box takes it and the second gets Yes.
    SetMessageBoxHandler([this](const BoxRequest &request) {
        seen.push_back(request);
        if (answers.empty())
            return BoxAnswer::Yes;
        const BoxAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    });
}

BoxRecorder::~BoxRecorder()
{
    // Clears the handler instead of putting an earlier one back, so an outer recorder stops
    // recording once an inner one ends.
    SetMessageBoxHandler(nullptr);
}

void RecordingView::DoMouseCommand(SPoint p)
{
    fLog->push_back("press " + std::to_string(p.X) + "," + std::to_string(p.Y));
    auto command = std::make_unique<RecordingCommand>(0, this, fLog);
    // The raw pointer is taken before the move, which leaves the local unique_ptr empty.
    posted = command.get();
    App->PostCommand(std::move(command));
}

void RecordingView::DoMenuCommand(CommandNumber n)
{
    fLog->push_back("view " + std::to_string(n));
    // The chosen command stops here and does not reach TView. A postOn of 0 turns this off, even
    // for command number 0.
    if (n == postOn && postOn != 0) {
        auto command = std::make_unique<RecordingCommand>(n, this, fLog);
        posted = command.get();
        App->PostCommand(std::move(command));
        return;
    }
    TView::DoMenuCommand(n);
}

RecordingView *OpenWindow(TFrameForm &frame, const std::string &type, Log *log)
{
    auto *window = new TDocumentWindow;
    auto document = std::make_unique<RecordingDocument>(type, log);
    auto view = std::make_unique<RecordingView>(document.get(), window->Image(), log);
    // Taken before the view is moved into the window.
    RecordingView *result = view.get();
    window->SetDocument(std::move(document), std::move(view));
    frame.AddDocumentWindow(window);
    return result;
}

bool WaitFor(const std::function<bool()> &done)
{
    QDeadlineTimer deadline(2000);
    // The condition is tested before each round of up to 20 ms and once more at the end, so one
    // met in the last round still counts.
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

void FrameFixture::SetUp()
{
    ResetFramework();
    frame = std::make_unique<TFrameForm>();
    // Ticks are driven by the tests themselves.
    frame->Timer1()->stop();
    // The framework's feature commands, as the program registers them.
    if (App) {
        RegisterToolWindowCommands(*App);
        RegisterPictureExportCommands(*App);
    }
}

void FrameFixture::TearDown()
{
    // The frame goes first, while the scripts and hooks it may call on are still in place.
    frame.reset();
    ResetFramework();
}

std::vector<std::unique_ptr<TDocument>> FillDictionarySlots()
{
    std::vector<std::unique_ptr<TDocument>> open;
    for (int i = 1; i <= kDocumentSlotCount; ++i) {
        open.push_back(std::make_unique<TDocument>("MDIC"));
        // Places count from 1, and the global names the place just before its document is
        // registered. The caller owns the documents through the returned vector.
        CurrentDictionarySlot = std::int16_t(i);
        RegisterDictionarySlot(open.back().get(), nullptr);
    }
    return open;
}

} // namespace apptest
