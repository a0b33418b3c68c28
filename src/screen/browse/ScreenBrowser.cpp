// Browse mode: a screen document run as a working prototype.

#include "screen/browse/ScreenBrowser.h"
#include "runtime/files/FolderOptions.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TMidi.h"
#include "app/options/AppOptions.h"
#include "app/services/ScreenServices.h"
#include "diagram/model/DgmRec.h"
#include "diagram/model/ShapeIterators.h"
#include "platform/CodePage.h"
#include "platform/FilePath.h"
#include "platform/LocalPath.h"
#include "runtime/programs/DocumentPrograms.h"
#include "runtime/programs/ExternalTools.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/NamedValues.h"
#include "runtime/text/NumberConversions.h"
#include "runtime/draw/DrawingState.h"
#include "screen/document/TScreenDoc.h"
#include "screen/view/TScreenView.h"
#include "screen/widgets/TButtonShape.h"
#include "screen/widgets/TField.h"
#include "screen/widgets/TMenuShape.h"
#include "screen/widgets/TOrganizerShape.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/ShapeTypes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <algorithm>

namespace ScreenBrowserFile {

// Runs a screen document as a live prototype, with gActive naming the browser in charge, or null
// outside a run. Enter keeps the document's values, installs this object as host for the widgets
// and starts the timer; Leave undoes this in an order that matters. Clicks, mouse moves and Tab
// end in a widget's Browse or BrowseHover, and the host methods further down serve edit box, focus
// and history. Calculations pass through RunBrowseScript, which writes a script file, hands it to
// fRunner and removes it. fInScript holds off ticks and hovering meanwhile, and
// fDocument.BrowseFocusShape names the widget taking input.
ScreenBrowser *gActive = nullptr;

constexpr int kRowHeight = 18;

// Values outside 16 bits stop at the limit: 40000 becomes 32767, where a plain cast would wrap it
// to -25536 and throw the shape to the other side.
std::int16_t c16(long v)
{
    return static_cast<std::int16_t>(std::clamp<long>(v, -32768, 32767));
}

// The text travels through the global error state. LastError is set back to 0 afterwards, as a
// code left standing would look like a fresh error to the next code that tests it.
void showMessage(const std::string &text)
{
    CustomMessage = text;
    LastError = kCustomMessage;
    ShowLastError();
    LastError = 0;
}

QString localPathOf(const platform::FilePath &path)
{
    return platform::localPath(path.toQString());
}

// The calculations a widget runs on a click, hover or tick; empty for other objects.
std::string calculationsOf(const TDgmShape &shape)
{
    if (const auto *field = dynamic_cast<const TField *>(&shape))
        return field->fCalculations;
    if (const auto *button = dynamic_cast<const TButtonShape *>(&shape))
        return button->fCalculations;
    if (const auto *menu = dynamic_cast<const TMenuShape *>(&shape))
        return menu->fCalculations;
    if (const auto *table = dynamic_cast<const TTable *>(&shape))
        return table->fCalculations;
    return {};
}

// The width of column `column` (from 1) of a table: the third ";"-field of its item times 6, plus 12.
long columnWidth(const TTable &table, std::size_t column)
{
    // The table's rows of items describe its columns, so column 1 reads rows[0]. A column outside
    // the list gets the bare margin of 12.
    const std::vector<std::string> rows = table.Rows();
    if (column < 1 || column > rows.size())
        return 12;
    const std::vector<std::string> fields = TTable::Fields(rows[column - 1]);
    // An item "A;B;20" gives 20 * 6 + 12 = 132. A missing third field counts as 0, and the limit
    // of 5000 keeps the result at 30012 or less.
    const long size = fields.size() > 2 ? std::clamp<long>(SafeAnsiStrToInt(fields[2]), 0, 5000) : 0;
    return size * 6 + 12;
}

// TTable also serves panel and internet organizers, so the class alone does not make a table with
// cells. A null shape gives false.
bool isTable(const TDgmShape *shape)
{
    const auto *table = dynamic_cast<const TTable *>(shape);
    return table && table->fTableStyle == TTable::TableStyle;
}

} // namespace ScreenBrowserFile

using namespace ScreenBrowserFile;

// When set, it supplies the output that Enter hands to TMidi; when empty, TMidi is made with its
// default.
std::function<std::unique_ptr<platform::MidiOutput>()> ScreenBrowser::MakeNoteOutput;

