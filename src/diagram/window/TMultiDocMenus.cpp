// The diagram document's own commands, their enabling, the question before closing and the
// window title.
// TMultiDoc's menu members: they post the commands and open the dialogs and windows, so they
// stand with the window above the commands rather than with the document.

#include "diagram/view/DiagramCommandNumbers.h"
#include "app/core/CommandNumbers.h"
#include "diagram/model/TMultiDoc.h"

#include "app/clipboard/PrivateClipboard.h"
#include "app/core/AppGlobals.h"
#include "app/core/MenuEnabling.h"
#include "app/core/TCommand.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "app/documents/DocumentPaths.h"
#include "app/options/AppOptions.h"
#include "app/printing/PrinterSetup.h"
#include "app/services/NotAvailable.h"
#include "diagram/commands/ShapeLineRules.h"
#include "diagram/window/DiagramCommandTable.h"
#include "diagram/view/DiagramPictureSwitches.h"
#include "diagram/links/ShapeEntries.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/services/DiagramWindowServices.h"
#include "diagram/view/DiagramWindowTitle.h"
#include "diagram/view/TIndexForm.h"
#include "diagram/view/TMultiView.h"
#include "platform/Clipboard.h"
#include "platform/CodePage.h"
#include "platform/FilePath.h"
#include "runtime/records/IDList.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ShortStrings.h"
#include "shapes/common/ShapeHandles.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <set>

// Runs the diagram document's menu commands, decides which items are enabled, and handles closing,
// saving, locking, namespaces and picture export. DoMenuCommand sends a number to a member here,
// to the view's command table through RunDiagramCommand, or on to TDocument. Members that change
// shapes or settings directly count the change themselves with BumpChangeCount, and some first
// commit the last command. Picture export and the transfers between diagrams work on the view's
// selection, so they need a view; much of the rest copes without one.
bool ImageCmdMakePaperSize = false;
// PrepareDiagramPicture sets these switches for one copy and clears all three when it ends.
// Centring and the title block are switched on only together with the paper size.
bool ImageCmdCenterOnPaper = false;
bool ImageCmdTitleBlock = false;
TMultiView *PictureTitleBlockSource = nullptr;

namespace {

constexpr CommandNumber kDiagramManager = 2607;
constexpr CommandNumber kLockAll = 2634;
constexpr CommandNumber kUnlockAll = 2635;
// Command numbers and stored styles are the same values: a line whose fStyle is 1513 belongs to
// menu item 1513. The six must stay consecutive, because the menu set-up loops from first to last.
constexpr std::int16_t kFirstLineStyle = 1511;
constexpr std::int16_t kLastLineStyle = 1516;
constexpr MessageNumber kCannotDeleteLast = 547;
constexpr MessageNumber kOkToDelete = 270;
constexpr MessageNumber kSaveChanges = 2563;
// Compared with the namespace the dialog gives back. An exact match strips prefixes instead of
// adding one, so the text has to agree with what the dialog offers.
const std::string kNoNamespace = "<< No Namespace >>";

// Gives a snapshot of the current diagram's selected shapes. The pointers do not own the shapes,
// so the list must not be used after one of them has been removed.
std::vector<TDgmShape *> selectedShapes(TMultiDoc &document)
{
    std::vector<TDgmShape *> shapes = CurrentDiagramShapes(document);
    std::erase_if(shapes, [](const TDgmShape *shape) { return !shape->fIsSelected; });
    return shapes;
}

// A document can be without a view, in which case there is nothing to redraw.
void redraw(TMultiDoc &document)
{
    if (document.fViewLink)
        document.fViewLink->Redraw();
}

// The picture writers of the application by command number.
bool writeClipboardPicture(CommandNumber number, const std::string &title)
{
    // 1017 and 1018 share one writer and differ only in its flag. 1015 is not a picture command
    // and falls to the default, which answers false.
    switch (number) {
    case 1013:
        GenerateJPEG(title);
        return true;
    case 1014:
        GenerateBMP(title);
        return true;
    case 1016:
        GenerateGif(title);
        return true;
    case 1017:
        GenerateEMF(true, title);
        return true;
    case 1018:
        GenerateEMF(false, title);
        return true;
    default:
        return false;
    }
}

} // namespace

