#pragma once

#include "diagram/view/TMultiView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TCommand;
class TDgmShape;
class TLine;

// The tools every levelled diagram kind's palette has, by the kind's numbers.
struct DiagramKindTools {
    std::uint16_t selection;
    std::uint16_t caption;
    std::uint16_t shape;
    std::uint16_t polygon;
    std::uint16_t text;
    // The kind's connecting line (connection, flow, transition); the drawing of its shape type.
    std::uint16_t connector;
    std::int16_t connectorType;
    // A placed caption or shape is shown before its properties are asked for.
    bool redrawBeforeProperties = false;
    // A double-click of the connector tool with no line under way starts one too.
    bool doubleClickStartsConnector = false;
};

// Where the kinds' presses on a shape under the selection arrow differ.
struct ShapePressRules {
    // A size-to-fit caption pressed away from its text handle is sized by its knobs.
    bool fittedCaptionSizes = true;
    // A Shift-click that took the shape out of the selection still drags what stays selected.
    bool dragAfterDeselect = false;
    // The document counts its selection again once the press has selected.
    bool recountSelection = true;
};

// What presses in every levelled diagram kind's view have in common: the press that starts a
// shape (Caption and Shape tools place a shape and ask for its properties, the Polygon tool and
// the kind's connector draw point by point, the Text tool edits in place), the selection arrow's
// press (a vertex of the selected line moves it, Shift double-click goes to the parent diagram, a
// double-click on the title block edits it, elsewhere the shape under the mouse or a rubber band),
// and the hit test of the shapes every kind has. A kind supplies its tools, its sketch command,
// its hit rules and what a press on one of its shapes does. The Edit menu's selection commands
// are enabled and run here too, each kind's document making the commands.
class TDiagramKindView : public TMultiView {
public:
    // Makes the kind's sketch command for a new shape (null: the line the view is drawing).
    using SketchMaker = std::function<std::unique_ptr<TCommand>(std::unique_ptr<TDgmShape> shape)>;

    TDiagramKindView(TMultiDoc *document, const DiagramKindTools &tools);

    // A press on the diagram: the selection arrow's press, or with a drawing tool (unless the
    // document is protected) the new shape; an error it leaves is shown.
    void DoMouseCommand(SPoint imagePoint) override;
    // The kind's sketch command for a new shape (null: the line the view is drawing).
    virtual std::unique_ptr<TCommand> MakeSketch(std::unique_ptr<TDgmShape> shape) = 0;

    // The topmost visible shape of the current diagram under the point (already unzoomed).
    TDgmShape *HitShapeAt(SPoint p);
    // The press of the selection arrow at a diagram point, once the kind's own presses passed:
    // the shape under it (ClickOnShape) or a rubber band.
    virtual void ClickAt(SPoint p);
    // The press on a shape under the selection arrow: selects it (Shift toggles it), then on the
    // one selected shape a double-click edits a text in place or does the kind's double-click, in
    // a protected document only the shapes the kind allows there are pressed, and otherwise the
    // captions, drawn lines, paths and the kind's own shapes offer their sizers and name handles;
    // anything else drags the selection. Null when no command follows; `handled` when the press
    // did its work without one.
    virtual std::unique_ptr<TCommand> ClickOnShape(TDgmShape &shape, SPoint p, bool &handled);

