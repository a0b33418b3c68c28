#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <functional>
#include <string>

class TDgmShape;

// What a widget's click or hover asks of the screen view while browse mode runs: change screen
// with the history, set the browse note, run the widget's script. Browse mode installs its host
// while it runs; without one a widget's Browse does nothing.
class ScreenBrowseHost {
public:
    virtual ~ScreenBrowseHost() = default;
    virtual std::int16_t CurrentScreen() const = 0;
    virtual std::string ScreenName(std::int16_t screen) const = 0;
    virtual void PushScreenHistory(std::int16_t screen) = 0;
    // The last screen shown before, or the current one when the history is empty.
    virtual std::int16_t PopScreenHistory() = 0;
    // Makes the screen current and clears the browse selections.
    virtual void GotoScreen(std::int16_t screen) = 0;
    virtual void SetBrowseNote(const std::string &note) = 0;
    virtual void RunBrowseScript(TDgmShape &widget, const std::string &script, SPoint hotspot, std::int16_t hover) = 0;
    // Every shape of the current screen.
    virtual void ForEachScreenShape(const std::function<void(TDgmShape &)> &visit) = 0;

    // What fields and menus ask besides; a host that has no use for one leaves it as it is.
    // The Tab key goes on from this tab number.
    virtual void SetBrowseTabIndex(std::int16_t /*number*/) {}
    // The widget whose input the next click elsewhere ends (null: none).
    virtual void SetBrowseFocus(TDgmShape * /*widget*/) {}
    // Lays the window's in-place edit box over the widget, 6 pixels in from its top-left corner,
    // B - T - 9 high and `width` wide, with the widget's browse value, and gives it the focus.
    virtual void ShowBrowseEdit(TDgmShape & /*widget*/, std::int16_t /*width*/) {}
    virtual void Redraw() {}
    // The screen of that name (case ignored); 0 when the document has none.
    virtual std::int16_t FindScreen(const std::string & /*name*/) const { return 0; }
};

ScreenBrowseHost *ActiveScreenBrowseHost();
// Installs the host (null: none) and answers the previous one.
ScreenBrowseHost *SetScreenBrowseHost(ScreenBrowseHost *host);
