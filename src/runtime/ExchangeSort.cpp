#include "runtime/ExchangeSort.h"

#include <algorithm>
#include <numeric>

// Looking only at one group of equal keys: the exchange sort moves the smallest remaining key to
// the front on each pass and carries every key it passes over one step along the chain of ever
// smaller keys. While smaller keys remain, a pass changes the group's order only when the group's
// first members stand before every smaller key; then the first of those members moves behind the
// others of them. A member with d smaller keys before it in the original list joins that leading
// run at pass d, and there are as many passes before the group's own turn as there are smaller
// keys. So the order follows from rotations of a growing leading run.
void ExchangeTieOrder(std::vector<std::uint32_t> &members, const std::vector<std::uint32_t> &before,
                      std::uint32_t smaller)
{
    const std::size_t r = members.size();
    std::size_t joined = 0;
    std::uint32_t pass = 0;
    while (pass < smaller) {
        while (joined < r && before[joined] <= pass)
            ++joined;
        const std::uint32_t next = joined < r ? std::min(before[joined], smaller) : smaller;
        if (joined >= 2 && next > pass) {
            const std::size_t shift = (next - pass) % joined;
            std::rotate(members.begin(), members.begin() + static_cast<std::ptrdiff_t>(shift),
                        members.begin() + static_cast<std::ptrdiff_t>(joined));
        }
        pass = next;
    }
}

std::vector<std::uint32_t> ExchangeSortOrder(const std::vector<std::string> &keys)
{
    const auto n = static_cast<std::uint32_t>(keys.size());
    std::vector<std::uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0U);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });

    // The group of each key and where each group starts in the sorted order.
    std::vector<std::uint32_t> rank(n);
    std::vector<std::uint32_t> groupStart;
    bool ties = false;
    for (std::uint32_t i = 0; i < n; ++i) {
        if (i == 0 || keys[order[i - 1]] != keys[order[i]])
            groupStart.push_back(i);
        else
            ties = true;
        rank[order[i]] = static_cast<std::uint32_t>(groupStart.size() - 1);
    }
    if (!ties)
        return order;
    groupStart.push_back(n);

    // How many smaller keys stand before each key in the list (a Fenwick tree over the groups).
    const auto groups = static_cast<std::uint32_t>(groupStart.size() - 1);
    std::vector<std::uint32_t> tree(groups + 1, 0);
    std::vector<std::uint32_t> before(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        std::uint32_t sum = 0;
        for (std::uint32_t g = rank[i]; g > 0; g -= g & (~g + 1))
            sum += tree[g];
        before[i] = sum;
        for (std::uint32_t g = rank[i] + 1; g <= groups; g += g & (~g + 1))
            ++tree[g];
    }
    std::vector<std::uint32_t> members, memberBefore;
    for (std::uint32_t g = 0; g < groups; ++g) {
        const std::uint32_t from = groupStart[g], to = groupStart[g + 1];
        if (to - from < 2)
            continue;
        members.assign(order.begin() + from, order.begin() + to);
        memberBefore.clear();
        for (const std::uint32_t m : members)
            memberBefore.push_back(before[m]);
        ExchangeTieOrder(members, memberBefore, from);
        std::copy(members.begin(), members.end(), order.begin() + from);
    }
    return order;
}