// Sets up both timers without starting them and makes the script engine the default runner. The
// window may be null, so methods test it before use.
ScreenBrowser::ScreenBrowser(TScreenDoc &document, TScreenView &view, BrowseWindow *window)
    : fDocument(document), fView(view), fWindow(window)
{
    fTimer.setInterval(kTickMilliseconds);
    connect(&fTimer, &QTimer::timeout, this, [this] { TimerTick(); });
    fHoverWait.setSingleShot(true);
    fHoverWait.setInterval(kHoverWaitMilliseconds);
    connect(&fHoverWait, &QTimer::timeout, this, [this] { finishHoverWait(); });
    fRunner = [this](const platform::FilePath &path, const BrowseScript &script) {
        return RunBrowseScriptInEngine(*this, path, script);
    };
}

// Leaving here gives the document its values back, so document, view and window must still exist
// when a running browser is destroyed.
ScreenBrowser::~ScreenBrowser()
{
    if (fRunning)
        Leave();
}

ScreenBrowser *ScreenBrowser::Active()
{
    return gActive;
}

// Entering and leaving ---------------------------------------------------------------------------------

bool ScreenBrowser::CheckUniqueNames()
{
    // Enter does not make this check itself, so a caller has to ask first and go on only when the
    // result is true.
    const std::string lines = DuplicateNameLines(fDocument);
    if (lines.empty())
        return true;
    if (fWindow)
        fWindow->ClickSelectionArrow();
    showMessage("Make object names unique before using Browse mode.\r\r" + lines);
    return false;
}

void ScreenBrowser::Enter()
{
    if (fRunning)
        return;
    // Set before the rest, because Tab, called further down, returns at once while browse mode is
    // not running.
    fRunning = true;
    gActive = this;
    // The host and controls found here are remembered so that Leave can put them back.
    fPreviousHost = SetScreenBrowseHost(this);
    fPreviousControls = SetOrganizerBrowseControls(this);

    if (fWindow)
        fWindow->MaximiseForBrowse();
    if (App)
        App->CommitLastCommand();
    // Rescaling comes before KeepBrowseValues, so the values kept are those of the scale the
    // prototype runs at. An error code left by it is dropped.
    if (fDocument.ScaleFactor != 4) {
        fDocument.ScaleFactor = 4;
        fDocument.ApplyScaleFactor();
        if (const DgmRec *current = fDocument.UsedDiagram(fDocument.CurrentLevel))
            fDocument.SetPageCount(current->HPages, current->VPages);
        LastError = 0;
    }
    fDocument.ShowObjectIDs = false;
    if (fWindow)
        fWindow->SetContentsBrowseState(true);
    fNote.clear();

    fDocument.BrowseFocusShape = nullptr;
    // ScreenDisplayMode is shared by the whole program, so its former value waits in the document
    // until Leave restores it.
    fDocument.SavedDisplayMode = ScreenDisplayMode;
    ScreenDisplayMode = 4;
    fHistory.Reset(fDocument.CurrentLevel);

    // Has to come before the panels are centred below: the corners kept are then the drawn ones,
    // and GiveBackBrowseValues can move the panels back.
    KeepBrowseValues(fDocument, fTimers, &fKeptLooks);
    // Background panel organizers (types 9 and 10) stand in the middle of the drawing.
    const SPoint centre = fView.BrowseCentre;
    std::vector<TDgmShape *> shapes;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(fDocument, walk, shape))
        shapes.push_back(shape);
    for (TDgmShape *object : shapes) {
        auto *table = dynamic_cast<TTable *>(object);
        if (!table || table->fTableStyle != TTable::PanelStyle
            || (table->fOrganizerType != 9 && table->fOrganizerType != 10))
            continue;
        const SRect &r = table->fExtentRect;
        // The shift from the panel's middle to the centre of the view: with the centre at X 400
        // and edges at 100 and 300, the middle is 200 and the shift 200. It is worked out before
        // anything moves, as r refers to the live extent.
        const SPoint delta{c16(long(centre.X) - (long(r.Left) + r.Right) / 2),
                           c16(long(centre.Y) - (long(r.Top) + r.Bottom) / 2)};
        if (delta.X == 0 && delta.Y == 0)
            continue;
        // The panel and the shapes that name it as parent take the same shift, so the layout
        // inside the panel stays as drawn.
        for (TDgmShape *member : shapes) {
            if (member == object || member->fParentOrganizerID == object->fIdentifier) {
                member->Move(delta);
                member->CalcCenter();
            }
        }
    }

    ClearNamePairs();
    // From 0 the call finds the lowest tab number, so the prototype opens with its first input
    // widget active, if there is one.
    fTabIndex = 0;
    Tab();
    const ScreenSettingBlock &settings = fDocument.Settings;
    // Timed buttons tick only when scripts are really run. When scripts are merely presented or
    // switched off, the timer stays still.
    if (!settings.On(ScreenSettingBlock::PresentScriptDuringBrowse)
        && !settings.On(ScreenSettingBlock::BrowseWithoutScript)) {
        fTimerCount = 0;
        fTimer.start();
    }
    fView.HoverShape = nullptr;
    fView.HoverPhase = 0;
    Redraw();
    fMidi = MakeNoteOutput ? std::make_unique<TMidi>(MakeNoteOutput()) : std::make_unique<TMidi>();
    fMidi->InitMIDI();
}