    // The Edit menu's enabling every kind shares: Cut and Clear for a selection in an editable
    // diagram of an unprotected document, Copy for any selection, Size and Location and Default
    // Background always, Properties where the kind says the selected shape has them. In an
    // editable diagram also Collapse where the kind has it and, below a parent, Parent Attachments
    // where the kind has them. With `levelledEdits` also Organize (in an unprotected document) and
    // Paste as PasteAvailable says. Answers whether the current diagram takes edits.
    bool SetupEditMenus(bool levelledEdits);
    // Whether Paste has somewhere to put shapes and something to put: an editable diagram of an
    // unprotected document, and on the clipboard shapes copied in a document of `clipboardType`
    // or a picture (with Control held, also the kind's saved clipboard file).
    bool PasteAvailable(const std::string &clipboardType);
    // The start of every menu command of a kind's view: a line being drawn is finished first.
    // Then Cut, Copy, Paste and Clear make the kind's command for the selection (Cut and Clear
    // only once the user agreed to lose the child diagrams of what goes); false for other
    // numbers.
    bool DoEditCommand(CommandNumber number);
    // DoEditCommand, then the commands every kind answers in its own way: Properties, Show Entry,
    // Parent Attachments, Collapse and Default Background. False for other numbers and for the
    // ones the kind does not have, which go on to the commands of every diagram window.
    bool DoCommonCommand(CommandNumber number);
    // The Properties command on the selected shape, which is no longer new.
    virtual void RunPropertiesCommand();

protected:
    // The start of every press: ends in-place editing and gives the diagram point; false where no
    // press edits (a clipboard document, a locked or missing diagram).
    bool BeginPress(SPoint imagePoint, SPoint &p);
    // The selected line of a plain or the kind's connector type, and the vertex under the point
    // (0 for none).
    std::int16_t SelectedLineVertex(SPoint p, TLine *&line);
    // The selection arrow's press. kindDoubleClick runs after the vertex and parent-diagram
    // presses and answers whether it took the press.
    void PressSelectionArrow(SPoint p, SPoint imagePoint, TLine *selectedLine, std::int16_t vertex,
                             const std::function<bool()> &kindDoubleClick);
    // The press of a drawing tool every kind has; false for the kind's own tools. properties
    // gives the command asked for a placed caption or shape (null for none).
    // Gives a caption or shape placed by a click at `p` its first extent: a caption opens to the
    // lower right of the click, a shape is centred on it.
    static void PlaceNewShapeAt(TDgmShape &shape, SPoint p, bool caption);
    bool PressCommonTool(SPoint p, const SketchMaker &sketch,
                         const std::function<std::unique_ptr<TCommand>()> &properties);
    // The same with the kind's sketch and placed-shape properties.
    bool PressCommonTool(SPoint p);
    // The command that asks for a placed caption's or shape's properties (and, where the kind has
    // one dialog for all, the Properties command); null for none.
    virtual std::unique_ptr<TCommand> MakePlacedShapeProperties();
    // The selection arrow's press: the shared one, with the kind's double-click on the one
    // selected shape.
    virtual void PressSelection(SPoint p, SPoint imagePoint);
    // The double-click of the arrow at `p` on the one selected shape before the hit test; true
    // when it ended the press.
    virtual bool DoubleClickSelected(TDgmShape &single, SPoint p);
    // A drawing tool's press once the selection was cleared: the tools every kind has, else a new
    // shape of the tool, sketched.
    virtual void PressTool(SPoint p);
    // The new shape a tool makes, of the type the kind gives the tool (0: no tool, which is a
    // fault): a caption with the document's caption defaults, the Shape tool's closed line, each
    // in the document's default colours.
    std::unique_ptr<TDgmShape> MakeToolShape(std::int16_t tool, std::int16_t type);
    // Shows the press's error, if any.
    void ReportPressError();
    // The kind's hit rule for one shape; false leaves the shape to the shared rules.
    virtual bool HitsKindShape(TDgmShape &shape, SPoint p, bool &hit);
    // The shape a press of the selection arrow lands on (HitShapeAt unless the kind knows better).
    virtual TDgmShape *PressedShapeAt(SPoint p);

    // Selects the pressed shape (Shift toggles it) and shows the handles.
    void SelectOnPress(TDgmShape &shape);
    // A double-click on the one selected shape, other than a text; true when the kind took it
    // (`command` is then what follows, if anything). A diagram path opens its target here.
    virtual bool DoubleClickShape(TDgmShape &shape, SPoint p, std::unique_ptr<TCommand> &command);
    // Whether a press on the shape goes on in a protected document (it may show or follow what
    // the shape names); otherwise the press says the document is read-only.
    virtual bool PressableWhenProtected(const TDgmShape &shape) const;
    // The press on the one selected shape of an unprotected document: captions, drawn lines and
    // paths here; a kind handles its own shapes first. Null leaves the press to the drag.
    virtual std::unique_ptr<TCommand> PressSelectedShape(TDgmShape &shape, SPoint p, bool &handled);
    // The drag of the selection a press starts.
    virtual std::unique_ptr<TCommand> MakeDragger();
    // The sizer of a shape pressed on a size knob; null elsewhere.
    std::unique_ptr<TCommand> SizerAt(TDgmShape &shape, SPoint p);
    // The kind's Cut command for the selection (its Copy, Paste and Clear come from its document).
    virtual std::unique_ptr<TCommand> MakeCutCommand();
    // Whether the kind's Edit command of that number is there to run (Cut, Copy, Clear).
    virtual bool EditCommandAvailable(CommandNumber number) const;

    // What the kinds' common commands do differently. Whether the one selected shape has
    // Properties the kind can show now (a protected document may hide them).
    virtual bool HasProperties(const TDgmShape &single) const;
    // Whether the kind keeps a hint on the Properties item; `reason` is why it is unavailable
    // (empty when it is there).
    virtual bool ExplainsProperties(std::string &reason) const;
    // Show Entry on the selection: the entry of the selected shape, and the error that found.
    virtual void ShowSelectedEntry();
    // Whether the kind brings lines down from the parent diagram, and that command (false when
    // the kind has none).
    virtual bool ParentAttachmentsAvailable() const;
    virtual bool RunParentAttachments();
    // Whether Collapse is offered in an editable diagram, and the kind's collapse (false when the
    // kind has none).
    virtual bool CollapseAvailable() const;
    virtual bool RunCollapse();
    // The kind's Default Background dialog (false when the kind has none); the view is redrawn
    // after it.
    virtual bool ShowDefaultBackground();

    void post(std::unique_ptr<TCommand> command);
    // True (and the read-only message noted) when the document is protected.
    bool protectedPress();

    static SRect grown(SRect r, std::int16_t by);
    static std::int16_t vertexAt(const TLine &line, SPoint p);
    static bool hasUnattachedEnd(const TLine &line);

    const DiagramKindTools fTools;
    ShapePressRules fPressRules;
};
