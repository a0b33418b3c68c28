// The object view: presses, hit tests, the view's menu and the lifelines of the Sequence view.

#include "objecttask/object/TOBJView.h"
#include "app/documents/DocumentPaths.h"

#include "diagram/view/DiagramCommandNumbers.h"
#include "app/core/AppGlobals.h"
#include "app/core/MenuEnabling.h"
#include "app/core/TApp.h"
#include "app/options/AppOptions.h"
#include "app/services/NotAvailable.h"
#include "diagram/commands/TCouplePos.h"
#include "diagram/commands/TDgmShapeSelector.h"
#include "diagram/commands/TDgmShapeSizer.h"
#include "diagram/commands/TGotoCommand.h"
#include "diagram/commands/TNamePos.h"
#include "diagram/commands/TNameSizer.h"
#include "diagram/commands/TVertexPos.h"
#include "diagram/view/DiagramNavigation.h"
#include "diagram/links/ShapeEntries.h"
#include "diagram/model/CouplePlacement.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/services/DiagramEditServices.h"
#include "diagram/view/UnavailableCommandHint.h"
#include "objecttask/object/ObjectCommands.h"
#include "objecttask/object/ObjectEventDialogs.h"
#include "objecttask/object/ObjectRowCommands.h"
#include "objecttask/object/ObjectWindowDialogs.h"
#include "objecttask/object/TObjAttrCmd.h"
#include "objecttask/object/TOBJDoc.h"
#include "runtime/records/IDList.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/NameList.h"
#include "runtime/records/ObjOperationList.h"
#include "runtime/text/DelimitedFields.h"
#include "runtime/records/NameList.h"
#include "runtime/dialogs/EditCommandNumbers.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/Geometry.h"
#include "runtime/draw/Palette.h"
#include "runtime/draw/TextDrawing.h"
#include "shapes/base/ShapeDrawing.h"
#include "shapes/structured/StructuredDrawing.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/common/ShapeHandles.h"
#include "shapes/common/TCaption.h"
#include "shapes/common/TPath.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"
#include "shapes/objecttask/TObj.h"
#include "shapes/objecttask/TObjConnect.h"
#include "shapes/objecttask/TTask.h"
#include "shapes/structured/TCouple.h"

#include <QFileInfo>
#include <QPoint>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// LifelinePress puts this in LastError when a lifeline takes no manual bar.
constexpr MessageNumber kNoManualBars = 2634;
constexpr std::int16_t kOBJViewObjectDiagramExplosion = 8;

// The shape type a tool makes; 0 for the selection arrow and for numbers that are no tool.
std::int16_t objectToolShapeType(std::int16_t tool)
{
    switch (tool) {
    case ObjectTool::Caption:
        return kCaptionType;
    case ObjectTool::Module:
        return kSimpleModuleType;
    case ObjectTool::Couple:
        return kCoupleType;
    case ObjectTool::Symbol:
        return kUserSymbolType;
    // Both tools make line segments; ChooseShape passes the tool number along with the type, which
    // keeps the two apart.
    case ObjectTool::Polygon:
    case ObjectTool::Shape:
        return kLineSegmentType;
    case ObjectTool::Subdiagram:
        return kPageShapeType;
    case ObjectTool::Path:
        return kPathType;
    case ObjectTool::Text:
        return kTextType;
    case ObjectTool::Object:
        return kObjType;
    case ObjectTool::Connection:
        return kObjConnectType;
    default:
        return 0;
    }
}

// Left and top inclusive, right and bottom exclusive.
bool insideHalfOpen(const SRect &r, SPoint p)
{
    // A rectangle from 10 to 20 holds 10 and 19 but not 20, so two that share an edge never both
    // claim a point, and an empty one holds none.
    return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

} // namespace

TOBJView::TOBJView(TOBJDoc *document)
    : TDiagramKindView(document, {ObjectTool::Selection, ObjectTool::Caption, ObjectTool::Shape, ObjectTool::Polygon,
                                  ObjectTool::Text, ObjectTool::Connection, kObjConnectType}),
      fOBJDoc(document)
{
    // A size-to-fit caption keeps the size of its text.
    fPressRules.fittedCaptionSizes = false;
}

TOBJView::~TOBJView() = default;

std::unique_ptr<TDgmShape> TOBJView::ChooseShape(std::int16_t tool)
{
    return MakeToolShape(tool, objectToolShapeType(tool));
}

// Drawing ------------------------------------------------------------------------------------------------

