#pragma once

#include <string>
#include <vector>

// A list of names that takes each name once, in the order first met; names are compared as given
// (the caller brings them to the dictionary's case rule when that matters).
class OnceNameList {
public:
    // False when the name was already listed.
    bool Add(const std::string &name);
    bool Contains(const std::string &name) const;
    bool Empty() const { return fNames.empty(); }
    const std::vector<std::string> &Names() const { return fNames; }
    void Clear() { fNames.clear(); }

private:
    std::vector<std::string> fNames;
};

// What a conversion run for Ada found, document by document: the renamed classes (old and new
// name at the same position) and the lists the migration report turns into steps.
struct AdaConversionLists {
    std::vector<std::string> LongNames;
    std::vector<std::string> NewNames;
    OnceNameList DifferentMultiplicities;
    OnceNameList InappropriateRelationships;
    OnceNameList UndefinedEntries;
    OnceNameList BadClassTypeOrProperty;
    OnceNameList IncompleteAttributes;
    OnceNameList IncompleteOperations;
    OnceNameList InvalidDDEntries;
    OnceNameList BadObjectNames;
    OnceNameList BadOperationNames;
    OnceNameList MissingDocuments;
    // The package path first seen for each class name, at the same position.
    std::vector<std::string> FullClassNames;
    std::vector<std::string> FullPackageNames;
    OnceNameList EmptyPackages;
    OnceNameList InconsistentPackages;
};

// Whether any list that needs the user's action holds something (the report then lists the steps;
// otherwise it is one line).
bool AdaConversionNeedsSteps(const AdaConversionLists &lists);

// The "ADA MIGRATION REPORT." with its numbered steps. languageLacksDefaults adds the step on the
// Ada defaults of a dictionary made before Ada was supported. Lines end with a carriage return.
std::string ListAdaMigrationErrors(const AdaConversionLists &lists, bool languageLacksDefaults);

// The whole report of a run: the steps when AdaConversionNeedsSteps, else the one line for
// relationship renaming only or the congratulations, each followed by an empty line.
std::string AdaMigrationReport(const AdaConversionLists &lists, bool renameRelationshipsOnly,
                               bool languageLacksDefaults);
