#pragma once

#include "codegen/inheritance/InheritanceTree.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class TDataDoc;

// Builds the tree of a root class from the dictionary's "^" and "!" marks. Each class's
// Composition is parsed once per build, and the subclasses of a class come from a map from base
// to subclasses made in one sweep, not from a scan of every class per node.
class InheritanceBuilder {
public:
    InheritanceBuilder(InheritanceTree &tree, InheritanceTree::WidthOf widthOf, bool alphabetize);
    // The tree below the root class (an entry ID of the dictionary). False when the node table
    // filled up before the tree was complete (the rest is left out).
    bool Build(TDataDoc &dictionary, std::int32_t rootID);
    bool Truncated() const { return fTruncated; }

private:
    struct Index {
        // Class key (the dictionary's case rule) to the class-like entries naming it after "^" or
        // "!", in entry-ID order.
        std::map<std::string, std::vector<std::int32_t>> Subclasses;
    };
    const Index &indexOf(TDataDoc &dictionary);
    void buildSubtree(TDataDoc *dictionary, std::int32_t entryID, int parent);

    InheritanceTree &fTree;
    InheritanceTree::WidthOf fWidthOf;
    bool fAlphabetize;
    bool fTruncated = false;
    int fDepth = 0;
    std::map<const TDataDoc *, Index> fIndexes;
};

// The class-like entries of the dictionary, sorted as the root list shows them.
std::vector<std::string> InheritanceClassNames(const TDataDoc &dictionary);
// The entry ID of the class-like entry of that name; 0 when there is none.
std::int32_t FindInheritanceClass(const TDataDoc &dictionary, const std::string &name);