namespace {

// The current diagram's event list; a diagram without one gets the default axes.
const TypedBlock &eventListOf(TOBJDoc &document)
{
    // Drawing stores the default list in the document, so later calls find it there.
    // "20|H||1|500|H||1" puts the event axis at 20 and the time axis at 500, both horizontal, not
    // centred and in palette colour 1. CurrentLevel must be a valid diagram number, since
    // SetEventList ignores others; DrawBeforeShapes asks for the current diagram first.
    if (!document.EventList(document.CurrentLevel)) {
        TypedBlock list;
        AddListName(list, "20|H||1|500|H||1");
        document.SetEventList(document.CurrentLevel, std::move(list));
    }
    return *document.EventList(document.CurrentLevel);
}

// A label whose top left corner is at the point.
void labelAt(std::int32_t x, std::int32_t y, const std::string &text)
{
    // The drawing call takes the lower edge of the text, hence the text height added to the top.
    DrawShortStringZoomed(x, y + TextHeightScaled(text), text);
}

// Fields count from 1. A field that is empty or no number gives 0, which matters for the colours,
// as the validity tests do not look at them.
int numberField(const std::string &item, int n)
{
    return std::atoi(GetDelimitedField(item, "|", n).c_str());
}

// An event's name (or time text) at its axis in the axis colour: turned by 90 degrees, reading up
// to the axis, on a vertical axis; half-way to the next event on a centred one.
void eventLabelAt(int x, int next, int axis, const std::string &text, bool vertical, bool centred, SystemColor colour)
{
    Canvas &c = *CurrentCanvas;
    // Colour and rotation are changed on the shared canvas, so the whole font is kept here and put
    // back at the end.
    const CanvasFont kept = c.Font;
    c.Font.Color = colour;
    // Measured before the font is turned, so wide is the length along the text in both cases.
    const int wide = TextWidthPadded(text), high = TextHeightScaled(text);
    // An event at 100 with the next at 200 and a name 40 wide starts at 150 - 20 = 130. Turned
    // text takes up its height across the axis, hence high in that case. The last event has next
    // -1 and stays at its own x.
    if (centred && next >= 0)
        x = (x + next) / 2 - (vertical ? high : wide) / 2;
    if (vertical) {
        RotateFont(c.Font, 900);
        // Turned text reads upwards, so it starts its own length below the axis and ends towards
        // it.
        labelAt(x, axis + wide, text);
    } else {
        labelAt(x, axis, text);
    }
    c.Font = kept;
}

// The event axis with "Event", the time axis with "Time", each in its colour, and a dotted line
// from the one to the other at every event, with the event's name and time text.
void drawTimingAxes(TOBJDoc &document)
{
    Canvas &c = *CurrentCanvas;
    const TypedBlock &events = eventListOf(document);
    const std::string layout = GetListName(events, 1);
    // Without a readable layout there are no axis positions to draw at.
    if (!EventLayoutItemValid(layout))
        return;
    // Fields 1 to 4 describe the event axis and 5 to 8 the time axis in the same order: position,
    // "V" for vertical text, "C" for centred text, colour.
    const int eventAxis = numberField(layout, 1), timeAxis = numberField(layout, 5);
    const bool eventVertical = GetDelimitedField(layout, "|", 2) == "V";
    const bool eventCentred = GetDelimitedField(layout, "|", 3) == "C";
    const bool timeVertical = GetDelimitedField(layout, "|", 6) == "V";
    const bool timeCentred = GetDelimitedField(layout, "|", 7) == "C";
    const SystemColor eventColour = PaletteColor(numberField(layout, 4));
    const SystemColor timeColour = PaletteColor(numberField(layout, 8));
    c.Pen.Style = PenStyle::Solid;
    eventLabelAt(10, -1, eventAxis, "Event", false, false, eventColour);
    eventLabelAt(10, -1, timeAxis, "Time", false, false, timeColour);
    // The readable events are gathered first, so that the next position below is that of the next
    // event actually drawn and not of one left out.
    std::vector<std::pair<int, std::string>> valid;
    const std::int16_t count = ListNameCount(events);
    for (std::int16_t n = 2; n <= count; ++n)
        if (const std::string item = GetListName(events, n); EventItemValid(item))
            valid.emplace_back(numberField(item, 3), item);
    for (std::size_t i = 0; i < valid.size(); ++i) {
        const auto x = static_cast<std::int16_t>(valid[i].first);
        const std::string &item = valid[i].second;
        // Events at 100, 200 and 350 pair up as 100 with 200 and 200 with 350; the last gets -1
        // and is not centred.
        const int next = i + 1 < valid.size() ? valid[i + 1].first : -1;
        c.Pen.Color = 0;
        c.Pen.Style = PenStyle::Dot;
        LineZoomed({x, static_cast<std::int16_t>(eventAxis)}, {x, static_cast<std::int16_t>(timeAxis)});
        c.Pen.Style = PenStyle::Solid;
        eventLabelAt(x, next, eventAxis, GetDelimitedField(item, "|", 1), eventVertical, eventCentred, eventColour);
        eventLabelAt(x, next, timeAxis, GetDelimitedField(item, "|", 2), timeVertical, timeCentred, timeColour);
    }
    c.Pen.Color = 0;
}

// An object's states as dotted guide lines and its timeline stepping from state to state at the
// diagram's events; a two-state On/Off object is drawn as a band that opens while it is on.
void drawTimeline(TOBJDoc &document, TObj &object)
{
    Canvas &c = *CurrentCanvas;
    // The guide lines run across all the pages of the diagram, or across one page if there is no
    // record of it.
    const DgmRec *diagram = document.UsedDiagram(document.CurrentLevel);
    const int right = (diagram ? diagram->HPages : 1) * document.PageWide;
    const std::int16_t states = ListNameCount(object.fTimingStateNames);
    // The lines run through the middle of the state names.
    const auto half = static_cast<std::int16_t>(TextHeightScaled(" ") / 2);
    c.Pen.Color = MakeSystemColor(192, 192, 192);
    c.Pen.Style = PenStyle::Dot;
    for (std::int16_t i = 1; i <= states; ++i) {
        std::int16_t x = 0, y = 0;
        std::string name;
        object.TimingState(i, x, name, y);
        // The guide line starts behind the state's name so as not to strike it through; for a
        // two-state object it starts at the state's own x.
        const int from = object.TwoStateOffOn() ? x : x + TextWidthPadded(name);
        const auto middle = static_cast<std::int16_t>(y + half);
        // Points hold 16-bit coordinates, so the right end is limited to 32767.
        LineZoomed({static_cast<std::int16_t>(from), middle},
                   {static_cast<std::int16_t>(std::min(right, 32767)), middle});
    }
    c.Pen.Style = PenStyle::Solid;
    c.Pen.Color = InkColor(object.fColor);
    const TypedBlock &events = eventListOf(document);
    const std::int16_t count = ListNameCount(events);
    SPoint last{0, 0};
    std::string lastState;
    // The first readable event only sets the starting point: three events give two stretches of
    // timeline.
    bool started = false;
    for (std::int16_t n = 2; n <= count; ++n) {
        const std::string item = GetListName(events, n);
        if (!EventItemValid(item))
            continue;
        std::string state;
        // The event's name decides the state: the call returns the height of that state's line and
        // fills in the state's name.
        const std::int16_t y = object.EventStateLinePosY(GetDelimitedField(item, "|", 1), state);
        const SPoint at{static_cast<std::int16_t>(numberField(item, 3)), static_cast<std::int16_t>(y + half)};
        if (started) {
            if (object.TwoStateOffOn()) {
                // The band carries no guide lines of its own: the state it shows is named on it.
                if (!lastState.empty()) {
                    const CanvasFont keptFont = c.Font;
                    c.Font.Color = c.Pen.Color;
                    // Half-way between the two events, around the centre line of the band.
                    labelAt((last.X + at.X) / 2 - TextWidthPadded(lastState) / 2,
                            object.fPos.Y - 1 - TextHeightScaled(lastState) / 2, lastState);
                    c.Font = keptFont;
                }
                // Reflects a height about fPos.Y - 1, the line the state's name is centred on:
                // with fPos.Y at 200, 190 becomes 208, and the two lie 9 above and 9 below 199.
                const auto mirror = [&object](std::int16_t v) {
                    return static_cast<std::int16_t>(2 * object.fPos.Y - v - 2);
                };
                // The level parts stop 5 short of each event and the slanted edges fill the gap:
                // between events at 100 and 200 the band is level from 105 to 195 and slants from
                // 195 to 205.
                LineZoomed({static_cast<std::int16_t>(last.X + 5), last.Y},
                           {static_cast<std::int16_t>(at.X - 5), last.Y});
                LineZoomed({static_cast<std::int16_t>(last.X + 5), mirror(last.Y)},
                           {static_cast<std::int16_t>(at.X - 5), mirror(last.Y)});
                LineZoomed({static_cast<std::int16_t>(at.X - 5), last.Y}, {static_cast<std::int16_t>(at.X + 5), at.Y});
                LineZoomed({static_cast<std::int16_t>(at.X - 5), mirror(last.Y)},
                           {static_cast<std::int16_t>(at.X + 5), mirror(at.Y)});
            } else {
                // Stays at the old height up to the event and then goes straight to the new one;
                // if the state is unchanged, the second line has no length.
                LineZoomed(last, {at.X, last.Y});
                LineZoomed({at.X, last.Y}, at);
            }
        }
        // The step is taken for each readable event, the first included, so that the next one
        // starts from here.
        last = at;
        lastState = state;
        started = true;
    }
    // Drawing sets this as a side effect: the x of the last readable event, or 0 if there was
    // none.
    object.fTimingTimelineRightEdge = last.X;
    c.Pen.Color = 0;
}

} // namespace

