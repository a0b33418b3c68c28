#pragma once
// Whole-process benchmarks: a program started afresh for each iteration and waited for, its wall
// time the iteration's and its peak resident memory (the kernel's account of the child, which a
// QProcess does not give) the counter "peak_MiB".

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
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
    std::vector<char *> argv, envp;
    for (const std::string &word : command)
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
        peak = std::max(peak, double(usage.ru_maxrss) / 1024.0);
    }
    posix_spawn_file_actions_destroy(&actions);
    state.counters["peak_MiB"] = peak;
    return peak;
}

} // namespace benchchild
