/*
 * Picks a weight class or a table of cubic pieces from a type number at run time and copies what
 * the kernels compute into plain float and int arrays, so the callers handle no vector types. One
 * coordinate goes through the library's axisWeights template, eight go through axisLanesOf where
 * the build has AVX.
 */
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

template <const Cubic& P>
int storeBlock(const float (&p)[8], int last, float (&w)[4][8], int (&taps)[4][8])
{
#if CELVANE_SIMD_LEVEL >= CELVANE_SIMD_AVX
    // lanes.w[k] holds tap k of all eight coordinates, so one store fills the row w[k]. The stores
    // and the load are unaligned ones, and the caller's arrays need no special alignment.
    AxisLanes lanes;
    axisLanesOf<P>(_mm256_loadu_ps(p), last, lanes);
    for (int k = 0; k < 4; ++k) {
        _mm256_storeu_ps(w[k], lanes.w[k]);
        for (int i = 0; i < 8; ++i)
            taps[k][i] = lanes.tap[k][i];
    }
    return lanes.inside;
#else
    (void)p, (void)last, (void)w, (void)taps;
    // A mask of eight bits is never negative, so -1 cannot be taken for one. w and taps stay
    // unwritten on this path.
    return -1;
#endif
}

} // namespace

int blockAxisWeights(int type, bool eightBit, const float (&p)[8], int last, float (&w)[4][8], int (&taps)[4][8])
{
    switch (type) {
    case 3: return storeBlock<cubicPieces>(p, last, w, taps);
    case 4:
        return eightBit ? storeBlock<cubicBSplinePieces>(p, last, w, taps)
                        : storeBlock<bSplinePieces>(p, last, w, taps);
    case 5: return storeBlock<catmullRomPieces>(p, last, w, taps);
    // Type 6 has no case here and would silently get the spline16 pieces, so callers must leave it
    // out.
    default: return storeBlock<spline16Pieces>(p, last, w, taps);
    }
}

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