void TOBJView::DrawBeforeShapes()
{
    if (!CurrentCanvas || !CurrentDiagram())
        return;
    Canvas &c = *CurrentCanvas;
    const DgmRec *diagram = CurrentDiagram();
    // At least one page high and at most 32767, the largest value a point can hold: 40 pages of
    // 1000 would give 40000 and are cut.
    const int bottom = std::min(32767, std::max<int>(1, diagram->VPages) * fOBJDoc->PageHigh);
    const bool timing = fOBJDoc->Method == ObjectView::Timing;
    // The axes and their dotted event lines come first, so that the timelines lie over them.
    if (timing)
        drawTimingAxes(*fOBJDoc);
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(*fOBJDoc, walk, shape)) {
        if (shape->fInvisible)
            continue;
        // Objects, pages and modules have a lifeline, a dotted line from the lower edge of the
        // shape to the end of the pages. The test is on the shape's own fMethod, whereas a
        // timeline needs both the document and the shape on the Timing view.
        const bool standing = shape->Typ == kObjType || shape->Typ == kPageShapeType || shape->Typ == kSimpleModuleType;
        if (standing && shape->fMethod == ObjectView::Sequence) {
            c.Pen.Color = MakeSystemColor(192, 192, 192);
            c.Pen.Style = PenStyle::Dot;
            LineZoomed({shape->fPos.X, shape->GetExtent().Bottom}, {shape->fPos.X, static_cast<std::int16_t>(bottom)});
            c.Pen.Style = PenStyle::Solid;
            c.Pen.Color = 0;
        } else if (timing && shape->Typ == kObjType && shape->fMethod == ObjectView::Timing) {
            // The cast relies on the test of Typ just made.
            drawTimeline(*fOBJDoc, static_cast<TObj &>(*shape));
        }
    }
}

