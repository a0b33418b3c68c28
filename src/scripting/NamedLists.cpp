// The table of named lists of a run and the sort of LISTALPHABETIZE.
#include "scripting/NamedLists.h"

#include "scripting/ScriptInterpreter.h"

#include <algorithm>
#include <numeric>

void AlphabetizeItems(std::vector<std::string> &items)
{
    // The keys are made once; a stable sort keeps items that are equal without case in their order,
    // where an exchange sort would have shuffled them and taken quadratic time doing it.
    std::vector<std::string> keys;
    keys.reserve(items.size());
    for (const std::string &item : items) {
        std::string key = item.substr(0, 255);
        for (char &c : key)
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
        keys.push_back(std::move(key));
    }
    std::vector<std::size_t> order(items.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    // std::string compares its bytes as unsigned characters, that is by character code.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    std::vector<std::string> sorted;
    sorted.reserve(items.size());
    for (std::size_t k : order)
        sorted.push_back(std::move(items[k]));
    items = std::move(sorted);
}

int ScriptInterpreter::GetNameListID(const std::string &name) const
{
    const auto found = fNameListIndex.find(name.size() > 201 ? name.substr(0, 201) : name);
    return found == fNameListIndex.end() ? 0 : found->second;
}

NameListRec *ScriptInterpreter::NameList(int id)
{
    if (id < 1 || std::size_t(id) > fNameList.size())
        return nullptr;
    return &fNameList[std::size_t(id - 1)];
}

int ScriptInterpreter::CreateNameList(const std::string &name)
{
    if (fNameList.size() >= kMaxNameLists)
        return 0;
    // Names are kept as the look-up cuts them, so that a long name finds its list again.
    fNameList.push_back(NameListRec{name.substr(0, 201), {}, 0});
    const int id = int(fNameList.size());
    // A later list of the same name stands for the name from now on.
    fNameListIndex[fNameList.back().Name] = id;
    fNameListCount = id;
    return id;
}

void ScriptInterpreter::ClearNameLists()
{
    fNameList.clear();
    fNameListIndex.clear();
    fNameListCount = 0;
}
