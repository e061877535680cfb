/*
 * Computes how a run's rectangles are shared out and which part of a destination area has source
 * pixels. partitionRange settles part count and size, then partRanges writes half-open ranges into
 * the caller's arrays. clipOffsetRect is independent of both, and no state is kept between calls.
 */
#include "lib/simd/image/base/raster_operation/raster_operation.h"

#include "lib/simd/coordinate/wrapping.h"

#include <limits>

namespace SIMD::Raster {

std::int32_t partRanges(std::int64_t* begin, std::int64_t* end, const std::int32_t& parts, const std::int32_t& per,
                        const std::int64_t& h)
{
    for (std::int32_t i = 0; i + 1 < parts; ++i) {
        begin[i] = std::int64_t(i) * per;
        end[i] = std::int64_t(i + 1) * per;
    }
    // The last part absorbs any remainder: parts 3, per 4, h 10 give 0..4, 4..8 and 8..10. Zero
    // parts write nothing.
    if (parts > 0) {
        begin[parts - 1] = std::int64_t(parts - 1) * per;
        end[parts - 1] = h;
    }
    return parts;
}

std::int32_t partitionRange(std::int64_t* begin, std::int64_t* end, const std::int32_t& maxPartCount,
                            const std::int64_t& count)
{
    if (count <= 0)
        return 0;
    // More items than an int32 counts are shared as if there were that many;
    // the last part still runs to count.
    const std::int32_t items = count > std::numeric_limits<std::int32_t>::max()
                                   ? std::numeric_limits<std::int32_t>::max()
                                   : std::int32_t(count);
    std::int32_t parts = 0, per = 0;
    partitionRows(parts, per, items, maxPartCount < 1 ? 1 : maxPartCount);
    // Callers size their arrays by maxParts; per stays unchanged, so the last part grows instead.
    if (parts > maxParts)
        parts = maxParts;
    return partRanges(begin, end, parts, per, count);
}

OffsetClip clipOffsetRect(const SIMD::Rect& area, const SIMD::Rect& bounds, const SIMD::Point& origin)
{
    // 32-bit lane arithmetic, wrapping.
    constexpr auto add = wrapAdd;
    constexpr auto sub = wrapSub;
    const std::int32_t dx = sub(origin.x(), area.left());
    const std::int32_t dy = sub(origin.y(), area.top());
    const SIMD::Rect placed(add(area.left(), dx), add(area.top(), dy), add(area.right(), dx), add(area.bottom(), dy));
    const SIMD::Rect clipped = placed.intersected(bounds);
    // Shifts back to destination coordinates: area columns 0..9 with origin x -3 and bounds from 0
    // clip to 0..6, giving 3..9.
    const std::int32_t left = sub(clipped.left(), dx);
    const std::int32_t top = sub(clipped.top(), dy);
    return {left,
            top,
            sub(clipped.right(), dx),
            sub(clipped.bottom(), dy),
            sub(clipped.left(), left),
            sub(clipped.top(), top)};
}

} // namespace SIMD::Raster
