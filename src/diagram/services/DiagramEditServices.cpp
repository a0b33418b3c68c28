#include "diagram/services/DiagramEditServices.h"

DiagramEditServices &DiagramEditHooks()
{
    static DiagramEditServices services;
    return services;
}