// The reverse of Enter: first whatever could still act on the prototype is stopped, then open
// input is ended, then the document's values come back, and last the former host returns. Calling
// it when not running does nothing.
void ScreenBrowser::Leave()
{
    if (!fRunning)
        return;
    if (fWindow)
        fWindow->RestoreAfterBrowse();
    fTimer.stop();
    fHoverWait.stop();
    fPendingHit = nullptr;
    // Input is ended while the browse values are still in place. Done after GiveBackBrowseValues,
    // it could put typed text into the restored document.
    EndBrowseEdit(nullptr);
    if (fWindow)
        fWindow->SetContentsBrowseState(false);
    HideBrowseControls();
    GiveBackBrowseValues(fDocument, &fKeptLooks);
    // The maps are keyed by shape pointers, which mean nothing once the run is over.
    fKeptLooks = {};
    fView.HoverShape = nullptr;
    fView.HoverPhase = 0;
    ScreenDisplayMode = fDocument.SavedDisplayMode;
    if (fMidi)
        fMidi->Close();
    fMidi.reset();
    fRunning = false;
    SetScreenBrowseHost(fPreviousHost);
    SetOrganizerBrowseControls(fPreviousControls);
    // Another browser may have been entered since; its claim is left alone.
    if (gActive == this)
        gActive = nullptr;
    Redraw();
}

// Clicks, hovering and the Tab key ---------------------------------------------------------------------

bool ScreenBrowser::visibleInBrowse(const TDgmShape &shape) const
{
    // Three separate flags can hide a widget: its own, the one kept and restored around a run, and
    // that of a panel not on show.
    return !shape.fInvisible && shape.fBrowseVisible && !shape.fParentOrganizerPanelInvisible;
}

// Goes through the whole screen and keeps the last hit, so of overlapping widgets the later one in
// the walk wins. With openMenusFirst, the first hit whose menu is open takes precedence, since an
// open list can lie over other widgets.
TDgmShape *ScreenBrowser::visibleShapeAt(SPoint p, bool openMenusFirst)
{
    TDgmShape *found = nullptr;
    TDgmShape *open = nullptr;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(fDocument, walk, shape)) {
        if (!visibleInBrowse(*shape) || !fView.HitTestShape(*shape, p))
            continue;
        found = shape;
        if (!openMenusFirst || open)
            continue;
        if (const auto *field = dynamic_cast<const TField *>(shape); field && field->fMenuIsOpen)
            open = shape;
        else if (const auto *menu = dynamic_cast<const TMenuShape *>(shape); menu && menu->fMenuIsOpen)
            open = shape;
    }
    return open ? open : found;
}

void ScreenBrowser::Click(SPoint p)
{
    if (!fRunning)
        return;
    // Panel and membership are brought up to date before the hit test, because that test leaves
    // out widgets on a panel that is not showing.
    fView.ClickPanelTab(p);
    fView.CheckOrganizerMembership();
    TDgmShape *found = visibleShapeAt(p, true);
    // A press on the widget that already has the focus leaves its input open. A press beside every
    // widget passes null and ends it.
    EndBrowseEdit(found);
    if (found) {
        // A widget finds its files (an organizer's pictures, sounds and videos) beside this
        // document, which nothing else names as the shapes' document during a press.
        CurrentShapeDocumentScope shapesAsk(&fDocument.ShapeApi());
        found->Browse(p);
    }
    Redraw();
}

