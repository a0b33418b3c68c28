/*
 * Tells single, double and repeated double presses apart by comparing each press with the one
 * before it.
 */
#include "dicttools/window/DoublePress.h"

#include <QTime>

int DoublePressDetector::SecondOfDay()
{
    return QTime::currentTime().msecsSinceStartOfDay() / 1000;
}

DoublePressDetector::Press DoublePressDetector::Pressed(const void *field)
{
    return Pressed(field, fClock ? fClock() : SecondOfDay());
}

DoublePressDetector::Press DoublePressDetector::Pressed(const void *field, int secondOfDay)
{
    // Whole seconds are compared: presses at 10.1 and 10.9 pair up, those at 10.9 and 11.1 do not.
    const bool isDouble = field == fSender && secondOfDay == fTime;
    const bool repeated = isDouble && fDouble;
    fSender = field;
    fTime = secondOfDay;
    fDouble = isDouble;
    if (repeated)
        return Press::RepeatedDouble;
    return isDouble ? Press::Double : Press::Single;
}