// Bars and traces have a pass of their own after the shapes, so that they cover the lifelines
// drawn by DrawBeforeShapes. Every visible object is asked for its bars, but a message draws its
// trace only if its own view is Sequence.
void TOBJView::DrawAfterShapes()
{
    if (!CurrentDiagram())
        return;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(*fOBJDoc, walk, shape)) {
        if (shape->fInvisible)
            continue;
        if (auto *object = dynamic_cast<TObj *>(shape))
            object->DrawTimeBar();
        else if (auto *message = dynamic_cast<TObjConnect *>(shape);
                 message && message->fMethod == ObjectView::Sequence)
            message->DrawTrace();
    }
}

void TOBJView::SaveObjSelectionState(bool alsoCouples)
{
    // The couples of each selected message are selected before the state is saved, so that the
    // saved selection includes them. They stay selected afterwards.
    if (alsoCouples && CurrentDiagram()) {
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(*fOBJDoc, walk, shape)) {
            auto *line = dynamic_cast<TObjConnect *>(shape);
            if (!line || !line->fIsSelected)
                continue;
            std::int16_t position = 1, id = 0;
            while (NextIDlstItem(position, line->fCoupleLst, id))
                if (TDgmShape *couple = fOBJDoc->ShapeByID(id))
                    couple->fIsSelected = true;
        }
    }
    SaveSelectionState(true);
}

// Pressing -------------------------------------------------------------------------------------------------

std::unique_ptr<TCommand> TOBJView::MakeSketch(std::unique_ptr<TDgmShape> shape)
{
    return std::make_unique<TObjSketch>(*this, std::move(shape));
}

