#pragma once

#include <cstdint>

// What a diagram document asks of its window: the width of the Table of Contents pane, which the
// document writes with itself so that a reopened window shows the pane as it was. A kind whose
// document asks more of its window adds it in a link of its own derived from this one.
class DiagramPaneLink {
public:
    virtual ~DiagramPaneLink() = default;
    // 0 without a pane.
    virtual std::int16_t PaletteWidth() const = 0;
};
