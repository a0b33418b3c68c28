#pragma once

#include "shapes/base/TDgmShape.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The screen's menu (type code 25): a pull-down (0), popup (1), horizontal bar (2), vertical list
// (3), or a clone (4) drawn and run with the layout and commands of the menu of the document whose
// entry name is fCloneMaster.
//
// Its commands are one text: commands separated by "|", each "name;action;title". A name of
// exactly two ":"-parts is an entry of a submenu headed by its first part. Actions: 1 perform
// (the title is the description), 2 go to the screen named by the title, 3 the last active screen.
// Each draw rebuilds the display lists (the fDisplayed... texts, ","-joined), on which clicks and
// hovers then work, so that they act on what the user last saw.
class TMenuShape : public TDgmShape {
public:
    static constexpr std::int16_t kTypeCode = 25;
    static constexpr std::int64_t kRecordSize = 26;
    static constexpr std::int16_t kMinSide = 18;
    static constexpr std::int16_t kMaxSide = 576;

    void IMenu(const SRect &itsExtent);

    std::unique_ptr<TDgmShape> CloneShape() const override;
    void Draw() override;
    void Document() override;
    void WriteToXML(TXMLNode *&DataNode) override;
    void WriteToFile(BinaryStream &aFile) override;
    void ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode) override;
    void ReadFromFile(BinaryStream &aFile) override;
    void Resize(SPoint delta, std::int16_t WhichKnob) override;
    void Browse(SPoint theMouse) override;
    void BrowseHover(SPoint theMouse) override;

    // Browse mode's steps for the menu. Entering closes it, keeps its closed edges and clears the
    // index; ending its input (another widget clicked) clears the clicked entry and closes it onto
    // its closed edges; a screen change closes it and clears the four hover fields; leaving ends
    // the input and forgets the closed edges.
    void EnterBrowse();
    void EndBrowseInput();
    void ResetBrowseSelection();
    void LeaveBrowse();

    std::int32_t CommandCount() const;
    // The index a browse script sets, held within 1 to CommandCount (0 for a menu without commands).
    void SetBrowseIndex(std::int32_t index);
    std::int16_t ItemSize() const { return fCompressed ? 18 : 27; }
    void LimitResizeDelta(SPoint &delta) const;

    // The 26-byte little-endian record that follows the base record in the screen file.
    std::array<std::uint8_t, kRecordSize> PackRecord() const;
    void UnpackRecord(const std::array<std::uint8_t, kRecordSize> &record);

    // Rebuilds the eight display lists from a command list (with the submenu of the top-level
    // entry fHoverOverCmd).
    void BuildDisplayLists(const std::string &commandList);

    // The layout and commands this menu runs with: its own, or its master's for a clone (a clone
    // without a master, or whose master is a clone, has layout 4 and nothing to show).
    struct Source {
        std::int16_t layout = 4;
        std::string commands;
        std::string calculations;
        std::string comment;
        TMenuShape *master = nullptr;
    };
    Source RunningSource() const;

    void DrawPulldown(const std::string &CommandList, const std::string &NameToDisplay);
    void DrawPopup(const std::string &CommandList, const std::string &NameToDisplay);
    void DrawHorizontal(const std::string &CommandList, const std::string &NameToDisplay);
    void DrawVertical(const std::string &CommandList, const std::string &NameToDisplay);

    bool fBorder = false;
    std::string fCalculations;
    std::string fCloneMaster;
    std::string fCommandList;
    std::string fComment;
    bool fCompressed = false;
    std::string fDisplayedMenuActions;
    std::string fDisplayedMenuCmds;
    std::string fDisplayedMenuIndex;
    std::string fDisplayedMenuTitles;
    std::string fDisplayedSubMenuActions;
    std::string fDisplayedSubMenuCmds;
    std::string fDisplayedSubMenuIndex;
    std::int16_t fDisplayedSubMenuLeft = 0;
    std::string fDisplayedSubMenuTitles;
    std::int16_t fDisplayedSubMenuTop = 0;
    std::int16_t fExtentBottomMenuClosed = 0;
    std::int16_t fExtentRightMenuClosed = 0;
    std::int16_t fExtentTopMenuClosed = 0;
    std::int16_t fHoverOverCmd = 0;
    std::int16_t fHoverOverCmdSelection = 0;
    std::int16_t fHoverOverSubCmd = 0;
    std::int16_t fHoverOverSubCmdSelection = 0;
    std::int16_t fIndex = 0;
    bool fMenuIsOpen = false;
    std::int16_t fStyleValue = 1;

private:
    struct Entry {
        std::string text, action, title, index;
    };
    // Entry `row` (1-based) of the shown top-level or submenu list; an empty entry for a row
    // outside it.
    Entry displayedEntry(bool submenu, int row) const;
    int displayedCount(bool submenu) const;
    void takeEntry(const Entry &entry, int &action, std::string &title);
    void drawBorder();
    void restoreClosedExtent();
    // The bar entry or submenu entry of the horizontal layout under the point; 0 for none.
    int horizontalHit(bool submenu, SPoint p) const;
};

// The menu of the current document whose entry name is `name` (the clone master lookup); the
// screen module installs it, tests may put a stand-in. Null when there is none.
using MenuMasterLookup = std::function<TMenuShape *(const std::string &name)>;
MenuMasterLookup SetMenuMasterLookup(MenuMasterLookup lookup);
TMenuShape *FindMenuMaster(const std::string &name);

// Captions of the five layouts in the dialog and their report words.
struct MenuLayoutName {
    const char *caption;
    MessageNumber reportWord;
};
extern const std::array<MenuLayoutName, 5> kMenuLayouts;

class TMultiDoc;
// Draws every open menu of the current screen again, after all other shapes, so that its list
// lies on top of what it covers.
void DrawOpenMenusOnTop(TMultiDoc &document);
