/*
 * Takes the text of a requirement's Definition apart into sections, detail rows, scenarios and
 * choices, and puts the first three together again. The work is layered: sections are scanned
 * first, then the text of a single section can be split further by the matching routine. The join
 * functions write the same markers that the split functions look for, so the two sides must be
 * changed together. Everything works on plain strings and no state is kept between calls.
 */
#include "requirements/dialogs/NamedSections.h"

namespace {

bool isAlnum(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool knownField(const TemplateFieldsType &fields, const std::string &name)
{
    return FindTemplateField(fields, name) != 0;
}

// Position after the line end that follows `at` (CR, CR LF or LF).
std::size_t afterLineEnd(const std::string &text, std::size_t at)
{
    // Steps over one line end at most: CR LF counts as one, while of two CRs the second stays as
    // an empty line.
    if (at < text.size() && text[at] == '\r')
        ++at;
    if (at < text.size() && text[at] == '\n')
        ++at;
    return at;
}

bool isBlankText(const std::string &text)
{
    for (const char c : text)
        if (c != ' ' && c != '\r' && c != '\n' && c != '\t')
            return false;
    return true;
}

} // namespace

SectionScan ScanSections(const std::string &definition, const TemplateFieldsType &fields,
                         std::vector<SectionRec> &sections, std::vector<std::string> &undefined)
{
    sections.clear();
    bool inside = false;
    std::string name;
    std::string gathered;
    std::size_t i = 0;
    const std::size_t n = definition.size();
    while (i < n) {
        const char c = definition[i];
        // The double sign is tested before the single one, since its first character would
        // otherwise be taken for a lone "#". It closes a section wherever it stands, not just at
        // the start of a line.
        if (c == '#' && i + 1 < n && definition[i + 1] == '#') {
            if (!inside)
                return SectionScan::BadFormat;
            if (name == "Details" || knownField(fields, name)) {
                // Only sections that are kept count towards the limit; those with unknown names do
                // not.
                if (sections.size() >= kMaxSections)
                    return SectionScan::TooMany;
                sections.push_back({name, gathered});
            } else {
                undefined.push_back(name);
            }
            inside = false;
            gathered.clear();
            i = afterLineEnd(definition, i + 2);
            continue;
        }
        // Inside a section "#Name" is ordinary text, so sections cannot be nested. The name ends
        // at the first space, and the rest of its line is skipped: "#Details more" opens
        // "Details".
        if (c == '#' && i + 1 < n && isAlnum(definition[i + 1]) && !inside) {
            std::size_t end = i + 1;
            while (end < n && definition[end] != ' ' && definition[end] != '\r' && definition[end] != '\n')
                ++end;
            name = definition.substr(i + 1, end - i - 1);
            inside = true;
            // Clears whatever stood between the previous section and this line, so that it does
            // not become part of the new section.
            gathered.clear();
            while (end < n && definition[end] != '\r' && definition[end] != '\n')
                ++end;
            i = afterLineEnd(definition, end);
            continue;
        }
        if (c == '#' && !inside)
            return SectionScan::BadFormat;
        gathered += c;
        ++i;
    }
    // A section still open at the end passes the same name and limit tests as a closed one.
    if (inside) {
        if (name == "Details" || knownField(fields, name)) {
            if (sections.size() >= kMaxSections)
                return SectionScan::TooMany;
            sections.push_back({name, gathered});
        } else {
            undefined.push_back(name);
        }
    }
    return SectionScan::Ok;
}

std::string JoinSections(const std::vector<SectionRec> &sections)
{
    std::string text;
    for (const SectionRec &section : sections) {
        // Name "Details" with text "A: 1" and a CR gives "#Details", CR, "A: 1", CR, "##", CR. A
        // text without a final CR has the "##" on its last line, where ScanSections finds it as
        // well.
        text += '#' + section.Name + '\r' + section.Text;
        text += "##\r";
    }
    return text;
}

bool ParseDetailRows(const std::string &text, const TemplateFieldsType &fields, std::vector<DetailRow> &rows,
                     std::vector<std::string> &undefined)
{
    rows.clear();
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        start = afterLineEnd(text, end);
        // The first colon divides the row, so a value may hold more of them: "Time: 10:30" gives
        // field "Time" and value "10:30".
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        DetailRow row{line.substr(0, colon), line.substr(colon + 1)};
        // Takes off the one space that JoinDetailRows puts after the colon; further leading spaces
        // belong to the value.
        if (!row.Value.empty() && row.Value.front() == ' ')
            row.Value.erase(0, 1);
        if (!knownField(fields, row.Field)) {
            undefined.push_back(row.Field);
            continue;
        }
        // On overflow the rows read so far stay in the list, and the caller learns of it through
        // the result alone.
        if (rows.size() >= kMaxDetailRows)
            return false;
        rows.push_back(std::move(row));
    }
    return true;
}