TDgmShape *ScreenBrowser::HoverShape() const
{
    return fView.HoverShape;
}

void ScreenBrowser::MouseMove(SPoint p)
{
    // A move while a hover run waits starts nothing: the phases stay in their order.
    if (!fRunning || fHoverWait.isActive() || fInScript)
        return;
    TDgmShape *hit = visibleShapeAt(p, false);
    bool cleared = false;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    // Takes the highlight off the menus the pointer is not on; one redraw afterwards serves them
    // all.
    while (EachDiagramShapeDo(fDocument, walk, shape)) {
        auto *menu = dynamic_cast<TMenuShape *>(shape);
        if (!menu || menu == hit || !visibleInBrowse(*menu))
            continue;
        if (menu->fHoverOverCmdSelection != 0 || menu->fHoverOverSubCmdSelection != 0) {
            menu->fHoverOverCmdSelection = menu->fHoverOverSubCmdSelection = 0;
            cleared = true;
        }
    }
    if (cleared)
        Redraw();
    // The phases of one hover: hoverStep notes the widget with phase 0 and runs no script. The
    // next move runs it with phase 1, again at later moves while the pointer stays, then with 2
    // once it has left. The move after that runs it with 0, and finishHoverWait lets the widget
    // go.
    if (TDgmShape *hover = fView.HoverShape) {
        switch (fView.HoverPhase) {
        case 0:
            fView.HoverPhase = 1;
            break;
        case 1:
            if (!fView.HitTestShape(*hover, p))
                fView.HoverPhase = 2;
            break;
        default:
            fView.HoverPhase = 0;
            break;
        }
        // Marks the run as one the user did not click for, which MayStartProgram reads. It is
        // cleared again below because RunBrowseScript can return early, before anything of its own
        // would clear it.
        fScriptUnasked = true;
        RunBrowseScript(*hover, calculationsOf(*hover), {0, 0}, fView.HoverPhase);
        fScriptUnasked = false;
        if (fWindow)
            fWindow->RefreshNow();
        // What the pointer is on now is dealt with after the wait, so the script's effect on the
        // hovered widget comes first. Leave drops the pending widget.
        fPendingHit = hit;
        fPendingPoint = p;
        fHoverWait.start();
        return;
    }
    hoverStep(hit, p);
}

void ScreenBrowser::finishHoverWait()
{
    if (!fRunning)
        return;
    // Phase 0 at this point means the closing run has taken place. Only then can hoverStep below
    // take a new widget.
    if (fView.HoverPhase == 0)
        fView.HoverShape = nullptr;
    Redraw();
    TDgmShape *hit = fPendingHit;
    fPendingHit = nullptr;
    hoverStep(hit, fPendingPoint);
}

void ScreenBrowser::hoverStep(TDgmShape *hit, SPoint p)
{
    if (!hit)
        return;
    CurrentShapeDocumentScope shapesAsk(&fDocument.ShapeApi());
    hit->BrowseHover(p);
    // One widget at a time is followed: while HoverShape is set, others get their BrowseHover but
    // start no script run.
    if (hit->fRunScriptOnHover && !fView.HoverShape) {
        fView.HoverShape = hit;
        fView.HoverPhase = 0;
    }
}

