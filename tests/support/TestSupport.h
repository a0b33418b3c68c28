#pragma once

#include <QString>
#include <string>

namespace qvtest {

// Path of a file under the repository's data/ folder.
QString dataPath(const QString &relative);

// Whole contents of a file as bytes ("" when it cannot be read).
std::string readFileBytes(const QString &path);

} // namespace qvtest
