/*
 * Defines the shared slot table for the import's state-table and report services.
 */
#include "diagram/services/DiagramImportServices.h"

DiagramImportServices DiagramImportHooks;
