// The scan corrections of the import, each one effect applied in place to a
// grey or colour scan with the settings of the import options. Every
// effect but importLineColor runs only when the scan still needs
// binarising. Argument errors name the operation "import_effects".
#pragma once

#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/image/import/import_option.h"

namespace SIMD::Raster::Import {

// Rotation by angle / 100 degrees on white (skipped for 0 and a full
// turn), then trimming to the rectangle's overlap with the image.
void importRotateTrim(ImageARGB32& image, const Kestrova::ImportOption& options);
// White balance by mode: 1 colour only, 2..5 with tiles of 128..16.
void importWhiteBalance(ImageARGB32& image, const Kestrova::ImportOption& options);
// Brightness (or per-channel changes), contrast and sharpness in the order
// of their numbers.
void importToneEffects(ImageARGB32& image, const Kestrova::ImportOption& options);
void importUnsharpMask(ImageARGB32& image, const Kestrova::ImportOption& options);
// Histogram stretch of S and V, the black and white thresholds in the
// colour model, the colour vividness.
void importStretchThreshold(ImageARGB32& image, const Kestrova::ImportOption& options);
// The scan's line colour is stored but not applied here: the line colour
// reaches the build settings when the wizard finishes.
void importLineColor(ImageARGB32& image, const Kestrova::ImportOption& options);

} // namespace SIMD::Raster::Import
