// An image pixel takes the conversion of its raw pixel, or a raw pixel that of its image pixel.
//
// Copying a rectangle between raw pixel rows (RawBuffer) and a 32-bit image
// with a pixel conversion. Each entry checks its arguments (throwing
// std::invalid_argument with a "load : ..." text before anything is
// written), clips the rectangle against both sides, and runs its row kernel
// on the clipped rectangle, in bands over worker threads when the image's
// parallel flag is set. Byte counts and raw row offsets are formed in 64 bits.
#pragma once

#include "lib/simd/coordinate/coordinate_i32x4.h"
#include "lib/simd/image/base/image_source.h"

#include <cstdint>

namespace SIMD::Raster {

// Raw rows into the image. dstRect is in image coordinates; srcPos is the
// raw pixel that belongs to its top-left pixel. fillValue is not read.
// True when something was left to copy after clipping.
bool load32_A000(ImageSource32& dst, const SIMD::Rect& dstRect, const RawBuffer& src, const SIMD::Point& srcPos,
                 const std::uint32_t* fillValue);
bool load32_FRGB(ImageSource32& dst, const SIMD::Rect& dstRect, const RawBuffer& src, const SIMD::Point& srcPos,
                 const std::uint32_t* fillValue);
bool load32_premultiplied(ImageSource32& dst, const SIMD::Rect& dstRect, const RawBuffer& src,
                          const SIMD::Point& srcPos, const std::uint32_t* fillValue);
bool load32_ARGB(ImageSource32& dst, const SIMD::Rect& dstRect, const RawBuffer& src, const SIMD::Point& srcPos,
                 const std::uint32_t* fillValue);

// The image into raw rows. dstRect is in raw-row coordinates; srcPos is the
// image pixel that belongs to its top-left pixel.
bool store32_0RGB(const RawBuffer& dst, const SIMD::Rect& dstRect, const ImageSource32& src, const SIMD::Point& srcPos,
                  const std::uint32_t* zeroPixelColor, const std::uint32_t* fillValue);
// Always on the calling thread.
bool store8_A000(const RawBuffer& dst, const SIMD::Rect& dstRect, const ImageSource32& src, const SIMD::Point& srcPos,
                 const std::uint32_t* fillValue);

// Shrinks the copy of w x h pixels from source (sx, sy) to destination
// (dx, dy) to what both sides hold, moving both starts alike. False when
// nothing is left.
bool clipCopyArea(std::int32_t& dx, std::int32_t& dy, std::int32_t& w, std::int32_t& h, std::int32_t& sx,
                  std::int32_t& sy, std::int32_t dstWidth, std::int32_t dstHeight, std::int32_t srcWidth,
                  std::int32_t srcHeight);

// The row kernels. With streaming set, the load kernels store their blocks
// past the caches (the pixels are the same). They check nothing: rect is
// not empty and lies inside
// the image, the raw pixels from srcStart that pair with it lie inside the
// raw rows, and the raw pixel size is the kernel's.
//   load:  image pixel (left + i, top + j) <- raw pixel (srcStart.x + i, srcStart.y + j)
//   store: raw pixel (srcStart.x + i, srcStart.y + j) <- image pixel (left + i, top + j)
// A = 255 - byte, B = G = R = 0.
void loadRows32_A000(ImageSource32& dst, const SIMD::Rect& rect, const RawBuffer& raw, const SIMD::Point& srcStart,
                     bool streaming = false);
// The word with alpha 0xFF.
void loadRows32_FRGB(ImageSource32& dst, const SIMD::Rect& rect, const RawBuffer& raw, const SIMD::Point& srcStart,
                     bool streaming = false);
// As loadRows32_FRGB, then 0 where the result equals *key.
void loadRows32_FRGB_keyed(ImageSource32& dst, const SIMD::Rect& rect, const RawBuffer& raw,
                           const SIMD::Point& srcStart, const std::uint32_t* key);
// The word unchanged.
void loadRows32_ARGB(ImageSource32& dst, const SIMD::Rect& rect, const RawBuffer& raw, const SIMD::Point& srcStart,
                     bool streaming = false);
// B, G, R become (C x (A + 1)) >> 8; A is kept.
void loadPremultipliedBand(ImageSource32& dst, const SIMD::Rect& rect, const RawBuffer& raw,
                           const SIMD::Point& srcStart, bool streaming = false);
// Alpha cleared; an all-zero pixel becomes the low 24 bits of *zeroPixelColor.
void storeRows32_0RGB(const RawBuffer& raw, const SIMD::Point& srcStart, const ImageSource32& src,
                      const SIMD::Rect& rect, const std::uint32_t* zeroPixelColor);
// Byte = 255 - A.
void storeRows8_A000(const RawBuffer& raw, const SIMD::Point& srcStart, const ImageSource32& src,
                     const SIMD::Rect& rect);
// Byte for byte between 1-byte raw rows and an 8-bit image.
void loadRows8(ImageSource8& dst, const SIMD::Rect& rect, const RawBuffer& raw, const SIMD::Point& srcStart);
void storeRows8(const RawBuffer& raw, const SIMD::Point& srcStart, const ImageSource8& src, const SIMD::Rect& rect);
// Every pixel of rect (raw-row coordinates) set to *value.
void fillRows8(const RawBuffer& raw, const SIMD::Rect& rect, const std::uint8_t* value);
void fillRows32(const RawBuffer& raw, const SIMD::Rect& rect, const std::uint32_t* value);

} // namespace SIMD::Raster
