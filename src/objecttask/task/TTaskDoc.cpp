#include "objecttask/task/TTaskDoc.h"

#include "app/core/AppGlobals.h"
#include "app/core/MenuEnabling.h"
#include "app/core/TApp.h"
#include "app/services/ServiceSlot.h"
#include "diagram/commands/LevelledDocumentCommands.h"
#include "diagram/links/ChildDiagram.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/services/DiagramReportCommands.h"
#include "diagram/view/UnavailableCommandHint.h"
#include "dictionary/model/TDictDoc.h"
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
#include <array>

namespace {

constexpr CommandNumber kSaveCommand = 30;
constexpr CommandNumber kSaveAsCommand = 32;
constexpr CommandNumber kSizeAndLocation = 853;
constexpr CommandNumber kDocumentDefaults = 854;
constexpr CommandNumber kCustomizeReports = 538;
constexpr CommandNumber kTaskCommunication = 881;
constexpr CommandNumber kResourceUsage = 882;
constexpr CommandNumber kKeyFromEntry = 856;
constexpr CommandNumber kDescendCommand = 2608;
constexpr CommandNumber kParentDiagramCommand = 2609;

constexpr std::array<CommandNumber, 6> kReportCommands{518, 519, 520, 526, 532, 533};

RGBColor stored(int red, int green, int blue)
{
    return RGBColor{static_cast<std::uint16_t>(red << 8), static_cast<std::uint16_t>(green << 8),
                    static_cast<std::uint16_t>(blue << 8)};
}

bool isReport(CommandNumber number)
{
    return std::find(kReportCommands.begin(), kReportCommands.end(), number) != kReportCommands.end();
}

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

void TTaskDoc::ITaskDoc(CommandNumber madeBy)
{
    fForClipboard = madeBy == kTaskClipboardKind;
    Rec = TaskSettingsRec();
    IMultiDoc();
    DefaultColor[2 - 1] = stored(0, 0, 255);
    DefaultColor[4 - 1] = stored(255, 0, 0);
    DefaultColor[6 - 1] = stored(128, 0, 128);
    DefaultColor[8 - 1] = stored(255, 0, 0);
    DefaultColor[10 - 1] = stored(0, 0, 255);
    BackgroundColor[2 - 1] = stored(255, 255, 225);
    BackgroundColor[3 - 1] = stored(198, 255, 255);
    BackgroundColor[5 - 1] = stored(225, 225, 225);
    BackgroundColor[6 - 1] = stored(255, 240, 255);
    BackgroundColor[7 - 1] = stored(255, 255, 240);
    BackgroundColor[8 - 1] = stored(225, 225, 225);
    BackgroundColor[9 - 1] = stored(240, 240, 255);
    BackgroundColor[10 - 1] = stored(240, 255, 240);
    DoubleClickDescriptions = false;
    GridOn = true;
    PerpendicularLines = true;
    CenterAttachments = false;
    NamesCling = false;
}

std::unique_ptr<TTaskDoc> TTaskDoc::MakeClipboardCopy(const TTaskDoc &source)
{
    auto clip = std::make_unique<TTaskDoc>();
    clip->ITaskDoc(kTaskClipboardKind);
    clip->TakeClipboardHeader(source);
    clip->Rec = source.Rec;
    clip->fDocInfo.WindowsStdTextFont = source.fDocInfo.WindowsStdTextFont.substr(0, 31);
    clip->fDocInfo.WindowsStdTextSize = source.fDocInfo.WindowsStdTextSize;
    return clip;
}

// Files ---------------------------------------------------------------------------------------------

void TTaskDoc::ReadKindRecord(BinaryStream &file)
{
    TaskSettingsBytes bytes{};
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
    for (const TaskSettingsKey &key : TaskSettingsKeys()) {
        if (key.size)
            defaults.CreateChildNodeNameIntValue(key.name, Rec.*key.size);
        else
            defaults.CreateChildNodeNameBoolValue(key.name, Rec.*key.flag);
    }
}

bool TTaskDoc::ReadKindSettingFromXML(const TXMLNode &key)
{
    const std::string_view name = key.TagView();
    for (const TaskSettingsKey &k : TaskSettingsKeys()) {
        if (name != k.name)
            continue;
        if (k.size)
            Rec.*k.size = key.GetSmallIntValue();
        else
            Rec.*k.flag = key.GetBoolValue();
        return true;
    }
    return false;
}

void TTaskDoc::DoWrite()
{
    EndTextEdit(false);
    MinimalMargins = true;
    if (!fWindow)
        fDocInfo.ContentsWidth = 190;
    else
        fDocInfo.ContentsWidth = fWindow->PaletteWidth() > 0 ? fWindow->PaletteWidth() : 190;
    TMultiDoc::DoWrite();
}

// Menus ---------------------------------------------------------------------------------------------

void TTaskDoc::DoSetupMenus()
{
    TMultiDoc::DoSetupMenus();
    EnableCommand(kSaveCommand, !fReadOnly && (HasChanges() || fFilename.empty()));
    EnableCommand(kSaveAsCommand, true);
    EnableCommand(kDocumentDefaults, true);
    EnableCommand(kCustomizeReports, true);
    for (CommandNumber n : {520, 526, 533})
        EnableCommand(n, DiagramReportCommandAvailable(n));
    for (CommandNumber n : kReportCommands)
        ExplainUnavailableCommand(n, DiagramReportCommandAvailable(n),
                                  "The reports of task diagrams are not available in this version of Quorvane.");
    for (CommandNumber n : {518, 519})
        EnableListedReportCommand(n, DiagramReportCommandAvailable(n), ListedInDictionary, DictionaryListingHint(*this),
                                  "The reports of task diagrams are not available in this version of Quorvane.");
    EnableListedReportCommand(532, DiagramReportCommandAvailable(532), ListedInRequirements,
                              RequirementListingHint(*this),
                              "The reports of task diagrams are not available in this version of Quorvane.");
    // Task Communication, Resource Usage and the key of the selected task come from the text reports.
    for (CommandNumber n : {kTaskCommunication, kResourceUsage, kKeyFromEntry}) {
        EnableCommand(n, DiagramReportCommandAvailable(n));
        ExplainUnavailableCommand(
            n, DiagramReportCommandAvailable(n),
            "The Task Communication and Resource Usage reports are not available in this version of Quorvane.");
    }
}

void TTaskDoc::DoMenuCommand(CommandNumber number)
{
    if (isReport(number)) {
        if (App)
            App->CommitLastCommand();
        RunDiagramReportCommand(*this, number);
        return;
    }
    if (DoSaveCommand(*this, number))
        return;
    switch (number) {
    case kParentDiagramCommand:
        ShowParentDiagram(*this);
        return;
    case kSizeAndLocation:
        if (App)
            App->CommitLastCommand();
        ShowTaskDocSize(*this);
        return;
    case kCustomizeReports:
        if (TTaskView *view = taskView(*this); view && App)
            App->PostCommand(std::make_unique<TTaskErrDlog>(*view));
        return;
    case kDocumentDefaults:
        if (TTaskView *view = taskView(*this); view && App)
            App->PostCommand(std::make_unique<TTaskDefaults>(*view));
        return;
    case kTaskCommunication:
    case kResourceUsage:
    case kKeyFromEntry:
        if (App)
            App->CommitLastCommand();
        RunDiagramReportCommand(*this, number);
        return;
    case kDescendCommand:
        DescendIntoSelected();
        return;
    default:
        break;
    }
    TMultiDoc::DoMenuCommand(number);
}

void TTaskDoc::DescendIntoSelected()
{
    OpenSelectedChildDiagram(*this);
}

std::unique_ptr<TTaskView> TTaskDoc::MakeView()
{
    auto view = std::make_unique<TTaskView>(this);
    view->fActiveHL = 1;
    return view;
}

std::unique_ptr<TView> TTaskDoc::MakeModelView()
{
    return MakeView();
}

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
        TTaskAttrCmd properties(kPropertiesCommand, static_cast<TTaskView &>(view));
        properties.Doit();
        properties.RememberConnectionStyle();
    });
}

// Kind hooks ----------------------------------------------------------------------------------------

std::int32_t TTaskDoc::DictionaryChangeCount() const
{
    const TDataDoc *dictionary = CurrentDictionary();
    return dictionary ? dictionary->fChangeCount : -1;
}

void TTaskDoc::ApplyKindShapeDefaults(TDgmShape &shape)
{
    if (auto *connection = dynamic_cast<TTaskConnect *>(&shape))
        connection->fSmoothing = Smoothing;
}

DiagramEditRules *TTaskDoc::EditRules()
{
    if (!fEditRules)
        fEditRules = std::make_unique<TaskEditRules>(*this);
    return fEditRules.get();
}

void TTaskDoc::ToggleTaskConnectionSmoothing()
{
    Smoothing = !Smoothing;
    if (auto *prototype = dynamic_cast<TTaskConnect *>(ShapePrototype(kTaskConnectType)))
        prototype->fSmoothing = Smoothing;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(*this, walk, shape)) {
        if (auto *connection = dynamic_cast<TTaskConnect *>(shape)) {
            connection->fSmoothing = Smoothing;
            if (!Smoothing || connection->Points().size() == 2)
                connection->CalcArrows(Smoothing);
        }
    }
}
