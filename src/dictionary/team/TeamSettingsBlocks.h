#pragma once

#include <string>

// A document kind whose team file keeps settings of its own after the document state in place of
// the dictionary's blocks (the requirement document's settings record). The team layer, which lies
// below such kinds, packs and reads them through this.
class TeamSettingsBlocks {
public:
    virtual ~TeamSettingsBlocks() = default;
    // The settings in their stored form.
    virtual std::string PackTeamSettings() const = 0;
    // Back from the bytes the team layer read where they are kept (at least as many as packed).
    virtual void UnpackTeamSettings(const std::string &bytes) = 0;
};
