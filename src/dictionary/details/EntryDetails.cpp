/*
 * Moves an entry's structured properties between the "#...Details" sections of its Definition and
 * one shared set of detail buffers in the dictionary. ParseEntryDetails fills the buffers,
 * GetDetailValue and the Qualify and Action readers look at whatever was parsed last, and
 * WriteEntryDetails rebuilds the sections from them. A caller must therefore parse the right entry
 * before reading or writing, and parsing another entry replaces what the buffers held.
 * GetEntryDetails and ExtractNamedSection bypass the buffers and read the text directly. Section
 * headers are built from the current language's name, so the same entry can carry separate
 * language fields for different languages.
 */
#include "dictionary/details/EntryDetails.h"

#include "app/core/AppGlobals.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/records/CodeTables.h"
#include "runtime/messages/MsgB.h"

#include <algorithm>

namespace {

constexpr MessageNumber kReadOnlyDocument = 2073;
constexpr int kGeneralFields = 20;
constexpr int kCustomFields = 20;
// Numbers 21 to 40 belong to no field: labels for them are empty, reads give an empty string and
// SetDetailValue ignores them.
constexpr int kFirstLanguageField = 41;
constexpr int kLastLanguageField = 62;
constexpr int kQualifyField = 44;
constexpr int kActionField = 54;
constexpr std::uint32_t kModuleBit = 0x1;

// Field number n sits at index n - 1, so the order here must follow the numbers in DetailFields.h.
// The labels are also the text written into Definitions; renaming one leaves lines already stored
// under the old label unread.
const char *const kGeneralLabels[kGeneralFields] = {"Describe",   "Stereotype", "Language",   "Generate",
                                                    "Object1",    "Object2",    "Relation1",  "Relation2",
                                                    "Export1",    "Export2",    "Property1",  "Property2",
                                                    "Role1",      "Role2",      "Multiplic1", "Multiplic2",
                                                    "Constrain1", "Constrain2", "Qualifier1", "Qualifier2"};
// Field number n sits at index n - 41, which makes 22 labels: 41 is "DataType" at index 0 and 62
// is "Property" at index 21.
const char *const kLanguageLabels[kLastLanguageField - kFirstLanguageField + 1] = {
    "DataType",   "Arguments",  "Access",   "Qualify",   "Implement", "Directives", "Initialize", "Default",
    "Constraint", "Parameters", "Physical", "AltKey",    "IndexKey",  "Action",     "TrigName",   "Alias",
    "Parent",     "Child",      "Computed", "Reference", "When",      "Property"};

// Folds the letters a to z and leaves other bytes as they are, so matching does not depend on the
// locale.
char upperAZ(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool sameIgnoringCase(const std::string &a, const std::string &b)
{
    return a.size() == b.size()
           && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upperAZ(x) == upperAZ(y); });
}

// A match must begin before `before`: a field is looked for inside its section only, rather than
// through the rest of the Definition for every label the section lacks.
std::size_t findIgnoringCase(const std::string &text, const std::string &needle, std::size_t from = 0,
                             std::size_t before = std::string::npos)
{
    // An empty needle counts as not found, so it cannot match at the first position tried.
    if (needle.empty() || needle.size() > text.size())
        return std::string::npos;
    // The second bound keeps text[i + k] inside the text. `before` limits where a match starts,
    // not where it ends, so callers with a section end must check the end themselves.
    for (std::size_t i = from; i < before && i + needle.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < needle.size() && upperAZ(text[i + k]) == upperAZ(needle[k]))
            ++k;
        if (k == needle.size())
            return i;
    }
    return std::string::npos;
}

std::string cut(const std::string &text, std::size_t length)
{
    return text.size() > length ? text.substr(0, length) : text;
}

// A section of a Definition as the parser sees it: from its header line to its "##" (or the end).
struct SectionSpan {
    bool found = false;
    std::size_t start = 0; // the header's "#"
    std::size_t body = 0;  // the CR that ends the header line
    std::size_t end = 0;   // the "##", or the text's end
};

