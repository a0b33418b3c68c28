#pragma once

#include <QRect>

#include "runtime/records/QvTypes.h"

#include <cstdint>

class QWidget;
class TDocument;

// Where a document's window is inside the frame, as the project file records it: the outer
// rectangle of its window (left, top, right, bottom), the scroll position of its contents and
// whether it is normal, minimised or maximised.

// What a window's place means in a project slot.
enum : std::uint8_t { kWindowNormal = 0, kWindowMinimised = 1, kWindowMaximised = 2 };

// The window that is moved and sized for the document: its sub-window in the frame, else its form.
QWidget *DocumentFrameWindow(const TDocument *document);
// The place moved (and if need be shrunk) so that all of it lies inside `area`; an empty area
// leaves it as it is.
QRect KeepInside(const QRect &place, const QRect &area);
QWidget *FrameWindowOf(QWidget *form);

std::uint8_t WindowStateOf(const QWidget *window);
// The place of a window in the normal state; minimised or maximised windows give the rectangle
// of their normal state.
void ReadWindowPlace(QWidget *window, SRect &rect, SPoint &scroll);
// Gives the window its state; a normal window is then moved, sized (top and left at least 0)
// and scrolled, scroll bars being widened when they are too short for the position.
void PlaceWindow(QWidget *window, std::uint8_t state, const SRect &rect, SPoint scroll);
