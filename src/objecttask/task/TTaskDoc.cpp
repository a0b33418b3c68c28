/*
 * Gives the shared diagram document its task kind: Rec goes to and from binary files and XML, and
 * views, clipboard commands and finished connectors are made with the task classes. A new document
 * is ready only after ITaskDoc has run, since the constructor sets little more than the type code
 * and the explosion type. Menu numbers go first to the shared report and levelled-document
 * handlers, then to the cases here, and last to TMultiDoc. The two dialogs that work on a view
 * find it through fViewLink and are passed over when no task view is attached.
 */
#include "objecttask/task/TTaskDoc.h"

#include "app/core/CommandNumbers.h"
#include "diagram/view/DiagramCommandNumbers.h"
#include "app/core/AppGlobals.h"
#include "app/core/MenuEnabling.h"
#include "app/core/TApp.h"
#include "runtime/services/ServiceSlot.h"
#include "diagram/commands/LevelledDocumentCommands.h"
#include "diagram/links/ChildDiagram.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/commands/DiagramReportCommands.h"
#include "diagram/storage/SettingKeysXML.h"
#include "diagram/view/UnavailableCommandHint.h"
#include "dictionary/document/TDictDoc.h"
#include "objecttask/task/TaskCommands.h"
#include "objecttask/task/TaskEditRules.h"
#include "objecttask/task/TaskWindowDialogs.h"
#include "objecttask/task/TTaskAttrCmd.h"
#include "objecttask/task/TTaskView.h"
#include "runtime/files/BinaryStream.h"
#include "runtime/messages/MsgB.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/dialogs/EditCommandNumbers.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/nodes/TNode.h"
#include "shapes/objecttask/TTaskConnect.h"

#include <algorithm>

namespace {

constexpr const char *kReportsNotBuilt = "The reports of task diagrams are not available in this version of Quorvane.";

// The colours of new shapes a new document starts with, by slot: lines, then fills.
constexpr TMultiDoc::SlotColor kLineColors[] = {
    {2, 0, 0, 255}, {4, 255, 0, 0}, {6, 128, 0, 128}, {8, 255, 0, 0}, {10, 0, 0, 255}};
constexpr TMultiDoc::SlotColor kFillColors[] = {{2, 255, 255, 225}, {3, 198, 255, 255}, {5, 225, 225, 225},
                                                {6, 255, 240, 255}, {7, 255, 255, 240}, {8, 225, 225, 225},
                                                {9, 240, 240, 255}, {10, 240, 255, 240}};

// Gives null both when no view is attached and when the attached one is not a task view, so the
// result has to be tested before use.
TTaskView *taskView(TTaskDoc &document)
{
    return dynamic_cast<TTaskView *>(document.fViewLink);
}

} // namespace

TTaskDoc::TTaskDoc() : TMultiDoc("MTSK")
{
    itsExplosionType = kTaskExplosion;
}

TTaskDoc::~TTaskDoc() = default;

// Any number but kTaskClipboardKind makes an ordinary document. The clipboard flag and a default
// Rec are in place before the shared initialiser runs; the kind's colours come after it, so that
// the shared set-up cannot overwrite them.
void TTaskDoc::ITaskDoc(CommandNumber madeBy)
{
    fForClipboard = madeBy == kTaskClipboardKind;
    Rec = TaskSettingsRec();
    IMultiDoc();
    SetKindColors(kLineColors, kFillColors);
    TakeRightAngleDrawingDefaults();
}

std::unique_ptr<TTaskDoc> TTaskDoc::MakeClipboardCopy(const TTaskDoc &source)
{
    auto clip = std::make_unique<TTaskDoc>();
    clip->ITaskDoc(kTaskClipboardKind);
    clip->TakeClipboardSettings(source);
    // Cuts the font name to at most 31 characters: a name of 40 loses its last 9. For a shorter
    // name min picks its own length, so resize never pads it.
    clip->fDocInfo.WindowsStdTextFont.resize(std::min<std::size_t>(clip->fDocInfo.WindowsStdTextFont.size(), 31));
    // Has to follow ITaskDoc, which resets Rec to its defaults and would wipe out the source's
    // values.
    clip->Rec = source.Rec;
    return clip;
}

// Files ---------------------------------------------------------------------------------------------

void TTaskDoc::ReadKindRecord(BinaryStream &file)
{
    TaskSettingsBytes bytes{};
    // The record is a block of fixed size that is read whole into a buffer and only then turned
    // into Rec. Its length must stay equal to what WriteKindRecord puts out, or whatever follows
    // it in the file is read from the wrong place.
    file.requireBytes(kTaskSettingsBytes);
    file.readBytes(bytes.data(), kTaskSettingsBytes);
    Rec = TaskSettingsFromBytes(bytes.data());
}

void TTaskDoc::WriteKindRecord(BinaryStream &file)
{
    const TaskSettingsBytes bytes = TaskSettingsToBytes(Rec);
    file.writeBytes(bytes.data(), kTaskSettingsBytes);
}

void TTaskDoc::WriteKindSettingsToXML(TXMLNode &defaults)
{
    // Writing and reading go through the same key table, so a setting listed there is both saved
    // and loaded.
    WriteSettingKeysToXML(defaults, Rec, TaskSettingsKeys());
}

bool TTaskDoc::ReadKindSettingFromXML(const TXMLNode &key)
{
    return ReadSettingKeyFromXML(key, Rec, TaskSettingsKeys());
}

// Menus ---------------------------------------------------------------------------------------------