// Works in two stages: inside a table with a selected cell it goes to the next cell, and
// otherwise, or after the last cell, to the widget with the next tab number.
void ScreenBrowser::Tab()
{
    if (!fRunning)
        return;
    if (auto *table = dynamic_cast<TTable *>(fDocument.BrowseFocusShape);
        table && isTable(table) && table->fSelectedBrowseCol > 0 && table->fSelectedBrowseRow > 0) {
        const std::int16_t columns = table->GetColCount();
        const std::int16_t row = table->fSelectedBrowseRow;
        const std::int16_t column = table->fSelectedBrowseCol;
        if (column < columns || row < table->fNumRows) {
            // The typed text belongs to the old cell, so it is stored before the selection moves
            // on.
            if (fWindow && fWindow->EditBoxVisible())
                table->CellTextSet(row, column, fWindow->EditBoxText());
            // The next cell is reached by pressing on it, so its point has to be computed. With
            // Left at 100 and a first column 132 wide, going from column 1 to 2 gives X = 110 +
            // 132 = 242.
            const SRect &r = table->fExtentRect;
            long x = r.Left + 10;
            long nextRow = row;
            if (column < columns) {
                for (std::size_t c = 1; c <= static_cast<std::size_t>(column); ++c)
                    x += columnWidth(*table, c);
            } else {
                // At the end of a row X stays 10 right of the edge, in the first column, and the
                // row goes up by one.
                ++nextRow;
            }
            // Row n starts n heights below the top, as the header takes the first, and a title
            // adds one more. Row 2 of a titled table at Top 50 is pressed at 36 + 50 + 18 + 5 =
            // 109.
            const long y = nextRow * kRowHeight + r.Top + (table->DisplayName().empty() ? 0 : kRowHeight) + 5;
            table->fSelectedBrowseRow = table->fSelectedBrowseCol = 0;
            Redraw();
            table->Browse({c16(x), c16(y)});
            Redraw();
            return;
        }
        // The last cell of the last row: input ends here and the search for the next widget
        // follows in the same call.
        EndBrowseEdit(nullptr);
    }

    // The next tab number that an editable text field, combo box or table of this screen carries.
    TDgmShape *next = nullptr;
    std::int16_t nextNumber = 0;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(fDocument, walk, shape)) {
        if (shape->fParentOrganizerPanelInvisible)
            continue;
        std::int16_t number = 0;
        if (const auto *field = dynamic_cast<const TField *>(shape)) {
            if (!field->fEditable || (field->fStyleValue != 1 && field->fStyleValue != 4))
                continue;
            number = field->fNumber;
        } else if (isTable(shape)) {
            number = static_cast<const TTable *>(shape)->fNumber;
        } else {
            continue;
        }
        // Looks for the smallest number above the present one: with 10, 20 and 30 on the screen
        // and 10 reached, it takes 20. Where two widgets share a number, the first in the walk is
        // taken.
        if (number > fTabIndex && number <= kLastTabNumber && (!next || number < nextNumber)) {
            next = shape;
            nextNumber = number;
        }
    }
    if (!next) {
        // Past the last number nothing is pressed; the next call begins again at the lowest one.
        fTabIndex = 0;
        return;
    }
    fTabIndex = nextNumber;
    // The old widget must take its text before the next one is pressed and claims the focus and
    // the edit box.
    EndBrowseEdit(nullptr);
    const SRect &r = next->fExtentRect;
    if (isTable(next)) {
        // The first cell, where the cells are hit: a point 5 right of the corner lies left of
        // every cell, and 23 below it in the header of a table with a title.
        const long title = next->DisplayName().empty() ? 0 : kRowHeight;
        next->Browse({c16(long(r.Left) + 10), c16(long(r.Top) + kRowHeight + title + 5)});
    } else
        next->Browse({c16(long(r.Left) + 5), c16(long(r.Top) + 5)});
    Redraw();
}

void ScreenBrowser::EditBoxEntered()
{
    EndBrowseEdit(nullptr);
}

// Ending input and the browse controls ----------------------------------------------------------------------

void ScreenBrowser::EndBrowseEdit(TDgmShape *exception)
{
    // Hands the text typed so far to the widget in focus and releases it. With no focus, or when
    // the focus is the widget to be spared, nothing changes, so calling it twice does no harm.
    TDgmShape *focus = fDocument.BrowseFocusShape;
    if (!focus || focus == exception)
        return;
    const bool editing = fWindow && fWindow->EditBoxVisible();
    if (auto *field = dynamic_cast<TField *>(focus)) {
        if (editing) {
            const std::string text = fWindow->EditBoxText();
            field->EndBrowseInput(&text);
            fWindow->HideEditBox();
        } else {
            // Without a visible edit box there is no text to hand over, and null tells the field
            // so.
            field->EndBrowseInput(nullptr);
        }
    } else if (auto *menu = dynamic_cast<TMenuShape *>(focus)) {
        menu->EndBrowseInput();
    } else if (auto *table = dynamic_cast<TTable *>(focus)) {
        if (table->fTableStyle == TTable::InternetStyle && fWindow)
            fWindow->HideMediaControls();
        if (table->fTableStyle == TTable::TableStyle) {
            // Text goes into a cell only when both selection numbers are above 0, as 0 means that
            // no cell is selected. It is read before the box is hidden.
            if (table->fSelectedBrowseRow > 0 && table->fSelectedBrowseCol > 0 && editing)
                table->CellTextSet(table->fSelectedBrowseRow, table->fSelectedBrowseCol, fWindow->EditBoxText());
            if (editing)
                fWindow->HideEditBox();
            table->fSelectedBrowseRow = table->fSelectedBrowseCol = 0;
        }
    }
    fDocument.BrowseFocusShape = nullptr;
    Redraw();
}

