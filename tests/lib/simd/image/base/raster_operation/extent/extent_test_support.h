// What the list-type sweeps of the extent and bounding-rectangle tests
// share: the list cases with a rectangle of the whole image, the cases the
// parallel pass runs, the pixels with smaller placed second images, and a
// bounding rectangle built as the narrowing of four reference extents.
#pragma once

#include "lib/simd/image/base/raster_operation/extent/extent_reference.h"
#include "lib/simd/support/raster_test_support.h"

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace ExtentTest {

// The caller's list types plus one rectangle of the whole 150 x 40 image,
// which the parallel pass cuts into strips and bands.
inline std::vector<RasterTest::ListCase> listTypeCases()
{
    std::vector<RasterTest::ListCase> cases = RasterTest::rectListCases();
    cases.push_back({"whole image", RectList(SIMD::Rect(0, 0, 149, 39))});
    return cases;
}

// The list cases whose work is shared out over parts or cut: the parallel
// pass runs these only, as a parallel region is slow to start on a busy
// machine.
inline bool parallelCase(const std::string& name)
{
    for (const char* n : {"list", "list with offset", "whole image"})
        if (name == n)
            return true;
    return false;
}

// Sparse 150 x 40 images with a smaller second image of each width.
inline Pixels listTypePixels(RasterTest::Random& random, std::uint32_t value, bool rareValue)
{
    Pixels pixels = sparsePixels(random, 150, 40, value, rareValue, 211);
    pixels.second8 = sparseGrid<std::uint8_t>(random, 97, 31, std::uint8_t(value), rareValue, 211);
    pixels.second32 = sparseGrid<std::uint32_t>(random, 97, 31, value, rareValue, 211);
    return pixels;
}

// One bounding-rectangle entry and the search group it narrows with.
struct BoundingForm {
    const char* name;
    const char* searches; // the entries' group, as "find<Dir>" + this
    SIMD::Rect (*run)(Images&, std::uint32_t value, std::uint32_t mask, const RectList&, const SIMD::Point&);
};

// The narrowing with reference extents: top, bottom, left, right, each on
// the caller's list clipped to the rectangle so far; lists of one
// rectangle move the offset with its top-left corner. The scene gives the
// reference extent of one search form.
template <class Scene>
SIMD::Rect referenceBounds(Scene& scene, const BoundingForm& b, std::uint32_t value, std::uint32_t mask,
                           const RectList& list, const SIMD::Point& offset)
{
    SIMD::Rect r = list.boundingRect();
    if (!r.isValid())
        return SIMD::Rect();
    const bool single = list.type == RectList::OneRect || list.type == RectList::OneRectWithOffset;
    const SIMD::Point anchor(offset.x() - r.left(), offset.y() - r.top());
    const char* dirs[] = {"Top", "Bottom", "Left", "Right"};
    for (int i = 0; i < 4; ++i) {
        const Form& f = formNamed(std::string("find") + dirs[i] + b.searches);
        const SIMD::Point at = single ? SIMD::Point(anchor.x() + r.left(), anchor.y() + r.top()) : offset;
        const std::int32_t e = scene.extent(f, value, mask, clipRectList(list, r), at);
        if (e == INT_MIN)
            return SIMD::Rect();
        if (i == 0)
            r.setTop(e);
        else if (i == 1)
            r.setBottom(e);
        else if (i == 2)
            r.setLeft(e);
        else
            r.setRight(e);
        if (!r.isValid())
            return SIMD::Rect();
    }
    return r;
}

} // namespace ExtentTest