// Commands -------------------------------------------------------------------------------------------

void TMultiDoc::DoMenuCommand(CommandNumber number)
{
    // May be null. The cases that need a view then do nothing, while the others still run.
    TMultiView *view = MultiViewOf(*this);
    switch (number) {
    case cmdSave:
    case cmdSaveAs:
        SaveDocument(number);
        return;
    case kApplyNamespaceCommand:
        ApplyNamespace();
        return;
    case kImportDiagramsCommand:
        // The import writes its report into a text window; the command itself opens one.
        if (view)
            RunDiagramCommand(*view, number);
        return;
    case cmdShowRequirements:
        if (DiagramWindowHooks.ShowRequirements.Available())
            DiagramWindowHooks.ShowRequirements(*this);
        else
            ReportNotAvailable("Show Requirements");
        return;
    case 1013:
    case 1014:
    case 1016:
    case 1017:
    case 1018: {
        // The picture reaches the writer by way of the clipboard, so nothing is written unless the
        // copy succeeded.
        std::string title;
        if (PrepareDiagramPicture(title))
            writeClipboardPicture(number, title);
        return;
    }
    case 1511:
    case 1512:
    case 1513:
    case 1514:
    case 1515:
    case 1516:
        SetLineStyle(static_cast<std::int16_t>(number));
        return;
    case kOrganizeCommand:
        CleanUpDiagram(true);
        return;
    case kBackgroundColorMenuCommand:
        if (view)
            RunDiagramCommand(*view, number);
        return;
    case kDiagramManager:
        ShowDiagramManager(*this);
        if (FrameForm)
            FrameForm->SetupSpeedBtns();
        return;
    case kParentDiagramCmd:
        // Both the current diagram and its parent must be in use. DoSetupMenus enables the item by
        // the same test, but the command checks again before it switches.
        if (const DgmRec *record = UsedDiagram(CurrentLevel); record && UsedDiagram(record->ParentDiagramID))
            SetCurrentLevel(record->ParentDiagramID);
        return;
    case kTableOfContentsCommand:
        ToggleTableOfContents();
        return;
    case kIconManagerCommand:
        ManageIcons();
        return;
    default:
        TDocument::DoMenuCommand(number);
        return;
    }
}

void TMultiDoc::DoSetupMenus()
{
    // The in-place editor is not closed here: the tool bar runs this set-up after every selection
    // change and would close it while the user types. Commands close it before they act.
    TDocument::DoSetupMenus();
    const DgmRec *record = UsedDiagram(CurrentLevel);
    // The parent number alone is not enough: it must name a diagram in use, or there is nowhere to
    // go.
    EnableCommand(kParentDiagramCmd, record && UsedDiagram(record->ParentDiagramID));
    EnableCommand(kApplyNamespaceCommand, ListedInDictionary && DiagramWindowHooks.AskApplyNamespace.Available());
    EnableCommand(kIconManagerCommand, DiagramCommandAvailable(kIconManagerCommand));
    EnableCommand(kLockAll, true);
    EnableCommand(kUnlockAll, true);
    // Save As writes another file, which a read-only document allows; Save on one holding changes
    // says why they cannot go to its file.
    EnableCommand(cmdSaveAs, true);
    EnableCommand(cmdSave, HasChanges());

    const std::vector<TDgmShape *> selected = selectedShapes(*this);
    // A single line gets a check mark at its own style. For several shapes one that takes a style
    // is enough to enable the items, none is checked since the styles may differ, and SetLineStyle
    // passes over the rest. The polygon test applies only to a single selection.
    if (selected.size() == 1 && TakesLineStyle(*selected.front(), true)) {
        const auto *line = dynamic_cast<const TLine *>(selected.front());
        for (std::int16_t n = kFirstLineStyle; n <= kLastLineStyle; ++n)
            EnableCheckCommand(n, true, line && line->fStyle == n);
    } else if (selected.size() > 1 && std::any_of(selected.begin(), selected.end(), [this](const TDgmShape *s) {
                   return TakesLineStyle(*s, false);
               })) {
        for (std::int16_t n = kFirstLineStyle; n <= kLastLineStyle; ++n)
            EnableCheckCommand(n, true, false);
    }
    // Without a view the import item is left as the base set-up had it.
    if (fView)
        EnableCommand(kImportDiagramsCommand, !Protected && DiagramCommandAvailable(kImportDiagramsCommand));
}

