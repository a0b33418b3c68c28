#pragma once

#include "platform/FilePath.h"
#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <functional>
#include <string>

class TDataDoc;

// The one entry point through which generation commands ask for the code of a dictionary entry.

// What a language generator is given: the dictionary, the entry, the fragment type, the two SQL
// values (0 for other callers), the whole file path and its name part, and the output block.
struct LanguageRequest {
    TDataDoc &Dictionary;
    std::int32_t EntryID;
    std::int16_t Fragment;
    std::int16_t SQLValue1;
    std::int16_t SQLValue2;
    // The generated file's path and name as the code names them (Windows-1252 text).
    const std::string &FilePath;
    const std::string &FileName;
    CharBlock &Output;
};
using LanguageGenerator = std::function<void(const LanguageRequest &)>;

// Language codes of the dispatch table.
namespace codelanguage {
constexpr std::int16_t Cpp = 1;
constexpr std::int16_t Pascal = 2;
constexpr std::int16_t Java = 3;
constexpr std::int16_t PHP = 4;
constexpr std::int16_t VisualBasic = 5;
constexpr std::int16_t Ada = 6;
constexpr std::int16_t SQL = 8;
constexpr std::int16_t Fortran = 9;
constexpr std::int16_t Basic = 10;
constexpr std::int16_t CSharp = 11;
constexpr std::int16_t Xojo = 13;
} // namespace codelanguage

// Fills (or with an empty function clears) the generator of a language code. The generators of
// each language register here at start-up.
void RegisterLanguageGenerator(std::int16_t language, LanguageGenerator generator);
bool LanguageGeneratorRegistered(std::int16_t language);

// Generates the code of the named entry (cut to 201 characters) in the current language and
// appends it to the output. A missing entry is asked about (No stops the run). A language whose
// generator is not built says so once per run and writes nothing; Visual Basic and unknown codes
// write nothing. With ReplaceTabsWithSpaces on, the tabs of what this call wrote become blanks.
void GenerateEntryCode(TDataDoc &dictionary, const std::string &entryName, std::int16_t fragment,
                       std::int16_t sqlValue1, std::int16_t sqlValue2, const platform::FilePath &file,
                       CharBlock &output);

// Forgets which unavailable languages were reported (BeginCodeGenerationRun calls it).
void ForgetUnavailableLanguageReports();

// The file name part of a path (after the last "/" or "\").
std::string CodeFileNamePart(const std::string &path);
