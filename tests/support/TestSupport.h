#pragma once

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

} // namespace qvtest
