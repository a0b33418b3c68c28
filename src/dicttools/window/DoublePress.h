#pragma once

#include <functional>

// The dictionary window's own detection of double presses in its text fields: a press is a double
// press when it lands on the same field as the previous press within the same whole second of the
// time of day; a repeated double press when the previous press was one too. A press on another
// field starts over.
class DoublePressDetector {
public:
    enum class Press { Single, Double, RepeatedDouble };

    // Seconds since midnight, truncated; the tests give their own clock.
    using Clock = std::function<int()>;
    static int SecondOfDay();
    void SetClock(Clock clock) { fClock = std::move(clock); }

    Press Pressed(const void *field);
    Press Pressed(const void *field, int secondOfDay);

private:
    Clock fClock;
    const void *fSender = nullptr;
    int fTime = -1;
    bool fDouble = false;
};
