/*
 * Gathers what an entry report can offer, lets entries be sorted and checked, and writes the
 * checked ones as plain text or HTML. The document is walked once for the field and section names
 * and again to fill the entry list; sorting, selecting and the report then work on that list,
 * which holds an ID, a name and a check mark per entry. The list must therefore be filled before
 * the other entry steps. Long steps poll a progress object for a cancel, and finished text goes in
 * pieces to the shared report buffer. Scripts can take part through an interface whose
 * implementation here runs the tool scripts.
 */
#include "reports/lists/EntryDetailsReport.h"

#include "app/dialogs/EntryTypeDialogs.h"
#include "app/options/AppOptions.h"
#include "app/tools/ToolCommands.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/templates/TemplateFields.h"
#include "platform/LocalPath.h"
#include "reports/text/TDDTextCom.h"
#include "requirements/model/RequirementFieldText.h"
#include "runtime/text/CharClasses.h"
#include "runtime/records/ExchangeSort.h"
#include "runtime/files/Folders.h"
#include "runtime/text/ReportBuffer.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/text/TextSearch.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <unordered_set>

namespace {

constexpr MessageNumber kEntryHead = 297;
// The report is handed to the report buffer in pieces of about this size.
constexpr std::size_t kFlushBytes = 1 << 20;

std::string lower(const std::string &text)
{
    return LowerCaseText(text);
}

// The part before the first colon: "HR:Person" gives "HR". A name without a colon gives the empty
// string, so such an entry passes the namespace filter only when the chosen names include an empty
// one.
std::string namespaceOf(const std::string &name)
{
    const std::size_t colon = name.find(':');
    return colon == std::string::npos ? std::string() : name.substr(0, colon);
}

// Names compared as the list boxes compare their items: without regard to case.
class NameSet {
public:
    // True only the first time a name comes in: after "Total", "TOTAL" gives false. Callers use
    // this to add a name to their list just once, in the spelling met first.
    bool Insert(const std::string &name) { return fKeys.insert(lower(name)).second; }

private:
    std::unordered_set<std::string> fKeys;
};

// Turns CR LF and lone LF into a single CR, the line end used throughout the report. The CR of a
// pair is skipped and its LF becomes the CR, so "a", CR, LF, "b", LF gives "a", CR, "b", CR. A
// lone CR stays.
std::string withCrLineEnds(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out += text[i] == '\n' ? '\r' : text[i];
    }
    return out;
}

// Empties the string even when there is no report buffer, in which case the text is dropped.
// Without the clear, the next flush would hand the same text over again.
void flush(std::string &out)
{
    if (FastReport)
        FastReport->AddBytes(out, false);
    out.clear();
}

std::string progressLine(const char *head, std::size_t n, std::size_t total)
{
    return std::string(head) + std::to_string(n) + " of " + std::to_string(total);
}

} // namespace

const std::vector<std::string> &EntryDetailsConditions()
{
    // Except for the last one, these texts are compared literally in EntryConditionHolds, which
    // also reads the "not " prefix as negation. A text changed here but not there would match no
    // entry.
    static const std::vector<std::string> conditions{"equals",           "not equal",   "contains",
                                                     "contains word",    "not contain", "not contain word",
                                                     kRunScriptCondition};
    return conditions;
}

// Accepts a bare file name only. A slash, backslash or colon could make the name point outside the
// script folder it is joined to, as "." and ".." could by themselves.
bool IsPlainScriptName(const std::string &name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    return name.find_first_of("/\\:") == std::string::npos;
}

