/*
 * Keeps several named texts inside the one Definition string of an entry. Reading finds the header
 * without regard to case and takes the text up to the next end mark; writing cuts the old section
 * out and appends the new one at the end. Escaping ties the two together: a stored body holds no
 * double "#", so the first one after a header always ends it. Changes made through the document
 * also feed its change count and, for a team document, the team's change records.
 */
#include "dictionary/document/EntrySections.h"

#include "dictionary/DictionaryWindowAndTeamApi.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/model/EntryRecord.h"

#include <algorithm>
#include <string_view>

namespace {

// Position of `needle` in `text` from `from`, ignoring the case of a to z; the text is searched
// where it lies (an entry's Definition is not copied).
std::size_t findIgnoringCase(std::string_view text, std::string_view needle, std::size_t from = 0)
{
    return CaselessText(needle).FindIn(text, from);
}

// The search goes on behind each hit in the source, so inserted text is never searched again; that
// lets "#" be replaced by "~#$", which contains "#" itself. An empty from would never move on and
// must not be passed.
std::string replaceAll(const std::string &text, const std::string &from, const std::string &to)
{
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    for (std::size_t hit; (hit = text.find(from, at)) != std::string::npos; at = hit + from.size())
        out.append(text, at, hit - at).append(to);
    out.append(text, at, std::string::npos);
    return out;
}

// The closing "\r" is part of what is searched for, so a section "View" is not found in the header
// of "ViewCode".
std::string header(const std::string &name)
{
    return "#" + name + "\r";
}

} // namespace

std::string EscapeSectionBody(const std::string &text)
{
    return replaceAll(text, "#", "~#$");
}

// Undoes the escaping exactly, even for text that held the escape itself: "~#$" is stored as
// "~~#$$", where the one match in the middle gives "~#$" back.
std::string UnescapeSectionBody(const std::string &text)
{
    return replaceAll(text, "~#$", "#");
}

// An empty result has two meanings that only found tells apart: a section with an empty body, or
// none at all. A header without an end mark counts as none.
std::string GetEntrySection(const TDictDoc &document, std::int32_t entryID, const std::string &name, bool &found)
{
    found = false;
    const TDDEntry *entry = document.EntryAt(entryID);
    if (!entry)
        return {};
    const std::string head = header(name);
    const std::string_view definition = entry->Definition;
    const std::size_t start = findIgnoringCase(definition, head);
    if (start == std::string::npos)
        return {};
    const std::size_t body = start + head.size();
    const std::size_t end = definition.find("##", body);
    if (end == std::string::npos)
        return {};
    found = true;
    return UnescapeSectionBody(std::string(definition.substr(body, end - body)));
}

// The size is that of the name plus "#" and "\r", so 10 for "ViewCode"; the search for the end
// mark starts that far behind the hit.
EntrySectionFinder::EntrySectionFinder(const std::string &name) : fHeader(header(name)), fHeaderSize(name.size() + 2) {}

bool EntrySectionFinder::In(const TDDEntry &entry) const
{
    const std::string_view definition = entry.Definition;
    const std::size_t start = fHeader.FindIn(definition);
    return start != std::string_view::npos && definition.find("##", start + fHeaderSize) != std::string_view::npos;
}

void RemoveSection(CharBlock &block, const std::string &name)
{
    const std::string head = header(name);
    std::size_t start = findIgnoringCase(block, head);
    if (start == std::string::npos)
        return;
    const std::size_t end = block.find("##", start + head.size());
    // SetEntrySection puts a "\r" before a header that follows other text, so it goes too, or each
    // rewrite would leave one more empty line. In "Intro\r#Note\rabc##" the header is at 6 and the
    // end mark at 15; start moves to 5, 12 characters go and "Intro" remains.
    while (start > 0 && block[start - 1] == '\r')
        --start;
    if (end == std::string::npos)
        block.erase(start);
    else
        block.erase(start, end + 2 - start);
}

void SetEntrySection(TDictDoc &document, std::int32_t entryID, const std::string &name, const std::string &text,
                     bool keepEmpty)
{
    TDDEntry *entry = document.EntryAt(entryID);
    if (!entry)
        return;
    // The new text is put together in a copy, so that a call without effect can be told by
    // comparison and records no change. Rewriting a section that others follow moves it to the
    // end, which does count as a change.
    std::string definition = entry->Definition;
    RemoveSection(definition, name);
    if (!text.empty() || keepEmpty) {
        definition += definition.empty() ? header(name) : "\r" + header(name);
        definition += TextToCR(EscapeSectionBody(text));
        definition += "##";
    }
    if (definition == entry->Definition || document.fState.isProtected)
        return;
    document.NoteEntryChangedForTeam(entryID);
    entry->Definition = std::move(definition);
    document.BumpChangeCount();
}

