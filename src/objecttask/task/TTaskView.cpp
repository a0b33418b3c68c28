// The task view: presses, hit tests and the view's menu.

#include "objecttask/task/TTaskView.h"

#include "diagram/view/DiagramCommandNumbers.h"
#include "app/core/AppGlobals.h"
#include "app/core/MenuEnabling.h"
#include "app/core/TApp.h"
#include "app/options/AppOptions.h"
#include "diagram/commands/TDgmShapeDragger.h"
#include "diagram/commands/TDgmShapeSizer.h"
#include "diagram/commands/TGotoCommand.h"
#include "diagram/commands/TNamePos.h"
#include "diagram/commands/TNameSizer.h"
#include "diagram/view/DiagramNavigation.h"
#include "diagram/links/ShapeEntries.h"
#include "objecttask/task/TaskCommands.h"
#include "objecttask/task/TaskWindowDialogs.h"
#include "objecttask/task/TTaskAttrCmd.h"
#include "objecttask/task/TTaskDoc.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/EditCommandNumbers.h"
#include "runtime/draw/Geometry.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/common/ShapeHandles.h"
#include "shapes/common/TCaption.h"
#include "shapes/common/TPath.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"
#include "shapes/objecttask/TTask.h"
#include "shapes/objecttask/TTaskConnect.h"

#include <QPoint>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr MessageNumber kNoDictionaryEntry = 456;

// Pictures are added to the task nodes here, so that PressSelectedShape offers sizing for them
// too.
bool isNodeWithKnobs(std::int16_t type)
{
    return type == kPictType || IsTaskNodeType(type);
}

} // namespace

// The mapping cannot be turned round: Polygon and Shape both give kLineSegmentType.
std::int16_t TaskToolShapeType(std::int16_t tool)
{
    switch (tool) {
    case TaskTool::Caption:
        return kCaptionType;
    case TaskTool::Module:
        return kSimpleModuleType;
    case TaskTool::Symbol:
        return kUserSymbolType;
    case TaskTool::Polygon:
    case TaskTool::Shape:
        return kLineSegmentType;
    case TaskTool::Subdiagram:
        return kPageShapeType;
    case TaskTool::Path:
        return kPathType;
    case TaskTool::Text:
        return kTextType;
    case TaskTool::Task:
        return kTaskType;
    case TaskTool::Connection:
        return kTaskConnectType;
    case TaskTool::Device:
        return kDeviceType;
    case TaskTool::Processor:
        return kProcessorType;
    case TaskTool::ISR:
        return kISRType;
    case TaskTool::Resource:
        return kResourceType;
    // The selection arrow has no case of its own and ends here with unknown numbers; 0 stands for
    // no shape type.
    default:
        return 0;
    }
}

// The base class gets the tool numbers by position, so their order matters. fTaskDoc keeps the
// typed pointer to the same document, and it must not be null, because the methods use it without
// a test.
TTaskView::TTaskView(TTaskDoc *document)
    : TDiagramKindView(document, {TaskTool::Selection, TaskTool::Caption, TaskTool::Shape, TaskTool::Polygon,
                                  TaskTool::Text, TaskTool::Connection, kTaskConnectType}),
      fTaskDoc(document)
{}

TTaskView::~TTaskView() = default;

std::unique_ptr<TDgmShape> TTaskView::ChooseShape(std::int16_t tool)
{
    // The tool goes along with the type, since two tools share the line segment type and could not
    // be told apart by it.
    return MakeToolShape(tool, TaskToolShapeType(tool));
}

// NumberWidth is worked out anew at each draw and before the shared drawing starts, so a changed
// subdiagram width in Rec shows at the next repaint.
void TTaskView::Draw()
{
    // Full diagram numbers inside shapes get the room of a subdiagram shape.
    NumberWidth = UsableTaskSize(fTaskDoc->Rec, &TaskSettingsRec::SubdiagramWidth);
    TMultiView::Draw();
}

// Pressing -------------------------------------------------------------------------------------------------

