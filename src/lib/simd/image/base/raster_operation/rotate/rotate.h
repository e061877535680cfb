// Rotation of ARGB and 8-bit images by any angle about their centres: each
// destination pixel takes the source at the position the inverse rotation
// maps its centre to, interpolated by the rotation type inside the rotated
// image and by the bilinear edge rule against the background (alpha 255 for
// ARGB) along and outside its outline. Channels are filtered alike, alpha
// included, nothing premultiplied.
//
// The stripe drivers size the destination (the set-up's dstSize; a
// destination of that size that is not the source keeps its buffer), plan
// its rows over at most 128 stripes when both images carry the parallel
// flag, and run the type's kernel once per stripe. In place, the result is
// made in a new buffer that replaces the image's only after the kernels have
// run, so a failure leaves the pixels as they were.
#pragma once

#include "lib/simd/image/base/raster_operation/rotate/rotate_type.h"
#include "lib/simd/image/base/raster_operation/rotate/rotation_setup.h"

#include <cstdint>

namespace SIMD::Raster {

class Image8;
class ImageARGB32;

// The entry of the type (1, 3, 4, 5, 6, 9); any other throws
// "rotate (143) : invalid RotateType". Angles 0, +-360, NaN and infinite
// rotate nothing: a destination that is not the source becomes a copy of
// it. An invalid source throws "rotate (line) : src.isNull" (152, 160,
// 168, 176, 184, 192 by type) before anything changes.
void rotate(ImageARGB32& dst, const ImageARGB32& src, const float& angle, const RotateType& type, const bool& expand,
            const std::uint32_t& background);
void rotateType1(ImageARGB32& dst, const ImageARGB32& src, const float& angle, const bool& expand,
                 const std::uint32_t& background);
void rotateType3(ImageARGB32& dst, const ImageARGB32& src, const float& angle, const bool& expand,
                 const std::uint32_t& background);
void rotateType4(ImageARGB32& dst, const ImageARGB32& src, const float& angle, const bool& expand,
                 const std::uint32_t& background);
void rotateType5(ImageARGB32& dst, const ImageARGB32& src, const float& angle, const bool& expand,
                 const std::uint32_t& background);
void rotateType6(ImageARGB32& dst, const ImageARGB32& src, const float& angle, const bool& expand,
                 const std::uint32_t& background);
void rotateType9(ImageARGB32& dst, const ImageARGB32& src, const float& angle, const bool& expand,
                 const std::uint32_t& background);

// The stripe drivers.
void rotateStripesType1(ImageARGB32& dst, const ImageARGB32& src, const RotationSetup& setup,
                        const std::uint32_t& background);
void rotateStripesType3(ImageARGB32& dst, const ImageARGB32& src, const RotationSetup& setup,
                        const std::uint32_t& background);
void rotateStripesType4(ImageARGB32& dst, const ImageARGB32& src, const RotationSetup& setup,
                        const std::uint32_t& background);
void rotateStripesType5(ImageARGB32& dst, const ImageARGB32& src, const RotationSetup& setup,
                        const std::uint32_t& background);
void rotateStripesType6(ImageARGB32& dst, const ImageARGB32& src, const RotationSetup& setup,
                        const std::uint32_t& background);
void rotateStripesType9(ImageARGB32& dst, const ImageARGB32& src, const RotationSetup& setup,
                        const std::uint32_t& background);
void rotate8StripesType1(Image8& dst, const Image8& src, const RotationSetup& setup, const std::uint8_t& background);
void rotate8StripesType3(Image8& dst, const Image8& src, const RotationSetup& setup, const std::uint8_t& background);
void rotate8StripesType4(Image8& dst, const Image8& src, const RotationSetup& setup, const std::uint8_t& background);
void rotate8StripesType5(Image8& dst, const Image8& src, const RotationSetup& setup, const std::uint8_t& background);
void rotate8StripesType6(Image8& dst, const Image8& src, const RotationSetup& setup, const std::uint8_t& background);
void rotate8StripesType9(Image8& dst, const Image8& src, const RotationSetup& setup, const std::uint8_t& background);

// The angle in [0, 360): whole turns added while below 0, then taken off
// while 360 or more, in single precision; magnitudes from 2^26 on are first
// reduced with fmodf, where adding a turn no longer changes the value.
// Finite angles only.
float normalisedAngle(float angle);

} // namespace SIMD::Raster
