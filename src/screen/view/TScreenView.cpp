// The screen view: presses, hit tests, panel organizers and the view's menu.

#include "screen/view/TScreenView.h"

#include "app/core/AppGlobals.h"
#include "app/core/MenuEnabling.h"
#include "app/core/TApp.h"
#include "app/services/ScreenServices.h"
#include "diagram/commands/TDgmCollapseCommand.h"
#include "diagram/commands/TDgmShapeDragger.h"
#include "diagram/commands/TDgmShapeSelector.h"
#include "diagram/commands/TDgmShapeSizer.h"
#include "diagram/commands/TGotoCommand.h"
#include "diagram/commands/TNamePos.h"
#include "diagram/commands/TNameSizer.h"
#include "diagram/commands/TReplaceCmd.h"
#include "diagram/commands/TVertexPos.h"
#include "diagram/links/DiagramNavigation.h"
#include "diagram/links/ShapeEntries.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/view/ShapeViewRules.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/MyException.h"
#include "runtime/dialogs/EditCommandNumbers.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/Geometry.h"
#include "runtime/draw/Palette.h"
#include "screen/browse/ScreenBrowser.h"
#include "screen/commands/ScreenCommands.h"
#include "screen/commands/TScreenAttrCmd.h"
#include "screen/dialogs/ScreenWindowDialogs.h"
#include "screen/model/TScreenDoc.h"
#include "screen/widgets/TMenuShape.h"
#include "screen/view/ScreenOrganizers.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/common/TCaption.h"
#include "shapes/common/TPath.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QPixmap>
#include <QPalette>
#include <QPoint>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kCoordinateCursor = 99;
constexpr QSize kCoordinateCursorSize{60, 20};
constexpr MessageNumber kReadOnlyDocument = 16;
constexpr CommandNumber kParentDiagram = 2609;
constexpr CommandNumber kTitleBlock = 719;
constexpr CommandNumber kDefaultBackground = 1851;
constexpr CommandNumber kCollapse = 867;
constexpr CommandNumber kShowEntry = 864;
constexpr CommandNumber kShowSampleValue = 912;
constexpr CommandNumber kShowTabNumber = 913;
constexpr CommandNumber kShowFieldName = 914;

std::int16_t c16(int v)
{
    return static_cast<std::int16_t>(std::clamp(v, -32768, 32767));
}

std::int16_t vertexAt(const TLine &line, SPoint p)
{
    const std::int16_t count = line.CountPoints();
    for (std::int16_t n = 1; n <= count; ++n) {
        if (std::abs(line.GetPointX(n) - p.X) <= 4 && std::abs(line.GetPointY(n) - p.Y) <= 4)
            return n;
    }
    return 0;
}

bool isWidget(std::int16_t type)
{
    return type == kFieldType || type == kButtonType || type == kMenuType || type == kTableType;
}

// The shape type a tool makes; 0 for the arrow, the Browse tool and numbers that are no tool.
std::int16_t toolShapeType(std::int16_t tool)
{
    switch (tool) {
    case ScreenTool::Caption:
    case ScreenTool::Symbol:
    case ScreenTool::Polygon:
    case ScreenTool::Path:
    case ScreenTool::Field:
    case ScreenTool::Button:
    case ScreenTool::Menu:
    case ScreenTool::Text:
    case ScreenTool::Organizer:
        return tool;
    case ScreenTool::Shape:
        return kLineSegmentType;
    default:
        return 0;
    }
}

int panelNameWidth(const std::string &name)
{
    if (CurrentCanvas)
        return CurrentCanvas->textWidth(name);
    return static_cast<int>(name.size()) * 7;
}

} // namespace

TScreenView::TScreenView(TScreenDoc *document) : TMultiView(document), fScreenDoc(document) {}

TScreenView::~TScreenView() = default;

void TScreenView::post(std::unique_ptr<TCommand> command)
{
    if (command && App)
        App->PostCommand(std::move(command));
}

