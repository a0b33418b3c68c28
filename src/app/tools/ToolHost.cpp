#include "app/tools/ToolHost.h"

namespace {
ToolHost *currentHost = nullptr;
}

void SetToolHost(ToolHost *host)
{
    currentHost = host;
}

ToolHost *CurrentToolHost()
{
    return currentHost;
}