bool TTaskView::DoubleClickSelected(TDgmShape &single, SPoint p)
{
    (void)p;
    const AppOptionsRecType &options = Options();
    const std::int16_t type = single.Typ;
    const bool named = type == kTaskConnectType || type == kTaskType || type == kDeviceType || type == kProcessorType
                       || type == kISRType || type == kResourceType;
    if (named) {
        auto *node = dynamic_cast<TExplodeNode *>(&single);
        // Tested before the modifier keys, so in an unprotected document a processor with a child
        // task diagram descends even while Ctrl or Alt is held.
        if (type == kProcessorType && node && node->fExplosionType == kTaskExplosion) {
            if (!fTaskDoc->Protected) {
                fTaskDoc->DoMenuCommand(kDescendCmd);
                return true;
            }
        } else if (EventControlDown) {
            DoControlDoubleClickAction(single.EntryName());
            return true;
        } else if (EventAltDown && SelectedHasEntry(*fTaskDoc)) {
            EditShapeEntry(*fTaskDoc, single.EntryName(), single.GetDictionaryType());
            // Tasks and ISRs are let through when DoubleClickDescriptions is on. Such a task with
            // no key held and NoDoubleclickToDictionary off passes the block below as well and
            // returns false; its description is then the business of DoubleClickShape, which tests
            // the same switch.
            return true;
        } else if (!((type == kTaskType || type == kISRType) && fTaskDoc->DoubleClickDescriptions)) {
            if (options.NoDoubleclickToDictionary)
                DoDoubleClickAction(single.EntryName(), 0);
            else if (type == kTaskConnectType)
                ShowShapeEntry();
            return true;
        }
    }
    // Modules come straight here, tasks and ISRs only when the branches above let them through.
    // Ctrl was already dealt with for those two, so the Ctrl test below serves modules. For a
    // module NoDoubleclickToDictionary is asked before Ctrl, the other way round than for the
    // named shapes above.
    if (type == kSimpleModuleType || type == kTaskType || type == kISRType) {
        if (options.NoDoubleclickToDictionary) {
            DoDoubleClickAction(single.EntryName(), 0);
            return true;
        }
        if (EventControlDown) {
            DoControlDoubleClickAction(single.EntryName());
            return true;
        }
        if (type == kSimpleModuleType && !fTaskDoc->DoubleClickDescriptions) {
            const auto *module = dynamic_cast<const TSimpleModule *>(&single);
            // A local procedure has no dictionary entry to show or edit, so the message number is
            // left in LastError, whether or not Alt is held.
            if (module && module->fLocalprocedure)
                LastError = kNoDictionaryEntry;
            else if (EventAltDown && SelectedHasEntry(*fTaskDoc))
                EditShapeEntry(*fTaskDoc, single.EntryName(), single.GetDictionaryType());
            else
                ShowShapeEntry();
            return true;
        }
    }
    return false;
}

// The new shape passes into the command, which owns it from here on.
std::unique_ptr<TCommand> TTaskView::MakeSketch(std::unique_ptr<TDgmShape> shape)
{
    return std::make_unique<TTaskSketch>(*this, std::move(shape));
}

std::unique_ptr<TCommand> TTaskView::MakePlacedShapeProperties()
{
    return std::make_unique<TTaskAttrCmd>(kPropertiesCommand, *this);
}

// The return value says whether this kind answers for the shape, and hit says whether the point
// lies on it. For shapes other than connections hit is left untouched, so it means nothing when
// false is returned.
bool TTaskView::HitsKindShape(TDgmShape &shape, SPoint p, bool &hit)
{
    if (shape.Typ != kTaskConnectType)
        return false;
    auto &connection = static_cast<TTaskConnect &>(shape);
    // Besides the line, a connection can be hit on its texts, but only on those in use. An empty
    // name, a zero time period or a termination name without an unattached end is left out, so
    // that an empty spot does not select the connection.
    hit = connection.PtOnLine(p) || (!connection.EntryName().empty() && PointInRect(connection.fDisplayNameRect, p))
          || (!connection.TerminationName().empty() && hasUnattachedEnd(connection)
              && PointInRect(connection.fTerminationNameRect, p))
          || (connection.fTimePeriod != 0 && PointInRect(connection.fTimeRect, p));
    return true;
}

// The first match wins. Both sizers are asked before any mover, so a point that both would accept
// resizes the name and does not move it. The last argument picks the text: 0 for the display name,
// 2 for the termination name, 4 for the time, which can be moved but not sized. Null means that
// the press met none of them.
std::unique_ptr<TCommand> TTaskView::connectionPress(TDgmShape &shape, SPoint p)
{
    auto &connection = static_cast<TTaskConnect &>(shape);
    const bool termination = !connection.TerminationName().empty() && hasUnattachedEnd(connection);
    if (WantsNameSizer(p, shape, connection.fDisplayNameRect))
        return std::make_unique<TNameSizer>(this, &shape, 0);
    if (termination && WantsNameSizer(p, shape, connection.fTerminationNameRect))
        return std::make_unique<TNameSizer>(this, &shape, 2);
    if (WantsNameMover(p, shape, connection.fDisplayNameRect))
        return std::make_unique<TNamePos>(this, &shape, 0);
    if (termination && WantsNameMover(p, shape, connection.fTerminationNameRect))
        return std::make_unique<TNamePos>(this, &shape, 2);
    if (connection.fTimePeriod != 0 && WantsNameMover(p, shape, connection.fTimeRect))
        return std::make_unique<TNamePos>(this, &shape, 4);
    return nullptr;
}