bool TMultiDoc::TakesLineStyle(const TDgmShape &shape, bool polygonTest) const
{
    // Both tests must pass: the shape has to call itself a line and really be a TLine.
    // SetLineStyle relies on this when it casts without checking.
    if (!shape.DecendentOfLine() || !dynamic_cast<const TLine *>(&shape))
        return false;
    // A shape type may have no rules, or rules without this test. Only a rule that answers yes for
    // the document's Method refuses the style.
    if (const ShapeLineRules *rules = ShapeLineRulesOf(shape.Typ);
        rules && rules->keepsOwnLineStyle && rules->keepsOwnLineStyle(Method))
        return false;
    return !polygonTest || shape.GetPolygonType() == 0;
}

void TMultiDoc::SetLineStyle(std::int16_t style)
{
    const std::vector<TDgmShape *> selected = selectedShapes(*this);
    if (selected.empty())
        return;
    // The style is written straight into the shapes and not through a TCommand, so the last
    // command is committed before they change.
    if (App)
        App->CommitLastCommand();
    if (selected.size() == 1) {
        auto *line = dynamic_cast<TLine *>(selected.front());
        if (!line)
            return;
        line->fStyle = style;
        // Only a style given to a single line becomes the new default; styling several at once
        // leaves the default alone.
        LineStyleDefault = style;
        redraw(*this);
        line->CalcArrows(line->fSmoothing);
    } else {
        for (TDgmShape *shape : selected) {
            if (!TakesLineStyle(*shape, false))
                continue;
            // The static cast holds because TakesLineStyle has just proved that the shape is a
            // TLine.
            auto *line = static_cast<TLine *>(shape);
            line->fStyle = style;
            line->CalcArrows(line->fSmoothing);
        }
        redraw(*this);
    }
    BumpChangeCount();
}

// Life cycle -------------------------------------------------------------------------------------------

bool TMultiDoc::SaveBeforeClosing()
{
    // True lets the window close and false keeps it open. A read-only document has its own
    // question, so the ordinary save is not offered for it.
    if (fReadOnly)
        return AskBeforeDroppingReadOnlyChanges();
    if (!HasChanges())
        return true;
    std::string text;
    GetMessageText(kSaveChanges, text);
    // CustomMessage is shared text shown by kCustomMessage, so it is filled just before the
    // question is asked.
    CustomMessage = text + "\r\r" + DocumentFileName(fFilename).inMessage();
    bool yes = false;
    bool cancel = false;
    AskYesNoCancel(kCustomMessage, yes, cancel);
    if (cancel)
        return false;
    if (yes) {
        SaveDocument(cmdSave);
        // A failed or cancelled save keeps the window open, so nothing is lost.
        return !HasChanges();
    }
    // Reached only when the user answered No: the changes are given up and closing goes on.
    fChangeCount = 0;
    return true;
}

void TMultiDoc::ProtectDocument()
{
    // The earlier setting is saved on the first call only. If Protected was false and this runs
    // twice, a second save would store true, and LiftReadOnlyProtection could no longer bring back
    // false.
    if (!fProtectedForReading) {
        fStoredProtected = Protected;
        fProtectedForReading = true;
    }
    Protected = true;
}

void TMultiDoc::LiftReadOnlyProtection()
{
    // With no protection in force, fStoredProtected holds nothing current, and copying it back
    // could overwrite the document's own setting.
    if (!fProtectedForReading)
        return;
    Protected = fStoredProtected;
    fProtectedForReading = false;
}

