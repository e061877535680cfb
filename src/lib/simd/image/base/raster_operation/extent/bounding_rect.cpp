// The bounding rectangles: four extent searches, each on the caller's list
// clipped to the rectangle found so far.
#include "lib/simd/image/base/raster_operation/extent/bounding_rect.h"

#include "lib/simd/image/base/raster_operation/extent/extent_search.h"

namespace SIMD::Raster {

namespace {

bool applied(SIMD::Rect& rect, const std::int32_t& extent, void (SIMD::Rect::*setEdge)(const std::int32_t&))
{
    if (extent == ExtentCell::none)
        return false;
    (rect.*setEdge)(extent);
    return rect.isValid();
}

bool appliedAt(SIMD::Rect& rect, SIMD::Point& at, const SIMD::Point& delta, const std::int32_t& extent,
               void (SIMD::Rect::*setEdge)(const std::int32_t&))
{
    if (!applied(rect, extent, setEdge))
        return false;
    at = SIMD::Point(rect.left() + delta.x(), rect.top() + delta.y());
    return true;
}

// The four searches in their order; search(find, clipped list) runs one.
template <class Search, class FindTop, class FindBottom, class FindLeft, class FindRight>
SIMD::Rect narrowed(const RectList& rects, Search&& search, FindTop&& top, FindBottom&& bottom, FindLeft&& left,
                    FindRight&& right)
{
    SIMD::Rect r = rects.boundingRect();
    if (!r.isValid())
        return SIMD::Rect();
    if (!applyTopExtent(r, search(top, clipRectList(rects, r))) ||
        !applyBottomExtent(r, search(bottom, clipRectList(rects, r))) ||
        !applyLeftExtent(r, search(left, clipRectList(rects, r))) ||
        !applyRightExtent(r, search(right, clipRectList(rects, r))))
        return SIMD::Rect();
    return r;
}

// The same with a second image: search(find, clipped list, offset). Lists
// of one rectangle move the offset with the narrowed rectangle's top-left
// corner; lists of rectangles keep the caller's.
template <class Search, class FindTop, class FindBottom, class FindLeft, class FindRight>
SIMD::Rect narrowedAt(const RectList& rects, const SIMD::Point& offset, Search&& search, FindTop&& top,
                      FindBottom&& bottom, FindLeft&& left, FindRight&& right)
{
    SIMD::Rect r = rects.boundingRect();
    if (!r.isValid())
        return SIMD::Rect();
    const bool followsRect = rects.type == RectList::OneRect || rects.type == RectList::OneRectWithOffset;
    SIMD::Point at = offset;
    const SIMD::Point anchor(offset.x() - r.left(), offset.y() - r.top());
    const auto apply = [&](auto setEdge, auto find) {
        const std::int32_t extent = search(find, clipRectList(rects, r), at);
        return followsRect ? appliedAt(r, at, anchor, extent, setEdge) : applied(r, extent, setEdge);
    };
    if (!apply(&SIMD::Rect::setTop, top) || !apply(&SIMD::Rect::setBottom, bottom) ||
        !apply(&SIMD::Rect::setLeft, left) || !apply(&SIMD::Rect::setRight, right))
        return SIMD::Rect();
    return r;
}

template <class Pixel>
bool isTrivialMask(const Pixel& mask)
{
    return mask == 0 || mask == Pixel(~Pixel(0));
}

} // namespace

bool applyTopExtent(SIMD::Rect& rect, const std::int32_t& extent) { return applied(rect, extent, &SIMD::Rect::setTop); }
bool applyBottomExtent(SIMD::Rect& rect, const std::int32_t& extent)
{
    return applied(rect, extent, &SIMD::Rect::setBottom);
}
bool applyLeftExtent(SIMD::Rect& rect, const std::int32_t& extent)
{
    return applied(rect, extent, &SIMD::Rect::setLeft);
}
bool applyRightExtent(SIMD::Rect& rect, const std::int32_t& extent)
{
    return applied(rect, extent, &SIMD::Rect::setRight);
}

bool applyTopExtentAt(SIMD::Rect& rect, SIMD::Point& at, const SIMD::Point& delta, const std::int32_t& extent)
{
    return appliedAt(rect, at, delta, extent, &SIMD::Rect::setTop);
}
bool applyBottomExtentAt(SIMD::Rect& rect, SIMD::Point& at, const SIMD::Point& delta, const std::int32_t& extent)
{
    return appliedAt(rect, at, delta, extent, &SIMD::Rect::setBottom);
}
bool applyLeftExtentAt(SIMD::Rect& rect, SIMD::Point& at, const SIMD::Point& delta, const std::int32_t& extent)
{
    return appliedAt(rect, at, delta, extent, &SIMD::Rect::setLeft);
}
bool applyRightExtentAt(SIMD::Rect& rect, SIMD::Point& at, const SIMD::Point& delta, const std::int32_t& extent)
{
    return appliedAt(rect, at, delta, extent, &SIMD::Rect::setRight);
}

SIMD::Rect boundingRect8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                         const RectList& rects)
{
    if (isTrivialMask(mask))
        return boundingRectPlain8(image, value, rects);
    const auto search = [&](auto find, const RectList& clipped) { return find(image, value, mask, clipped); };
    return narrowed(rects, search, findTop8, findBottom8, findLeft8, findRight8);
}

