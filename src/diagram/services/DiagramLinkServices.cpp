/*
 * Defines the one program-wide hooks instance that subsystems register their slots in.
 */
#include "diagram/services/DiagramLinkServices.h"

DiagramLinkServices DiagramLinkHooks;