void TMultiDoc::SaveDocument(CommandNumber number)
{
    // In-place editing ends before either kind of save, so the save does not start with the editor
    // still open.
    EndTextEdit(false);
    // Any number other than cmdSave is treated as Save As.
    if (number == cmdSave)
        Save1Click();
    else
        SaveAs1Click(true);
}

std::string TMultiDoc::UntitledFileStem() const
{
    // NextUsedDiagram moves the index on from 0, so the first used diagram with a title gives the
    // name. Untitled ones are skipped, and the result is empty when none has a title.
    std::int16_t index = 0;
    while (NextUsedDiagram(index))
        if (const DgmRec *record = UsedDiagram(index); record && !record->DiagramTitle.empty())
            // Stored text, a letter beyond Windows-1252 as its character reference: the proposed
            // file is named with the letter itself.
            return record->DiagramTitle;
    return {};
}

void TMultiDoc::StuffTitle()
{
    if (!fMainForm)
        return;
    fMainForm->setWindowTitle(MakeWindowCaption(*this, Options().FullFileNameInWindowTitles));
}

// Diagrams -----------------------------------------------------------------------------------------------

void TMultiDoc::DeleteCurrentDiagram()
{
    // A document keeps at least one diagram. The error number is cleared after it is shown, so it
    // does not linger for a later report.
    if (CountDiagrams() < 2) {
        LastError = kCannotDeleteLast;
        ShowLastError();
        LastError = 0;
        return;
    }
    std::int16_t target = 0;
    // The loop does not stop at the first match, so the highest numbered other diagram is shown
    // next. With 1, 3 and 5 in use, deleting 5 leads to 3 and deleting 3 leads to 5.
    for (std::int16_t d = 1; d <= kMaxDiagrams; ++d)
        if (d != CurrentLevel && UsedDiagram(d))
            target = d;
    if (target == 0 || !AskYesNo(kOkToDelete))
        return;
    const std::int16_t old = CurrentLevel;
    const DgmRec *deleted = UsedDiagram(old);
    // The title is copied while the record still exists, because the path references are looked up
    // by it after the diagram has gone.
    const std::string title = deleted ? deleted->DiagramTitle : std::string();
    // Switching first means the diagram being deleted is no longer the current one.
    SetCurrentLevel(target);
    UnlinkAndDeleteDiagram(old);
    // Paths in the open documents that led to the diagram lead nowhere now.
    if (!title.empty())
        RenamePathReferences(*this, 1, title, std::string(), title);
    BumpChangeCount();
}

bool TMultiDoc::ApplyDiagramParams(std::int32_t value)
{
    TMultiView *view = MultiViewOf(*this);
    if (!view) {
        ReportNotAvailable(DiagramCommandName(860));
        return false;
    }
    return RunDiagramCommand(*view, 860, value);
}

// Finds the lowest free number from 1 up among the current diagram's page-numbered shapes: with 1,
// 2 and 4 taken the answer is 3. Gaps are therefore filled again, and a diagram without a shape
// list gives 1.
std::int16_t TMultiDoc::NextPageNumber()
{
    std::set<std::int16_t> used;
    if (CurrentShapeList()) {
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(*this, walk, shape))
            if (const ShapeLineRules *rules = ShapeLineRulesOf(shape->Typ); rules && rules->pageNumbered)
                used.insert(shape->GetNumber());
    }
    std::int16_t n = 1;
    // Stopping at 32767, the largest 16-bit value, keeps the counter from overflowing.
    while (used.count(n) && n < 32767)
        ++n;
    return n;
}

void TMultiDoc::ToggleDiagramLock()
{
    DgmRec *record = UsedDiagram(CurrentLevel);
    if (!record)
        return;
    // A protected document refuses the toggle before anything is committed or deselected.
    if (TMultiView *view = MultiViewOf(*this); view && view->RefusedAsProtected())
        return;
    if (App)
        App->CommitLastCommand();
    // The selection is dropped before the lock flips, so no shape stays selected across the
    // change.
    if (fViewLink)
        fViewLink->DeselectAll();
    record->Locked = !record->Locked;
    if (fViewLink) {
        fViewLink->UpdateLockButtons();
        fViewLink->Redraw();
    }
    BumpChangeCount();
    QApplication::beep();
}