// Looks for the whole header line, "#" and CR included, so "Details" does not match inside
// "#GeneralDetails". When the header is missing, found stays false and the offsets stay 0.
SectionSpan findSection(const std::string &text, const std::string &name)
{
    SectionSpan span;
    const std::string head = "#" + name + "\r";
    const std::size_t at = findIgnoringCase(text, head);
    if (at == std::string::npos)
        return span;
    span.found = true;
    span.start = at;
    // The span's body starts at the header's own CR, not after it, because readField searches for
    // CR + label. In "#GeneralDetails\rDescribe: x\r##" the body is 15, so the first field line is
    // found like the later ones.
    span.body = at + head.size() - 1;
    const std::size_t mark = text.find("##", span.body);
    // Without an end mark the section runs to the end of the text, which matches what
    // RemoveDetailSection erases.
    span.end = mark == std::string::npos ? text.size() : mark;
    return span;
}

// The value of CR + label + ": " inside the section; values are read as long as they are written,
// so a read-write cycle never cuts one.
std::string readField(const std::string &text, const SectionSpan &span, const std::string &label)
{
    if (!span.found || label.empty())
        return {};
    // The leading CR ties the label to the start of a line, so "Object1: " inside another field's
    // value is not taken for the field.
    const std::string key = "\r" + label + ": ";
    const std::size_t at = findIgnoringCase(text, key, span.body, span.end);
    if (at == std::string::npos || at >= span.end)
        return {};
    const std::size_t from = at + key.size();
    // The key may start before the section's end and still reach past it; the value would then
    // begin outside the section.
    if (from > span.end)
        return {};
    // When no CR follows, find gives npos and the minimum falls back to the section's end. In
    // "#GeneralDetails\rDescribe: x\r##" the value starts at 26 and the line ends at 27, giving
    // "x".
    const std::size_t lineEnd = std::min(text.find('\r', from), span.end);
    return cut(text.substr(from, lineEnd - from), kDetailValueLength);
}

// Template numbers count from 1 while the array counts from 0. Number 0, the answer for "no
// template fits", gives null, so the result of MatchDetailTemplate can be passed straight in.
const DetailTemplateType *templateOf(const TDataDoc &dictionary, int number)
{
    if (number < 1 || number > kDetailTemplateCount)
        return nullptr;
    return &dictionary.fState.DetailTemplate[static_cast<std::size_t>(number - 1)];
}

std::string languageSection()
{
    return LanguageDetailsName(CurrentLanguage) + "Details";
}

// Puts a CR between existing text and the new header, but none in front of a section that opens
// the text. Empty lines still produce a section, such as "#UserDetails\r##", and the presence of
// an empty language section matters to ParseEntryDetails.
void appendSection(std::string &text, const std::string &name, const std::string &lines)
{
    if (!text.empty())
        text += '\r';
    text += "#" + name + "\r" + lines + "##";
}

std::string fieldLine(const std::string &label, const std::string &value)
{
    return label + ": " + value + "\r";
}

// Writes the non-empty fields alone; a field left out reads back as empty, so nothing is lost. The
// buffers are indexed by field number, starting at slot 1.
std::string generalLines(const DetailBuffers &buffers)
{
    std::string lines;
    for (int i = 1; i <= kGeneralFields; ++i) {
        if (!buffers.General[static_cast<std::size_t>(i)].empty())
            lines += fieldLine(DetailFieldLabel(i), buffers.General[static_cast<std::size_t>(i)]);
    }
    return lines;
}

std::string languageLines(const DetailBuffers &buffers)
{
    std::string lines;
    for (int n = kFirstLanguageField; n <= kLastLanguageField; ++n) {
        // Field 41 is in slot 1 and field 62 in slot 22, the same 1-based layout as the general
        // buffer.
        const std::string &value = buffers.Language[static_cast<std::size_t>(n - kFirstLanguageField + 1)];
        if (!value.empty())
            lines += fieldLine(DetailFieldLabel(n), value);
    }
    return lines;
}

// Custom values are stored by position in the buffers but by name in the text, so the template
// supplies the labels. Without a template, or for a field with no name, there is no label to write
// and the value is left out.
std::string customLines(const DetailBuffers &buffers, const DetailTemplateType *templ)
{
    std::string lines;
    if (!templ)
        return lines;
    for (int i = 1; i <= kCustomFields; ++i) {
        const std::string &name = templ->Fields[static_cast<std::size_t>(i - 1)].FieldName;
        const std::string &value = buffers.Custom[static_cast<std::size_t>(i)];
        if (!name.empty() && !value.empty())
            lines += fieldLine(name, value);
    }
    return lines;
}

