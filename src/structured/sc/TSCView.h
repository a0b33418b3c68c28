#pragma once

#include "diagram/window/TDiagramKindView.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class TCommand;
class TSCDoc;

// Palette tools of structure charts. Most are the type code of the shape they make; the stub,
// link and couple tools are numbered in palette order, and the Shape tool draws a closed drawn
// line.
namespace SCTool {
constexpr std::uint16_t Selection = 0;
constexpr std::uint16_t Caption = 1;
constexpr std::uint16_t Module = 2;
constexpr std::uint16_t Stub = 3;
constexpr std::uint16_t Link = 4;
constexpr std::uint16_t Couple = 5;
constexpr std::uint16_t Symbol = 7;
constexpr std::uint16_t Polygon = 8;
constexpr std::uint16_t Path = 21;
constexpr std::uint16_t Text = 26;
constexpr std::uint16_t Shape = 38;
} // namespace SCTool

// The view of a structure chart: turns presses into the kind's commands and handles the view's
// menu.
class TSCView : public TDiagramKindView {
public:
    explicit TSCView(TSCDoc *document);
    ~TSCView() override;

    TSCDoc &SCDoc() const { return *fSCDoc; }

    void DoSetupMenus() override;
    void DoMenuCommand(CommandNumber number) override;
    std::unique_ptr<TDgmShape> ChooseShape(std::int16_t tool) override;

    std::unique_ptr<TCommand> MakeSketch(std::unique_ptr<TDgmShape> shape) override;

protected:
    // With the option that keeps double-clicks away from the dictionary, a double-click on any one
    // selected shape but a module with a child diagram runs the user's double-click action.
    bool DoubleClickSelected(TDgmShape &single, SPoint p) override;
    // A module with a child diagram descends into it; otherwise Ctrl and Alt open the module's or
    // couple's entry the user's way, and a plain double-click its description or the entry. A
    // symbol, drawn line or caption opens its properties.
    bool DoubleClickShape(TDgmShape &shape, SPoint p, std::unique_ptr<TCommand> &command) override;
    // A couple moves along its link, a picture sizes by its knobs; a module's size comes from the
    // document's grid, so its knob only says so.
    std::unique_ptr<TCommand> PressSelectedShape(TDgmShape &shape, SPoint p, bool &handled) override;
    // A protected chart still selects and follows what its shapes name.
    bool PressableWhenProtected(const TDgmShape &shape) const override;
    std::unique_ptr<TCommand> MakeDragger() override;

    // Links are hit on the line (library links only while they are shown), paths anywhere in
    // their extent.
    bool HitsKindShape(TDgmShape &shape, SPoint p, bool &hit) override;
    // Captions and closed shapes are sketched like every other shape; a link is drawn without
    // bends put into lines under the press; the Couple tool adds a couple to the link under it.
    void PressTool(SPoint p) override;
    // One dialog serves every shape that has properties.
    std::unique_ptr<TCommand> MakePlacedShapeProperties() override;
    std::unique_ptr<TCommand> MakeCutCommand() override;
    bool HasProperties(const TDgmShape &single) const override;
    bool CollapseAvailable() const override;
    bool RunCollapse() override;
    void ShowSelectedEntry() override;
    bool ShowDefaultBackground() override;

    // Before the shapes: the child links of the selected modules are highlighted, and the couples
    // of hidden library links are hidden for this drawing only; after them their flags come back.
    void DrawBeforeShapes() override;
    void DrawAfterShapes() override;

private:
    TSCDoc *fSCDoc;
    // The couples hidden for the drawing under way, each with the invisible flag it had.
    std::vector<std::pair<TDgmShape *, bool>> fHiddenCouples;
};

// Clears every link's highlight of the view's current diagram; then, when something is selected
// and the document asks for it, highlights each link that a selected module calls through.
void UpdateChildLinkHighlight(TSCView &view);
