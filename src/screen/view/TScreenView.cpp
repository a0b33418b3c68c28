// The screen view: presses, hit tests, panel organizers and the view's menu.

#include "screen/view/TScreenView.h"

#include "app/core/AppGlobals.h"
#include "app/core/MenuEnabling.h"
#include "app/core/TApp.h"
#include "app/services/ScreenServices.h"
#include "diagram/commands/TDgmShapeDragger.h"
#include "diagram/commands/TDgmShapeSelector.h"
#include "diagram/commands/TDgmShapeSizer.h"
#include "diagram/commands/TGotoCommand.h"
#include "diagram/commands/TNamePos.h"
#include "diagram/commands/TNameSizer.h"
#include "diagram/commands/TReplaceCmd.h"
#include "diagram/commands/TVertexPos.h"
#include "diagram/view/DiagramNavigation.h"
#include "diagram/links/ShapeEntries.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/view/ShapeViewRules.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/EditCommandNumbers.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/Geometry.h"
#include "runtime/draw/Palette.h"
#include "screen/view/ScreenCommands.h"
#include "screen/view/TScreenAttrCmd.h"
#include "screen/dialogs/ScreenWindowDialogs.h"
#include "screen/document/TScreenDoc.h"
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
constexpr CommandNumber kShowSampleValue = 912;
constexpr CommandNumber kShowTabNumber = 913;
constexpr CommandNumber kShowFieldName = 914;

std::int16_t c16(int v)
{
    return static_cast<std::int16_t>(std::clamp(v, -32768, 32767));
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
        // For these tools the tool number is itself the shape type; the Shape tool needs its own
        // case below.
        return tool;
    case ScreenTool::Shape:
        return kLineSegmentType;
    default:
        return 0;
    }
}

// Handed to the tab press to measure panel names. Without a current canvas it estimates 7 per
// byte, so a name of 6 bytes counts as 42 and its tab, with the padding of 20, as 62.
int panelNameWidth(const std::string &name)
{
    if (CurrentCanvas)
        return CurrentCanvas->textWidth(name);
    return static_cast<int>(name.size()) * 7;
}

} // namespace

// A screen has no connecting line: its drawn line stands in for one, so that the vertices of a
// selected drawn line are what a press moves.
TScreenView::TScreenView(TScreenDoc *document)
    : TDiagramKindView(document, {ScreenTool::Selection, ScreenTool::Caption, ScreenTool::Shape, ScreenTool::Polygon,
                                  ScreenTool::Text, ScreenTool::Polygon, kLineSegmentType}),
      fScreenDoc(document)
{}

TScreenView::~TScreenView() = default;

std::unique_ptr<TDgmShape> TScreenView::ChooseShape(std::int16_t tool)
{
    return MakeToolShape(tool, toolShapeType(tool));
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

// Draws the coordinates of the point into a small picture, such as 120,45, with a black square in
// the top left corner where the cursor has its hot spot.
QPixmap MakeCoordinateCursor(SPoint p)
{
    QPixmap picture(kCoordinateCursorSize);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    // The outline reaches one pixel past the width and height given, so both are reduced by one to
    // keep the right and bottom edges inside the picture.
    painter.drawRect(0, 0, picture.width() - 1, picture.height() - 1);
    painter.fillRect(0, 0, 4, 4, Qt::black);
    QFont font = painter.font();
    // A size in pixels suits the fixed 60 by 20 picture; a point size would change with the screen
    // resolution.
    font.setPixelSize(12);
    painter.setFont(font);
    const QString text = QString::number(p.X) + QLatin1Char(',') + QString::number(p.Y);
    painter.drawText(QRect(5, 2, picture.width() - 6, picture.height() - 3), Qt::AlignLeft | Qt::AlignTop, text);
    return picture;
}

// Only the arrow tool with Meta and Shift both down shows the coordinates; otherwise false leaves
// the cursor to the caller. The picture is made anew on each call because its numbers depend on
// the point.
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
        // The walk covers the whole document, so shapes of the current level are left out here;
        // they would otherwise be drawn once behind the others and again in their normal place.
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
    // Set before the browse test, so outside browse mode, or when no organizer masks anything, the
    // centre is that of the image: 600 by 400 gives 300,200.
    BrowseCentre = {c16(imageSize.X / 2), c16(imageSize.Y / 2)};
    DrawOpenMenusOnTop(*fScreenDoc);
    if (!fScreenDoc->BrowseMode())
        return;
    // The masks take the palette's window background colour, so the area outside the organizer
    // looks like empty window.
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
    // Redraws even when the shown panel stayed the same, since the press may have cleared the
    // selection.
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
    // The walk goes on after a hit, so where shapes overlap, the last one in the walk wins.
    while (EachDiagramShapeDo(*fScreenDoc, walk, shape)) {
        // A shape on a hidden panel cannot be pressed, which leaves the press to what is visible
        // there. Draw refreshes these marks through UpdateOrganizerVisibility.
        if (shape->fInvisible || shape->fParentOrganizerPanelInvisible)
            continue;
        if (HitTestShape(*shape, p))
            found = shape;
    }
    return found;
}

TDgmShape *TScreenView::PressedShapeAt(SPoint p)
{
    return ShapeAt(p);
}

void TScreenView::ClickAt(SPoint p)
{
    // Tabs go first: a press on one neither selects the organizer nor reaches the current tool.
    if (!ClickPanelTab(p))
        TDiagramKindView::ClickAt(p);
}

std::unique_ptr<TCommand> TScreenView::MakeSketch(std::unique_ptr<TDgmShape> shape)
{
    return std::make_unique<TScreenSketch>(*this, std::move(shape));
}

