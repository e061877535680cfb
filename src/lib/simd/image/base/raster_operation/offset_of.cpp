// The source offset of the operations that read a second image at an offset.
#include "lib/simd/image/base/raster_operation/offset_of.h"

#include "lib/simd/coordinate/wrapping.h"

namespace SIMD::Raster {

SIMD::Point offsetOf(const RectList& list, const SIMD::Point& at)
{
    if (list.type == RectList::OneRect || list.type == RectList::OneRectWithOffset)
        return SIMD::Point(wrapSub(at.x(), list.rect.left()), wrapSub(at.y(), list.rect.top()));
    return SIMD::Point(at.x(), at.y());
}

} // namespace SIMD::Raster
