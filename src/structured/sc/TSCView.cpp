#include "structured/sc/TSCView.h"

#include "app/core/AppGlobals.h"
#include "app/core/MenuEnabling.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "app/options/AppOptions.h"
#include "diagram/view/DiagramCommandNumbers.h"
#include "diagram/commands/LevelledDocumentCommands.h"
#include "diagram/commands/TCouplePos.h"
#include "diagram/commands/TDgmShapeDragger.h"
#include "diagram/commands/TDgmShapeSelector.h"
#include "diagram/commands/TDgmShapeSizer.h"
#include "diagram/commands/TVertexPos.h"
#include "diagram/links/ShapeEntries.h"
#include "diagram/model/ShapeIterators.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/EditCommandNumbers.h"
#include "runtime/draw/Geometry.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/lines/TLine.h"
#include "shapes/structured/TCouple.h"
#include "shapes/structured/TLink.h"
#include "shapes/structured/TModule.h"
#include "runtime/records/IDList.h"
#include "structured/sc/SCClipboardCommands.h"
#include "structured/sc/SCCollapse.h"
#include "structured/sc/SCCommands.h"
#include "structured/sc/SCCouples.h"
#include "structured/sc/SCEditRules.h"
#include "structured/sc/SCModuleRelatives.h"
#include "structured/sc/SCWindowDialogs.h"
#include "structured/sc/TSCAttrCmd.h"
#include "structured/sc/TSCDoc.h"

#include <QAction>
#include <QPoint>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr MessageNumber kReadOnlyDocument = 16;
constexpr CommandNumber kStructuredSelect = 370;
constexpr CommandNumber kLibraryLinks = 865;
constexpr MessageNumber kNoDictionaryEntry = 456;
constexpr MessageNumber kCannotResizeModule = 2168;

// A module whose child diagram is there to descend into.
bool explodesToDiagram(TSCDoc &doc, const TDgmShape &shape)
{
    const auto *module = dynamic_cast<const TModule *>(&shape);
    return module && module->fExplosionType == kDesignExplosion && doc.UsedDiagram(module->fChildDgm);
}

// The shapes whose properties a structure chart shows.
bool hasProperties(const TDgmShape *shape)
{
    if (!shape)
        return false;
    switch (shape->Typ) {
    case kCaptionType:
    case kModuleType:
    case kCoupleType:
    case kStubType:
    case kUserSymbolType:
    case kLineSegmentType:
    case kPathType:
        return true;
    default:
        return false;
    }
}

} // namespace

TSCView::TSCView(TSCDoc *document)
    : TDiagramKindView(document, {SCTool::Selection, SCTool::Caption, SCTool::Shape, SCTool::Polygon, SCTool::Text,
                                  SCTool::Link, kLinkType}),
      fSCDoc(document)
{
    // A Shift-press that took a shape out of the selection still drags what stays selected.
    fPressRules.dragAfterDeselect = true;
}

void UpdateChildLinkHighlight(TSCView &view)
{
    TSCDoc &doc = view.SCDoc();
    bool anySelected = false;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(doc, walk, shape)) {
        if (shape->fIsSelected)
            anySelected = true;
        if (shape->Typ == kLinkType)
            static_cast<TLine *>(shape)->fHighlight = false;
    }
    if (!anySelected || !doc.Rec.HighlightChildLinks)
        return;
    ShapeWalk modules;
    while (EachDiagramShapeDo(doc, modules, shape)) {
        if (!shape->fIsSelected || shape->Typ != kModuleType)
            continue;
        const TypedBlock &lines = static_cast<TNode *>(shape)->fLinelst;
        std::int16_t position = 1, id = 0;
        while (NextIDlstItem(position, lines, id)) {
            TDgmShape *line = doc.ShapeByID(id);
            if (line && line->Typ == kLinkType && static_cast<TLine *>(line)->fNode1ID == shape->fIdentifier)
                static_cast<TLine *>(line)->fHighlight = true;
        }
    }
}

void TSCView::DrawBeforeShapes()
{
    UpdateChildLinkHighlight(*this);
    fHiddenCouples.clear();
    if (fSCDoc->Rec.ShowLibLinks)
        return;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(*fSCDoc, walk, shape)) {
        if (shape->Typ != kCoupleType)
            continue;
        auto *couple = static_cast<TCouple *>(shape);
        const TDgmShape *link = fSCDoc->ShapeByID(couple->fLinkID);
        if (couple->fClipCopy || !link || link->Typ != kLinkType || !static_cast<const TLink *>(link)->fLibraryLink)
            continue;
        fHiddenCouples.emplace_back(couple, couple->fInvisible);
        couple->fInvisible = true;
    }
}

