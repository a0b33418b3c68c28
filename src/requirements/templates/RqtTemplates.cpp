/*
 * Writes the text of a field template and rebuilds a Definition so that it fits another template.
 * A conversion runs in order: ReadDefinitionFields parses the old text, DefaultMappings proposes a
 * target for each old name, and ConvertDefinition writes the new text from both. BuildTemplateText
 * and ConvertDefinition emit the same shape, a "#Details" section of "name: value" lines and then
 * one section per memo field, closed by "##". Nothing is kept between calls.
 */
#include "requirements/templates/RqtTemplates.h"

#include "dictionary/document/TDictDoc.h"

#include <algorithm>

namespace rqttemplates {
namespace {

constexpr std::size_t kDetailValueChars = 225;

const char *typeMarker(FieldValueTypes type)
{
    switch (type) {
    case IsBoolean:
        return "$$Boolean";
    case IsInteger:
        return "$$Integer";
    case IsFloat:
        return "$$Float";
    case IsDate:
        return "$$Date";
    default:
        return "$$String";
    }
}

std::string upper(std::string text)
{
    // Only a to z change, whatever the locale; other bytes, accented letters included, stay as
    // they are.
    for (char &c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// A section's text less the one line end that closes it before "##".
std::string sectionValue(std::string text)
{
    // The LF is tested first because it stands last in CR LF. "a\r\n" becomes "a", while "a\r\r"
    // loses one CR and keeps its blank line.
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    return text;
}

// An empty value gives "#Name\r##\r" with no blank line between. The closing CR is added here, so
// memo text must first pass through sectionValue or it would gain a line with each conversion.
std::string section(const std::string &name, const std::string &value)
{
    std::string text = "#" + name + "\r";
    if (!value.empty())
        text += value + "\r";
    return text + "##\r";
}

std::string scenario(const std::string &plain)
{
    return "@Scenario: Main\r" + plain + "@@";
}

} // namespace

std::string BuildTemplateText(const TemplateFieldsType &fields)
{
    std::string details;
    std::string memos;
    // A count above kMaxTemplateFields is cut there; a count of zero or less gives an empty text.
    for (int i = 0; i < fields.FieldCount && i < kMaxTemplateFields; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        const std::string &name = fields.FieldNames[at];
        if (fields.FieldTypes[at] == IsMemo) {
            // A memo field leaves only its name in the text: its choices and its default are not
            // written.
            memos += "#" + name + "\r##\r";
            continue;
        }
        details += name + ": " + typeMarker(fields.FieldTypes[at]);
        const std::string &choices = fields.FieldChoices[at];
        if (!choices.empty()) {
            // The brackets tell the kinds of choice apart. A string field "Level" with enforced
            // choices "Low,High" and default "%%Value[Low]" becomes "Level:
            // $$String$$<Low,High>%%Value[Low]".
            switch (fields.FieldChoiceTypes[at]) {
            case IsSuggested:
                details += "$$[" + choices + "]";
                break;
            case IsEnforced:
                details += "$$<" + choices + ">";
                break;
            case IsScript:
                details += "$${" + choices + "}";
                break;
            default:
                break;
            }
        }
        details += fields.FieldDefaults[at] + "\r";
    }
    // The header is added last because only now is it known whether there is a line to put under
    // it; a template of memo fields alone has no "#Details".
    if (!details.empty())
        details = "#Details\r" + details + "##\r";
    return details + memos;
}

std::string BuilderDefault(const std::string &typed)
{
    // The empty test must come first, since front() needs at least one character. "Low" becomes
    // "%%Value[Low]", and passing that in again leaves it unchanged because it now begins with
    // "%".
    if (typed.empty() || typed.front() == '%')
        return typed;
    return "%%Value[" + typed + "]";
}

DefinitionFields ReadDefinitionFields(const TDictDoc &document, const std::string &definition)
{
    DefinitionFields old;
    // Line ends are made CR before parsing, so both the plain text and the collected values carry
    // the form ConvertDefinition cuts and joins on.
    const std::string text = WithCRLineEnds(definition);
    if (text.find("##") == std::string::npos) {
        old.withoutTemplate = true;
        old.plainText = text;
        return old;
    }
    CollectTemplateFields(document, std::string(), old.fields, true, text);
    return old;
}

std::vector<FieldMapping> DefaultMappings(const std::vector<std::string> &oldNames,
                                          const TemplateFieldsType &templateFields)
{
    std::vector<FieldMapping> mappings;
    for (const std::string &name : oldNames)
        mappings.push_back({name, FindTemplateField(templateFields, name) != 0 ? name : std::string(kUnmapped)});
    return mappings;
}

std::string ConvertDefinition(const DefinitionFields &old, const TemplateFieldsType &templateFields,
                              const std::vector<FieldMapping> &mappings, bool keepUnmapped)
{
    const TemplateFieldsType &oldFields = old.fields;
    // The max keeps a negative count from turning into a huge unsigned size.
    std::vector<bool> used(static_cast<std::size_t>(std::max(oldFields.FieldCount, 0)), false);
    // The match is exact, case included, and the first of several equal names wins; -1 means that
    // the mapping names no old field.
    const auto oldIndex = [&oldFields](const std::string &name) {
        for (int i = 0; i < oldFields.FieldCount; ++i)
            if (oldFields.FieldNames[static_cast<std::size_t>(i)] == name)
                return i;
        return -1;
    };
    // The value of the old field the last line maps to `newName`; every such old field is used.
    const auto valueOf = [&](const std::string &newName, bool truncate) {
        std::string value;
        // With A and B both mapped to X, in that order, X gets B's value even if it is empty, and
        // A still counts as used, so keepUnmapped does not bring it back.
        for (const FieldMapping &line : mappings) {
            if (line.newName != newName)
                continue;
            const int i = oldIndex(line.oldName);
            if (i < 0)
                continue;
            const std::size_t at = static_cast<std::size_t>(i);
            used[at] = true;
            value = oldFields.FieldTypes[at] == IsMemo ? sectionValue(oldFields.FieldValues[at])
                                                       : oldFields.FieldValues[at];
            // A detail is a single line, so a memo moved into one keeps its first line only, and
            // at most kDetailValueChars of that: "One\rTwo" gives "One". Values that were not
            // memos are not shortened.
            if (truncate && oldFields.FieldTypes[at] == IsMemo) {
                value = value.substr(0, value.find('\r'));
                value = value.substr(0, std::min(value.size(), kDetailValueChars));
            }
        }
        return value;
    };
    const bool noSectionsBefore = old.withoutTemplate;

    std::string details;
    std::string sections;
    for (int i = 0; i < templateFields.FieldCount; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        const std::string &name = templateFields.FieldNames[at];
        const bool memo = templateFields.FieldTypes[at] == IsMemo;
        const std::string value = valueOf(name, !memo);
        // A detail line is written even without a value, so each non-memo template field appears
        // in the result.
        if (!memo) {
            details += name + ": " + value + "\r";
        } else if (value.empty() && noSectionsBefore && upper(name) == "DESCRIPTION") {
            sections += "#" + name + "\r" + scenario(old.plainText) + "##\r";
        } else {
            sections += section(name, value);
        }
    }
    // This must follow the template loop, because the calls of valueOf there are what fill `used`.
    if (keepUnmapped) {
        for (int i = 0; i < oldFields.FieldCount; ++i) {
            const std::size_t at = static_cast<std::size_t>(i);
            if (used[at])
                continue;
            const std::string &name = oldFields.FieldNames[at];
            if (oldFields.FieldTypes[at] != IsMemo) {
                details += name + ": " + oldFields.FieldValues[at] + "\r";
                continue;
            }
            const std::string value = sectionValue(oldFields.FieldValues[at]);
            if (value.empty() && noSectionsBefore && upper(name) == "DESCRIPTION")
                sections += "#" + name + "\r" + scenario(old.plainText) + "##\r";
            else
                sections += section(name, value);
        }
    }
    std::string text;
    if (!details.empty())
        text = "#Details\r" + details + "##\r";
    return text + sections;
}

std::string WithCRLineEnds(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The CR of a CR LF pair is skipped and its LF then becomes the CR, so "a\r\nb\n" turns
        // into "a\rb\r". A lone CR passes through.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out += text[i] == '\n' ? '\r' : text[i];
    }
    return out;
}

std::string WithCRLFLineEnds(const std::string &text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    // Going through CR first keeps an existing CR LF from being doubled.
    for (const char c : WithCRLineEnds(text)) {
        out += c;
        if (c == '\r')
            out += '\n';
    }
    return out;
}

} // namespace rqttemplates
