#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// One namespace of a data dictionary: the code folder of the entries whose names begin with
// "Name:", and what code may be done with them. Records are numbered from 0 (the root, whose
// WindowsPath is the folder relative paths start from); the dictionary's NumberOfCodeFolders is
// the highest record in use.
struct NamespaceRec {
    std::string Name;          // at most 20 characters
    std::string Description;   // at most 225
    std::string WindowsPath;   // at most 225: absolute, relative to record 0 ("\..."), or empty
    std::string MacintoshPath; // at most 225
    std::string LinuxPath;     // at most 225
    // The access mode: exactly one is set in a well-formed record.
    bool NoCode = false;
    bool ReadOnly = false;
    bool ReadWrite = false;
    bool Generate = false;
    // Whether the entries of the namespace are listed by the dictionary itself and by requirement
    // documents.
    bool VisibleEntries = false;
    bool VisibleRqts = false;

    friend bool operator==(const NamespaceRec &, const NamespaceRec &) = default;
};

// Records a dictionary keeps; files written before the table grew hold the first 1,001.
constexpr std::size_t kNamespaceRecordCount = 5001;
constexpr std::size_t kOldNamespaceRecordCount = 1001;
constexpr std::size_t kNamespaceNameLength = 20;
constexpr std::size_t kNamespacePathLength = 225;

// The access word of the first flag set ("NoCode", "ReadOnly", "ReadWrite", "Generate"); empty
// when none is.
std::string_view NamespaceAccessWord(const NamespaceRec &record);
// Sets the access from a word, taking both spellings the system writes ("Read" or "ReadOnly",
// "Write" or "ReadWrite"). A word it does not know gives read-only access, never more.
void SetNamespaceAccess(NamespaceRec &record, std::string_view word);