std::unique_ptr<TCommand> TOBJView::MakePlacedShapeProperties()
{
    // Only a caption asks for its properties this way: a new message does so in FinishLineDrawing
    // and a couple in AddCoupleAt.
    if (Tool != ObjectTool::Caption)
        return nullptr;
    return std::make_unique<TObjAttrCmd>(kPropertiesCommand, *this);
}

void TOBJView::PressTool(SPoint p)
{
    if (PressCommonTool(p))
        return;
    // A couple is placed at once, as it needs only a point on a message; the other tools start a
    // sketch.
    if (Tool == ObjectTool::Couple)
        AddCoupleAt(p);
    else
        post(MakeSketch(ChooseShape(static_cast<std::int16_t>(Tool))));
}

// Goes through the special presses in order and gives what none of them takes to ClickAt. The
// order matters: a lifeline, a vertex of the selected line and Shift with a double-click come
// before the actions on the selected shape, and the first match ends the search.
void TOBJView::PressSelection(SPoint p, SPoint imagePoint)
{
    TLine *selectedLine = nullptr;
    const std::int16_t vertex = SelectedLineVertex(p, selectedLine);
    TDgmShape *single = fOBJDoc->SingleSelected ? fOBJDoc->SelectedShape : nullptr;
    bool handled = true;
    const AppOptionsRecType &options = Options();
    // What a double-click on a shape does: Ctrl comes before Alt, Alt counts only if the selection
    // has an entry, and without a key the user's option chooses between the double-click action
    // and showing the entry.
    auto entryAction = [&](TDgmShape &shape) {
        if (EventControlDown)
            DoControlDoubleClickAction(shape.EntryName());
        else if (EventAltDown && SelectedHasEntry(*fOBJDoc))
            EditShapeEntry(*fOBJDoc, shape.EntryName(), shape.GetDictionaryType());
        else if (options.NoDoubleclickToDictionary)
            DoDoubleClickAction(shape.EntryName(), 0);
        else
            ShowShapeEntry();
    };
    bool lifeline = false;
    // Tested only where no vertex and no shape is hit, so that a double-click on a shape standing
    // on a lifeline still goes to the shape.
    if (vertex == 0 && EventDoubleClick && fOBJDoc->Method == ObjectView::Sequence && !HitShapeAt(p))
        lifeline = LifelinePress(p);
    if (lifeline) {
        // Handled: the bar command was posted or the refusal noted.
    } else if (vertex > 0) {
        // On a protected press no command is posted, but the press still counts as handled and
        // does not fall through to ClickAt.
        if (!protectedPress())
            post(std::make_unique<TVertexPos>(this, selectedLine, vertex));
    } else if (EventShiftDown && EventDoubleClick) {
        // A diagram without a parent has nowhere to go; the press is used up all the same.
        if (const DgmRec *current = CurrentDiagram(); current && current->ParentDiagramID != 0)
            fOBJDoc->DoMenuCommand(kParentDiagramCmd);
    } else if (EventDoubleClick && single && single->Typ == kObjType) {
        auto *object = static_cast<TObj *>(single);
        SRect row;
        std::int16_t position = 0;
        // An operation row is tried before the object as a whole, so that its own entry opens and
        // not the object's.
        if (OperationAtPoint(object->fOperationRecs, p, row, position) && position > 0) {
            const std::string full = object->GetOperationName(position);
            if (EventControlDown)
                DoControlDoubleClickAction(full);
            else if (EventAltDown && SelectedHasEntry(*fOBJDoc))
                EditShapeEntry(*fOBJDoc, full, kObjectOperationEntryType);
            else
                DefineOperationEntry(object->GetOperationName(position));
        } else {
            entryAction(*object);
        }
    } else if (EventDoubleClick && single && single->Typ == kObjConnectType) {
        // A message without a dictionary type has no entry to show or edit, so the Ctrl and Alt
        // keys do nothing here; only the optional double-click action is left.
        if (single->GetDictionaryType() == 0) {
            if (Options().NoDoubleclickToDictionary)
                DoDoubleClickAction(single->EntryName(), 0);
        } else {
            entryAction(*single);
        }
    } else if (EventDoubleClick && single && (single->Typ == kSimpleModuleType || single->Typ == kCoupleType)) {
        const auto *couple = dynamic_cast<const TCouple *>(single);
        // Only modules and couples reach this branch, which is what the cast to TSimpleModule
        // below relies on.
        const auto *module = dynamic_cast<const TExplodeNode *>(single);
        // Ctrl is tested first, so its action also runs for the couples and local procedures that
        // are refused below.
        if (EventControlDown)
            DoControlDoubleClickAction(single->EntryName());
        else if ((couple && couple->fDataType == 3)
                 || (module && static_cast<const TSimpleModule *>(module)->fLocalprocedure))
            LastError = 456;
        else
            entryAction(*single);
    } else if (EventDoubleClick && TitleBlockRect.Top != 0 && PointInRect(TitleBlockRect, imagePoint)) {
        // The title block is hit by the image point and not by p, and a Top of 0 means that there
        // is none to hit.
        if (App)
            App->DoMenuCommand(kTitleBlockCommand);
    } else if (TimingAxisPress(*fOBJDoc, p)) {
        // The "Event" or "Time" label opened the events grid.
    } else {
        handled = false;
    }
    if (!handled)
        ClickAt(p);
}

