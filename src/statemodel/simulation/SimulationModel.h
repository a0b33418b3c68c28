#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class TDataDoc;
class TSTDDoc;

// What a causal loop diagram simulates: each state names a variable, each transition whose entry is
// not a "control" a method, both described by their dictionary entries' causal details.
struct SimulationVariable {
    std::string name;
    std::string type;      // kind, units and the kind's limits, separated by "#"
    std::string value;     // the initial value; several values joined by "$|~"
    std::string readData;  // "model" or a data file of the simulation folder
    std::string writeData; // "model", "datanosave" or a data file of the simulation folder
    std::string inOutput;  // "1" when saved in the simulation output

    std::string kind() const { return typeField(0); }
    std::string units() const { return typeField(1); }
    std::string typeField(std::size_t index) const;
};

struct SimulationMethod {
    std::string name;
    std::string script;
    int sequence = 0; // 1 to 99 in call order, 0 after them
};

struct SimulationModel {
    std::vector<SimulationVariable> variables;
    std::vector<SimulationMethod> methods;
    // The last problem met while collecting (a missing or incomplete entry, a diagram that leads
    // back into itself): a message number (30000 with `problem` as its text), 0 when none.
    MessageNumber error = 0;
    std::string problem;
};

// Walks the current diagram of the document and, depth first, the diagrams its page shapes stand
// for, in identifier order. A page shape whose diagram is already being walked is not followed
// again (the problem is recorded), so a damaged document cannot make the walk run for ever.
SimulationModel CollectSimulationModel(TSTDDoc &document, TDataDoc &dictionary);

// The read source, write target and output switch with the forms the details dialog shows for an
// entry whose fields were never stored: an empty read source is "model", an empty write target
// "datanosave", an empty output switch on.
void NormalizeSimulationVariable(SimulationVariable &variable);

// The text of a variable's number, as the default number format reads it; 0 for empty or wrong text.
double SimulationNumber(const std::string &text);
