/*
 * Blurs the rows or the columns of an 8-bit image with a box filter, in stripes that run
 * independently. boxBlurRows8 and boxBlurColumns8 give runPass a worker; runPass cuts the rows, or
 * the columns, into stripes and calls the matching stripe function with the stripe array and an
 * index. A stripe writes its own lines of dst and keeps its own sums, so the workers need no
 * locking. src must be a separate buffer in the column pass, which subtracts source rows again
 * after the output has moved past them.
 */
#include "lib/simd/image/base/raster_operation/blur/box8.h"

#include "lib/simd/block/block32_float.h"
#include "lib/simd/coordinate/stripe_plan.h"
#include "lib/simd/image/base/raster_operation/blur/box_lines.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace SIMD::Raster {

using namespace SIMD::Block;

namespace {

// Passes on the address of stripe 0 with an index, the form the stripe functions take, so the
// plan's stripes have to lie next to each other in memory.
template <class Worker>
void runPass(ImageSource8& dst, std::int32_t lines, Worker worker)
{
    const StripePlan plan(dst.parallelFlag(), 0, lines);
    const SIMD::ScanY* const stripes = &plan.stripe(0);
    plan.run([&](const SIMD::ScanY&, std::int32_t i) { worker(stripes, i); });
}

} // namespace

void boxBlurRowStripe8(ImageSource8& dst, const ImageSource8& src, const std::int32_t& radius,
                       const SIMD::ScanY* stripes, const std::int32_t& index)
{
    const SIMD::ScanY& stripe = stripes[index];
    // Whole groups of four come first: a stripe of rows 10 .. 16 has 7 rows, so groupEnd is 14 and
    // rows 14 .. 16 go one at a time.
    const std::int32_t width = src.width(), groupEnd = stripe.top() + (stripe.bottom() + 1 - stripe.top()) / 4 * 4;
    const float c = 1.0f / float(2 * radius + 1);
    // A group of four rows runs as one line of four lanes, one lane a row:
    // the rows are woven into pixels of four bytes, summed as the ARGB rows
    // are, turned into bytes and unwoven.
    const std::int32_t padded = (width + 15) / 16 * 16;
    // The weave moves 16 columns a step: width 20 gives padded 32, and each source row must be
    // readable that far. The sums stop at width, so padding bytes never enter them.
    std::vector<std::uint8_t> woven(std::size_t(padded) * 4), bytes(std::size_t(width) * 4 + 8);
    BoxRowSums<4> group(width, radius);
    for (std::int32_t y = stripe.top(); y < groupEnd; y += 4) {
        const std::uint8_t* const rows[4] = {src.row(y), src.row(y + 1), src.row(y + 2), src.row(y + 3)};
        for (std::int32_t x = 0; x < padded; x += 16) {
            const auto load = [&](int r) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[r] + x)); };
            const __m128i r0 = load(0), r1 = load(1), r2 = load(2), r3 = load(3);
            const __m128i low01 = _mm_unpacklo_epi8(r0, r1), high01 = _mm_unpackhi_epi8(r0, r1);
            const __m128i low23 = _mm_unpacklo_epi8(r2, r3), high23 = _mm_unpackhi_epi8(r2, r3);
            __m128i* const out = reinterpret_cast<__m128i*>(woven.data() + 4 * x);
            // Byte 4 * x + r of woven is column x of row r; 16 columns fill these four registers
            // in column order.
            _mm_storeu_si128(out, _mm_unpacklo_epi16(low01, low23));
            _mm_storeu_si128(out + 1, _mm_unpackhi_epi16(low01, low23));
            _mm_storeu_si128(out + 2, _mm_unpacklo_epi16(high01, high23));
            _mm_storeu_si128(out + 3, _mm_unpackhi_epi16(high01, high23));
        }
        boxBytesEven(group.sum(woven.data()), 0, 4 * width, c, bytes.data());
        for (int r = 0; r < 4; ++r) {
            std::uint8_t* const out = dst.row(y + r);
            for (std::int32_t x = 0; x < width; ++x)
                out[x] = bytes[std::size_t(4 * x + r)];
        }
    }
    BoxRowSums<1> line(width, radius);
    for (std::int32_t y = groupEnd; y <= stripe.bottom(); ++y) {
        const std::int32_t* const sums = line.sum(src.row(y));
        std::uint8_t* const out = dst.row(y);
        for (std::int32_t x = 0; x < width; ++x)
            out[x] = boxByteAway(sums[x], c);
    }
}

void boxBlurColumnStripe8(ImageSource8& dst, const ImageSource8& src, const std::int32_t& radius,
                          const SIMD::ScanY* stripes, const std::int32_t& index)
{
    const SIMD::ScanY& stripe = stripes[index];
    // In this pass top() and bottom() are the first and last column. With n = 11, groups is 8 and
    // the last 3 columns are rounded by boxByteAway.
    const std::int32_t first = stripe.top(), n = stripe.bottom() - first + 1, groups = n / 4 * 4;
    const float c = 1.0f / float(2 * radius + 1);
    boxColumns(
        n, src.height(), radius, [&](std::int32_t y) { return src.row(y) + first; },
        [&](std::int32_t y, const std::int32_t* sums) {
            // sums[0] belongs to column first, not column 0, so the output address is shifted by
            // the same amount.
            std::uint8_t* const out = dst.row(y) + first;
            boxBytesEven(sums, 0, groups, c, out);
            for (std::int32_t i = groups; i < n; ++i)
                out[i] = boxByteAway(sums[i], c);
        });
}

void boxBlurRows8(ImageSource8& dst, const ImageSource8& src, const std::int32_t& radius)
{
    runPass(dst, dst.height(),
            [&](const SIMD::ScanY* stripes, std::int32_t i) { boxBlurRowStripe8(dst, src, radius, stripes, i); });
}

void boxBlurColumns8(ImageSource8& dst, const ImageSource8& src, const std::int32_t& radius)
{
    runPass(dst, dst.width(),
            [&](const SIMD::ScanY* stripes, std::int32_t i) { boxBlurColumnStripe8(dst, src, radius, stripes, i); });
}

} // namespace SIMD::Raster