// Covers the whole document, not just the current screen, so a screen shown again later starts
// without old selections.
void ScreenBrowser::ResetBrowseSelections()
{
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(fDocument, walk, shape)) {
        if (auto *menu = dynamic_cast<TMenuShape *>(shape))
            menu->ResetBrowseSelection();
        else if (auto *table = dynamic_cast<TTable *>(shape))
            table->fSelectedBrowseRow = table->fSelectedBrowseCol = 0;
    }
}

void ScreenBrowser::HideBrowseControls()
{
    if (!fWindow)
        return;
    fWindow->HideEditBox();
    fWindow->HideMediaControls();
    // What the scripts' media and web tags placed stops and goes.
    CloseBrowseMediaControls(fWindow->MediaHost());
}

// Timer ------------------------------------------------------------------------------------------------------

void ScreenBrowser::TimerTick()
{
    // Skipped ticks are not counted, so timed buttons stand still while a script runs or another
    // window is active and do not catch up afterwards.
    if (!fRunning || fInScript || (fWindow && !fWindow->IsActiveWindow()))
        return;
    if (fWindow && fWindow->QuitKeysHeld()) {
        fWindow->ClickSelectionArrow();
        return;
    }
    ++fTimerCount;
    // The due buttons are all marked before the first script starts. Should one script end browse
    // mode, RunBrowseScript returns at once for those that follow.
    const std::vector<TButtonShape *> due = fTimers.Tick(fDocument, fTimerCount);
    for (TButtonShape *button : due) {
        // Set anew for each button, because the end of a script run clears it.
        fScriptUnasked = true;
        RunBrowseScript(*button, button->fCalculations, {0, 0}, 0);
        fScriptUnasked = false;
    }
}

// Scripts ------------------------------------------------------------------------------------------------------

platform::FilePath ScreenBrowser::scriptFolder() const
{
    // A folder set on this object goes before the one from the options.
    if (!fScriptFolder.empty())
        return fScriptFolder;
    const platform::FilePath folder = ExpandFolderOption(Options().ScriptPath);
    // Without a script folder the file goes where temporary files go.
    return folder.empty() ? platform::FilePath::fromQString(QDir::tempPath()) : folder;
}

platform::FilePath ScreenBrowser::writeScriptFile(const std::string &text)
{
    const platform::FilePath folder = scriptFolder();
    // The default stem changes once a minute, so names can collide. A stem abc is tried as abc.hs,
    // then abc_2.hs, and so on to abc_100.hs.
    const std::string stem = ScriptFileStem ? ScriptFileStem()
                                            : platform::toCp1252(
                                                QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmm")));
    // A file of that name that this run did not make is left alone: the run takes another name.
    for (int n = 1; n <= 100; ++n) {
        // The stem is text (the time, or a test's name): the file is named by its letters.
        const platform::FilePath path = folder
                                        / platform::FilePath::fromRecorded(
                                            stem + (n == 1 ? std::string() : "_" + std::to_string(n)) + ".hs");
        QFile file(localPathOf(path));
        // NewOnly makes the test for an existing file and its creation one step, so a file already
        // there is not overwritten.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // An existing file means the name is taken and the next is tried. Any other failure
            // lies with the folder, where another name would not help.
            if (file.exists())
                continue;
            break;
        }
        // The flush is checked as well as the byte count, since buffered data may fail only when
        // it reaches the disk. A partly written file is removed and not run.
        const bool written = file.write(text.data(), static_cast<qint64>(text.size()))
                                 == static_cast<qint64>(text.size())
                             && file.flush();
        file.close();
        if (!written) {
            file.remove();
            break;
        }
        fLastScriptPath = path;
        return path;
    }
    showMessage("The browse script could not be written into the folder " + folder.inMessage()
                + ".  Choose a folder you may write into as the Script Path in the preferences.");
    // The empty path tells RunBrowseScript to give up; the user has had the message by then.
    return {};
}