// Works in one pass over the input, so the ampersand that starts an entity is not itself escaped
// again, as could happen with one replacement after another.
std::string EscapeHtmlText(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Works out the positive question first and turns the answer round at the end. Both texts are
// lowered beforehand, so case never decides.
bool EntryConditionHolds(const std::string &condition, const std::string &text, const std::string &value)
{
    const std::string t = lower(text);
    const std::string v = lower(value);
    const bool negated = condition.rfind("not ", 0) == 0;
    const bool whole = condition == "equals" || condition == "not equal";
    const bool word = condition == "contains word" || condition == "not contain word";
    // An unknown condition holds for no entry. The run script condition would end here too;
    // AddToSelection handles it before calling this.
    if (!whole && !word && condition != "contains" && condition != "not contain")
        return false;
    bool found = false;
    if (HasWildcards(v)) {
        int start = 0, end = 0;
        found = WildcardFind(v, t, word, whole, true, 1, start, end);
    } else if (whole) {
        found = t == v;
    } else if (word) {
        found = ContainsWord(v, t, true);
    } else {
        // An empty value is found at position 0 of any text, so in this branch "contains" then
        // holds for all entries and "not contain" for none.
        found = t.find(v) != std::string::npos;
    }
    // For "not equal" with text "a" and value "b", found is false and negated is true, so the
    // condition holds; with "a" and "a" both are true and it fails.
    return found != negated;
}

EntryDetailsList::EntryDetailsList(TDictDoc &document) : fDocument(document) {}

// Rebuilds the four name lists with nothing checked, so a stored choice has to be applied again
// afterwards. The name field is put in first and marked as seen, which keeps it at the top and
// stops a template field of the same name from being listed as a second field.
void EntryDetailsList::CollectFieldsAndSections()
{
    Fields.clear();
    Sections.clear();
    ConditionFields.clear();
    SortFields.clear();
    // Three sets, because a name may be a memo in one entry and a plain field in another. It then
    // stands in both Sections and Fields, but just once in ConditionFields.
    NameSet seenFields, seenSections, seenAny;
    Fields.push_back({kEntryDetailsNameField, false});
    ConditionFields.emplace_back(kEntryDetailsNameField);
    SortFields.emplace_back(kEntryDetailsNameField);
    seenFields.Insert(kEntryDetailsNameField);
    seenAny.Insert(kEntryDetailsNameField);

    // One field table for every entry: a fresh one per entry would cost more than the entries.
    auto fields = std::make_unique<TemplateFieldsType>();
    EntryWalk walk;
    TDDEntry *entry = nullptr;
    while (fDocument.BinaryEach(walk, fDocument.fState.StartID, entry)) {
        if (!entry || entry->Definition.find('#') == std::string::npos)
            continue;
        // The table is shared by all entries, so its count must go back to zero, or the names of
        // earlier entries would be gone through again.
        fields->FieldCount = 0;
        CollectTemplateFields(fDocument, std::string(), *fields, false, entry->Definition);
        for (int i = 0; i < fields->FieldCount && i < kMaxTemplateFields; ++i) {
            const std::string &name = fields->FieldNames[static_cast<std::size_t>(i)];
            if (name.empty())
                continue;
            if (fields->FieldTypes[static_cast<std::size_t>(i)] == IsMemo) {
                if (seenSections.Insert(name))
                    Sections.push_back({name, false});
            } else if (seenFields.Insert(name)) {
                Fields.push_back({name, false});
                SortFields.push_back(name);
            }
            if (seenAny.Insert(name))
                ConditionFields.push_back(name);
        }
    }
}

// Moves the stored names to the front, checked and in stored order; the rest follow in their old
// order. With A, B, C and the stored text "C|A" the result is C and A checked, then B. Names no
// longer in the list are ignored, and the match is exact, case included.
void EntryDetailsList::ApplyStoredOrder(std::vector<CheckedName> &list, const std::string &stored)
{
    std::vector<CheckedName> front;
    std::size_t start = 0;
    while (start <= stored.size() && !stored.empty()) {
        std::size_t end = stored.find('|', start);
        if (end == std::string::npos)
            end = stored.size();
        const std::string name = stored.substr(start, end - start);
        const auto found = std::find_if(list.begin(), list.end(),
                                        [&](const CheckedName &item) { return item.Text == name; });
        if (!name.empty() && found != list.end()) {
            // The text has to be copied before the erase, which makes the iterator invalid. Since
            // the item leaves the list, a name stored twice is not found the second time.
            front.push_back({found->Text, true});
            list.erase(found);
        }
        // When the last name ends at the end of the text, this puts start one past the size and
        // ends the loop.
        start = end + 1;
    }
    list.insert(list.begin(), front.begin(), front.end());
}

// The counterpart of ApplyStoredOrder: the checked names in list order, parted by '|'. Unchecked
// items leave no trace, so their order is not kept.
std::string EntryDetailsList::JoinChecked(const std::vector<CheckedName> &list)
{
    std::string joined;
    for (const CheckedName &item : list) {
        if (!item.Checked)
            continue;
        if (!joined.empty())
            joined += '|';
        joined += item.Text;
    }
    return joined;
}

void EntryDetailsList::FillEntries(std::uint32_t typesMask, bool allNamespaces,
                                   const std::vector<std::string> &namespaces)
{
    // Old check marks are lost here, because each entry comes back unchecked.
    Entries.clear();
    Entries.reserve(std::min<std::size_t>(kEntryDetailsMaxEntries,
                                          static_cast<std::size_t>(std::max(0, fDocument.fState.NumberOfEntries))));
    Dropped = 0;
    std::unordered_set<std::string> passingKeys;
    for (const std::string &name : namespaces)
        passingKeys.insert(lower(name));
    const bool dictionary = fDocument.IsDataDictionary();
    // An entry that stands on no diagram has no kind at all; it is left out only when the user
    // leaves some kind out, or a dictionary typed in its window would list nothing.
    std::uint32_t everyKind = 0;
    // Gathers the bits of all the type boxes; boxes with bits 0 and 2, for example, would give 5.
    // Bits of the caller's mask that belong to no box do not matter to the test below.
    for (const EntryTypeBox &box : kEntryTypeBoxes)
        everyKind |= 1U << box.bit;
    const bool allKinds = (typesMask & everyKind) == everyKind;
    EntryWalk walk;
    TDDEntry *entry = nullptr;
    while (fDocument.BinaryEach(walk, fDocument.fState.StartID, entry)) {
        if (!entry)
            continue;
        const auto kinds = static_cast<std::uint32_t>(entry->Type);
        // One shared bit is enough: an entry of kinds 6 passes a mask of 2 but not a mask of 1.
        // Documents that are not data dictionaries skip this test altogether.
        if (dictionary && (kinds == 0 ? !allKinds : (kinds & typesMask) == 0))
            continue;
        if (!allNamespaces && passingKeys.count(lower(namespaceOf(entry->Name))) == 0)
            continue;
        if (Entries.size() >= kEntryDetailsMaxEntries) {
            // Goes on walking past the limit so that Dropped ends as the full number of matching
            // entries left out.
            ++Dropped;
            continue;
        }
        Entries.push_back({entry->ID, entry->Name, false});
    }
}

std::string EntryDetailsList::FieldValue(const EntryDetailsItem &entry, const std::string &field) const
{
    if (field == kEntryDetailsNameField)
        return entry.Name;
    return fDocument.GetEntryDetails(entry.ID, field);
}

// The text a condition is tested on. A section of that name wins, even when it is empty; the
// entry's field value is used only when no section was found.
std::string EntryDetailsList::ConditionText(const EntryDetailsItem &entry, const std::string &field) const
{
    if (field == kEntryDetailsNameField)
        return entry.Name;
    bool found = false;
    std::string section = GetEntrySection(fDocument, entry.ID, field, found);
    return found ? section : fDocument.GetEntryDetails(entry.ID, field);
}

// Returns false on a cancel, and Entries is then as it was, since nothing is moved until the last
// check is past. A completed sort clears all check marks.
bool EntryDetailsList::SortEntries(const std::string &field, const EntryDetailsProgressMaker &progressMaker)
{
    const std::size_t total = Entries.size();
    std::unique_ptr<EntryDetailsProgress> progress = progressMaker ? progressMaker() : nullptr;
    const bool shown = progress && total > kEntryDetailsSortProgressAbove;
    if (shown) {
        progress->Show("Sorting Entries By Field");
        progress->Message("...Loading field values.");
    }
    std::vector<std::string> keys(total);
    for (std::size_t i = 0; i < total; ++i) {
        keys[i] = FieldValue(Entries[i], field);
        UpperShortString(keys[i]);
        // Asks for a cancel at entries 0, 1024, 2048 and so on, to keep the polling cheap. This
        // also happens for short lists, where the progress is made but not shown.
        if (progress && (i & 1023) == 0 && progress->Cancelled())
            return false;
    }
    if (shown)
        progress->Message(progressLine("...Sorting entry ", total, total));
    const std::vector<std::uint32_t> order = ExchangeSortOrder(keys);
    if (progress && progress->Cancelled())
        return false;
    if (shown)
        progress->Message("...Redrawing sorted entry list.");
    std::vector<EntryDetailsItem> sorted;
    sorted.reserve(total);
    // The order holds old positions: 2, 0, 1 puts the third entry first. Each position may occur
    // just once, because the entry is moved out of its old place.
    for (const std::uint32_t from : order) {
        sorted.push_back(std::move(Entries[from]));
        sorted.back().Checked = false;
    }
    Entries = std::move(sorted);
    return true;
}

// Only ever adds check marks, so several calls in a row build up a union. Both script refusals
// come before the loop and leave the marks untouched.
EntryDetailsOutcome EntryDetailsList::AddToSelection(const std::string &field, const std::string &condition,
                                                     const std::string &value, EntryDetailsScripts *scripts)
{
    if (condition == kRunScriptCondition) {
        const std::string name = lower(value);
        if (!IsPlainScriptName(name))
            return EntryDetailsOutcome::RefusedScriptName;
        if (!scripts || !scripts->Exists(name))
            return EntryDetailsOutcome::MissingScript;
        for (EntryDetailsItem &entry : Entries) {
            const std::string exchange = ConditionText(entry, field);
            // Any non-empty answer from the script checks the entry; an empty one leaves its mark
            // as it was. Entries already checked are run as well, unlike in the loop for the other
            // conditions.
            if (!scripts->Run(name, exchange).empty())
                entry.Checked = true;
        }
        return EntryDetailsOutcome::Done;
    }
    for (EntryDetailsItem &entry : Entries) {
        if (!entry.Checked && EntryConditionHolds(condition, ConditionText(entry, field), value))
            entry.Checked = true;
    }
    return EntryDetailsOutcome::Done;
}

// Four parts joined by "$|~": file name, checked entry names, fields, sections. With A and B
// checked and the field text "Name" the tail reads "$|~A|B$|~Name$|~" and then the sections. The
// separators stay when a part is empty, so the positions are fixed.
std::string EntryDetailsList::ScriptExchange(const std::string &fields, const std::string &sections) const
{
    std::string names;
    for (const EntryDetailsItem &entry : Entries) {
        if (!entry.Checked)
            continue;
        if (!names.empty())
            names += '|';
        names += entry.Name;
    }
    return fDocument.fFilename.inMessage() + "$|~" + names + "$|~" + fields + "$|~" + sections;
}

// Writes the checked entries in list order, fields before sections, and leaves out empty values. A
// cancel drops the text still held here, while pieces flushed earlier have already been handed
// over.
EntryDetailsOutcome EntryDetailsList::WriteReport(const EntryDetailsChoice &choice,
                                                  const EntryDetailsProgressMaker &progressMaker) const
{
    const bool html = choice.Format == EntryDetailsFormat::HTML;
    const std::size_t total = Entries.size();
    std::unique_ptr<EntryDetailsProgress> progress = progressMaker ? progressMaker() : nullptr;
    const bool shown = progress && total > kEntryDetailsReportProgressAbove;
    if (shown)
        progress->Show("Generating Report");
    const std::string entryHead = ReportMessageText(kEntryHead);
    const auto text = [html](const std::string &raw) { return html ? EscapeHtmlText(raw) : raw; };

    std::string out;
    // The size is tested only after a whole entry, so the text can run past the flush size; the
    // extra room spares a reallocation when it does so by a little.
    out.reserve(kFlushBytes + 4096);
    if (html)
        out += "<HTML>\r";
    for (std::size_t n = 0; n < total; ++n) {
        const EntryDetailsItem &item = Entries[n];
        if (shown)
            progress->Message(progressLine("...Listing entry ", n + 1, total));
        if (progress && progress->Cancelled())
            return EntryDetailsOutcome::Cancelled;
        if (!item.Checked)
            continue;
        // An entry renamed or deleted since the list was filled is skipped; the entry the list
        // was filled with is almost always still there and is found without a search.
        const TDDEntry *listed = fDocument.EntryAt(item.ID);
        // The ID is trusted only while it still leads to an entry of the same name; otherwise the
        // name is looked up again, and 0 means that it is gone.
        const std::int32_t id = listed && listed->Name == item.Name ? item.ID : fDocument.FindEntryID(item.Name);
        if (id == 0)
            continue;
        const EntryDetailsItem entry{id, item.Name, true};
        bool first = true;
        for (const std::string &field : choice.Fields) {
            const std::string value = FieldValue(entry, field);
            if (value.empty())
                continue;
            if (!html) {
                out.append(field).append(": ").append(value).append("\r");
            } else if (first) {
                // The first non-empty value becomes the entry's heading and opens the list that
                // the later fields and the sections are items of. Its field name is not written;
                // the heading text from the message table stands there instead.
                out.append("<B>").append(entryHead).append("</B>").append(text(value)).append("\r<UL>\r");
            } else {
                out.append("<LI><B>").append(text(field)).append(": </B>").append(text(value)).append("\r");
            }
            first = false;
        }
        for (const std::string &sectionName : choice.Sections) {
            bool found = false;
            const std::string section = GetEntrySection(fDocument, id, sectionName, found);
            if (section.empty())
                continue;
            if (!html) {
                out += sectionName + ":\r" + withCrLineEnds(section) + "\r";
                continue;
            }
            std::string body = withCrLineEnds(section);
            // Trailing blanks and line ends go first, or the loop below would write empty lines at
            // the end of the item.
            while (!body.empty() && (body.back() == ' ' || body.back() == '\r'))
                body.pop_back();
            out.append("<LI><B>").append(text(sectionName)).append(": </B><BR>\r");
            std::size_t start = 0;
            // Each CR ends a line that gets a break; the rest after the last CR is written below
            // without one. For "a", CR, "b", the loop writes "a" with a break and the line after
            // it writes "b".
            for (std::size_t end = body.find('\r'); end != std::string::npos; end = body.find('\r', start)) {
                out.append(text(body.substr(start, end - start))).append("<BR>\r");
                start = end + 1;
            }
            out.append(text(body.substr(start))).append("\r");
        }
        if (html)
            out += "</UL>\r";
        out += "\r";
        if (out.size() >= kFlushBytes)
            flush(out);
    }
    if (html)
        out += "</HTML>\r";
    flush(out);
    return EntryDetailsOutcome::Done;
}

namespace {

class ToolScripts : public EntryDetailsScripts {
public:
    // The script folder is settled once, when the object is made: the path from the options with
    // its macros expanded, or "HTML SCRIPTS" beside the program when none is stored. A later
    // change of the option does not reach an existing object.
    ToolScripts()
    {
        const std::string stored = AppOptions ? AppOptions->ScriptPath : std::string();
        fFolder = stored.empty() ? QFileInfo(ProgramFilePath()).absolutePath() + QStringLiteral("/HTML SCRIPTS")
                                 : platform::localPath(ExpandFolderMacros(stored).toQString());
    }

    bool Exists(const std::string &name) override
    {
        if (!IsPlainScriptName(name))
            return false;
        const QString file = platform::FilePath::fromRecorded(name).toQString();
        const QString plain = platform::localPath(QDir(fFolder).filePath(file));
        if (QFileInfo(plain).isFile())
            return true;
        // The ".hs" ending is tried only for a name without a suffix: "check" may be found as
        // "check.hs", but "check.txt" has to exist as it stands.
        return QFileInfo(file).suffix().isEmpty()
               && QFileInfo(platform::localPath(QDir(fFolder).filePath(file + QStringLiteral(".hs")))).isFile();
    }

    // Text goes in and out through the global RequirementFieldText, so it must be set before the
    // script runs and read straight after. If the script does not write to it, the input comes
    // back, and AddToSelection counts that as a match unless it is empty.
    std::string Run(const std::string &name, const std::string &exchange) override
    {
        RequirementFieldText = exchange;
        DoToolScript(name);
        return RequirementFieldText;
    }

private:
    QString fFolder;
};

} // namespace

std::unique_ptr<EntryDetailsScripts> MakeToolEntryDetailsScripts()
{
    return std::make_unique<ToolScripts>();
}
