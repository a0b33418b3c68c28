#pragma once

#include <array>
#include <string>

// The causal loop simulation's settings as the document keeps them (its SimulationData text):
// thirteen fields separated by "$|$", the last one the nine chart file names joined by "$|~".
inline constexpr const char *kCreateNewFile = "Create New File";
inline constexpr const char *kDefaultSimulationOutput = "Simulation Output.data";
inline constexpr int kSimulationChartPages = 9;

struct SimulationSettings {
    std::string fSimStartTime = "0.0";
    std::string fSimTimeIncrement = "1";
    std::string fSimTimeUnit = "Second";
    std::string fSimIncrementCount = "10";
    std::string fSimOutputFile = kDefaultSimulationOutput;
    std::string fSimDataFile = kCreateNewFile;
    std::string fSimInitializationScript = kCreateNewFile;
    std::string fSimIterationScript = kCreateNewFile;
    std::string fSimCompletionScript = kCreateNewFile;
    int fSimBuildAndRun = 3; // 1 build, 2 run, 3 build and run
    bool fSimDebug = false;
    bool fSimHelperScripts = false;
    std::array<std::string, kSimulationChartPages> fSimChartFiles;

    friend bool operator==(const SimulationSettings &, const SimulationSettings &) = default;
};

// Reads the stored text. An empty text gives the defaults. A text that is not of the stored form
// (too few fields, a run option, debug or helper-script field that is no number) keeps the
// defaults for what could not be read, and `problem` says what was wrong; false then.
bool LoadSimulationSettings(const std::string &data, SimulationSettings &settings, std::string &problem);

// The stored text of the settings.
std::string StoreSimulationSettings(const SimulationSettings &settings);
