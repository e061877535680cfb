// The pixels one bucket test fill wrote, kept so that the next click puts
// back exactly those pixels and no others. A work image of the edit
// image's size holds all ones where the fill wrote and 0 elsewhere; the
// marks are found by the flood fill's into form (the region of the seed's
// colour in the edit image, under the same mask as the fill), before the
// fill changes that colour.
#pragma once

#include "lib/image/img_base.h"
#include "lib/simd/coordinate/coordinate_i32x4.h"
#include "lib/simd/image/class/image_argb32.h"

#include <cstdint>

namespace Kestrova {

class TestFillMarks {
public:
    TestFillMarks() = default;
    TestFillMarks(const TestFillMarks&) = delete;
    TestFillMarks& operator=(const TestFillMarks&) = delete;

    // Marks the pixels that BucketFill from seed would write in image
    // (4-connected pixels of the seed's value that the mask allows); answers
    // their bounding rectangle, empty when none. Earlier marks must have
    // been restored or dropped. The work image follows the image's size.
    SIMD::Rect Mark(const ImgBase32& image, const SIMD::Point& seed);
    // Every marked pixel of image that still holds fillValue takes
    // restoreValue; the marks are then dropped. Answers the rectangle of
    // the pixels put back.
    SIMD::Rect Restore(ImgBase32& image, const std::uint32_t& fillValue, const std::uint32_t& restoreValue);
    // Forgets the marks without touching the image.
    void Drop();

    const SIMD::Rect& marked() const { return marked_; }

private:
    SIMD::Raster::ImageARGB32 work_{true};
    SIMD::Rect marked_;
};

} // namespace Kestrova
