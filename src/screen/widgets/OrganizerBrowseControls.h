#pragma once

#include "platform/FilePath.h"

#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <string>

class TTable;

// The controls of the screen window that organizers use while browse mode runs: the in-place
// edit box over a table cell, the web page view, the media player, the desktop's browser and the
// screens by name. Browse mode installs them while it runs; without them a click changes only
// the organizer itself. Rectangles are in document pixels.
class OrganizerBrowseControls {
public:
    virtual ~OrganizerBrowseControls() = default;
    // Shows the edit box over the cell with the text and gives it the focus.
    virtual void EditCell(TTable &table, const SRect &box, const std::string &text) = 0;
    // The text the edit box holds now.
    virtual std::string EditedCellText() const = 0;
    // Shows a local HTML file inside the screen window over the rectangle.
    virtual void ShowWebPage(const SRect &area, const std::string &path) = 0;
    // Hands a web address (never anything else) to the desktop's browser.
    virtual void OpenWebAddress(const std::string &url) = 0;
    // Plays the video file in the screen window's player over the rectangle, looping it.
    virtual void PlayVideo(const SRect &area, const platform::FilePath &path) = 0;
    // The screen (diagram number) of that name, 0 when there is none.
    virtual std::int16_t FindScreen(const std::string &name) const = 0;
};

OrganizerBrowseControls *ActiveOrganizerBrowseControls();
// Installs the controls (null: none) and answers the previous ones.
OrganizerBrowseControls *SetOrganizerBrowseControls(OrganizerBrowseControls *controls);
