// The colour-mix stage: the first pass fills every hole pixel from the
// colours its radial search meets (one unmixed, or two blended by a
// colour-mix rule), the second pass gives every line pixel the colour of
// the nearest paint.
//
// A colour-mix rule places a band between the darker colour c1 (distance
// d1, met by k1 rays) and the lighter colour c2 (d2, k2): outside the band
// the pixel takes one colour unmixed, inside it the blend of both, with
// the distances adjusted by the rule. Band parameter P: 100 - nParam for
// the relative rules (a share of the gap in percent), nParam for the
// absolute ones (pixels), 0 for the full blend. The blend, alpha 0:
//   simple:   each of B, G, R is (c1 + c2) / 2 rounded down;
//   weighted: f = byte(d2 k1 x 255 / (d1 k2 + d2 k1)); c1 when d1 k2 is 0
//             or f is 255, c2 when d2 k1 is 0 or f is 0, else each byte
//             (c1 (f + 1) + c2 (255 - f)) >> 8.
// All divisions truncate; products are formed in 64 bits. Rules by
// position: 0 light side, 1 centred, any other value dark side.
#pragma once

#include "lib/simd/image/class/build/stage_context.h"

#include <cstdint>

namespace SIMD::Raster::Build {

enum class MixForm { Simple, Weighted };

// The first pass's fill variants.
enum class FillVariant { Split, Average, InverseDistance, HitWeighted };

class BuildColorMix {
public:
    // Each rule writes the colour of a pixel between c1 (the darker) and c2.
    template <MixForm form>
    static void fullBlend(const std::int32_t& P, std::uint32_t& result, std::uint32_t c1, std::int32_t d1,
                          std::int64_t k1, std::uint32_t c2, std::int32_t d2, std::int64_t k2);
    // e = (d1 + d2) P / 100: c2 when d2 <= e, else the blend with d2 - e.
    template <MixForm form>
    static void darkSideRelative(const std::int32_t& P, std::uint32_t& result, std::uint32_t c1, std::int32_t d1,
                                 std::int64_t k1, std::uint32_t c2, std::int32_t d2, std::int64_t k2);
    // e = (d1 + d2) P / 100: c1 when d1 <= e, else the blend with d1 - e.
    template <MixForm form>
    static void lightSideRelative(const std::int32_t& P, std::uint32_t& result, std::uint32_t c1, std::int32_t d1,
                                  std::int64_t k1, std::uint32_t c2, std::int32_t d2, std::int64_t k2);
    // e = (d1 + d2) P / 200: c1 when d1 <= e, c2 when d2 <= e, else the
    // blend with both reduced by e.
    template <MixForm form>
    static void centredRelative(const std::int32_t& P, std::uint32_t& result, std::uint32_t c1, std::int32_t d1,
                                std::int64_t k1, std::uint32_t c2, std::int32_t d2, std::int64_t k2);
    // c2 when d1 > P, else the blend with d1 = P - d1 + 1.
    template <MixForm form>
    static void darkSideAbsolute(const std::int32_t& P, std::uint32_t& result, std::uint32_t c1, std::int32_t d1,
                                 std::int64_t k1, std::uint32_t c2, std::int32_t d2, std::int64_t k2);
    // c1 when d2 > P; else d1 = P - d2 + 1, e = (d1 + d2) P / 200 and as
    // the centred relative rule.
    template <MixForm form>
    static void lightSideAbsolute(const std::int32_t& P, std::uint32_t& result, std::uint32_t c1, std::int32_t d1,
                                  std::int64_t k1, std::uint32_t c2, std::int32_t d2, std::int64_t k2);
    // c1 when d2 - d1 >= P, c2 when d1 - d2 > P, else the blend with both
    // reduced by min(d1, d2) - 1.
    template <MixForm form>
    static void centredAbsolute(const std::int32_t& P, std::uint32_t& result, std::uint32_t c1, std::int32_t d1,
                                std::int64_t k1, std::uint32_t c2, std::int32_t d2, std::int64_t k2);

    // The run loops: the instantiation the context's band switches, width
    // switch and position choose, with nParam (0 when a band switch is
    // off). First pass: the hole sweep, then the deferred sweep.
    static void runFirstPass(StageContext& context, const FillVariant& fill);
    static void runSecondPass(StageContext& context);
};

} // namespace SIMD::Raster::Build
