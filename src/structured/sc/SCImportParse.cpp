/*
 * Parses child-list text into numbered modules and their calls, then places the modules that one
 * root reaches on a grid of pages. Words cuts the text up, and ParseChildList drives a state
 * machine over the words to fill a ChildList. LayOutChildList leaves that list unchanged:
 * LevelWalk finds each module's level and drops the calls that close loops, and the module counts
 * per level give the pages and centres. A module number indexes Names, Calls, Level and Centre
 * alike.
 */
#include "structured/sc/SCImportParse.h"

#include "runtime/messages/MsgB.h"

#include <algorithm>
#include <array>
#include <unordered_set>

namespace {

constexpr MessageNumber kPagesOutOfRange = 18;
constexpr MessageNumber kChildListNotFound = 22;
constexpr MessageNumber kInvalidFormat = 23;
constexpr MessageNumber kStringTooLong = 24;
constexpr MessageNumber kImportTerminated = 334;
constexpr MessageNumber kLevelsInvolving = 335;
constexpr MessageNumber kRootNotFound = 336;
constexpr MessageNumber kNotInList = 337;
constexpr std::size_t kLongestWord = 254;
constexpr std::size_t kExcludedChars = 200;
constexpr std::size_t kPathTextLimit = 175;
constexpr int kMaxPages = 30;
constexpr char kLineEnd = '\r';

std::string capitals(std::string_view word)
{
    std::string out(word);
    for (char &c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// Without the cast, codes from 128 up would be negative where char is signed and would pass as
// blanks. A line feed is a blank too, so CR LF gives one line end.
bool separator(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u <= 32 && c != kLineEnd;
}

// The words of the text: runs of characters above 32, and every CR as a word of its own.
class Words {
public:
    explicit Words(std::string_view text) : fText(text) {}

    // False at the end of the text.
    bool Next(std::string_view &word)
    {
        while (fAt < fText.size() && separator(fText[fAt]))
            ++fAt;
        if (fAt >= fText.size())
            return false;
        const std::size_t start = fAt;
        if (fText[fAt] == kLineEnd) {
            ++fAt;
        } else {
            while (fAt < fText.size() && !separator(fText[fAt]) && fText[fAt] != kLineEnd)
                ++fAt;
        }
        word = fText.substr(start, fAt - start);
        return true;
    }
    std::size_t Position() const { return fAt; }

private:
    std::string_view fText;
    std::size_t fAt = 0;
};

std::string messageText(MessageNumber number)
{
    std::string text;
    GetMessageText(number, text);
    return text;
}

} // namespace

std::string ChildList::Key(const std::string &name) const
{
    return CaseSensitive ? name : capitals(name);
}

int ChildList::Find(const std::string &name) const
{
    const auto found = fIndex.find(Key(name));
    return found == fIndex.end() ? -1 : found->second;
}

// The emplace changes nothing when the key is known, so the first spelling stays: without case
// sensitivity, Main and then MAIN give one module named Main. Names and Calls must grow together.
int ChildList::Module(const std::string &name)
{
    const auto [at, added] = fIndex.emplace(Key(name), static_cast<int>(Names.size()));
    if (added) {
        Names.push_back(name);
        Calls.emplace_back();
    }
    return at->second;
}

// States 1 to 3 read the header, 4 awaits a definition, 6 takes the word after its name, 5
// collects called names, 7 collects excluded names and 8 skips an excluded module's definition.
// With line-end termination, "MAIN CALLS A B A" gives modules MAIN 0, A 1 and B 2, with calls 1
// and 2 for MAIN. After a fault the list keeps what was read so far.
MessageNumber ParseChildList(std::string_view text, const ChildListSyntax &syntax, ChildList &list)
{
    list = ChildList();
    list.CaseSensitive = syntax.CaseSensitive;
    std::unordered_set<std::string> excluded;
    // Calls already made, as caller * 2^32 + called, so that a repeated call adds nothing.
    std::unordered_set<std::uint64_t> made;
    // Exclusions ignore case even in a case-sensitive list. The set grows while the text is read,
    // so an EXCLUDE does not affect names that stand before it.
    auto isExcluded = [&](std::string_view word) {
        return !excluded.empty() && excluded.count(capitals(word.substr(0, kExcludedChars))) != 0;
    };

    Words words(text);
    std::string_view word;
    int state = 1;
    int caller = -1;
    while (words.Next(word)) {
        if (word.size() > kLongestWord)
            return kStringTooLong;
        const bool lineEnd = word.size() == 1 && word[0] == kLineEnd;
        const std::string upper = capitals(word);
        const bool end = upper == "END";
        const bool terminator = syntax.EndTermination ? end : lineEnd;
        switch (state) {
        case 1:
            if (upper != "CHILD")
                return kChildListNotFound;
            state = 2;
            break;
        case 2:
            if (upper != "LIST")
                return kChildListNotFound;
            state = 3;
            break;
        case 3:
            if (!lineEnd && !end)
                return kChildListNotFound;
            state = 4;
            break;
        case 4:
            if (lineEnd)
                break;
            if (upper == "EXCLUDE") {
                state = 7;
            } else if (isExcluded(word)) {
                state = 8;
            } else {
                caller = list.Module(std::string(word));
                state = 6;
            }
            break;
        case 6:
            // The word after the name is dropped whatever it says, but a line end or END here
            // closes a definition without calls, under either termination.
            state = lineEnd || end ? 4 : 5;
            break;
        case 5:
            if (terminator) {
                state = 4;
            } else if (upper == "CALLS") {
                // A CALLS among the called names shows that a definition was not ended: with END
                // termination, "A CALLS B", a line end and "C CALLS D" would otherwise make C and
                // D calls of A.
                return kInvalidFormat;
            } else if (lineEnd) {
                // A definition with END termination may run over several lines.
            } else if (!isExcluded(word)) {
                // Module may lengthen list.Calls, so the caller is held as an index; a reference
                // to its vector taken earlier could dangle.
                const int called = list.Module(std::string(word));
                if (called == caller) {
                    list.SelfCalls.push_back(caller);
                } else if (made.insert(std::uint64_t(std::uint32_t(caller)) << 32 | std::uint32_t(called)).second) {
                    list.Calls[static_cast<std::size_t>(caller)].push_back(called);
                }
            }
            break;
        case 7:
            if (terminator)
                state = 4;
            else if (!lineEnd && !end)
                excluded.insert(capitals(word.substr(0, kExcludedChars)));
            break;
        case 8:
            if (terminator)
                state = 4;
            break;
        default:
            break;
        }
    }
    return state < 4 ? kChildListNotFound : 0;
}

// The length includes the closing line end: "CHILD LIST" and a CR give 11.
std::size_t ChildListHeaderLength(std::string_view text)
{
    Words words(text);
    std::string_view word;
    for (const char *expected : {"CHILD", "LIST"})
        if (!words.Next(word) || capitals(word) != expected)
            return 0;
    if (!words.Next(word) || (word != "\r" && capitals(word) != "END"))
        return 0;
    return words.Position();
}

// The level walk ------------------------------------------------------------------------------------

namespace {

// Walks depth first and gives each module the greatest depth at which the root reaches it, so a
// kept call leads to a lower row. If A calls C and B, and B calls C, then C is first put on level
// 2 and later raised to 3. The layout's Level must start at 0 and its Calls as a copy of the
// list's.
class LevelWalk {
public:
    LevelWalk(const ChildList &list, ChildListLayout &layout) : fList(list), fLayout(layout)
    {
        fOnPath.assign(list.Names.size(), false);
    }

    // The depth test comes before the loop test, so a loop that closes only at depth 51 stops the
    // import. The root's caller of -1 is never used as an index, as the path is still empty then.
    void Walk(int module, int caller, int depth)
    {
        if (fLayout.Error != 0)
            return;
        fDeepest = std::max(fDeepest, depth);
        if (depth > kMaxImportLevels) {
            terminate();
            return;
        }
        const auto m = static_cast<std::size_t>(module);
        if (fOnPath[m]) {
            fLayout.Recursive.emplace_back(caller, module);
            std::vector<int> &calls = fLayout.Calls[static_cast<std::size_t>(caller)];
            calls.erase(std::find(calls.begin(), calls.end(), module));
            return;
        }
        fPath[static_cast<std::size_t>(depth)] = module;
        int &level = fLayout.Level[m];
        // A module already this deep or deeper is not walked again, since its calls were placed
        // below it then. Otherwise its count moves along with its level.
        if (level < depth) {
            if (level > 0)
                --Counts[static_cast<std::size_t>(level)];
            level = depth;
            ++Counts[static_cast<std::size_t>(depth)];
            fOnPath[m] = true;
            // This must be a reference, because the nested Walk erases a loop-closing call from
            // this same vector, and the loop detects that by its size.
            const std::vector<int> &calls = fLayout.Calls[m];
            // A call removed as recursive leaves the next one at the same place.
            for (std::size_t i = 0; i < calls.size() && fLayout.Error == 0;) {
                const std::size_t before = calls.size();
                Walk(calls[i], module, depth + 1);
                if (calls.size() == before)
                    ++i;
            }
            fOnPath[m] = false;
        }
    }

    int Deepest() const { return std::min(fDeepest, kMaxImportLevels); }

    std::array<int, kMaxImportLevels + 2> Counts{};

private:
    // Called at depth 51, when fPath holds all 50 levels. The root is always named; names are
    // added until the text reaches 175 characters, so the last may run past that.
    void terminate()
    {
        std::string text = messageText(kImportTerminated) + std::to_string(kMaxImportLevels)
                           + messageText(kLevelsInvolving);
        for (int level = 1; level <= kMaxImportLevels; ++level) {
            if (level > 1 && text.size() >= kPathTextLimit)
                break;
            if (level > 1)
                text += ", ";
            text += fList.Names[static_cast<std::size_t>(fPath[static_cast<std::size_t>(level)])];
        }
        fLayout.Error = kCustomMessage;
        fLayout.ErrorText = text + "...";
    }

    const ChildList &fList;
    ChildListLayout &fLayout;
    std::vector<bool> fOnPath;
    std::array<int, kMaxImportLevels + 2> fPath{};
    int fDeepest = 0;
};

} // namespace

ChildListLayout LayOutChildList(const ChildList &list, const std::string &rootName, const ChildListGeometry &geometry)
{
    ChildListLayout layout;
    const std::size_t count = list.Names.size();
    layout.Level.assign(count, 0);
    // The walk removes calls from this copy, so one list can be laid out for several roots.
    layout.Calls = list.Calls;
    layout.Centre.assign(count, SPoint{0, 0});
    for (int self : list.SelfCalls)
        layout.Recursive.emplace_back(self, self);
    const int root = list.Find(rootName);
    if (root < 0) {
        layout.Error = kCustomMessage;
        layout.ErrorText = messageText(kRootNotFound) + rootName + messageText(kNotInList);
        return layout;
    }
    LevelWalk walk(list, layout);
    walk.Walk(root, -1, 1);
    if (layout.Error != 0)
        return layout;

    const int gridWidth = std::max(geometry.GridWidth, 1);
    const int gridHeight = std::max(geometry.GridHeight, 1);
    const int pageWidth = std::max(geometry.PageWidth, 1);
    const int pageHeight = std::max(geometry.PageHeight, 1);
    const int widest = *std::max_element(walk.Counts.begin() + 1, walk.Counts.end());
    // One spare cell is added to the widest level. With the default geometry, 3 modules give 4 *
    // 144 / 577 + 1 = 1 page, and 4 modules give 5 * 144 / 577 + 1 = 2.
    const long long across = static_cast<long long>(widest + 1) * gridWidth / pageWidth + 1;
    const long long down = static_cast<long long>(walk.Deepest() + 1) * gridHeight / pageHeight + 1;
    if (across < 1 || across > kMaxPages || down < 1 || down > kMaxPages) {
        layout.Error = kPagesOutOfRange;
        return layout;
    }
    layout.PagesAcross = static_cast<std::int16_t>(across);
    layout.PagesDown = static_cast<std::int16_t>(down);

    // Each level centred across the drawing area, its modules in the order the list made them.
    const int columns = static_cast<int>(across) * pageWidth / gridWidth;
    // The next free column of each level, counted from 1. One default page has 577 / 144 = 4
    // columns, so a level of 2 modules starts at column 1, with centres at x 72 and 216.
    std::array<int, kMaxImportLevels + 2> column{};
    for (int level = 1; level <= kMaxImportLevels; ++level)
        column[static_cast<std::size_t>(level)] = std::max((columns - walk.Counts[static_cast<std::size_t>(level)]) / 2,
                                                           1);
    for (std::size_t m = 0; m < count; ++m) {
        const int level = layout.Level[m];
        if (level == 0)
            continue;
        int &at = column[static_cast<std::size_t>(level)];
        layout.Centre[m] = {static_cast<std::int16_t>(at * gridWidth - gridWidth / 2),
                            static_cast<std::int16_t>(level * gridHeight - gridHeight / 2)};
        ++at;
    }
    return layout;
}
