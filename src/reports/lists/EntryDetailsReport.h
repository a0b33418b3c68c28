#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TDictDoc;

// List > Entry Details...: the chosen template fields and sections of chosen entries, as text, as
// HTML or through a report script. This is the report's model; the dialog is a thin window over it.
// Fields and sections are what the entries' Definitions define: a memo field of a template is a
// section ("#Name" ... "##"), any other field stands in a details section.

// The entry list sorts through tables of 200,001 slots, so it holds at most this many entries.
constexpr std::size_t kEntryDetailsMaxEntries = 200'000;
// More entries than these show the progress window (fewer show the hourglass).
constexpr std::size_t kEntryDetailsSortProgressAbove = 1001;
constexpr std::size_t kEntryDetailsReportProgressAbove = 1000;

constexpr const char *kEntryDetailsNameField = "Name";
constexpr const char *kAllNamespaces = "All Namespaces";

enum class EntryDetailsFormat : std::int16_t { Text = 1, HTML = 2, Script = 3 };

// The conditions of "<-- Add To Selection", in the order the dialog offers them.
const std::vector<std::string> &EntryDetailsConditions();
constexpr const char *kRunScriptCondition = "run script";

// Long steps report here. The dialog's implementation shows the Please Wait note with Cancel once
// Show is called and the hourglass before; tests record what was shown.
class EntryDetailsProgress {
public:
    virtual ~EntryDetailsProgress() = default;
    virtual void Show(const std::string &label) = 0;
    virtual void Message(const std::string &text) = 0;
    // True once the user asked to stop.
    virtual bool Cancelled() = 0;
};
// Makes the progress of one step; null: no progress is shown and nothing can be cancelled.
using EntryDetailsProgressMaker = std::function<std::unique_ptr<EntryDetailsProgress>()>;

// What "run script" and the Script form run. A script is named by a plain file name that stands in
// the script folder; names with a folder part are refused before anything looks for them.
class EntryDetailsScripts {
public:
    virtual ~EntryDetailsScripts() = default;
    virtual bool Exists(const std::string &name) = 0;
    // Runs the script with `exchange` as the scripts' field text; answers the text it left.
    virtual std::string Run(const std::string &name, const std::string &exchange) = 0;
};
// The program's: the script folder of the options, the tool script run and the field text that
// GETFIELD and SETFIELD read and write.
std::unique_ptr<EntryDetailsScripts> MakeToolEntryDetailsScripts();

// False for an empty name and for one that could reach outside the script folder (a "/" or "\",
// a drive's ":", or a name that is "." or "..").
bool IsPlainScriptName(const std::string &name);

struct CheckedName {
    std::string Text;
    bool Checked = false;
};

struct EntryDetailsItem {
    std::int32_t ID = 0;
    std::string Name;
    bool Checked = false;
};

// What the report writes, in list order.
struct EntryDetailsChoice {
    std::vector<std::string> Fields;
    std::vector<std::string> Sections;
    EntryDetailsFormat Format = EntryDetailsFormat::Text;
};

// The outcome of Add To Selection and of the report.
enum class EntryDetailsOutcome { Done, MissingScript, RefusedScriptName, Cancelled };

class EntryDetailsList {
public:
    explicit EntryDetailsList(TDictDoc &document);

    TDictDoc &Document() const { return fDocument; }

    // The fields, sections, condition fields and sort fields the entries' Definitions define,
    // each name once (ignoring case) in order of first appearance in name order of the entries;
    // "Name" comes first in the fields, condition fields and sort fields.
    void CollectFieldsAndSections();
    // Checks the stored names ("|"-joined) that the list holds and brings them to the front in
    // their stored order; the others follow in the order they had, so stored names of fields no
    // longer present change nothing else.
    static void ApplyStoredOrder(std::vector<CheckedName> &list, const std::string &stored);
    static std::string JoinChecked(const std::vector<CheckedName> &list);

    // Refills the entry list in name order, unchecked. Dictionaries leave out entries whose type
    // shares no bit with `typesMask` (an entry of no type only when the mask leaves a kind out);
    // unless `allNamespaces`, an entry whose namespace (the text
    // before the first ":") is not among `namespaces` (ignoring case) is left out.
    void FillEntries(std::uint32_t typesMask, bool allNamespaces, const std::vector<std::string> &namespaces);

    // Sorts the list by the field's value (the name for "Name"), upper-cased, equal keys where the
    // system's exchange sort leaves them. Check marks are cleared. False when cancelled (the list
    // keeps its order).
    bool SortEntries(const std::string &field, const EntryDetailsProgressMaker &progress);

    // Checks every entry for which the condition holds; never clears a check mark. A missing or
    // refused script is found once, before any entry is looked at, and nothing is checked then.
    EntryDetailsOutcome AddToSelection(const std::string &field, const std::string &condition, const std::string &value,
                                       EntryDetailsScripts *scripts);

    // Writes the Text or HTML report of the checked entries into the report being built.
    EntryDetailsOutcome WriteReport(const EntryDetailsChoice &choice, const EntryDetailsProgressMaker &progress) const;
    // The exchange text the Script form hands its script.
    std::string ScriptExchange(const std::string &fields, const std::string &sections) const;

    // The value of a field for an entry: its name for "Name", else the value in its detail sections.
    std::string FieldValue(const EntryDetailsItem &entry, const std::string &field) const;
    // The text Add To Selection compares: the section of that name or, without one, the field value.
    std::string ConditionText(const EntryDetailsItem &entry, const std::string &field) const;

    std::vector<CheckedName> Fields;
    std::vector<CheckedName> Sections;
    std::vector<std::string> ConditionFields;
    std::vector<std::string> SortFields;
    std::vector<EntryDetailsItem> Entries;
    // The entries the filters left out because the list was full.
    std::size_t Dropped = 0;

private:
    TDictDoc &fDocument;
};

// Whether the condition holds for `text`; both are compared lower-cased. A value holding "*", "%"
// or "?" is a pattern.
bool EntryConditionHolds(const std::string &condition, const std::string &text, const std::string &value);

// Text for an HTML page: "<", ">" and "&" become entities (and '"' too, for attribute values).
std::string EscapeHtmlText(const std::string &text);
