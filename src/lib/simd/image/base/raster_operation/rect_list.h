// The area argument of every rectangle-list operation: one rectangle or a
// list of them, each with or without an offset that the operation adds to
// every rectangle before it clips it to its destination.
#pragma once

#include "lib/simd/coordinate/coordinate_i32x4.h"

#include <cstdint>
#include <vector>

namespace SIMD::Raster {

struct RectList {
    enum : std::int32_t { OneRect = 0, OneRectWithOffset = 1, Rects = 2, RectsWithOffset = 3 };

    // One rectangle (type 0), offset (0, 0), no list.
    RectList(const SIMD::Rect& one) : type(OneRect), rect(one) {}

    // A list (type 2) of the valid rectangles of list, in their order.
    explicit RectList(const std::vector<SIMD::Rect>& list) : type(Rects) { keepValid(list); }

    // A list with an offset (type 3) of the valid rectangles of list.
    RectList(const SIMD::Point& offsetOfAll, const std::vector<SIMD::Rect>& list)
        : type(RectsWithOffset), offset(offsetOfAll)
    {
        keepValid(list);
    }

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

} // namespace SIMD::Raster
