#include "runtime/ExchangeSortOrder.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

// The exchange sort moves the smallest remaining key to the front on each pass and carries every
// key it passes over one step along the chain of ever smaller keys. Looking only at one group of
// equal keys: while smaller keys remain, a pass changes the group's order only when the group's
// first members stand before every smaller key; then the first of those members moves behind the
// others of them. A member with d smaller keys before it in the original list joins that leading
// run at pass d, and there are as many passes before the group's own turn as there are smaller
// keys. So the order follows from rotations of a growing leading run, without running the
// quadratic sort.
void ExchangeOrderOfGroup(std::vector<std::uint32_t> &members, const std::vector<std::uint32_t> &before,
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

std::vector<std::uint32_t> ExchangeSortOrder(std::uint32_t count,
                                             const std::function<int(std::uint32_t, std::uint32_t)> &compare)
{
    std::vector<std::uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0u);
    if (count < 2)
        return order;
    // Equal keys keep their list order here; the exchange sort's order is made below.
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return compare(a, b) < 0; });

    std::vector<std::uint32_t> groupStart;  // sorted position where each group of equal keys begins
    std::vector<std::uint32_t> rank(count); // group of each item, by list position
    bool anyGroup = false;
    for (std::uint32_t i = 0; i < count; ++i) {
        const bool sameAsPrevious = i > 0 && compare(order[i - 1], order[i]) == 0;
        if (!sameAsPrevious)
            groupStart.push_back(i);
        anyGroup = anyGroup || sameAsPrevious;
        rank[order[i]] = static_cast<std::uint32_t>(groupStart.size() - 1);
    }
    groupStart.push_back(count);
    if (!anyGroup)
        return order;

    // How many smaller keys stand before each item in the list (a Fenwick tree over the groups).
    const auto groups = static_cast<std::uint32_t>(groupStart.size() - 1);
    std::vector<std::uint32_t> tree(groups + 1, 0);
    std::vector<std::uint32_t> before(count);
    for (std::uint32_t i = 0; i < count; ++i) {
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
        for (std::uint32_t m : members)
            memberBefore.push_back(before[m]);
        ExchangeOrderOfGroup(members, memberBefore, from);
        std::copy(members.begin(), members.end(), order.begin() + from);
    }
    return order;
}
