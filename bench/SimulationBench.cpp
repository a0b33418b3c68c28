// The causal loop simulation on one core: the script generated for 20 variables and 20 methods,
// run by our interpreter for 1,000 time steps (every variable kept per step and written to the
// output data file at the end), must finish in under 5 seconds.
#include "platform/FilePath.h"
#include "app/options/DataFile.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"
#include "scripting/ScriptInterpreter.h"
#include "scripting/run/ReportRun.h"
#include "statemodel/simulation/SimulationScript.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>

namespace {

SimulationScriptInput twentyByTwenty(const std::string &folder)
{
    SimulationScriptInput in;
    constexpr int kCount = 20;
    for (int i = 0; i < kCount; ++i) {
        const std::string name = "V" + std::to_string(i);
        in.variables.push_back({name, "numeric#units#0#100", std::to_string(i + 1), "model", "datanosave", "1"});
        // Each method adds a share of its neighbour to its own variable, as a flow between stocks
        // does (expressions run left to right: the share first, then the sum). The values stay
        // between 0.01 and 10^5, where the interpreter writes numbers without an exponent.
        const std::string next = "V" + std::to_string((i + 1) % kCount);
        in.methods.push_back(
            {"Flow" + std::to_string(i), "%%SV\"" + name + " = " + next + " * 0.01 + " + name + "\"", i % 5});
    }
    in.settings.fSimIncrementCount = "1000";
    in.folder = platform::FilePath::fromFileSystem(folder);
    in.user = "Bench";
    in.organization = "Bench";
    in.documentName = "Bench.std";
    in.date = "1/1/30";
    in.time = "0:00:00";
    return in;
}

void BM_ThousandStepsOfTwentyVariablesAndMethods(benchmark::State &state)
{
    SetProgramFilePath(QStringLiteral("/opt/quorvane/Quorvane"));
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    const SimulationScriptResult built = BuildSimulationScriptText(twentyByTwenty(folder));
    if (built.error != 0) {
        state.SkipWithError("the script was not built");
        return;
    }
    const std::string script = ScriptWithCrLfLineEnds(built.script);
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(QString::fromStdString(folder + "Simulation Output.data"));
        state.ResumeTiming();
        ScriptInterpreter interpreter;
        interpreter.InitStructures(nullptr);
        interpreter.fScriptPath = platform::FilePath::fromFileSystem(folder);
        interpreter.SetScript(script);
        interpreter.ProcessScript();
        if (LastError != 0)
            state.SkipWithError(CustomMessage.c_str());
        interpreter.EndRun();
    }
    StringList names, values, types;
    ReadDataFile(platform::FilePath::fromFileSystem(folder + "Simulation Output.data"), names, values, types);
    state.counters["series"] = double(names.size());
}

} // namespace

BENCHMARK(BM_ThousandStepsOfTwentyVariablesAndMethods)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
