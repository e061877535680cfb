// The 4 x 4 resize kernels (types 2, 3, 4, 5, 6 and 9) of both image
// classes: the rule of resample_rule.h with four taps an axis at the
// offsets -1 .. 2, the weights always divided by their sum.
#include "lib/simd/image/base/raster_operation/resize/resample_rule.h"
#include "lib/simd/image/base/raster_operation/resize/resize_kernels.h"

namespace SIMD::Raster {

using namespace ResizeRule;

// Each row depends on the source alone, so disjoint ranges of rows can be filled in any order,
// provided dst and src keep separate buffers: the taps reach one row up and two down. Reducing 8
// columns to 4, x = 3 lands on 6.0 with taps 5, 6, 7 and 8, and the last is clamped to 7.
void resize8KernelType2(ImageSource8& dst, const ImageSource8& src, const std::int32_t& first, const std::int32_t& end,
                        const Resample::MitchellNetravali& k)
{
    filteredRows(MitchellFilter{k}, dst, src, first, end);
}

void resizeKernelType2(ImageSource32& dst, const ImageSource32& src, const std::int32_t& first, const std::int32_t& end,
                       const Resample::MitchellNetravali& k)
{
    // Type 2 is the one kernel here whose weights depend on the caller, so every stripe of one
    // image must get the same k or the stripes will not match.
    filteredRows(MitchellFilter{k}, dst, src, first, end);
}

void resize8KernelType3(ImageSource8& dst, const ImageSource8& src, const std::int32_t& first, const std::int32_t& end)
{
    filteredRows(CubicFilter{}, dst, src, first, end);
}

void resizeKernelType3(ImageSource32& dst, const ImageSource32& src, const std::int32_t& first, const std::int32_t& end)
{
    filteredRows(CubicFilter{}, dst, src, first, end);
}

void resize8KernelType4(ImageSource8& dst, const ImageSource8& src, const std::int32_t& first, const std::int32_t& end)
{
    filteredRows(BSplineFilter{}, dst, src, first, end);
}

void resizeKernelType4(ImageSource32& dst, const ImageSource32& src, const std::int32_t& first, const std::int32_t& end)
{
    filteredRows(BSplineFilter{}, dst, src, first, end);
}

// Catmull-Rom has negative outer weights: halfway between taps they are -1/16, 9/16, 9/16, -1/16,
// so samples 0, 255, 255, 0 sum to about 287 and rely on the saturation to 255.
void resize8KernelType5(ImageSource8& dst, const ImageSource8& src, const std::int32_t& first, const std::int32_t& end)
{
    filteredRows(CatmullRomFilter{}, dst, src, first, end);
}

void resizeKernelType5(ImageSource32& dst, const ImageSource32& src, const std::int32_t& first, const std::int32_t& end)
{
    filteredRows(CatmullRomFilter{}, dst, src, first, end);
}

void resize8KernelType6(ImageSource8& dst, const ImageSource8& src, const std::int32_t& first, const std::int32_t& end)
{
    // Lanczos-2 weights do not add up to 1 by themselves. At fraction 0.5 they sum to about 1.019,
    // so without the division a flat 200 would come out as 204.
    filteredRows(Lanczos2Filter{}, dst, src, first, end);
}

void resizeKernelType6(ImageSource32& dst, const ImageSource32& src, const std::int32_t& first, const std::int32_t& end)
{
    filteredRows(Lanczos2Filter{}, dst, src, first, end);
}

void resize8KernelType9(ImageSource8& dst, const ImageSource8& src, const std::int32_t& first, const std::int32_t& end)
{
    filteredRows(Spline16Filter{}, dst, src, first, end);
}

void resizeKernelType9(ImageSource32& dst, const ImageSource32& src, const std::int32_t& first, const std::int32_t& end)
{
    filteredRows(Spline16Filter{}, dst, src, first, end);
}

} // namespace SIMD::Raster
