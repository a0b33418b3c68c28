#include "diagram/model/TDgmShapeList.h"

#include "shapes/base/TDgmShape.h"

#include <algorithm>

TDgmShapeList::TDgmShapeList() = default;
TDgmShapeList::~TDgmShapeList() = default;
TDgmShapeList::TDgmShapeList(TDgmShapeList &&) noexcept = default;
TDgmShapeList &TDgmShapeList::operator=(TDgmShapeList &&) noexcept = default;

TDgmShape *TDgmShapeList::At(std::int32_t index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return fShapes[static_cast<std::size_t>(index)].get();
}

std::int32_t TDgmShapeList::IndexOf(const TDgmShape *shape) const
{
    if (!shape)
        return -1;
    const auto it = std::find_if(fShapes.begin(), fShapes.end(),
                                 [shape](const std::unique_ptr<TDgmShape> &s) { return s.get() == shape; });
    return it == fShapes.end() ? -1 : static_cast<std::int32_t>(it - fShapes.begin());
}

void TDgmShapeList::Append(std::unique_ptr<TDgmShape> shape)
{
    if (shape)
        fShapes.push_back(std::move(shape));
}

std::unique_ptr<TDgmShape> TDgmShapeList::Take(const TDgmShape *shape)
{
    const std::int32_t index = IndexOf(shape);
    if (index < 0)
        return nullptr;
    std::unique_ptr<TDgmShape> taken = std::move(fShapes[static_cast<std::size_t>(index)]);
    fShapes.erase(fShapes.begin() + index);
    return taken;
}

void TDgmShapeList::GatherPicked(const std::function<bool(const TDgmShape &)> &picked, bool atEnd)
{
    std::vector<std::unique_ptr<TDgmShape>> kept, moved;
    kept.reserve(fShapes.size());
    for (std::unique_ptr<TDgmShape> &shape : fShapes)
        (picked(*shape) ? moved : kept).push_back(std::move(shape));
    if (moved.empty()) {
        fShapes = std::move(kept);
        return;
    }
    std::stable_sort(moved.begin(), moved.end(), [atEnd](const auto &a, const auto &b) {
        return atEnd ? a->fIdentifier < b->fIdentifier : a->fIdentifier > b->fIdentifier;
    });
    fShapes.clear();
    if (atEnd) {
        fShapes = std::move(kept);
        for (std::unique_ptr<TDgmShape> &shape : moved)
            fShapes.push_back(std::move(shape));
    } else {
        fShapes = std::move(moved);
        for (std::unique_ptr<TDgmShape> &shape : kept)
            fShapes.push_back(std::move(shape));
    }
}

void TDgmShapeList::Clear()
{
    // Freed from first to last, as the shapes were added.
    for (std::unique_ptr<TDgmShape> &shape : fShapes)
        shape.reset();
    fShapes.clear();
}

std::vector<std::unique_ptr<TDgmShape>> TDgmShapeList::TakeAll()
{
    std::vector<std::unique_ptr<TDgmShape>> taken = std::move(fShapes);
    fShapes.clear();
    return taken;
}

bool TDgmShapeList::EachShapeDo(ShapeWalk &walk, TDgmShape *&shape) const
{
    if (walk.position > 0) {
        // The shape handed out last is no longer where it was: it (or one before it) was taken
        // out and the rest moved up. Go on after it, or in its place when it is gone.
        const TDgmShape *inPlace = walk.position <= Count() ? At(walk.position - 1) : nullptr;
        if (inPlace != walk.last) {
            const std::int32_t index = IndexOf(walk.last);
            walk.position = index >= 0 ? index + 1 : walk.position - 1;
            // The place is settled: the next call must not step back again.
            walk.last = At(walk.position - 1);
        }
    }
    if (walk.position < 0 || walk.position >= Count()) {
        shape = nullptr;
        return false;
    }
    shape = fShapes[static_cast<std::size_t>(walk.position)].get();
    walk.last = shape;
    ++walk.position;
    return true;
}
