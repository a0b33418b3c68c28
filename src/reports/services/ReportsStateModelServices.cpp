/*
 * Holds the shared hooks through which balancing reads control specifications.
 */
#include "reports/services/ReportsStateModelServices.h"

ReportsStateModelServices ReportsStateModelHooks;
