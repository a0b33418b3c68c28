/*
 * Registers how the shape types common to several diagram kinds behave: hovering, sketching,
 * refitting text, editing and restoring properties, finding, naming, colours and reports. Each
 * type gets rule objects filled with flags and lambdas, which are stored under the type number and
 * called later by the commands and the view. The lambdas receive a general TDgmShape and cast it
 * to the class they need; the refit rules, and nearly all the restore rules, answer false when the
 * cast fails, leaving the shape untouched. Nothing here takes effect until the two registration
 * functions have been called.
 */
#include "diagram/commands/BuiltInShapeAnswers.h"

#include "app/options/AppOptions.h"
#include "diagram/commands/ShapeLineRules.h"
#include "diagram/commands/ShapeReportRules.h"
#include "diagram/commands/TAttrCmd.h"
#include "diagram/commands/TGotoCommand.h"
#include "diagram/commands/TMultiCmd.h"
#include "diagram/commands/TextRefit.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/view/ShapeViewRules.h"
#include "diagram/view/TMultiView.h"
#include "diagram/model/DefaultShapeColours.h"
#include "diagram/model/ShapeModelRules.h"
#include "runtime/draw/Geometry.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/common/TCaption.h"
#include "shapes/common/TPath.h"
#include "shapes/common/TText.h"
#include "shapes/common/TUserSymbol.h"
#include "shapes/lines/TLine.h"
#include "shapes/lines/TLineSegment.h"

#include <algorithm>
#include <vector>

namespace {

// Tests each stretch between neighbouring points, so three points give two tests. Counting from 1
// also covers lines with no point or one point: the loop does not run and the answer is false.
bool nearOpenLine(const TLine &line, SPoint p)
{
    const std::vector<SPoint> points = line.Points();
    for (std::size_t i = 1; i < points.size(); ++i)
        if (PointNearSegment(points[i - 1], points[i], p))
            return true;
    return false;
}

} // namespace

