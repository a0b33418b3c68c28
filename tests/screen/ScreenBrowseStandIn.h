#pragma once

// A view in browse mode for widget tests: screens by number and name, the history, the note, the
// scripts it was asked to run, the tab number, the focus and the in-place edit box.

#include "screen/widgets/ScreenBrowseHost.h"

#include <map>
#include <string>
#include <vector>

namespace screentest {

class BrowseStandIn : public ScreenBrowseHost {
public:
    BrowseStandIn() : fPrevious(SetScreenBrowseHost(this)) {}
    ~BrowseStandIn() override { SetScreenBrowseHost(fPrevious); }
    // A copy's destructor would put the old host back while the original was still in use.
    BrowseStandIn(const BrowseStandIn &) = delete;
    BrowseStandIn &operator=(const BrowseStandIn &) = delete;

    std::int16_t CurrentScreen() const override { return current; }
    std::string ScreenName(std::int16_t s) const override
    {
        // The map is keyed by name, so this searches by value. Of two names with one number the
        // alphabetically first wins; an unnamed 7 becomes "Screen7".
        for (const auto &[name, number] : screens)
            if (number == s)
                return name;
        return "Screen" + std::to_string(s);
    }
    void PushScreenHistory(std::int16_t s) override { history.push_back(s); }
    std::int16_t PopScreenHistory() override
    {
        // With no history, going back stays on the current screen.
        if (history.empty())
            return current;
        const std::int16_t s = history.back();
        history.pop_back();
        return s;
    }
    void GotoScreen(std::int16_t s) override
    {
        current = s;
        ++screenChanges;
    }
    void SetBrowseNote(const std::string &text) override
    {
        note = text;
        ++notes;
    }
    void RunBrowseScript(TDgmShape &, const std::string &script, SPoint hotspot, std::int16_t) override
    {
        scripts.push_back(script);
        lastHotspot = hotspot;
    }
    void ForEachScreenShape(const std::function<void(TDgmShape &)> &visit) override
    {
        for (TDgmShape *s : shapes)
            visit(*s);
    }
    void SetBrowseTabIndex(std::int16_t number) override { tabIndex = number; }
    void SetBrowseFocus(TDgmShape *widget) override { focus = widget; }
    void ShowBrowseEdit(TDgmShape &, std::int16_t width) override { editWidth = width; }
    void Redraw() override { ++redraws; }
    std::int16_t FindScreen(const std::string &name) const override
    {
        const auto found = screens.find(name);
        // 0 stands for no such screen.
        return found == screens.end() ? 0 : found->second;
    }

    std::int16_t current = 1;
    std::vector<std::int16_t> history;
    std::string note;
    int notes = 0;
    int screenChanges = 0;
    int redraws = 0;
    std::vector<std::string> scripts;
    SPoint lastHotspot{};
    // Not owned; the visit dereferences each pointer, so none may be null.
    std::vector<TDgmShape *> shapes;
    std::int16_t tabIndex = -1;
    TDgmShape *focus = nullptr;
    std::int16_t editWidth = -1;
    std::map<std::string, std::int16_t> screens;

private:
    ScreenBrowseHost *fPrevious;
};

} // namespace screentest
