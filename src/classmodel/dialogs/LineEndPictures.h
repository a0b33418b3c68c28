#pragma once

#include <QPixmap>

#include <cstdint>

// Small pictures of a line end for the choices of the UML dialogs: the line's body (dotted for
// style 1512) with the mark of a head code at its left end (mirrored for the right end).
QPixmap LineEndPicture(std::int16_t head, std::int16_t style, bool rightEnd);
// The marks of the export controls 0 to 4 (none, "+", "#", "-", "|").
QPixmap ExportControlPicture(std::int16_t code);
