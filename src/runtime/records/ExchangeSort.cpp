#include "runtime/records/ExchangeSort.h"

#include <algorithm>
#include <numeric>

namespace {

// The leading run as an implicit treap: rotating it is a split and a merge, so a group of equal
// keys costs O(r log r) however many passes rotate it (rotating an array would be quadratic).
class RunTree {
public:
    explicit RunTree(std::size_t capacity) { fNodes.reserve(capacity); }

    void Append(std::uint32_t value)
    {
        fSeed = fSeed * 6364136223846793005ULL + 1442695040888963407ULL;
        fNodes.push_back({value, static_cast<std::uint32_t>(fSeed >> 33), kNone, kNone, 1});
        fRoot = merge(fRoot, static_cast<std::int32_t>(fNodes.size() - 1));
    }
    // The first `shift` values move behind the others.
    void RotateLeft(std::size_t shift)
    {
        std::int32_t front = kNone, back = kNone;
        split(fRoot, shift, front, back);
        fRoot = merge(back, front);
    }
    void Write(std::vector<std::uint32_t> &out) const
    {
        // In order, without recursion: the tree is only probably shallow.
        std::vector<std::int32_t> stack;
        std::int32_t node = fRoot;
        while (node != kNone || !stack.empty()) {
            while (node != kNone) {
                stack.push_back(node);
                node = fNodes[std::size_t(node)].left;
            }
            node = stack.back();
            stack.pop_back();
            out.push_back(fNodes[std::size_t(node)].value);
            node = fNodes[std::size_t(node)].right;
        }
    }

private:
    static constexpr std::int32_t kNone = -1;
    struct Node {
        std::uint32_t value;
        std::uint32_t priority;
        std::int32_t left, right;
        std::uint32_t size;
    };

    std::uint32_t sizeOf(std::int32_t node) const { return node == kNone ? 0 : fNodes[std::size_t(node)].size; }
    void update(std::int32_t node)
    {
        Node &n = fNodes[std::size_t(node)];
        n.size = 1 + sizeOf(n.left) + sizeOf(n.right);
    }
    std::int32_t merge(std::int32_t a, std::int32_t b)
    {
        if (a == kNone)
            return b;
        if (b == kNone)
            return a;
        if (fNodes[std::size_t(a)].priority > fNodes[std::size_t(b)].priority) {
            fNodes[std::size_t(a)].right = merge(fNodes[std::size_t(a)].right, b);
            update(a);
            return a;
        }
        fNodes[std::size_t(b)].left = merge(a, fNodes[std::size_t(b)].left);
        update(b);
        return b;
    }
    // `front` takes the first `count` values.
    void split(std::int32_t node, std::size_t count, std::int32_t &front, std::int32_t &back)
    {
        if (node == kNone) {
            front = back = kNone;
            return;
        }
        Node &n = fNodes[std::size_t(node)];
        if (sizeOf(n.left) >= count) {
            std::int32_t left = n.left;
            split(left, count, front, left);
            fNodes[std::size_t(node)].left = left;
            back = node;
        } else {
            std::int32_t right = n.right;
            split(right, count - sizeOf(n.left) - 1, right, back);
            fNodes[std::size_t(node)].right = right;
            front = node;
        }
        update(node);
    }

    std::vector<Node> fNodes;
    std::int32_t fRoot = kNone;
    std::uint64_t fSeed = 0x9E3779B97F4A7C15ULL;
};

} // namespace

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
    RunTree run(r);
    std::size_t joined = 0;
    std::uint32_t pass = 0;
    while (pass < smaller) {
        while (joined < r && before[joined] <= pass)
            run.Append(members[joined++]);
        const std::uint32_t next = joined < r ? std::min(before[joined], smaller) : smaller;
        if (joined >= 2 && next > pass) {
            const std::size_t shift = (next - pass) % joined;
            if (shift != 0)
                run.RotateLeft(shift);
        }
        pass = next;
    }
    std::vector<std::uint32_t> ordered;
    ordered.reserve(r);
    run.Write(ordered);
    ordered.insert(ordered.end(), members.begin() + static_cast<std::ptrdiff_t>(joined), members.end());
    members = std::move(ordered);
}

std::vector<std::uint32_t> ExchangeSortOrder(const std::vector<std::string> &keys)
{
    return ExchangeSortOrder(static_cast<std::uint32_t>(keys.size()), [&keys](std::uint32_t a, std::uint32_t b) {
        return keys[a] < keys[b] ? -1 : keys[b] < keys[a] ? 1 : 0;
    });
}

std::vector<std::uint32_t> ExchangeSortOrder(std::uint32_t count,
                                             const std::function<int(std::uint32_t, std::uint32_t)> &compare)
{
    std::vector<std::uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0U);
    if (count < 2)
        return order;
    // Equal keys keep their list order here; the exchange sort's order is made below.
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return compare(a, b) < 0; });

    // The group of each key and where each group starts in the sorted order.
    std::vector<std::uint32_t> rank(count);
    std::vector<std::uint32_t> groupStart;
    bool ties = false;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (i == 0 || compare(order[i - 1], order[i]) != 0)
            groupStart.push_back(i);
        else
            ties = true;
        rank[order[i]] = static_cast<std::uint32_t>(groupStart.size() - 1);
    }
    if (!ties)
        return order;
    groupStart.push_back(count);

    // How many smaller keys stand before each key in the list (a Fenwick tree over the groups).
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
        for (const std::uint32_t m : members)
            memberBefore.push_back(before[m]);
        ExchangeTieOrder(members, memberBefore, from);
        std::copy(members.begin(), members.end(), order.begin() + from);
    }
    return order;
}
