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
#include "runtime/messages/MyException.h"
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
constexpr CommandNumber kTitleBlock = 719;
constexpr CommandNumber kParentDiagram = 2609;
constexpr CommandNumber kStructuredSelect = 370;
constexpr CommandNumber kSizeAndLocation = 853;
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

std::int16_t clampCoordinate(int v)
{
    return static_cast<std::int16_t>(std::clamp(v, -32768, 32767));
}

SRect grown(SRect r, std::int16_t by)
{
    return {clampCoordinate(r.Left - by), clampCoordinate(r.Top - by), clampCoordinate(r.Right + by),
            clampCoordinate(r.Bottom + by)};
}

std::int16_t vertexAt(const TLine &line, SPoint p)
{
    const std::int16_t count = line.CountPoints();
    for (std::int16_t n = 1; n <= count; ++n)
        if (std::abs(line.GetPointX(n) - p.X) <= 4 && std::abs(line.GetPointY(n) - p.Y) <= 4)
            return n;
    return 0;
}

} // namespace

TSCView::TSCView(TSCDoc *document) : TMultiView(document), fSCDoc(document) {}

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

void TSCView::post(std::unique_ptr<TCommand> command)
{
    if (command && App)
        App->PostCommand(std::move(command));
}

bool TSCView::protectedPress()
{
    if (!fSCDoc->Protected)
        return false;
    LastError = kReadOnlyDocument;
    return true;
}

std::unique_ptr<TDgmShape> TSCView::ChooseShape(std::int16_t tool)
{
    std::unique_ptr<TDgmShape> shape;
    switch (tool) {
    case SCTool::Caption:
        shape = CreateShape(tool);
        fSCDoc->ApplyCaptionDefaults(*shape);
        break;
    case SCTool::Shape:
        shape = CreateShape(kLineSegmentType);
        if (auto *line = dynamic_cast<TLine *>(shape.get()))
            line->fPolygonType = 1;
        break;
    case SCTool::Module:
    case SCTool::Link:
    case SCTool::Couple:
    case SCTool::Stub:
    case SCTool::Symbol:
    case SCTool::Polygon:
    case SCTool::Path:
    case SCTool::Text:
        shape = CreateShape(tool);
        break;
    default:
        RaiseMyException("NOT DEFINED IN CHOOSESHAPE");
    }
    if (!shape)
        RaiseMyException("NOT DEFINED IN CHOOSESHAPE");
    fSCDoc->SetDefaultColors(*shape);
    return shape;
}

void TSCView::DoMouseCommand(SPoint imagePoint)
{
    fSCDoc->EndTextEdit(false);
    const SPoint p = ImageToDiagram(QPoint(imagePoint.X, imagePoint.Y));
    LastError = 0;
    if (fSCDoc->fForClipboard || CurrentDiagramLocked() || !CurrentDiagram())
        return;

    TDgmShape *single = fSCDoc->SingleSelected ? fSCDoc->SelectedShape : nullptr;
    auto *selectedLine = dynamic_cast<TLine *>(single);
    const std::int16_t vertex = selectedLine ? vertexAt(*selectedLine, p) : 0;

    if (Tool == SCTool::Selection) {
        if (vertex > 0) {
            if (!protectedPress())
                post(std::make_unique<TVertexPos>(this, selectedLine, vertex));
        } else if (EventShiftDown && EventDoubleClick) {
            if (const DgmRec *current = CurrentDiagram(); current && current->ParentDiagramID != 0)
                fSCDoc->DoMenuCommand(kParentDiagram);
        } else if (EventDoubleClick && TitleBlockRect.Top != 0 && PointInRect(TitleBlockRect, imagePoint)) {
            if (App)
                App->DoMenuCommand(kTitleBlock);
        } else {
            ClickAt(p);
        }
    } else if (!protectedPress()) {
        DeselectAll();
        switch (Tool) {
        case SCTool::Polygon:
            if (ClickOnPolygon(p, EventDoubleClick)) {
                std::unique_ptr<TDgmShape> line = TakeSketchShape();
                if (line || LineInProgress)
                    post(std::make_unique<TSCSketch>(*this, std::move(line)));
            }
            break;
        case SCTool::Link:
            if (EventDoubleClick) {
                if (LineInProgress)
                    fSCDoc->FinishLineDrawing();
            } else if (LineInProgress) {
                post(std::make_unique<TSCSketch>(*this, nullptr));
            } else {
                std::unique_ptr<TDgmShape> link = ChooseShape(SCTool::Link);
                LineShape = dynamic_cast<TLine *>(link.get());
                post(std::make_unique<TSCSketch>(*this, std::move(link)));
            }
            break;
        case SCTool::Text:
            EditTextShapeAt(p);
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
            post(std::make_unique<TSCSketch>(*this, ChooseShape(static_cast<std::int16_t>(Tool))));
            break;
        }
    }
    if (LastError != 0) {
        ShowLastError();
        LastError = 0;
    }
}

