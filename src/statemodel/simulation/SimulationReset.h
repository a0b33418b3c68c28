#pragma once

#include "platform/FilePath.h"
#include "statemodel/simulation/SimulationModel.h"

#include <string>
#include <vector>

// What Reset may delete: the output file and the data files the variables write their final
// values to. Write targets come from dictionary details, and a team dictionary can name any path,
// so only files inside the simulation folder go, and never a file a variable also reads.
struct SimulationResetPlan {
    std::vector<platform::FilePath> remove; // local paths
    std::vector<std::string> refused;       // the names as stored, in the order met
};

// `folder` is the simulation folder (local, with or without its final separator).
SimulationResetPlan PlanSimulationReset(const platform::FilePath &folder, const std::string &outputFile,
                                        const std::vector<SimulationVariable> &variables);

// The message that lists the refused names.
std::string SimulationResetRefusal(const std::vector<std::string> &refused);