std::string trimBlanks(const std::string &text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

std::string DetailFieldLabel(int number)
{
    if (number >= 1 && number <= kGeneralFields)
        return kGeneralLabels[number - 1];
    if (number >= kFirstLanguageField && number <= kLastLanguageField)
        return kLanguageLabels[number - kFirstLanguageField];
    return {};
}

// The name becomes part of the section header, so changing a string here would make sections
// already saved under it unreachable. Code 1, and any code not listed, uses "C++".
std::string LanguageDetailsName(std::int16_t language)
{
    switch (language) {
    case 2:
        return "Delphi";
    case 3:
        return "Java";
    case 4:
        return "Php";
    case 5:
        return "VisualBasic";
    case 6:
        return "Ada";
    case 7:
        return "Smalltalk";
    case 8:
        return "SQL";
    case 9:
        return "Fortran";
    case 10:
        return "Basic";
    case 11:
        return "CSharp";
    case 13:
        return "REALbasic";
    default:
        return "C++";
    }
}

// The buffers ------------------------------------------------------------------------------------

std::string TDataDoc::GetDetailValue(int number) const
{
    if (number >= 1 && number <= kGeneralFields)
        return fDetailBuffers.General[static_cast<std::size_t>(number)];
    if (number >= kFirstLanguageField && number <= kLastLanguageField)
        return fDetailBuffers.Language[static_cast<std::size_t>(number - kFirstLanguageField + 1)];
    return {};
}

// Cuts to the same length as readField, so a stored value compares equal after it is written and
// parsed again.
void TDataDoc::SetDetailValue(int number, const std::string &value)
{
    if (number >= 1 && number <= kGeneralFields)
        fDetailBuffers.General[static_cast<std::size_t>(number)] = cut(value, kDetailValueLength);
    else if (number >= kFirstLanguageField && number <= kLastLanguageField)
        fDetailBuffers.Language[static_cast<std::size_t>(number - kFirstLanguageField + 1)] = cut(value,
                                                                                                  kDetailValueLength);
}

// One shared type bit is enough for a match, and the lowest-numbered template wins. With Types 6
// and typeBits 4, 6 & 4 is 4, so that template fits.
int TDataDoc::MatchTemplateByType(std::uint32_t typeBits) const
{
    if (!fState.EnableTemplates)
        return 0;
    for (int i = 1; i <= kDetailTemplateCount; ++i) {
        if ((static_cast<std::uint32_t>(fState.DetailTemplate[static_cast<std::size_t>(i - 1)].Types) & typeBits) != 0)
            return i;
    }
    return 0;
}

// Appends plain field lines without section headers or end marks, and places the custom lines
// last, unlike the stored order, where "UserDetails" comes before the language section.
void TDataDoc::AppendDetailsText(std::string &text, int templateNumber) const
{
    text += generalLines(fDetailBuffers);
    text += languageLines(fDetailBuffers);
    if (templateNumber != 0)
        text += customLines(fDetailBuffers, templateOf(*this, templateNumber));
}

std::string TDataDoc::GetEntryDetails(std::int32_t entryID, const std::string &label) const
{
    const TDDEntry *entry = EntryAt(entryID);
    if (!entry || entry->Definition.empty())
        return {};
    // The first section with a non-empty value wins, so a general field hides a custom or language
    // field with the same label. The buffers stay untouched, which lets this run while a dialog is
    // using them.
    for (const std::string &section : {std::string("GeneralDetails"), std::string("UserDetails"), languageSection()}) {
        std::string value = ExtractNamedSection(label, section, entry->Definition);
        if (!value.empty())
            return value;
    }
    return {};
}

int MatchDetailTemplate(const TDataDoc &dictionary, const TDDEntry &entry)
{
    return dictionary.MatchTemplateByType(static_cast<std::uint32_t>(entry.Type));
}

// There is a single backup slot, so a second save before the restore replaces the first and calls
// cannot be nested.
void SaveDetailBuffers(TDataDoc &dictionary)
{
    dictionary.fDetailBackup = dictionary.fDetailBuffers;
}

void RestoreDetailBuffers(TDataDoc &dictionary)
{
    dictionary.fDetailBuffers = dictionary.fDetailBackup;
}

// Parsing and writing ----------------------------------------------------------------------------

void ParseEntryDetails(TDataDoc &dictionary, std::int32_t entryID)
{
    DetailBuffers &buffers = dictionary.fDetailBuffers;
    buffers.Clear();
    const TDDEntry *entry = dictionary.EntryAt(entryID);
    if (!entry)
        return;
    const std::string &text = entry->Definition;
    const SectionSpan general = findSection(text, "GeneralDetails");
    for (int i = 1; i <= kGeneralFields; ++i)
        buffers.General[static_cast<std::size_t>(i)] = readField(text, general, DetailFieldLabel(i));
    // Custom field names come from the template that fits the entry's type. If none fits, the
    // custom buffers stay empty even when the text has a "UserDetails" section.
    if (const DetailTemplateType *templ = templateOf(dictionary, MatchDetailTemplate(dictionary, *entry))) {
        const SectionSpan user = findSection(text, "UserDetails");
        for (int i = 1; i <= kCustomFields; ++i)
            buffers.Custom[static_cast<std::size_t>(i)] =
                readField(text, user, templ->Fields[static_cast<std::size_t>(i - 1)].FieldName);
    }
    const SectionSpan language = findSection(text, languageSection());
    // An existing language section, even an empty one, stops the defaults below. WriteEntryDetails
    // adds that section each time it stores a change, so a field the user has emptied does not
    // come back as a default.
    if (language.found) {
        for (int n = kFirstLanguageField; n <= kLastLanguageField; ++n)
            buffers.Language[static_cast<std::size_t>(n - kFirstLanguageField + 1)] = readField(text, language,
                                                                                                DetailFieldLabel(n));
        return;
    }
    // Defaults go into the buffers, not the Definition; they reach the entry when something writes
    // the buffers back. Field 46 is Directives.
    if (!dictionary.fDefaults.Directives.empty())
        dictionary.SetDetailValue(46, dictionary.fDefaults.Directives);
    // Field 42 is Arguments. Language 11 is CSharp, and 1 is a code whose section uses the "C++"
    // name.
    if ((CurrentLanguage == 1 || CurrentLanguage == 11) && dictionary.fDefaults.VoidParameters)
        dictionary.SetDetailValue(42, "void");
}

// Parses the entry into the shared buffers to get one value. A caller that still needs their
// contents has to use SaveDetailBuffers and RestoreDetailBuffers around the call.
std::string GetEntryDetailValue(TDataDoc &dictionary, std::int32_t entryID, int number)
{
    if (entryID == 0 || !dictionary.EntryAt(entryID))
        return {};
    ParseEntryDetails(dictionary, entryID);
    return dictionary.GetDetailValue(number);
}

void SetEntryDetailValue(TDataDoc &dictionary, std::int32_t entryID, int number, const std::string &value)
{
    // Cut before comparing, because parsed values are cut too; an overlong value would otherwise
    // look different each time. The copy also keeps the text intact if `value` refers to a buffer
    // that parsing clears.
    const std::string wanted = cut(value, kDetailValueLength);
    if (entryID == 0 || !dictionary.EntryAt(entryID))
        return;
    // All fields must be parsed, not just this one, since WriteEntryDetails rebuilds the three
    // sections from the complete buffers.
    ParseEntryDetails(dictionary, entryID);
    if (dictionary.GetDetailValue(number) == wanted)
        return;
    dictionary.SetDetailValue(number, wanted);
    WriteEntryDetails(dictionary, entryID);
}

void RemoveDetailSection(CharBlock &text, const std::string &sectionName)
{
    const std::string head = "#" + sectionName + "\r";
    std::size_t start = findIgnoringCase(text, head);
    if (start == std::string::npos)
        return;
    // The end mark is searched for before `start` moves back, because head.size() is measured from
    // the header's "#".
    const std::size_t mark = text.find("##", start + head.size() - 1);
    // Also takes the separator that appendSection puts before a header, so repeated writes do not
    // pile up blank lines.
    while (start > 0 && text[start - 1] == '\r')
        --start;
    if (mark == std::string::npos) {
        text.erase(start);
        return;
    }
    // Example: in "abc\r#Details\rx: 1\r##\rdef" the header is at 4 and the mark at 18; start
    // moves back to 3 and end is 20. The CR at 20 stays because text remains on both sides, which
    // leaves "abc\rdef".
    std::size_t end = mark + 2;
    // The line end after the end mark goes too when nothing is left on one side of it, so that no
    // text is left beginning or ending with a stray line end.
    if (end < text.size() && text[end] == '\r' && (end + 1 == text.size() || start == 0))
        ++end;
    text.erase(start, end - start);
}

DetailWrite WriteEntryDetails(TDataDoc &dictionary, std::int32_t entryID)
{
    TDDEntry *entry = dictionary.EntryAt(entryID);
    if (!entry)
        return DetailWrite::Unchanged;
    const DetailBuffers &buffers = dictionary.fDetailBuffers;
    // Works on a copy, so the entry keeps its Definition until the change is known to be real and
    // permitted.
    std::string text = entry->Definition;
    // Each section is removed and then appended at the end, giving the order general, user,
    // language. Text already in that form comes out identical, which is what makes the comparison
    // below useful.
    RemoveDetailSection(text, "GeneralDetails");
    appendSection(text, "GeneralDetails", generalLines(buffers));
    RemoveDetailSection(text, "UserDetails");
    appendSection(text, "UserDetails",
                  customLines(buffers, templateOf(dictionary, MatchDetailTemplate(dictionary, *entry))));
    const std::string language = languageSection();
    RemoveDetailSection(text, language);
    appendSection(text, language, languageLines(buffers));
    if (text == entry->Definition)
        return DetailWrite::Unchanged;
    // Checked after the comparison, so writing back unchanged buffers to a protected dictionary
    // returns Unchanged and shows no message.
    if (dictionary.fState.isProtected) {
        // LastError is set just long enough for ShowLastError to report it, then reset so that
        // later code does not see a stale error.
        LastError = kReadOnlyDocument;
        ShowLastError();
        LastError = 0;
        return DetailWrite::Refused;
    }
    // A name with a qualifier belongs to an owner, which is marked as changed along with the
    // entry.
    if (FirstQualifier(entry->Name) != std::string::npos)
        dictionary.MarkOwnerChanged(entryID);
    dictionary.NoteEntryChangedForTeam(entryID);
    entry->Definition = std::move(text);
    dictionary.BumpChangeCount();
    return DetailWrite::Written;
}

// Reads the old section into the buffers, drops it from the Definition and lets WriteEntryDetails
// store the new sections. With no "#Details" section the entry is untouched, but the buffers have
// still been cleared.
void ConvertOldDetails(TDataDoc &dictionary, std::int32_t entryID)
{
    DetailBuffers &buffers = dictionary.fDetailBuffers;
    buffers.Clear();
    TDDEntry *entry = dictionary.EntryAt(entryID);
    if (!entry)
        return;
    const std::string &text = entry->Definition;
    const SectionSpan old = findSection(text, "Details");
    if (!old.found)
        return;
    // The old section is read for general fields 1 to 3 and language fields 41 to 61; the
    // remaining general fields and Property (62) start out empty.
    for (int i = 1; i <= 3; ++i)
        buffers.General[static_cast<std::size_t>(i)] = readField(text, old, DetailFieldLabel(i));
    for (int n = kFirstLanguageField; n <= 61; ++n)
        buffers.Language[static_cast<std::size_t>(n - kFirstLanguageField + 1)] = readField(text, old,
                                                                                            DetailFieldLabel(n));
    if (const DetailTemplateType *templ = templateOf(dictionary, MatchDetailTemplate(dictionary, *entry))) {
        for (int i = 1; i <= kCustomFields; ++i)
            buffers.Custom[static_cast<std::size_t>(i)] =
                readField(text, old, templ->Fields[static_cast<std::size_t>(i - 1)].FieldName);
    }
    const std::string original = entry->Definition;
    // The old section has to go first, because WriteEntryDetails starts from the Definition and
    // removes just the three newer sections. Reads through the outer `text` are finished by this
    // point.
    entry->Definition.edit([](std::string &text) { RemoveDetailSection(text, "Details"); });
    const std::uint32_t type = static_cast<std::uint32_t>(entry->Type);
    // Class-like entries and those with the module bit get an explicit Language (field 3) when the
    // old section named none.
    if ((IsClassLikeEntry(type) || (type & kModuleBit) != 0) && buffers.General[3].empty())
        buffers.General[3] = LanguageDetailsName(CurrentLanguage);
    // A protected dictionary refuses the write: the entry keeps its old section rather than lose it.
    if (WriteEntryDetails(dictionary, entryID) == DetailWrite::Refused)
        entry->Definition = original;
}

// Readers ----------------------------------------------------------------------------------------

std::string ExtractNamedSection(const std::string &label, const std::string &sectionName, const std::string &text)
{
    const std::size_t head = findIgnoringCase(text, "#" + sectionName);
    if (head == std::string::npos)
        return {};
    const std::size_t bodyStart = head + 1 + sectionName.size();
    const std::size_t mark = text.find("##", bodyStart);
    if (mark == std::string::npos)
        return {};
    std::string value;
    std::size_t at = bodyStart;
    // The first pass sees the rest of the header line, which is normally empty. The scan goes on
    // after a match, so a later line with the same label replaces the value.
    while (at <= mark) {
        const std::size_t lineEnd = std::min(text.find('\r', at), mark);
        const std::string line = text.substr(at, lineEnd - at);
        const std::size_t colon = line.find(':');
        // Everything before the first colon must equal the label, so "Cost" does not match "Cost2:
        // 5". One blank after the colon is dropped; further blanks belong to the value.
        if (colon != std::string::npos && line.compare(0, colon, label) == 0) {
            std::size_t from = colon + 1;
            if (from < line.size() && line[from] == ' ')
                ++from;
            value = line.substr(from);
        }
        if (lineEnd >= mark)
            break;
        at = lineEnd + 1;
    }
    return value;
}

bool HasQualifier(const TDataDoc &dictionary, MessageNumber term)
{
    std::string wanted;
    GetMessageText(term, wanted);
    wanted = trimBlanks(wanted);
    // An empty term would equal the single empty item of an empty Qualify field and report a
    // match.
    if (wanted.empty())
        return false;
    const std::string qualify = dictionary.GetDetailValue(kQualifyField);
    std::size_t at = 0;
    // With "static, Virtual:inline" the items are "static", "Virtual" and "inline". The last one
    // ends at the text's size, and at = size + 1 then stops the loop.
    while (at <= qualify.size()) {
        const std::size_t next = std::min(qualify.find_first_of(",:", at), qualify.size());
        if (sameIgnoringCase(trimBlanks(qualify.substr(at, next - at)), wanted))
            return true;
        at = next + 1;
    }
    return false;
}

std::string GetQualifierValue(const TDataDoc &dictionary, const std::string &keyword)
{
    const std::string qualify = dictionary.GetDetailValue(kQualifyField);
    // Takes the first occurrence of the keyword with matching case, wherever it stands in the
    // field, whereas HasQualifier compares whole items without regard to case.
    const std::size_t at = keyword.empty() ? std::string::npos : qualify.find(keyword);
    if (at == std::string::npos)
        return {};
    // Skips one separator of any kind: for "size=10,packed" and "size", from is 5 and end is 7,
    // giving "10".
    const std::size_t from = at + keyword.size() + 1;
    if (from >= qualify.size())
        return {};
    const std::size_t end = std::min(qualify.find(',', from), qualify.size());
    return qualify.substr(from, end - from);
}

std::string GetActionSetting(const TDataDoc &dictionary, const std::string &itemName)
{
    if (itemName.empty())
        return {};
    const std::string action = dictionary.GetDetailValue(kActionField);
    // The name is a whole item name: "FIR" is not found in "FIRING BEFORE".
    const auto namedAt = [&](std::size_t at) {
        // A name that runs to the end of the text counts as present; the caller then finds no
        // value after it and returns empty.
        const std::size_t after = at + itemName.size();
        return action.compare(at, itemName.size(), itemName) == 0 && (after >= action.size() || action[after] == ' ');
    };
    std::size_t start = std::string::npos;
    // Searching with the ";" in front limits hits to item starts. For "FIR" in "FIRING BEFORE;FIR
    // 3" the hit is at 13, the name at 14 and the value at 18, giving "3".
    for (std::size_t hit = action.find(";" + itemName); hit != std::string::npos;
         hit = action.find(";" + itemName, hit + 1)) {
        if (namedAt(hit + 1)) {
            start = hit + 1;
            break;
        }
    }
    // The first item has no ";" before it and is tried last, so a matching later item takes
    // precedence.
    if (start == std::string::npos && namedAt(0))
        start = 0;
    if (start == std::string::npos)
        return {};
    const std::size_t from = start + itemName.size() + 1;
    if (from >= action.size())
        return {};
    const std::size_t end = std::min(action.find(';', from), action.size());
    return action.substr(from, end - from);
}

std::string EntryDetailsTextOf(TDataDoc &dictionary, const std::string &name)
{
    const std::int32_t id = dictionary.FindEntryID(name);
    const TDDEntry *entry = dictionary.EntryAt(id);
    if (!entry)
        return {};
    // Replaces the shared buffers with this entry's fields, including any defaults for a missing
    // language section, so the returned text can show values that are not in the Definition. An
    // unknown name returns earlier and leaves the buffers alone.
    ParseEntryDetails(dictionary, id);
    std::string text;
    dictionary.AppendDetailsText(text, MatchDetailTemplate(dictionary, *entry));
    return text;
}
