#include "diagram/model/ShapeHolds.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Only the user-interface thread edits diagrams.
std::vector<std::pair<const TMultiDoc *, TDgmShape **>> &holds()
{
    static std::vector<std::pair<const TMultiDoc *, TDgmShape **>> all;
    return all;
}

} // namespace

void HoldShape(const TMultiDoc &document, TDgmShape **hold)
{
    if (!hold)
        return;
    ReleaseShapeHold(hold);
    holds().emplace_back(&document, hold);
}

void ReleaseShapeHold(TDgmShape **hold)
{
    auto &all = holds();
    all.erase(std::remove_if(all.begin(), all.end(), [hold](const auto &entry) { return entry.second == hold; }),
              all.end());
}

void ForgetShapeHolds(const TMultiDoc &document, const TDgmShape *shape)
{
    if (!shape)
        return;
    for (const auto &[owner, hold] : holds())
        if (owner == &document && *hold == shape)
            *hold = nullptr;
}

void DropShapeHolds(const TMultiDoc &document)
{
    auto &all = holds();
    all.erase(std::remove_if(all.begin(), all.end(),
                             [&document](const auto &entry) { return entry.first == &document; }),
              all.end());
}
