#include "diagram/services/DiagramLinkServices.h"

DiagramLinkServices &DiagramLinkHooks()
{
    static DiagramLinkServices services;
    return services;
}