void TTaskDoc::DoSetupMenus()
{
    // The shared set-up runs first, so that the states set below have the last word.
    TMultiDoc::DoSetupMenus();
    EnableSaveCommands(*this);
    EnableCommand(kDocumentDefaultsCmd, true);
    EnableCommand(kCustomizeReportsCmd, true);
    EnableDiagramReportCommands(*this, {kVerifyReferencesCommand, cmdMerge},
                                {kVerifyDiagramCommand, kBalanceDiagramCommand, kListDiagramsCommand},
                                kReportsNotBuilt);
    // Task Communication, Resource Usage and the key of the selected task come from the text reports.
    for (CommandNumber n : {kTaskCommunicationCommand, kResourceUsageCommand, kKeyFromEntryCommand}) {
        // Both calls ask the same availability test, so the state of the item and the explanation
        // given for it cannot disagree.
        EnableCommand(n, DiagramReportCommandAvailable(n));
        ExplainUnavailableCommand(
            n, DiagramReportCommandAvailable(n),
            "The Task Communication and Resource Usage reports are not available in this version of Quorvane.");
    }
}

void TTaskDoc::DoMenuCommand(CommandNumber number)
{
    // The handlers are asked in turn and the first that takes the number ends the call, so a
    // command taken there never reaches the switch.
    if (DoDiagramReportCommand(*this, number,
                               {kVerifyReferencesCommand, cmdMerge, kVerifyDiagramCommand, kBalanceDiagramCommand,
                                kVerifyRequirementReferencesCommand, kListDiagramsCommand, kTaskCommunicationCommand,
                                kResourceUsageCommand, kKeyFromEntryCommand})
        || DoLevelledDocumentCommand(*this, number, ParentDiagramShown::WithSelectionCleared))
        return;
    switch (number) {
    case kSizeAndLocationCmd:
        // Without App the size dialog is still shown, only with nothing to commit. The two cases
        // below need App to post their command and do nothing without it.
        if (App)
            App->CommitLastCommand();
        ShowTaskDocSize(*this);
        return;
    case kCustomizeReportsCmd:
        if (TTaskView *view = taskView(*this); view && App)
            App->PostCommand(std::make_unique<TTaskErrDlog>(*view));
        return;
    case kDocumentDefaultsCmd:
        if (TTaskView *view = taskView(*this); view && App)
            App->PostCommand(std::make_unique<TTaskDefaults>(*view));
        return;
    default:
        break;
    }
    TMultiDoc::DoMenuCommand(number);
}

std::unique_ptr<TTaskView> TTaskDoc::MakeView()
{
    return MakeKindView<TTaskView>(*this);
}

std::unique_ptr<TView> TTaskDoc::MakeModelView()
{
    return MakeView();
}

// A view that is not a task view gets null. Copy receives the transfer flag through a field and
// Paste through its constructor, while Clear and Delete share one command that does not need it.
// Cutting is made by TTaskView::MakeCutCommand, with the same class as Copy.
std::unique_ptr<TCommand> TTaskDoc::MakeClipboardCommand(TView &view, ClipboardCommand which, bool transfer)
{
    auto *task = dynamic_cast<TTaskView *>(&view);
    if (!task)
        return nullptr;
    switch (which) {
    case ClipboardCommand::Copy: {
        auto copy = std::make_unique<TTaskCutCopyCmd>(kCopyCmd, *task);
        copy->fInternalTransfer = transfer;
        return copy;
    }
    case ClipboardCommand::Paste:
        return std::make_unique<TTaskPasteCmd>(*task, transfer);
    case ClipboardCommand::Clear:
    case ClipboardCommand::Delete:
        return std::make_unique<TTaskClearCmd>(*task);
    }
    return nullptr;
}

void TTaskDoc::FinishLineDrawing()
{
    FinishConnectorDrawing(*this, taskView(*this), kTaskConnectType, [](TMultiView &view) {
        // The command is a local object that is run directly instead of being posted, so it is
        // gone when the callback ends. RememberConnectionStyle has to come after Doit, because it
        // takes over the style the dialog left. The cast relies on getting back the view found by
        // taskView.
        TTaskAttrCmd properties(kPropertiesCommand, static_cast<TTaskView &>(view));
        properties.Doit();
        properties.RememberConnectionStyle();
    });
}

// Kind hooks ----------------------------------------------------------------------------------------

std::int32_t TTaskDoc::DictionaryChangeCount() const
{
    const TDataDoc *dictionary = CurrentDictionary();
    // Without a dictionary the answer is -1, which keeps that case apart from a dictionary whose
    // count is 0.
    return dictionary ? dictionary->fChangeCount : -1;
}

void TTaskDoc::ApplyKindShapeDefaults(TDgmShape &shape)
{
    if (auto *connection = dynamic_cast<TTaskConnect *>(&shape))
        connection->fSmoothing = Smoothing;
}

DiagramEditRules *TTaskDoc::EditRules()
{
    // Made at the first call and kept, so later calls return the same object. The document owns
    // it; callers only borrow the pointer.
    if (!fEditRules)
        fEditRules = std::make_unique<TaskEditRules>(*this);
    return fEditRules.get();
}

// Inverts the setting and takes no wanted value, so a caller that has one must compare it with
// Smoothing first, as the defaults dialog does. The callback gives null for shapes that are not
// task connections.
void TTaskDoc::ToggleTaskConnectionSmoothing()
{
    ToggleConnectorSmoothing(*this, kTaskConnectType,
                             [](TDgmShape *shape) -> TLine * { return dynamic_cast<TTaskConnect *>(shape); });
}
