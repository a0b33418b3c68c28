/*
 * Defines the shared slot table through which diagram files reach the export dialog.
 */
#include "diagram/services/DiagramFileServices.h"

DiagramFileServices DiagramFileHooks;
