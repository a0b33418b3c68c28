#include "dictionary/templates/TemplateFields.h"

#include "dictionary/document/TDictDoc.h"

#include <cctype>
#include <string_view>

namespace {

std::string templateFieldsUpper(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool isDetailsSection(const std::string &name)
{
    static const char *const kDetails[] = {"DETAILS",       "GENERALDETAILS",   "USERDETAILS", "C++DETAILS",
                                           "DELPHIDETAILS", "JAVADETAILS",      "PHPDETAILS",  "VISUALBASICDETAILS",
                                           "ADADETAILS",    "SMALLTALKDETAILS", "SQLDETAILS",  "FORTRANDETAILS",
                                           "BASICDETAILS",  "REALBASICDETAILS"};
    const std::string key = templateFieldsUpper(name);
    for (const char *word : kDetails)
        if (key == word)
            return true;
    return false;
}

bool isAlnum(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// The last field of that name (the document's case rule), 0 when none.
int lastFieldNamed(const TemplateFieldsType &fields, const std::string &name, bool caseSensitive)
{
    int found = 0;
    const std::string key = caseSensitive ? name : templateFieldsUpper(name);
    for (int i = 1; i <= fields.FieldCount; ++i) {
        const std::string &other = fields.FieldNames[static_cast<std::size_t>(i - 1)];
        if ((caseSensitive ? other : templateFieldsUpper(other)) == key)
            found = i;
    }
    return found;
}

// The letters after the first "$$" of a line.
FieldValueTypes typeOfLine(std::string_view line)
{
    const std::size_t at = line.find("$$");
    if (at == std::string_view::npos)
        return IsString;
    std::size_t end = at + 2;
    while (end < line.size() && std::isalpha(static_cast<unsigned char>(line[end])))
        ++end;
    const std::string_view word = line.substr(at + 2, end - at - 2);
    if (word == "Boolean")
        return IsBoolean;
    if (word == "Integer")
        return IsInteger;
    if (word == "Float")
        return IsFloat;
    if (word == "Date")
        return IsDate;
    return IsString;
}

std::string defaultOfLine(std::string_view line)
{
    const std::size_t at = line.find("%%");
    if (at == std::string_view::npos)
        return {};
    std::size_t end = at + 2;
    while (end < line.size() && isAlnum(line[end]))
        ++end;
    if (end < line.size() && line[end] == '[') {
        const std::size_t close = line.find(']', end);
        if (close != std::string_view::npos)
            end = close + 1;
    }
    return std::string(line.substr(at, end - at));
}

void choicesOfLine(std::string_view line, std::string &choices, ::FieldChoiceTypes &kind)
{
    choices.clear();
    kind = IsNoChoice;
    struct Form {
        const char *open;
        char close;
        ::FieldChoiceTypes kind;
    };
    static const Form kForms[] = {{"$$[", ']', IsSuggested}, {"$$<", '>', IsEnforced}, {"$${", '}', IsScript}};
    for (const Form &form : kForms) {
        const std::size_t at = line.find(form.open);
        if (at == std::string_view::npos)
            continue;
        const std::size_t start = at + 3;
        std::size_t end = line.find(form.close, start);
        if (end == std::string_view::npos)
            end = line.size();
        choices = std::string(line.substr(start, end - start));
        kind = form.kind;
    }
}

void appendTemplateName(TemplateFieldsType &fields, int field, const std::string &templateName)
{
    std::string &names = fields.TemplateNames[static_cast<std::size_t>(field - 1)];
    names += "|";
    names += templateName;
}

// A new field at the end; false when the list is full.
bool addField(TemplateFieldsType &fields, const std::string &name, const std::string &templateName)
{
    if (fields.FieldCount >= kMaxTemplateFields)
        return false;
    const std::size_t slot = static_cast<std::size_t>(fields.FieldCount);
    ++fields.FieldCount;
    fields.FieldNames[slot] = name;
    fields.FieldTypes[slot] = IsString;
    fields.FieldChoices[slot].clear();
    fields.FieldChoiceTypes[slot] = IsNoChoice;
    fields.FieldDefaults[slot].clear();
    fields.FieldValues[slot].clear();
    fields.TemplateNames[slot] = templateName;
    fields.UsedInActiveView[slot] = false;
    return true;
}

void collectDetailsLine(const TDictDoc &document, const std::string &templateName, TemplateFieldsType &fields,
                        bool keepValues, std::string_view line)
{
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return;
    const std::string name(line.substr(0, colon));
    if (const int existing = lastFieldNamed(fields, name, document.fState.CaseSensitive)) {
        appendTemplateName(fields, existing, templateName);
        return;
    }
    if (!addField(fields, name, templateName))
        return;
    const std::size_t slot = static_cast<std::size_t>(fields.FieldCount - 1);
    if (keepValues) {
        std::string_view value = line.substr(colon + 1);
        if (!value.empty() && value.front() == ' ')
            value.remove_prefix(1);
        fields.FieldValues[slot] = std::string(value);
        return;
    }
    fields.FieldTypes[slot] = typeOfLine(line);
    fields.FieldDefaults[slot] = defaultOfLine(line);
    choicesOfLine(line, fields.FieldChoices[slot], fields.FieldChoiceTypes[slot]);
}

} // namespace

void CollectTemplateFields(const TDictDoc &document, const std::string &templateName, TemplateFieldsType &fields,
                           bool keepValues, const std::string &text)
{
    std::size_t position = 0;
    for (int section = 0; section < kMaxTemplateSections; ++section) {
        std::size_t hash = position;
        while ((hash = text.find('#', hash)) != std::string::npos) {
            if (hash + 1 < text.size() && isAlnum(text[hash + 1]))
                break;
            ++hash;
        }
        if (hash == std::string::npos)
            return;
        std::size_t nameEnd = text.find_first_of(" \r", hash + 1);
        if (nameEnd == std::string::npos)
            nameEnd = text.size();
        const std::string name = text.substr(hash + 1, nameEnd - hash - 1);
        const std::size_t bodyStart = std::min(nameEnd + 1, text.size());
        const std::size_t close = text.find("##", bodyStart);
        if (close == std::string::npos)
            return;
        const std::string_view body(text.data() + bodyStart, close - bodyStart);
        position = close + 2;

        if (isDetailsSection(name)) {
            std::size_t lineStart = 0;
            while (lineStart < body.size()) {
                std::size_t lineEnd = body.find('\r', lineStart);
                if (lineEnd == std::string_view::npos)
                    lineEnd = body.size();
                collectDetailsLine(document, templateName, fields, keepValues,
                                   body.substr(lineStart, lineEnd - lineStart));
                lineStart = lineEnd + 1;
                if (lineStart < body.size() && body[lineStart] == '\n')
                    ++lineStart;
            }
        } else if (const int existing = lastFieldNamed(fields, name, document.fState.CaseSensitive)) {
            appendTemplateName(fields, existing, templateName);
        } else if (addField(fields, name, templateName)) {
            const std::size_t slot = static_cast<std::size_t>(fields.FieldCount - 1);
            fields.FieldTypes[slot] = IsMemo;
            fields.FieldValues[slot] = std::string(body);
        }
    }
}

void BuildTemplateFieldList(const TDictDoc &document, TemplateFieldsType &fields)
{
    fields = TemplateFieldsType();
    addField(fields, "Name", std::string());
    for (int i = 1; i <= kTextTemplateCount; ++i) {
        const std::string &name = document.fState.TextTemplate[static_cast<std::size_t>(i - 1)].Name;
        if (!name.empty())
            CollectTemplateFields(document, name, fields, false, document.TextTemplateText(i));
    }
}

int FindTemplateField(const TemplateFieldsType &fields, const std::string &name)
{
    for (int i = 1; i <= fields.FieldCount && i <= kMaxTemplateFields; ++i)
        if (fields.FieldNames[static_cast<std::size_t>(i - 1)] == name)
            return i;
    return 0;
}
