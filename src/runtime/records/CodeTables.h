#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <string>
#include <string_view>

// The fixed tables that turn document type codes, method codes, state table kinds, class styles,
// languages and entry types into words and back. Words that come from the message catalogue are
// looked up at every call, so a lookup always agrees with the catalogue in use. Lookups from a word
// to a code compare the whole text exactly and the first row of the table wins. The tables
// themselves are in CodeTables.cpp.

// Document type codes: four characters, compared exactly.
std::string DocTypeToModelName(std::string_view code);
// A name not in the table gives its first four characters, padded with blanks when shorter.
std::string ModelNameToDocType(std::string_view modelName);
std::string DocTypeTermText(std::string_view code);
// Four blanks when no code's term equals the text.
std::string DocTypeFromTermText(const std::string &term);
std::string ModelTypeTitle(std::string_view code);
std::int16_t DiagramKindOfType(std::string_view code);
std::string TypeOfDiagramKind(std::int16_t kind);
bool IsDataModelType(std::string_view code);
bool IsTextDocType(std::string_view code);
bool IsDictionaryDocType(std::string_view code);
// Catalogue number of the term written for a code; 314 "UNKNOWN" for codes without one.
MessageNumber DocTypeTermNumber(std::string_view code);

// Method codes 1 to 33, state table kinds 0 to 6, class styles 1 to 22, languages.
std::string NotationKeyword(std::int16_t method);
MessageNumber NotationKeywordNumber(std::int16_t method); // 0 when the method has no keyword
bool IsClassNotation(std::int16_t method);
std::string StateTableKindName(std::int16_t kind);
// Leaves text as it was for a style outside 1 to 22.
void ClassStyleKeyword(std::int16_t style, std::string &text);
MessageNumber ClassStyleKeywordNumber(std::int16_t style); // 0 outside 1 to 22
std::string LanguageName(std::int16_t language);
bool IsClassCodeLanguage(std::int16_t language);
bool IsTerminatorStateType(std::int16_t stateType);

// Entry types and the 32-bit masks in which a set of them is kept.
std::string DictTypeKeyword(std::int16_t entryType);
MessageNumber DictTypeKeywordNumber(std::int16_t entryType); // 993 "NoType" for types without one
std::int16_t TypeOfTermNumber(MessageNumber number);
std::string ObjectKindName(std::int16_t entryType);
MessageNumber ObjectKindNameNumber(std::int16_t entryType); // 314 "UNKNOWN" for types without one
// The entry type whose kind name equals the text ("MODULE" gives 2); 0 when none does, also for
// "UNKNOWN", the name of every type without a kind.
std::int16_t ObjectKindFromName(const std::string &name);
std::uint32_t ObjectKindFlag(std::int16_t entryType);
std::int16_t ObjectKindFromFlag(std::uint32_t mask);
inline std::uint32_t AndFlags(std::uint32_t a, std::uint32_t b)
{
    return a & b;
}
inline std::uint32_t OrFlags(std::uint32_t a, std::uint32_t b)
{
    return a | b;
}
inline std::uint32_t XorFlags(std::uint32_t a, std::uint32_t b)
{
    return a ^ b;
}
bool IsClassLikeType(std::int16_t entryType);
bool IsTableLikeType(std::int16_t entryType);
bool IsClassLikeEntry(std::uint32_t mask);
bool IsTableLikeEntry(std::uint32_t mask);
// Throws MyException("IsDataValue has unknown type") for a type the table does not list.
bool IsDataValue(std::int16_t entryType);

// The Ada member kinds and accesses that the Ada generator and the Ada conversion accept, compared
// as stored: the kinds "Standard", "Generic", "Instantiated", "Misc"; the accesses "public",
// "private", "implementation".
bool IsAdaPackageKind(std::string_view kind);
bool IsAdaOperationAccess(std::string_view access);

// Small tests and helpers.
bool TestByteBit(std::uint8_t byte, int n);
std::uint8_t SetByteBit(std::uint8_t byte, int n);
std::uint8_t ClearByteBit(std::uint8_t byte, int n);
bool IsTagStartChar(char c);
// first := v mod 256, second := v div 256 (both toward zero); a zero second takes the first's value.
void UnpackByteRange(std::int16_t v, std::int16_t &first, std::int16_t &second);
// 0 unless the number is a built-in icon (1000 to 1204) or a user icon (10000 to 10999).
void ValidateIconNumber(std::int16_t &icon);
