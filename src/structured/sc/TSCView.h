#pragma once

#include "diagram/view/TMultiView.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class TCommand;
class TSCDoc;

// Palette tools of structure charts (each the type code of the shape it makes; the Shape tool
// draws a closed drawn line).
namespace SCTool {
constexpr std::uint16_t Selection = 0;
constexpr std::uint16_t Caption = 1;
constexpr std::uint16_t Module = 2;
constexpr std::uint16_t Link = 3;
constexpr std::uint16_t Couple = 4;
constexpr std::uint16_t Stub = 6;
constexpr std::uint16_t Symbol = 7;
constexpr std::uint16_t Polygon = 8;
constexpr std::uint16_t Path = 21;
constexpr std::uint16_t Text = 26;
constexpr std::uint16_t Shape = 38;
} // namespace SCTool

// The view of a structure chart: turns presses into the kind's commands and handles the view's
// menu.
class TSCView : public TMultiView {
public:
    explicit TSCView(TSCDoc *document);
    ~TSCView() override;

    TSCDoc &SCDoc() const { return *fSCDoc; }

    void DoMouseCommand(SPoint imagePoint) override;
    void DoSetupMenus() override;
    void DoMenuCommand(CommandNumber number) override;
    std::unique_ptr<TDgmShape> ChooseShape(std::int16_t tool) override;

    // The press of the selection arrow at a diagram point (already unzoomed).
    void ClickAt(SPoint p);
    // The topmost shape of the current diagram under the point; null for none.
    TDgmShape *HitShapeAt(SPoint p);

protected:
    // Before the shapes: the child links of the selected modules are highlighted, and the couples
    // of hidden library links are hidden for this drawing only; after them their flags come back.
    void DrawBeforeShapes() override;
    void DrawAfterShapes() override;

private:
    bool protectedPress();
    void post(std::unique_ptr<TCommand> command);

    TSCDoc *fSCDoc;
    // The couples hidden for the drawing under way, each with the invisible flag it had.
    std::vector<std::pair<TDgmShape *, bool>> fHiddenCouples;
};

// Clears every link's highlight of the view's current diagram; then, when something is selected
// and the document asks for it, highlights each link that a selected module calls through.
void UpdateChildLinkHighlight(TSCView &view);
