#pragma once

#include "runtime/records/QvTypes.h"
#include "runtime/text/TextSearch.h"

#include <cstdint>
#include <string>

class TDictDoc;
struct TDDEntry;

// Named sections of an entry's Definition: a header line "#" + name, a body in which every "#" is
// kept as "~#$", and the end mark "##". Names match without regard to letter case.

// The body of the section with "#" given back; found is false when there is no such section.
std::string GetEntrySection(const TDictDoc &document, std::int32_t entryID, const std::string &name, bool &found);
// Whether an entry has the section (GetEntrySection's found), for a walk over many entries: the
// header is made ready once and each Definition searched where it lies.
class EntrySectionFinder {
public:
    explicit EntrySectionFinder(const std::string &name);
    bool In(const TDDEntry &entry) const;

private:
    CaselessText fHeader;
    std::size_t fHeaderSize;
};
// Replaces the section (appending it at the end). An empty text removes it unless keepEmpty.
// Nothing changes when the result is the same text, or the document is protected.
void SetEntrySection(TDictDoc &document, std::int32_t entryID, const std::string &name, const std::string &text,
                     bool keepEmpty);
// Removes the section from a block, with the line ends before its header; a header without an end
// mark takes the rest of the block with it.
void RemoveSection(CharBlock &block, const std::string &name);
// Moves the section's body under a new name. A protected document keeps its texts.
void RenameEntrySection(TDictDoc &document, std::int32_t entryID, const std::string &oldName,
                        const std::string &newName);

// The character escaping of section bodies.
std::string EscapeSectionBody(const std::string &text);
std::string UnescapeSectionBody(const std::string &text);
