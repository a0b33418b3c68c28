/*
 * Decides what happens when the code under test asks to start an outside program. The installed
 * gate hands each request to one shared state. There an allowance is looked for first, then the
 * innermost recorder, and with neither the running test fails and the start is refused. Recorders
 * and allowances enter the shared lists in their constructors and leave in their destructors, so
 * C++ scope decides which are in force.
 */
#include "ProgramStarts.h"

#include <QFileInfo>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>

namespace qvtest {

// Starts may be asked for from a script's thread, so the scopes and records are kept under a lock.
struct ProgramStartsState {
    std::mutex mutex;
    std::vector<RecordedProgramStarts *> recorders;
    // Keyed by the recorder's address, and an entry exists only once that recorder has caught a
    // start.
    std::map<const RecordedProgramStarts *, std::vector<ProgramStart>> records;
    std::vector<AllowRealPrograms *> allowances;

    static ProgramStartsState &instance()
    {
        static ProgramStartsState state;
        return state;
    }

    // Call with the mutex held, since it walks the allowances. A desktop opening is never allowed,
    // as allowances name programs only.
    bool allowed(const ProgramStart &start)
    {
        if (start.kind == platform::ProgramStartKind::DesktopOpen)
            return false;
        // A request for "/usr/bin/sh" matches the entries "/usr/bin/sh" and "sh", but not
        // "/bin/sh".
        const QString name = QFileInfo(start.program).fileName();
        for (const AllowRealPrograms *allowance : allowances) {
            for (const QString &entry : allowance->programs_) {
                if (entry == start.program || entry == name)
                    return true;
            }
        }
        return false;
    }

    // No value lets the real start go ahead; true or false is the answer given in its place.
    // Allowances come first, so an allowed program is not recorded even while a recorder lives.
    std::optional<bool> decide(const platform::ProgramStartRequest &request)
    {
        const ProgramStart start{request.kind, request.program, request.arguments, request.workingFolder,
                                 request.target};
        {
            // The lock covers the lists only. It is released before the failure is reported, so
            // GoogleTest's listeners never run with this non-recursive mutex held.
            const std::lock_guard<std::mutex> lock(mutex);
            if (allowed(start))
                return std::nullopt;
            if (!recorders.empty()) {
                RecordedProgramStarts *recorder = recorders.back();
                records[recorder].push_back(start);
                return recorder->answer_;
            }
        }
        const std::string what = start.describe();
        std::fprintf(stderr, "unexpected start of an outside program (not started): %s\n", what.c_str());
        ADD_FAILURE() << "the test would have started an outside program: " << what
                      << " (record it with qvtest::RecordedProgramStarts, or allow it with qvtest::AllowRealPrograms)";
        return false;
    }
};

std::string ProgramStart::describe() const
{
    QString text;
    switch (kind) {
    case platform::ProgramStartKind::DesktopOpen:
        text = QStringLiteral("the desktop's opener for ") + target;
        break;
    case platform::ProgramStartKind::Command:
        // The command text is the second argument: {"-c", "make"} gives "the command make".
        // value() yields an empty string when there are fewer.
        text = QStringLiteral("the command ") + arguments.value(1);
        break;
    case platform::ProgramStartKind::Program:
        text = program;
        for (const QString &argument : arguments)
            text += QStringLiteral(" \"") + argument + QLatin1Char('"');
        break;
    }
    return text.toStdString();
}

void installProgramStartStandIn()
{
    platform::setProgramStartGate(
        [](const platform::ProgramStartRequest &request) { return ProgramStartsState::instance().decide(request); });
}

RecordedProgramStarts::RecordedProgramStarts(bool answer) : answer_(answer)
{
    ProgramStartsState &state = ProgramStartsState::instance();
    const std::lock_guard<std::mutex> lock(state.mutex);
    state.recorders.push_back(this);
}

RecordedProgramStarts::~RecordedProgramStarts()
{
    ProgramStartsState &state = ProgramStartsState::instance();
    const std::lock_guard<std::mutex> lock(state.mutex);
    state.recorders.erase(std::remove(state.recorders.begin(), state.recorders.end(), this), state.recorders.end());
    // Without this, a later recorder built at the same address would begin with these starts.
    state.records.erase(this);
}

std::vector<ProgramStart> RecordedProgramStarts::starts() const
{
    ProgramStartsState &state = ProgramStartsState::instance();
    const std::lock_guard<std::mutex> lock(state.mutex);
    const auto found = state.records.find(this);
    // Returns a copy, so the caller can walk it unlocked while other threads go on recording.
    return found == state.records.end() ? std::vector<ProgramStart>{} : found->second;
}

std::vector<std::string> RecordedProgramStarts::names() const
{
    std::vector<std::string> result;
    for (const ProgramStart &start : starts()) {
        if (start.kind == platform::ProgramStartKind::DesktopOpen)
            result.push_back("desktop: " + start.target.toStdString());
        else
            result.push_back(QFileInfo(start.program).fileName().toStdString());
    }
    return result;
}

void RecordedProgramStarts::clear()
{
    ProgramStartsState &state = ProgramStartsState::instance();
    const std::lock_guard<std::mutex> lock(state.mutex);
    // Only the records go; the recorder stays registered and keeps catching starts.
    state.records.erase(this);
}

AllowRealPrograms::AllowRealPrograms(QStringList programs) : programs_(std::move(programs))
{
    ProgramStartsState &state = ProgramStartsState::instance();
    const std::lock_guard<std::mutex> lock(state.mutex);
    state.allowances.push_back(this);
}

AllowRealPrograms::~AllowRealPrograms()
{
    ProgramStartsState &state = ProgramStartsState::instance();
    const std::lock_guard<std::mutex> lock(state.mutex);
    state.allowances.erase(std::remove(state.allowances.begin(), state.allowances.end(), this), state.allowances.end());
}

} // namespace qvtest
