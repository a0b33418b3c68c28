#pragma once

#include "dictionary/model/TDDEntry.h"
#include "runtime/records/QvTypes.h"
#include "runtime/files/TypedBlock.h"

#include <array>
#include <cstdint>
#include <string>

class TDictDoc;

// The reference-line language of a requirement's Parent and Child fields: one reference per line,
// a keyword and up to three quoted values. Lines are written whole and read whole, however long:
// a value longer than its slot in the stored reference is refused with a message when the line is
// read, so nothing is ever cut off without the user knowing.

namespace rqtrefs {

// Reference codes that name no document reference.
constexpr std::int16_t kMarker = 0;
constexpr std::int16_t kInherit = -11;
constexpr std::int16_t kInclude = -12;
constexpr std::int16_t kExtend = -13;
constexpr std::int16_t kDictionaryEntry = -26;
constexpr std::int16_t kFirstApplication = -101; // -101 to -104: custom applications 1 to 4
constexpr std::int16_t kLastApplication = -104;

// Longest values a stored reference holds, and the longest list.
constexpr std::size_t kDocumentNameLength = 225;
constexpr std::size_t kTargetLength = 220;
constexpr std::size_t kNameLength = 201;
constexpr std::int64_t kMaxReferences = 10000;

constexpr MessageNumber kDuplicateTarget = 381;

// The names of the four custom applications (the options' CustomApplications; empty names are
// written "Application" and the number).
using ApplicationNames = std::array<std::string, 4>;
ApplicationNames CurrentApplicationNames();

// The keyword a custom application's references are written with (1 to 4).
std::string ApplicationKeyword(const ApplicationNames &applications, int number);

// One reference as a line, without its line end.
std::string ReferenceLine(const TDictDoc &requirements, const entryrefs::TargetRef &reference,
                          const ApplicationNames &applications);
// Every reference of the list, each line ended by one CR; empty for no list.
std::string ReferencesToText(const TDictDoc &requirements, const TypedBlock &list,
                             const ApplicationNames &applications);

// Parses one line; true when it yields a reference. Errors go to LastError (and CustomMessage).
bool ParseReferenceLine(const TDictDoc &requirements, const std::string &line, entryrefs::TargetRef &reference,
                        const ApplicationNames &applications);

// Parses a text of CR (or CR LF, or LF) ended lines into a new list; no list when a line is in
// error (LastError says which) or when no line yields a reference. Two references to one target
// leave 381 in LastError with the list kept whole: the caller decides whether to warn.
TypedBlock TextToReferences(const TDictDoc &requirements, const std::string &text,
                            const ApplicationNames &applications);

// Whether two references of the list share a target: the same code and target, and either name
// empty or both names equal. Runs in time linear in the list's length.
bool HasDuplicateTargets(const TypedBlock &list);

// The keywords a reference line may start with, in the order they are tried, joined by ", ".
std::string KnownReferenceKeywords();

// Keyword, then each value quoted and separated by one blank.
std::string QuotedLine(const std::string &keyword, const std::string &first, const std::string &second,
                       const std::string &third);

} // namespace rqtrefs
