// The channel merge: chosen channels of a 32-bit image written from 8-bit
// channel images, the others kept. A keepChannel argument keeps its
// channel; the two forms write R, G and B (alpha kept) or alpha alone.
#pragma once

#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/image_argb32.h"

namespace SIMD::Raster {

// The keep marker of the merge: carries nothing and is never read.
struct KeepChannel {};
inline constexpr KeepChannel keepChannel{};

// Over the common top-left area of all images, byte for byte; the
// destination's other pixels, padding and premultiplied flag stay. Striped
// only when every image's parallel flag is set; sets the destination's
// changed flag. Body in impl/image_channel_merge.cpp.
void imageARGB32(ImageARGB32& dst, const Image8& srcR, const Image8& srcG, const Image8& srcB, KeepChannel alpha);
void imageARGB32(ImageARGB32& dst, KeepChannel red, KeepChannel green, KeepChannel blue, const Image8& srcA);

} // namespace SIMD::Raster
