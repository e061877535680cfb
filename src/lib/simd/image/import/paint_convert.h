// The steps of the paint-image conversion: the scan cut to pure trace
// colours by a per-channel threshold once per distinct line width, colour
// changes folded in and the passes combined by a per-byte minimum; or, for
// a scan already binarised, the colour changes alone; then small blobs of a
// trace colour removed or given the colour of the line they touch.
// Argument errors name the operation "import_cvt_paint".
#pragma once

#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/image/import/import_option.h"

#include <cstdint>
#include <map>

namespace SIMD::Raster::Import {

// The pixel value of trace colour index c (0..6).
std::uint32_t traceColorValue(std::int32_t c);
// A width value as the threshold it gives: clamped to 1..256, less one.
std::uint8_t widthThreshold(std::int32_t width);
// The colour changes of pass p: colour c to white when its target lies
// below p, else to its target.
std::map<std::uint32_t, std::uint32_t> passColorMap(const Kestrova::ImportOption& options, std::int32_t pass);

void paintBinarize(ImageARGB32& paint, ImageARGB32& scratchA, ImageARGB32& scratchB,
                   const Kestrova::ImportOption& options);
void paintConvertColors(ImageARGB32& paint, const Kestrova::ImportOption& options);
void paintRemoveDust(ImageARGB32& paint, ImageARGB32& scratchA, const Kestrova::ImportOption& options);

} // namespace SIMD::Raster::Import