bool TScreenView::protectedPress()
{
    if (!fScreenDoc->Protected)
        return false;
    LastError = kReadOnlyDocument;
    return true;
}

std::unique_ptr<TDgmShape> TScreenView::ChooseShape(std::int16_t tool)
{
    const std::int16_t type = toolShapeType(tool);
    if (type == 0)
        RaiseMyException("NOT DEFINED IN CHOOSESHAPE");
    std::unique_ptr<TDgmShape> shape = CreateShape(type);
    if (!shape)
        RaiseMyException("NOT DEFINED IN CHOOSESHAPE");
    if (tool == ScreenTool::Caption)
        fScreenDoc->ApplyCaptionDefaults(*shape);
    if (tool == ScreenTool::Shape)
        if (auto *line = dynamic_cast<TLine *>(shape.get()))
            line->fPolygonType = 1;
    fScreenDoc->SetDefaultColors(*shape);
    return shape;
}

// Drawing ------------------------------------------------------------------------------------------------

void TScreenView::Draw()
{
    // Neither the private clipboard's picture nor a pending cut, clear or paste changes who is on
    // which panel.
    if (!fScreenDoc->fForClipboard && !CutInEffect() && !fScreenDoc->PendingCommand)
        UpdateOrganizerVisibility(*this);
    TMultiView::Draw();
}

QPixmap MakeCoordinateCursor(SPoint p)
{
    QPixmap picture(kCoordinateCursorSize);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, picture.width() - 1, picture.height() - 1);
    painter.fillRect(0, 0, 4, 4, Qt::black);
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    const QString text = QString::number(p.X) + QLatin1Char(',') + QString::number(p.Y);
    painter.drawText(QRect(5, 2, picture.width() - 6, picture.height() - 3), Qt::AlignLeft | Qt::AlignTop, text);
    return picture;
}

bool TScreenView::SetKindCursor(SPoint p)
{
    if (Tool != ScreenTool::Selection || !EventMetaDown || !EventShiftDown)
        return false;
    // The hot spot is the marked corner: the numbers are the point under it.
    SetCustomCursor(kCoordinateCursor, QCursor(MakeCoordinateCursor(p), 0, 0));
    return true;
}

void TScreenView::DrawBeforeShapes()
{
    // Background organizers marked for all screens show behind every screen.
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(*fScreenDoc, walk, shape)) {
        if (shape->Typ != kTableType || shape->fMyLevel == fScreenDoc->CurrentLevel || shape->fInvisible)
            continue;
        const OrganizerFacts facts = OrganizerFactsOf(*shape);
        if (facts.style == ScreenOrganizer::BackgroundStyle && facts.allScreens)
            shape->Draw();
    }
}

void TScreenView::DrawAfterShapes()
{
    const SPoint imageSize{c16(ImageWidth()), c16(ImageHeight())};
    BrowseCentre = {c16(imageSize.X / 2), c16(imageSize.Y / 2)};
    DrawOpenMenusOnTop(*fScreenDoc);
    if (!fScreenDoc->BrowseMode())
        return;
    const QColor window = QApplication::palette().color(QPalette::Window);
    const SystemColor colour = MakeSystemColor(window.red(), window.green(), window.blue());
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(*fScreenDoc, walk, shape)) {
        if (shape->Typ != kTableType)
            continue;
        const OrganizerFacts facts = OrganizerFactsOf(*shape);
        if (shape->fMyLevel != fScreenDoc->CurrentLevel && !facts.allScreens)
            continue;
        const std::vector<SRect> masks = OutsideMaskRects(*shape, imageSize);
        if (masks.empty())
            continue;
        for (const SRect &r : masks)
            PaintRectZoomed(r, colour);
        BrowseCentre = {c16(shape->fExtentRect.Right / 2), c16(shape->fExtentRect.Bottom / 2)};
    }
}

// Panel organizers -----------------------------------------------------------------------------------------

