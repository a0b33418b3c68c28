/*
 * Keeps one unowned pointer to the active host and returns the old one when replaced.
 */
#include "screen/widgets/ScreenBrowseHost.h"

namespace {
ScreenBrowseHost *gHost = nullptr;
}

ScreenBrowseHost *ActiveScreenBrowseHost()
{
    return gHost;
}

ScreenBrowseHost *SetScreenBrowseHost(ScreenBrowseHost *host)
{
    ScreenBrowseHost *previous = gHost;
    gHost = host;
    return previous;
}
