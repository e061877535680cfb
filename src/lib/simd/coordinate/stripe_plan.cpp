/*
 * Plans the stripes once at construction; a serial plan is capped at one.
 */
#include "lib/simd/coordinate/stripe_plan.h"

namespace SIMD {

StripePlan::StripePlan(bool parallel, std::int32_t top, std::int32_t height)
{
    const std::int32_t largest = parallel ? maxParts : 1;
    count_ = planStripes(stripes_, largest, top, height);
}

} // namespace SIMD