void TScreenView::AssignParentOrganizer(TDgmShape &shape)
{
    ::AssignParentOrganizer(*fScreenDoc, shape);
}

bool TScreenView::HitTestShape(const TDgmShape &shape, SPoint p) const
{
    return ScreenHitTest(shape, p);
}

bool TScreenView::ClickPanelTab(SPoint p)
{
    bool changed = false;
    const bool taken = ::ClickPanelTab(*fScreenDoc, p, panelNameWidth, changed);
    if (taken)
        ForceRedraw();
    return taken;
}

// Pressing -------------------------------------------------------------------------------------------------

TDgmShape *TScreenView::ShapeAt(SPoint p) const
{
    TDgmShape *found = nullptr;
    if (!CurrentDiagram())
        return nullptr;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(*fScreenDoc, walk, shape)) {
        if (shape->fInvisible || shape->fParentOrganizerPanelInvisible)
            continue;
        if (HitTestShape(*shape, p))
            found = shape;
    }
    return found;
}

void TScreenView::SelectAtPoint(SPoint p)
{
    if (TDgmShape *shape = ShapeAt(p)) {
        post(PressOnShape(p, *shape));
        return;
    }
    if (!EventShiftDown)
        DeselectAll();
    RefreshHandles();
    auto selector = std::make_unique<TDgmShapeSelector>(kRubberBandCommand, this);
    selector->fCanUndo = false;
    post(std::move(selector));
}

void TScreenView::placeNewShape(std::int16_t tool, SPoint p)
{
    std::unique_ptr<TDgmShape> shape = ChooseShape(tool);
    TDgmShape *added = shape.get();
    if (!fScreenDoc->AddShapeToDiagram(shape, true) || LastError != 0)
        return;
    if (tool == ScreenTool::Caption)
        SetRectLTRB(added->fExtentRect, p.X, p.Y, c16(p.X + 300), c16(p.Y + 300));
    else
        SetRectLTRB(added->fExtentRect, c16(p.X - 50), c16(p.Y - 50), c16(p.X + 50), c16(p.Y + 50));
    added->CalcCenter();
    SelectShape(*added, true);
    fScreenDoc->UpdateSelectionState();
    fScreenDoc->SetDefaultColors(*added);
    AssignParentOrganizer(*added);
    fScreenDoc->BumpChangeCount();
    post(std::make_unique<TScreenAttrCmd>(*this));
    ForceRedraw();
}

void TScreenView::DoMouseCommand(SPoint imagePoint)
{
    fScreenDoc->EndTextEdit(false);
    const SPoint p = ImageToDiagram(QPoint(imagePoint.X, imagePoint.Y));
    LastError = 0;
    if (fScreenDoc->fForClipboard || !CurrentDiagram() || (CurrentDiagramLocked() && Tool != ScreenTool::Browse))
        return;

    TDgmShape *single = fScreenDoc->SingleSelected ? fScreenDoc->SelectedShape : nullptr;
    auto *selectedLine = single && single->Typ == kLineSegmentType ? dynamic_cast<TLine *>(single) : nullptr;
    const std::int16_t vertex = selectedLine ? vertexAt(*selectedLine, p) : 0;

    if (Tool == ScreenTool::Browse) {
        if (ScreenBrowser *browser = ScreenBrowser::Active())
            browser->Click(p);
        else
            ClickPanelTab(p);
    } else if (Tool == ScreenTool::Selection) {
        bool handled = true;
        if (vertex > 0) {
            if (!protectedPress())
                post(std::make_unique<TVertexPos>(this, selectedLine, vertex));
        } else if (EventShiftDown && EventDoubleClick) {
            if (const DgmRec *current = CurrentDiagram(); current && current->ParentDiagramID != 0)
                fScreenDoc->DoMenuCommand(kParentDiagram);
        } else if (EventDoubleClick && single && isWidget(single->Typ) && EventControlDown) {
            DoControlDoubleClickAction(single->EntryName());
        } else if (EventDoubleClick && single && isWidget(single->Typ) && EventAltDown
                   && ShapeKeepsEntry(*fScreenDoc, *single)) {
            EditShapeEntry(*fScreenDoc, single->EntryName(), single->GetDictionaryType());
        } else if (EventDoubleClick && TitleBlockRect.Top != 0 && PointInRect(TitleBlockRect, imagePoint)) {
            if (App)
                App->DoMenuCommand(kTitleBlock);
        } else {
            handled = false;
        }
        if (!handled && !ClickPanelTab(p))
            SelectAtPoint(p);
    } else if (!protectedPress()) {
        DeselectAll();
        switch (Tool) {
        case ScreenTool::Caption:
        case ScreenTool::Shape:
            placeNewShape(static_cast<std::int16_t>(Tool), p);
            break;
        case ScreenTool::Polygon:
            if (ClickOnPolygon(p, EventDoubleClick)) {
                std::unique_ptr<TDgmShape> line = TakeSketchShape();
                if (line || LineInProgress)
                    post(std::make_unique<TScreenSketch>(*this, std::move(line)));
            }
            break;
        case ScreenTool::Text:
            EditTextShapeAt(p);
            break;
        default:
            post(std::make_unique<TScreenSketch>(*this, ChooseShape(static_cast<std::int16_t>(Tool))));
            break;
        }
    }
    if (LastError != 0) {
        ShowLastError();
        LastError = 0;
    }
}

