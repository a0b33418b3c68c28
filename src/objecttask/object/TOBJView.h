#pragma once

#include "diagram/window/TDiagramKindView.h"

#include <cstdint>
#include <memory>
#include <string>

class TCommand;
class TObj;
class TOBJDoc;

// Palette tools of object diagrams (the Shape tool draws a closed drawn line).
namespace ObjectTool {
constexpr std::uint16_t Selection = 0;
constexpr std::uint16_t Caption = 1;
constexpr std::uint16_t Module = 2;
constexpr std::uint16_t Couple = 5;
constexpr std::uint16_t Symbol = 7;
constexpr std::uint16_t Polygon = 8;
constexpr std::uint16_t Subdiagram = 15;
constexpr std::uint16_t Path = 21;
constexpr std::uint16_t Text = 26;
constexpr std::uint16_t Object = 31;
constexpr std::uint16_t Connection = 32;
constexpr std::uint16_t Shape = 38;
} // namespace ObjectTool

// The view of an object document: turns presses into the kind's commands (on operation rows,
// activation bars and lifelines as well as on shapes), draws the lifelines and bars of the
// Sequence view and handles the view's menu.
class TOBJView : public TDiagramKindView {
public:
    explicit TOBJView(TOBJDoc *document);
    ~TOBJView() override;

    TOBJDoc &OBJDoc() const { return *fOBJDoc; }

    void DoSetupMenus() override;
    void DoMenuCommand(CommandNumber number) override;
    std::unique_ptr<TDgmShape> ChooseShape(std::int16_t tool) override;
    void DrawBeforeShapes() override;
    void DrawAfterShapes() override;

    // Remembers the selection; with alsoCouples the couples of selected connections go with them.
    void SaveObjSelectionState(bool alsoCouples);
    std::unique_ptr<TCommand> MakeSketch(std::unique_ptr<TDgmShape> shape) override;
    // The command for a press on a selected object's operation row (its edge sizes it, its inside
    // drags it); null elsewhere.
    std::unique_ptr<TCommand> OperationPress(SPoint p, TObj &object);
    // The command for a press on a selected object's hand-drawn activation bar; null elsewhere.
    std::unique_ptr<TCommand> TimeBarPress(SPoint p, TObj &object);

    // A double click on a lifeline of the Sequence view: opens the bar command, or notes why bars
    // are not drawn by hand there. False when no lifeline is under the point.
    bool LifelinePress(SPoint p);
    // The couple tool's press: a new message couple on the message line under the point, placed
    // beside it and selected; null away from message lines.
    TDgmShape *AddCoupleAt(SPoint p);
    // Defines the dictionary entry of an operation ("object.operation").
    void DefineOperationEntry(const std::string &fullName);

protected:
    bool HitsKindShape(TDgmShape &shape, SPoint p, bool &hit) override;
    // A placed caption asks for its text at once; a placed closed shape keeps its defaults.
    std::unique_ptr<TCommand> MakePlacedShapeProperties() override;
    // The arrow also presses on lifelines, operation rows and the Timing view's axes.
    void PressSelection(SPoint p, SPoint imagePoint) override;
    // The Couple tool adds a couple to the message under the press.
    void PressTool(SPoint p) override;
    // A double-click opens a subdiagram box's object diagram or a path's target.
    bool DoubleClickShape(TDgmShape &shape, SPoint p, std::unique_ptr<TCommand> &command) override;
    // A couple moves along its message; objects also press on operation rows and activation bars;
    // messages move and size their texts.
    std::unique_ptr<TCommand> PressSelectedShape(TDgmShape &shape, SPoint p, bool &handled) override;
    // The drag takes the couples of dragged messages along.
    std::unique_ptr<TCommand> MakeDragger() override;
    std::unique_ptr<TCommand> MakeCutCommand() override;
    bool HasProperties(const TDgmShape &single) const override;
    void RunPropertiesCommand() override;
    void ShowSelectedEntry() override;
    bool ParentAttachmentsAvailable() const override;
    bool RunParentAttachments() override;
    bool ShowDefaultBackground() override;

private:
    TOBJDoc *fOBJDoc;
};
