#pragma once

#include "app/core/TView.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <string>

class QKeyEvent;
class QPainter;
class QScrollBar;
class TDictDoc;
class TDictView;
struct TDDEntry;

// The list image of a dictionary window: the painted rows on the left and the entry list's scroll
// bar on its right. The view draws and hit-tests it. The list keys reach the view whether the
// image or its scroll bar (where a press in the window leaves the focus) has the focus.
class DictListImage : public QWidget {
public:
    explicit DictListImage(QWidget *parent = nullptr);
    ~DictListImage() override;

    void SetView(TDictView *view) { fView = view; }
    QScrollBar *ScrollBar() const { return fScrollBar; }
    // The rows' area (the widget without its scroll bar).
    int ListWidth() const;
    int ListHeight() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // True when the view took the key as a list key.
    bool listKey(const QKeyEvent &event);

    TDictView *fView = nullptr;
    QScrollBar *fScrollBar = nullptr;
};

// The scrolling list of entry names of a dictionary window: one row per listed entry in key
// order, coloured by the entry's kinds, with the expand and collapse marks of owners while the
// document's tree structure is on. Clicks become the document's selection chain.
class TDictView : public TView {
public:
    TDictView(TDictDoc *document, DictListImage *image);
    ~TDictView() override;

    // Entry kinds listed; 0x7FFFFFFF lists every kind.
    std::int32_t TypeMask = 0x7FFFFFFF;
    // -1: every selected entry is highlighted; otherwise only the entry with this ID.
    std::int32_t HighlightID = -1;
    QRect SelectionRect;
    std::int32_t RowCount = 0;
    bool UsesTreeStructure = true;

    TDictDoc *Doc() const { return fDoc; }
    DictListImage *Image() const { return fListImage.data(); }

    void Draw() override;
    // The list may have gained or lost rows (another station's entries came in, namespaces were
    // shown or hidden): the row count and the scroll range follow before the rows are drawn, so
    // that every drawn row can be clicked and scrolled to.
    void ForceRedraw() override
    {
        UpdateScrollRange();
        Draw();
    }
    // A click with the keyboard state of the moment.
    void DoMouseCommand(SPoint point) override;
    // A click at a point of the list image with Shift and Control as given.
    void Click(QPoint point, bool shift, bool control);
    // A list key (a Qt::Key): Up and Down move the selection one row, Page Up and Page Down a
    // page, Home and End to the first and the last row. The row reached becomes the only
    // selection and is loaded as a click loads it (edits of the loaded entry are saved first),
    // and it is scrolled into view. With no entry loaded or selected, Down starts at the first
    // row and Up at the last. False for any other key.
    bool ListKey(int key);
    // Scrolls as little as needed for the whole row at the position (1-based) to be in view.
    void ScrollRowIntoView(std::int32_t position);
    // The font of the rows: the document's standard text font at its size in points (the row
    // height less 6), as the entry fields show it.
    QFont ListFont() const;
    // Paints the rows in view onto the image's painter.
    void Paint(QPainter &painter, int width);

    // Rows and scrolling.
    void UpdateScrollRange();
    std::int32_t UpdateCountInTitle();
    void GetVisibleRange(std::int32_t &first, std::int32_t &last) const;
    int ScrollPosition() const;
    void SetScrollPosition(int position);
    void ScrollToEntry(std::int32_t id);
    // The entry's position among the listed entries in key order (0 when it is not listed).
    std::int32_t PositionOfEntry(std::int32_t id) const;
    void ExpandOwnerOf(std::int32_t id);
    void ShowNamespaceOf(std::int32_t id);

    // The colour of an entry of these kinds (SetKindColor).
    QColor KindColor(std::int32_t type) const;
    // The name shortened to the width by keeping its two ends joined with "..".
    static QString ShortenedName(const QString &name, const QFontMetrics &metrics, int width);

private:
    std::int32_t rowHit(int y) const;
    // The ID of the listed entry at the position (1-based), 0 when there is none.
    std::int32_t entryAtRow(std::int32_t position) const;
    // The entry is of the kinds listed and not hidden by a namespace or a collapsed owner.
    bool listedHere(const TDDEntry &entry) const;
    // After the selection chain changed: one selected entry is loaded, otherwise Delete follows.
    void selectionChanged();
    int rowsInView() const;

    TDictDoc *fDoc;
    QPointer<DictListImage> fListImage;
};
