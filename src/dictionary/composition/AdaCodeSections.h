#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QMenu;
class QTextEdit;
class TDataDoc;

// Hand-written Ada fragments of a package (class), attribute or operation entry, kept between
// marker lines in the entry's "Notes" section: for each section of the entry's kind, in order and
// separated by one line end, the marker, a line end, the text, a line end and the marker again.
// The dictionary holds the sections of the entry loaded last (fAdaSectionBuffers).

constexpr int kFirstAdaSection = 8;
constexpr int kLastAdaSection = 19;

// The marker of a section 8 to 19 ("$$$PACKAGESPEC$$$", ...); empty outside.
std::string AdaSectionMarker(int section);
// The sections of an entry kind in stored order: class (102) 8, 9, 10, 11, 18, 19; attribute (105)
// 12, 13; operation (103) 14 to 17; none for any other kind.
std::vector<int> AdaSectionsOfKind(std::int16_t kind);
// The buffer of a section 8 to 19.
std::string &AdaSectionBuffer(TDataDoc &dictionary, int section);

// Whether switch n of the Ada settings' AddNotesToCode list (items separated by ",", counted from
// 1) is "1".
bool AdaSectionSwitchedOn(const TDataDoc &dictionary, int section);
// True when any of the switches 8 to 17 is on.
bool AdaCodeSectionsEnabled(const TDataDoc &dictionary);

// Empties every buffer, then reads the kind's sections of the entry's Notes into them.
void LoadAdaCodeSections(TDataDoc &dictionary, std::int32_t entryID, std::int16_t kind);
// Makes the kind's sections, from the buffers, the entry's whole Notes section.
void StoreAdaCodeSections(TDataDoc &dictionary, std::int32_t entryID, std::int16_t kind);
// The stored form of the kind's sections (only the switched-on ones with onlySwitchedOn).
std::string AdaCodeSectionsText(TDataDoc &dictionary, std::int16_t kind, bool onlySwitchedOn);
// Reads the kind's switched-on sections (every one with all) from a text into the buffers; a
// section whose marker does not stand exactly twice in the text keeps its buffer.
void ReadAdaCodeSections(TDataDoc &dictionary, const std::string &text, std::int16_t kind, bool all);
// The same between the buffers and an edit field.
void ShowAdaCodeSections(TDataDoc &dictionary, QTextEdit *field, std::int16_t kind);
void ExtractAdaCodeSections(TDataDoc &dictionary, QTextEdit *field, std::int16_t kind, bool all);

// The package name that stands for the language's built-in types.
inline constexpr const char *kPredefinedAdaTypes = "Predefined Ada Types";

// The types package P declares, as the Ada attribute and operation dialogs offer them to the entry
// being edited: P's attributes whose "Constraint" is "Type", then P's state type when a member is a
// "State"; each with its visibility prefix and, outside package P, qualified with P's Alias; sorted
// ignoring case.
std::vector<std::string> AdaPackageTypes(TDataDoc &dictionary, const std::string &editedEntry,
                                         const std::string &package);
// The operations package P declares (only "Generic" ones with genericOnly), in Definition order,
// prefixed and qualified as the types.
std::vector<std::string> AdaPackageOperations(TDataDoc &dictionary, const std::string &editedEntry,
                                              const std::string &package, bool genericOnly);
// The pickers over the current dictionary; nothing without one.
void FillAdaTypeCombo(QComboBox *combo, const std::string &editedEntry, const std::string &package);
void FillAdaTypeMenu(QMenu *menu, const std::string &editedEntry, const std::string &package,
                     const std::function<void(const std::string &type)> &onChosen);
void FillAdaOperationCombo(QComboBox *combo, const std::string &editedEntry, const std::string &package,
                           bool genericOnly);
