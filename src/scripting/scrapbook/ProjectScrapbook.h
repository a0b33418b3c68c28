#pragma once

#include "platform/FilePath.h"
#include "runtime/text/PresentationRules.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The project scrapbook: a list of reference items that every user of a project shares through
// the file "ProjectScrapbook.scrp" in the project folder. Nothing is cached between commands: each
// change re-reads the file under the project's lock, changes it and replaces it atomically, so two
// users changing the list at once lose none of each other's items.

// One item: leading blanks of the title give its outline level, four a level.
using ScrapbookItem = PictureRec;

// One of the eight application newSlots; an empty name is a free slot.
struct ScrapbookApplication {
    std::string Name, Filter, MacintoshPath, WindowsPath, LinuxPath;

    friend bool operator==(const ScrapbookApplication &, const ScrapbookApplication &) = default;
};

struct ScrapbookContents {
    static constexpr std::size_t kApplications = 8;
    std::vector<ScrapbookItem> Items;
    std::array<ScrapbookApplication, kApplications> Applications;
};

// The item types the window knows besides the applications' names.
extern const char *const kScrapbookBuiltinTypes[6]; // "Note", "Model", "Bitmap", "GIF", "JPEG", "Chart"

// The scrapbook file of a project folder; with no project folder, the one in the user's own folder
// (GetUserProjectFolder).
platform::FilePath ScrapbookFileName(const platform::FilePath &projectFolder);

// Reads the file; a missing file gives an empty scrapbook. False with `error` set when the file
// exists but cannot be read or parsed; `contents` is then empty.
bool ReadScrapbookFile(const platform::FilePath &path, ScrapbookContents &contents, std::string &error);
// Replaces the file atomically; false when that failed (the old file is then kept).
bool WriteScrapbookFile(const platform::FilePath &path, const ScrapbookContents &contents);

enum class ScrapbookWrite {
    Written,   // the change was made and the file replaced
    Unchanged, // the change said there was nothing to write
    Busy,      // another user held the lock for longer than a moment
    Failed,    // the file could not be read or written; see the error text
};

// Read-modify-write under the lock file next to the scrapbook: reads the newest file, lets
// `change` edit it (returning false when nothing is to be written) and writes it back. A file that
// cannot be read is never overwritten: that would drop everyone's items.
ScrapbookWrite UpdateScrapbook(const platform::FilePath &path, const std::function<bool(ScrapbookContents &)> &change,
                               std::string &error);

// --- The list's rules ------------------------------------------------------------------------
// The index of the item with exactly this title (indentation included); -1 when there is none.
int FindScrapbookItem(const ScrapbookContents &contents, const std::string &title);
// Inserts `item` after the item titled `after` with that item's indentation when it is found and
// is not the last; else appends it without indentation. The index it got.
int InsertScrapbookItem(ScrapbookContents &contents, const std::string &after, ScrapbookItem item);
// Swaps the item with its neighbour above (delta -1) or below (+1); false when not possible.
bool MoveScrapbookItem(ScrapbookContents &contents, const std::string &title, int delta);
// Indents the title by four blanks, or removes up to four leading blanks; the new title, empty
// when the item is gone.
std::string IndentScrapbookItem(ScrapbookContents &contents, const std::string &title, bool deeper);
// Whether `title` may be the title of item `index`: not "Untitled", not empty, and no other item's.
bool ScrapbookTitleAcceptable(const ScrapbookContents &contents, int index, const std::string &title);
// The last application slot of exactly that name; -1 when none.
int FindScrapbookApplication(const ScrapbookContents &contents, const std::string &name);
// Stores new newSlots; items of a renamed application take the new name, or "Note" when it was cleared.
void ReplaceScrapbookApplications(ScrapbookContents &contents,
                                  const std::array<ScrapbookApplication, ScrapbookContents::kApplications> &newSlots);
// The document type code that opens a model item by its file's extension; empty for others.
std::string ScrapbookModelTypeCode(const std::string &path);
// The file an item refers to, as this machine reaches it: this platform's own path when stored,
// else the Windows path; a bare file name is looked for in the project, Scrapbook and Simulation
// folders. Empty when no file is found.
platform::FilePath ScrapbookItemFile(const ScrapbookItem &item);
