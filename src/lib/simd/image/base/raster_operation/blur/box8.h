// The box blur passes of 8-bit images: each output is the sum of the 2b + 1
// values around it along the line (ends repeated) times c = 1 / (2b + 1)
// in single precision, rounded and held in 0 .. 255. Sums are exact
// integers (below 2^24 for every box radius boxRadii gives), so running
// sums and direct sums agree. Lines taken four at a time round halves to
// even, as the vector conversion does; a stripe's last one to three lines
// round halves away from zero. A product of a whole sum and c is never a
// half for the widths that occur, so both give the same bytes.
#pragma once

#include "lib/simd/coordinate/scan_line.h"
#include "lib/simd/image/base/image_source.h"

#include <cstdint>

namespace SIMD::Raster {

// One pass over the whole image: every row (or column) of dst is the box of
// radius b over the same row (or column) of src, a buffer of dst's size.
void boxBlurRows8(ImageSource8& dst, const ImageSource8& src, const std::int32_t& radius);
void boxBlurColumns8(ImageSource8& dst, const ImageSource8& src, const std::int32_t& radius);

// The per-stripe workers: rows, or columns, stripes[index].top() .. bottom().
void boxBlurRowStripe8(ImageSource8& dst, const ImageSource8& src, const std::int32_t& radius,
                       const SIMD::ScanY* stripes, const std::int32_t& index);
void boxBlurColumnStripe8(ImageSource8& dst, const ImageSource8& src, const std::int32_t& radius,
                          const SIMD::ScanY* stripes, const std::int32_t& index);

} // namespace SIMD::Raster
