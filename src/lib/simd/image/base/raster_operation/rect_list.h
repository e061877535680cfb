// The area argument of every rectangle-list operation: one rectangle or a
// list of them, each with or without an offset that the operation adds to
// every rectangle before it clips it to its destination.
#pragma once

#include "lib/simd/coordinate/coordinate_i32x4.h"

#include <cstdint>
#include <vector>

namespace SIMD::Raster {

// A coordinate moved by an offset, in 64 bits and held within the 32-bit
// range without reaching the unset marker: a rectangle far outside the
// destination stays outside instead of wrapping onto it. An unset
// coordinate stays unset. The rule of RasterOperation::movedCoordinate, for
// the covered rectangle and the clipping of a list.
inline std::int32_t movedCoordinate(std::int32_t coordinate, std::int64_t by)
{
    constexpr std::int64_t lowest = std::int64_t(SIMD::unsetCoordinate) + 1;
    constexpr std::int64_t highest = 0x7FFFFFFF;
    if (coordinate == SIMD::unsetCoordinate)
        return coordinate;
    const std::int64_t moved = std::int64_t(coordinate) + by;
    return std::int32_t(moved < lowest ? lowest : moved > highest ? highest : moved);
}

// r moved by offset as the framework moves a rectangle (movedCoordinate).
inline SIMD::Rect movedRect(const SIMD::Rect& r, const SIMD::Point& offset)
{
    return SIMD::Rect(movedCoordinate(r.left(), offset.x()), movedCoordinate(r.top(), offset.y()),
                      movedCoordinate(r.right(), offset.x()), movedCoordinate(r.bottom(), offset.y()));
}

struct RectList {
    enum : std::int32_t { OneRect = 0, OneRectWithOffset = 1, Rects = 2, RectsWithOffset = 3 };

    // One rectangle (type 0), offset (0, 0), no list.
    RectList(const SIMD::Rect& one) : type(OneRect), rect(one) {}

    // One rectangle placed at an offset (type 1).
    RectList(const SIMD::Point& offsetOfOne, const SIMD::Rect& one)
        : type(OneRectWithOffset), offset(offsetOfOne), rect(one)
    {
    }

    // A list (type 2) of the valid rectangles of list, in their order.
    explicit RectList(const std::vector<SIMD::Rect>& list) : type(Rects) { keepValid(list); }

    // A list with an offset (type 3) of the valid rectangles of list.
    RectList(const SIMD::Point& offsetOfAll, const std::vector<SIMD::Rect>& list)
        : type(RectsWithOffset), offset(offsetOfAll)
    {
        keepValid(list);
    }

    // The union of the valid rectangles of rects, in the list's own
    // coordinates; the empty Rect when there is none.
    SIMD::Rect unitedRects() const;

    // The rectangle the list covers on the image: rect (types 0, 1) or
    // unitedRects (types 2, 3), moved by the offset for types 1 and 3 as a
    // run moves its rectangles, so it is the area a run works on before
    // clipping; the empty Rect for any other type.
    SIMD::Rect boundingRect() const;

    std::int32_t type = OneRect;
    SIMD::Point offset{0, 0};
    SIMD::Rect rect;
    std::vector<SIMD::Rect> rects;

private:
    void keepValid(const std::vector<SIMD::Rect>& list)
    {
        rects.reserve(list.size());
        for (const SIMD::Rect& r : list)
            if (r.isValid())
                rects.push_back(r);
    }
};

// A list of source's type (and offset, types 1 and 3) whose rectangles are
// those of source cut to clip, a rectangle in image coordinates: types 0
// and 1 keep their one rectangle (the empty Rect when nothing is left),
// types 2 and 3 keep the valid, non-empty cuts in their order. A clip that
// is not valid leaves no area; any other type gives an empty list of it.
RectList clipRectList(const RectList& source, const SIMD::Rect& clip);

} // namespace SIMD::Raster
