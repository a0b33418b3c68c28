#pragma once

#include "diagram/window/TDiagramKindView.h"

#include <cstdint>
#include <memory>

class TCommand;
class TSTDDoc;

// Palette tools of state diagrams (the Shape tool draws a closed polygon).
namespace STDTool {
constexpr std::uint16_t Selection = 0;
constexpr std::uint16_t Caption = 1;
constexpr std::uint16_t Symbol = 7;
constexpr std::uint16_t Polygon = 8;
constexpr std::uint16_t Subdiagram = 15;
constexpr std::uint16_t State = 18;
constexpr std::uint16_t Transition = 19;
constexpr std::uint16_t Path = 21;
constexpr std::uint16_t Text = 26;
constexpr std::uint16_t Shape = 38;
} // namespace STDTool

// Whether Generate Table reads the diagrams of a method: Mealy, Moore (each also with actions from
// the dictionary) and Shlaer/Mellor.
bool GeneratesStateTables(std::int16_t method);

// The shape type a tool makes; 0 for the selection arrow and for numbers that are no tool.
std::int16_t STDToolShapeType(std::int16_t tool);

// The view of a state model's diagrams: turns presses into the kind's commands and handles the
// view's menu.
class TSTDView : public TDiagramKindView {
public:
    explicit TSTDView(TSTDDoc *document);
    ~TSTDView() override;

    TSTDDoc &StateDoc() const { return *fStateDoc; }

    void Draw() override;
    void DoSetupMenus() override;
    void DoMenuCommand(CommandNumber number) override;
    std::unique_ptr<TDgmShape> ChooseShape(std::int16_t tool) override;
    void DoIdle() override;
    // Methods whose actions come from the dictionary (14, 16, 18, 20): the action lists of the
    // current diagram's transitions or states follow their entries' definitions. Nothing is done
    // while neither the dictionary nor the document changed. True when a shape changed.
    bool UpdateDictionaryDetails();

    std::unique_ptr<TCommand> MakeSketch(std::unique_ptr<TDgmShape> shape) override;

protected:
    bool HitsKindShape(TDgmShape &shape, SPoint p, bool &hit) override;
    // A new caption or closed shape asks for its text and look at once; a caption left without
    // text goes away again.
    std::unique_ptr<TCommand> MakePlacedShapeProperties() override;
    bool DoubleClickSelected(TDgmShape &single, SPoint p) override;
    bool DoubleClickShape(TDgmShape &shape, SPoint p, std::unique_ptr<TCommand> &command) override;
    // Subdiagram boxes and pictures size by their knobs; states and transitions by the method's
    // rules.
    std::unique_ptr<TCommand> PressSelectedShape(TDgmShape &shape, SPoint p, bool &handled) override;
    std::unique_ptr<TCommand> MakeCutCommand() override;
    bool HasProperties(const TDgmShape &single) const override;
    bool ExplainsProperties(std::string &reason) const override;
    void RunPropertiesCommand() override;
    void ShowSelectedEntry() override;
    bool ParentAttachmentsAvailable() const override;
    bool RunParentAttachments() override;
    bool ShowDefaultBackground() override;

private:
    // The single selected shape whose dialog Properties opens (a state or transition of a method
    // with its dialogs, a caption, polygon, symbol, subdiagram box or path); null for anything
    // else or in a protected document.
    TDgmShape *sharedPropertiesShape() const;
    std::unique_ptr<TCommand> transitionPress(TDgmShape &shape, SPoint p);
    std::unique_ptr<TCommand> statePress(TDgmShape &shape, SPoint p);

    TSTDDoc *fStateDoc;
    // The dictionary the action lists were read from, whether lists may exist, and the document
    // change count at the last strip without a dictionary.
    const void *fDetailsDictionary = nullptr;
    bool fDetailsMayExist = true;
    std::int32_t fStripChangeCount = -1;
};
