#include "diagram/services/DiagramFileServices.h"

DiagramFileServices &DiagramFileHooks()
{
    static DiagramFileServices services;
    return services;
}