// True means the double-click is used up, even where nothing happens, as for a caption in a
// protected document. Only the first group of cases fills command; the others act at once and
// leave it as it was.
bool TTaskView::DoubleClickShape(TDgmShape &shape, SPoint p, std::unique_ptr<TCommand> &command)
{
    (void)p;
    switch (shape.Typ) {
    case kLineSegmentType:
    case kCaptionType:
    case kUserSymbolType:
        if (!fTaskDoc->Protected)
            command = std::make_unique<TTaskAttrCmd>(kPropertiesCommand, *this);
        return true;
    case kPageShapeType:
        // Holding Shift keeps a subdiagram from opening, yet the double-click still counts as
        // handled.
        if (auto *node = dynamic_cast<TExplodeNode *>(&shape);
            node && node->fExplosionType == kTaskExplosion && !EventShiftDown)
            fTaskDoc->DoMenuCommand(kDescendCmd);
        return true;
    case kTaskType:
    case kSimpleModuleType:
    case kISRType:
        if (fTaskDoc->DoubleClickDescriptions)
            DoDoubleClickAction(shape.EntryName(), 0);
        return true;
    case kPathType:
        // A path leads on only when it points to a data flow diagram and has a target; otherwise
        // the double-click is used up without effect.
        if (auto *node = dynamic_cast<TExplodeNode *>(&shape);
            node && node->fExplosionType == kDFDExplosion && node->HasExplosionTarget())
            OpenExplosionTarget(*node);
        return true;
    default:
        return false;
    }
}

// Nodes and connections are answered here without touching handled; other shapes go to the base
// class, which receives the flag. The type test also guards connectionPress, which casts the shape
// without checking it.
std::unique_ptr<TCommand> TTaskView::PressSelectedShape(TDgmShape &shape, SPoint p, bool &handled)
{
    if (isNodeWithKnobs(shape.Typ))
        return SizerAt(shape, p);
    if (shape.Typ == kTaskConnectType)
        return connectionPress(shape, p);
    return TDiagramKindView::PressSelectedShape(shape, p, handled);
}

// Menus ----------------------------------------------------------------------------------------------------

void TTaskView::DoSetupMenus()
{
    TMultiView::DoSetupMenus();
    SetupEditMenus(true);
}

// Pictures and text shapes are not listed, so they have no Properties, although a picture can be
// sized.
bool TTaskView::HasProperties(const TDgmShape &single) const
{
    switch (single.Typ) {
    case kTaskType:
    case kSimpleModuleType:
    case kPageShapeType:
    case kPathType:
    case kCaptionType:
    case kDeviceType:
    case kProcessorType:
    case kISRType:
    case kUserSymbolType:
    case kResourceType:
    case kLineSegmentType:
    case kTaskConnectType:
        return true;
    default:
        return false;
    }
}

bool TTaskView::ParentAttachmentsAvailable() const
{
    return true;
}

bool TTaskView::RunParentAttachments()
{
    // The command is posted to run through the usual command path, and true reports that the
    // request was taken.
    post(std::make_unique<TTaskConnectsFromParent>(*this));
    return true;
}

bool TTaskView::ShowDefaultBackground()
{
    ShowTaskDefaultBackground(*fTaskDoc);
    return true;
}

std::unique_ptr<TCommand> TTaskView::MakeCutCommand()
{
    // Cut and Copy share one class; the command number tells it which of the two to do.
    return std::make_unique<TTaskCutCopyCmd>(kCutCmd, *this);
}

void TTaskView::DoMenuCommand(CommandNumber number)
{
    // The commands common to the diagram views are tried first, so a number taken there reaches
    // neither the switch nor TMultiView.
    if (DoCommonCommand(number))
        return;
    switch (number) {
    // Both numbers lead to the same command class, which is given the number to tell them apart.
    case 401:
    case 406:
        post(std::make_unique<TGotoCommand>(number, this));
        return;
    default:
        break;
    }
    TMultiView::DoMenuCommand(number);
}
