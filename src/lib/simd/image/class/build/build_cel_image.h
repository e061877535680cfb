// The cel build engine: turns one cel's line image into its line layer,
// its paint image into the paint layer with final alphas, and creates the
// output image (which must be empty) as the nearest colour image.
//
// Order: line map, colour map (trace colours become red, every pixel is
// classed), hole search, the slim pre-pass when slim line is on with pass
// 0 (never before the split fill), the first colour-mix pass (split or
// average fill with isPaint, else inverse-distance or hit-weighted), the
// second pass (line colouring), the line layer (greyscale or threshold,
// black line colour), the final colour pass (opaque with isPaint, else
// edge alpha) and the alpha map. The continue flag is read on entry,
// between the stages and once per row inside them; a cleared flag ends the
// run normally, leaving the images as far as they got.
//
// Runs on the caller's thread and shares nothing: engines on different
// cels may run at once.
//
// Before anything is read or created, the settings and sizes are checked
// ("buildCelImage (line) : condition"): "holeDegree < 1", "traceDegree < 1"
// (either angle loop would never end), "paintSlimLineWidth < 0 ||
// paintSlimLineWidth > 100", "paintCornerFlag < 0" (the corner boost could
// make a ray count 0), and, for valid images, "line.size != paint.size"
// and "alpha.size != paint.size". The maps then check their images.
#pragma once

#include "lib/simd/image/class/build/build_settings.h"
#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/image_argb32.h"

#include <atomic>
#include <cstdint>

namespace SIMD::Raster::Build {

void buildCelImage(ImageARGB32& lineImage, ImageARGB32& paintImage, ImageARGB32& outputImage, const Image8& alphaImage,
                   const BuildSettings& settings, const std::atomic<std::uint8_t>& continueFlag);

} // namespace SIMD::Raster::Build