SIMD::Rect boundingRectPlain8(ImageSource8& image, const std::uint8_t& value, const RectList& rects)
{
    const auto search = [&](auto find, const RectList& clipped) { return find(image, value, clipped); };
    return narrowed(rects, search, findTopPlain8, findBottomPlain8, findLeftPlain8, findRightPlain8);
}

SIMD::Rect boundingRect(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                        const RectList& rects)
{
    if (isTrivialMask(mask))
        return boundingRectPlain(image, value, rects);
    const auto search = [&](auto find, const RectList& clipped) { return find(image, value, mask, clipped); };
    return narrowed(rects, search, findTop, findBottom, findLeft, findRight);
}

SIMD::Rect boundingRectPlain(ImageSource32& image, const std::uint32_t& value, const RectList& rects)
{
    const auto search = [&](auto find, const RectList& clipped) { return find(image, value, clipped); };
    return narrowed(rects, search, findTopPlain, findBottomPlain, findLeftPlain, findRightPlain);
}

SIMD::Rect boundingRectExact8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                              const RectList& rects)
{
    if (isTrivialMask(mask))
        return boundingRectExactPlain8(image, value, rects);
    const auto search = [&](auto find, const RectList& clipped) { return find(image, value, mask, clipped); };
    return narrowed(rects, search, findTopExact8, findBottomExact8, findLeftExact8, findRightExact8);
}

SIMD::Rect boundingRectExactPlain8(ImageSource8& image, const std::uint8_t& value, const RectList& rects)
{
    const auto search = [&](auto find, const RectList& clipped) { return find(image, value, clipped); };
    return narrowed(rects, search, findTopExactPlain8, findBottomExactPlain8, findLeftExactPlain8,
                    findRightExactPlain8);
}

SIMD::Rect boundingRectOf(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                          const RectList& rects)
{
    if (isTrivialMask(mask))
        return boundingRectExactPlain(image, value, rects);
    const auto search = [&](auto find, const RectList& clipped) { return find(image, value, mask, clipped); };
    return narrowed(rects, search, findTopExact, findBottomExact, findLeftExact, findRightExact);
}

SIMD::Rect boundingRectExactPlain(ImageSource32& image, const std::uint32_t& value, const RectList& rects)
{
    const auto search = [&](auto find, const RectList& clipped) { return find(image, value, clipped); };
    return narrowed(rects, search, findTopExactPlain, findBottomExactPlain, findLeftExactPlain, findRightExactPlain);
}

SIMD::Rect boundingRectEqual8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                              const RectList& rects)
{
    if (isTrivialMask(mask))
        return boundingRectEqualPlain8(image, value, rects);
    const auto search = [&](auto find, const RectList& clipped) { return find(image, value, mask, clipped); };
    return narrowed(rects, search, findTopEqual8, findBottomEqual8, findLeftEqual8, findRightEqual8);
}

SIMD::Rect boundingRectEqualPlain8(ImageSource8& image, const std::uint8_t& value, const RectList& rects)
{
    const auto search = [&](auto find, const RectList& clipped) { return find(image, value, clipped); };
    return narrowed(rects, search, findTopEqualPlain8, findBottomEqualPlain8, findLeftEqualPlain8,
                    findRightEqualPlain8);
}

SIMD::Rect boundingRectEqual(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                             const RectList& rects)
{
    if (isTrivialMask(mask))
        return boundingRectEqualPlain(image, value, rects);
    const auto search = [&](auto find, const RectList& clipped) { return find(image, value, mask, clipped); };
    return narrowed(rects, search, findTopEqual, findBottomEqual, findLeftEqual, findRightEqual);
}

SIMD::Rect boundingRectEqualPlain(ImageSource32& image, const std::uint32_t& value, const RectList& rects)
{
    const auto search = [&](auto find, const RectList& clipped) { return find(image, value, clipped); };
    return narrowed(rects, search, findTopEqualPlain, findBottomEqualPlain, findLeftEqualPlain, findRightEqualPlain);
}

SIMD::Rect boundingRectOtherA8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                               const RectList& rects, const ImageSource8& second, const SIMD::Point& offset)
{
    if (isTrivialMask(mask))
        return boundingRectOtherAPlain8(image, value, rects, second, offset);
    const auto search = [&](auto find, const RectList& clipped, const SIMD::Point& at) {
        return find(image, value, mask, clipped, second, at);
    };
    return narrowedAt(rects, offset, search, findTopOtherA8, findBottomOtherA8, findLeftOtherA8, findRightOtherA8);
}