void TMultiDoc::ToggleTableOfContents()
{
    // The setting belongs to the document, so toggling it counts as a change even when there is no
    // window to rearrange.
    ShowPackageList = !ShowPackageList;
    EnableCheckCommand(kTableOfContentsCommand, true, ShowPackageList);
    BumpChangeCount();
    if (TMultiView *view = MultiViewOf(*this); view && view->WindowControls()) {
        view->WindowControls()->ArrangeContents();
        view->WindowControls()->ShowCurrentDiagramInContents();
    }
}

// Namespaces and icons ---------------------------------------------------------------------------------

void TMultiDoc::ApplyNamespace()
{
    // With the whole document chosen, the shapes of every diagram and all diagram titles are
    // renamed; otherwise only the selected shapes are, and the titles stay as they are.
    if (!DiagramWindowHooks.AskApplyNamespace.Available()) {
        ReportNotAvailable("Apply Namespace");
        return;
    }
    std::string nameSpace;
    bool whole = false;
    // The dialog fills in both values. Giving it up leaves the document untouched, as nothing has
    // been changed yet.
    if (!DiagramWindowHooks.AskApplyNamespace(nameSpace, whole))
        return;
    if (nameSpace.size() > 200)
        nameSpace.resize(200);
    // Each override needs its matching restore at the end. A return added in between would leave
    // the wait cursor showing.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (whole) {
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDocumentShapeDo(*this, walk, shape))
            ApplyNamespaceToShape(*shape, nameSpace);
        for (std::int16_t d = 1; d <= kMaxDiagrams; ++d) {
            DgmRec *record = UsedDiagram(d);
            if (!record)
                continue;
            record->WorkMark = -1;
            // The old prefix is taken off first, so a new namespace replaces it instead of piling
            // up. A bare title Order with the namespace Sales becomes Sales:Order.
            const std::string bare = StripNamespacePrefix(record->DiagramTitle);
            record->DiagramTitle = nameSpace == kNoNamespace ? bare : nameSpace + ":" + bare;
            // The namespace was already cut to 200 bytes, but the prefix, colon and title together
            // can exceed that, so the result is cut again.
            if (record->DiagramTitle.size() > 200)
                record->DiagramTitle.resize(200);
        }
    } else {
        for (TDgmShape *shape : selectedShapes(*this))
            ApplyNamespaceToShape(*shape, nameSpace);
        if (DgmRec *record = UsedDiagram(CurrentLevel))
            record->WorkMark = -1;
    }
    redraw(*this);
    BumpChangeCount();
    QApplication::restoreOverrideCursor();
}

void TMultiDoc::ApplyNamespaceToShape(TDgmShape &shape, const std::string &nameSpace)
{
    // Three kinds of shape are left alone: those that are not valid entry shapes, those whose
    // rules keep their name out of namespaces, and those without a name, which would otherwise end
    // up with a bare prefix.
    if (!IsValidEntryShapeChecked(shape))
        return;
    if (const ShapeLineRules *rules = ShapeLineRulesOf(shape.Typ);
        rules && rules->keepsNameOutOfNamespace && rules->keepsNameOutOfNamespace(shape))
        return;
    const std::string name = shape.EntryName();
    if (name.empty())
        return;
    const std::string bare = StripNamespacePrefix(name);
    std::string renamed = nameSpace == kNoNamespace ? bare : nameSpace + ":" + bare;
    if (renamed.size() > 200)
        renamed.resize(200);
    shape.SetEntryName(renamed);
    shape.fSequenceNumber = -1;
}

void TMultiDoc::ManageIcons()
{
    TMultiView *view = MultiViewOf(*this);
    if (!view) {
        ReportNotAvailable(DiagramCommandName(kIconManagerCommand));
        return;
    }
    // Only a command that reports success counts as a change; the view and the speed buttons are
    // refreshed either way.
    if (RunDiagramCommand(*view, kIconManagerCommand))
        BumpChangeCount();
    view->ForceRedraw();
    if (FrameForm)
        FrameForm->SetupSpeedBtns();
}

