#pragma once

#include "dictionary/templates/TemplateFields.h"

#include <string>
#include <vector>

// The section structure of a requirement's Definition as the Requirement Definition dialog edits
// it: "#Name" lines open sections, "##" closes them; the "Details" section holds "field: value"
// lines and the "Description" section named scenarios. Texts use CR line ends.

struct SectionRec {
    std::string Name;
    std::string Text;
};

constexpr std::size_t kMaxSections = 100;
constexpr std::size_t kMaxScenarios = 100;
constexpr std::size_t kMaxDetailRows = 100;

enum class SectionScan {
    Ok,
    BadFormat, // a "#" outside every section that opens none, or "##" with no section open
    TooMany,   // more than kMaxSections sections
};

// Splits the Definition into its sections. A section other than "Details" whose name the field
// list does not hold is left out and its name added to `undefined`. A section left open at the end
// keeps the rest of the text, so nothing typed is lost.
SectionScan ScanSections(const std::string &definition, const TemplateFieldsType &fields,
                         std::vector<SectionRec> &sections, std::vector<std::string> &undefined);

// The Definition again: "#", name, CR, text, "##", CR per section.
std::string JoinSections(const std::vector<SectionRec> &sections);

// The "field: value" rows of a Details text: lines without ":" are left out; rows whose field the
// list does not hold are left out and named in `undefined`. False when there are more than
// kMaxDetailRows rows.
struct DetailRow {
    std::string Field;
    std::string Value;
};
bool ParseDetailRows(const std::string &text, const TemplateFieldsType &fields, std::vector<DetailRow> &rows,
                     std::vector<std::string> &undefined);
std::string JoinDetailRows(const std::vector<DetailRow> &rows);

// A memo text as it goes back into the Definition: every "##" removed, so that no typed text can
// close its section early.
std::string WithoutSectionEnds(std::string text);

// The scenarios of a "Description" text ("@Scenario: name", CR, text, "@@"); a text without any is
// one scenario "Main". Text before the first scenario is kept as a "Main" scenario of its own. An
// unclosed scenario takes the rest of the text. False when there are more than kMaxScenarios.
bool SplitScenarios(const std::string &text, std::vector<SectionRec> &scenarios);
std::string JoinScenarios(const std::vector<SectionRec> &scenarios);

// The choices of a field, split at "|".
std::vector<std::string> SplitChoices(const std::string &choices);

// Matrix-view mode: the Definition written from the entry's own fields (the first
// `originalCount`) and the view's added fields: non-memo fields into one "Details" section, memo
// fields as sections of their own; an added field left empty is not written.
std::string DefinitionFromFields(const TemplateFieldsType &entryFields, int originalCount,
                                 const TemplateFieldsType &documentFields);