SIMD::Rect boundingRectOtherAPlain8(ImageSource8& image, const std::uint8_t& value, const RectList& rects,
                                    const ImageSource8& second, const SIMD::Point& offset)
{
    const auto search = [&](auto find, const RectList& clipped, const SIMD::Point& at) {
        return find(image, value, clipped, second, at);
    };
    return narrowedAt(rects, offset, search, findTopOtherA8Plain, findBottomOtherA8Plain, findLeftOtherA8Plain,
                      findRightOtherA8Plain);
}

SIMD::Rect boundingRectOtherA(ImageSource8& image, const std::uint32_t& value, const std::uint8_t& mask,
                              const RectList& rects, const ImageSource32& second, const SIMD::Point& offset)
{
    if (isTrivialMask(mask))
        return boundingRectOtherAPlain(image, value, rects, second, offset);
    const auto search = [&](auto find, const RectList& clipped, const SIMD::Point& at) {
        return find(image, value, mask, clipped, second, at);
    };
    return narrowedAt(rects, offset, search, findTopOtherA, findBottomOtherA, findLeftOtherA, findRightOtherA);
}

SIMD::Rect boundingRectOtherAPlain(ImageSource8& image, const std::uint32_t& value, const RectList& rects,
                                   const ImageSource32& second, const SIMD::Point& offset)
{
    const auto search = [&](auto find, const RectList& clipped, const SIMD::Point& at) {
        return find(image, value, clipped, second, at);
    };
    return narrowedAt(rects, offset, search, findTopOtherAPlain, findBottomOtherAPlain, findLeftOtherAPlain,
                      findRightOtherAPlain);
}

SIMD::Rect boundingRectOtherB8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                               const RectList& rects, const ImageSource8& second, const SIMD::Point& offset)
{
    if (isTrivialMask(mask))
        return boundingRectOtherBPlain8(image, value, rects, second, offset);
    const auto search = [&](auto find, const RectList& clipped, const SIMD::Point& at) {
        return find(image, value, mask, clipped, second, at);
    };
    return narrowedAt(rects, offset, search, findTopOtherB8, findBottomOtherB8, findLeftOtherB8, findRightOtherB8);
}

SIMD::Rect boundingRectOtherBPlain8(ImageSource8& image, const std::uint8_t& value, const RectList& rects,
                                    const ImageSource8& second, const SIMD::Point& offset)
{
    const auto search = [&](auto find, const RectList& clipped, const SIMD::Point& at) {
        return find(image, value, clipped, second, at);
    };
    return narrowedAt(rects, offset, search, findTopOtherB8Plain, findBottomOtherB8Plain, findLeftOtherB8Plain,
                      findRightOtherB8Plain);
}

SIMD::Rect boundingRectOtherBMixed(ImageSource8& image, const std::uint32_t& value, const std::uint8_t& mask,
                                   const RectList& rects, const ImageSource32& second, const SIMD::Point& offset)
{
    if (isTrivialMask(mask))
        return boundingRectOtherBMixedPlain(image, value, rects, second, offset);
    const auto search = [&](auto find, const RectList& clipped, const SIMD::Point& at) {
        return find(image, value, mask, clipped, second, at);
    };
    return narrowedAt(rects, offset, search, findTopOtherBMixed, findBottomOtherBMixed, findLeftOtherBMixed,
                      findRightOtherBMixed);
}

SIMD::Rect boundingRectOtherBMixedPlain(ImageSource8& image, const std::uint32_t& value, const RectList& rects,
                                        const ImageSource32& second, const SIMD::Point& offset)
{
    const auto search = [&](auto find, const RectList& clipped, const SIMD::Point& at) {
        return find(image, value, clipped, second, at);
    };
    return narrowedAt(rects, offset, search, findTopOtherBMixedPlain, findBottomOtherBMixedPlain,
                      findLeftOtherBMixedPlain, findRightOtherBMixedPlain);
}

SIMD::Rect boundingRectOtherB(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                              const RectList& rects, const ImageSource32& second, const SIMD::Point& offset)
{
    if (isTrivialMask(mask))
        return boundingRectOtherBPlain(image, value, rects, second, offset);
    const auto search = [&](auto find, const RectList& clipped, const SIMD::Point& at) {
        return find(image, value, mask, clipped, second, at);
    };
    return narrowedAt(rects, offset, search, findTopOtherB, findBottomOtherB, findLeftOtherB, findRightOtherB);
}

SIMD::Rect boundingRectOtherBPlain(ImageSource32& image, const std::uint32_t& value, const RectList& rects,
                                   const ImageSource32& second, const SIMD::Point& offset)
{
    const auto search = [&](auto find, const RectList& clipped, const SIMD::Point& at) {
        return find(image, value, clipped, second, at);
    };
    return narrowedAt(rects, offset, search, findTopOtherBPlain, findBottomOtherBPlain, findLeftOtherBPlain,
                      findRightOtherBPlain);
}

} // namespace SIMD::Raster