// The return value says whether this kind decides for the shape's type, and hit holds the answer.
// False leaves the test to the caller.
bool TOBJView::HitsKindShape(TDgmShape &shape, SPoint p, bool &hit)
{
    if (shape.Typ == kObjType) {
        auto &object = static_cast<TObj &>(shape);
        // In the Sequence view only the object's body counts, not its whole extent.
        hit = object.fMethod == ObjectView::Sequence ? PointInRect(object.fBodyRect, p)
                                                     : insideHalfOpen(object.GetExtent(), p);
        const bool manualBars = fOBJDoc->Method == ObjectView::Sequence && !fOBJDoc->AutoBarsOn(fOBJDoc->CurrentLevel);
        // A bar can be hit only while bars are set by hand; automatic ones are not for the mouse.
        if (!hit && manualBars)
            hit = object.OnTimeBar(p) != 0;
        return true;
    }
    if (shape.Typ == kObjConnectType) {
        auto &line = static_cast<TObjConnect &>(shape);
        hit = line.PtOnLine(p);
        // The name's rectangle counts only if there is something to show in it, a name or a
        // sequence number.
        if (!hit && (!line.EntryName().empty() || line.fMessageSequence != 0))
            hit = PointInRect(line.fDisplayNameRect, p);
        // A termination name belongs to a message with a free end, one whose node ID is 0.
        // PressSelectedShape repeats this test and the one above, and they should stay alike.
        if (!hit && !line.fTerminationName.isNull() && (line.fNode1ID == 0 || line.fNode2ID == 0))
            hit = PointInRect(line.fTerminationNameRect, p);
        return true;
    }
    return false;
}

// Returns true as soon as a lifeline takes the press, even if the answer is a refusal in
// LastError. The caller has made sure that no shape lies at the point.
bool TOBJView::LifelinePress(SPoint p)
{
    bool pressed = false;
    ShapeWalk walk;
    TDgmShape *each = nullptr;
    while (EachDiagramShapeDo(*fOBJDoc, walk, each) && !pressed) {
        // A lifeline at x 120 takes presses from 115 to 125.
        if (std::abs(each->fPos.X - p.X) > 5)
            continue;
        if (auto *object = dynamic_cast<TObj *>(each)) {
            pressed = true;
            // Automatic bars would be computed anew, so a manual one is refused.
            if (fOBJDoc->AutoBarsOn(fOBJDoc->CurrentLevel))
                LastError = kNoManualBars;
            else
                post(std::make_unique<TTimeBarPropertyCmd>(*this, *object, p));
        } else if ((each->Typ == kPageShapeType || each->Typ == kSimpleModuleType) && each->GetExtent().Bottom < p.Y) {
            pressed = true;
            // Pages and modules have a lifeline but no bars; only a press below their lower edge
            // counts.
            LastError = kNoManualBars;
        }
    }
    return pressed;
}

void TOBJView::DefineOperationEntry(const std::string &fullName)
{
    LastError = 0;
    // A copy, because CleanName changes the name in place.
    std::string name = fullName;
    CleanName(name);
    // The hook need not be filled in; the user is then told so instead of nothing happening.
    if (!DiagramEditHooks.DefineObjectEntry.Available()) {
        ReportNotAvailable("Dictionary entries", FeatureCount::Several);
        return;
    }
    const DgmRec *current = CurrentDiagram();
    // At most 220 characters of the title are passed on, and an empty title if there is no current
    // diagram.
    const std::string title = current ? current->DiagramTitle.substr(0, 220) : std::string();
    const std::string file = RecordedDocumentName(fOBJDoc->fFilename);
    DiagramEditHooks.DefineObjectEntry(name, kObjectOperationEntryType, file, title);
}

