// In-place text, the visible part of the diagram, keeping shapes in view and the drawn-line tool.

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TCommand.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/view/DiagramWidget.h"
#include "diagram/view/ShapeViewRules.h"
#include "diagram/view/TMultiView.h"

#include "diagram/services/DiagramEditRules.h"
#include "platform/CodePage.h"
#include "runtime/messages/MsgB.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/Geometry.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/common/TText.h"
#include "shapes/lines/TLine.h"

#include <QApplication>
#include <QFont>
#include <QLineEdit>
#include <QPalette>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int16_t kTextType = 26;
constexpr int kTextLineHeight = 12;
// Width allowed for one character when EndTextEdit fits a text's extent to what was typed.
constexpr int kTextCharWidth = 7;
constexpr std::size_t kTextLimit = 255;

// Holds a coordinate at the ends of the 16-bit range instead of letting it wrap: 40000 becomes
// 32767, not a negative number.
std::int16_t c16(long v)
{
    return static_cast<std::int16_t>(std::clamp<long>(v, -32768, 32767));
}

// Moves each side outward by `by`; a negative value shrinks the rectangle, as ScrollToShape does
// with -10.
SRect grown(SRect r, std::int16_t by)
{
    return SRect{c16(long(r.Left) - by), c16(long(r.Top) - by), c16(long(r.Right) + by), c16(long(r.Bottom) + by)};
}

// Rounds down to a multiple of `step`, also below 0.
std::int16_t floorTo(std::int16_t v, int step)
{
    // The remainder takes the sign of v, so values below 0 need the correction: for -5 and a step
    // of 12 it is -5, becomes 7, and the result is -12.
    int r = v % step;
    if (r < 0)
        r += step;
    return c16(long(v) - r);
}

} // namespace

