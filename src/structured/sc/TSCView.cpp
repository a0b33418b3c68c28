#include "structured/sc/TSCView.h"

#include "app/core/AppGlobals.h"
#include "app/core/MenuEnabling.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "diagram/commands/TCouplePos.h"
#include "diagram/commands/TDgmShapeDragger.h"
#include "diagram/commands/TDgmShapeSelector.h"
#include "diagram/commands/TDgmShapeSizer.h"
#include "diagram/commands/TVertexPos.h"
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
constexpr CommandNumber kDefaultBackground = 1851;
constexpr CommandNumber kProperties = 855;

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
{}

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
    case SCTool::Caption:
    case SCTool::Module:
    case SCTool::Link:
    case SCTool::Couple:
    case SCTool::Stub:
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
    case SCTool::Caption:
    case SCTool::Shape:
        post(MakeSketch(ChooseShape(static_cast<std::int16_t>(Tool))));
        break;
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
        auto *line = dynamic_cast<TLine *>(&shape);
        hit = line && line->PtOnLine(p);
        return true;
    }
    if (shape.Typ == kPathType) {
        hit = PointInRect(grown(shape.GetExtent(), 4), p);
        return true;
    }
    return false;
}

std::unique_ptr<TCommand> TSCView::ClickOnShape(TDgmShape &shape, SPoint p, bool &handled)
{
    handled = false;
    SelectOnPress(shape);
    const bool single = fSCDoc->SingleSelected;
    if (EventDoubleClick && shape.Typ == kTextType && single && !fSCDoc->Protected) {
        DeselectAll();
        BeginTextEdit(&shape, false);
        return nullptr;
    }
    if (EventDoubleClick && single && shape.fIsSelected
        && (shape.Typ == kUserSymbolType || shape.Typ == kLineSegmentType || shape.Typ == kCaptionType)) {
        if (fSCDoc->Protected)
            LastError = kReadOnlyDocument;
        else
            DoMenuCommand(kProperties);
        return nullptr;
    }
    if (fSCDoc->Protected || EventControlDown)
        return nullptr;
    if (single && shape.fIsSelected
        && (shape.Typ == kCaptionType || shape.Typ == kPictType
            || (shape.Typ == kLineSegmentType && shape.GetPolygonType() != 0))
        && WantsSizer(p, shape))
        return std::make_unique<TDgmShapeSizer>(this, &shape);
    // A couple moves along its link only.
    if (single && shape.fIsSelected && shape.Typ == kCoupleType)
        return std::make_unique<TCouplePos>(this, &shape);
    return std::make_unique<TSCDragger>(*this);
}

void TSCView::DoSetupMenus()
{
    TMultiView::DoSetupMenus();
    EnableCommand(kStructuredSelect, fSCDoc->SingleSelectionOfType(kModuleType));
    const bool editable = SetupEditMenus(false);
    EnableCommand(kPasteCmd, !fSCDoc->Protected && editable);
    const bool singleModule = fSCDoc->SingleSelectionOfType(kModuleType);
    EnableCommand(867, singleModule && !fSCDoc->Protected && editable);
    EnableCommand(861, singleModule);
    EnableCommand(862, singleModule);
    EnableCommand(kProperties, fSCDoc->SingleSelected && hasProperties(fSCDoc->SelectedShape));
}

std::unique_ptr<TCommand> TSCView::MakePlacedShapeProperties()
{
    return std::make_unique<TSCAttrCmd>(kProperties, *this);
}

std::unique_ptr<TCommand> TSCView::MakeCutCommand()
{
    return std::make_unique<TSCCutCopyCmd>(kCutCmd, *this);
}

void TSCView::DoMenuCommand(CommandNumber number)
{
    if (DoEditCommand(number))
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
    if (number == kProperties) {
        RunPropertiesCommand();
        return;
    }
    if (number == kDefaultBackground) {
        ShowSCDefaultBackground(*fSCDoc);
        ForceRedraw();
        return;
    }
    switch (number) {
    case 867:
        post(std::make_unique<TSCCollapseCommand>(*this, true));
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
