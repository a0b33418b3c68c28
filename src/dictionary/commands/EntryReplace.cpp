/*
 * Renames dictionary entries and carries the new names into the texts of the other entries, and
 * merges a template with an entry's definition. ReplaceTextInEntries works in two passes: the
 * first renames the matching entries and records each old and new name, the second runs a
 * NameRewriter built from those records over the texts. RenameShapeEntry handles a single entry
 * and rewrites the texts before it touches the entry itself. Both keep track of the loaded entry,
 * because adding an entry makes the new one current. PasteTemplateText stands apart and works on
 * strings alone.
 */
#include "dictionary/commands/EntryReplace.h"

#include "app/core/AppGlobals.h"
#include "dictionary/DictionaryWindowAndTeamApi.h"
#include "dictionary/form/DictionaryFormState.h"
#include "dictionary/composition/PhysicalNames.h"
#include "dictionary/details/KeepDetailBuffers.h"
#include "dictionary/files/CodeWindowBinding.h"
#include "dictionary/form/EntryFormCommands.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/document/ReferencesText.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/NameList.h"
#include "runtime/text/CharBlockOps.h"
#include "runtime/text/TextMacros.h"

#include <algorithm>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

// Find text shared with the replace command, which reads it after its dialog was confirmed.
std::string DictionaryFindText;

