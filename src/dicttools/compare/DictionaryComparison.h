#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TDataDoc;
struct TDDEntry;

// What two open data dictionaries have and lack against each other, and the changes that carry
// references and entries from one to the other. Side 1 or side 2 may be missing (null).

enum class CompareCriterion : std::int16_t {
    UniqueDocRefs,         // "Unique Document References"
    CommonDocRefs,         // "Same Document References"
    UniqueEntryNames,      // "Unique Entry Names"
    CommonEntryNames,      // "Same Entry Names"
    SameEntrySameData,     // "Same Entry Same Data"
    SameEntryDifferentData // "Same Entry Different Data"
};

// The criteria that list pairs: both sides stand on the same rows.
bool CriterionListsPairs(CompareCriterion criterion);
bool CriterionListsEntries(CompareCriterion criterion);

struct CompareLists {
    std::vector<std::string> Side1;
    std::vector<std::string> Side2;
};

// The two lists of the criterion. Reference names compare exactly; entries are found through
// each dictionary's own lookup (its case rule).
CompareLists BuildCompareLists(const TDataDoc *doc1, const TDataDoc *doc2, CompareCriterion criterion);

// Whether two entries of the same name hold the same data: Composition, Definition and the
// References text (trailing blanks, tabs and line ends aside), each compared exactly.
bool SameEntryData(const TDataDoc &doc1, const TDDEntry &entry1, const TDataDoc &doc2, const TDDEntry &entry2);

// Removes the named references from the dictionary and from its entries. A team dictionary asks
// first (question 2153) and on Yes keeps the other stations from saving until they reopen it.
// False when nothing was deleted because the user declined.
bool DeleteDocRefs(TDataDoc &dictionary, const std::vector<std::string> &names);
// Deletes the named entries without the usual questions.
void DeleteNamedEntries(TDataDoc &dictionary, const std::vector<std::string> &names);
// Adds the source's named references to the target (refused names are said and skipped).
void CopyDocRefs(const TDataDoc &source, TDataDoc &target, const std::vector<std::string> &names);
// Copies the named entries' texts and references into the target: as new entries, or over the
// target's entries of the same names (replace). Reference targets are remapped to the target's
// document references.
void CopyEntries(const TDataDoc &source, TDataDoc &target, const std::vector<std::string> &names, bool replace);
// Makes, for each name, a target entry whose only reference points at the source's entry of
// that name through a document reference of the source dictionary's file.
void AliasEntries(const TDataDoc &source, TDataDoc &target, const std::vector<std::string> &names);
// The copy's reference targets remapped from the source's document references to the target's.
void RemapCopiedReferences(const TDataDoc &source, TDataDoc &target, TDDEntry &entry, std::int32_t sourceType);
