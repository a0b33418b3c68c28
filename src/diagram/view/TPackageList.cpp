/*
 * Keeps a side pane that lists a document's diagrams as an indented tree, with the shapes of
 * opened diagrams beneath them, and turns clicks into a change of diagram or selection. Rebuild
 * only marks the rows stale; EnsureRows later builds them and draws them into an image held in
 * memory. The shapes of an open row are gathered when it is first drawn, and drawing also counts
 * the lines. Clicks and searches rely on those counts, so they call EnsureRows first. Only a band
 * around the visible part is painted, and EnsureDrawn moves it on as the pane scrolls.
 */
#include "diagram/view/TPackageList.h"

#include "diagram/view/DiagramCommandNumbers.h"
#include "app/core/AppGlobals.h"
#include "app/core/MenuEnabling.h"
#include "app/core/TApp.h"
#include "app/options/AppOptions.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/view/ShapeViewRules.h"
#include "diagram/view/TMultiView.h"
#include "runtime/text/CharClasses.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/TextDrawing.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/nodes/TNode.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <functional>
#include <unordered_map>

namespace {

constexpr std::size_t kRowNameLength = 100;
constexpr std::size_t kObjectNameLength = 200;
constexpr std::size_t kFormattedNumberWidth = 18;
constexpr int kIconSize = 15;
constexpr int kIconCount = 32;
constexpr int kTop = 5;
constexpr int kTextLeft = 30;
constexpr int kObjectTextLeft = 50;
// Each level below a top diagram moves its row this far right, up to a depth that still leaves
// room for the title.
constexpr int kLevelIndent = 12;
constexpr int kMaxContentsDepth = 8;
constexpr int kImageStartHeight = 1500;
constexpr int kImageGrowth = 1000;

// Names are compared in this form throughout the pane: for sorting, for finding duplicates, for
// matching titles and for remembering which rows were open.
std::string lowered(const std::string &text)
{
    std::string out = text;
    for (char &c : out)
        c = static_cast<char>(LowerCaseByte(static_cast<unsigned char>(c)));
    return out;
}

// The strip of 15 by 15 icons the pane draws: 1 closed and 2 open markers, then one small
// picture per family of shapes. Drawn once.
const QImage &iconStrip()
{
    static const QImage strip = [] {
        QImage image(kIconSize * kIconCount, kIconSize, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setPen(Qt::black);
        for (int n = 1; n <= kIconCount; ++n) {
            // Icon n begins at (n - 1) * 15, so icon 14 begins at 195; drawRows cuts it out with
            // the same sum.
            const int x = (n - 1) * kIconSize;
            const QRect box(x + 2, 2, 10, 10);
            switch (n) {
            case 1: // closed: a box with a plus
                p.drawRect(box);
                p.drawLine(x + 4, 7, x + 10, 7);
                p.drawLine(x + 7, 4, x + 7, 10);
                break;
            case 2: // open: a box with a minus
                p.drawRect(box);
                p.drawLine(x + 4, 7, x + 10, 7);
                break;
            case 3:
            case 28: // texts
                p.drawLine(x + 3, 4, x + 11, 4);
                p.drawLine(x + 7, 4, x + 7, 12);
                break;
            case 7:
            case 17:
            case 20:
            case 22: // round things: processes, tasks, objects
                p.setBrush(QColor(255, 255, 200));
                p.drawEllipse(box);
                p.setBrush(Qt::NoBrush);
                break;
            case 14: // relation: a diamond
                p.drawLine(x + 7, 2, x + 12, 7);
                p.drawLine(x + 12, 7, x + 7, 12);
                p.drawLine(x + 7, 12, x + 2, 7);
                p.drawLine(x + 2, 7, x + 7, 2);
                break;
            case 15:
            case 16:
            case 11:
            case 12: // connections
                p.drawLine(x + 2, 12, x + 12, 2);
                p.drawLine(x + 12, 2, x + 8, 3);
                break;
            case 8:
            case 10: // stores
                p.drawLine(x + 2, 4, x + 12, 4);
                p.drawLine(x + 2, 10, x + 12, 10);
                break;
            case 5: // a page: a folded sheet
                p.drawRect(QRect(x + 3, 2, 8, 10));
                p.drawLine(x + 8, 2, x + 11, 5);
                break;
            default:
                p.setBrush(QColor(200, 220, 255));
                p.drawRect(box);
                p.setBrush(Qt::NoBrush);
                break;
            }
        }
        return image;
    }();
    return strip;
}

// Makes a diagram current for a walk over its shapes and puts everything back afterwards: the
// current diagram, the pending command, and the view's cut (which only concerns the diagram it
// was made on).
class WalkDiagramScope {
public:
    // The old values are read before anything is changed, so that the destructor can put back
    // exactly what was there.
    WalkDiagramScope(TMultiDoc &document, std::int16_t diagram) : fDocument(document)
    {
        fLevel = document.CurrentLevel;
        fPending = document.PendingCommand;
        fView = MultiViewOf(document);
        fCut = fView && fView->fCutInEffect;
        // On the diagram that is already current, the pending command and the cut still apply, and
        // the walk must see their effect. They are set aside only for another diagram.
        if (diagram != fLevel) {
            document.PendingCommand = nullptr;
            if (fView)
                fView->fCutInEffect = false;
        }
        document.CurrentLevel = diagram;
    }
    // Runs on every way out of the enclosing block, so a walk that ends early still leaves the
    // document on its own diagram.
    ~WalkDiagramScope()
    {
        fDocument.CurrentLevel = fLevel;
        fDocument.PendingCommand = fPending;
        if (fView)
            fView->fCutInEffect = fCut;
    }
    // A copy would put the saved state back a second time, perhaps over later changes.
    WalkDiagramScope(const WalkDiagramScope &) = delete;
    WalkDiagramScope &operator=(const WalkDiagramScope &) = delete;

private:
    TMultiDoc &fDocument;
    std::int16_t fLevel = 0;
    PendingShapeCommand *fPending = nullptr;
    TMultiView *fView = nullptr;
    bool fCut = false;
};

// The type's view rules decide which of its two names a shape is listed by. The cut to 200 bytes
// also bounds the keys that makeObjects compares.
std::string objectName(const TDgmShape &shape)
{
    const ShapeViewRules *rules = ShapeViewRulesOf(shape.Typ);
    std::string name = rules && rules->listedByEntryName ? shape.EntryName() : shape.DisplayName();
    if (name.size() > kObjectNameLength)
        name.resize(kObjectNameLength);
    return name;
}

// Takes off the mark that makeObjects puts on a name shared by several shapes. It has to go before
// the name is shown or looked up.
std::string withoutTilde(std::string name)
{
    if (!name.empty() && name.back() == '~')
        name.pop_back();
    return name;
}

// The list may hold either kind of name, so a name unknown as a display name is tried as an entry
// name.
TDgmShape *findNamedShape(TMultiDoc &document, const std::string &name)
{
    if (TDgmShape *shape = document.FindShapeByDisplayName(name))
        return shape;
    return document.FindShapeByEntryName(name);
}

} // namespace

// Makes the number that stands before a title. With `format` it is filled with dots to 18
// characters, so one of 5 gets 13 dots and an empty one 18, and the titles line up. Otherwise two
// spaces follow, and an empty number adds nothing.
std::string ContentsNumberText(const std::string &diagramNumber, bool format)
{
    std::string text = PadOutlineNumber(diagramNumber);
    if (format) {
        if (text.size() < kFormattedNumberWidth)
            text.append(kFormattedNumberWidth - text.size(), '.');
    } else if (!text.empty()) {
        text += "  ";
    }
    return text;
}

int ContentsIconOfType(std::int16_t type)
{
    const ShapeViewRules *rules = ShapeViewRulesOf(type);
    // 0 stands for no icon; drawIcon skips it.
    return rules ? rules->contentsIcon : 0;
}

bool ListedInContents(std::int16_t type)
{
    const ShapeViewRules *rules = ShapeViewRulesOf(type);
    // The rule holds a pointer to a member of the options, so the user's setting is read afresh at
    // each call. A null pointer means the type is not listed whatever the options say.
    return rules && rules->listedInContents && Options().*(rules->listedInContents);
}

// Ties the pane to a document and starts it with no rows and no selected line. A null document is
// accepted: the pane then counts as hidden and ArrangePane does nothing.
void TPackageList::IPackageList(TMultiDoc *document)
{
    fDocument = document;
    fRows.clear();
    fStale = true;
    SelectedLine = 0;
    LineCount = 0;
    ShowMessage = false;
    ArrangePane();
}

bool TPackageList::shown() const
{
    return fDocument && fDocument->ShowPackageList;
}

// Works out the pane's widths from whether it is shown, tells the owner, and has the rows rebuilt.
// A pane that is shown is at least 100 wide, and its scroll box is 25 narrower, so the least is
// 75.
void TPackageList::ArrangePane()
{
    if (!fDocument)
        return;
    if (shown()) {
        fGeometry.PaletteWidth = std::max(100, fGeometry.PaletteWidth);
        fGeometry.ScrollBoxWidth = fGeometry.PaletteWidth - 25;
        fGeometry.ImageWidth = kPaneImageWidth;
    } else {
        fGeometry.ImageWidth = 0;
        fGeometry.PaletteWidth = kHiddenPaletteWidth;
        fGeometry.ScrollBoxWidth = 0;
    }
    if (fDocument->fView)
        EnableCheckCommand(kTableOfContentsCommand, true, shown());
    fGeometry.VisibleHeight = fGeometry.PaletteHeight;
    if (GeometryChanged)
        GeometryChanged();
    // The width is stored with the document, so a new one, also from hiding or showing the pane,
    // counts as a change. The early return keeps the rebuild from being asked for twice.
    if (fDocument->fDocInfo.ContentsWidth != fGeometry.PaletteWidth) {
        fDocument->fDocInfo.ContentsWidth = static_cast<std::int16_t>(fGeometry.PaletteWidth);
        fDocument->BumpChangeCount(); // rebuilds through the document
        return;
    }
    Rebuild();
}

// Does no work itself: several changes in a row cost one rebuild, done when the rows are next
// needed.
void TPackageList::Rebuild()
{
    fStale = true;
    if (RepaintWanted)
        RepaintWanted();
}

void TPackageList::EnsureRows()
{
    if (!fStale)
        return;
    // Cleared before the building starts, because Draw calls back here while the flag is set and
    // the two would call each other without end.
    fStale = false;
    buildRows();
    Draw();
}

// The reference shows the rows as they are now; a later rebuild replaces them, so it should not be
// held across calls that change the document.
const std::vector<PackageRow> &TPackageList::Rows()
{
    EnsureRows();
    return fRows;
}

void TPackageList::Clear()
{
    fRows.clear();
}

// Builds one row for each used diagram, sorts them by name and then arranges them as a tree. Rows
// that were open stay open, recognised by name because the row objects are made anew; a diagram
// whose name changed comes back closed.
void TPackageList::buildRows()
{
    if (!shown())
        return;
    std::vector<std::string> openNames;
    for (const PackageRow &row : fRows)
        if (row.Open)
            openNames.push_back(lowered(row.Name));
    // The binary search below needs the names in order.
    std::sort(openNames.begin(), openNames.end());
    Clear();
    const bool byNumber = fDocument->SortContentsByDiagramNumber;
    const bool format = fDocument->FormatContents;
    std::vector<std::string> keys;
    for (std::int16_t d = 1; d <= kMaxDiagrams; ++d) {
        const DgmRec *record = fDocument->UsedDiagram(d);
        if (!record)
            continue;
        PackageRow row;
        row.Diagram = d;
        row.Name = byNumber ? ContentsNumberText(record->DiagramNumber, format) + record->DiagramTitle
                            : record->DiagramTitle;
        // Cut before the key is made: the open names come from rows that were already cut, and a
        // longer key would not match them.
        if (row.Name.size() > kRowNameLength)
            row.Name.resize(kRowNameLength);
        std::string key = lowered(row.Name);
        row.Open = std::binary_search(openNames.begin(), openNames.end(), key);
        fRows.push_back(std::move(row));
        // keys[i] belongs to fRows[i]. From here on only the indices in `order` are sorted, so the
        // two stay in step.
        keys.push_back(std::move(key));
    }
    // Sorted once by name; rows of equal names keep their record order.
    std::vector<std::size_t> order(fRows.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    // Each diagram stands under its parent, the diagrams of one parent by name: a child diagram
    // listed among the top diagrams would hide the model's levels. A diagram whose parent is gone
    // (or that is its own ancestor) counts as a top diagram.
    std::vector<std::int16_t> parentRow(fRows.size(), -1);
    for (std::size_t i = 0; i < fRows.size(); ++i) {
        const DgmRec *record = fDocument->UsedDiagram(fRows[i].Diagram);
        const std::int16_t parent = record ? record->ParentDiagramID : 0;
        // A diagram that names itself as its parent fails the j != i test, keeps -1 and so becomes
        // a top diagram.
        for (std::size_t j = 0; j < fRows.size(); ++j)
            if (j != i && parent != 0 && fRows[j].Diagram == parent)
                parentRow[i] = static_cast<std::int16_t>(j);
    }
    std::vector<PackageRow> sorted;
    sorted.reserve(fRows.size());
    std::vector<bool> placed(fRows.size(), false);
    const std::function<void(std::size_t, std::int16_t)> place = [&](std::size_t i, std::int16_t depth) {
        // Marked before its children are visited, so diagrams that name each other as parents
        // cannot send the recursion round for ever.
        placed[i] = true;
        fRows[i].Depth = depth;
        sorted.push_back(fRows[i]);
        // Going through `order` gives the children of one parent their sorted order. The depth
        // stops at 8, so the indent grows to 96 pixels at most and deeper levels share it.
        for (std::size_t k : order)
            if (!placed[k] && parentRow[k] == static_cast<std::int16_t>(i))
                place(k, static_cast<std::int16_t>(std::min<int>(depth + 1, kMaxContentsDepth)));
    };
    for (std::size_t i : order)
        if (!placed[i] && parentRow[i] < 0)
            place(i, 0);
    // If A and B name each other as parent, neither was placed above. A, the first by name, now
    // goes in at depth 0 and B beneath it at depth 1.
    for (std::size_t i : order) // rings of diagrams that are each other's parents
        if (!placed[i])
            place(i, 0);
    // Replaced only now, since parentRow, placed and order all hold indices into the old sequence.
    fRows = std::move(sorted);
}

// Gathers the names and types of the shapes listed under a row, each name once and sorted without
// regard to case. Objects and ObjectTypes run in parallel and must keep the same length.
void TPackageList::makeObjects(PackageRow &row)
{
    // Set first, so that a diagram that is gone or has nothing to list is not gathered again at
    // each drawing.
    row.HasObjects = true;
    row.Objects.clear();
    row.ObjectTypes.clear();
    if (!fDocument->UsedDiagram(row.Diagram))
        return;
    // The shape walk and the search by name further down both work while this diagram is current,
    // so the scope lasts to the end of the method.
    WalkDiagramScope scope(*fDocument, row.Diagram);
    std::unordered_map<std::string, std::size_t> seen;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(*fDocument, walk, shape)) {
        const std::string name = objectName(*shape);
        if (name.empty() || !ListedInContents(shape->Typ))
            continue;
        const std::string key = lowered(name);
        if (auto it = seen.find(key); it != seen.end()) {
            // Of several shapes with one name the first keeps the line and gets a single tilde:
            // three named Order show up as one entry, Order~. A name of full length gives up its
            // last byte to make room for the mark.
            std::string &first = row.Objects[it->second];
            if (first.empty() || first.back() != '~') {
                first.resize(std::min<std::size_t>(first.size(), kObjectNameLength - 1));
                first += '~';
            }
            continue;
        }
        // The size before the push is the index the new name will get.
        seen.emplace(key, row.Objects.size());
        row.Objects.push_back(name);
        // A place holder that keeps the two lists equally long; the real type is looked up once
        // the names are sorted.
        row.ObjectTypes.push_back(0);
    }
    // Sorted ignoring case; each name then takes the type of the shape a click would find.
    std::vector<std::size_t> order(row.Objects.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::vector<std::string> keys;
    keys.reserve(row.Objects.size());
    for (const std::string &name : row.Objects)
        keys.push_back(lowered(name));
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    std::vector<std::string> names;
    names.reserve(order.size());
    for (std::size_t i : order)
        names.push_back(std::move(row.Objects[i]));
    row.Objects = std::move(names);
    for (std::size_t i = 0; i < row.Objects.size(); ++i) {
        const TDgmShape *found = findNamedShape(*fDocument, withoutTilde(row.Objects[i]));
        row.ObjectTypes[i] = found ? found->Typ : 0;
    }
}

// Brings the pane's image up to date, with either a message or the rows. A hidden pane draws
// nothing.
void TPackageList::Draw()
{
    if (!shown())
        return;
    if (fStale) {
        // Building the rows draws them.
        EnsureRows();
        return;
    }
    const int width = std::max(1, fGeometry.ImageWidth);
    if (fImage.isNull() || fImage.width() != width) {
        // A new width needs a new image, but the height already reached is kept, so a long list
        // does not have to grow again.
        fImage = QImage(width, std::max(kImageStartHeight, fImage.height()), QImage::Format_RGB32);
        fGeometry.ImageHeight = fImage.height();
        fImage.fill(Qt::white);
    }
    if (ShowMessage || fBrowseState) {
        fImage.fill(Qt::white);
        QRect area(10, 10, std::max(0, fGeometry.PaletteWidth - 40), std::max(0, fGeometry.ImageWidth - 10));
        QPainter p(&fImage);
        QFont font(QStringLiteral("Times New Roman"), 8);
        if (fBrowseState) {
            // The pane's title in browse mode, then the note the widgets set.
            QFont title = font;
            title.setBold(true);
            p.setFont(title);
            p.drawText(area, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Browse Mode"));
            area.setTop(area.top() + 2 * kLineHeight);
            // The note wraps inside what the scroll box shows beside its scroll bar.
            area.setWidth(std::max(0, fGeometry.ScrollBoxWidth - 35));
        }
        p.setFont(font);
        // Browse mode comes before a message when both are set.
        const std::string &text = fBrowseState ? fBrowseNote : MessageText;
        p.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                   QString::fromLatin1(text.data(), static_cast<int>(text.size())));
    } else {
        chooseBand(fGeometry.ScrollY, fGeometry.ScrollY + std::max(fGeometry.VisibleHeight, 1));
        drawRows();
        // The number of lines is known only after drawRows has counted them, so the height is
        // checked afterwards. A new image starts out white, hence the second drawing. It grows by
        // at least 1000 pixels, so a few more lines do not each need another one.
        if (fImage.height() < LineCount * kLineHeight) {
            const int height = std::max(fImage.height() + kImageGrowth, LineCount * kLineHeight);
            fImage = QImage(width, height, QImage::Format_RGB32);
            fGeometry.ImageHeight = height;
            fImage.fill(Qt::white);
            if (GeometryChanged)
                GeometryChanged();
            chooseBand(fGeometry.ScrollY, fGeometry.ScrollY + std::max(fGeometry.VisibleHeight, 1));
            drawRows();
        }
    }
    if (ImageChanged)
        ImageChanged();
}

// Goes through every row and listed shape to count the lines and advance y, but paints only those
// that touch the band. The walk may not stop at the band's end, because LineCount must cover the
// whole list for clicks and for the image height.
void TPackageList::drawRows()
{
    // Numbers filled up with dots line up only in a font of fixed pitch.
    const bool fixed = fDocument->SortContentsByDiagramNumber && fDocument->FormatContents;
    const QPalette palette = QGuiApplication::palette();
    const SystemColor highlight = fromQColor(palette.color(QPalette::Highlight));
    const SystemColor highlightText = fromQColor(palette.color(QPalette::HighlightedText));
    const int textWidth = fGeometry.ScrollBoxWidth - 50;
    const int objectWidth = fGeometry.ScrollBoxWidth - 70;
    int y = kTop;
    LineCount = 0;
    // Only the band around what shows is drawn; the rest of the image is drawn when it shows.
    // One canvas for the whole pane: starting a painter per line costs more than the text.
    Canvas canvas(&fImage);
    canvas.whiten(QRect(0, fBandTop, fImage.width(), fBandBottom - fBandTop));
    canvas.Font.Name = fixed ? "Courier New" : "Times New Roman";
    canvas.Font.Size = 8;
    canvas.Brush.Style = BrushStyle::Clear;
    const QImage &icons = iconStrip();
    auto drawIcon = [&](int icon, int x) {
        if (icon >= 1 && icon <= kIconCount && y + kLineHeight > fBandTop && y < fBandBottom)
            canvas.drawImage(QRect(x, y, kIconSize, kIconSize),
                             icons.copy((icon - 1) * kIconSize, 0, kIconSize, kIconSize));
    };
    auto inBand = [&] { return y + kLineHeight > fBandTop && y < fBandBottom; };
    auto drawLine = [&](int left, const std::string &text, int width) {
        if (!inBand())
            return;
        canvas.Font.Color = 0;
        // LineCount is the number of the line being drawn, so it has to be raised before each
        // call.
        if (SelectedLine == LineCount) {
            canvas.Brush.Color = highlight;
            canvas.Brush.Style = BrushStyle::Solid;
            canvas.fillRect(QRect(left, y, fImage.width() - left, kLineHeight));
            canvas.Brush.Style = BrushStyle::Clear;
            canvas.Font.Color = highlightText;
        }
        canvas.textOut(left, y, FitTextWithEllipsis(canvas, text, std::max(0, width)));
    };
    for (PackageRow &row : fRows) {
        ++LineCount;
        const int indent = kLevelIndent * row.Depth;
        drawLine(kTextLeft + indent, row.Name, textWidth - indent);
        drawIcon(row.Open ? 2 : 1, 10 + indent);
        y += kLineHeight;
        if (!row.Open)
            continue;
        // Shapes are gathered when an open row is first drawn, so a diagram that stays closed
        // costs no walk.
        if (!row.HasObjects) {
            canvas.end();
            makeObjects(row);
        }
        for (std::size_t i = 0; i < row.Objects.size(); ++i) {
            ++LineCount;
            drawLine(kObjectTextLeft + indent, withoutTilde(row.Objects[i]), objectWidth - indent);
            drawIcon(ContentsIconOfType(row.ObjectTypes[i]), kTextLeft + indent);
            y += kLineHeight;
        }
    }
    canvas.end();
}

// Sets the stretch of the image to paint. For a view from 1000 to 1300 the margin is 400, the
// least allowed, and the band runs from 600 to 1700.
void TPackageList::chooseBand(int top, int bottom)
{
    // A screenful above and below, so that scrolling a little draws nothing.
    const int screen = std::max(bottom - top, 400);
    fBandTop = std::max(0, top - screen);
    fBandBottom = bottom + screen;
}

// Called with the stretch about to be shown; it paints only when that leaves the band. A message
// or the browse note is drawn whole by Draw and needs no band.
void TPackageList::EnsureDrawn(int top, int bottom)
{
    EnsureRows();
    if (!shown() || ShowMessage || fBrowseState || (top >= fBandTop && bottom <= fBandBottom))
        return;
    chooseBand(top, bottom);
    drawRows();
    if (ImageChanged)
        ImageChanged();
}

void TPackageList::LineToRow(int &row, int &objectIndex)
{
    EnsureRows();
    row = 1;
    objectIndex = 0;
    int line = 1;
    const int count = static_cast<int>(fRows.size());
    while (line < SelectedLine && row <= count) {
        const PackageRow &r = fRows[static_cast<std::size_t>(row - 1)];
        if (r.Open) {
            const int b = static_cast<int>(r.Objects.size());
            if (line + b < SelectedLine) {
                line += b;
            } else {
                objectIndex = SelectedLine - line;
                line = SelectedLine;
            }
        }
        // Moves on to the next row only while no shape has been hit; otherwise `row` has to stay
        // on the diagram that holds the shape.
        if (objectIndex == 0) {
            ++row;
            ++line;
        }
    }
}

// Acts on a click in the list: a shape's line goes to that shape, a diagram's title makes the
// diagram current, and the marker to the left of the title opens or closes the row.
void TPackageList::ClickAt(int x, int y)
{
    // In browse mode the pane shows the browse note and has no lines to choose.
    if (!fDocument || fBrowseState)
        return;
    if (App)
        App->CommitLastCommand();
    EnsureRows();
    // Lines count from 1. A click below the list takes the last line, and an empty list gives 0,
    // which the next test catches.
    SelectedLine = static_cast<std::int16_t>(std::min<std::int32_t>((y - kTop) / kLineHeight + 1, LineCount));
    if (SelectedLine < 1) {
        Draw();
        return;
    }
    int rowNumber = 0;
    int objectIndex = 0;
    LineToRow(rowNumber, objectIndex);
    if (rowNumber < 1 || rowNumber > static_cast<int>(fRows.size())) {
        Draw();
        return;
    }
    PackageRow &row = fRows[static_cast<std::size_t>(rowNumber - 1)];
    if (objectIndex > 0 && objectIndex <= static_cast<int>(row.Objects.size())) {
        // Name and diagram are copied, because changing the diagram may rebuild the rows and leave
        // `row` pointing at one that no longer exists.
        const std::string name = withoutTilde(row.Objects[static_cast<std::size_t>(objectIndex - 1)]);
        const std::int16_t diagram = row.Diagram;
        fDocument->SetCurrentLevel(diagram);
        EnsureRows(); // the change of diagram may have marked the rows stale
        if (TDgmShape *shape = findNamedShape(*fDocument, name)) {
            auto *node = dynamic_cast<TExplodeNode *>(shape);
            if (shape->Typ == 15 && node && fDocument->UsedDiagram(node->fChildDgm)) {
                // A node that has a child diagram leads there instead of being selected.
                ShowDiagramByName(fDocument->UsedDiagram(node->fChildDgm)->DiagramTitle);
            } else if (TMultiView *view = MultiViewOf(*fDocument)) {
                view->ScrollToShape(shape);
                view->DeselectAll();
                view->SelectShape(*shape, true);
                fDocument->UpdateSelectionState();
                view->SetHighlight(hlOff, hlOn);
                view->ForceRedraw();
            } else {
                // Without a view there is nothing to scroll or highlight, so only the selection
                // itself is set.
                shape->fIsSelected = true;
                fDocument->UpdateSelectionState();
            }
        }
    } else if (objectIndex == 0 && x >= kTextLeft + kLevelIndent * row.Depth) {
        // The title begins further right at each level, at 30 + 12 * 2 = 54 for depth 2, and
        // clicks from there on land here.
        fDocument->SetCurrentLevel(row.Diagram);
    } else if (objectIndex == 0) {
        row.Open = !row.Open;
        // A copy again, since the call below may replace the rows.
        const std::string title = fDocument->UsedDiagram(row.Diagram)
                                      ? fDocument->UsedDiagram(row.Diagram)->DiagramTitle
                                      : std::string();
        ShowDiagramByName(title);
    }
    EnsureRows();
    Draw();
}

void TPackageList::ShowCurrentDiagram()
{
    if (!fDocument)
        return;
    if (const DgmRec *record = fDocument->UsedDiagram(fDocument->CurrentLevel))
        ShowDiagramByName(record->DiagramTitle);
    Draw();
}

// Finds the diagram with this title, selects its line, scrolls there if needed and makes the
// diagram current. The search counts lines the way drawRows does, with SelectedLine as the
// counter, so that it holds the right line when the title is found.
void TPackageList::ShowDiagramByName(const std::string &title)
{
    if (!shown())
        return;
    EnsureRows();
    SelectedLine = 1;
    for (const PackageRow &row : fRows) {
        if (row.Diagram == 0)
            break;
        const DgmRec *record = fDocument->UsedDiagram(row.Diagram);
        // The title is compared, not the row's name, which may begin with the diagram number and
        // may have been cut.
        if (record && lowered(record->DiagramTitle) == lowered(title)) {
            const int firstVisible = fGeometry.ScrollY / kLineHeight + 1;
            const int visibleLines = fGeometry.VisibleHeight / kLineHeight;
            if (SelectedLine < firstVisible || SelectedLine > firstVisible + visibleLines) {
                // Puts the line at the top of the view, but only when it lay outside, so a line
                // already showing does not jump.
                fGeometry.ScrollY = (SelectedLine - 1) * kLineHeight;
                if (GeometryChanged)
                    GeometryChanged();
            }
            std::int16_t diagram = 0;
            std::int16_t table = 0;
            fDocument->FindDiagramOrTableByName(title, diagram, table);
            if (diagram != 0 && diagram != fDocument->CurrentLevel)
                fDocument->SetCurrentLevel(diagram);
            // Leaving here also matters because the change of diagram may replace the rows this
            // loop runs over.
            return;
        }
        // An open row takes up one line for itself and one for each shape; a closed one counts as
        // a single line even if its shapes were gathered before.
        SelectedLine = static_cast<std::int16_t>(SelectedLine + 1
                                                 + (row.Open ? static_cast<int>(row.Objects.size()) : 0));
    }
}

// Switches between the list and the browse note. The note is cleared both ways, so one from an
// earlier browse does not come back.
void TPackageList::SetBrowseState(bool on)
{
    fBrowseState = on;
    fBrowseNote.clear();
    Rebuild();
    Draw();
}

void TPackageList::SetBrowseNote(const std::string &note)
{
    // The same note again would only cost a redraw, and outside browse mode there is no place to
    // show one.
    if (!fBrowseState || note == fBrowseNote)
        return;
    fBrowseNote = note;
    Draw();
}
