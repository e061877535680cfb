/*
 * Cuts a band, a rectangle or an ellipse into runs of adjacent pixels and passes each run with the
 * colour to the given SpanBlend. A StripePlan shares out the shape's rows, and the stripe lambda
 * turns inclusive edges into half-open runs. Nothing is clipped here, so callers pass shapes that
 * already lie inside the image.
 */
#include "lib/simd/image/class/impl/argb_shape_blend.h"

#include "lib/simd/coordinate/stripe_plan.h"

#include <algorithm>

namespace SIMD::Raster {

void paintSpan(std::uint32_t* first, std::uint32_t* end, std::uint32_t colour) { std::fill(first, end, colour); }

void blendBandRows(ImageSource32& image, const SIMD::ScanY& band, bool parallel, SpanBlend blend,
                   const std::uint32_t& colour)
{
    const StripePlan plan(parallel, band.top(), band.bottom() - band.top() + 1);
    plan.run([&](const SIMD::ScanY& stripe, std::int32_t) {
        // From the stripe's first row to the end of its last row, padding
        // pixels included.
        blend(image.row(stripe.top()), image.row(stripe.bottom() + 1), colour);
    });
}

void blendRectRows(ImageSource32& image, const SIMD::Rect& rect, bool parallel, SpanBlend blend,
                   const std::uint32_t& colour)
{
    const std::int32_t left = rect.left();
    // Both edges belong to the rectangle: left 3 and right 7 give 5 pixels, columns 3 to 7.
    const std::int32_t width = rect.right() - rect.left() + 1;
    const StripePlan plan(parallel, rect.top(), rect.bottom() - rect.top() + 1);
    plan.run([&](const SIMD::ScanY& stripe, std::int32_t) {
        for (std::int32_t y = stripe.top(); y <= stripe.bottom(); ++y) {
            std::uint32_t* const first = image.row(y) + left;
            blend(first, first + width, colour);
        }
    });
}

void blendEllipseSpans(ImageSource32& image, const SIMD::Ellipse& ellipse, bool parallel, SpanBlend blend,
                       const std::uint32_t& colour)
{
    const StripePlan plan(parallel, ellipse.top(), ellipse.bottom() - ellipse.top() + 1);
    plan.run([&](const SIMD::ScanY& stripe, std::int32_t) {
        // Each stripe computes the spans of its own rows.
        for (const SIMD::ScanLine& span : ellipse.scanLines(stripe)) {
            std::uint32_t* const row = image.row(span.row());
            // The span's right column is inclusive, so the end pointer lies one past it.
            blend(row + span.left(), row + span.right() + 1, colour);
        }
    });
}

} // namespace SIMD::Raster
