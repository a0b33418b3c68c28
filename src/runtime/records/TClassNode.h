#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A node of a tree of named entries (a class and the classes below it) that the code generators
// build, sort by name and walk. A node owns its children; any number of children may be added.
class TClassNode {
public:
    static constexpr std::size_t kNameLength = 201;

    TClassNode() = default;
    TClassNode(std::int32_t number, const std::string &firstName, const std::string &secondName);

    // Sets the fields (names cut to 201 characters) and drops any children.
    void Init(std::int32_t number, const std::string &firstName, const std::string &secondName);
    TClassNode *AddChild(std::int32_t number, const std::string &firstName, const std::string &secondName);
    // The child at the 1-based index; null outside 1 to the child count.
    TClassNode *GetChild(std::int32_t index) const;
    std::int32_t ChildCount() const { return std::int32_t(m_children.size()); }
    // Sorts every node's children by first name (bytes), recursively, then cuts each child's first
    // name before its first "#". The root's own name is never cut.
    void SortChildren();
    // Frees the children, recursively.
    void FreeTree();

    std::int32_t Number() const { return m_number; }
    const std::string &FirstName() const { return m_firstName; }
    const std::string &SecondName() const { return m_secondName; }

private:
    std::int32_t m_number = 0;
    std::string m_firstName;
    std::string m_secondName;
    std::vector<std::unique_ptr<TClassNode>> m_children;
};