// Returns the new couple, or null if no message lies at the point, the shape could not be added or
// its dialog was cancelled.
TDgmShape *TOBJView::AddCoupleAt(SPoint p)
{
    std::int16_t lineID = 0;
    float position = 0;
    if (!FindMessageLineAt(p, lineID, position))
        return nullptr;
    auto *line = dynamic_cast<TObjConnect *>(fOBJDoc->ShapeByID(lineID));
    if (!line)
        return nullptr;
    std::unique_ptr<TDgmShape> shape = ChooseShape(ObjectTool::Couple);
    auto *couple = dynamic_cast<TCouple *>(shape.get());
    // The plain pointer is taken before the shape is handed to the document, as it is needed for
    // all that follows.
    if (!couple || !fOBJDoc->AddShapeToDiagram(shape, true))
        return nullptr;
    // The link is kept at both ends: the couple knows its line and the line lists the couple.
    // RepositionConnectionCouples finds couples by that list, so neither end may be set without
    // the other.
    couple->fLinkID = line->fIdentifier;
    AddToIDlst(line->fCoupleLst, couple->fIdentifier, false);
    couple->SetRelativeLinkPos(position);
    // The smoothed points must exist before the segment at the couple's position is looked up in
    // them.
    if (line->fSmoothing)
        line->EnsureSmoothPoints();
    couple->fInverted =
        GetLineSegmentAtPosition(line->fSmoothing ? line->GeneratedPoints() : line->Points(), position).Reversed;
    fOBJDoc->PositionCouple(*couple);
    SelectShape(*couple, true);
    fOBJDoc->UpdateSelectionState();
    if (PromptForAttributes()) {
        // Set only while this first dialog runs; RunPropertiesCommand clears it for later ones.
        couple->fFirstTime = true;
        TObjAttrCmd properties(kPropertiesCommand, *this);
        properties.Doit();
        couple->fFirstTime = false;
        if (couple->fCancelNewShape) {
            // Undoes the steps above: the line forgets the couple and the selection lets go of it
            // before it is taken out of the document.
            RemoveFromIDlst(line->fCoupleLst, couple->fIdentifier);
            DeselectAll();
            std::unique_ptr<TDgmShape> removed = fOBJDoc->RemoveShape(couple);
            fOBJDoc->UpdateSelectionState();
            ForceRedraw();
            return nullptr;
        }
    }
    // Counted only now, so that a cancelled couple does not mark the document as changed.
    fOBJDoc->BumpChangeCount();
    ForceRedraw();
    return couple;
}

std::unique_ptr<TCommand> TOBJView::OperationPress(SPoint p, TObj &object)
{
    SRect row;
    std::int16_t position = 0;
    // The edge is tried before the row it belongs to; the other way round, a press on the edge
    // would always start a drag.
    if (OperationEdgeAtPoint(object.fOperationRecs, p, row, position) && position > 0)
        return std::make_unique<TOperationSizer>(*this, object, position, row);
    if (OperationAtPoint(object.fOperationRecs, p, row, position) && position > 0)
        return std::make_unique<TOperationDragger>(*this, object, position);
    return nullptr;
}

std::unique_ptr<TCommand> TOBJView::TimeBarPress(SPoint p, TObj &object)
{
    // Only bars set by hand in the Sequence view can be dragged or sized; null lets the press go
    // on to other uses.
    if (fOBJDoc->Method != ObjectView::Sequence || fOBJDoc->AutoBarsOn(fOBJDoc->CurrentLevel))
        return nullptr;
    const std::int16_t bar = object.OnTimeBar(p);
    if (bar == 0)
        return nullptr;
    // A press at a valid edge changes the bar's length, elsewhere on the bar it moves the whole
    // bar.
    if (object.ValidTimeBarEdge(bar, p))
        return std::make_unique<TTimeBarSizer>(*this, object, bar);
    return std::make_unique<TTimeBarDragger>(*this, object, bar);
}

