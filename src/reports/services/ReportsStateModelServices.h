#pragma once

#include "app/services/NotAvailable.h"

#include <cstdint>
#include <string>
#include <vector>

class TMultiDoc;

// What diagram balancing needs of the state models: the names a control specification (a state
// diagram, or a state table) declares, and the state document's switches that choose which of
// them are compared with the control flows of a data flow diagram's control bars.
struct ControlSpecification {
    // The window title of the state diagram or table, cut after its last ":" or "\".
    std::string label;
    // Kind of the table: -1 a state diagram, 0 decision table, 1 process activation table,
    // 2 to 6 the other state table kinds.
    std::int16_t tableKind = -1;
    // Names as the specification holds them; the report expands them into primitives.
    std::vector<std::string> events;
    std::vector<std::string> actions;
    std::vector<std::string> inputs;
    std::vector<std::string> outputs;
    std::vector<std::string> processes;
    bool ErrFlowsEvents = true;
    bool ErrActionsFlows = true;
    bool ErrUnmatchedFlowsInputs = true;
    bool ErrUnmatchedOutputsFlows = true;
    bool ErrProcessShapeNames = true;
};

struct ReportsStateModelServices {
    // Reads the control specification of a state document: its diagram `diagram`, or its state
    // table `table` when that is not 0. False when the document holds neither.
    ServiceSlot<bool(TMultiDoc &stateDocument, std::int16_t diagram, std::int16_t table, ControlSpecification &out)>
        ReadControlSpecification;
};

extern ReportsStateModelServices ReportsStateModelHooks;
