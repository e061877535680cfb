// The source offset of the operations that read a second image at an offset.
#include "lib/simd/image/base/raster_operation/offset_of.h"

namespace SIMD::Raster {

SIMD::Point offsetOf(const RectList& list, const SIMD::Point& at)
{
    if (list.type == RectList::OneRect || list.type == RectList::OneRectWithOffset)
        return SIMD::Point(at.x() - list.rect.left(), at.y() - list.rect.top());
    return SIMD::Point(at.x(), at.y());
}

} // namespace SIMD::Raster
