#pragma once

#include <array>
#include <cstdint>
#include <string>

class TDictDoc;

// The fields that a document's text templates define, offered by name to requirement documents,
// the requirement matrix and reports with their value types, defaults and choices.

enum FieldValueTypes : std::int16_t { IsBoolean = 0, IsInteger = 1, IsFloat = 2, IsDate = 3, IsString = 4, IsMemo = 5 };
enum FieldChoiceTypes : std::int16_t { IsNoChoice = 0, IsEnforced = 1, IsSuggested = 2, IsScript = 3 };

constexpr int kMaxTemplateFields = 100;
constexpr int kMaxTemplateSections = 100;

// Fields are numbered from 1; slot i - 1 holds field i.
struct TemplateFieldsType {
    std::int32_t FieldCount = 0;
    std::array<std::string, kMaxTemplateFields> FieldNames;
    std::array<FieldValueTypes, kMaxTemplateFields> FieldTypes{};
    std::array<std::string, kMaxTemplateFields> FieldChoices;
    std::array<::FieldChoiceTypes, kMaxTemplateFields> FieldChoiceTypes{};
    std::array<std::string, kMaxTemplateFields> FieldDefaults;
    std::array<std::string, kMaxTemplateFields> FieldValues;
    std::array<std::string, kMaxTemplateFields> TemplateNames;
    std::array<bool, kMaxTemplateFields> UsedInActiveView{};
};

// Rebuilds the list: field 1 "Name" (a string), then the fields of every named text template.
void BuildTemplateFieldList(const TDictDoc &document, TemplateFieldsType &fields);
// Adds the fields of one template text. A details section's lines are fields ("name: text" with
// "$$" types, "%%" defaults and "$$[", "$$<", "$${" choices); any other section is one memo field.
// With keepValues a details field keeps the text after ":" as its value instead of its type.
void CollectTemplateFields(const TDictDoc &document, const std::string &templateName, TemplateFieldsType &fields,
                           bool keepValues, const std::string &text);
// The first field whose name equals `name` exactly (1-based); 0 when there is none.
int FindTemplateField(const TemplateFieldsType &fields, const std::string &name);
