#include "requirements/matrix/MatrixEntries.h"

#include <cctype>

namespace rqtmatrix {

namespace {

bool isAsciiLetterOrDigit(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u < 128 && std::isalnum(u) != 0;
}

// Every CR not followed by a LF gets one, as the Definition dialog writes its texts.
std::string withCRLF(const std::string &text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        out.push_back(text[i]);
        if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))
            out.push_back('\n');
    }
    return out;
}

// Skips one line end at `i` (CR LF, CR or LF); nothing else is skipped.
std::size_t skipLineEnd(const std::string &text, std::size_t i)
{
    if (i < text.size() && text[i] == '\r')
        ++i;
    if (i < text.size() && text[i] == '\n')
        ++i;
    return i;
}

std::string upper(std::string text)
{
    for (char &c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

DefinitionScan ScanDefinition(const std::string &definition)
{
    DefinitionScan scan;
    const std::string text = withCRLF(definition);
    std::string buffer;
    bool inSection = false;
    // The section whose "##" is awaited; none once the table is full.
    DefinitionSection *open = nullptr;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c != '#') {
            buffer.push_back(c);
            ++i;
            continue;
        }
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (next == '#') {
            // A "##" before any section closes nothing; the scan goes on.
            if (open)
                open->Text = buffer;
            open = nullptr;
            inSection = false;
            buffer.clear();
            i = skipLineEnd(text, i + 2);
            continue;
        }
        if (isAsciiLetterOrDigit(next)) {
            if (inSection) {
                buffer.push_back(c);
                ++i;
                continue;
            }
            std::size_t end = i + 1;
            while (end < text.size() && text[end] != ' ' && text[end] != '\r')
                ++end;
            std::string name = text.substr(i + 1, end - i - 1);
            // The delimiter goes; after a CR its line feed goes too.
            i = end < text.size() && text[end] == ' ' ? end + 1 : skipLineEnd(text, end);
            inSection = true;
            buffer.clear();
            if (scan.Sections.size() < std::size_t(kMaxDefinitionSections)) {
                scan.Sections.push_back({std::move(name), {}});
                open = &scan.Sections.back();
            } else {
                scan.SectionsCut = true;
                open = nullptr;
            }
            continue;
        }
        if (inSection)
            buffer.push_back(c);
        else
            scan.InvalidSyntax = true;
        ++i;
    }
    return scan;
}

void AddSection(const TemplateFieldsType &fields, MatrixEntryRec &entry, const std::string &sectionName,
                const std::string &sectionText)
{
    auto set = [&entry](int position, std::string value) {
        if (position <= 0 || std::size_t(position) >= entry.Fields.size())
            return;
        entry.Fields[std::size_t(position)] = std::move(value);
        entry.FieldUsedBits[std::size_t(position)] = true;
    };
    if (upper(sectionName) != "DETAILS") {
        set(FindTemplateField(fields, sectionName), sectionText);
        return;
    }
    std::size_t start = 0;
    while (start < sectionText.size()) {
        std::size_t end = sectionText.find('\r', start);
        const bool last = end == std::string::npos;
        if (last)
            end = sectionText.size();
        const std::string line = sectionText.substr(start, end - start);
        start = last ? sectionText.size() : end + 2;
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        // The blank after the colon is the writer's; a value written without one keeps its
        // first character.
        std::size_t valueStart = colon + 1;
        if (valueStart < line.size() && line[valueStart] == ' ')
            ++valueStart;
        set(FindTemplateField(fields, line.substr(0, colon)), line.substr(valueStart));
    }
}

bool ReadMatrixEntry(const TemplateFieldsType &fields, MatrixEntryRec &entry, const std::string &name,
                     const std::string &definition)
{
    const std::size_t size = std::size_t(fields.FieldCount) + 1;
    entry.Used = true;
    entry.QueryFailed = false;
    entry.InvalidSyntax = false;
    entry.Fields.assign(size, std::string());
    entry.FieldUsedBits.assign(size, false);
    if (size > 1) {
        entry.Fields[1] = name;
        entry.FieldUsedBits[1] = true;
    }
    const DefinitionScan scan = ScanDefinition(definition);
    entry.InvalidSyntax = scan.InvalidSyntax;
    for (const DefinitionSection &section : scan.Sections)
        AddSection(fields, entry, section.Name, section.Text);
    return scan.SectionsCut;
}

} // namespace rqtmatrix