// Pictures ---------------------------------------------------------------------------------------------

bool TMultiDoc::PrepareDiagramPicture(std::string &title)
{
    // The copy reads the general clipboard options, so the image file options are put in their
    // place for its duration and the old values restored afterwards. An early return between the
    // two would leave the user's clipboard settings altered.
    const AppOptionsRecType &options = Options();
    ImageCmdMakePaperSize = options.ImageFileCmdMakePaperSize;
    ImageCmdCenterOnPaper = options.ImageFileCmdCenterOnPaper && options.ImageFileCmdMakePaperSize;
    ImageCmdTitleBlock = options.ImageFileCmdTitleBlock && options.ImageFileCmdMakePaperSize;
    AppOptionsRecType &writable = Options();
    const std::int16_t dpi = writable.ClipboardDPI;
    const bool black = writable.ClipboardInBlack;
    const bool at100 = writable.ClipboardAt100Scale;
    const int screen = QGuiApplication::primaryScreen() ? int(QGuiApplication::primaryScreen()->logicalDotsPerInch())
                                                        : 96;
    // The picture uses the screen's resolution or four times that: 96 dots per inch gives 96 or
    // 384. 96 also stands in when there is no primary screen.
    writable.ClipboardDPI = static_cast<std::int16_t>(options.ImageFileCmdScreenResolution ? screen : 4 * screen);
    writable.ClipboardInBlack = options.ImageFileCmdInBlack;
    writable.ClipboardAt100Scale = options.ImageFileCmd100Scale;
    const std::uint8_t scale = ScaleFactor;
    // The 100 scale option draws at ScaleFactor 4. The page count is then set again with its own
    // values, so that whatever depends on the scale follows, and the same is done when the old
    // scale returns.
    if (options.ImageFileCmd100Scale && ScaleFactor != 4) {
        ScaleFactor = 4;
        if (const DgmRec *record = UsedDiagram(CurrentLevel))
            SetPageCount(record->HPages, record->VPages);
    }
    const bool copied = CopyDiagramPicture(CurrentLevel, title);
    // Restored whether or not the copy succeeded.
    writable.ClipboardDPI = dpi;
    writable.ClipboardInBlack = black;
    writable.ClipboardAt100Scale = at100;
    if (ScaleFactor != scale) {
        ScaleFactor = scale;
        if (const DgmRec *record = UsedDiagram(CurrentLevel))
            SetPageCount(record->HPages, record->VPages);
        redraw(*this);
    }
    ImageCmdMakePaperSize = ImageCmdCenterOnPaper = ImageCmdTitleBlock = false;
    return copied;
}

// Puts a picture of one whole diagram on the clipboard and gives back its title. As side effects
// that diagram becomes the current one and the user's selection is lost.
bool TMultiDoc::CopyDiagramPicture(std::int16_t diagram, std::string &title)
{
    const DgmRec *record = UsedDiagram(diagram);
    TMultiView *view = MultiViewOf(*this);
    if (!record || !view)
        return false;
    title = record->DiagramTitle;
    SetCurrentLevel(diagram);
    if (itsFileType == "MERD" || itsFileType == "CLAS" || itsFileType == "MSTD") {
        ListedInDictionary = true;
        view->DoIdle();
    }
    // The picture comes from the kind's copy; an old picture left on the clipboard must not be
    // written in its place.
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->clear();
    // The copy takes only selected shapes, so everything is selected for it and deselected again
    // afterwards.
    view->SelectAll();
    CopySelectedShapes();
    view->DeselectAll();
    UpdateSelectionState();
    view->ForceRedraw();
    // Success is judged by what is on the clipboard, which works only because it was emptied
    // before the copy.
    if (!platform::clipboardHasBitmap()) {
        ReportNotAvailable("A picture of this kind of diagram");
        return false;
    }
    return true;
}

// Printer page ------------------------------------------------------------------------------------------

