#pragma once
// Whole-process benchmarks: a program started afresh for each iteration and waited for, its wall
// time the iteration's and its peak resident memory the counter "peak_MiB". The peak is taken by
// GNU time (/usr/bin/time, Debian package time), which starts the program from a process of its
// own: the kernel's account of a child started straight from here counts this process's own
// resident size as the child's peak (it is carried over when the child replaces itself with the
// program), so a copy by cp would read as large as the benchmark. Without GNU time that account
// is used, an upper bound. The extra process adds about a millisecond to both sides of a pair.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char **environ;

namespace benchchild {

// This process's environment with the settings given ("NAME=value") replacing those of the same names.
inline std::vector<std::string> environmentWith(const std::vector<std::string> &settings)
{
    std::vector<std::string> all;
    for (char **entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        bool replaced = false;
        for (const std::string &setting : settings) {
            const std::size_t name = setting.find('=') + 1;
            replaced = replaced || text.compare(0, name, setting, 0, name) == 0;
        }
        if (!replaced)
            all.push_back(text);
    }
    all.insert(all.end(), settings.begin(), settings.end());
    return all;
}

// Runs the command (looked up on PATH) once per iteration with its output streams on /dev/null, so
// a chatty program does not write into the table. Returns the largest peak of the runs in MiB.
inline double runEach(benchmark::State &state, const std::vector<std::string> &command,
                      const std::vector<std::string> &settings = {})
{
    std::vector<std::string> environment = environmentWith(settings);
    std::vector<std::string> started = command;
    char report[] = "/tmp/qv-bench-peak-XXXXXX";
    bool timed = false;
    if (access("/usr/bin/time", X_OK) == 0) {
        const int made = mkstemp(report);
        timed = made >= 0;
        if (timed)
            close(made);
    }
    if (timed)
        started.insert(started.begin(), {"/usr/bin/time", "-f", "%M", "-o", report});
    std::vector<char *> argv, envp;
    for (const std::string &word : started)
        argv.push_back(const_cast<char *>(word.c_str()));
    argv.push_back(nullptr);
    for (std::string &setting : environment)
        envp.push_back(setting.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    double peak = 0;
    for (auto _ : state) {
        pid_t child = 0;
        if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
            state.SkipWithError("the program did not start");
            break;
        }
        int status = 0;
        rusage usage{};
        if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the process failed");
            break;
        }
        long kilobytes = usage.ru_maxrss;
        if (timed) {
            std::FILE *file = std::fopen(report, "r");
            if (file == nullptr || std::fscanf(file, "%ld", &kilobytes) != 1) {
                state.SkipWithError("the peak memory was not reported");
                if (file != nullptr)
                    std::fclose(file);
                break;
            }
            std::fclose(file);
        }
        peak = std::max(peak, double(kilobytes) / 1024.0);
    }
    posix_spawn_file_actions_destroy(&actions);
    if (timed)
        std::remove(report);
    state.counters["peak_MiB"] = peak;
    return peak;
}

} // namespace benchchild
