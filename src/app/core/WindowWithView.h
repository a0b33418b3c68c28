#pragma once

class TView;

// A window of the frame's window area that is no document window but still has a view for the
// menus and commands (the state model's table window, whose document belongs to its diagram
// window): the frame asks it for that view when it is the active window.
class WindowWithView {
public:
    virtual ~WindowWithView() = default;
    virtual TView *WindowView() const = 0;
};
