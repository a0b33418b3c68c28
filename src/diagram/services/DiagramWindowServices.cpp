/*
 * Defines the single hooks instance shared by window commands and registering subsystems.
 */
#include "diagram/services/DiagramWindowServices.h"

DiagramWindowServices DiagramWindowHooks;
