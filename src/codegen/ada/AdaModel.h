#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TDataDoc;

// What the Ada generator and the design validation read of a dictionary: the relation entries
// with their ends (parsed once per run and indexed by class, since every class is compared with
// every relation), and the details of classes, attributes and operations.

struct AdaRelation {
    std::int32_t ID = 0;
    std::string Name;
    std::string Object1, Object2;
    std::string Relation1, Relation2;
    std::string Export1, Export2;
    std::string Multiplic1, Multiplic2;
};

class AdaRelations {
public:
    explicit AdaRelations(TDataDoc &dictionary);

    // Every relation entry, in entry ID order.
    const std::vector<AdaRelation> &All() const { return fAll; }
    // Positions in All() of the relations with the class name (exact) at one end and different
    // names at the two ends, in ID order.
    std::vector<std::size_t> Of(const std::string &className) const;

private:
    std::vector<AdaRelation> fAll;
};

// The details of an entry of an Ada dictionary that the generator uses; an entry that is not there
// gives ID 0 and empty values.
struct AdaEntry {
    std::int32_t ID = 0;
    std::string Name;
    std::string Constraint, Access, DataType, Qualify, Reference, Alias, Physical, Property, When, Directives;
};
// A class's kind is read as its Ada dialog shows it (AdaClassKind).
AdaEntry ReadAdaEntry(TDataDoc &dictionary, std::int32_t id);

// The kind of an Ada class as its Class page shows the stored kind, in its stored spelling: one of
// the page's kinds (matched without case), else "Simple", the page's first.
std::string AdaClassKind(const std::string &stored);

// The package a class becomes: its "Package Name" detail (Alias), else its name without namespace
// prefix. The package's files are named after it, as Ada compilers look units up by that name.
std::string AdaPackageName(const AdaEntry &cls);

// The file of an Ada unit ("Shop.Orders", or a subunit "Shop.Orders.Add"): its name in lower case
// and the suffix. With GNAT's suffixes ".ads" and ".adb" the dots of a child or subunit name become
// hyphens ("shop-orders.ads"), the names GNAT looks units up by.
std::string AdaFileName(const std::string &unit, const std::string &suffix);

// Whether a word is a whole item of a Qualify text (items split at "," or ":", blanks trimmed,
// compared without case).
bool HasAdaQualifier(const std::string &qualify, const std::string &word);

// The entry's name as stored (not its key); empty for no entry.
std::string AdaEntryName(const TDataDoc &dictionary, std::int32_t id);

// The entry ID of a class-like entry of that name (dictionary's case rule); 0 otherwise.
std::int32_t FindAdaClass(TDataDoc &dictionary, const std::string &name);
