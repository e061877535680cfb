// The steps of the line-image conversion: an 8-bit working image (255
// white, 0 black) made from a corrected scan, optionally kept to the black
// trace lines of the paint image, cleaned of small blobs, evened in density
// and darkened or lightened, then written as opaque grey into a 32-bit
// line image. Argument errors name the operation "import_cvt_line".
#pragma once

#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/image/import/import_option.h"

namespace SIMD::Raster::Import {

// Each byte becomes max(B, G, R) of the scan's pixel: saturated trace
// colours turn white, grey and black strokes stay.
void lineFromScan(Image8& line, const ImageARGB32& scan);
// 255 wherever the paint image is not opaque black.
void lineKeepPaintBlack(Image8& line, const ImageARGB32& paint);
// A blob (4-connected non-white pixels) whose bounding box is at most N x N
// and which has at most N pixels becomes white (N = lineDustSize).
void lineRemoveDust(Image8& line, Image8& scratch, const Kestrova::ImportOption& options);
// Every non-white pixel stretched from the minimum m of its (2r+1)^2 square
// of the unchanged image (r = 2..5 by samplingUnit), clipped to the image.
void lineEvenDensity(Image8& line, Image8& scratch, const Kestrova::ImportOption& options);
// The 8-bit intensity by -lineDensity; white stays white.
void lineDensity(Image8& line, Image8& scratch, const Kestrova::ImportOption& options);
// The line image becomes (255, v, v, v) for every working byte v.
void lineToARGB(ImageARGB32& line32, const Image8& line);

// The window radius of the even-density sampling (0..3), 0 for any other.
std::int32_t evenDensityRadius(std::int32_t samplingUnit);

} // namespace SIMD::Raster::Import
