#pragma once

#include <cstdint>

class TDgmShape;

// Where one walk over shapes stands. Every walk starts with a fresh ShapeWalk and calls its
// iterator until it answers false. The walk carries everything it needs, also its place among the
// pending shapes of a paste or replace command, so a walk that stops early leaves nothing behind
// that could disturb the next one, and walks may be nested.
struct ShapeWalk {
    // Shapes handed out from the diagram's list, or the identifier to look at next.
    std::int32_t position = 0;
    // Pending shapes handed out.
    std::int32_t pending = 0;
    // The list shape handed out last; only compared, never used. When it is no longer in its
    // place, it was removed and the shapes behind it moved up by one.
    const TDgmShape *last = nullptr;
};
