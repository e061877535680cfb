// The stripe driver of every row-parallel raster operation: the rows are
// planned once into at most 128 stripes (planStripes), and a worker runs
// once per stripe, inline when there is one stripe, otherwise in one OpenMP
// loop (parallelFor: static schedule, an exception caught per stripe and
// the first rethrown on the calling thread). Stripes are disjoint whole
// rows, so workers write disjoint pixels and no result depends on the plan.
#pragma once

#include "lib/simd/coordinate/open_mp.h"
#include "lib/simd/coordinate/scan_line.h"

#include <cstdint>

namespace SIMD {

class StripePlan {
public:
    // Rows top .. top + height - 1 over up to maxParts stripes when parallel
    // is set, in one stripe otherwise. height must be at least 1.
    StripePlan(bool parallel, std::int32_t top, std::int32_t height);

    std::int32_t count() const { return count_; }
    const ScanY& stripe(std::int32_t i) const { return stripes_[i]; }

    // worker(stripe, index) for every stripe.
    template <class Worker>
    void run(Worker&& worker) const
    {
        parallelFor(count_, [&](std::int32_t i) { worker(stripes_[i], i); });
    }

private:
    ScanY stripes_[maxParts];
    std::int32_t count_ = 0;
};

} // namespace SIMD
