/*
 * Splits a requirement's Definition text into its "#Name ... ##" sections and files their contents
 * into the field slots of a matrix entry. scanSections walks the stored text once and hands closed
 * sections to a sink as views into that text; ScanDefinition's sink copies them into a list, while
 * ReadMatrixEntry's passes them to addSection. There a "Details" section is split into "name:
 * value" lines, and another section fills the field of its own name. Slots count from 1, and
 * ReadMatrixEntry sizes them before the scan, because setField drops a position beyond them.
 */
#include "requirements/matrix/MatrixEntries.h"

#include <cctype>
#include <string_view>

namespace rqtmatrix {

namespace {

// The test below 128 keeps bytes such as accented Windows-1252 letters from starting a section
// name, whatever the locale. isalnum needs the unsigned value, as a negative char is undefined
// there.
bool isAsciiLetterOrDigit(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u < 128 && std::isalnum(u) != 0;
}

// Every CR not followed by a LF gets one, as the Definition dialog writes its texts.
std::string withCRLF(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        out.push_back(text[i]);
        // The bounds test comes first, so a CR at the very end gets its line feed too: "a\rb\r"
        // becomes "a\r\nb\r\n". A lone LF passes through unchanged.
        if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))
            out.push_back('\n');
    }
    return out;
}

// Skips one line end at `i` (CR LF, CR or LF); nothing else is skipped.
std::size_t skipLineEnd(std::string_view text, std::size_t i)
{
    if (i < text.size() && text[i] == '\r')
        ++i;
    if (i < text.size() && text[i] == '\n')
        ++i;
    return i;
}

// Ignores case, unlike findField, so "#details" opens the field lines as well.
bool isDetails(std::string_view name)
{
    static constexpr std::string_view kDetails = "DETAILS";
    if (name.size() != kDetails.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(name[i])) != kDetails[i])
            return false;
    }
    return true;
}

// The result counts from 1 to match the slots of the entry; 0 means that the name is unknown.
// Names must agree in case, and the first of equal names wins.
int findField(const TemplateFieldsType &fields, std::string_view name)
{
    for (int i = 0; i < fields.FieldCount && i < kMaxTemplateFields; ++i) {
        if (fields.FieldNames[std::size_t(i)] == name)
            return i + 1;
    }
    return 0;
}

// Both views point into the text given to scanSections, so a sink must copy what it keeps beyond
// that text's life.
struct SectionSpan {
    std::string_view name;
    std::string_view text; // the body as stored, line ends as they are
};

// The scan over the stored text: a section's body is the stored text between its name's line
// and its "##", so nothing is copied here.
template <typename Sink>
void scanSections(std::string_view text, bool &invalidSyntax, bool &cut, Sink &&sink)
{
    // inSection says that a name was read and its "##" is still to come; open says that the
    // section also fits under kMaxDefinitionSections. They differ for a section over the limit,
    // whose body is still passed over as a body and not searched for new sections.
    bool inSection = false;
    std::size_t bodyStart = 0;
    std::string_view name;
    bool open = false;
    int count = 0;
    std::size_t i = 0;
    // A section reaches the sink at its "##". One still open when the text ends is not delivered,
    // and that alone sets neither flag.
    while (i < text.size()) {
        const char c = text[i];
        if (c != '#') {
            ++i;
            continue;
        }
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (next == '#') {
            // A "##" before any section closes nothing; the scan goes on.
            if (open)
                sink(SectionSpan{name, text.substr(bodyStart, i - bodyStart)});
            open = false;
            inSection = false;
            i = skipLineEnd(text, i + 2);
            continue;
        }
        if (isAsciiLetterOrDigit(next)) {
            // Inside a body a "#" before a letter or digit, as in "#12", is plain text, so
            // sections do not nest.
            if (inSection) {
                ++i;
                continue;
            }
            std::size_t end = i + 1;
            // A blank or a CR ends the name, a LF does not. "#Details\rA: 1\r##" gives the name
            // "Details" and the body "A: 1\r".
            while (end < text.size() && text[end] != ' ' && text[end] != '\r')
                ++end;
            name = text.substr(i + 1, end - i - 1);
            // The delimiter goes; after a CR its line feed goes too.
            i = end < text.size() && text[end] == ' ' ? end + 1 : skipLineEnd(text, end);
            inSection = true;
            bodyStart = i;
            open = count < kMaxDefinitionSections;
            if (open)
                ++count;
            else
                cut = true;
            continue;
        }
        if (!inSection)
            invalidSyntax = true;
        ++i;
    }
}

