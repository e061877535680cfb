/*
 * Cuts rectangles with inclusive edges into horizontal bands or vertical strips that cover them
 * without gap or overlap. One form fills a caller's array with the partition that partitionRows
 * gives; the others append to a vector and leave its earlier entries in place. The list form
 * passes each rectangle on whole or hands it to the band or strip cutter.
 */
#include "lib/simd/image/base/raster_operation/band_split.h"

#include "lib/simd/coordinate/open_mp.h"

namespace SIMD::Raster {

std::int32_t planRectBands(SIMD::Rect* bands, const std::int32_t& capacity, const SIMD::Rect& rect)
{
    const std::int32_t h = rect.bottom() - rect.top() + 1;
    std::int32_t parts = 0, rowsPer = 0;
    partitionRows(parts, rowsPer, h, capacity);
    for (std::int32_t i = 0; i + 1 < parts; ++i) {
        const std::int32_t top = rect.top() + i * rowsPer;
        bands[i] = SIMD::Rect(rect.left(), top, rect.right(), top + rowsPer - 1);
    }
    // The last band ends at the rectangle's own bottom, so it takes whatever rows the equal bands
    // leave over.
    if (parts > 0)
        bands[parts - 1] = SIMD::Rect(rect.left(), rect.top() + (parts - 1) * rowsPer, rect.right(), rect.bottom());
    return parts;
}

template <CutAxis Axis>
const std::vector<SIMD::Rect>& splitRectsByCores(std::vector<SIMD::Rect>& out, const std::vector<SIMD::Rect>& in,
                                                 const std::int32_t& threads)
{
    // Callers must read the returned reference, not out: once the entries of out and in together
    // reach threads, the answer is in itself and out stays untouched.
    if (std::int64_t(threads) - std::int64_t(out.size()) - std::int64_t(in.size()) <= 0)
        return in;
    const std::int64_t limit = 4 * std::int64_t(threads);
    const std::int32_t workers = coreCount().load();
    for (const SIMD::Rect& r : in) {
        // A rectangle that is not valid (an edge holding the unset marker)
        // goes on whole: cut into bands, its later bands would be valid and
        // a parallel run would write what a serial run leaves alone.
        const std::int64_t h = std::int64_t(r.bottom()) - r.top() + 1;
        if (!r.isValid() || h < limit)
            out.push_back(r);
        else if constexpr (Axis == CutAxis::Rows)
            splitRectIntoBands(out, r, workers);
        else
            splitRectIntoStrips(out, r, workers);
    }
    return out;
}

std::vector<SIMD::Rect>& splitRectIntoBands(std::vector<SIMD::Rect>& out, const SIMD::Rect& rect, const std::int32_t& n)
{
    std::int64_t h = std::int64_t(rect.bottom()) - rect.top() + 1;
    if (h <= 0)
        return out;
    // n = 1 would divide by zero below.
    if (n <= 1 || !rect.isValid()) {
        out.push_back(rect);
        return out;
    }
    // With h = 11 and n = 5, d is 2: five bands of 2 rows and one of 1, six in all, so n is no
    // upper limit. Below 2 x (n - 1) rows the rectangle stays whole.
    const std::int64_t d = h / (std::int64_t(n) - 1);
    if (d <= 1) {
        out.push_back(rect);
        return out;
    }
    // Held in 64 bits because top ends one past the last full band, which can lie beyond the
    // 32-bit range.
    std::int64_t top = rect.top();
    while (h >= d) {
        out.push_back(SIMD::Rect(rect.left(), std::int32_t(top), rect.right(), std::int32_t(top + d - 1)));
        top += d;
        h -= d;
    }
    if (h > 0)
        out.push_back(SIMD::Rect(rect.left(), std::int32_t(top), rect.right(), std::int32_t(top + h - 1)));
    return out;
}

std::vector<SIMD::Rect>& splitRectIntoStrips(std::vector<SIMD::Rect>& out, const SIMD::Rect& rect,
                                             const std::int32_t& n)
{
    std::int64_t w = std::int64_t(rect.right()) - rect.left() + 1;
    if (w <= 0)
        return out;
    if (n <= 1 || !rect.isValid()) {
        out.push_back(rect);
        return out;
    }
    // A width of 100 with n = 8 gives d = 14: seven strips and a last one of 2 columns.
    const std::int64_t d = w / (std::int64_t(n) - 1);
    if (d <= 1) {
        out.push_back(rect);
        return out;
    }
    std::int64_t left = rect.left();
    while (w >= d) {
        out.push_back(SIMD::Rect(std::int32_t(left), rect.top(), std::int32_t(left + d - 1), rect.bottom()));
        left += d;
        w -= d;
    }
    if (w > 0)
        out.push_back(SIMD::Rect(std::int32_t(left), rect.top(), std::int32_t(left + w - 1), rect.bottom()));
    return out;
}

// The template's body is visible only here, so other translation units can link just the axes
// instantiated below.
template const std::vector<SIMD::Rect>&
splitRectsByCores<CutAxis::Rows>(std::vector<SIMD::Rect>&, const std::vector<SIMD::Rect>&, const std::int32_t&);
template const std::vector<SIMD::Rect>&
splitRectsByCores<CutAxis::Columns>(std::vector<SIMD::Rect>&, const std::vector<SIMD::Rect>&, const std::int32_t&);

} // namespace SIMD::Raster
