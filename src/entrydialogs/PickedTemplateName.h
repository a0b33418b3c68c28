#pragma once

#include "platform/FilePath.h"
#include "runtime/dialogs/FilePickers.h"

#include <QString>

#include <optional>
#include <string>

// A header or notes template picked for a code setting: the file name (no folder) as the
// setting records it. The setting holds at most `limit` characters; a longer name has been told
// about by the picker (message 2719) and is not taken, since a cut name names another file.
// Nothing when the user cancelled or the name cannot be taken.
inline std::optional<std::string> PickTemplateFileName(int limit = 20)
{
    const platform::FilePath name = ChooseTextFile();
    if (name.empty() || name.toQString().size() > limit)
        return std::nullopt;
    return name.recorded();
}
