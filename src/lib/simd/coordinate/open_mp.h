// The process-wide worker count of the raster library, the rule that
// shares a number of rows (or items) out over the workers, and the one
// parallel loop every raster run goes through.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>

namespace SIMD {

class ScanY;

// The worker count, always in 1 .. 128: on first use the OpenMP run time's
// thread count, clamped. Atomic because worker threads read it while
// setCoreCount may change it; only setCoreCount writes it.
std::atomic<std::int32_t>& coreCount();

// Sets the worker count: 1 for a request below 1, otherwise the smaller of
// the request and the run time's thread count (clamped to 1 .. 128, read
// afresh on every call).
void setCoreCount(const std::int32_t& request);

// parts = the smaller of coreCount and core_max; when h < parts, h parts of
// one row, else rowsPerPart = h / parts (the caller's last part takes the
// remainder).
void partitionRows(std::int32_t& parts, std::int32_t& rowsPerPart, const std::int32_t& h, const std::int32_t& core_max);

// Fills stripes[0 .. n - 1] with the rows top .. top + height - 1 and
// returns n: partitionRows over height and maxCount gives n and the rows per
// stripe; stripes 0 .. n - 2 hold that many rows, the last one the rest
// (up to n - 1 rows more). Entries from n on keep what they held. The array
// holds at least maxCount entries.
std::int32_t planStripes(ScanY* stripes, const std::int32_t& maxCount, const std::int32_t& top,
                         const std::int32_t& height);

// The most parts one parallel loop runs: coreCount never exceeds it.
constexpr std::int32_t maxParts = 128;

// The team of a loop of count parts: the smaller of count and the calling
// thread's OpenMP thread count.
std::int32_t teamSizeFor(std::int32_t count);

// Runs body(i) for i in 0 .. count - 1 in one OpenMP region (static
// schedule) of teamSizeFor(count) threads, or on the calling thread when
// count is 1 or less. A team no larger than the parts wakes no thread that
// would only wait at the region's end. An exception
// must not leave a thread of the region: each part catches its own, the
// region finishes, and the first one caught is rethrown here.
template <class Body>
void parallelFor(std::int32_t count, Body&& body)
{
    if (count <= 1) {
        if (count == 1)
            body(std::int32_t(0));
        return;
    }
    std::exception_ptr failure;
    const std::int32_t team = teamSizeFor(count);
#pragma omp parallel for schedule(static) num_threads(team)
    for (std::int32_t i = 0; i < count; ++i) {
        try {
            body(i);
        } catch (...) {
#pragma omp critical(celvaneParallelForFailure)
            {
                if (!failure)
                    failure = std::current_exception();
            }
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace SIMD