void ScreenBrowser::scriptsUnavailable()
{
    // Without this flag a timed button could bring the box up again at each of its runs.
    if (fToldScriptsUnavailable)
        return;
    fToldScriptsUnavailable = true;
    showMessage("Screen scripts are not available in this version of Quorvane.  Browse mode goes on without "
                "running the widgets' calculations.");
}

void ScreenBrowser::RunBrowseScript(TDgmShape &widget, const std::string &statements, SPoint hotspot,
                                    std::int16_t hover)
{
    const ScreenSettingBlock &settings = fDocument.Settings;
    // A widget without calculations, or a document that browses without scripts, is passed over
    // silently; this is no error.
    if (!fRunning || settings.On(ScreenSettingBlock::BrowseWithoutScript) || statements.empty())
        return;
    const bool present = settings.On(ScreenSettingBlock::PresentScriptDuringBrowse);
    // Presenting a script needs no runner, so a missing one matters only when the script is to be
    // run.
    if (!present && !fRunner) {
        scriptsUnavailable();
        return;
    }
    BrowseScriptRequest request;
    request.Widget = &widget;
    request.Statements = statements;
    request.Hotspot = hotspot;
    request.Hover = hover;
    request.TimerCount = fTimerCount;
    const BrowseScript script = BuildBrowseScript(fDocument, request);
    const platform::FilePath path = writeScriptFile(script.Text);
    if (path.empty())
        return;
    // Set before the run and cleared by RunEnd, this keeps TimerTick and MouseMove from starting a
    // second script inside the first.
    fInScript = true;
    // A hover phase other than 0 marks the run as unasked by itself. A mark already set by the
    // caller is kept, which covers ticks and the closing hover run with phase 0.
    fScriptUnasked = fScriptUnasked || hover != 0;
    // The flags and the file go whatever ends the run.
    struct RunEnd {
        ScreenBrowser *browser;
        QString file;
        ~RunEnd()
        {
            QFile::remove(file);
            browser->fInScript = false;
            browser->fScriptUnasked = false;
        }
    } runEnd{this, localPathOf(path)};
    if (present) {
        // The text goes along with the path because RunEnd removes the file as soon as this method
        // returns.
        if (fWindow)
            fWindow->PresentScript(path, script.Text);
    } else if (!fRunner(path, script)) {
        // False from the runner means that scripts cannot be run at all. RunBrowseScriptInEngine
        // reports a script's own errors itself and still returns true.
        scriptsUnavailable();
    }
    Redraw();
}

void ScreenBrowser::RefreshFromScript(const BrowseVariableLookup &lookup)
{
    // The script may have ended browse mode, and its values must not go into a document that has
    // its own back.
    if (!fRunning)
        return;
    ReadBackBrowseValues(fDocument, lookup, fTimers, fTimerCount);
    Redraw();
}

bool ScreenBrowser::MayStartProgram(const std::string &program, const std::string &argument) const
{
    // A document that was never saved is passed as an empty path.
    const QString document = fDocument.fFilename.empty() ? QString() : localPathOf(fDocument.fFilename);
    const QString commandLine = ProgramCommandLine(platform::fromCp1252(program), platform::fromCp1252(argument));
    // A run begun by the user's click goes through MayDocumentStartProgram. A run from a timer or
    // hovering goes to AskDocumentProgram instead, and any answer but Allowed keeps the program
    // from starting.
    if (!fScriptUnasked)
        return MayDocumentStartProgram(document, commandLine);
    return AskDocumentProgram(document, commandLine) == DocumentProgramAnswer::Allowed;
}

// ScreenBrowseHost -------------------------------------------------------------------------------------------

std::int16_t ScreenBrowser::CurrentScreen() const
{
    return fDocument.CurrentLevel;
}

std::string ScreenBrowser::ScreenName(std::int16_t screen) const
{
    const DgmRec *record = fDocument.UsedDiagram(screen);
    return record ? record->DiagramTitle : std::string();
}