bool TOBJView::DoubleClickShape(TDgmShape &shape, SPoint p, std::unique_ptr<TCommand> &command)
{
    switch (shape.Typ) {
    case kPageShapeType:
        // Descends only into a page that stands for an object diagram, and not with Shift, which
        // PressSelection uses for the way up to the parent. The double-click counts as handled in
        // either case.
        if (auto *page = dynamic_cast<TExplodeNode *>(&shape);
            page && !EventShiftDown && page->fExplosionType == kOBJViewObjectDiagramExplosion)
            fOBJDoc->DoMenuCommand(kDescendCmd);
        return true;
    default:
        return TDiagramKindView::DoubleClickShape(shape, p, command);
    }
}

std::unique_ptr<TCommand> TOBJView::PressSelectedShape(TDgmShape &shape, SPoint p, bool &handled)
{
    switch (shape.Typ) {
    case kCoupleType:
        return std::make_unique<TCouplePos>(this, &shape);
    case kPageShapeType:
    case kPictType:
    case kSimpleModuleType:
        return SizerAt(shape, p);
    case kObjType: {
        auto &object = static_cast<TObj &>(shape);
        // The size handles come first, then the operation rows, then the time bars; null means
        // that none of them was hit.
        std::unique_ptr<TCommand> command = SizerAt(shape, p);
        if (!command)
            command = OperationPress(p, object);
        if (!command)
            command = TimeBarPress(p, object);
        return command;
    }
    case kObjConnectType: {
        auto &line = static_cast<TObjConnect &>(shape);
        const bool named = !line.EntryName().empty() || line.fMessageSequence != 0;
        const bool terminated = !line.fTerminationName.isNull() && (line.fNode1ID == 0 || line.fNode2ID == 0);
        // Sizing is tried for both labels before moving, so that a press on a label's handle does
        // not drag it. The last argument tells the commands which label is meant: 0 for the
        // display name, 2 for the termination name.
        if (named && WantsNameSizer(p, shape, line.fDisplayNameRect))
            return std::make_unique<TNameSizer>(this, &shape, 0);
        if (terminated && WantsNameSizer(p, shape, line.fTerminationNameRect))
            return std::make_unique<TNameSizer>(this, &shape, 2);
        if (named && WantsNameMover(p, shape, line.fDisplayNameRect))
            return std::make_unique<TNamePos>(this, &shape, 0);
        if (terminated && WantsNameMover(p, shape, line.fTerminationNameRect))
            return std::make_unique<TNamePos>(this, &shape, 2);
        return nullptr;
    }
    default:
        return TDiagramKindView::PressSelectedShape(shape, p, handled);
    }
}

std::unique_ptr<TCommand> TOBJView::MakeDragger()
{
    return std::make_unique<TObjDragger>(*this);
}

// Menus ----------------------------------------------------------------------------------------------------

void TOBJView::DoSetupMenus()
{
    TMultiView::DoSetupMenus();
    SetupEditMenus(true);
}

bool TOBJView::HasProperties(const TDgmShape &single) const
{
    (void)single;
    // The shape plays no part: each one has properties unless the document is protected.
    return !fOBJDoc->Protected;
}

void TOBJView::RunPropertiesCommand()
{
    if (fOBJDoc->SingleSelected && fOBJDoc->SelectedShape) {
        // The shape is already placed, so the dialog must not treat it as new.
        fOBJDoc->SelectedShape->fFirstTime = false;
        post(std::make_unique<TObjAttrCmd>(kPropertiesCommand, *this));
    }
}

// An object's entry shows with the entries of its operations.
void TOBJView::ShowSelectedEntry()
{
    ShowShapeEntry();
    // Comes after the object's own entry, and only for a single selected object.
    if (auto *object = dynamic_cast<TObj *>(fOBJDoc->SingleSelected ? fOBJDoc->SelectedShape : nullptr))
        fOBJDoc->AddObjectOperationEntries(*object);
    ShowLastError();
}

bool TOBJView::ParentAttachmentsAvailable() const
{
    return true;
}

bool TOBJView::RunParentAttachments()
{
    post(std::make_unique<TObjConnectsFromParent>(*this));
    return true;
}

bool TOBJView::ShowDefaultBackground()
{
    ShowOBJDefaultBackground(*fOBJDoc);
    return true;
}

std::unique_ptr<TCommand> TOBJView::MakeCutCommand()
{
    // Made here because MakeClipboardCommand has no case for cutting.
    return std::make_unique<TObjCutCopyCmd>(kCutCmd, *this, false);
}

void TOBJView::DoMenuCommand(CommandNumber number)
{
    if (DoCommonCommand(number))
        return;
    TMultiView::DoMenuCommand(number);
}
