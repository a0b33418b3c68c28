#pragma once

#include "runtime/records/QvTypes.h"

class TDgmShape;
class TTable;
struct ImportValues;

// Registers the organizer (type 28): its class, what the view's organizer rules read of it, its
// Properties snapshot and dialog.
void RegisterOrganizerWidget();

// One statement of an organizer's group in the diagram import: 0, or the statement's error.
MessageNumber ApplyOrganizerStatement(TTable &table, MessageNumber keyword, const ImportValues &values);
