// The shapes the ARGB fills blend a colour into: whole rows of a band (over
// the whole stride), the rows of a rectangle, the row spans of an ellipse.
// Each runs inline or striped over the workers (StripePlan over the shape's
// rows); every pixel's result depends on the pixel and the colour alone, so
// the split never changes the image.
#pragma once

#include "lib/simd/coordinate/ellipse.h"
#include "lib/simd/image/base/image_source.h"

#include <cstdint>

namespace SIMD::Raster {

// Sets or blends every pixel of [first, end) with colour.
using SpanBlend = void (*)(std::uint32_t* first, std::uint32_t* end, std::uint32_t colour);

// Every colour of [first, end) becomes colour.
void paintSpan(std::uint32_t* first, std::uint32_t* end, std::uint32_t colour);

// The colour is read through its reference by every stripe.
void blendBandRows(ImageSource32& image, const SIMD::ScanY& band, bool parallel, SpanBlend blend,
                   const std::uint32_t& colour);
void blendRectRows(ImageSource32& image, const SIMD::Rect& rect, bool parallel, SpanBlend blend,
                   const std::uint32_t& colour);
void blendEllipseSpans(ImageSource32& image, const SIMD::Ellipse& ellipse, bool parallel, SpanBlend blend,
                       const std::uint32_t& colour);

} // namespace SIMD::Raster
