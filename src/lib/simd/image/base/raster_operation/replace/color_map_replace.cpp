// The colour-map replaces: four instances of the conditional write with a
// mapped value, the in-place ones bounded first by the colour-set search.
#include "lib/simd/image/base/raster_operation/replace/color_map_replace.h"

#include "lib/simd/image/base/raster_operation/conditional_write.h"
#include "lib/simd/image/base/raster_operation/extent/bounding_rect.h"
#include "lib/simd/image/base/raster_operation/rect_kernel.h"

namespace SIMD::Raster {
namespace {

// InSet with MappedValue writes the colour the map holds for the tested pixel; the instances
// differ in which image is tested and whether a mask selects.
template <class Tested, class Selection>
using MapRule = ConditionalWriteRule<ColorMapReplace, Tested, InSet, WholeValue, Selection, MappedValue>;

// Constant function pointers, because run takes its kernel as a template argument.
constexpr auto colorMapKernel = &rectKernel<MapRule<TestsDestination, EveryPixel>>;
constexpr auto colorMapKernelInMask = &rectKernel<MapRule<TestsDestination, InMaskImage>>;
constexpr auto colorMapKernelAt = &rectKernel<MapRule<TestsSecondImage, EveryPixel>>;
constexpr auto colorMapKernelAtInMask = &rectKernel<MapRule<TestsSecondImage, InMaskImage>>;

} // namespace

SIMD::Rect replaceColorMap(ImageSource32& dst, const ColorMap& colors, const RectList& area)
{
    // The search comes first, so an area without a key colour returns before the operation object
    // is built.
    const SIMD::Rect bound = boundingRectOfColors(dst, colors, area);
    if (!bound.isValid())
        return SIMD::Rect();
    ColorMapReplace op(dst, colors);
    // Clipping to the bound drops only pixels that need no write. The clipped list keeps the
    // area's type and offset, so run places it as it would place the area.
    const RectList clipped = clipRectList(area, bound);
    return op.operation.run<colorMapKernel>(clipped, nullptr) ? bound : SIMD::Rect();
}

SIMD::Rect replaceColorMapInMask(ImageSource32& dst, const ColorMap& colors, const RectList& area,
                                 const ImageSource32& mask)
{
    if (!mask.isValid())
        return replaceColorMap(dst, colors, area);
    // The mask goes to the search as well as to the run, so both work on the same selection.
    const SIMD::Rect bound = boundingRectOfColorsInMask(dst, colors, area, mask);
    if (!bound.isValid())
        return SIMD::Rect();
    ColorMapReplace op(dst, colors);
    const RectList clipped = clipRectList(area, bound);
    return op.operation.run<colorMapKernelInMask>(mask, clipped, nullptr) ? bound : SIMD::Rect();
}

SIMD::Rect replaceColorMapAtInMask(ImageSource32& dst, const ColorMap& colors, const RectList& area,
                                   const ImageSource32& source, const SIMD::Point& at, const ImageSource32& mask)
{
    if (!mask.isValid())
        return replaceColorMapAt(dst, colors, area, source, at);
    ColorMapReplace op(dst, colors);
    // No bound is searched here, so the run gets the whole area with its position unchanged, and
    // the result is the area's bounding rectangle, not the extent of the matches.
    return op.operation.run<colorMapKernelAtInMask>(area, source, at, &mask, nullptr) ? area.boundingRect()
                                                                                      : SIMD::Rect();
}

SIMD::Rect replaceColorMapAt(ImageSource32& dst, const ColorMap& colors, const RectList& area,
                             const ImageSource32& source, const SIMD::Point& at)
{
    ColorMapReplace op(dst, colors);
    // The null mask pointer belongs with the EveryPixel kernel, which selects without a mask
    // image.
    return op.operation.run<colorMapKernelAt>(area, source, at, nullptr, nullptr) ? area.boundingRect() : SIMD::Rect();
}

} // namespace SIMD::Raster