// Position 0, findField's answer for an unknown name, stops here, so sections and lines with names
// outside the template are dropped. A name that occurs twice keeps its last value.
void setField(MatrixEntryRec &entry, int position, std::string_view value, bool convertLineEnds)
{
    if (position <= 0 || std::size_t(position) >= entry.Fields.size())
        return;
    if (convertLineEnds)
        entry.Fields[std::size_t(position)] = withCRLF(value);
    else
        entry.Fields[std::size_t(position)].assign(value);
    entry.FieldUsedBits[std::size_t(position)] = true;
}

void addSection(const TemplateFieldsType &fields, MatrixEntryRec &entry, std::string_view sectionName,
                std::string_view sectionText)
{
    if (!isDetails(sectionName)) {
        setField(entry, findField(fields, sectionName), sectionText, true);
        return;
    }
    std::size_t start = 0;
    while (start < sectionText.size()) {
        std::size_t end = sectionText.find('\r', start);
        const bool last = end == std::string_view::npos;
        if (last)
            end = sectionText.size();
        const std::string_view line = sectionText.substr(start, end - start);
        start = last ? sectionText.size() : skipLineEnd(sectionText, end);
        // The first colon splits the line, so "Due: 10:30" gives the field "Due" the value
        // "10:30". A line without a colon is skipped.
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        // The blank after the colon is the writer's; a value written without one keeps its
        // first character.
        std::size_t valueStart = colon + 1;
        if (valueStart < line.size() && line[valueStart] == ' ')
            ++valueStart;
        // The line was cut at its CR, so the value holds none and needs no conversion.
        setField(entry, findField(fields, line.substr(0, colon)), line.substr(valueStart), false);
    }
}

} // namespace

DefinitionScan ScanDefinition(const std::string &definition)
{
    DefinitionScan scan;
    scanSections(definition, scan.InvalidSyntax, scan.SectionsCut, [&scan](const SectionSpan &section) {
        scan.Sections.push_back({std::string(section.name), withCRLF(section.text)});
    });
    return scan;
}

void AddSection(const TemplateFieldsType &fields, MatrixEntryRec &entry, const std::string &sectionName,
                const std::string &sectionText)
{
    addSection(fields, entry, sectionName, sectionText);
}

bool ReadMatrixEntry(const TemplateFieldsType &fields, MatrixEntryRec &entry, const std::string &name,
                     const std::string &definition)
{
    // One more than the fields, as slot 0 holds no field: three fields use slots 1 to 3.
    const std::size_t size = std::size_t(fields.FieldCount) + 1;
    entry.Used = true;
    entry.QueryFailed = false;
    entry.InvalidSyntax = false;
    entry.Fields.assign(size, std::string());
    entry.FieldUsedBits.assign(size, false);
    // The entry's name fills the first field. It goes in before the scan, so a section or field
    // line bearing that field's name replaces it.
    if (size > 1) {
        entry.Fields[1] = name;
        entry.FieldUsedBits[1] = true;
    }
    bool cut = false;
    scanSections(definition, entry.InvalidSyntax, cut,
                 [&](const SectionSpan &section) { addSection(fields, entry, section.name, section.text); });
    return cut;
}

} // namespace rqtmatrix
