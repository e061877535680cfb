// The weight that only the 8-bit rotation of type 4 uses: the cubic
// B-spline with 1 at distance 0, where bSplineWeight gives 2/3. Beside the
// shared weights of resample/weights.h, in their namespace and precision.
#pragma once

#include "lib/simd/image/base/raster_operation/resample/weights.h"

namespace SIMD::Raster::Resample {

// 1 at 0 (a NaN too), else the cubic B-spline of bSplineWeight.
constexpr float cubicBSplineWeight(float d)
{
    if (!(d != 0.0f))
        return 1.0f;
    return bSplineWeight(d);
}

} // namespace SIMD::Raster::Resample
