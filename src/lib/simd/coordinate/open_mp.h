// The process-wide worker count of the raster library and the rule that
// shares a number of rows (or items) out over the workers.
#pragma once

#include <atomic>
#include <cstdint>

namespace SIMD {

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
void partitionRows(std::int32_t& parts, std::int32_t& rowsPerPart, const std::int32_t& h,
                   const std::int32_t& core_max);

} // namespace SIMD