void TSCView::DrawAfterShapes()
{
    for (auto &[couple, invisible] : fHiddenCouples)
        couple->fInvisible = invisible;
    fHiddenCouples.clear();
}

TSCView::~TSCView() = default;

std::unique_ptr<TDgmShape> TSCView::ChooseShape(std::int16_t tool)
{
    switch (tool) {
    case SCTool::Shape:
        return MakeToolShape(tool, kLineSegmentType);
    case SCTool::Stub:
        return MakeToolShape(tool, kStubType);
    case SCTool::Link:
        return MakeToolShape(tool, kLinkType);
    case SCTool::Couple:
        return MakeToolShape(tool, kCoupleType);
    case SCTool::Caption:
    case SCTool::Module:
    case SCTool::Symbol:
    case SCTool::Polygon:
    case SCTool::Path:
    case SCTool::Text:
        return MakeToolShape(tool, tool);
    default:
        return MakeToolShape(tool, 0);
    }
}

std::unique_ptr<TCommand> TSCView::MakeSketch(std::unique_ptr<TDgmShape> shape)
{
    return std::make_unique<TSCSketch>(*this, std::move(shape));
}

void TSCView::PressTool(SPoint p)
{
    switch (Tool) {
    case SCTool::Link:
        if (EventDoubleClick) {
            if (LineInProgress)
                fSCDoc->FinishLineDrawing();
        } else if (LineInProgress) {
            post(MakeSketch(nullptr));
        } else {
            std::unique_ptr<TDgmShape> link = ChooseShape(SCTool::Link);
            LineShape = dynamic_cast<TLine *>(link.get());
            post(MakeSketch(std::move(link)));
        }
        break;
    case SCTool::Couple:
        // A press away from the links makes nothing; a new couple whose dialog is cancelled
        // goes again.
        if (TDgmShape *couple = AddCoupleAt(*this, p)) {
            if (!RunNewShapeProperties(*this, *couple))
                fSCDoc->ClearSelectedShapes();
            ForceRedraw();
        }
        break;
    default:
        TDiagramKindView::PressTool(p);
        break;
    }
}

bool TSCView::HitsKindShape(TDgmShape &shape, SPoint p, bool &hit)
{
    if (shape.Typ == kLinkType) {
        auto *link = dynamic_cast<TLink *>(&shape);
        hit = link && (fSCDoc->Rec.ShowLibLinks || !link->fLibraryLink) && link->PtOnLine(p);
        return true;
    }
    if (shape.Typ == kPathType) {
        hit = PointInRect(grown(shape.GetExtent(), 4), p);
        return true;
    }
    return false;
}

bool TSCView::DoubleClickSelected(TDgmShape &single, SPoint p)
{
    (void)p;
    if (!Options().NoDoubleclickToDictionary || explodesToDiagram(*fSCDoc, single))
        return false;
    DoDoubleClickAction(single.EntryName(), 0);
    return true;
}

bool TSCView::DoubleClickShape(TDgmShape &shape, SPoint p, std::unique_ptr<TCommand> &command)
{
    switch (shape.Typ) {
    case kModuleType:
        if (EventShiftDown)
            return true;
        if (EventControlDown) {
            DoControlDoubleClickAction(shape.EntryName());
        } else if (EventAltDown && SelectedHasEntry(*fSCDoc)) {
            EditShapeEntry(*fSCDoc, shape.EntryName(), shape.GetDictionaryType());
        } else if (explodesToDiagram(*fSCDoc, shape)) {
            fSCDoc->DoMenuCommand(kDescendCmd);
        } else if (fSCDoc->DoubleClickDescriptions) {
            DoDoubleClickAction(shape.EntryName(), kDesignExplosion);
            LastError = 0;
        } else if (Options().NoDoubleclickToDictionary) {
            DoDoubleClickAction(shape.EntryName(), 0);
        } else {
            ShowShapeEntry();
        }
        return true;
    case kCoupleType:
        if (EventControlDown)
            DoControlDoubleClickAction(shape.EntryName());
        else if (static_cast<const TCouple &>(shape).fDataType == kLocalProcedureCarried)
            LastError = kNoDictionaryEntry;
        else if (EventAltDown && SelectedHasEntry(*fSCDoc))
            EditShapeEntry(*fSCDoc, shape.EntryName(), shape.GetDictionaryType());
        else
            ShowShapeEntry();
        return true;
    case kUserSymbolType:
    case kLineSegmentType:
        if (!fSCDoc->Protected)
            DoMenuCommand(kPropertiesCommand);
        return true;
    case kCaptionType:
        if (fSCDoc->Protected)
            LastError = kReadOnlyDocument;
        else
            DoMenuCommand(kPropertiesCommand);
        return true;
    default:
        return TDiagramKindView::DoubleClickShape(shape, p, command);
    }
}

