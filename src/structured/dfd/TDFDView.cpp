// The data flow view: presses, hit tests, the view's menu and the dictionary-driven flow texts.

#include "structured/dfd/TDFDView.h"

#include "diagram/view/DiagramCommandNumbers.h"
#include "app/core/AppGlobals.h"
#include "app/core/MenuEnabling.h"
#include "app/core/TApp.h"
#include "app/options/AppOptions.h"
#include "diagram/commands/TDgmShapeDragger.h"
#include "diagram/commands/TDgmShapeSelector.h"
#include "diagram/commands/TDgmShapeSizer.h"
#include "diagram/commands/TGotoCommand.h"
#include "diagram/commands/TNamePos.h"
#include "diagram/commands/TNameSizer.h"
#include "diagram/commands/TVertexPos.h"
#include "diagram/view/DiagramNavigation.h"
#include "diagram/links/ShapeEntries.h"
#include "diagram/model/ShapeIterators.h"
#include "dictionary/composition/MemberLists.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/dialogs/EditCommandNumbers.h"
#include "runtime/draw/Geometry.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/common/TCBar.h"
#include "shapes/common/TCaption.h"
#include "shapes/common/ShapeHandles.h"
#include "shapes/common/TPath.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"
#include "shapes/structured/TFlow.h"
#include "shapes/structured/TProcessShape.h"
#include "structured/dfd/DFDCommands.h"
#include "structured/dfd/DFDWindowDialogs.h"
#include "structured/dfd/TDFDDoc.h"
#include "structured/services/DFDCommandHooks.h"

#include <QPoint>

#include <algorithm>
#include <set>

namespace {

constexpr MessageNumber kDFDViewInvalidProcess = 51;
constexpr std::int16_t kDFDViewChildDiagramExplosion = 1;
constexpr std::int16_t kDFDViewOtherDocumentExplosion = 11;
constexpr int kMaxDecompositionDepth = 50;
constexpr std::size_t kEntryNameChars = 201;

const TDDEntry *entryNamed(const TDataDoc &dictionary, const std::string &name)
{
    const std::int32_t id = dictionary.FindEntryID(name);
    return id > 0 ? dictionary.EntryAt(id) : nullptr;
}

// Appends the leaves of a member's composition; `path` holds the names being decomposed above it,
// so that a composition holding itself ends, as does one deeper than the limit.
void appendDecomposedNames(const TDataDoc &dictionary, const std::string &member, std::string &text,
                           std::set<std::string> &path, int depth)
{
    const std::string name = member.substr(0, kEntryNameChars);
    bool descended = false;
    if (depth < kMaxDecompositionDepth && !path.count(name)) {
        const TDDEntry *entry = entryNamed(dictionary, name);
        if (entry && entry->Composition.size() >= 2) {
            path.insert(name);
            for (const std::string &part : ParseAttributeNames(entry->Composition, false, false)) {
                appendDecomposedNames(dictionary, part, text, path, depth + 1);
                descended = true;
            }
            path.erase(name);
        }
    }
    if (descended)
        return;
    if (!text.empty())
        text += '|';
    text += DisplayNameOf(name);
}

} // namespace

std::string DictionaryFlowText(const TDataDoc &dictionary, const TFlow &flow, bool &found)
{
    const std::string name = flow.EntryName();
    const TDDEntry *entry = entryNamed(dictionary, name);
    found = entry != nullptr;
    if (!entry)
        return {};
    const std::string &composition = entry->Composition;
    if (composition.size() < 2)
        return DisplayNameOf(flow.DisplayName());
    std::string text;
    if (flow.fFormatNamePerLine) {
        std::set<std::string> path{name.substr(0, kEntryNameChars)};
        for (const std::string &member : ParseAttributeNames(composition, false, false)) {
            if (flow.fFullDecomposition) {
                appendDecomposedNames(dictionary, member, text, path, 1);
            } else {
                if (!text.empty())
                    text += '|';
                text += DisplayNameOf(member);
            }
        }
        return text;
    }
    for (char c : composition)
        if (c != '\r' && c != '\n')
            text += c;
    return text;
}

TDFDView::TDFDView(TDFDDoc *document)
    : TDiagramKindView(document, {DFDTool::Selection, DFDTool::Caption, DFDTool::Shape, DFDTool::Polygon, DFDTool::Text,
                                  DFDTool::Flow, kFlowType}),
      fDFDDoc(document)
{
    // A size-to-fit caption keeps the size of its text; a Shift-click that deselects still drags
    // the rest of the selection.
    fPressRules.fittedCaptionSizes = false;
    fPressRules.dragAfterDeselect = true;
}

TDFDView::~TDFDView() = default;

void TDFDView::runProperties()
{
    std::unique_ptr<TCommand> command = MakeDFDViewCommand(*this, kPropertiesCommand);
    if (!command)
        return;
    command->Doit();
    command->Commit();
}

