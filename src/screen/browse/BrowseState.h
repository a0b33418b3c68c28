#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class TButtonShape;
class TDgmShape;
class TMultiDoc;
class TScreenDoc;

// The screens browse mode went through, for "Last Active Screen". It holds at most kCapacity
// entries: going forward past that drops the oldest, so a prototype that only ever goes forward
// keeps working and the most recent way back is kept.
class ScreenHistory {
public:
    static constexpr std::size_t kCapacity = 100;

    // Browse mode starts with the current screen alone.
    void Reset(std::int32_t current);
    void Push(std::int32_t screen);
    // The screen on top; it is removed unless it is the only entry. 0 when the history is empty.
    std::int32_t Pop();
    std::size_t Size() const { return fScreens.size(); }
    const std::vector<std::int32_t> &Screens() const { return fScreens; }

private:
    std::vector<std::int32_t> fScreens;
};

// When each timed button ran last. The count is compared in 32 bits while browse mode runs; the
// button keeps the low 16 bits in its stored field, as its file record has room for no more.
class BrowseTimers {
public:
    void Clear() { fLastRun.clear(); }
    void Restart(TButtonShape &button, std::int32_t count);
    std::int32_t LastRun(const TButtonShape &button) const;
    // The buttons of the document whose period has come round at `count`, in object order. Each is
    // marked as run now, and a single-shot button (mode 1) is turned off.
    std::vector<TButtonShape *> Tick(TScreenDoc &document, std::int32_t count);

private:
    std::unordered_map<const TButtonShape *, std::int32_t> fLastRun;
};

// The refusal lines of objects that share an entry name: one line per name, in the order in which
// each name's first object comes by object ID, naming the diagram of every object that bears it.
// Empty when every name is unique.
std::string DuplicateNameLines(TMultiDoc &document);

// What browse mode keeps of every object when it starts, and gives back when it ends (captions,
// texts and drawn shapes only with BrowseUseShapeIDs, as only then can a script change them).
// Scripts also set the colour and size of widgets, which their records keep no original of: those
// are kept here, so that a run of the prototype leaves the document as it found it.
struct KeptLooks {
    std::unordered_map<const TDgmShape *, std::uint32_t> colours;
    std::unordered_map<const TDgmShape *, std::pair<std::int32_t, std::int32_t>> sizes; // width, height
};
void KeepBrowseValues(TScreenDoc &document, BrowseTimers &timers, KeptLooks *looks = nullptr);
void GiveBackBrowseValues(TScreenDoc &document, const KeptLooks *looks = nullptr);
