#pragma once

#include "runtime/QvTypes.h"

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
};

ScreenBrowseHost *ActiveScreenBrowseHost();
// Installs the host (null: none) and answers the previous one.
ScreenBrowseHost *SetScreenBrowseHost(ScreenBrowseHost *host);