void TScreenView::placeNewShape(std::int16_t tool, SPoint p)
{
    std::unique_ptr<TDgmShape> shape = ChooseShape(tool);
    // Kept as a plain pointer because AddShapeToDiagram can take the object out of the unique_ptr.
    TDgmShape *added = shape.get();
    if (!fScreenDoc->AddShapeToDiagram(shape, true) || LastError != 0)
        return;
    PlaceNewShapeAt(*added, p, tool == ScreenTool::Caption);
    SelectShape(*added, true);
    fScreenDoc->UpdateSelectionState();
    fScreenDoc->SetDefaultColors(*added);
    // Comes after PlaceNewShapeAt because the organizer is found from the shape's rectangle; run
    // earlier, it would go by the place the shape had before.
    AssignParentOrganizer(*added);
    fScreenDoc->BumpChangeCount();
    // When the command has no shape of its own it takes the single selected one, so the new shape
    // must be selected by now.
    post(MakePlacedShapeProperties());
    ForceRedraw();
}

// Control is tested before Alt, so with both down the Control action runs. The answer is false for
// a shape that is no widget, for a widget pressed without either key, and for Alt on a widget that
// keeps no entry.
bool TScreenView::DoubleClickSelected(TDgmShape &single, SPoint p)
{
    (void)p;
    if (!isWidget(single.Typ))
        return false;
    if (EventControlDown) {
        DoControlDoubleClickAction(single.EntryName());
        return true;
    }
    if (EventAltDown && ShapeKeepsEntry(*fScreenDoc, single)) {
        EditShapeEntry(*fScreenDoc, single.EntryName(), single.GetDictionaryType());
        return true;
    }
    return false;
}

void TScreenView::PressTool(SPoint p)
{
    // These two tools place their shape on the press itself; the others go to the base class.
    if (Tool == ScreenTool::Caption || Tool == ScreenTool::Shape)
        placeNewShape(static_cast<std::int16_t>(Tool), p);
    else
        TDiagramKindView::PressTool(p);
}

bool TScreenView::DoubleClickShape(TDgmShape &shape, SPoint p, std::unique_ptr<TCommand> &command)
{
    switch (shape.Typ) {
    case kFieldType:
    case kButtonType:
    case kMenuType:
    case kTableType:
    case kLineSegmentType:
    case kCaptionType:
    case kUserSymbolType:
        // In a protected document the double click is still taken, but without a command, so no
        // dialog opens from here.
        if (!fScreenDoc->Protected)
            command = std::make_unique<TScreenAttrCmd>(*this);
        return true;
    default:
        return TDiagramKindView::DoubleClickShape(shape, p, command);
    }
}

bool TScreenView::PressableWhenProtected(const TDgmShape &shape) const
{
    return shape.Typ == kPathType || ShapeKeepsEntry(*fScreenDoc, shape);
}

std::unique_ptr<TCommand> TScreenView::PressSelectedShape(TDgmShape &shape, SPoint p, bool &handled)
{
    // A widget offers a press only what SizerAt finds; other shapes get the handling of the base
    // class.
    if (isWidget(shape.Typ))
        return SizerAt(shape, p);
    return TDiagramKindView::PressSelectedShape(shape, p, handled);
}

// Menus ----------------------------------------------------------------------------------------------------

void TScreenView::DoSetupMenus()
{
    // Runs first so that the settings below have the last word on Paste and the display commands.
    TMultiView::DoSetupMenus();
    TScreenDoc &doc = *fScreenDoc;
    // Nothing is pasted into a locked diagram, whatever the clipboard holds.
    const bool editable = SetupEditMenus(false);
    EnableCommand(kPasteCmd, editable && ScreenPasteAvailable());
    const bool browsing = doc.BrowseMode();
    // The three commands act as a group with at most one check mark: mode 1 is the tab number, 2
    // the sample value and 3 the field name. DoMenuCommand has to use the same pairs. In browse
    // mode all three are disabled and unchecked.
    for (const auto &[number, mode] :
         {std::pair{kShowTabNumber, 1}, std::pair{kShowSampleValue, 2}, std::pair{kShowFieldName, 3}}) {
        EnableCheckCommand(number, !browsing, !browsing && ScreenDisplayMode == mode);
    }
}

bool TScreenView::HasProperties(const TDgmShape &single) const
{
    // The same types that DoubleClickShape handles itself, plus the path, whose double click goes
    // to the base class.
    switch (single.Typ) {
    case kFieldType:
    case kButtonType:
    case kMenuType:
    case kTableType:
    case kPathType:
    case kCaptionType:
    case kUserSymbolType:
    case kLineSegmentType:
        return true;
    default:
        return false;
    }
}

bool TScreenView::ShowDefaultBackground()
{
    ShowScreenDefaultBackground(*fScreenDoc);
    return true;
}

std::unique_ptr<TCommand> TScreenView::MakePlacedShapeProperties()
{
    return std::make_unique<TScreenAttrCmd>(*this);
}

std::unique_ptr<TCommand> TScreenView::MakeCutCommand()
{
    return std::make_unique<TScreenCutCopyCmd>(kCutCmd, *this);
}

void TScreenView::DoMenuCommand(CommandNumber number)
{
    // Common commands are tried first, so a number handled there never reaches the switch.
    if (DoCommonCommand(number))
        return;
    switch (number) {
    case 401:
    case 406:
        post(std::make_unique<TGotoCommand>(number, this));
        return;
    case kShowSampleValue:
    case kShowTabNumber:
    case kShowFieldName:
        // The command numbers do not follow the order of the modes: 913 gives 1, 912 gives 2 and
        // 914 gives 3.
        ScreenDisplayMode = number == kShowTabNumber ? 1 : number == kShowSampleValue ? 2 : 3;
        ForceRedraw();
        return;
    default:
        break;
    }
    TMultiView::DoMenuCommand(number);
}
