// The slim stage: thins the trace lines between two colours before the
// colour-mix passes. Each hole pixel whose search (slim context: rays
// cross hole pixels and stop at any other) meets exactly two colours takes
// the dark or the light one outright or stays a hole, by the band width
// nParam (relative: Q = 100 - nParam percent of the gap T = Dd + Dl, the
// nearest distances of the dark and the light colour; absolute: P =
// nParam pixels) and the position; an ink line (dark is opaque black) is
// never grown. Dark is the colour with the smaller byte sum, slot B's on a
// tie. A second sweep reclasses the decided pixels (white 0x04, black
// 0x01, any other colour painted), so every search of the first sweep sees
// the holes as they were.
#pragma once

#include "lib/simd/image/class/build/stage_context.h"

namespace SIMD::Raster::Build {

class BuildSlimObject {
public:
    // Runs the variant the width-in-pixels switch and the position choose
    // with the context's nParam.
    static void run(StageContext& context);
};

} // namespace SIMD::Raster::Build
