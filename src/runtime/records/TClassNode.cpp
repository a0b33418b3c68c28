/*
 * Builds and orders a tree in which each node owns its children through unique_ptr. Pointers
 * handed out by AddChild and GetChild are borrowed and die when the parent's children are cleared.
 */
#include "runtime/records/TClassNode.h"

#include <utility>

TClassNode::TClassNode(std::int32_t number, const std::string &firstName, const std::string &secondName)
{
    Init(number, firstName, secondName);
}

void TClassNode::Init(std::int32_t number, const std::string &firstName, const std::string &secondName)
{
    m_number = number;
    m_firstName = firstName.substr(0, kNameLength);
    m_secondName = secondName.substr(0, kNameLength);
    m_children.clear();
}

TClassNode *TClassNode::AddChild(std::int32_t number, const std::string &firstName, const std::string &secondName)
{
    // Growing the vector moves only the owning pointers, so node addresses returned earlier stay
    // valid.
    m_children.push_back(std::make_unique<TClassNode>(number, firstName, secondName));
    return m_children.back().get();
}

TClassNode *TClassNode::GetChild(std::int32_t index) const
{
    if (index < 1 || index > ChildCount())
        return nullptr;
    return m_children[std::size_t(index - 1)].get();
}

void TClassNode::SortChildren()
{
    // Exchange sort, as the generators have always ordered classes; std::string compares bytes as
    // unsigned characters, a prefix before the longer name.
    for (std::size_t i = 0; i < m_children.size(); ++i)
        for (std::size_t j = i + 1; j < m_children.size(); ++j)
            if (m_children[j]->m_firstName < m_children[i]->m_firstName)
                std::swap(m_children[i], m_children[j]);
    // Siblings are already in order here, so text from "#" on still counted: "A#2", "A#1" become
    // "A#1", "A#2", and then both read "A".
    for (auto &child : m_children) {
        child->SortChildren();
        const std::size_t hash = child->m_firstName.find('#');
        if (hash != std::string::npos)
            child->m_firstName.erase(hash);
    }
}

void TClassNode::FreeTree()
{
    m_children.clear();
}
