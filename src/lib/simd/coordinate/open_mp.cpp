#include "lib/simd/coordinate/open_mp.h"

#include "lib/simd/coordinate/scan_line.h"
#include "lib/simd/error/raster_assert.h"

#include <mutex>

#include <omp.h>

namespace SIMD {

namespace {

std::int32_t offeredWorkerCount()
{
    const int offered = omp_get_max_threads();
    if (offered < 1)
        return 1;
    return offered > maxParts ? maxParts : offered;
}

} // namespace

std::atomic<std::int32_t>& coreCount()
{
    // A function-local static: initialised once, even when several threads
    // make the first call together.
    static std::atomic<std::int32_t> count{offeredWorkerCount()};
    return count;
}

void setCoreCount(const std::int32_t& request)
{
    static std::mutex setterMutex;
    const std::lock_guard<std::mutex> lock(setterMutex);
    if (request < 1) {
        coreCount().store(1);
        return;
    }
    const std::int32_t offered = offeredWorkerCount();
    coreCount().store(request < offered ? request : offered);
}

std::int32_t teamSizeFor(std::int32_t count)
{
    const int offered = omp_get_max_threads();
    return offered < count ? std::int32_t(offered < 1 ? 1 : offered) : count;
}

void partitionRows(std::int32_t& parts, std::int32_t& rowsPerPart, const std::int32_t& h, const std::int32_t& core_max)
{
    SIMD_ASSERT(h > 0 && core_max > 0);
    std::int32_t core = coreCount().load();
    SIMD_ASSERT(core > 0);
    // The assertions report and go on: nothing to share gives no part, and
    // a limit or count below 1 counts as 1, so no caller divides by zero or
    // indexes before its tables.
    if (h <= 0) {
        parts = 0;
        rowsPerPart = 0;
        return;
    }
    if (core < 1)
        core = 1;
    if (core_max < core)
        core = core_max < 1 ? 1 : core_max;
    parts = core;
    if (h < parts) {
        rowsPerPart = 1;
        parts = h;
    } else {
        rowsPerPart = h / parts;
    }
}

std::int32_t planStripes(ScanY* stripes, const std::int32_t& maxCount, const std::int32_t& top,
                         const std::int32_t& height)
{
    std::int32_t parts = 0, rowsPerPart = 0;
    partitionRows(parts, rowsPerPart, height, maxCount);
    for (std::int32_t i = 0; i + 1 < parts; ++i)
        stripes[i] = ScanY(top + i * rowsPerPart, top + (i + 1) * rowsPerPart - 1);
    if (parts > 0)
        stripes[parts - 1] = ScanY(top + (parts - 1) * rowsPerPart, top + height - 1);
    return parts;
}

} // namespace SIMD