namespace {

constexpr MessageNumber kInvalidEntryName = 55;
constexpr MessageNumber kDuplicateEntryName = 57;
constexpr MessageNumber kBlankReplacement = 453;
constexpr MessageNumber kEntryNotFound = 2606;
constexpr std::int16_t kAdaLanguage = 6;
constexpr std::uint32_t kKindBit23 = 0x800000;
constexpr std::uint32_t kKindBit24 = 0x1000000;

// Characters that part a name into pieces: an entry group such as CUST covers CUST.NAME and
// CUST-ID, but not CUSTOMER.
bool isQualifier(char c)
{
    return c == '\'' || c == '.' || c == '$' || c == '-';
}

// The characters that continue a word when a rename decides where a name ends in a text.
bool isRenameWordCharacter(char c)
{
    const auto u = static_cast<unsigned char>(c);
    // The test from 63 up takes in the letters, the underscore and the bytes above 127. The cast
    // to unsigned matters: as a negative char those bytes would fail it.
    return u >= 63 || (u >= '0' && u <= '9') || u == '$' || u == '\'' || u == '-' || u == '.' || u == ':';
}

// Changes only a to z and keeps the length, so a position found in the folded text is valid in the
// original too. Rewrite and matchInName depend on that.
std::string folded(std::string_view text, bool caseSensitive)
{
    std::string out(text);
    if (!caseSensitive) {
        for (char &c : out) {
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

// One entry renamed by the pass: its old name stands in texts and becomes the new name there.
struct Rename {
    std::string OldName;
    std::string NewName;
    std::size_t MatchPos = 0; // where the find text stands in the old name
};

// Rewrites every old name of a pass in a text in one sweep. Every old name holds the find text, so
// only the places where the find text stands need looking at, and a text without it is left at
// once; each place is replaced once, so a new name is never matched again by another rename.
class NameRewriter {
public:
    // Keeps a reference to the renames, not a copy: the vector must outlive the rewriter and stay
    // unchanged, because fByOldName stores indexes into it.
    NameRewriter(const std::vector<Rename> &renames, const std::string &findText, bool caseSensitive, bool anywhere,
                 bool qualifierEndsWord)
        : fRenames(renames), fFind(folded(findText, caseSensitive)), fCaseSensitive(caseSensitive), fAnywhere(anywhere),
          fQualifierEndsWord(qualifierEndsWord)
    {
        for (std::size_t i = 0; i < renames.size(); ++i) {
            fByOldName.emplace(folded(renames[i].OldName, caseSensitive), i);
            // Many names share a shape, so the set stays small. For the find text CUST, the old
            // names OLD.CUST and NEW.CUST both give (4, 8).
            fShapes.insert({renames[i].MatchPos, renames[i].OldName.size()});
        }
    }

    // True when the text changed.
    bool Rewrite(std::string &text, bool beforeHashOnly) const
    {
        if (fRenames.empty() || fFind.empty() || text.size() < fFind.size())
            return false;
        const std::string key = folded(text, fCaseSensitive);
        // With beforeHashOnly, names that start after the first # are left alone; a text without #
        // is searched to its end.
        const std::size_t hash = beforeHashOnly ? text.find('#') : std::string::npos;
        struct Hit {
            std::size_t Start;
            std::size_t Length;
            std::size_t Index;
        };
        std::vector<Hit> hits;
        // Moves on by one character, not by the length of the find text, so overlapping places are
        // seen as well: AA stands in AAA at 0 and at 1.
        for (std::size_t q = key.find(fFind); q != std::string::npos; q = key.find(fFind, q + 1)) {
            for (const auto &[pos, length] : fShapes) {
                if (pos > q)
                    continue;
                // Steps back from the find text to where the old name would begin. With CUST found
                // at 10 and the shape (4, 8), the candidate is the 8 characters from position 6.
                const std::size_t start = q - pos;
                if (start + length > key.size())
                    continue;
                if (hash != std::string::npos && start > hash)
                    continue;
                const auto found = fByOldName.find(key.substr(start, length));
                // The position must be the one recorded for that name, so a name that holds the
                // find text twice is not taken twice at the same place.
                if (found == fByOldName.end() || fRenames[found->second].MatchPos != pos)
                    continue;
                if (!fAnywhere && !standsAsWord(text, start, length))
                    continue;
                hits.push_back({start, length, found->second});
            }
        }
        if (hits.empty())
            return false;
        // By start, and at the same start the longer name first. If both CUST and CUST.NAME are
        // renamed, the text CUST.NAME is replaced as a whole and not just in its first part.
        std::sort(hits.begin(), hits.end(), [](const Hit &a, const Hit &b) {
            return a.Start != b.Start ? a.Start < b.Start : a.Length > b.Length;
        });
        std::string out;
        out.reserve(text.size() + 64);
        std::size_t done = 0;
        bool changed = false;
        for (const Hit &hit : hits) {
            // Overlaps a name already replaced, so it is skipped; the earlier or longer one wins.
            if (hit.Start < done)
                continue;
            const std::string &newName = fRenames[hit.Index].NewName;
            out.append(text, done, hit.Start - done);
            out += newName;
            done = hit.Start + hit.Length;
            // A name replaced by the very same letters is no change, so the caller does not count
            // the entry as changed.
            changed = changed || text.compare(hit.Start, hit.Length, newName) != 0;
        }
        out.append(text, done, std::string::npos);
        if (!changed)
            return false;
        text = std::move(out);
        return true;
    }

private:
    // A word character before the name rules it out. After it, the end of the text or another kind
    // of character is needed, or a qualifier when fQualifierEndsWord is set: CUST then stands as a
    // word in CUST.NAME, but not in OLD.CUST.
    bool standsAsWord(const std::string &text, std::size_t start, std::size_t length) const
    {
        if (start > 0 && isRenameWordCharacter(text[start - 1]))
            return false;
        const std::size_t end = start + length;
        if (end >= text.size() || !isRenameWordCharacter(text[end]))
            return true;
        return fQualifierEndsWord && isQualifier(text[end]);
    }

    const std::vector<Rename> &fRenames;
    std::string fFind;
    bool fCaseSensitive;
    bool fAnywhere;
    bool fQualifierEndsWord;
    std::unordered_map<std::string, std::size_t> fByOldName;
    std::set<std::pair<std::size_t, std::size_t>> fShapes; // (match position, length) of the old names
};

// Looks up the whole name under the document's case rule. Callers take 0 to mean that no entry has
// that name.
std::int32_t exactEntryID(const TDictDoc &doc, const std::string &name)
{
    std::int32_t position = 0;
    return doc.SearchEntryTree(MakeEntryKey(name, doc.fState.CaseSensitive), doc.fState.StartID, false, false,
                               doc.fState.CaseSensitive, position);
}

// Shows the message at once and clears LastError, so the pass can go on with the next entry and no
// later code takes it for a failure of the whole. A tail, such as the name in question, is added
// after a space and the message shown as a custom one.
void showPerEntryMessage(MessageNumber number, const std::string &tail)
{
    if (tail.empty()) {
        LastError = number;
    } else {
        GetMessageText(number, CustomMessage);
        CustomMessage += " " + tail;
        LastError = kCustomMessage;
    }
    ShowLastError();
    LastError = 0;
}

// Where the find text stands in a name for the pass; npos when the name does not match.
std::size_t matchInName(std::string_view name, const std::string &findKey, bool caseSensitive, bool entryGroup,
                        bool wholeMatch)
{
    const std::string nameKey = MakeEntryKey(name, caseSensitive);
    if (wholeMatch)
        return nameKey == findKey ? 0 : std::string::npos;
    // For CUST without EntryGroup, the name OLD.CUST gives 4 and CUSTOMER gives 0. With EntryGroup
    // both are refused and CUST.NAME gives 0, since the group must open the name and end there or
    // at a qualifier.
    const std::size_t p = folded(name, caseSensitive).find(findKey);
    if (p == std::string::npos || !entryGroup)
        return p;
    if (p != 0)
        return std::string::npos;
    if (name.size() == findKey.size() || isQualifier(name[findKey.size()]))
        return 0;
    return std::string::npos;
}

} // namespace

// Called before RemoveEntry, while the ID still belongs to the entry. Does nothing for a document
// that is not shared.
void NoteEntryDeleted(TDictDoc &doc, std::int32_t entryID)
{
    if (doc.IsTeamDocument() && doc.TeamApi())
        doc.TeamApi()->AddChangeRec(DictionaryTeamApi::kDeleted, entryID);
}

// With EntryGroup both names must be single pieces: neither may be empty or hold a qualifier, so
// CUST to CLIENT passes and CUST.NAME is refused. Without EntryGroup there is no limit here.
bool ReplaceNamesValid(bool entryGroup, const std::string &findText, const std::string &replacement)
{
    if (!entryGroup)
        return true;
    if (findText.empty() || replacement.empty())
        return false;
    const auto hasQualifier = [](const std::string &s) { return std::any_of(s.begin(), s.end(), isQualifier); };
    return !hasQualifier(findText) && !hasQualifier(replacement);
}

// For such entries ReplaceTextInEntries rewrites the Definition only up to its first #. False for
// an unknown ID, another language or a document that is not a data dictionary.
bool IsAdaMemberEntry(const TDictDoc &doc, std::int32_t entryID)
{
    if (CurrentLanguage != kAdaLanguage || !doc.IsDataDictionary())
        return false;
    const TDDEntry *entry = doc.EntryAt(entryID);
    if (!entry)
        return false;
    const auto type = static_cast<std::uint32_t>(entry->Type);
    return (type & (entrykind::ClassLike | kKindBit23 | kKindBit24)) != 0;
}

// Silent holds back only the messages for an empty find text and for no match at all; a refused
// single entry is still reported. Partial lets old names be replaced inside longer words of a
// text.
ReplaceOutcome ReplaceTextInEntries(TDictDoc &doc, const std::string &replacement, const std::string &findText,
                                    bool entryGroup, bool wholeMatch, bool partial, bool silent, bool refresh,
                                    const ReplaceProgress &progress)
{
    ReplaceOutcome outcome;
    const bool caseSensitive = doc.fState.CaseSensitive;
    // An empty find text would match every name at its start and prefix the whole dictionary.
    if (findText.empty()) {
        if (!silent)
            showPerEntryMessage(kInvalidEntryName, {});
        return outcome;
    }
    const std::string findKey = MakeEntryKey(findText, caseSensitive);
    doc.ClearSelection();
    // Taken before entries are added, so the first pass does not run on into IDs beyond the old
    // end.
    const std::int32_t maxID = doc.MaxID();
    for (std::int32_t id = 1; id <= maxID; ++id) {
        // The flag serves as the mark for entries already renamed by this pass, so it is cleared
        // everywhere first.
        if (TDDEntry *entry = doc.EntryAt(id))
            entry->Referenced = false;
    }

    SavePendingEntryEdits(doc);
    // Inserting an entry makes it the loaded one; the window keeps its own (under its new ID).
    std::int32_t loaded = doc.CurrentEntryID;
    std::vector<Rename> renames;
    // Two passes over the same IDs: with 6000 entries there are 12000 steps, and the second pass
    // begins at 50 percent.
    const std::int64_t totalSteps = static_cast<std::int64_t>(maxID) * 2;
    for (std::int32_t id = 1; id <= maxID; ++id) {
        // Reports once per 1024 IDs. A stop ends only the search for more names; the entries
        // renamed so far still get their new names into the texts below.
        if (progress && (id & 1023) == 0 && !progress(id, totalSteps)) {
            outcome.Cancelled = true;
            break;
        }
        TDDEntry *entry = doc.EntryAt(id);
        // A renamed entry is passed over. Without that, replacing A by AB could match its own
        // result again if the new entry has an ID still to come.
        if (!entry || entry->Referenced)
            continue;
        const std::size_t p = matchInName(entry->Name, findKey, caseSensitive, entryGroup, wholeMatch);
        if (p == std::string::npos)
            continue;
        outcome.AnyMatched = true;
        const std::size_t matchedLength = wholeMatch ? entry->Name.size() : findKey.size();
        // Only the first place in the name is replaced. With CUST to CLIENT, OLD.CUST.ID matches
        // at 4 and becomes OLD. + CLIENT + .ID, so OLD.CLIENT.ID.
        std::string newName = entry->Name.substr(0, p) + replacement + entry->Name.substr(p + matchedLength);
        CleanName(newName);
        if (newName.empty()) {
            // Refused: an entry without a name could never be found or shown again.
            showPerEntryMessage(kBlankReplacement, {});
            continue;
        }
        // Three cases follow: the name leads back to the same entry, as when only the letter case
        // differs; it is free; or it belongs to another entry, and then this one keeps its old
        // name.
        const std::int32_t existing = exactEntryID(doc, newName);
        if (existing == id) {
            doc.NoteEntryChangedForTeam(id);
            // Recorded before the next line overwrites the old name, which the second pass needs.
            renames.push_back({entry->Name, newName, p});
            entry->Name = newName;
            entry->Referenced = true;
            ++outcome.Renamed;
            doc.BumpChangeCount();
        } else if (existing == 0) {
            TDDEntry *renamed = doc.AddEntry(newName);
            if (!renamed) {
                // The entry could not be added, so the old one stays as it is, no rename is
                // recorded and the pass goes on.
                ShowLastError();
                LastError = 0;
                continue;
            }
            entry = doc.EntryAt(id); // the table may have grown
            // The old entry goes at once, so its texts move rather than copy.
            MoveEntryContent(*entry, *renamed);
            renamed->Type = entry->Type;
            renamed->Referenced = true;
            // The count stops at INT16_MAX instead of overflowing.
            if (renamed->ChangeCount < INT16_MAX)
                ++renamed->ChangeCount;
            doc.UpdateEntryVisibility(renamed->ID);
            doc.NoteEntryAddedForTeam(renamed->ID);
            // Rename and team notice both need the old name or ID, so they come before
            // RemoveEntry.
            renames.push_back({entry->Name, newName, p});
            NoteEntryDeleted(doc, id);
            // If the window had the old entry loaded, it follows to the new ID.
            if (loaded == id)
                loaded = renamed->ID;
            doc.RemoveEntry(entry->Name);
            ++outcome.Renamed;
            doc.BumpChangeCount();
        } else {
            showPerEntryMessage(kDuplicateEntryName, newName);
        }
    }

    if (!renames.empty()) {
        // Built only now, when the list of renames is complete, so all names are replaced in one
        // sweep per text.
        const NameRewriter rewriter(renames, findText, caseSensitive, partial, entryGroup);
        const bool dictionary = doc.IsDataDictionary();
        // Asked for again, because the entries added by the first pass have texts to rewrite too.
        const std::int32_t lastID = doc.MaxID();
        for (std::int32_t id = 1; id <= lastID; ++id) {
            // Only reports here; the answer is not used, as a stop halfway would leave old names
            // in the remaining texts. The cap at maxID keeps the value within totalSteps when
            // entries were added.
            if (progress && (id & 1023) == 0)
                progress(maxID + std::min(id, maxID), totalSteps);
            TDDEntry *entry = doc.EntryAt(id);
            if (!entry)
                continue;
            bool changed = false;
            if (dictionary
                && entry->Composition.edit([&](std::string &text) { return rewriter.Rewrite(text, false); })) {
                entry->DropCompositionNames();
                changed = true;
            }
            if (entry->Definition.edit(
                    [&](std::string &text) { return rewriter.Rewrite(text, IsAdaMemberEntry(doc, id)); }))
                changed = true;
            if (changed) {
                doc.NoteEntryChangedForTeam(id);
                if (entry->ChangeCount < INT16_MAX)
                    ++entry->ChangeCount;
                // Counts the entry once, even if both its Composition and its Definition changed.
                ++outcome.TextsChanged;
            }
        }
        // A renamed table, view or column of a data dictionary that keeps physical SQL names gets
        // the one its new name gives (only while the dictionary regenerates them).
        if (auto *data = dynamic_cast<TDataDoc *>(&doc)) {
            KeepDetailBuffers keep(*data);
            for (const Rename &rename : renames) {
                // Skips renames that left the name as it was, and entries whose physical name was
                // not updated.
                if (rename.NewName == rename.OldName || !UpdatePhysicalName(*data, rename.NewName, false, false))
                    continue;
                const std::int32_t id = exactEntryID(doc, rename.NewName);
                doc.NoteEntryChangedForTeam(id);
                if (TDDEntry *entry = doc.EntryAt(id); entry && entry->ChangeCount < INT16_MAX)
                    ++entry->ChangeCount;
                ++outcome.TextsChanged;
            }
        }
        if (outcome.TextsChanged > 0)
            doc.BumpChangeCount();
    }

    // After a stop, finding no match proves nothing, so the not found message is held back.
    if (!outcome.AnyMatched && !silent && !outcome.Cancelled) {
        LastError = kEntryNotFound;
        ShowLastInfo();
    }
    // Puts back the entry loaded before the pass, or its renamed successor, since AddEntry made
    // others current. If it is gone, nothing is loaded.
    doc.CurrentEntryID = doc.EntryAt(loaded) ? loaded : 0;
    doc.CurrentEntryKey = doc.CurrentEntryID ? doc.EntryAt(loaded)->Key.str() : std::string();
    // With refresh no entry stays loaded: the form is emptied and the current entry cleared to
    // match it.
    if (refresh) {
        doc.CurrentEntryID = 0;
        doc.CurrentEntryKey.clear();
        if (DictionaryWindowApi *window = doc.WindowApi())
            window->EmptyEntryForm();
        RedrawDictionaryList(doc);
    }
    return outcome;
}

// Renames one entry, or with keepOldEntry leaves the old one beside the new. If the new name
// already belongs to another entry, that entry stays as it is and takes the old one's place. False
// when the old name is unknown, the new one is empty or the entry cannot be added.
bool RenameShapeEntry(TDictDoc &doc, const std::string &oldName, const std::string &newName, bool keepOldEntry)
{
    doc.ClearSelection();
    // Cut to the length of a key, so the name looked up and the name stored are the same.
    const std::string name = newName.substr(0, std::min(newName.size(), kKeyStringLength));
    const std::int32_t oldID = exactEntryID(doc, oldName);
    if (oldID == 0 || name.empty())
        return false;
    // A copy, because the entry may move when the table grows and is removed further down, while
    // its name is needed until then.
    const std::string oldEntryName = doc.EntryAt(oldID)->Name;
    ReplaceNameInEntries(doc, oldEntryName, name, false, false);
    std::int32_t loaded = doc.CurrentEntryID;
    const bool formShowedOld = loaded == oldID;
    const std::int32_t existing = exactEntryID(doc, name);
    if (existing == oldID) {
        // Only the letter case changed: the entry keeps its ID and texts.
        doc.NoteEntryChangedForTeam(oldID);
        doc.EntryAt(oldID)->Name = name;
    } else {
        if (existing == 0) {
            TDDEntry *renamed = doc.AddEntry(name);
            if (!renamed) {
                ShowLastError();
                LastError = 0;
                // The failed insertion must not change which entry is loaded, so it is put back
                // before leaving.
                doc.CurrentEntryID = doc.EntryAt(loaded) ? loaded : 0;
                return false;
            }
            const TDDEntry *old = doc.EntryAt(oldID); // the table may have grown
            // Copied and not moved, unlike in ReplaceTextInEntries, since the old entry may be
            // kept.
            CopyEntryContent(*old, *renamed);
            renamed->Type = static_cast<std::int32_t>(CalculateType(renamed->References));
            if (renamed->ChangeCount < INT16_MAX)
                ++renamed->ChangeCount;
            doc.UpdateEntryVisibility(renamed->ID);
            doc.NoteEntryAddedForTeam(renamed->ID);
            if (loaded == oldID && !keepOldEntry)
                loaded = renamed->ID;
        }
        if (!keepOldEntry) {
            NoteEntryDeleted(doc, oldID);
            // Reached with the old ID only if the new name already had an entry; a newly added one
            // was put into loaded above.
            if (loaded == oldID)
                loaded = existing;
            doc.RemoveEntry(oldEntryName);
            // Runs after the removal. For a newly added entry existing is still 0, so its ID is
            // looked up by name.
            ReplaceCodeWindowEntry(oldID, existing != 0 ? existing : exactEntryID(doc, name));
        }
    }
    doc.CurrentEntryID = doc.EntryAt(loaded) ? loaded : 0;
    doc.CurrentEntryKey = doc.CurrentEntryID ? doc.EntryAt(doc.CurrentEntryID)->Key.str() : std::string();
    doc.BumpChangeCount();
    // A window that showed the renamed entry shows it under its new name.
    if (formShowedOld && doc.CurrentEntryID != 0)
        ShowEntryAgain(doc, doc.EntryAt(doc.CurrentEntryID)->Name, {});
    else
        RedrawDictionaryList(doc);
    return true;
}

// Template paste ---------------------------------------------------------------------------------

namespace {

// CR line ends, as entry texts keep them.
std::string toCR(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            // A line feed after a CR is dropped and a single one becomes a CR, so both CR LF and
            // LF end as one CR. Blank lines stay: LF LF gives two CRs.
            if (i == 0 || text[i - 1] != '\r')
                out += '\r';
            continue;
        }
        out += text[i];
    }
    return out;
}

// Names are upper-cased so that sections compare without regard to case; Text keeps the original
// letters.
struct Section {
    std::string Name; // upper-cased
    std::string Text; // header, body and end mark
};

// Splits a CR text into its free text (before the first section header) and its sections.
void splitSections(const std::string &text, std::string &freeText, std::vector<Section> &sections)
{
    std::size_t lineStart = 0;
    std::size_t firstHeader = std::string::npos;
    while (lineStart < text.size()) {
        std::size_t lineEnd = text.find('\r', lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = text.size();
        // A header line begins with a single #, while ## is an end mark. It opens a section only
        // if it has a name and a ## follows somewhere after its line; otherwise it is treated as
        // an ordinary line.
        const bool header = text[lineStart] == '#' && (lineStart + 1 >= text.size() || text[lineStart + 1] != '#');
        const std::size_t end = header ? text.find("##", lineEnd) : std::string::npos;
        if (header && end != std::string::npos && lineEnd > lineStart + 1) {
            if (firstHeader == std::string::npos)
                firstHeader = lineStart;
            // For the lines Note, #Values, 1 and ##, the free text is Note and the section is
            // named VALUES, with a Text running from #Values through the ##.
            sections.push_back({folded(text.substr(lineStart + 1, lineEnd - lineStart - 1), false),
                                text.substr(lineStart, end + 2 - lineStart)});
            lineStart = text.find('\r', end + 2);
            if (lineStart == std::string::npos)
                break;
            ++lineStart;
            continue;
        }
        lineStart = lineEnd + 1;
    }
    // Without a section firstHeader is npos, and the smaller value takes the whole text. The CRs
    // at its end are dropped, as PasteTemplateText adds its own.
    freeText = text.substr(0, std::min(firstHeader, text.size()));
    while (!freeText.empty() && freeText.back() == '\r')
        freeText.pop_back();
}

} // namespace

std::string PasteTemplateText(const std::string &definition, const std::string &templateText)
{
    // Line ends are made CR first, because the header searched for below and the splitting both
    // count on a CR.
    std::string tmpl = toCR(templateText);
    ExpandTextMacros(tmpl);
    std::string freeText;
    std::vector<Section> kept;
    splitSections(toCR(definition), freeText, kept);

    std::string result;
    const std::string header = "#Description\r";
    const std::size_t p = tmpl.find(header);
    if (p != std::string::npos) {
        result = tmpl.substr(0, p + header.size());
        // The free text becomes a section body, where a "#" is kept escaped rather than lost.
        result += EscapeSectionBody(freeText);
        result += '\r';
        // What the template had between its Description header and the next ## gives way to the
        // entry's free text; the rest of the template follows from that end mark on.
        const std::size_t tail = tmpl.find("##", p);
        if (tail != std::string::npos) {
            std::string rest = tmpl.substr(tail);
            // The template's own final line end goes; its end mark always stays.
            if (rest.size() > 2 && rest.back() == '\r')
                rest.pop_back();
            result += rest;
        }
    } else {
        result = tmpl;
    }

    // The entry's detail sections stay; a section the template also has keeps the entry's values.
    std::string unused;
    std::vector<Section> fromTemplate;
    splitSections(result, unused, fromTemplate);
    for (const Section &section : kept) {
        const auto same = std::find_if(fromTemplate.begin(), fromTemplate.end(),
                                       [&](const Section &s) { return s.Name == section.Name; });
        if (same != fromTemplate.end()) {
            const std::size_t at = result.find(same->Text);
            if (at != std::string::npos)
                result.replace(at, same->Text.size(), section.Text);
            // Keeps the record equal to what now stands in result, so a later search for this
            // section's text still finds it.
            same->Text = section.Text;
        } else {
            if (!result.empty() && result.back() != '\r')
                result += '\r';
            result += section.Text;
        }
    }
    // All the work above is done with CR alone; CR LF comes back only here, at the end.
    return ExpandCRToCRLF(result);
}
