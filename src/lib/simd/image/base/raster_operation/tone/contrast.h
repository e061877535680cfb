// v' = clamp(round(madd(v, factor, offset)), 0, 255), halves to even, for B,
// G and R of 32-bit pixels (alpha kept) or every byte of 8-bit rows; the
// multiply-add is fused in the AVX2 build only.
//
// The contrast rows, over every row's whole stride (the spare pixels
// included), striped over the image's rows. The factor and offset come from
// two step tables looked up by the change's magnitude: the raise table for
// positive changes (the row of the greatest key not above the magnitude),
// the lower table for negative ones (the row of the smallest key not below
// it). The tables are constants written by tools/contrast-steps.
#pragma once

#include "lib/simd/image/base/image_source.h"

#include <cstdint>

namespace SIMD::Raster {

struct ContrastStep {
    std::uint32_t key;
    float factor;
    float offset;
};

// The step row of a change other than 0 (clamped to -1000 .. 1000).
ContrastStep contrastParameters(std::int32_t change);

// The byte map of one step: entry v is v's new value.
void contrastTable(const ContrastStep& step, std::uint8_t (&table)[256]);

void contrastRows(ImageSource8& image, const ContrastStep& step);
void contrastRows(ImageSource32& image, const ContrastStep& step);

} // namespace SIMD::Raster
