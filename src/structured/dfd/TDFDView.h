#pragma once

#include "diagram/window/TDiagramKindView.h"

#include <cstdint>
#include <memory>
#include <string>

class TCommand;
class TDataDoc;
class TDFDDoc;
class TFlow;

// Palette tools of data flow diagrams (the Shape tool draws a closed drawn line).
namespace DFDTool {
constexpr std::uint16_t Selection = 0;
constexpr std::uint16_t Caption = 1;
constexpr std::uint16_t Symbol = 7;
constexpr std::uint16_t Polygon = 8;
constexpr std::uint16_t Process = 9;
constexpr std::uint16_t Store = 10;
constexpr std::uint16_t ExtEntity = 11;
constexpr std::uint16_t Flow = 12;
constexpr std::uint16_t CBar = 20;
constexpr std::uint16_t Path = 21;
constexpr std::uint16_t Text = 26;
constexpr std::uint16_t Shape = 38;
} // namespace DFDTool

// The view of a data flow document: turns presses into the kind's commands, handles the view's
// menu and, before every redraw, rebuilds the text of the flows whose names come from the
// dictionary.
class TDFDView : public TDiagramKindView {
public:
    explicit TDFDView(TDFDDoc *document);
    ~TDFDView() override;

    TDFDDoc &DFDDoc() const { return *fDFDDoc; }

    void Draw() override;
    void DoSetupMenus() override;
    void DoMenuCommand(CommandNumber number) override;
    std::unique_ptr<TDgmShape> ChooseShape(std::int16_t tool) override;

    // Rebuilds the displayed text of every dictionary-driven flow; true when one changed.
    bool RefreshDictionaryFlows();
    std::unique_ptr<TCommand> MakeSketch(std::unique_ptr<TDgmShape> shape) override;

protected:
    bool HitsKindShape(TDgmShape &shape, SPoint p, bool &hit) override;
    std::unique_ptr<TCommand> MakePlacedShapeProperties() override;
    // A store, external entity or flow opens its entry (Control: its entry's own action, Alt: the
    // entry editor); a process only with Control or Alt.
    bool DoubleClickSelected(TDgmShape &single, SPoint p) override;
    // A context diagram holds its one process already.
    void PressTool(SPoint p) override;
    bool DoubleClickShape(TDgmShape &shape, SPoint p, std::unique_ptr<TCommand> &command) override;
    // A protected diagram still shows the entries of its shapes and follows its paths.
    bool PressableWhenProtected(const TDgmShape &shape) const override;
    // Processes, stores, external entities, subdiagram boxes and pictures size by their knobs;
    // flows move and size their texts, control bars their texts or themselves.
    std::unique_ptr<TCommand> PressSelectedShape(TDgmShape &shape, SPoint p, bool &handled) override;
    std::unique_ptr<TCommand> MakeCutCommand() override;
    bool HasProperties(const TDgmShape &single) const override;
    bool ExplainsProperties(std::string &reason) const override;
    bool ParentAttachmentsAvailable() const override;
    bool RunParentAttachments() override;
    bool RunCollapse() override;
    bool ShowDefaultBackground() override;

private:
    void doubleClickProcess(TDgmShape &process);
    // Runs the Properties command on the single selected shape at once, when it is there.
    void runProperties();

    TDFDDoc *fDFDDoc;
};

// The text a dictionary-driven flow shows for its entry in the dictionary; `found` false (and
// the answer empty) when the flow's name has no entry. A Composition of fewer than two characters
// gives the flow's name; per-line formatting gives the member names joined by "|", decomposed down
// to their leaves with full decomposition; otherwise the Composition without line breaks. A
// composition that holds itself, directly or through others, and one deeper than 50 levels, end:
// a name met again on its own path, or at the limit, counts as a leaf.
std::string DictionaryFlowText(const TDataDoc &dictionary, const TFlow &flow, bool &found);
