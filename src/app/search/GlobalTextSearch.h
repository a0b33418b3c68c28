#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

// The search behind the Global Text Search window: which files of the chosen folders are searched,
// how a text is found in one file, and the result lines that name each hit. Texts are
// Windows-1252 bytes; paths are local paths. Nothing here touches a widget, so the search can run
// off the user-interface thread.

struct GlobalSearchSettings {
    std::string findText;
    bool wildcards = false;
    bool caseSensitive = false;
    bool wholeWords = false;
};

// Result lines are cut to this many characters.
constexpr std::size_t kResultLineLimit = 150;
// Larger files are listed as unreadable rather than loaded whole.
constexpr qint64 kLargestSearchedFile = 256LL * 1024 * 1024;

// One search step over `text` from the 0-based offset `start`. Gives the 1-based place of the hit
// (its first character without wildcards) and its 1-based last character in `hitEnd`; 0 when
// there is none. With whole words a hit touching an ASCII letter or digit is passed over.
int FindText(const std::string &text, const std::string &sought, int start, bool wildcards, bool caseSensitive,
             bool wholeWords, int &hitEnd);

// The extension list of the "File Extensions:" edit as the search compares it.
std::string SearchFilterOf(const std::string &extensions);

// The files directly inside `folders` (no subfolders) whose names are longer than two characters
// and whose extension is listed in `filter` (see SearchFilterOf).
QStringList CollectSearchFiles(const QStringList &folders, const std::string &filter);

// Every subfolder below `folder`, depth first: each one followed at once by its own subfolders.
QStringList FolderTreeOf(const QString &folder);

// "<path> [<line>]   <trimmed line>", cut to kResultLineLimit characters.
std::string GlobalSearchResultLine(const std::string &path, int lineNumber, const std::string &line);
// The path and line number of a result line; false when the line names none.
bool ParseGlobalSearchResult(const std::string &resultLine, std::string &path, int &lineNumber);

// Searches one text (any line ends); appends one result line per hit. Stops early once `cancel`
// (when given) is set.
void SearchTextForHits(const std::string &path, std::string text, const GlobalSearchSettings &settings,
                       std::vector<std::string> &results, const std::atomic<bool> *cancel = nullptr);

struct GlobalSearchOutcome {
    std::vector<std::string> unreadable; // paths
    int searchedFiles = 0;
    int skippedBinaryFiles = 0;
    bool cancelled = false;
};

// Searches the files in order. `onFileDone` gets each file's result lines (possibly none) and the
// number of files done so far. A file holding a zero byte is not text and is passed over; a file
// that cannot be read is listed as unreadable. Stops between files once `cancel` is set.
GlobalSearchOutcome SearchFiles(const QStringList &files, const GlobalSearchSettings &settings,
                                const std::atomic<bool> &cancel,
                                const std::function<void(std::vector<std::string> &&hits, int done)> &onFileDone);
