// The scalar rule of the Gaussian passes, shared by the 8-bit and ARGB
// tests: one tap chain (the centre, then at each distance the tap before
// and the tap after) under this build's multiply-add rule, and the one-sided
// weights of a kernel as the passes read them.
#pragma once

#include "lib/simd/image/base/raster_operation/blur/gaussian_kernel.h"
#include "lib/simd/support/tone_reference.h"

#include <vector>

namespace GaussianReference {

template <class Tap>
float chain(const std::vector<float>& w, Tap tap)
{
    const bool fused = ToneReference::buildFuses();
    float acc = w[0] * tap(0);
    for (std::size_t i = 1; i < w.size(); ++i) {
        acc = ToneReference::madd(fused, w[i], tap(-int(i)), acc);
        acc = ToneReference::madd(fused, w[i], tap(int(i)), acc);
    }
    return acc;
}

// Row 0 of each weight row (the tests check the lanes agree).
inline std::vector<float> oneSidedWeights(const SIMD::Raster::GaussianBlurKernel& kernel)
{
    std::vector<float> w;
    for (int i = 0; i < kernel.count; ++i)
        w.push_back(kernel.weights[8 * i]);
    return w;
}

} // namespace GaussianReference
