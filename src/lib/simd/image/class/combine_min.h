// The minimum-combining merge: src laid over dst from the top-left corner
// by per-byte minimum, dst first grown to the larger width and height
// (never reduced). Bodies in impl/image_combine_min.cpp.
#pragma once

#include <cstdint>

namespace SIMD::Raster {

class Image8;
class ImageARGB32;

// Every byte; or the bits channelMask selects (0 and all ones: every
// byte; 0x00FFFFFF keeps dst's alpha). The pixels the growth adds start
// at 255 in every byte, so they take src's values where it covers them.
// The grown buffer is made before the old one is let go: when it cannot be
// had, dst keeps its pixels and the error passes on. Errors under
// "resizeCombineMin": "isNull", "src.isNull", "sz.isEmpty".
void resizeCombineMin(Image8& dst, const Image8& src);
void resizeCombineMin(ImageARGB32& dst, const ImageARGB32& src, const std::uint32_t& channelMask);

} // namespace SIMD::Raster
