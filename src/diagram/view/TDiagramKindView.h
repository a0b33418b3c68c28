#pragma once

#include "diagram/view/TMultiView.h"

#include <cstdint>
#include <functional>
#include <memory>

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
};

// What presses in every levelled diagram kind's view have in common: the press that starts a
// shape (Caption and Shape tools place a shape and ask for its properties, the Polygon tool and
// the kind's connector draw point by point, the Text tool edits in place), the selection arrow's
// press (a vertex of the selected line moves it, Shift double-click goes to the parent diagram, a
// double-click on the title block edits it, elsewhere the shape under the mouse or a rubber band),
// and the hit test of the shapes every kind has. A kind supplies its tools, its sketch command,
// its hit rules and what a press on one of its shapes does.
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
    void ClickAt(SPoint p);
    virtual std::unique_ptr<TCommand> ClickOnShape(TDgmShape &shape, SPoint p, bool &handled) = 0;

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
    // The command that asks for a placed caption's or shape's properties; null for none.
    virtual std::unique_ptr<TCommand> MakePlacedShapeProperties();
    // The selection arrow's press: the shared one, with the kind's double-click on the one
    // selected shape.
    virtual void PressSelection(SPoint p, SPoint imagePoint);
    // The double-click of the arrow on the one selected shape before the hit test; true when it
    // ended the press.
    virtual bool DoubleClickSelected(TDgmShape &single);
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

    void post(std::unique_ptr<TCommand> command);
    // True (and the read-only message noted) when the document is protected.
    bool protectedPress();

    static std::int16_t clampCoordinate(int v);
    static SRect grown(SRect r, std::int16_t by);
    static std::int16_t vertexAt(const TLine &line, SPoint p);
    static bool hasUnattachedEnd(const TLine &line);

    const DiagramKindTools fTools;
};
