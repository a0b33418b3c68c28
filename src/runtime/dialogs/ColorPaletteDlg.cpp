/*
 * Maps between points on a small colour grid, palette numbers, packed system colours and Qt
 * colours, and lets the user pick one colour. A mouse release on the grid goes out as a signal
 * with its point; the dialog turns that into a palette number, keeps it and closes as accepted.
 * Painting uses the same 12-pixel cells as the hit test, so the number picked at a point is that
 * of the colour drawn there.
 */
#include "runtime/dialogs/ColorPaletteDlg.h"

#include "runtime/services/DialogServices.h"
#include "runtime/draw/Palette.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

int PaletteCellAt(int x, int y)
{
    // The point (30, 14) is column 30 / 12 + 1 = 3 and row 14 / 12 = 1, so number 3 + 8 = 11.
    // Negative coordinates count as 0.
    const int column = std::min(std::max(x, 0) / 12 + 1, 8);
    const int row = std::min(std::max(y, 0) / 12, 3);
    return column + 8 * row;
}

SystemColor PaletteSystemColor(int index)
{
    const auto &palette = DialogHooks.paletteColor;
    return palette.Available() ? palette(index) : PaletteColor(index);
}

QColor ToQColor(SystemColor c)
{
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

RGBColor ToRGBColor(SystemColor c)
{
    // Each 8-bit channel goes into the high byte, so 0xFF becomes 0xFF00; FromRGBColor shifts it
    // back and the round trip keeps the value.
    return RGBColor{static_cast<std::uint16_t>((c & 0xFF) << 8), static_cast<std::uint16_t>(((c >> 8) & 0xFF) << 8),
                    static_cast<std::uint16_t>(((c >> 16) & 0xFF) << 8)};
}

SystemColor FromRGBColor(const RGBColor &c)
{
    return static_cast<SystemColor>(c.red >> 8) | (static_cast<SystemColor>(c.green >> 8) << 8)
           | (static_cast<SystemColor>(c.blue >> 8) << 16);
}

TColorGrid::TColorGrid(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("ColorGrid"));
    setFixedSize(96, 47);
}

// Drawn as it shows rather than made as a picture beforehand: the frame's tool bar makes its grid
// at start-up and shows it only once something is selected.
void TColorGrid::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    QPainter p(this);
    p.fillRect(QRect(0, 0, 96, 47), Qt::white);
    for (int index = 1; index <= 32; ++index) {
        const int col = (index - 1) % 8;
        const int row = (index - 1) / 8;
        const QRect cell(col * 12, row * 12, 11, 11);
        p.fillRect(cell, ToQColor(PaletteSystemColor(index)));
        // A one-pixel pen draws one pixel beyond the rectangle's width and height, so the shrunken
        // rectangle keeps the border inside the 11-pixel cell.
        p.setPen(Qt::gray);
        p.drawRect(cell.adjusted(0, 0, -1, -1));
    }
}

void TColorGrid::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    emit released(at.x(), at.y());
}

TColorPaletteDlg::TColorPaletteDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ColorPaletteDlg"));
    setWindowTitle(QStringLiteral("Color"));
    auto *layout = new QVBoxLayout(this);
    ColorGrid = new TColorGrid;
    layout->addWidget(ColorGrid);
    connect(ColorGrid, &TColorGrid::released, this, &TColorPaletteDlg::ColorGridMouseUp);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TColorPaletteDlg::ColorGridMouseUp(int x, int y)
{
    fColorID = PaletteCellAt(x, y);
    accept();
}
