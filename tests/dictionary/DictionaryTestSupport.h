#pragma once

#include "dictionary/DictionaryWindowAndTeamApi.h"
#include "dictionary/document/TDictDoc.h"

#include <cmath>
#include <string>
#include <vector>

namespace dicttest {

// A dictionary window that records what the document asks of it.
class FakeWindow : public DictionaryWindowApi {
public:
    void HistoryDelete(const std::string &name) override { deletedNames.push_back(name); }
    void EmptyEntryForm() override { ++formsEmptied; }
    bool UsesTreeStructure() const override { return treeStructure; }

    std::vector<std::string> deletedNames;
    int formsEmptied = 0;
    bool treeStructure = true;
};

inline std::vector<std::string> namesInOrder(const TDictDoc &doc)
{
    std::vector<std::string> names;
    EntryWalk walk;
    TDDEntry *e = nullptr;
    while (doc.BinaryEach(walk, doc.fState.StartID, e))
        names.push_back(e->Name);
    return names;
}

// Height of the subtree at `id`; -1 marks a broken weight anywhere below.
inline int checkedHeight(const TDictDoc &doc, std::int32_t id)
{
    if (id == 0)
        return 0;
    const TDDEntry *e = doc.EntryAt(id);
    if (!e)
        return -1;
    const int l = checkedHeight(doc, e->LeftID);
    const int r = checkedHeight(doc, e->RightID);
    if (l < 0 || r < 0 || e->Weight != doc.EntryWeight(e->LeftID) + doc.EntryWeight(e->RightID))
        return -1;
    return 1 + (l > r ? l : r);
}

} // namespace dicttest
