#pragma once

#include "platform/FilePath.h"
#include "runtime/records/QvTypes.h"
#include "statemodel/simulation/SimulationModel.h"
#include "statemodel/simulation/SimulationSettings.h"

#include <functional>
#include <string>
#include <vector>

// The report script that runs a causal loop model ("Simulation.hs"): the variables set to their
// initial values, the methods called once per time increment in sequence order, the saved
// variables' series appended to the output data file as the run's numbered series, and the final
// values written back. Every line ends with a carriage return alone.

inline constexpr const char *kSimulationScriptName = "Simulation.hs";
inline constexpr int kMostSimulationIncrements = 1000;

struct SimulationScriptInput {
    std::vector<SimulationVariable> variables;
    std::vector<SimulationMethod> methods;
    SimulationSettings settings;
    platform::FilePath folder; // the simulation folder
    std::string user, organization, documentName, date, time;
    bool debug = false;
    // Whether a helper script of that bare name is in the folder.
    std::function<bool(const std::string &name)> helperExists;
};

struct SimulationScriptResult {
    std::string script;      // complete only when error is 0
    int incrementCount = 0;  // the clamped count the field is to show
    MessageNumber error = 0; // 2848 or 2849; the build stopped
    std::string errorName;   // the method or helper script the message names
};

// The increment count as the build uses it: the field's number (0 when it is none), kept within
// 2 to 1000.
int ClampSimulationIncrementCount(const std::string &field);

SimulationScriptResult BuildSimulationScriptText(const SimulationScriptInput &input);
