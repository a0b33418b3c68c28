#pragma once

#include "dictionary/services/DictionaryCommandServices.h"

#include <cstdint>
#include <string>

class TDataDoc;
class TDictDoc;
class TDocument;

// An entry's own files outside the dictionary (code or browse, specification, test, HTML): a
// document reference of the file's kind and a KEY reference (kind 99) of the entry to it, whose
// name is the text that marks the entry's place in the file (empty: the entry's name without its
// namespace).

constexpr std::int16_t kEntryKeyReference = 99;

struct EntryFileFind {
    std::string Key;
    std::string FileName; // the document reference's name in capitals
    bool Duplicate = false;
    bool Found = false;
};

// The file of the wanted kind ("CODE" also takes a "BROW" reference); the last matching reference
// wins unless the call is interactive and the user chooses among several.
EntryFileFind FindEntryFile(TDataDoc &dictionary, bool interactive, std::int32_t entryID, bool wrapKey,
                            const std::string &wantedType);

// A name that a document reference may give a file: a bare file name (no folder, drive or
// parent step, no control character). Names from a shared dictionary are outside input and never
// lead a path out of the folder they are looked for in.
bool IsPlainFileName(const std::string &name);

// The name proposed for a new specification (".spc", cut to 205) or test (".Test", cut to 206)
// file of an entry; characters that would make it a path become "_".
std::string ProposedEntryFileName(const std::string &entryName, DictionaryFileKind kind);

// Where a linked code file is: the entry's code folder, the project folder, the namespace folders,
// then the project file search. Empty when found nowhere (or when the name is no plain file name).
// `fileName` is the reference list's record of the name; the path found is in the stored form
// (platform::FilePath::fromRecorded or ExpandToLocalPath make it a path of this machine).
std::string LocateEntryCodeFile(TDataDoc &dictionary, std::int32_t entryID, const std::string &fileName);

// The four commands. Failures are shown as messages (2705, 2686, 32, 2110, 2805).
void OpenEntryCode(TDataDoc &dictionary, std::int32_t entryID);
void OpenEntrySpec(TDataDoc &dictionary, std::int32_t entryID);
void OpenEntryTest(TDataDoc &dictionary, std::int32_t entryID);
void OpenEntryHTML(TDataDoc &dictionary, std::int32_t entryID);

// Links a file to the entry: the document reference (added with that type when missing) and the
// entry's KEY reference to it; the entry is selected alone and loaded. `fileName` is the name as the
// reference list records it (RecordedDocumentName of the file).
void LinkEntryFile(TDataDoc &dictionary, std::int32_t entryID, const std::string &fileName, const std::string &type);

// The entry's name (at most 201 characters).
std::string EntryDisplayName(const TDictDoc &dictionary, std::int32_t entryID);

// The save dialog of the main window starts in the entry's code folder.
void SetSaveFolderForEntry(TDataDoc &dictionary, std::int32_t entryID);

// The path HTML opens with: a key beginning with "#" is an anchor; any other key goes on the
// clipboard (keyToClipboard) and the page opens without one.
std::string HTMLTargetOf(const std::string &path, const std::string &key, std::string &keyToClipboard);
