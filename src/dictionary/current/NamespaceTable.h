#pragma once

#include <array>
#include <cstdint>
#include <string>

// The namespace table of a data dictionary: record 0 is the root, whose WindowsPath is the project's
// code folder against which relative folders are resolved; records 1 on map the namespace prefix
// of entry names ("Sales:Order") to a code folder and an access mode. A record named "~" + N shares
// its folder with every record N that names none.
constexpr std::int32_t kMaxNamespaceRecords = 5001;
constexpr std::size_t kNamespaceNameLength = 20;
constexpr std::size_t kNamespacePathLength = 225;

// How code of a namespace may be used; a record sets one of its four flags.
enum NamespaceAccess : std::int16_t {
    kAccessNoCode = 1,
    kAccessReadOnly = 2,
    kAccessReadWrite = 3,
    kAccessGenerate = 4,
};

struct NamespaceRecord {
    std::string Name;           // as it stands before ":" in entry names, at most 20 characters
    bool VisibleEntries = true; // shown in the dictionary's own entry list
    bool VisibleRqts = true;    // shown in the entry lists of other documents
    std::string Description;
    std::string WindowsPath; // absolute, relative to the root (beginning with "\"), or empty
    std::string MacintoshPath;
    std::string LinuxPath;
    bool NoCode = false;
    bool ReadOnly = false;
    bool ReadWrite = false;
    bool Generate = true;
};

// The access mode a record grants: the narrowest flag set, 4 when none is.
std::int16_t NamespaceRecordAccess(const NamespaceRecord &record);
// Sets the flags from an access word. Both spellings the system writes are accepted ("Read" or
// "ReadOnly", "Write" or "ReadWrite", "NoCode", "Generate"); any other word grants read-only access,
// never more.
void SetNamespaceAccessWord(NamespaceRecord &record, const std::string &word);
// The word of a record's access mode ("NoCode", "ReadOnly", "ReadWrite", "Generate").
std::string NamespaceAccessWord(const NamespaceRecord &record);

// The per-language settings a dictionary keeps for code keys and data types (language codes 1 to 13).
constexpr int kLanguageCount = 13;
constexpr int kDataTypeCount = 50;
struct LanguageKeySettings {
    std::string KeyPrefix; // at most 10 characters: the comment brackets around generated code keys
    std::string KeySuffix;
    std::array<std::string, kDataTypeCount> DataTypes; // at most 30 characters; empty: unused
};
