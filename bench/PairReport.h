#pragma once
// Runs a benchmark program whose benchmarks come in pairs (our code, its peer) and prints, after the
// usual table, the ratio ours / peer of each pair. With repetitions the median of each side is
// used, so a shared, drifting machine disturbs the ratio as little as it can.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace benchpair {

struct Pair {
    std::string label;
    std::string ours; // benchmark name, e.g. "BM_OurReader/50"
    std::string peer;
    std::string counter;   // empty: time; else a user counter of both runs (e.g. "peak_MiB")
    bool realOnly = false; // the peer runs as another process, whose CPU time is not counted here
};

inline std::vector<Pair> &pairs()
{
    static std::vector<Pair> all;
    return all;
}

inline void addPair(std::string label, std::string ours, std::string peer, std::string counter = {},
                    bool realOnly = false)
{
    pairs().push_back({std::move(label), std::move(ours), std::move(peer), std::move(counter), realOnly});
}

// Lines printed after the ratios (facts a benchmark found, e.g. "round trip: same bytes").
inline std::vector<std::string> &notes()
{
    static std::vector<std::string> all;
    return all;
}

class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            // Without repetitions the single run counts; with them only the median does.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median)
                continue;
            // The function and its arguments: the run's settings (time, repetitions) are not part
            // of the names pairs are given by.
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty())
                name += "/" + run.run_name.args;
            Sample &s = samples[name];
            if (run.run_type == Run::RT_Iteration && s.fromMedian)
                continue;
            if (run.run_type == Run::RT_Iteration && run.repetitions > 1)
                continue; // wait for the median
            s.fromMedian = median;
            s.time = run.GetAdjustedRealTime();
            s.cpu = run.GetAdjustedCPUTime();
            s.counters.clear();
            for (const auto &[key, counter] : run.counters)
                s.counters[key] = counter.value;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        // On a shared machine the CPU time is the steadier figure: waiting for a core is not
        // counted. Both are given; a peer that is another process has only its real time.
        std::printf("\nRatios (ours / peer; below 1 means ours is faster or smaller):\n");
        for (const Pair &p : pairs()) {
            const auto a = samples.find(p.ours), b = samples.find(p.peer);
            if (a == samples.end() || b == samples.end())
                continue;
            double x = a->second.time, y = b->second.time;
            if (!p.counter.empty()) {
                const auto ca = a->second.counters.find(p.counter), cb = b->second.counters.find(p.counter);
                if (ca == a->second.counters.end() || cb == b->second.counters.end())
                    continue;
                x = ca->second;
                y = cb->second;
            }
            if (!p.counter.empty() || p.realOnly) {
                std::printf("  %-46s %10.3f / %10.3f = %6.3f\n", p.label.c_str(), x, y, y > 0 ? x / y : 0.0);
                continue;
            }
            const double cx = a->second.cpu, cy = b->second.cpu;
            std::printf("  %-46s %10.3f / %10.3f = %6.3f   cpu %10.3f / %10.3f = %6.3f\n", p.label.c_str(), x, y,
                        y > 0 ? x / y : 0.0, cx, cy, cy > 0 ? cx / cy : 0.0);
        }
        for (const std::string &line : notes())
            std::printf("  %s\n", line.c_str());
        std::fflush(stdout);
    }

private:
    struct Sample {
        double time = 0;
        double cpu = 0;
        bool fromMedian = false;
        std::map<std::string, double> counters;
    };
    std::map<std::string, Sample> samples;
};

// The body of main() after any set-up of the program's own.
inline int run(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace benchpair