std::string JoinDetailRows(const std::vector<DetailRow> &rows)
{
    std::string text;
    for (const DetailRow &row : rows)
        text += row.Field + ": " + row.Value + '\r';
    return text;
}

std::string WithoutSectionEnds(std::string text)
{
    // The search goes on from the place of the cut, not behind it, so the second pair of "####" is
    // found too.
    for (std::size_t at = text.find("##"); at != std::string::npos; at = text.find("##", at))
        text.erase(at, 2);
    return text;
}

bool SplitScenarios(const std::string &text, std::vector<SectionRec> &scenarios)
{
    static const std::string kHead = "@Scenario: ";
    scenarios.clear();
    std::size_t at = text.find(kHead);
    // Without a heading the text becomes "Main" even when it is empty, so the caller gets at least
    // one scenario.
    if (at == std::string::npos) {
        scenarios.push_back({"Main", text});
        return true;
    }
    // Mere blanks and line ends before the first heading do not make a scenario.
    if (!isBlankText(text.substr(0, at)))
        scenarios.push_back({"Main", text.substr(0, at)});
    while (at != std::string::npos) {
        const std::size_t nameStart = at + kHead.size();
        std::size_t nameEnd = text.find_first_of("\r\n", nameStart);
        if (nameEnd == std::string::npos)
            nameEnd = text.size();
        SectionRec scenario{text.substr(nameStart, nameEnd - nameStart), {}};
        const std::size_t textStart = afterLineEnd(text, nameEnd);
        const std::size_t close = text.find("@@", textStart);
        scenario.Text = text.substr(textStart, close == std::string::npos ? std::string::npos : close - textStart);
        if (scenarios.size() >= kMaxScenarios)
            return false;
        scenarios.push_back(std::move(scenario));
        if (close == std::string::npos)
            break;
        // The next heading is looked for behind the closing "@@", which also skips the line end
        // JoinScenarios writes there. A heading inside a scenario's text is therefore not taken
        // for a new one.
        at = text.find(kHead, close + 2);
    }
    return true;
}

std::string JoinScenarios(const std::vector<SectionRec> &scenarios)
{
    std::string text;
    for (const SectionRec &scenario : scenarios)
        text += "@Scenario: " + scenario.Name + '\r' + scenario.Text + "@@\r";
    return text;
}

std::vector<std::string> SplitChoices(const std::string &choices)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    // Empty pieces are dropped: "A||B|" gives "A" and "B". The start may equal the length, as
    // after the last bar here; that turn adds nothing and moves the start past the end, which
    // stops the loop.
    while (start <= choices.size()) {
        std::size_t bar = choices.find('|', start);
        if (bar == std::string::npos)
            bar = choices.size();
        if (bar > start)
            items.push_back(choices.substr(start, bar - start));
        start = bar + 1;
    }
    return items;
}

std::string DefinitionFromFields(const TemplateFieldsType &entryFields, int originalCount,
                                 const TemplateFieldsType &documentFields)
{
    std::string details;
    std::string memos;
    for (int i = 1; i <= entryFields.FieldCount; ++i) {
        const std::string &name = entryFields.FieldNames[static_cast<std::size_t>(i - 1)];
        const std::string &value = entryFields.FieldValues[static_cast<std::size_t>(i - 1)];
        const int known = FindTemplateField(documentFields, name);
        // Positions count from 1, so 0 means the document does not have the field. An empty field
        // among the first originalCount is still written: with a count of 2, an empty second field
        // gives a row without a value, while an empty third is skipped.
        if (known == 0 || (value.empty() && i > originalCount))
            continue;
        if (documentFields.FieldTypes[static_cast<std::size_t>(known - 1)] == IsMemo)
            memos += '#' + name + '\r' + value + "##\r";
        else
            details += name + ": " + value + '\r';
    }
    // The details come before the memo sections whatever the order of the fields, and without any
    // detail row their section is left out.
    return (details.empty() ? std::string() : "#Details\r" + details + "##\r") + memos;
}
