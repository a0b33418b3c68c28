#pragma once

#include <array>
#include <cstdint>
#include <string>

// The alternate keys, indexes or triggers of an entity while the SQL dialogs and generator work on
// them: up to 20 named groups of up to 10 attributes. A slot with an empty name is free. The
// limits are kept by refusing further names, never by writing past them.
struct KeyGroupTable {
    static constexpr int kGroups = 20;
    static constexpr int kMembers = 10;

    struct Member {
        std::string Name; // at most 201 characters
        std::int32_t ID = 0;
    };
    struct Group {
        std::string Name; // at most 201 characters
        std::array<Member, kMembers> Members;
    };

    std::int16_t Count = 0;
    std::array<Group, kGroups> Groups;

    void Clear() { *this = KeyGroupTable(); }
    // The 0-based index of the group of that name among the first Count, appending it when there
    // is room; -1 when the table is full.
    int FindOrAddGroup(const std::string &name);
    // Puts the member into the group unless it is there or the group is full.
    void AddMember(int group, const std::string &name, std::int32_t id);
};
