#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>

class TDictDoc;
struct TDDEntry;

// The dictionary text list: one block per entry with the keyword lines NAME, COMPOSITION,
// DEFINITION and REFERENCES (requirement documents: NAME, PARENT, DEFINITION, CHILD) in the
// "%KEYWORD" or "KEYWORD:" style of the document's PercentKeywordStyle. The list reports and the
// dictionary import write it; the import reads the percent style back.
class EntryTextWriter {
public:
    // Blocks are appended to `report` (CR line ends).
    EntryTextWriter(TDictDoc &document, std::string &report);

    // Appends the entry's block. Its Composition and Definition lose their trailing blanks and line
    // ends (the entry keeps the shortened texts). With the data dictionary's option
    // ListEntriesInComposition the entries it uses follow, each at most once per writer, however
    // the Compositions refer to each other. A Composition's parse error stays in LastError.
    void WriteEntryAsText(TDDEntry &entry);
    // Writes the entry of that name with the entries it uses, unless it was written already.
    void WriteEntryChildIfNew(const std::string &name);

    // IDs of the entries written so far; a list report empties it before it starts.
    std::unordered_set<std::int32_t> Written;

private:
    void writeBlock(TDDEntry &entry);
    void writeUsedEntries(TDDEntry &entry);
    std::string nameLine(const std::string &name) const;
    std::string keywordLine(int message) const;

    TDictDoc &fDocument;
    std::string &fReport;
};

// Appends an entry's block to the global report (the report buffer or the fast report being
// built), listing the entries it uses through the writer's written set.
void WriteEntryAsText(TDictDoc &document, TDDEntry &entry);
// The set of written entries of WriteEntryAsText above; a list report empties it first.
void ClearWrittenEntries();