void RegisterCommonShapeAnswers()
{
    // A line segment is hovered near its points; a polygon anywhere in its extent.
    ShapeViewRules segment;
    segment.hover = [](TMultiView &, const TDgmShape &shape, SPoint p) {
        // Only a TLine of polygon type 0 is tested along its points; a shape that is not a TLine
        // is treated like a polygon.
        const auto *line = dynamic_cast<const TLine *>(&shape);
        if (!line || line->GetPolygonType() != 0)
            return PlusCursorWhen(PointInRect(shape.GetExtent(), p));
        return PlusCursorWhen(nearOpenLine(*line, p));
    };
    segment.takesBends = true;
    RegisterShapeViewRules(kLineSegmentType, segment);
    // A drawn line takes the document's line style as it is sketched.
    ShapeLineRules drawnLine;
    // The extent is rebuilt from the two points on every call, in whatever direction the drag
    // goes. Without a document the line keeps the style it already has.
    drawnLine.sketchExtent = [](TMultiCmd &command, TDgmShape &shape, SPoint anchor, SPoint point) {
        RectFromPoints(anchor, point, shape.fExtentRect);
        if (auto *line = dynamic_cast<TLine *>(&shape); line && command.fMultiDoc)
            line->fStyle = command.fMultiDoc->LineStyleDefault;
    };
    drawnLine.properties = [](TAttrCmd &command) { command.ShowShapeProperties(); };
    // The unnamed last argument is the undo or redo choice that the caption's rule uses. It is not
    // needed here, because the set alone holds every value written back.
    drawnLine.restoreProperties = [](TAttrCmd &, TDgmShape &shape, const AttrSet &set, bool) {
        auto *segment = dynamic_cast<TLineSegment *>(&shape);
        if (!segment)
            return false;
        segment->fPolygonType = set.PolygonType;
        segment->fColor = set.Color;
        segment->fFill = set.Fill;
        segment->fStyle = set.LineStyle;
        segment->SetDisplayName(set.DisplayName);
        return true;
    };
    drawnLine.skippedByFind = true;
    RegisterShapeLineRules(kLineSegmentType, std::move(drawnLine));

    ShapeViewRules path;
    // A path answers over its body rectangle, not over its whole extent as a polygon does.
    path.hover = [](TMultiView &, const TDgmShape &shape, SPoint p) {
        return PlusCursorWhen(PointInRect(shape.CalcBodyRect(), p));
    };
    path.contentsIcon = 12;
    // This is a pointer to the option's member, not its present value, so a later change of the
    // option still counts.
    path.listedInContents = &AppOptionsRecType::PathInContents;
    RegisterShapeViewRules(kPathType, path);
    // A new path is an 18 by 18 square about the point, whatever the span.
    ShapeLineRules newPath;
    newPath.sketchExtent = [](TMultiCmd &, TDgmShape &shape, SPoint, SPoint) {
        // The arguments are half sizes, 9 to each side of the centre. The extent has to be set
        // first, because fPathRect starts as a copy of it.
        shape.SetExtentRect(9, 9);
        if (auto *made = dynamic_cast<TPath *>(&shape))
            made->fPathRect = shape.fExtentRect;
    };
    // The answer tells the caller whether the shape was refitted here; false means it was no TPath
    // and nothing changed.
    newPath.refitText = [](DiagramEditRules &, TDgmShape &shape, std::int16_t size) {
        auto *made = dynamic_cast<TPath *>(&shape);
        if (made)
            made->AdjustExtentForText(TextFitWidth(made->fTextRect, size));
        return made != nullptr;
    };
    newPath.properties = [](TAttrCmd &command) { command.ShowPathProperties(); };
    newPath.restoreProperties = [](TAttrCmd &, TDgmShape &shape, const AttrSet &set, bool) {
        auto *path = dynamic_cast<TPath *>(&shape);
        if (!path)
            return false;
        // The name goes in before the extent is worked out, so that the refit below already sees
        // the restored text.
        path->SetDisplayName(set.DisplayName);
        // A note takes its text from the set. The other styles are refitted to the width their
        // text has now: a text rectangle from 30 to 110 is refitted to 80.
        if (path->fPathStyle == kTextNote)
            path->SetNotes(set.Notes);
        else
            path->AdjustExtentForText(static_cast<std::int16_t>(path->fTextRect.Right - path->fTextRect.Left));
        path->CalcExtent();
        // Only a diagram path takes a file name, key and file type from the set. Slots 2 and 3 of
        // Texts are a convention that whoever fills the set has to share.
        if (path->fPathStyle == kDiagramPath) {
            path->SetFileName(set.Texts[2]);
            path->SetKey(set.Texts[3]);
            path->SetFileType(set.FileType);
        }
        return true;
    };
    newPath.sizedToPointer = true;
    RegisterShapeLineRules(kPathType, std::move(newPath));

    // A caption lower than two lines of its own size is widened to twice its width.
    ShapeLineRules caption;
    caption.refitText = [](DiagramEditRules &, TDgmShape &shape, std::int16_t) {
        auto *made = dynamic_cast<TCaption *>(&shape);
        if (!made)
            return false;
        const SRect &e = made->fExtentRect;
        // The width is taken before the refit changes the extent. With font size 10, a caption 60
        // wide and 15 high is below the limit of 20 and is refitted to 120; at a height of 20 it
        // stays at 60. The clamp keeps a doubled width in 16 bits: 20000 doubled is 40000 and
        // becomes 32767.
        int width = e.Right - e.Left;
        if (e.Bottom - e.Top < 2 * made->fSize)
            width *= 2;
        made->AdjustExtentForText(static_cast<std::int16_t>(std::clamp(width, 0, 32767)));
        return true;
    };
    caption.properties = [](TAttrCmd &command) { command.ShowCaptionProperties(); };
    // Works in three steps whose order matters: the text attributes are written, the extent is
    // refitted to them, and then the position and size recorded in the command are laid over the
    // refitted extent. Refitting last would overwrite the recorded geometry.
    caption.restoreProperties = [](TAttrCmd &command, TDgmShape &shape, const AttrSet &set, bool redo) {
        auto *caption = dynamic_cast<TCaption *>(&shape);
        if (!caption)
            return false;
        caption->SetCaptionText(set.CaptionText);
        caption->fJustification = set.Justification;
        caption->fCaptionStyle = set.CaptionStyle;
        caption->fSizeToFitText = set.SizeToFit;
        caption->fStyle = set.FontStyle;
        // A longer font name is cut to kMaxCaptionFontName characters; a shorter one is taken
        // whole.
        caption->fFont = set.FontName.substr(0, kMaxCaptionFontName);
        caption->fSize = set.FontSize;
        caption->fColor = set.Color;
        caption->fFill = set.Fill;
        // An empty caption has no text to fit, so its extent is left alone until the recorded
        // geometry is applied.
        if (!set.CaptionText.empty()) {
            caption->AdjustExtentForText(
                static_cast<std::int16_t>(caption->fExtentRect.Right - caption->fExtentRect.Left));
            caption->CalcExtent();
        }
        // Only a redo selects the caption and ends the view's cut state; an undo leaves both as
        // they are.
        if (redo) {
            caption->fIsSelected = true;
            if (TMultiView *view = dynamic_cast<TMultiView *>(command.fView))
                view->fCutInEffect = false;
        }
        SRect &e = caption->fExtentRect;
        const std::int16_t top = redo ? command.NewTop : command.OldTop,
                           left = redo ? command.NewLeft : command.OldLeft;
        const std::int16_t width = redo ? command.NewWidth : command.OldWidth,
                           height = redo ? command.NewHeight : command.OldHeight;
        // Old and new values are compared with each other, not with the shape, so an edge the
        // command did not change keeps its refitted place. A move shifts both edges: from 40 to 70
        // with a new top of 100, the bottom becomes 130. The bottom has to be written first, since
        // the distance is measured from the old top.
        if (command.OldTop != command.NewTop) {
            e.Bottom = static_cast<std::int16_t>(e.Bottom + (top - e.Top));
            e.Top = top;
        }
        if (command.OldLeft != command.NewLeft) {
            e.Right = static_cast<std::int16_t>(e.Right + (left - e.Left));
            e.Left = left;
        }
        // The size is applied after the move because it is measured from the final left and top: a
        // left of 50 and a width of 80 put the right edge at 130.
        if (command.OldWidth != command.NewWidth)
            e.Right = static_cast<std::int16_t>(e.Left + width);
        if (command.OldHeight != command.NewHeight)
            e.Bottom = static_cast<std::int16_t>(e.Top + height);
        // The centre depends on all four edges, so it is worked out once they are final.
        caption->CalcCenter();
        return true;
    };
    // Find reads a caption's text.
    caption.find = [](const ShapeFindRequest &request, const TDgmShape &shape) {
        // The cast can give null, so `made` is tested before its text is read; the request's
        // filter comes first and spares the text comparison for shapes it refuses.
        const auto *made = dynamic_cast<const TCaption *>(&shape);
        return PassesFindFilter(request, shape) && made
               && FindTextMatches(request, request.pattern, made->fCaptionText);
    };
    RegisterShapeLineRules(kCaptionType, std::move(caption));
    RegisterShapeViewRules(kCaptionType, ContentsViewRules(3, &AppOptionsRecType::CaptionInContents));

    // A text is one line, seven pixels a letter.
    ShapeLineRules text;
    text.refitText = [](DiagramEditRules &, TDgmShape &shape, std::int16_t) {
        auto *made = dynamic_cast<TText *>(&shape);
        if (!made)
            return false;
        // The top left corner stays and the other two edges follow from the text: six letters
        // starting at 100 end at 142. The right edge stops at 32767, so a very long text cannot
        // wrap to a negative coordinate.
        made->fExtentRect.Bottom = static_cast<std::int16_t>(made->fExtentRect.Top + 12);
        made->fExtentRect.Right = static_cast<std::int16_t>(
            std::min<int>(made->fExtentRect.Left + 7 * made->fTextStr.size(), 32767));
        return true;
    };
    text.find = [](const ShapeFindRequest &request, const TDgmShape &shape) {
        const auto *made = dynamic_cast<const TText *>(&shape);
        return PassesFindFilter(request, shape) && made && FindTextMatches(request, request.pattern, made->fTextStr);
    };
    RegisterShapeLineRules(kTextType, std::move(text));
    RegisterShapeViewRules(kTextType, ContentsViewRules(28, &AppOptionsRecType::TextInContents));

    // A symbol is the size of its icon.
    ShapeLineRules symbol;
    symbol.sketchExtent = [](TMultiCmd &, TDgmShape &shape, SPoint, SPoint) {
        // The points of the drag are ignored; the extent comes from the symbol itself.
        if (auto *made = dynamic_cast<TUserSymbol *>(&shape))
            made->SetExtent();
    };
    // Its properties are its icon, and its size follows the icon chosen.
    symbol.properties = [](TAttrCmd &command) {
        command.EditIcon(true);
        // The extent is set again whatever came of the icon dialog, since its outcome is not
        // looked at here.
        if (auto *made = dynamic_cast<TUserSymbol *>(command.fShape))
            made->SetExtent();
    };
    symbol.restoreProperties = [](TAttrCmd &command, TDgmShape &shape, const AttrSet &set, bool redo) {
        // The icon number comes from the set, but the large or small choice comes from the
        // command's old and new values. Both have to be in place before SetExtent, which sizes the
        // symbol by its icon.
        shape.fIconNum = set.IconNumber;
        shape.fIsLargeIcon = redo ? command.NewLargeIcon : command.OldLargeIcon;
        if (auto *symbol = dynamic_cast<TUserSymbol *>(&shape))
            symbol->SetExtent();
        return true;
    };
    symbol.skippedByFind = true;
    RegisterShapeLineRules(kUserSymbolType, std::move(symbol));

    // Rectangles and pictures carry no name to find.
    ShapeLineRules unnamed;
    unnamed.skippedByFind = true;
    // The rules are passed by copy here, not moved as above, because the next line registers the
    // same object for a second type.
    RegisterShapeLineRules(kRectangleType, unnamed);
    RegisterShapeLineRules(kPictType, unnamed);

    // Captions, symbols, drawn lines, subdiagram shapes and paths have a Properties dialog. A
    // subdiagram shape's name is taken everywhere, and the shape holds the diagram it explodes
    // into; a path's name clashes with any other type.
    ShapeModelRules withProperties;
    withProperties.hasProperties = true;
    for (const std::int16_t type :
         {std::int16_t(kCaptionType), std::int16_t(kUserSymbolType), std::int16_t(kLineSegmentType)})
        RegisterShapeModelRules(type, withProperties);
    // Starts as a copy, so the Properties flag carries over and the additions below stay out of
    // the shared rules.
    ShapeModelRules pageModel = withProperties;
    pageModel.nameGroup = NameConflictGroup::ProcessLike;
    pageModel.nameTakenEverywhere = true;
    pageModel.explosionDroppedWithItsDiagram = true;
    RegisterShapeModelRules(kPageShapeType, pageModel);
    // Copied from the plain rules again, not from the subdiagram's, so a path's name is not marked
    // as taken everywhere.
    ShapeModelRules pathModel = withProperties;
    pathModel.nameGroup = NameConflictGroup::OwnType;
    RegisterShapeModelRules(kPathType, pathModel);

    // The index of each role in the colour tables of the kinds that draw these shapes.
    RegisterShapeColours(kCaptionType, FixedShapeColours({{ColourKind::StructureChart, 1},
                                                          {ColourKind::DataFlow, 1},
                                                          {ColourKind::ClassModel, 1},
                                                          {ColourKind::State, 1},
                                                          {ColourKind::Object, 1},
                                                          {ColourKind::Task, 1},
                                                          {ColourKind::Screen, 1}}));
    // The index belongs to the diagram kind's own table, so one role has different numbers: a
    // symbol is 10 in a structure chart and 28 in a class model.
    RegisterShapeColours(kUserSymbolType, FixedShapeColours({{ColourKind::StructureChart, 10},
                                                             {ColourKind::DataFlow, 13},
                                                             {ColourKind::ClassModel, 28},
                                                             {ColourKind::State, 8},
                                                             {ColourKind::Object, 12},
                                                             {ColourKind::Task, 13},
                                                             {ColourKind::Screen, 9}}));
    RegisterShapeColours(kLineSegmentType, FixedShapeColours({{ColourKind::StructureChart, 11},
                                                              {ColourKind::DataFlow, 12},
                                                              {ColourKind::ClassModel, 27},
                                                              {ColourKind::State, 7},
                                                              {ColourKind::Object, 11},
                                                              {ColourKind::Task, 12},
                                                              {ColourKind::Screen, 8}}));
    // Subdiagram shapes have an index in four kinds only; structure charts, data flow and screen
    // diagrams get none here.
    RegisterShapeColours(kPageShapeType, FixedShapeColours({{ColourKind::ClassModel, 4},
                                                            {ColourKind::State, 4},
                                                            {ColourKind::Object, 3},
                                                            {ColourKind::Task, 3}}));
    RegisterShapeColours(kPathType, FixedShapeColours({{ColourKind::StructureChart, 12},
                                                       {ColourKind::DataFlow, 10},
                                                       {ColourKind::ClassModel, 6},
                                                       {ColourKind::State, 5},
                                                       {ColourKind::Object, 5},
                                                       {ColourKind::Task, 5},
                                                       {ColourKind::Screen, 6}}));
    // Within one kind no two of these types share an index: Screen has 1, 9, 8, 6 and 7. A shared
    // index would tie two roles to the same colour entry.
    RegisterShapeColours(kTextType, FixedShapeColours({{ColourKind::StructureChart, 13},
                                                       {ColourKind::DataFlow, 11},
                                                       {ColourKind::ClassModel, 26},
                                                       {ColourKind::State, 6},
                                                       {ColourKind::Object, 10},
                                                       {ColourKind::Task, 11},
                                                       {ColourKind::Screen, 7}}));
}

// Reports ---------------------------------------------------------------------------------------

void RegisterCommonShapeReportRules()
{
    // A reference record of this type stands for an object of any type.
    constexpr std::int16_t kAnyObjectRecordType = 99;
    RegisterShapeReportRules(kAnyObjectRecordType, NamedShapeReportRules(9));
}
