#pragma once

#include "diagram/window/TDiagramKindView.h"

#include <cstdint>
#include <memory>

class QPixmap;
class TCommand;
class TScreenDoc;

// Palette tools of screen models and what each makes (the Shape tool draws a closed drawn line;
// the Browse tool runs the prototype).
namespace ScreenTool {
constexpr std::uint16_t Selection = 0;
constexpr std::uint16_t Caption = 1;
constexpr std::uint16_t Symbol = 7;
constexpr std::uint16_t Polygon = 8;
constexpr std::uint16_t Path = 21;
constexpr std::uint16_t Field = 22;
constexpr std::uint16_t Button = 24;
constexpr std::uint16_t Menu = 25;
constexpr std::uint16_t Text = 26;
constexpr std::uint16_t Browse = 27;
constexpr std::uint16_t Organizer = 28;
constexpr std::uint16_t Shape = 38;
} // namespace ScreenTool

// The coordinate cursor's picture: a 60 by 20 box with a black frame, a mark in its top left corner
// (the point) and the point as "x,y".
QPixmap MakeCoordinateCursor(SPoint p);

// The view of a screen document: turns presses into the kind's commands, keeps objects on the
// panels of panel organizers and handles the view's menu.
class TScreenView : public TDiagramKindView {
public:
    explicit TScreenView(TScreenDoc *document);
    ~TScreenView() override;

    TScreenDoc &ScreenDoc() const { return *fScreenDoc; }

    void Draw() override;
    // The Browse tool runs the prototype, also on a locked screen; the other tools press as in
    // every kind.
    void DoMouseCommand(SPoint imagePoint) override;
    void DoSetupMenus() override;
    void DoMenuCommand(CommandNumber number) override;
    std::unique_ptr<TDgmShape> ChooseShape(std::int16_t tool) override;
    void DrawBeforeShapes() override;
    // With the selection arrow, Meta and Shift held: the coordinate cursor for the point.
    bool SetKindCursor(SPoint p) override;
    void DrawAfterShapes() override;

    // Services of the screen commands and browse mode.
    void AssignParentOrganizer(TDgmShape &shape);
    bool HitTestShape(const TDgmShape &shape, SPoint p) const;
    // A press on a panel organizer's tab; true when it took the press.
    bool ClickPanelTab(SPoint p);
    // The selection arrow's press at a diagram point (already unzoomed): a panel organizer's tab
    // first, then the shape under it or a rubber band.
    void ClickAt(SPoint p) override;
    // The topmost shape of the current diagram under the point that is not on a hidden panel.
    TDgmShape *ShapeAt(SPoint p) const;
    std::unique_ptr<TCommand> MakeSketch(std::unique_ptr<TDgmShape> shape) override;

    // Browse mode's hover cycle.
    TDgmShape *HoverShape = nullptr;
    std::int16_t HoverPhase = 0;
    // Where browse mode centres organizers: the middle of the drawing image, or of the
    // background organizer that hides its outside.
    SPoint BrowseCentre{0, 0};

protected:
    TDgmShape *PressedShapeAt(SPoint p) override;
    // Ctrl or Alt with a double-click on the one selected field, button, menu or organizer: the
    // entry's own action or the entry editor.
    bool DoubleClickSelected(TDgmShape &single, SPoint p) override;
    // Fields, buttons, menus, organizers, drawn lines, captions and symbols open their properties;
    // a path its screen.
    bool DoubleClickShape(TDgmShape &shape, SPoint p, std::unique_ptr<TCommand> &command) override;
    // A protected screen still presses on paths and on the shapes that keep entries.
    bool PressableWhenProtected(const TDgmShape &shape) const override;
    // Fields, buttons, menus and organizers size by their knobs.
    std::unique_ptr<TCommand> PressSelectedShape(TDgmShape &shape, SPoint p, bool &handled) override;
    // A placed caption or closed shape joins the organizer under it and asks for its properties.
    void PressTool(SPoint p) override;
    // One dialog serves every shape that has properties.
    std::unique_ptr<TCommand> MakePlacedShapeProperties() override;
    std::unique_ptr<TCommand> MakeCutCommand() override;
    bool HasProperties(const TDgmShape &single) const override;
    bool ShowDefaultBackground() override;

private:
    void placeNewShape(std::int16_t tool, SPoint p);

    TScreenDoc *fScreenDoc;
};
