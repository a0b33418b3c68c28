/*
 * Defines the shared slot table that the diagram-wide commands call through.
 */
#include "diagram/services/DiagramCommandServices.h"

DiagramCommandServices DiagramCommandHooks;
