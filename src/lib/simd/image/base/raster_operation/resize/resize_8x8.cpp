// The 8 x 8 resize kernels (types 7, 8, 10 and 11) of both image classes:
// the rule of resample_rule.h in eight lanes, the 6-tap filters (Lanczos3,
// Spline36) at the offsets -2 .. 3, the 8-tap ones (Lanczos4, Spline64) at
// -3 .. 4; the weights divided by their sum unless it is exactly 0 or 1.
#include "lib/simd/image/base/raster_operation/resize/resample_rule.h"
#include "lib/simd/image/base/raster_operation/resize/resize_kernels.h"

namespace SIMD::Raster {

using namespace ResizeRule;

void resize8KernelType7(ImageSource8& dst, const ImageSource8& src, const std::int32_t& first, const std::int32_t& end)
{
    filteredRows(Lanczos3Filter{}, dst, src, first, end);
}

void resizeKernelType7(ImageSource32& dst, const ImageSource32& src, const std::int32_t& first, const std::int32_t& end)
{
    filteredRows(Lanczos3Filter{}, dst, src, first, end);
}

void resize8KernelType8(ImageSource8& dst, const ImageSource8& src, const std::int32_t& first, const std::int32_t& end)
{
    filteredRows(Lanczos4Filter{}, dst, src, first, end);
}

void resizeKernelType8(ImageSource32& dst, const ImageSource32& src, const std::int32_t& first, const std::int32_t& end)
{
    filteredRows(Lanczos4Filter{}, dst, src, first, end);
}

void resize8KernelType10(ImageSource8& dst, const ImageSource8& src, const std::int32_t& first, const std::int32_t& end)
{
    filteredRows(Spline36Filter{}, dst, src, first, end);
}

void resizeKernelType10(ImageSource32& dst, const ImageSource32& src, const std::int32_t& first,
                        const std::int32_t& end)
{
    filteredRows(Spline36Filter{}, dst, src, first, end);
}

void resize8KernelType11(ImageSource8& dst, const ImageSource8& src, const std::int32_t& first, const std::int32_t& end)
{
    filteredRows(Spline64Filter{}, dst, src, first, end);
}

void resizeKernelType11(ImageSource32& dst, const ImageSource32& src, const std::int32_t& first,
                        const std::int32_t& end)
{
    filteredRows(Spline64Filter{}, dst, src, first, end);
}

} // namespace SIMD::Raster