std::unique_ptr<TCommand> TScreenView::PressOnShape(SPoint p, TDgmShape &shape)
{
    if (!shape.fIsSelected && !EventShiftDown)
        DeselectAll();
    if (EventShiftDown)
        SelectShape(shape, !shape.fIsSelected);
    else if (!shape.fIsSelected)
        SelectShape(shape, true);
    fScreenDoc->UpdateSelectionState();
    RefreshHandles();
    if (!shape.fIsSelected)
        return nullptr;

    const bool isProtected = fScreenDoc->Protected;
    bool handled = false;
    std::unique_ptr<TCommand> command;
    if (fScreenDoc->SingleSelected) {
        if (EventDoubleClick) {
            handled = true;
            switch (shape.Typ) {
            case kTextType:
                if (!isProtected) {
                    DeselectAll();
                    BeginTextEdit(&shape, false);
                }
                break;
            case kFieldType:
            case kButtonType:
            case kMenuType:
            case kTableType:
            case kLineSegmentType:
            case kCaptionType:
            case kUserSymbolType:
                if (!isProtected)
                    command = std::make_unique<TScreenAttrCmd>(*this);
                break;
            case kPathType:
                if (auto *path = dynamic_cast<TPath *>(&shape);
                    path && path->fPathStyle == kDiagramPath && path->HasExplosionTarget())
                    OpenExplosionTarget(*path);
                break;
            default:
                handled = false;
                break;
            }
        } else if (isProtected) {
            if (shape.Typ != kPathType && !ShapeKeepsEntry(*fScreenDoc, shape)) {
                LastError = kReadOnlyDocument;
                handled = true;
            }
        } else if (shape.Typ == kCaptionType) {
            auto *caption = dynamic_cast<TCaption *>(&shape);
            if (caption && caption->fSizeToFitText && WantsNameSizer(p, shape, shape.fExtentRect))
                command = std::make_unique<TNameSizer>(this, &shape, 0);
            else if (WantsSizer(p, shape))
                command = std::make_unique<TDgmShapeSizer>(this, &shape);
        } else if (shape.Typ == kLineSegmentType) {
            if (shape.GetPolygonType() != 0 && WantsSizer(p, shape))
                command = std::make_unique<TDgmShapeSizer>(this, &shape);
        } else if (shape.Typ == kPathType) {
            auto *path = dynamic_cast<TPath *>(&shape);
            if (path && path->fPathStyle == 2) {
                if (WantsSizer(p, shape))
                    command = std::make_unique<TDgmShapeSizer>(this, &shape);
            } else if (path) {
                if (WantsNameSizer(p, shape, path->fTextRect))
                    command = std::make_unique<TNameSizer>(this, &shape, 0);
                else if (WantsNameMover(p, shape, path->fTextRect))
                    command = std::make_unique<TNamePos>(this, &shape, 0);
            }
        } else if (isWidget(shape.Typ)) {
            if (WantsSizer(p, shape))
                command = std::make_unique<TDgmShapeSizer>(this, &shape);
        }
    }
    if (!command && !handled && !isProtected && !EventControlDown)
        command = std::make_unique<TDgmShapeDragger>(this);
    return command;
}