std::unique_ptr<TCommand> TSCView::PressSelectedShape(TDgmShape &shape, SPoint p, bool &handled)
{
    switch (shape.Typ) {
    case kModuleType:
        if (PtOnSizeKnob(p, shape)) {
            LastError = kCannotResizeModule;
            handled = true;
        }
        return nullptr;
    case kCoupleType:
        return std::make_unique<TCouplePos>(this, &shape);
    case kPictType:
        return SizerAt(shape, p);
    default:
        return TDiagramKindView::PressSelectedShape(shape, p, handled);
    }
}

bool TSCView::PressableWhenProtected(const TDgmShape &shape) const
{
    (void)shape;
    return true;
}

std::unique_ptr<TCommand> TSCView::MakeDragger()
{
    return std::make_unique<TSCDragger>(*this);
}

void TSCView::DoSetupMenus()
{
    TMultiView::DoSetupMenus();
    EnableCommand(kStructuredSelect, fSCDoc->SingleSelectionOfType(kModuleType));
    SetupEditMenus(false);
    EnableCommand(kPasteCmd, PasteAvailable(fSCDoc->itsFileType));
    const bool singleModule = fSCDoc->SingleSelectionOfType(kModuleType);
    EnableCommand(861, singleModule);
    EnableCommand(862, singleModule);
    EnableCheckCommand(kLibraryLinks, !fSCDoc->Protected, fSCDoc->Rec.ShowLibLinks);
}

bool TSCView::HasProperties(const TDgmShape &single) const
{
    return hasProperties(&single);
}

// Only one module collapses, with what it calls, into a new structure chart.
bool TSCView::CollapseAvailable() const
{
    return fSCDoc->SingleSelectionOfType(kModuleType) && !fSCDoc->Protected;
}

bool TSCView::RunCollapse()
{
    post(std::make_unique<TSCCollapseCommand>(*this, true));
    return true;
}

// Show Entry as every diagram window has it: the text being typed is kept first.
void TSCView::ShowSelectedEntry()
{
    TMultiView::DoMenuCommand(kShowEntryCommand);
}

bool TSCView::ShowDefaultBackground()
{
    ShowSCDefaultBackground(*fSCDoc);
    return true;
}

std::unique_ptr<TCommand> TSCView::MakePlacedShapeProperties()
{
    return std::make_unique<TSCAttrCmd>(kPropertiesCommand, *this);
}

std::unique_ptr<TCommand> TSCView::MakeCutCommand()
{
    return std::make_unique<TSCCutCopyCmd>(kCutCmd, *this);
}

void TSCView::DoMenuCommand(CommandNumber number)
{
    if (DoCommonCommand(number))
        return;
    if (number == kStructuredSelect) {
        if (auto *module = dynamic_cast<TModule *>(fSCDoc->SingleSelected ? fSCDoc->SelectedShape : nullptr)) {
            for (TDgmShape *shape : StructuredSelection(*fSCDoc, *module))
                SelectShape(*shape, true);
            fSCDoc->UpdateSelectionState();
            ForceRedraw();
        }
        return;
    }
    switch (number) {
    case kLibraryLinks:
        if (fSCDoc->Protected)
            return;
        fSCDoc->Rec.ShowLibLinks = !fSCDoc->Rec.ShowLibLinks;
        fSCDoc->BumpChangeCount();
        ForceRedraw();
        return;
    case 861:
    case 862:
        ShowSCModuleRelatives(*fSCDoc, number == 862);
        return;
    default:
        break;
    }
    TMultiView::DoMenuCommand(number);
}
