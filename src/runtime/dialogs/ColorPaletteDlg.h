#pragma once

#include "runtime/records/QvTypes.h"

#include <QDialog>
#include <QLabel>

#include <cstdint>

class QMouseEvent;
class QPaintEvent;

// The "Color" dialog: one click on the grid of the 32 palette colours picks one and closes.

// Palette number 1 to 32 of a point of an 8 by 4 grid of 12-pixel cells; points right of or below
// the grid count as its last column or row.
int PaletteCellAt(int x, int y);

// The grid picture: 8 columns by 4 rows of 12-pixel cells in the palette's colours.
class TColorGrid : public QLabel {
    Q_OBJECT
public:
    explicit TColorGrid(QWidget *parent = nullptr);
signals:
    void released(int x, int y);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

class TColorPaletteDlg : public QDialog {
    Q_OBJECT
public:
    explicit TColorPaletteDlg(QWidget *parent = nullptr);

    void ColorGridMouseUp(int x, int y);

    TColorGrid *ColorGrid = nullptr;
    std::int32_t fColorID = 0;
};

// The colour of palette number `index` (white outside 1 to 32), as the drawing layer gives it.
SystemColor PaletteSystemColor(int index);
QColor ToQColor(SystemColor color);
RGBColor ToRGBColor(SystemColor color);
SystemColor FromRGBColor(const RGBColor &color);