void TMultiDoc::SetupPrinterPage()
{
    if (!HasPrinter())
        return;
    // The two measures swap with the orientation: set, the page is 757 high and 577 wide; clear,
    // it is 577 high and 757 wide.
    std::int16_t high = PageOrientation ? 757 : 577;
    std::int16_t wide = PageOrientation ? 577 : 757;
    // A page that already has this size is left alone, so running the set-up again does not mark
    // the document as changed.
    if (PageHigh != high || PageWide != wide) {
        PageHigh = high;
        PageWide = wide;
        if (const DgmRec *record = UsedDiagram(CurrentLevel))
            SetPageCount(record->HPages, record->VPages);
        redraw(*this);
        BumpChangeCount();
    }
}

// Transfers between diagrams ----------------------------------------------------------------------------

namespace {

// The transfers below all run through here: the document makes the command for its view and it is
// run at once. Without a TView nothing happens.
void runTransfer(TMultiDoc &document, TMultiDoc::ClipboardCommand which)
{
    if (auto *view = dynamic_cast<TView *>(document.fViewLink))
        RunCommandAtOnce(document.MakeClipboardCommand(*view, which, true));
}

} // namespace

void TMultiDoc::ClearSelectedShapes()
{
    runTransfer(*this, ClipboardCommand::Clear);
    // Both flags are reset by hand after Clear; DeleteSelectedShapes leaves them as they are.
    AnySelected = SingleSelected = false;
}

void TMultiDoc::CopySelectedShapes()
{
    runTransfer(*this, ClipboardCommand::Copy);
}

void TMultiDoc::DeleteSelectedShapes()
{
    runTransfer(*this, ClipboardCommand::Delete);
}

void TMultiDoc::PasteShapes()
{
    runTransfer(*this, ClipboardCommand::Paste);
}

// Line drawing ------------------------------------------------------------------------------------------

void TMultiDoc::FinishLineDrawing()
{
    TMultiView *view = MultiViewOf(*this);
    TLine *line = view ? view->LineShape : nullptr;
    // With no line under way only the selection state is refreshed, so callers need not check
    // first whether one is being drawn.
    if (!line) {
        UpdateSelectionState();
        return;
    }
    // A drawing the user ends (double-click, another tool) still has a last point following the
    // mouse. One that ended itself (the line landed on a node, or reached its point limit) has
    // cleared the view's state already and every point is a real one: a straight connection of
    // two points between two boxes must survive.
    const bool pointFollowsMouse = view->LineInProgress;
    line->fLineDrawing = false;
    line->fIsSelected = true;
    view->LineInProgress = false;
    // This is a copy of the points, so changes take effect only once SetPoints hands them back.
    std::vector<SPoint> points = line->Points();
    if (!pointFollowsMouse) {
        line->CalcExtent();
        line->CalcArrows(line->fSmoothing);
        view->ForceRedraw();
    } else if (points.size() > 2) {
        // The last point is only the mouse position. With A, B, C and the mouse, Shift closes the
        // line as A, B, C, A, and otherwise it ends as A, B, C. Three points are the least that
        // leave a line of two.
        if (EventShiftDown)
            points.back() = points.front();
        else
            points.pop_back();
        line->SetPoints(points);
        line->CalcExtent();
        line->CalcArrows(line->fSmoothing);
        view->ForceRedraw();
    } else {
        // One click (or none) makes no line: it leaves the document and its node's list.
        if (auto *node = dynamic_cast<TNode *>(ShapeByID(line->fNode1ID)))
            RemoveFromIDlst(node->fLinelst, line->fIdentifier);
        // The view lets go of the line before it is removed, or it would keep a pointer to a
        // destroyed shape.
        view->LineShape = nullptr;
        // RemoveShape hands over ownership, so the line is destroyed at the end of this block and
        // must not be used after it.
        std::unique_ptr<TDgmShape> removed = RemoveShape(line);
        view->ForceRedraw();
    }
    // Needed for both outcomes: the finished line is now selected, or the dropped one is gone.
    UpdateSelectionState();
}
