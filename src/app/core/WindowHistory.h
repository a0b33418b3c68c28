#pragma once

#include "platform/FilePath.h"

#include <array>
#include <string>

// The windows the user worked in, most recent first, as the Edit menu lists them. Entry 0 holds
// the window recorded last (the current one); entries 1 to 100 are the history.
struct WindowHistoryRec {
    std::string MenuName;        // type term " : " file name [" : " target]
    platform::FilePath FileName; // the document's file
    std::string FileType;        // four characters
    std::string Target;          // diagram title, state table or entry name; at most 200 characters
    bool LastUsed = false;       // the window active before the current one (Ctrl+B)
};

constexpr int kWindowHistorySize = 100;
using WindowHistoryArray = std::array<WindowHistoryRec, kWindowHistorySize + 1>;

extern WindowHistoryArray WindowHistory;

// The record of a window: the menu caption is made from the type's term, the file's name without
// folder and the target.
WindowHistoryRec MakeWindowHistoryRec(const platform::FilePath &fileName, const std::string &fileType,
                                      const std::string &target);
// The same for a file named as a document records it.
WindowHistoryRec MakeWindowHistoryRec(const std::string &recordedFileName, const std::string &fileType,
                                      const std::string &target);

// Puts `record` at the top of `history`: nothing when it equals entry 0; otherwise the older
// entries move down, an older duplicate of the window recorded before goes, the window recorded
// before is marked LastUsed, and with `alphabetical` entries 1 to 100 are sorted by caption.
// True when the history changed.
bool RecordHistoryEntry(WindowHistoryArray &history, const WindowHistoryRec &record, bool alphabetical);

class TDocument;
class TView;

// The diagram half of the window history's targets, which every diagram kind answers through
// DiagramDocumentApi: the title of the view's current diagram (empty for a view of any other
// document), and bringing back the diagram or state table of that name. The latter is true when
// a diagram was made current and its window should come to the front; a state table brings its
// own window forward and answers false, as does a name that nothing matches.
std::string DiagramWindowHistoryTarget(TView &view);
bool ShowDiagramWindowHistoryTarget(TDocument &document, const std::string &target);
