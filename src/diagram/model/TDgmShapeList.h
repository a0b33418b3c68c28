#pragma once

#include "diagram/model/ShapeWalk.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TDgmShape;

// The shapes of one diagram in drawing order. The list owns its shapes.
class TDgmShapeList {
public:
    TDgmShapeList();
    ~TDgmShapeList();
    TDgmShapeList(const TDgmShapeList &) = delete;
    TDgmShapeList &operator=(const TDgmShapeList &) = delete;
    TDgmShapeList(TDgmShapeList &&) noexcept;
    TDgmShapeList &operator=(TDgmShapeList &&) noexcept;

    std::int32_t Count() const { return static_cast<std::int32_t>(fShapes.size()); }
    bool IsEmpty() const { return fShapes.empty(); }
    // The shape at a 0-based index; nullptr outside the list.
    TDgmShape *At(std::int32_t index) const;
    // 0-based index of the shape, -1 when it is not in the list.
    std::int32_t IndexOf(const TDgmShape *shape) const;
    bool Contains(const TDgmShape *shape) const { return IndexOf(shape) >= 0; }

    void Append(std::unique_ptr<TDgmShape> shape);
    // Takes the shape out, closing the gap; the caller owns it. Null when it is not in the list.
    std::unique_ptr<TDgmShape> Take(const TDgmShape *shape);
    // Frees every shape.
    void Clear();
    // Hands every shape to the caller, in order, and leaves the list empty.
    std::vector<std::unique_ptr<TDgmShape>> TakeAll();
    // Moves the shapes `picked` answers true for to the end of the list (atEnd) or its start, in
    // ascending identifier order at the end and descending at the start; the others keep their
    // order. One pass and one sort, however many shapes move.
    void GatherPicked(const std::function<bool(const TDgmShape &)> &picked, bool atEnd);

    // Step iterator over the list: start with a fresh walk, call until false. Taking out the shape
    // just handed out (or any shape before it) does not make the walk skip or repeat a shape.
    bool EachShapeDo(ShapeWalk &walk, TDgmShape *&shape) const;

    const std::vector<std::unique_ptr<TDgmShape>> &Shapes() const { return fShapes; }

private:
    std::vector<std::unique_ptr<TDgmShape>> fShapes;
};
