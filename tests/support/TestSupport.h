#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <string>

namespace qvtest {

// Path of a file under the repository's data/ folder.
QString dataPath(const QString &relative);

// Whole contents of a file as bytes ("" when it cannot be read).
std::string readFileBytes(const QString &path);

// Writes a small program (a shell script) that its owner may run. False when it cannot be written.
bool writeProgram(const QString &path, const char *script);

// Waits (up to 20 s, handling events) for a file that a started program writes, and gives its
// contents. A started program runs on by itself, so there is nothing else to wait on.
std::string waitForFile(const QString &path);

// True when `program` is on the PATH. When it is not, the running case is marked skipped and goes
// on with what needs no such program: a machine without the tool then shows a skip rather than a
// pass, and under CI (where every tool the set-up script installs is present) the skip fails.
bool toolPresent(const char *program, const char *file = __builtin_FILE(), int line = __builtin_LINE());

// While it lives, files this process writes cannot grow past `bytes`: a write beyond fails as on a
// full disk, whatever rights the process has (root ignores folder permissions, not this limit).
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(unsigned long long bytes);
    ~ScopedFileSizeLimit();
    ScopedFileSizeLimit(const ScopedFileSizeLimit &) = delete;
    ScopedFileSizeLimit &operator=(const ScopedFileSizeLimit &) = delete;

private:
    unsigned long long oldSoft_;
    unsigned long long oldHard_;
    void (*oldHandler_)(int);
};

// Runs the running case again in a child copy of this test program and makes the child's outcome
// the case's (a skip there skips it here). The child gets `environment` with the offscreen
// platform, without the shard variables, and with `sanitizerOptions` added to ASAN_OPTIONS: for a
// case that drives a large library of its own (a web engine, a media back end) whose allocations
// the sanitizers would otherwise hold against us.
void runCurrentTestInChild(QProcessEnvironment environment, const QString &sanitizerOptions, int timeoutMs);

} // namespace qvtest