std::unique_ptr<TDgmShape> TDFDView::ChooseShape(std::int16_t tool)
{
    std::int16_t type = 0;
    switch (tool) {
    case DFDTool::Shape:
        type = kLineSegmentType;
        break;
    case DFDTool::Caption:
    case DFDTool::Flow:
    case DFDTool::Symbol:
    case DFDTool::Polygon:
    case DFDTool::Process:
    case DFDTool::Store:
    case DFDTool::ExtEntity:
    case DFDTool::CBar:
    case DFDTool::Path:
    case DFDTool::Text:
        type = static_cast<std::int16_t>(tool);
        break;
    default:
        break;
    }
    std::unique_ptr<TDgmShape> shape = MakeToolShape(tool, type);
    // A new flow takes its dictionary settings from the last flow the user set up.
    if (auto *flow = dynamic_cast<TFlow *>(shape.get())) {
        const AppOptionsRecType &options = Options();
        flow->fDataFromDictionary = options.LastDataFromDictionary;
        flow->fFormatNamePerLine = options.LastFormatNamePerLine;
        flow->fFullDecomposition = options.LastFullDecomposition;
        flow->fLeftJustifyPerLine = options.LastLeftJustifyPerLine;
    }
    return shape;
}

// Drawing ------------------------------------------------------------------------------------------------

bool TDFDView::RefreshDictionaryFlows()
{
    const TDataDoc *dictionary = CurrentDictionary();
    if (!dictionary || fDFDDoc->fForClipboard)
        return false;
    bool changed = false;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(*fDFDDoc, walk, shape)) {
        auto *flow = dynamic_cast<TFlow *>(shape);
        if (!flow || !flow->fDataFromDictionary)
            continue;
        bool found = false;
        const std::string text = DictionaryFlowText(*dictionary, *flow, found);
        if (!found || text == flow->fDisplayedFlow)
            continue;
        flow->fDisplayedFlow = text;
        flow->AdjustExtentForText(static_cast<std::int16_t>(flow->fTextRect.Right - flow->fTextRect.Left));
        flow->CenterName();
        changed = true;
    }
    return changed;
}

void TDFDView::Draw()
{
    NumberWidth = static_cast<std::int16_t>(2 * fDFDDoc->Rec.ProcTextRad);
    {
        CurrentShapeDocumentScope shapesAsk(&fDFDDoc->ShapeApi());
        RefreshDictionaryFlows();
    }
    TMultiView::Draw();
}

// Pressing -------------------------------------------------------------------------------------------------

std::unique_ptr<TCommand> TDFDView::MakeSketch(std::unique_ptr<TDgmShape> shape)
{
    return std::make_unique<TDFDSketch>(*this, std::move(shape));
}

std::unique_ptr<TCommand> TDFDView::MakePlacedShapeProperties()
{
    return MakeDFDViewCommand(*this, kPropertiesCommand);
}

bool TDFDView::DoubleClickSelected(TDgmShape &single, SPoint p)
{
    (void)p;
    if (single.Typ == kStoreType || single.Typ == kExtEntityType || single.Typ == kFlowType) {
        if (EventControlDown)
            DoControlDoubleClickAction(single.EntryName());
        else if (EventAltDown && SelectedHasEntry(*fDFDDoc))
            EditShapeEntry(*fDFDDoc, single.EntryName(), single.GetDictionaryType());
        else if (Options().NoDoubleclickToDictionary)
            DoDoubleClickAction(single.EntryName(), 0);
        else
            ShowShapeEntry();
        return true;
    }
    if (single.Typ == kProcessType && EventControlDown) {
        DoControlDoubleClickAction(single.EntryName());
        return true;
    }
    if (single.Typ == kProcessType && EventAltDown && SelectedHasEntry(*fDFDDoc)) {
        EditShapeEntry(*fDFDDoc, single.EntryName(), single.GetDictionaryType());
        return true;
    }
    return false;
}

void TDFDView::PressTool(SPoint p)
{
    if (PressCommonTool(p))
        return;
    if (Tool == DFDTool::Process && fDFDDoc->IsContextDiagram(fDFDDoc->CurrentLevel))
        LastError = kDFDViewInvalidProcess;
    else
        post(MakeSketch(ChooseShape(static_cast<std::int16_t>(Tool))));
}

bool TDFDView::HitsKindShape(TDgmShape &shape, SPoint p, bool &hit)
{
    if (shape.Typ == kFlowType) {
        auto &flow = static_cast<TFlow &>(shape);
        hit = flow.PtOnLine(p);
        if (!hit && !flow.fDisplayedFlow.empty())
            hit = PointInRect(flow.fTextRect, p) || PointInTurnedRect(flow.fTextRect, p, flow.fRotate);
        if (!hit && !flow.DisplayName().empty())
            hit = PointInRect(flow.fTextRect, p);
        return true;
    }
    if (shape.Typ == kCBarType) {
        auto *bar = dynamic_cast<TCBar *>(&shape);
        hit = bar
              && (PointInRect(bar->fCBarRect, p) || (!shape.DisplayName().empty() && PointInRect(bar->fTextRect, p)));
        return true;
    }
    return false;
}

