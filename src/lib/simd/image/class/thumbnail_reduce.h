// Thumbnail reductions: a line picture becomes its ink coverage, a paint
// picture loses its white, and either is brought to a thumbnail by
// nearest-pixel subsampling, then block averaging with a coverage divisor,
// framed, and centred into a 32-bit premultiplied bitmap.
//
// Sizes w x h name the top-left part of a picture of W x H. The reductions
// work in place: a target pixel never lies right of or below its source,
// and rows are walked top to bottom, left to right. Rounding is to nearest,
// ties to even, in single precision.
#pragma once

#include "lib/simd/coordinate/coordinate_i32x4.h"
#include "lib/simd/image/base/image_source.h"

#include <cstdint>

namespace SIMD::Raster {

class Image8;
class ImageARGB32;

// 255 becomes 0, every other value 255.
void maskNonWhite8(ImageSource8& image);
// Over the top-left min(w, W) x min(h, H): every non-zero value becomes 255.
void binarizeNonZero8(ImageSource8& image, const SIMD::Size& size);
// Red, green and blue all 255 gives 0 (transparent), whatever the alpha;
// any other pixel keeps its colour at alpha 255.
void whiteToTransparent(ImageSource32& image);
// Every pixel's red, green and blue are each 0 or 255 (alpha unread).
bool isPureColourImage(const ImageSource32& image);

// Nothing for an empty picture or size; a picture smaller than the size on
// either side is resized to it with the 4x4 filter; else pixel (x, y)
// takes pixel (W x / w, H y / h).
void subsample8(Image8& image, const SIMD::Size& size);
void subsample32(ImageARGB32& image, const SIMD::Size& size);
// Blocks of W / w by H / h pixels at (x W / w, y H / h). 8-bit: the sum
// over bx by divisor, at most 255. 32-bit: colour averaged over the
// non-zero pixels, alpha summed over them and divided by bx by divisor.
// A picture smaller than the size is resized as above (divisor unused).
void blockAverage8(Image8& image, const SIMD::Size& size, float divisor);
void blockAverage32(ImageARGB32& image, const SIMD::Size& size, float divisor);
// A one-pixel frame around the top-left min(w, W) x min(h, H): 36, or
// opaque grey 200.
void drawFrame8(ImageSource8& image, const SIMD::Size& size);
void drawFrame32(ImageSource32& image, const SIMD::Size& size);

// A 32-bit top-down bitmap the caller owns.
struct BitmapRows {
    std::uint8_t* bits = nullptr;
    std::int32_t pitch = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};
// The bitmap is cleared; the top-left min of picture and size goes to its
// centre unless the bitmap is smaller: the mask value as alpha over black,
// or the colour premultiplied by its alpha.
void copyMaskToBitmap(const ImageSource8& image, const SIMD::Size& size, const BitmapRows& bitmap);
void copyArgbToBitmap(const ImageSource32& image, const SIMD::Size& size, const BitmapRows& bitmap);

} // namespace SIMD::Raster
