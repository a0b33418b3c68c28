#pragma once

#include <cstdint>
#include <string>
#include <vector>

class QComboBox;
class TDataDoc;
class TMultiDoc;

// Lists a class entry derives from its Composition (the class after each mark: "^" superclass,
// "!" implemented interface, "&" related class) and its Definition (operations and events).
// Names that are no entry are passed over everywhere.

// The names after each "^" ("&", "!") of the class's Composition, in order.
std::vector<std::string> ListCaretNames(const TDataDoc &dictionary, std::int32_t classID);
std::vector<std::string> ListAmpersandNames(const TDataDoc &dictionary, std::int32_t classID);
std::vector<std::string> ListExclamationNames(const TDataDoc &dictionary, std::int32_t classID);

// The other class-like entries whose cached Composition names the class after "^" ("&", "!"),
// once per such mark. An entry whose Composition has not been parsed since it was read or changed
// is not looked at.
std::vector<std::string> FindCaretReferrers(const TDataDoc &dictionary, std::int32_t classID);
std::vector<std::string> FindAmpersandReferrers(const TDataDoc &dictionary, std::int32_t classID);
std::vector<std::string> FindExclamationReferrers(const TDataDoc &dictionary, std::int32_t classID);
// The IDs of the other class-like entries that name the class after "^" or "!" (as above).
std::vector<std::int32_t> FindClassesNaming(const TDataDoc &dictionary, std::int32_t classID);

// The operations (or events) a class inherits through "^" and "!", base by base, depth first: a
// base's own bases first, then, for an interface, the item base name + " (Add All Operations)",
// then the base's members with their qualifiers. A base that refers to another open dictionary
// gives that dictionary's entry of its name first. A class met again (a circle of marks) adds
// nothing the second time.
std::vector<std::string> InheritedOperationNames(TDataDoc &dictionary, std::int32_t classID, bool operations);
// The attributes a class or entity inherits through "^" and "!": each base's own bases first, then
// its members, last first. The class itself adds none, and a class met again (a circle of marks)
// ends that branch of the walk.
std::vector<std::string> InheritedAttributeNames(TDataDoc &dictionary, std::int32_t classID);
// Adds those of the current dictionary to the combo box and sorts all its items (ignoring case
// unless the dictionary is case sensitive). No current dictionary: the box stays as it is.
void FillInheritedOperationCombo(QComboBox *combo, std::int32_t classID, bool operations);

// Class name + "_" + member name for each member of the class's Composition whose entry's
// "DataType" is "innerclass", "innerstruct" or "innerinterface".
std::vector<std::string> ListInnerClassNames(TDataDoc &dictionary, std::int32_t classID);

// "-" + name when the entry's visibility field says "Private", else "+" + name.
std::string PrefixByVisibility(TDataDoc &dictionary, std::int32_t entryID, const std::string &name);
// The Ada package names ("Alias") of the current dictionary's class-like entries, each with its
// visibility prefix, sorted ignoring case.
void FillPackageNameCombo(QComboBox *combo);
// For Ada: a box text "+" or "-" and a package name becomes the name of the class whose Alias it
// is. True when the text was replaced.
bool PackageComboToClassName(QComboBox *combo);

// The diagram documents open in the program.
std::vector<TMultiDoc *> OpenDiagramDocuments();
// Whether a shape of one of the documents has the name (entry or displayed name, ignoring case).
bool DiagramsHaveShapeNamed(const std::vector<TMultiDoc *> &diagrams, const std::string &name);
// A class name for the qualified name Q that no entry and no shape of the diagrams uses: the part
// of Q after its last "." cut to 87 characters, then 1, 2, ... until free; a class entry of that
// name whose Alias is Q is taken as it is. Cleaned of characters names may not hold.
std::string MakeUniqueClassName(TDataDoc &dictionary, const std::string &qualified,
                                const std::vector<TMultiDoc *> &diagrams);
