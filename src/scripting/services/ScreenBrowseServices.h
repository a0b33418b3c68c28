#pragma once

#include "app/services/NotAvailable.h"

#include <QRect>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QWidget;
class TMidi;
class TMultiDoc;

// Looks a script variable up by name, ignoring case: true with its value when it exists.
using BrowseVariableLookup = std::function<bool(const std::string &name, std::string &value)>;

// An organizer of the screen being browsed, as the media and web tags need it.
struct ScreenBrowseOrganizer {
    std::int16_t Style = 0;         // fTableStyle: 1 table, 2 list, 6 HTML pages, 7 media, 8 group
    std::vector<std::string> Items; // the "|"-separated entries of fFieldList, in order
    QRect Shown;                    // where it stands in BrowseMediaHost(), scroll position and zoom applied
};

// What the browse tags of report scripts do to the screen window that is active in browse mode.
// The screen prototyping registers these at start-up; until then (and when no screen window is
// browsing) the tags stop the run and say that screen browsing is not available yet.
struct ScreenBrowseServices {
    // The document of the screen window that is active in browse mode; null when there is none.
    ServiceSlot<TMultiDoc *()> ActiveBrowseDocument;
    // The screen (diagram number) that window shows, and showing another one of its document.
    ServiceSlot<std::int16_t()> CurrentBrowseScreen;
    ServiceSlot<void(std::int16_t screen)> ShowBrowseScreen;
    // The screen history: pushing the current screen, and the screen on top (popped unless it is
    // the only entry).
    ServiceSlot<void()> PushScreenHistory;
    ServiceSlot<std::int16_t()> PopScreenHistory;
    // REFRESHBROWSESCREEN: copies the variables the lookup finds into every object of every screen
    // of the active window's document and redraws; false when no window is browsing.
    ServiceSlot<bool(const BrowseVariableLookup &lookup)> RefreshBrowseScreen;
    // The organizer of that entry name in the active window's document; false when there is none.
    ServiceSlot<bool(const std::string &entryName, ScreenBrowseOrganizer &organizer)> FindBrowseOrganizer;
    // The widget of the active window over which the video panel, the media player control and the
    // web page are placed (children named "Panel1", "MediaPlayer1" and "WebBrowser1"); they live as
    // long as it does. Leaving browse mode closes them with CloseBrowseMediaControls.
    ServiceSlot<QWidget *()> BrowseMediaHost;
    // The MIDI output that browse mode opened when it started and closes when it ends; null when
    // no screen window is browsing. NOTEPLAY plays on it.
    ServiceSlot<TMidi *()> BrowseNoteOutput;
};

extern ScreenBrowseServices ScreenBrowseHooks;

// Stops what plays and removes the video panel, the media player control and the web page that
// the browse tags placed on `host`.
void CloseBrowseMediaControls(QWidget *host);
