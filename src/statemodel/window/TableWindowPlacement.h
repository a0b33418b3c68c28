#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Where the table window goes in the frame's window area: no larger than the area, and moved in
// from the right and bottom edges so that all of it can be seen. An empty area (the frame not laid
// out yet) keeps the wanted place.
QRect PlaceInsideArea(QSize wanted, QPoint proposed, QSize area);

// Moves and shrinks a window of the frame's window area (its sub-window frame) to lie inside it.
void KeepInsideArea(QWidget &subWindow);