void ScreenBrowser::PushScreenHistory(std::int16_t screen)
{
    fHistory.Push(screen);
}

std::int16_t ScreenBrowser::PopScreenHistory()
{
    const std::int32_t screen = fHistory.Pop();
    // An empty history means staying on the present screen.
    return screen == 0 ? fDocument.CurrentLevel : c16(screen);
}

void ScreenBrowser::GotoScreen(std::int16_t screen)
{
    // The present screen and numbers without a used diagram cause no change of level, yet the
    // selections are reset in either case.
    if (screen != fDocument.CurrentLevel && fDocument.UsedDiagram(screen))
        fDocument.SetCurrentLevel(screen);
    ResetBrowseSelections();
}

void ScreenBrowser::SetBrowseNote(const std::string &note)
{
    // The note is kept even when there is no window to show it.
    fNote = note;
    if (fWindow)
        fWindow->ShowBrowseNote(note);
}

void ScreenBrowser::ForEachScreenShape(const std::function<void(TDgmShape &)> &visit)
{
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(fDocument, walk, shape))
        visit(*shape);
}

void ScreenBrowser::SetBrowseFocus(TDgmShape *widget)
{
    // Moves the focus without ending the former widget's input; where that matters, EndBrowseEdit
    // has to come first.
    fDocument.BrowseFocusShape = widget;
}

void ScreenBrowser::ShowBrowseEdit(TDgmShape &widget, std::int16_t width)
{
    const SRect &r = widget.fExtentRect;
    SRect box;
    // The box sits inside the widget but takes its width from the caller: for Left 100 and width
    // 80 it runs from 106 to 186. A width of 0 or less becomes 1, so the box is not turned inside
    // out.
    box.Left = c16(long(r.Left) + 6);
    box.Top = c16(long(r.Top) + 6);
    box.Right = c16(long(box.Left) + std::max<long>(width, 1));
    box.Bottom = c16(long(r.Bottom) - 3);
    fDocument.BrowseFocusShape = &widget;
    if (fWindow)
        fWindow->ShowEditBox(box, widget.fBrowseSample);
}

void ScreenBrowser::Redraw()
{
    fView.ForceRedraw();
}

std::int16_t ScreenBrowser::FindScreen(const std::string &name) const
{
    std::int16_t diagram = 0;
    std::int16_t table = 0;
    fDocument.FindDiagramOrTableByName(name, diagram, table);
    // The table number found along the way is not used. 0 tells the caller that no used diagram
    // answers to the name.
    return fDocument.UsedDiagram(diagram) ? diagram : 0;
}

// OrganizerBrowseControls ----------------------------------------------------------------------------------------

void ScreenBrowser::EditCell(TTable &table, const SRect &box, const std::string &text)
{
    // With the focus on the table, EndBrowseEdit later stores the typed text in the cell the table
    // has marked as selected.
    fDocument.BrowseFocusShape = &table;
    if (fWindow)
        fWindow->ShowEditBox(box, text);
}

std::string ScreenBrowser::EditedCellText() const
{
    // No visible box gives an empty string, which a caller cannot tell from a cell left empty.
    return fWindow && fWindow->EditBoxVisible() ? fWindow->EditBoxText() : std::string();
}

void ScreenBrowser::mediaUnavailable(const std::string &what, const std::string &path)
{
    // The organizer sets the browse note after this; a box says it once a run.
    if (fToldMediaUnavailable)
        return;
    fToldMediaUnavailable = true;
    showMessage(what
                + " inside the screen window is not available in this version of Quorvane.  The "
                  "organizer asked for "
                + path + ".");
}

void ScreenBrowser::ShowWebPage(const SRect &area, const std::string &path)
{
    if (!fWindow || !fWindow->ShowWebPage(area, path))
        mediaUnavailable("Showing web pages", path);
}

void ScreenBrowser::OpenWebAddress(const std::string &url)
{
    OpenInBrowser(url);
}

void ScreenBrowser::PlayVideo(const SRect &area, const platform::FilePath &path)
{
    // A missing window and a window that cannot play the file are treated alike: the user is told,
    // and the prototype goes on.
    if (!fWindow || !fWindow->PlayVideo(area, path))
        mediaUnavailable("Playing videos", path.inMessage());
}