// Menus ----------------------------------------------------------------------------------------------------

void TScreenView::DoSetupMenus()
{
    TMultiView::DoSetupMenus();
    TScreenDoc &doc = *fScreenDoc;
    const DgmRec *current = CurrentDiagram();
    const bool editable = !doc.fReadOnly && current && !current->Locked;
    const bool any = doc.AnySelected;
    if (editable) {
        EnableCommand(kCutCmd, any && !doc.Protected);
        EnableCommand(kClearCmd, any && !doc.Protected);
        EnableCommand(kPasteCmd, ScreenPasteAvailable());
        EnableCommand(kCollapse, true);
    }
    EnableCommand(kCopyCmd, any);
    EnableCommand(853, true);
    EnableCommand(kDefaultBackground, true);
    const bool browsing = doc.BrowseMode();
    for (const auto &[number, mode] :
         {std::pair{kShowTabNumber, 1}, std::pair{kShowSampleValue, 2}, std::pair{kShowFieldName, 3}}) {
        EnableCheckCommand(number, !browsing, !browsing && ScreenDisplayMode == mode);
    }
    bool properties = false;
    if (doc.SingleSelected && doc.SelectedShape) {
        switch (doc.SelectedShape->Typ) {
        case kFieldType:
        case kButtonType:
        case kMenuType:
        case kTableType:
        case kPathType:
        case kCaptionType:
        case kUserSymbolType:
        case kLineSegmentType:
            properties = true;
            break;
        default:
            break;
        }
    }
    EnableCommand(kPropertiesCommand, properties);
}

void TScreenView::DoMenuCommand(CommandNumber number)
{
    if (LineInProgress)
        fScreenDoc->FinishLineDrawing();
    switch (number) {
    case kCutCmd:
        if (!ConfirmDeleteExplosions())
            post(std::make_unique<TScreenCutCopyCmd>(number, *this));
        return;
    case kClearCmd:
        if (!ConfirmDeleteExplosions())
            post(std::make_unique<TScreenClearCmd>(*this));
        return;
    case kCopyCmd:
        post(std::make_unique<TScreenCutCopyCmd>(number, *this));
        return;
    case kPasteCmd:
        post(std::make_unique<TScreenPasteCmd>(*this, true));
        return;
    case 401:
    case 406:
        post(std::make_unique<TGotoCommand>(number, this));
        return;
    case kPropertiesCommand:
        if (fScreenDoc->SelectedShape)
            fScreenDoc->SelectedShape->fFirstTime = false;
        post(std::make_unique<TScreenAttrCmd>(*this));
        return;
    case kShowEntry:
        ShowShapeEntry();
        ShowLastError();
        return;
    case kCollapse:
        post(std::make_unique<TDgmCollapseCommand>(kCollapse, this));
        return;
    case kShowSampleValue:
    case kShowTabNumber:
    case kShowFieldName:
        ScreenDisplayMode = number == kShowTabNumber ? 1 : number == kShowSampleValue ? 2 : 3;
        ForceRedraw();
        return;
    case kDefaultBackground:
        ShowScreenDefaultBackground(*fScreenDoc);
        ForceRedraw();
        return;
    default:
        break;
    }
    TMultiView::DoMenuCommand(number);
}
