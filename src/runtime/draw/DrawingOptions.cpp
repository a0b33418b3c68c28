/*
 * Holds one process-wide copy of the options, built on first use and replaced whole.
 */
#include "runtime/draw/DrawingOptions.h"

namespace {
DrawingOptions &options()
{
    static DrawingOptions value;
    return value;
}
} // namespace

const DrawingOptions &GetDrawingOptions()
{
    return options();
}

void SetDrawingOptions(const DrawingOptions &value)
{
    options() = value;
}
