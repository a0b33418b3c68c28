#pragma once

#include "diagram/window/TDiagramKindView.h"

#include <cstdint>
#include <memory>

class TCommand;
class TDataDoc;
class TEntity;
class TERDDoc;

// Palette tools of class and data models (the Shape tool draws a closed drawn line).
namespace ERDTool {
constexpr std::uint16_t Selection = 0;
constexpr std::uint16_t Caption = 1;
constexpr std::uint16_t Symbol = 7;
constexpr std::uint16_t Polygon = 8;
constexpr std::uint16_t Entity = 13;
constexpr std::uint16_t Relation = 14;
constexpr std::uint16_t Subdiagram = 15;
constexpr std::uint16_t Connection = 16;
constexpr std::uint16_t Structure = 17;
constexpr std::uint16_t Path = 21;
constexpr std::uint16_t Text = 26;
constexpr std::uint16_t Shape = 38;
} // namespace ERDTool

// The view of a class or data model document: turns presses into the kind's commands, handles
// the view's menu, and keeps the member lists of classes current at idle time.
class TERDView : public TDiagramKindView {
public:
    explicit TERDView(TERDDoc *document);
    ~TERDView() override;

    TERDDoc &ERDDoc() const { return *fERDDoc; }

    void Draw() override;
    void DoSetupMenus() override;
    void DoMenuCommand(CommandNumber number) override;
    void DoIdle() override;
    std::unique_ptr<TDgmShape> ChooseShape(std::int16_t tool) override;
    void PrintDiagram(bool showDialog, bool mergedJob) override;

    std::unique_ptr<TCommand> MakeSketch(std::unique_ptr<TDgmShape> shape) override;
    void SetClassPresentation(CommandNumber number);

    // Member lists (ERDViewMembers.cpp).
    void UpdateClassMembers();
    void RefreshClassMembers(TEntity &entity, TDataDoc &dictionary);
    bool StripClassMembers(TEntity &entity);
    void ApplyPresentationRule(TEntity &entity, TDataDoc &dictionary);
    void BuildUMLMemberDetails(TEntity &entity, TDataDoc &dictionary);
    void BuildERAttributeDetails(TEntity &entity, TDataDoc &dictionary);
    void AutoSizeClasses();

    bool fOpenDetailsPending = false;
    bool fOpenPresentationPending = false;
    // How many classes the last UpdateClassMembers refreshed or stripped (tests, benchmarks).
    int fMembersTouched = 0;

protected:
    bool HitsKindShape(TDgmShape &shape, SPoint p, bool &hit) override;
    // The arrow's double-click on a relation, an attribute connection's name or a class member
    // opens its entry.
    bool DoubleClickSelected(TDgmShape &single, SPoint p) override;
    // A placed caption or shape asks for its properties where the class editor has them.
    std::unique_ptr<TCommand> MakePlacedShapeProperties() override;
    // Connections, generalisations, drawn lines, captions and symbols show their properties or
    // the entry's action; classes their member's action, their diagram or their properties.
    bool DoubleClickShape(TDgmShape &shape, SPoint p, std::unique_ptr<TCommand> &command) override;
    // A protected model still presses on its classes, relations, connections, generalisations,
    // paths and subdiagram boxes.
    bool PressableWhenProtected(const TDgmShape &shape) const override;
    // Classes press on their lollipops and knobs (an autosized class says why it keeps its size);
    // relations and connections move and size their texts.
    std::unique_ptr<TCommand> PressSelectedShape(TDgmShape &shape, SPoint p, bool &handled) override;
    std::unique_ptr<TCommand> MakeCutCommand() override;
    bool HasProperties(const TDgmShape &single) const override;
    void RunPropertiesCommand() override;
    void ShowSelectedEntry() override;
    bool ParentAttachmentsAvailable() const override;
    bool RunParentAttachments() override;
    bool CollapseAvailable() const override;
    bool RunCollapse() override;
    bool ShowDefaultBackground() override;
    // The class editor's commands are there only once it is wired.
    bool EditCommandAvailable(CommandNumber number) const override;

private:
    // Posts the registered dialog command of that number for the selected shape, no longer new.
    void runShapeDialog(CommandNumber number);
    std::unique_ptr<TCommand> nameHandleCommand(TDgmShape &shape, SPoint p, bool &handled);
    bool classDoubleClick(TDgmShape &shape, SPoint p);
    void runAtOnce(CommandNumber number);

    TERDDoc *fERDDoc;
    // The dictionary the member lists were last taken from, and whether any class may still hold
    // lists of a dictionary that no longer names this document.
    const TDataDoc *fMemberDictionary = nullptr;
    bool fMembersMayExist = true;
    std::int16_t fStripChangeCount = -1;
};
