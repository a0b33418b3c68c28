#pragma once

#include <QImage>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TMultiDoc;

// One row of the Table of Contents: a diagram and, while open, the named objects on it.
struct PackageRow {
    std::string Name;         // the formatted number and the title, at most 100 characters
    std::int16_t Diagram = 0; // record number; 0 for a row not in use
    std::int16_t Depth = 0;   // how far below a top diagram: the row is indented by it
    bool Open = false;
    bool HasObjects = false;               // the object list was made (only for rows drawn open)
    std::vector<std::string> Objects;      // names; a name seen twice ends in "~"
    std::vector<std::int16_t> ObjectTypes; // the type of the shape each name stands for (0 none)
};

// The sizes of the pane's controls in pixels. The pane decides them; the window shows them. A
// document without a window keeps them too, so the pane's rules work the same in tests.
struct PackagePaneGeometry {
    int PaletteWidth = 24;
    int PaletteHeight = 0;
    int ScrollBoxWidth = 0;
    int ImageWidth = 0;
    int ImageHeight = 0;
    int ScrollY = 0;       // the scroll box's vertical position
    int VisibleHeight = 0; // the scroll box's visible height
};

// The Table of Contents pane of a diagram window: one row per used diagram, sorted by name (or
// by padded number), each opening to the named objects of its diagram with type icons. It draws
// itself into an image (16 pixels a line) that the window shows in a scroll box.
//
// A counted change of the document calls Rebuild(), which only marks the rows stale: they are
// built again (keeping open rows by name) before the next drawing, click or query. So a burst of
// changes costs one rebuild, and a change with the pane hidden costs nothing.
class TPackageList {
public:
    TPackageList() = default;
    TPackageList(const TPackageList &) = delete;
    TPackageList &operator=(const TPackageList &) = delete;

    // Takes the document, empties the rows and arranges the pane.
    void IPackageList(TMultiDoc *document);

    // Shows or hides the pane by the document's ShowPackageList; stores a changed palette width
    // in the document's ContentsWidth.
    void ArrangePane();
    // Marks the rows stale (counted changes, arranging).
    void Rebuild();
    // Builds the rows now when they are stale.
    void EnsureRows();
    void Clear();
    // Draws the rows (or MessageText) into the image: the rows around the visible part.
    void Draw();
    // Draws the rows of image lines top to bottom when they were not drawn yet (a paint of a
    // part scrolled into view).
    void EnsureDrawn(int top, int bottom);
    // A mouse press at (x, y) in the image.
    void ClickAt(int x, int y);
    void ShowCurrentDiagram();
    void ShowDiagramByName(const std::string &title);
    // The row (from 1) and object (from 1; 0 for the row itself) of SelectedLine.
    void LineToRow(int &row, int &objectIndex);

    // The rows in display order (built when stale).
    const std::vector<PackageRow> &Rows();
    int RowCount() { return static_cast<int>(Rows().size()); }
    const QImage &Image() const { return fImage; }
    PackagePaneGeometry &Geometry() { return fGeometry; }
    TMultiDoc *Document() const { return fDocument; }

    // The window shows what changed: the geometry after ArrangePane, the image after Draw.
    std::function<void()> GeometryChanged;
    std::function<void()> ImageChanged;
    // A stale list asks for a repaint; the window's paint calls EnsureRows and Draw.
    std::function<void()> RepaintWanted;

    std::int16_t SelectedLine = 0;
    std::int32_t LineCount = 0;
    std::string MessageText;
    bool ShowMessage = false;

    // Browse mode of screen models: the pane shows the title "Browse Mode" and the browse note, the
    // one text that the clicked widgets set, instead of the rows.
    void SetBrowseState(bool on);
    bool BrowseState() const { return fBrowseState; }
    void SetBrowseNote(const std::string &note);
    const std::string &BrowseNote() const { return fBrowseNote; }

    static constexpr int kLineHeight = 16;
    static constexpr int kPaneImageWidth = 376;
    static constexpr int kHiddenPaletteWidth = 24;

private:
    void buildRows();
    void makeObjects(PackageRow &row);
    bool shown() const;
    void drawRows();
    void chooseBand(int top, int bottom);

    TMultiDoc *fDocument = nullptr;
    std::vector<PackageRow> fRows;
    bool fStale = true;
    bool fBrowseState = false;
    std::string fBrowseNote;
    PackagePaneGeometry fGeometry;
    QImage fImage;
    int fBandTop = 0;
    int fBandBottom = 0;
};

// The number text of a diagram as the pane sorts it: single-digit parts padded ("1.2" gives
// "01.02"), then with `format` dots up to 18 characters, else two blanks after a number.
std::string ContentsNumberText(const std::string &diagramNumber, bool format);
// The type icon (1 to 32) the pane draws for a shape type; 0 for none.
int ContentsIconOfType(std::int16_t type);
// Whether the options list shapes of this type in the pane.
bool ListedInContents(std::int16_t type);
