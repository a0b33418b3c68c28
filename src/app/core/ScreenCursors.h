#pragma once

#include <QCursor>

// The diagram cursors: a diagram view shows cursor N for palette tool N. Numbers 6, 8, 23 and 26
// have no cursor and give the default arrow.
void LoadScreenCursors();
QCursor CursorForTool(int toolNumber);
// The resource name of a tool's cursor ("" when the number has none).
const char *CursorResourceName(int toolNumber);
