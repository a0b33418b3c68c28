#pragma once

#include "diagram/window/TDiagramKindView.h"

#include <cstdint>
#include <memory>

class TCommand;
class TTaskDoc;

// Palette tools of task diagrams and the shape each makes (the Shape tool draws a closed drawn
// line).
namespace TaskTool {
constexpr std::uint16_t Selection = 0;
constexpr std::uint16_t Caption = 1;
constexpr std::uint16_t Module = 2;
constexpr std::uint16_t Symbol = 7;
constexpr std::uint16_t Polygon = 8;
constexpr std::uint16_t Subdiagram = 15;
constexpr std::uint16_t Path = 21;
constexpr std::uint16_t Text = 26;
constexpr std::uint16_t Task = 29;
constexpr std::uint16_t Connection = 30;
constexpr std::uint16_t Device = 33;
constexpr std::uint16_t Processor = 34;
constexpr std::uint16_t ISR = 35;
constexpr std::uint16_t Resource = 36;
constexpr std::uint16_t Shape = 38;
} // namespace TaskTool

// The shape type a tool makes; 0 for the selection arrow and for numbers that are no tool.
std::int16_t TaskToolShapeType(std::int16_t tool);

// The view of a task document: turns presses into the kind's commands and handles the view's
// menu.
class TTaskView : public TDiagramKindView {
public:
    explicit TTaskView(TTaskDoc *document);
    ~TTaskView() override;

    TTaskDoc &TaskDoc() const { return *fTaskDoc; }

    void Draw() override;
    void DoSetupMenus() override;
    void DoMenuCommand(CommandNumber number) override;
    std::unique_ptr<TDgmShape> ChooseShape(std::int16_t tool) override;

    std::unique_ptr<TCommand> MakeSketch(std::unique_ptr<TDgmShape> shape) override;

protected:
    bool HitsKindShape(TDgmShape &shape, SPoint p, bool &hit) override;
    std::unique_ptr<TCommand> MakePlacedShapeProperties() override;
    bool DoubleClickSelected(TDgmShape &single, SPoint p) override;
    bool DoubleClickShape(TDgmShape &shape, SPoint p, std::unique_ptr<TCommand> &command) override;
    // Tasks, modules, devices, processors, interrupt routines, resources, subdiagram boxes and
    // pictures size by their knobs; a connection moves and sizes its texts.
    std::unique_ptr<TCommand> PressSelectedShape(TDgmShape &shape, SPoint p, bool &handled) override;
    std::unique_ptr<TCommand> MakeCutCommand() override;
    bool HasProperties(const TDgmShape &single) const override;
    bool ParentAttachmentsAvailable() const override;
    bool RunParentAttachments() override;
    bool ShowDefaultBackground() override;

private:
    std::unique_ptr<TCommand> connectionPress(TDgmShape &shape, SPoint p);

    TTaskDoc *fTaskDoc;
};
