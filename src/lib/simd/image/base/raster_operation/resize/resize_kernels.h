// The resize kernels: destination rows first .. end - 1, every column, from
// a source buffer that is never the destination's. Each fills pixel (x, y)
// from the source taps around the corner-aligned position
// (x × float(Ws) / float(Wd), y × float(Hs) / float(Hd)), every tap index
// clamped to the source, the weighted sum in single precision rounded to
// nearest (halves to even) and saturated to 0 .. 255 per channel.
//
// Type 0 copies the pixel under the truncated position (resize_nearest.cpp);
// type 1 is told in resize_2x2.cpp, types 2 to 11 in resample_rule.h (their
// instances in resize_4x4.cpp and resize_8x8.cpp). The sums use madd,
// fused in the AVX2 build only, so the AVX2 results of types 1 to 11 may
// differ from the other levels' by 1 in a channel.
#pragma once

#include "lib/simd/block/block_level.h"
#include "lib/simd/image/base/image_source.h"
#include "lib/simd/image/base/raster_operation/resample/weights.h"

#include <cstdint>
#include <vector>

namespace SIMD::Raster {

// Type 1's column taps from one source width to one destination width,
// built once a call and read by every stripe: per destination column its
// two taps and the weights 1 - fx and fx; whether every column lies on a
// source column (fx = 0 throughout); and, in the AVX2 build of an 8-bit
// call, where each step of eight columns from column 0 takes its bytes.
// Its code differs by level, so it lives in the level's namespace.
inline namespace CELVANE_BLOCK_LEVEL {
struct BilinearColumns {
    BilinearColumns(std::int32_t width, std::int32_t sourceWidth, bool bytes);

    std::vector<std::int32_t> first, second;
    std::vector<float> left, right;
    bool whole = true;
    // Per step: 0 its bytes one by one, 1 from the 16 bytes at its first
    // tap, 2 from the 32 bytes there (the window inside the row).
    std::vector<std::uint8_t> span;
    // Per column: its taps' offsets from the step's first tap as shuffle
    // controls of the window's first and second 16 bytes (0x80: not there).
    std::vector<std::uint8_t> firstLow, firstHigh, secondLow, secondHigh;
};
} // namespace CELVANE_BLOCK_LEVEL

void resize8KernelType0(ImageSource8& dst, const ImageSource8& src, const std::int32_t& first, const std::int32_t& end);
void resizeKernelType0(ImageSource32& dst, const ImageSource32& src, const std::int32_t& first,
                       const std::int32_t& end);
void resize8KernelType1(ImageSource8& dst, const ImageSource8& src, const std::int32_t& first, const std::int32_t& end,
                        const BilinearColumns& columns);
void resizeKernelType1(ImageSource32& dst, const ImageSource32& src, const std::int32_t& first, const std::int32_t& end,
                       const BilinearColumns& columns);
void resize8KernelType2(ImageSource8& dst, const ImageSource8& src, const std::int32_t& first, const std::int32_t& end,
                        const Resample::MitchellNetravali& k);
void resizeKernelType2(ImageSource32& dst, const ImageSource32& src, const std::int32_t& first, const std::int32_t& end,
                       const Resample::MitchellNetravali& k);
void resize8KernelType3(ImageSource8& dst, const ImageSource8& src, const std::int32_t& first, const std::int32_t& end);
void resizeKernelType3(ImageSource32& dst, const ImageSource32& src, const std::int32_t& first,
                       const std::int32_t& end);
void resize8KernelType4(ImageSource8& dst, const ImageSource8& src, const std::int32_t& first, const std::int32_t& end);
void resizeKernelType4(ImageSource32& dst, const ImageSource32& src, const std::int32_t& first,
                       const std::int32_t& end);
void resize8KernelType5(ImageSource8& dst, const ImageSource8& src, const std::int32_t& first, const std::int32_t& end);
void resizeKernelType5(ImageSource32& dst, const ImageSource32& src, const std::int32_t& first,
                       const std::int32_t& end);
void resize8KernelType6(ImageSource8& dst, const ImageSource8& src, const std::int32_t& first, const std::int32_t& end);
void resizeKernelType6(ImageSource32& dst, const ImageSource32& src, const std::int32_t& first,
                       const std::int32_t& end);
void resize8KernelType7(ImageSource8& dst, const ImageSource8& src, const std::int32_t& first, const std::int32_t& end);
void resizeKernelType7(ImageSource32& dst, const ImageSource32& src, const std::int32_t& first,
                       const std::int32_t& end);
void resize8KernelType8(ImageSource8& dst, const ImageSource8& src, const std::int32_t& first, const std::int32_t& end);
void resizeKernelType8(ImageSource32& dst, const ImageSource32& src, const std::int32_t& first,
                       const std::int32_t& end);
void resize8KernelType9(ImageSource8& dst, const ImageSource8& src, const std::int32_t& first, const std::int32_t& end);
void resizeKernelType9(ImageSource32& dst, const ImageSource32& src, const std::int32_t& first,
                       const std::int32_t& end);
void resize8KernelType10(ImageSource8& dst, const ImageSource8& src, const std::int32_t& first,
                         const std::int32_t& end);
void resizeKernelType10(ImageSource32& dst, const ImageSource32& src, const std::int32_t& first,
                        const std::int32_t& end);
void resize8KernelType11(ImageSource8& dst, const ImageSource8& src, const std::int32_t& first,
                         const std::int32_t& end);
void resizeKernelType11(ImageSource32& dst, const ImageSource32& src, const std::int32_t& first,
                        const std::int32_t& end);

} // namespace SIMD::Raster
