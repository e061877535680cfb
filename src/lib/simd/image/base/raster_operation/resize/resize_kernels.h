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

#include "lib/simd/image/base/image_source.h"
#include "lib/simd/image/base/raster_operation/resample/weights.h"

#include <cstdint>

namespace SIMD::Raster {

void resize8KernelType0(ImageSource8& dst, const ImageSource8& src, const std::int32_t& first, const std::int32_t& end);
void resizeKernelType0(ImageSource32& dst, const ImageSource32& src, const std::int32_t& first,
                       const std::int32_t& end);
void resize8KernelType1(ImageSource8& dst, const ImageSource8& src, const std::int32_t& first, const std::int32_t& end);
void resizeKernelType1(ImageSource32& dst, const ImageSource32& src, const std::int32_t& first,
                       const std::int32_t& end);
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
