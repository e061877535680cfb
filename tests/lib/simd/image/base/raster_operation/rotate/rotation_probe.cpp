#include "rotation_probe.h"

#include "lib/simd/image/base/raster_operation/resample/weights.h"
#include "lib/simd/image/base/raster_operation/rotate/rotation_rows.h"

namespace RotationProbe {

namespace {

using namespace SIMD::Raster::Rotation;

template <class Weights>
void store(float p, float* out)
{
    const AxisWeights w = SIMD::Raster::Rotation::axisWeights<Weights>(p);
    for (int k = 0; k < 4; ++k)
        out[k] = w.w[k];
}

} // namespace

void axisWeights(int type, bool eightBit, float p, float* out)
{
    switch (type) {
    case 3: return store<CubicWeights<cubicPieces>>(p, out);
    case 4:
        return eightBit ? store<CubicWeights<cubicBSplinePieces>>(p, out) : store<CubicWeights<bSplinePieces>>(p, out);
    case 5: return store<CubicWeights<catmullRomPieces>>(p, out);
    case 6: return store<ScalarWeights<SIMD::Raster::Resample::lanczos2Weight>>(p, out);
    default: return store<CubicWeights<spline16Pieces>>(p, out);
    }
}

} // namespace RotationProbe