TDgmShape *TSCView::HitShapeAt(SPoint p)
{
    TDgmShape *found = nullptr;
    if (!CurrentDiagram())
        return nullptr;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(*fSCDoc, walk, shape)) {
        if (shape->fInvisible)
            continue;
        bool hit = false;
        if (shape->Typ == kLinkType || (shape->Typ == kLineSegmentType && shape->GetPolygonType() == 0)) {
            auto *line = dynamic_cast<TLine *>(shape);
            hit = line && line->PtOnLine(p);
        } else {
            hit = PointInRect(grown(shape->GetExtent(), 4), p);
        }
        if (hit)
            found = shape;
    }
    return found;
}

void TSCView::ClickAt(SPoint p)
{
    if (TDgmShape *shape = HitShapeAt(p)) {
        if (!shape->fIsSelected && !EventShiftDown)
            DeselectAll();
        if (EventShiftDown)
            SelectShape(*shape, !shape->fIsSelected);
        else if (!shape->fIsSelected)
            SelectShape(*shape, true);
        fSCDoc->UpdateSelectionState();
        RefreshHandles();
        if (EventDoubleClick && shape->Typ == kTextType && fSCDoc->SingleSelected && !fSCDoc->Protected) {
            DeselectAll();
            BeginTextEdit(shape, false);
            return;
        }
        if (EventDoubleClick && fSCDoc->SingleSelected && shape->fIsSelected
            && (shape->Typ == kUserSymbolType || shape->Typ == kLineSegmentType || shape->Typ == kCaptionType)) {
            if (fSCDoc->Protected)
                LastError = kReadOnlyDocument;
            else
                DoMenuCommand(kProperties);
            return;
        }
        if (fSCDoc->Protected || EventControlDown)
            return;
        if (fSCDoc->SingleSelected && shape->fIsSelected
            && (shape->Typ == kCaptionType || shape->Typ == kPictType
                || (shape->Typ == kLineSegmentType && shape->GetPolygonType() != 0))
            && WantsSizer(p, *shape)) {
            post(std::make_unique<TDgmShapeSizer>(this, shape));
            return;
        }
        if (fSCDoc->SingleSelected && shape->fIsSelected && shape->Typ == kCoupleType) {
            // A couple moves along its link only.
            post(std::make_unique<TCouplePos>(this, shape));
            return;
        }
        post(std::make_unique<TSCDragger>(*this));
        return;
    }
    if (!EventShiftDown)
        DeselectAll();
    RefreshHandles();
    auto selector = std::make_unique<TDgmShapeSelector>(kRubberBandCommand, this);
    selector->fCanUndo = false;
    post(std::move(selector));
}

void TSCView::DoSetupMenus()
{
    TMultiView::DoSetupMenus();
    const DgmRec *current = CurrentDiagram();
    EnableCommand(kStructuredSelect, fSCDoc->SingleSelectionOfType(kModuleType));
    const bool editable = !fSCDoc->fReadOnly && current && !current->Locked;
    EnableCommand(kClearCmd, fSCDoc->AnySelected && !fSCDoc->Protected && editable);
    EnableCommand(kCutCmd, fSCDoc->AnySelected && !fSCDoc->Protected && editable);
    EnableCommand(kCopyCmd, fSCDoc->AnySelected);
    EnableCommand(kPasteCmd, !fSCDoc->Protected && editable);
    const bool singleModule = fSCDoc->SingleSelectionOfType(kModuleType);
    EnableCommand(867, singleModule && !fSCDoc->Protected && editable);
    EnableCommand(861, singleModule);
    EnableCommand(862, singleModule);
    EnableCommand(kSizeAndLocation, true);
    EnableCommand(kDefaultBackground, true);
    EnableCommand(kProperties, fSCDoc->SingleSelected && hasProperties(fSCDoc->SelectedShape));
}

void TSCView::DoMenuCommand(CommandNumber number)
{
    if (LineInProgress)
        fSCDoc->FinishLineDrawing();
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
        if (fSCDoc->SelectedShape)
            fSCDoc->SelectedShape->fFirstTime = false;
        post(std::make_unique<TSCAttrCmd>(kProperties, *this));
        return;
    }
    if (number == kDefaultBackground) {
        ShowSCDefaultBackground(*fSCDoc);
        ForceRedraw();
        return;
    }
    switch (number) {
    case kCutCmd:
        if (!ConfirmDeleteExplosions())
            post(std::make_unique<TSCCutCopyCmd>(kCutCmd, *this));
        return;
    case kCopyCmd:
        post(std::make_unique<TSCCutCopyCmd>(kCopyCmd, *this));
        return;
    case kPasteCmd:
        post(std::make_unique<TSCPasteCmd>(*this, true));
        return;
    case kClearCmd:
        if (!ConfirmDeleteExplosions())
            post(std::make_unique<TSCClearCmd>(*this));
        return;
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
