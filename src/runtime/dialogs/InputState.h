#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>

// The modifier keys, buttons and point of the last input event of a document window, for the
// views and commands of the diagram editors.
extern SPoint LastMousePoint;
extern bool EventShiftDown;
extern bool EventAltDown;
extern bool EventControlDown;
// The Meta key (the left Windows key on a PC keyboard).
extern bool EventMetaDown;
extern bool EventLeftButton;
extern bool EventMiddleButton;
extern bool EventDoubleClick;

// Set while a project is opened, saved or closed, a report script generates or an import runs:
// the cursor then stays the hourglass.
extern bool ProjectCommandBusy;

// Bits of the modifier set of SetMouseEventState.
enum : std::uint16_t {
    kEventShift = 1 << 0,
    kEventAlt = 1 << 1,
    kEventControl = 1 << 2,
    kEventLeft = 1 << 3,
    kEventRight = 1 << 4, // not kept
    kEventMiddle = 1 << 5,
    kEventDouble = 1 << 6,
};

// Records the event: the point only when both coordinates are non-zero (key handlers pass 0, 0).
// Gives the point packed into 32 bits, y in the high half.
std::uint32_t SetMouseEventState(std::uint16_t modifiers, std::int16_t x, std::int16_t y);

// Waits that long while the window keeps handling events (a nested event loop, never a sleep of
// the user-interface thread).
void SleepMilliseconds(int milliseconds);

// Cursor numbers of SetScreenCursor.
constexpr int kCursorDefault = 0;
constexpr int kCursorArrow = -2;
constexpr int kCursorHourglass = -11;

// Sets the application's cursor; while ProjectCommandBusy only the hourglass is taken.
void SetScreenCursor(int cursorNumber);
// The cursor number last set (kCursorDefault when none is shown).
int CurrentScreenCursor();

// One colour byte of the blend of two pictures, unsigned 32-bit arithmetic.
std::uint8_t TweenChannel(std::uint8_t a, std::uint8_t b, std::uint32_t weight1, std::uint32_t weight2);
