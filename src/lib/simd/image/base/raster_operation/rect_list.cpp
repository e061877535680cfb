// The covered rectangle of a RectList and its clipping to a rectangle.
#include "lib/simd/image/base/raster_operation/rect_list.h"

namespace SIMD::Raster {

// Folds the list in order and skips invalid entries, which can occur because rects is a public
// member that callers can fill without the constructors' filter.
SIMD::Rect RectList::unitedRects() const
{
    SIMD::Rect united;
    bool any = false;
    for (const SIMD::Rect& r : rects) {
        if (!r.isValid())
            continue;
        // The first valid rectangle is taken as it is, so the default Rect never takes part in a
        // union.
        united = any ? united.united(r) : r;
        any = true;
    }
    return united;
}

SIMD::Rect RectList::boundingRect() const
{
    switch (type) {
    case OneRect: return rect;
    case OneRectWithOffset: return movedRect(rect, offset);
    case Rects: return unitedRects();
    case RectsWithOffset: return movedRect(unitedRects(), offset);
    default: return SIMD::Rect();
    }
}

RectList clipRectList(const RectList& source, const SIMD::Rect& clip)
{
    RectList result(SIMD::Rect{});
    // Type and offset are set before the early return, so a clip that is not valid still gives a
    // list of the source's kind.
    result.type = source.type;
    const bool moved = source.type == RectList::OneRectWithOffset || source.type == RectList::RectsWithOffset;
    if (moved)
        result.offset = source.offset;
    if (!clip.isValid())
        return result;
    // The clip in the list's own coordinates, moved back as a run would move
    // it forward.
    const SIMD::Point& o = source.offset;
    // With offset (10, 0) a clip over columns 100 to 199 becomes 90 to 189 here. The offset is
    // negated in 64 bits because the negative of the lowest 32-bit value does not fit in 32 bits.
    const SIMD::Rect local = moved ? SIMD::Rect(movedCoordinate(clip.left(), -std::int64_t(o.x())),
                                                movedCoordinate(clip.top(), -std::int64_t(o.y())),
                                                movedCoordinate(clip.right(), -std::int64_t(o.x())),
                                                movedCoordinate(clip.bottom(), -std::int64_t(o.y())))
                                   : clip;
    if (source.type == RectList::OneRect || source.type == RectList::OneRectWithOffset) {
        result.rect = source.rect.intersected(local);
    } else if (source.type == RectList::Rects || moved) {
        // Type 1 took the branch above, so moved can only mean type 3 here.
        result.rects.reserve(source.rects.size());
        for (const SIMD::Rect& r : source.rects) {
            if (!r.isValid())
                continue;
            const SIMD::Rect cut = r.intersected(local);
            if (cut.isValid())
                result.rects.push_back(cut);
        }
    }
    return result;
}

} // namespace SIMD::Raster