void TDFDView::doubleClickProcess(TDgmShape &process)
{
    if (EventShiftDown)
        return;
    if (EventControlDown) {
        if (fDFDDoc->ListedInDictionary)
            DoControlDoubleClickAction(process.EntryName());
        return;
    }
    const AppOptionsRecType &options = Options();
    auto *node = dynamic_cast<TExplodeNode *>(&process);
    const std::int16_t kind = node ? node->fExplosionType : 0;
    if (kind != kDFDViewChildDiagramExplosion && !fDFDDoc->DoubleClickDescriptions) {
        if (options.NoDoubleclickToDictionary)
            DoDoubleClickAction(process.EntryName(), 0);
        else
            ShowShapeEntry();
        return;
    }
    if (kind == kDFDViewOtherDocumentExplosion && node) {
        OpenExplosionTarget(*node);
    } else if (kind == kDFDViewChildDiagramExplosion) {
        fDFDDoc->DoMenuCommand(kDescendCmd);
    } else if (options.NoDoubleclickToDictionary && options.DoubleclickAction != 5) {
        DoDoubleClickAction(process.EntryName(), 0);
    } else {
        post(MakeDFDViewCommand(*this, kPropertiesCommand));
    }
}

bool TDFDView::DoubleClickShape(TDgmShape &shape, SPoint p, std::unique_ptr<TCommand> &command)
{
    switch (shape.Typ) {
    case kLineSegmentType:
    case kCaptionType:
    case kUserSymbolType:
        if (!fDFDDoc->Protected)
            command = MakeDFDViewCommand(*this, kPropertiesCommand);
        return true;
    case kProcessType:
        doubleClickProcess(shape);
        return true;
    case kCBarType:
        if (auto *node = dynamic_cast<TExplodeNode *>(&shape); node && node->HasExplosionTarget())
            OpenExplosionTarget(*node);
        return true;
    default:
        return TDiagramKindView::DoubleClickShape(shape, p, command);
    }
}

bool TDFDView::PressableWhenProtected(const TDgmShape &shape) const
{
    return IsValidEntryShape(shape) || shape.Typ == kPathType;
}

std::unique_ptr<TCommand> TDFDView::PressSelectedShape(TDgmShape &shape, SPoint p, bool &handled)
{
    switch (shape.Typ) {
    case kProcessType:
    case kStoreType:
    case kExtEntityType:
    case kPageShapeType:
    case kPictType:
        return SizerAt(shape, p);
    case kFlowType: {
        auto *flow = static_cast<TFlow *>(&shape);
        if (WantsNameSizer(p, shape, flow->fTextRect))
            return std::make_unique<TNameSizer>(this, &shape, 0);
        if (WantsNameMover(p, shape, flow->fTextRect))
            return std::make_unique<TNamePos>(this, &shape, 0);
        return nullptr;
    }
    case kCBarType: {
        auto *bar = dynamic_cast<TCBar *>(&shape);
        if (bar && WantsNameSizer(p, shape, bar->fTextRect))
            return std::make_unique<TNameSizer>(this, &shape, 0);
        if (bar && WantsNameMover(p, shape, bar->fTextRect))
            return std::make_unique<TNamePos>(this, &shape, 0);
        return SizerAt(shape, p);
    }
    default:
        return TDiagramKindView::PressSelectedShape(shape, p, handled);
    }
}

// Menus ----------------------------------------------------------------------------------------------------

void TDFDView::DoSetupMenus()
{
    TMultiView::DoSetupMenus();
    SetupEditMenus(true);
}

bool TDFDView::HasProperties(const TDgmShape &single) const
{
    switch (single.Typ) {
    case kProcessType:
    case kStoreType:
    case kExtEntityType:
    case kFlowType:
    case kCBarType:
    case kPathType:
    case kUserSymbolType:
    case kLineSegmentType:
    case kCaptionType:
        return DFDViewCommandAvailable(kPropertiesCommand);
    default:
        return false;
    }
}

bool TDFDView::ExplainsProperties(std::string &reason) const
{
    reason = DFDViewCommandAvailable(kPropertiesCommand)
                 ? std::string()
                 : std::string("Properties of data flow shapes are not available in this version of Quorvane.");
    return true;
}

bool TDFDView::ParentAttachmentsAvailable() const
{
    return true;
}

bool TDFDView::RunParentAttachments()
{
    post(std::make_unique<TFlowsFromParent>(*this));
    return true;
}

bool TDFDView::RunCollapse()
{
    post(std::make_unique<TDFDCollapseCommand>(*this));
    return true;
}

bool TDFDView::ShowDefaultBackground()
{
    ShowDFDDefaultBackground(*fDFDDoc);
    return true;
}

std::unique_ptr<TCommand> TDFDView::MakeCutCommand()
{
    return std::make_unique<TDFDCutCopyCmd>(kCutCmd, *this);
}

void TDFDView::DoMenuCommand(CommandNumber number)
{
    if (DoCommonCommand(number))
        return;
    TMultiView::DoMenuCommand(number);
}
