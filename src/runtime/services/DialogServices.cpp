/*
 * Holds the single set of dialog hooks shared program-wide.
 */
#include "runtime/services/DialogServices.h"

DialogServices DialogHooks;
