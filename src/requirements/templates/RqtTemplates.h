#pragma once

#include "dictionary/templates/TemplateFields.h"

#include <string>
#include <utility>
#include <vector>

class TDictDoc;

// Template texts as the Template Builder writes them, and Definitions rebuilt against another
// template. Texts use CR line ends.
namespace rqttemplates {

// The text of a field list: a "#Details" section with one line per non-memo field (name, ": ",
// type marker, choice marker, default), then one empty section per memo field.
std::string BuildTemplateText(const TemplateFieldsType &fields);
// A default as the builder keeps it: typed text that does not begin with "%" becomes
// "%%Value[text]"; an empty one stays empty.
std::string BuilderDefault(const std::string &typed);

// The fields of a Definition read for their values.
struct DefinitionFields {
    TemplateFieldsType fields;
    // The Definition holds no "##": it is plain text, kept whole.
    bool withoutTemplate = false;
    std::string plainText;
};
DefinitionFields ReadDefinitionFields(const TDictDoc &document, const std::string &definition);

// One line of the conversion list: an old field and the template field it goes to ("UNMAPPED"
// for none).
struct FieldMapping {
    std::string oldName;
    std::string newName;
};
constexpr const char *kUnmapped = "UNMAPPED";
// Each old field to the template field of exactly its name, else to "UNMAPPED".
std::vector<FieldMapping> DefaultMappings(const std::vector<std::string> &oldNames,
                                          const TemplateFieldsType &templateFields);

// The Definition of one entry rebuilt against the template: the template's fields in order,
// valued from the old fields mapped to them; with keepUnmapped the old fields no template field
// took follow, otherwise they are dropped.
std::string ConvertDefinition(const DefinitionFields &old, const TemplateFieldsType &templateFields,
                              const std::vector<FieldMapping> &mappings, bool keepUnmapped);

// CR LF and LF line ends as CR (what entries and template slots store), and back for the screen.
std::string WithCRLineEnds(const std::string &text);
std::string WithCRLFLineEnds(const std::string &text);

} // namespace rqttemplates