void RenameEntrySection(TDictDoc &document, std::int32_t entryID, const std::string &oldName,
                        const std::string &newName)
{
    // The body has to be read before RemoveSection destroys it. It comes back unescaped and is
    // escaped again below.
    bool found = false;
    const std::string body = GetEntrySection(document, entryID, oldName, found);
    TDDEntry *entry = document.EntryAt(entryID);
    // A protected document keeps its texts, as it does when a section is set.
    if (!found || !entry || document.fState.isProtected)
        return;
    entry->Definition.edit([&](std::string &text) { RemoveSection(text, oldName); });
    entry->Definition += entry->Definition.empty() ? header(newName) : "\r" + header(newName);
    entry->Definition += TextToCR(EscapeSectionBody(body));
    entry->Definition += "##";
    document.NoteEntryChangedForTeam(entryID);
    document.BumpChangeCount();
}

void TDictDoc::NoteEntryChangedForTeam(std::int32_t entryID)
{
    if (IsTeamDocument() && fTeamApi)
        fTeamApi->AddChangeRec(DictionaryTeamApi::kChanged, entryID);
}

void TDictDoc::NoteEntryAddedForTeam(std::int32_t entryID)
{
    if (IsTeamDocument() && fTeamApi)
        fTeamApi->AddChangeRec(DictionaryTeamApi::kAdded, entryID);
}

void TDictDoc::MarkEntryChanged(std::int32_t entryID)
{
    if (TDDEntry *entry = EntryAt(entryID)) {
        // The counter stays at its highest value instead of overflowing.
        if (entry->ChangeCount < INT16_MAX)
            ++entry->ChangeCount;
        NoteEntryChangedForTeam(entryID);
    }
    // The document counts as changed even when the ID has no entry, which can happen when
    // MarkOwnerChanged looks up an owner that does not exist.
    BumpChangeCount();
}

void TDictDoc::MarkOwnerChanged(std::int32_t entryID)
{
    const TDDEntry *entry = EntryAt(entryID);
    if (!entry)
        return;
    const std::size_t q = FirstQualifier(entry->Name);
    if (q == std::string::npos)
        return;
    MarkEntryChanged(FindEntryID(entry->Name.substr(0, q)));
}

// Treats the body as lines of "field: value" parted by "\r", and replaces one value or adds a
// line; a missing section is created. The value should hold no line end, because the next call
// would replace it only up to there.
void TDictDoc::SetSectionField(std::int32_t entryID, const std::string &section, const std::string &field,
                               const std::string &value)
{
    bool found = false;
    std::string body = GetEntrySection(*this, entryID, section, found);
    const std::string label = field + ": ";
    if (body.empty()) {
        body = label + value;
    } else {
        // A field line starts the body or follows a line end: "Name: " is not found in "SubName: ".
        std::size_t at = body.compare(0, label.size(), label) == 0 ? 0 : std::string::npos;
        if (at == std::string::npos) {
            const std::size_t hit = body.find("\r" + label);
            at = hit == std::string::npos ? hit : hit + 1;
        }
        if (at == std::string::npos) {
            body += "\r" + label + value;
        } else {
            // With "Size: 4\rUnit: cm" and the field Unit, at is 8 and the value runs from 14 to
            // 16. The last line has no "\r" behind it, so the end falls back to the body's size.
            const std::size_t valueStart = at + label.size();
            const std::size_t valueEnd = std::min(body.find('\r', valueStart), body.size());
            body.replace(valueStart, valueEnd - valueStart, value);
        }
    }
    SetEntrySection(*this, entryID, section, body, true);
}

bool TDictDoc::HasSQLCodeSection(std::int32_t entryID) const
{
    const TDDEntry *entry = EntryAt(entryID);
    if (!entry)
        return false;
    static const char *const sections[] = {"ViewCode",      "TriggerCode",   "ConstraintCode", "DomainCode",
                                           "RoutineCode",   "CharacterCode", "PrivilegeCode",  "MiscStartCode",
                                           "MiscEndCode",   "TableCode",     "CollationCode",  "TranslationCode",
                                           "AssertionCode", "ActionCode"};
    // The header alone is enough here; unlike in EntrySectionFinder::In, the end mark is not asked
    // for.
    return std::any_of(std::begin(sections), std::end(sections), [&](const char *name) {
        return findIgnoringCase(entry->Definition, header(name)) != std::string::npos;
    });
}