// Lays the one shared line editor over the shape and fills it with the shape's text. The shape is
// noted even when there is no widget, so that EndTextEdit can still finish the edit. EndTextEdit
// is the counterpart that stores the text or removes the shape.
void TMultiView::BeginTextEdit(TDgmShape *shape, bool isNew)
{
    if (!shape || !MultiDoc)
        return;
    if (isNew)
        MultiDoc->SetDefaultColors(*shape);
    fEditedTextShape = shape;
    // Typing straight into the drawing cannot be undone step by step; the last command stays.
    if (App && App->fLastCommand)
        App->fLastCommand->fCanUndo = false;
    if (!fWidget)
        return;
    // Read before the editor takes the focus at the end of this method; EndTextEdit gives the
    // focus back to this widget.
    fFocusBeforeEdit = QApplication::focusWidget();
    QLineEdit *editor = fWidget->TextEditor();
    editor->setEnabled(true);
    QFont font(QStringLiteral("Courier New"));
    font.setPointSize(8);
    editor->setFont(font);
    QPalette palette = editor->palette();
    // The low byte is red, then green, then blue: 0x0000FF is pure red.
    const SystemColor c = shape->fColor;
    palette.setColor(QPalette::Text, QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
    editor->setPalette(palette);
    // The editor lies on the picture, so image pixels place it; the scroll area keeps it under
    // the shape as the picture scrolls.
    const QPoint at = DiagramToImage(SPoint{shape->fExtentRect.Left, shape->fExtentRect.Top});
    editor->move(at.x() + 2, at.y() - 4);
    const QRect extent = DiagramToImage(shape->fExtentRect);
    editor->resize(std::max(extent.width(), 60), editor->sizeHint().height());
    const auto *text = dynamic_cast<const TText *>(shape);
    editor->setText(platform::fromCp1252(text ? text->Text() : std::string()));
    editor->show();
    editor->raise();
    editor->setFocus(Qt::OtherFocusReason);
}

// Ends the open edit: typed text is stored and the extent fitted to it, while an empty text
// removes the shape. With openNextLine a new text is opened one line below. Without an open edit
// it returns at once, so callers need not ask first.
void TMultiView::EndTextEdit(bool openNextLine)
{
    if (!fEditedTextShape || !MultiDoc)
        return;
    TDgmShape *shape = fEditedTextShape;
    fEditedTextShape = nullptr; // the focus change below must not end the edit a second time
    std::string typed;
    if (fWidget)
        typed = platform::toCp1252(fWidget->TextEditor()->text());
    else if (const auto *text = dynamic_cast<const TText *>(shape))
        typed = text->Text();
    if (typed.size() > kTextLimit)
        typed.resize(kTextLimit);
    // Kept before the extent is fitted and perhaps moved into view, because the next line is
    // placed from where this one was opened, with the same width.
    const SRect oldExtent = shape->fExtentRect;
    const bool stored = !typed.empty();
    if (stored) {
        if (auto *text = dynamic_cast<TText *>(shape))
            text->SetText(typed);
        shape->fExtentRect.Bottom = c16(long(shape->fExtentRect.Top) + kTextLineHeight);
        // The extent is estimated from the length, not measured: 5 characters make it 35 wide. It
        // must be set before MoveShapeIntoView, which tests the extent, and the centre is worked
        // out after the move.
        shape->fExtentRect.Right = c16(long(shape->fExtentRect.Left) + kTextCharWidth * long(typed.size()));
        MoveShapeIntoView(*shape);
        shape->CalcCenter();
        // A text placed on a panel organizer belongs to the panel shown.
        DiagramEditRules *rules = MultiDoc->EditRules();
        (rules ? *rules : DefaultEditRules()).AssignParentOrganizer(*shape);
        MultiDoc->BumpChangeCount();
    } else {
        // A text shape of no text is never left behind.
        std::unique_ptr<TDgmShape> removed = MultiDoc->RemoveShape(shape);
        // RemoveShape hands the shape over, and it is destroyed here; the pointer is cleared so
        // that nothing below can use it.
        removed.reset();
        shape = nullptr;
    }
    if (fWidget) {
        QLineEdit *editor = fWidget->TextEditor();
        editor->hide();
        editor->setEnabled(false);
        editor->clear();
        if (fFocusBeforeEdit)
            fFocusBeforeEdit->setFocus(Qt::OtherFocusReason);
        else
            fWidget->setFocus(Qt::OtherFocusReason);
    }
    fFocusBeforeEdit = nullptr;

    TDgmShape *next = nullptr;
    if (openNextLine && stored && shape) {
        std::unique_ptr<TDgmShape> made = ChooseShape(kTextType);
        // Taken first, because AddShapeToDiagram is given the owning pointer itself and may empty
        // it.
        TDgmShape *raw = made.get();
        if (made && MultiDoc->AddShapeToDiagram(made, true)) {
            SRect r = oldExtent;
            r.Top = c16(long(r.Top) + kTextLineHeight);
            r.Bottom = c16(long(r.Bottom) + kTextLineHeight);
            raw->fExtentRect = r;
            raw->CalcCenter();
            next = raw;
        }
    }
    ForceRedraw();
    // Opened last: both edits use the same editor and fields, so the old edit has to be fully put
    // away first.
    if (next)
        BeginTextEdit(next, true);
}

void TMultiView::EditTextShapeAt(SPoint p)
{
    if (!MultiDoc || !CurrentDiagram())
        return;
    MultiDoc->BumpChangeCount();
    DeselectAll();
    TDgmShape *hit = nullptr;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    // The loop goes on after a hit, so the last shape in walk order that lies within 4 units of
    // the point counts. If that shape is not a text, a new text is made on top of it.
    while (EachDiagramShapeDo(*MultiDoc, walk, shape))
        if (PointInRect(grown(shape->fExtentRect, 4), p))
            hit = shape;
    if (hit && hit->Typ == kTextType) {
        // Gives the editor, which takes its width from the extent, room for more typing.
        // EndTextEdit fits the extent to the text again.
        hit->fExtentRect.Right = c16(long(hit->fExtentRect.Left) + 1000);
        BeginTextEdit(hit, false);
        return;
    }
    std::unique_ptr<TDgmShape> made = ChooseShape(kTextType);
    TDgmShape *raw = made.get();
    if (!made || !MultiDoc->AddShapeToDiagram(made, true))
        return;
    SRect r;
    // New texts start on a grid of 6 by 12, the line step EndTextEdit also uses: a click at X 20,
    // Y 30 puts the corner at 18, 24.
    r.Top = floorTo(p.Y, kTextLineHeight);
    r.Left = floorTo(p.X, 6);
    r.Right = c16(long(r.Left) + 1000);
    r.Bottom = c16(long(r.Top) + kTextLineHeight);
    raw->fExtentRect = r;
    raw->CalcCenter();
    BeginTextEdit(raw, true);
}

SRect TMultiView::GetVisibleRect() const
{
    QRect area(0, 0, fBackBuffer.width(), fBackBuffer.height());
    // A widget not on screen has no visible part of its own yet: the whole picture counts.
    if (fWidget && fWidget->isVisible()) {
        // The scroll area's viewport is what shows of the picture: the Table of Contents pane and
        // the scroll bars lie outside it and take nothing more away.
        QRect client(QPoint(0, 0), fWidget->viewport()->size());
        // Turns the viewport into picture coordinates: 800 pixels wide and scrolled by 200, it
        // covers 200 to 999. The intersection then drops what lies beyond the picture.
        client.translate(ScrollPosition());
        area = area.intersected(client);
    }
    return ImageToDiagram(area);
}

// Clips the rectangle's edges to the visible part, each axis by itself. An axis on which `size`
// does not fit is left alone, since clipping there would cut into the shape's own size.
void TMultiView::ConstrainToVisible(SRect &rect, SPoint size) const
{
    const SRect visible = GetVisibleRect();
    if (size.X < visible.Right - visible.Left) {
        rect.Right = std::min(rect.Right, visible.Right);
        rect.Left = std::max(rect.Left, visible.Left);
    }
    if (size.Y < visible.Bottom - visible.Top) {
        rect.Bottom = std::min(rect.Bottom, visible.Bottom);
        rect.Top = std::max(rect.Top, visible.Top);
    }
}

// Shifts a shape by the least distance that brings its overhanging edges to the border of the
// view. Types whose view rules keep them on their line are not moved.
void TMultiView::MoveShapeIntoView(TDgmShape &shape)
{
    if (const ShapeViewRules *rules = ShapeViewRulesOf(shape.Typ); rules && rules->keptOnItsLine)
        return;
    const SRect visible = GetVisibleRect();
    const SRect extent = shape.GetExtent();
    if (RectInsideRect(extent, visible))
        return;
    SPoint delta{0, 0};
    if (extent.Left < visible.Left)
        delta.X = c16(long(visible.Left) - extent.Left);
    // For a shape that sticks out on both sides this replaces the shift found for the left edge,
    // so the right edge is the one that ends at the border; the bottom wins over the top in the
    // same way.
    if (extent.Right > visible.Right)
        delta.X = c16(long(visible.Right) - extent.Right);
    if (extent.Top < visible.Top)
        delta.Y = c16(long(visible.Top) - extent.Top);
    if (extent.Bottom > visible.Bottom)
        delta.Y = c16(long(visible.Bottom) - extent.Bottom);
    if (delta.X != 0 || delta.Y != 0)
        shape.Move(delta);
}

void TMultiView::ScrollToShape(TDgmShape *shape)
{
    if (!shape) {
        LastError = 2589;
        ShowLastInfo();
        return;
    }
    // The view is shrunk by 10 on each side, so a shape whose position lies close to the border is
    // scrolled to as well.
    const SRect inner = grown(GetVisibleRect(), -10);
    if (PointInRect(inner, shape->fPos))
        return;
    const QPoint to = DiagramToImage(SPoint{shape->fExtentRect.Left, shape->fExtentRect.Top});
    SetScrollPosition(to);
}

// Handles the press and release of the drawn-line tool. True means that a line is being drawn or a
// new one begins with this press; false means a release, no document, or a press that put a bend
// into an existing line.
bool TMultiView::ClickOnPolygon(SPoint p, bool mouseUp)
{
    if (!MultiDoc)
        return false;
    if (mouseUp) {
        if (LineInProgress)
            MultiDoc->FinishLineDrawing();
        return false;
    }
    if (LineInProgress)
        return true;
    TLine *hit = nullptr;
    if (CurrentDiagram()) {
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(*MultiDoc, walk, shape))
            if (shape->Typ == kDrawnLineTool)
                if (auto *line = dynamic_cast<TLine *>(shape); line && line->PtOnLine(p))
                    hit = line;
    }
    // InsertLineBend is asked only when a line was hit. If it declines, the press starts a new
    // line just as on empty ground.
    if (!hit || !InsertLineBend(p, *hit)) {
        fSketchShape = ChooseShape(kDrawnLineTool);
        return true;
    }
    // A bend was put in: when it is at the click, the user goes on to drag that vertex.
    const std::vector<SPoint> points = hit->Points();
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (std::abs(points[i].X - p.X) <= 4 && std::abs(points[i].Y - p.Y) <= 4) {
            // The vertex is stored counting from 1, so the point at index 2 is kept as 3.
            fBendVertex = static_cast<std::int16_t>(i + 1);
            fBendLine = hit;
            break;
        }
    }
    return false;
}
