#pragma once

#include <cstdint>
#include <functional>
#include <string>

class TDictDoc;

// The find text of the "Replace Entry" dialog (its "Find what string in entry name?" field); the
// replacement is the options' ReplaceEdit.
extern std::string DictionaryFindText;

// The entry-group test of the replace command: with entryGroup both texts must be non-empty and
// hold no qualifier character (' . $ -).
bool ReplaceNamesValid(bool entryGroup, const std::string &findText, const std::string &replacement);

// Called between the steps of a long replace with the steps done and to do; false cancels.
using ReplaceProgress = std::function<bool(std::int64_t done, std::int64_t total)>;

struct ReplaceOutcome {
    std::int32_t Renamed = 0;      // entries that took a new name
    bool AnyMatched = false;       // some name matched the find text
    bool Cancelled = false;        // the progress callback asked to stop
    std::int32_t TextsChanged = 0; // entries whose Composition or Definition was rewritten
};

// Renames every entry whose name matches the find text by putting the replacement in place of
// the matched text, and rewrites the old names in every entry's Composition and Definition.
//   wholeMatch: only a name equal to the find text; entryGroup: a name that begins with the find
//   text and ends there or goes on with a qualifier (a class and its members); neither: the find
//   text anywhere in the name. partial rewrites texts wherever an old name stands, else only
//   whole words (entryGroup: a word may end at a qualifier).
// Collisions (57) and empty new names (453) are reported per entry and the pass goes on. An
// entry renamed by the pass is not matched again. A cancelled pass keeps the renames made so far
// and still rewrites the texts that name them, so no text is left naming a missing entry.
ReplaceOutcome ReplaceTextInEntries(TDictDoc &doc, const std::string &replacement, const std::string &findText,
                                    bool entryGroup, bool wholeMatch, bool partial, bool silent, bool refresh,
                                    const ReplaceProgress &progress = {});

// Renames the entry of a shape renamed on a diagram: the old name becomes the new one in every
// entry's texts, a new entry takes copies of the old one's Definition, Composition and references
// (an entry that already bears the new name stays as it is), and the old entry is deleted unless
// keepOldEntry (another shape still bears the old name). The loaded entry follows the rename. False
// when there is no entry of the old name.
bool RenameShapeEntry(TDictDoc &doc, const std::string &oldName, const std::string &newName, bool keepOldEntry);

// The Definition that pasting a text template gives (command 857). The template's text is taken
// with CR LF line ends and macros expanded; when it holds a "#Description" header the current
// Definition's free text (the part before its first section) goes into that section and the
// current detail sections are kept after the template's tail; otherwise the template replaces the
// Definition. The result has CR LF line ends, as the form's field shows them.
std::string PasteTemplateText(const std::string &definition, const std::string &templateText);

// A team document records that the entry is gone (before it is deleted).
void NoteEntryDeleted(TDictDoc &doc, std::int32_t entryID);

// Whether the entry is a class member of an Ada dictionary, whose Definition holds code sections
// after its first "#" that renames leave alone.
bool IsAdaMemberEntry(const TDictDoc &doc, std::int32_t entryID);
