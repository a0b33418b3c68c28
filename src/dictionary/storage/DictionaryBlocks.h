#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct DDDefaultsRec;
struct DictDocState;
struct LanguageSettingsRec;
struct NamespaceRec;
struct RootPathRec;
struct SQLDropRec;

// The byte forms of the six fixed blocks at the start of a data dictionary's body: packed
// little-endian records (the stored colour words of the document state excepted, which are
// big-endian), Booleans as one byte, a text of at most n characters as n + 1 bytes (a length
// byte, the characters, zeros). Packing writes zeros into every byte no field owns; unpacking
// ignores those bytes and never takes a length byte beyond its field's capacity. Each gives the
// number of bytes it packed or unpacked, which is always the block's size.
namespace ddblocks {

constexpr std::size_t kDictDocStateBytes = 10005;
constexpr std::size_t kDDDefaultsBytes = 1790;
constexpr std::size_t kNamespaceRecBytes = 934;
constexpr std::size_t kRootPathRecBytes = 678;
constexpr std::size_t kLanguageSettingsBytes = 2024;
constexpr std::size_t kSQLDropRecBytes = 144;

// The state's stored colours are its MacDefaultColors; the caller keeps them in step with
// DefaultColors.
std::size_t PackDictDocState(const DictDocState &state, std::uint8_t *out);
std::size_t UnpackDictDocState(DictDocState &state, const std::uint8_t *in);
std::size_t PackDDDefaults(const DDDefaultsRec &record, std::uint8_t *out);
std::size_t UnpackDDDefaults(DDDefaultsRec &record, const std::uint8_t *in);
std::size_t PackNamespace(const NamespaceRec &record, std::uint8_t *out);
std::size_t UnpackNamespace(NamespaceRec &record, const std::uint8_t *in);
std::size_t PackRootPath(const RootPathRec &record, std::uint8_t *out);
std::size_t UnpackRootPath(RootPathRec &record, const std::uint8_t *in);
std::size_t PackLanguageSettings(const LanguageSettingsRec &record, std::uint8_t *out);
std::size_t UnpackLanguageSettings(LanguageSettingsRec &record, const std::uint8_t *in);
std::size_t PackSQLDrop(const SQLDropRec &record, std::uint8_t *out);
std::size_t UnpackSQLDrop(SQLDropRec &record, const std::uint8_t *in);

} // namespace ddblocks
