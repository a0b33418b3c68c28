#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TDictDoc;

// The reference lines of a requirement's Parent and Child fields: a keyword, one blank, and three
// fields, each in double quotes and separated by one blank ("" for an empty one), kept whole.

// What the "Add Reference" dialog chose: the target kind (the option DefaultTargetDocRef, a
// negative code), the chosen line of its list and the text of its section field.
struct RequirementReferenceChoice {
    std::int16_t Target = 0;
    std::string Selected;
    std::string Section;
};

std::string RequirementReferenceLine(const std::string &keyword, const std::string &first, const std::string &second,
                                     const std::string &third);

// The diagram kinds and the external requirement name a document and an object: the chosen line
// split at its first "|".
void SplitDocumentAndObject(const std::string &selected, std::string &document, std::string &object);

// The line for a choice made on a requirement document; empty for a target kind that makes none.
// A code file is a browse document unless the document references it as code; the custom
// editors' options decide whether a section is written; the foreign file kinds take their keyword
// from the names of the custom applications (1 to 4).
std::string BuildRequirementReferenceLine(const TDictDoc &requirements, const RequirementReferenceChoice &choice,
                                          const std::vector<std::string> &customApplications = {});

// Adds the line at the end of the field's text (lines end in CR) unless a line of the text is
// exactly it; false when it was there already.
bool AppendReferenceLineOnce(std::string &text, const std::string &line);
// The text without the line that holds the character at `position` (CR line ends).
std::string DeleteLineAt(const std::string &text, std::size_t position);

// The entry name builder's parts: a namespace (before the first ":"), a group (before the first
// "." of the rest) and a local name.
inline constexpr const char *kNoNamespace = "<< No Namespace >>";
inline constexpr const char *kNoTemplate = "<< No Template >>";
struct EntryNameParts {
    std::string Namespace; // kNoNamespace when the name has none
    std::string Group;
    std::string Local;
};
// `ownsMembers`: the loaded entry has member entries, so a name without "." is their group.
EntryNameParts SplitEntryName(const std::string &name, bool ownsMembers);
// group.local (the group alone for an empty local name), behind namespace: when there is one.
std::string ComposeEntryName(const EntryNameParts &parts);
