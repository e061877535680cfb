// The bounding rectangles: four extent searches, each on the caller's list
// clipped to the rectangle found so far.
#include "lib/simd/image/base/raster_operation/extent/bounding_rect.h"

#include "lib/simd/image/base/raster_operation/extent/extent_search.h"
#include "lib/simd/image/base/raster_operation/extent/extent_search_in_mask.h"

namespace SIMD::Raster {

namespace {

// Turns one search result into one edge of rect through a pointer to the Rect setter, so the four
// edges share a single test. The sentinel leaves rect as it was; any other extent is written
// before validity is tested, so a false answer can also leave rect changed. Callers must drop rect
// on false, as narrowed and narrowedAt do by returning an empty Rect.
bool applied(SIMD::Rect& rect, const std::int32_t& extent, void (SIMD::Rect::*setEdge)(const std::int32_t&))
{
    // The sentinel must be caught before the setter runs, since it lies in the range of an int32
    // and would otherwise be stored as an ordinary edge.
    if (extent == ExtentCell::none)
        return false;
    (rect.*setEdge)(extent);
    // Edges are inclusive, so top 7 with bottom 7 is still one row, while top 8 with bottom 7
    // makes the rectangle invalid and ends the narrowing.
    return rect.isValid();
}

// Does the same for a search that also reads a second image. It keeps at equal to the rectangle's
// top-left corner plus delta, and on false leaves at untouched, even when the edge itself was
// already written.
bool appliedAt(SIMD::Rect& rect, SIMD::Point& at, const SIMD::Point& delta, const std::int32_t& extent,
               void (SIMD::Rect::*setEdge)(const std::int32_t&))
{
    if (!applied(rect, extent, setEdge))
        return false;
    // Recomputed from the corner instead of being shifted by a step, so no earlier movement has to
    // be remembered. Setting the bottom or right edge leaves the corner in place and gives the
    // same at again; only top and left move it.
    at = SIMD::Point(rect.left() + delta.x(), rect.top() + delta.y());
    return true;
}

// The four searches in their order; search(find, clipped list) runs one.
template <class Search, class FindTop, class FindBottom, class FindLeft, class FindRight>
SIMD::Rect narrowed(const RectList& rects, Search&& search, FindTop&& top, FindBottom&& bottom, FindLeft&& left,
                    FindRight&& right)
{
    // Starts from the rectangle around the whole list and only replaces edges from there. A list
    // whose bounding rectangle is not valid is answered here, before any search runs.
    SIMD::Rect r = rects.boundingRect();
    if (!r.isValid())
        return SIMD::Rect();
    // The order matters: || runs one step at a time, so each clip sees the edges set by the steps
    // before it, and the first false skips the remaining searches. From (0, 0, 99, 49) with exact
    // hits at (10, 5) and (20, 30), top gives (0, 5, 99, 49), bottom (0, 5, 99, 30), left (10, 5,
    // 99, 30) and right (10, 5, 20, 30). Left and right therefore look only at rows 5 to 30.
    if (!applyTopExtent(r, search(top, clipRectList(rects, r))) ||
        !applyBottomExtent(r, search(bottom, clipRectList(rects, r))) ||
        !applyLeftExtent(r, search(left, clipRectList(rects, r))) ||
        !applyRightExtent(r, search(right, clipRectList(rects, r))))
        return SIMD::Rect();
    // Reached only when all four edges were found and the rectangle stayed valid after each.
    return r;
}

// The same with a second image: search(find, clipped list, offset). Lists
// of one rectangle move the offset with the narrowed rectangle's top-left
// corner; lists of rectangles keep the caller's.
template <class Search, class FindTop, class FindBottom, class FindLeft, class FindRight>
SIMD::Rect narrowedAt(const RectList& rects, const SIMD::Point& offset, Search&& search, FindTop&& top,
                      FindBottom&& bottom, FindLeft&& left, FindRight&& right)
{
    // This copy is narrowed in place, and the lambda below reads it by reference. The caller's
    // list is never changed and is clipped afresh for each search.
    SIMD::Rect r = rects.boundingRect();
    if (!r.isValid())
        return SIMD::Rect();
    // Decided once from the caller's list, not from a clipped one, so all four steps treat the
    // offset in the same way.
    const bool followsRect = rects.type == RectList::OneRect || rects.type == RectList::OneRectWithOffset;
    SIMD::Point at = offset;
    // The fixed distance from the rectangle's corner to the offset, which must be taken before r
    // is narrowed. With a corner of (10, 20) and an offset of (3, 4) it is (-7, -16); when top
    // moves to 25, at becomes (10 - 7, 25 - 16) = (3, 9), five rows down just like the corner.
    const SIMD::Point anchor(offset.x() - r.left(), offset.y() - r.top());
    // One step: search, then set the edge. It captures r and at by reference, so what one step
    // changes is what the next one searches with. The setter arrives as a member pointer and the
    // search as a function pointer, which lets one lambda serve all four edges.
    const auto apply = [&](auto setEdge, auto find) {
        // The search has to finish before the edge is applied, because it needs the rectangle and
        // the offset from the same state. Mixing a new rectangle with the old offset would pair
        // different pixels of the two images.
        const std::int32_t extent = search(find, clipRectList(rects, r), at);
        // For lists of rectangles plain applied is used, so at keeps the value of offset through
        // all four searches.
        return followsRect ? appliedAt(r, at, anchor, extent, setEdge) : applied(r, extent, setEdge);
    };
    // Same order and early exit as in narrowed. Top and left are the steps that can move at, so
    // bottom already runs with the offset shifted by top, and right with the one shifted by both.
    if (!apply(&SIMD::Rect::setTop, top) || !apply(&SIMD::Rect::setBottom, bottom) ||
        !apply(&SIMD::Rect::setLeft, left) || !apply(&SIMD::Rect::setRight, right))
        return SIMD::Rect();
    return r;
}

// Tells whether a channel mask makes no selection, either because no bit is set or because all
// are. Pixel is deduced from the mask argument, so the width of the mask decides what all ones
// means: 0xFF is trivial as a std::uint8_t but not as a std::uint32_t.
template <class Pixel>
bool isTrivialMask(const Pixel& mask)
{
    // The cast back to Pixel is needed for 8-bit masks: ~ promotes its operand to int and gives
    // -1, which a std::uint8_t of 255 would never equal. Cast back, it is 0xFF and the comparison
    // holds.
    return mask == 0 || mask == Pixel(~Pixel(0));
}

} // namespace

// The named setters bind one Rect setter each and share the rules of applied, including that a
// false answer may come with a changed rect.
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

// The delta expected here is offset minus the corner of the rectangle before any narrowing, the
// value narrowedAt calls anchor. It stays the same over the four calls, while rect and at carry
// the state from one to the next.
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

// The pattern of the masked forms: a trivial mask goes to the Plain form, any other is bound into
// the search lambda. A mask of 0x0F is searched with here, while 0x00 and 0xFF are not.
SIMD::Rect boundingRect8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                         const RectList& rects)
{
    if (isTrivialMask(mask))
        return boundingRectPlain8(image, value, rects);
    // Binds the arguments that stay the same, so narrowed supplies only the search function and
    // the clipped list. The reference captures are good for the duration of the narrowed call,
    // which does not keep the lambda.
    const auto search = [&](auto find, const RectList& clipped) { return find(image, value, mask, clipped); };
    return narrowed(rects, search, findTop8, findBottom8, findLeft8, findRight8);
}

// The Plain form can be called directly as well as through a trivial mask. Its lambda has no mask
// argument, so it must be paired with the Plain searches, whose parameter lists fit it.
SIMD::Rect boundingRectPlain8(ImageSource8& image, const std::uint8_t& value, const RectList& rects)
{
    const auto search = [&](auto find, const RectList& clipped) { return find(image, value, clipped); };
    return narrowed(rects, search, findTopPlain8, findBottomPlain8, findLeftPlain8, findRightPlain8);
}

// The 32-bit counterpart of boundingRect8. A mask of 0x000000FF selects part of the word and stays
// here; only 0 and 0xFFFFFFFF go to the Plain form.
SIMD::Rect boundingRect(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                        const RectList& rects)
{
    if (isTrivialMask(mask))
        return boundingRectPlain(image, value, rects);
    const auto search = [&](auto find, const RectList& clipped) { return find(image, value, mask, clipped); };
    return narrowed(rects, search, findTop, findBottom, findLeft, findRight);
}

// The four search names are passed in the order top, bottom, left, right. Their types are the
// same, so the compiler would not notice two of them exchanged, and the wrong edge would be set.
SIMD::Rect boundingRectPlain(ImageSource32& image, const std::uint32_t& value, const RectList& rects)
{
    const auto search = [&](auto find, const RectList& clipped) { return find(image, value, clipped); };
    return narrowed(rects, search, findTopPlain, findBottomPlain, findLeftPlain, findRightPlain);
}

// Uses the exact searches, so left and right are the columns of the pixels themselves rather than
// the edge of a tested block.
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

// The masked 32-bit member of the exact group, although its name lacks the word: it runs the
// findExact searches and hands trivial masks to boundingRectExactPlain.
SIMD::Rect boundingRectOf(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                          const RectList& rects)
{
    if (isTrivialMask(mask))
        return boundingRectExactPlain(image, value, rects);
    const auto search = [&](auto find, const RectList& clipped) { return find(image, value, mask, clipped); };
    return narrowed(rects, search, findTopExact, findBottomExact, findLeftExact, findRightExact);
}

// Also the fallback of boundingRectExactPlainInMask when that gets a mask image that is not valid.
SIMD::Rect boundingRectExactPlain(ImageSource32& image, const std::uint32_t& value, const RectList& rects)
{
    const auto search = [&](auto find, const RectList& clipped) { return find(image, value, clipped); };
    return narrowed(rects, search, findTopExactPlain, findBottomExactPlain, findLeftExactPlain, findRightExactPlain);
}

// The Equal group follows the same route with its own searches. Which pixels qualify is decided
// entirely in those searches; the narrowing knows only the extents they return.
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

// Reached directly, or from boundingRectEqualInMask when the mask image is not valid; in that
// second case the channel mask has already been found not to be trivial.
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

// The first of the forms with a second image. Narrowing goes through narrowedAt, since the place
// in the second image may have to move along with the rectangle.
SIMD::Rect boundingRectOtherA8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                               const RectList& rects, const ImageSource8& second, const SIMD::Point& offset)
{
    if (isTrivialMask(mask))
        return boundingRectOtherAPlain8(image, value, rects, second, offset);
    // The third parameter is the offset for this one search. The lambda must pass at and not the
    // captured offset, which would still belong to the rectangle before narrowing.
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

// The image and its channel mask are 8-bit here, while value and the second image are 32-bit.
// Triviality is judged on the 8-bit mask, so 0xFF already leads to the Plain form.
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

// Keeps the mixed widths of boundingRectOtherA, so value is passed on as a full 32-bit word and is
// not cut down to the 8 bits of the first image.
SIMD::Rect boundingRectOtherAPlain(ImageSource8& image, const std::uint32_t& value, const RectList& rects,
                                   const ImageSource32& second, const SIMD::Point& offset)
{
    const auto search = [&](auto find, const RectList& clipped, const SIMD::Point& at) {
        return find(image, value, clipped, second, at);
    };
    return narrowedAt(rects, offset, search, findTopOtherAPlain, findBottomOtherAPlain, findLeftOtherAPlain,
                      findRightOtherAPlain);
}

// Has the same signature as boundingRectOtherA8 and differs in the searches it names, so a mix-up
// of the A and B names would still compile.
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

// The B group for an 8-bit image with a 32-bit second image and value; boundingRectOtherB is the
// one where both images are 32-bit.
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

// Both images and the mask are 32-bit, so a mask of 0xFF is a real selection here, unlike in
// boundingRectOtherBMixed.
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

// Takes no channel mask, so the mask image is the only thing to test before the search.
SIMD::Rect boundingRectExactPlainInMask(ImageSource32& image, const std::uint32_t& value, const RectList& rects, const ImageSource32& maskImage)
{
    // Checked before any search, so that a mask image that is not valid means no restriction
    // rather than an empty result.
    if (!maskImage.isValid())
        return boundingRectExactPlain(image, value, rects);
    const auto search = [&](auto find, const RectList& clipped) { return find(image, value, clipped, maskImage); };
    return narrowed(rects, search, findTopExactPlainInMask, findBottomExactPlainInMask, findLeftExactPlainInMask, findRightExactPlainInMask);
}

// Two independent reductions: the channel mask is tested first, then the mask image. With mask
// 0xFF and a mask image that is not valid, the call goes to boundingRectEqualPlainInMask8 and from
// there to boundingRectEqualPlain8, so each combination ends in the form that fits it.
SIMD::Rect boundingRectEqualInMask8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask, const RectList& rects, const ImageSource8& maskImage)
{
    if (isTrivialMask(mask))
        return boundingRectEqualPlainInMask8(image, value, rects, maskImage);
    // By now the channel mask is known to select some of the bits, so it has to be handed on; the
    // Plain form would compare whole pixels.
    if (!maskImage.isValid())
        return boundingRectEqual8(image, value, mask, rects);
    const auto search = [&](auto find, const RectList& clipped) { return find(image, value, mask, clipped, maskImage); };
    return narrowed(rects, search, findTopEqualInMask8, findBottomEqualInMask8, findLeftEqualInMask8, findRightEqualInMask8);
}

// Makes the second of the two reductions itself, because it is reached both directly and from the
// masked form, which passes the mask image on without testing it.
SIMD::Rect boundingRectEqualPlainInMask8(ImageSource8& image, const std::uint8_t& value, const RectList& rects, const ImageSource8& maskImage)
{
    if (!maskImage.isValid())
        return boundingRectEqualPlain8(image, value, rects);
    const auto search = [&](auto find, const RectList& clipped) { return find(image, value, clipped, maskImage); };
    return narrowed(rects, search, findTopEqualPlainInMask8, findBottomEqualPlainInMask8, findLeftEqualPlainInMask8, findRightEqualPlainInMask8);
}

// The mask image has the width of the image, so here it is 32-bit, and so is the channel mask. The
// two are separate: the channel mask selects bits within a pixel, the mask image selects pixels.
SIMD::Rect boundingRectEqualInMask(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask, const RectList& rects, const ImageSource32& maskImage)
{
    if (isTrivialMask(mask))
        return boundingRectEqualPlainInMask(image, value, rects, maskImage);
    if (!maskImage.isValid())
        return boundingRectEqual(image, value, mask, rects);
    const auto search = [&](auto find, const RectList& clipped) { return find(image, value, mask, clipped, maskImage); };
    return narrowed(rects, search, findTopEqualInMask, findBottomEqualInMask, findLeftEqualInMask, findRightEqualInMask);
}

SIMD::Rect boundingRectEqualPlainInMask(ImageSource32& image, const std::uint32_t& value, const RectList& rects, const ImageSource32& maskImage)
{
    if (!maskImage.isValid())
        return boundingRectEqualPlain(image, value, rects);
    const auto search = [&](auto find, const RectList& clipped) { return find(image, value, clipped, maskImage); };
    return narrowed(rects, search, findTopEqualPlainInMask, findBottomEqualPlainInMask, findLeftEqualPlainInMask, findRightEqualPlainInMask);
}

// Combines the three inputs: only the second image is placed by the offset. The mask image is
// handed to the searches without a placement of its own, and narrowedAt moves nothing for it.
SIMD::Rect boundingRectOtherAInMask(ImageSource8& image, const std::uint32_t& value, const std::uint8_t& mask, const RectList& rects,
                       const ImageSource32& second, const SIMD::Point& offset, const ImageSource8& maskImage)
{
    if (isTrivialMask(mask))
        return boundingRectOtherAPlainInMask(image, value, rects, second, offset, maskImage);
    if (!maskImage.isValid())
        return boundingRectOtherA(image, value, mask, rects, second, offset);
    const auto search = [&](auto find, const RectList& clipped, const SIMD::Point& at) {
        return find(image, value, mask, clipped, second, at, maskImage);
    };
    return narrowedAt(rects, offset, search, findTopOtherAInMask, findBottomOtherAInMask, findLeftOtherAInMask, findRightOtherAInMask);
}

// When the mask image is not valid, the second image and the caller's offset are passed on
// unchanged, so the fallback starts its own narrowing from the same state.
SIMD::Rect boundingRectOtherAPlainInMask(ImageSource8& image, const std::uint32_t& value, const RectList& rects,
                       const ImageSource32& second, const SIMD::Point& offset, const ImageSource8& maskImage)
{
    if (!maskImage.isValid())
        return boundingRectOtherAPlain(image, value, rects, second, offset);
    const auto search = [&](auto find, const RectList& clipped, const SIMD::Point& at) {
        return find(image, value, clipped, second, at, maskImage);
    };
    return narrowedAt(rects, offset, search, findTopOtherAPlainInMask, findBottomOtherAPlainInMask, findLeftOtherAPlainInMask, findRightOtherAPlainInMask);
}

// All three images are 8-bit. The search names put the width before InMask (findTopOtherB8InMask),
// while this function puts it last.
SIMD::Rect boundingRectOtherBInMask8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask, const RectList& rects,
                       const ImageSource8& second, const SIMD::Point& offset, const ImageSource8& maskImage)
{
    if (isTrivialMask(mask))
        return boundingRectOtherBPlainInMask8(image, value, rects, second, offset, maskImage);
    if (!maskImage.isValid())
        return boundingRectOtherB8(image, value, mask, rects, second, offset);
    const auto search = [&](auto find, const RectList& clipped, const SIMD::Point& at) {
        return find(image, value, mask, clipped, second, at, maskImage);
    };
    return narrowedAt(rects, offset, search, findTopOtherB8InMask, findBottomOtherB8InMask, findLeftOtherB8InMask, findRightOtherB8InMask);
}

SIMD::Rect boundingRectOtherBPlainInMask8(ImageSource8& image, const std::uint8_t& value, const RectList& rects,
                       const ImageSource8& second, const SIMD::Point& offset, const ImageSource8& maskImage)
{
    if (!maskImage.isValid())
        return boundingRectOtherBPlain8(image, value, rects, second, offset);
    const auto search = [&](auto find, const RectList& clipped, const SIMD::Point& at) {
        return find(image, value, clipped, second, at, maskImage);
    };
    return narrowedAt(rects, offset, search, findTopOtherB8PlainInMask, findBottomOtherB8PlainInMask, findLeftOtherB8PlainInMask, findRightOtherB8PlainInMask);
}

// The mask image follows the 8-bit first image, not the 32-bit second one.
SIMD::Rect boundingRectOtherBMixedInMask(ImageSource8& image, const std::uint32_t& value, const std::uint8_t& mask, const RectList& rects,
                       const ImageSource32& second, const SIMD::Point& offset, const ImageSource8& maskImage)
{
    if (isTrivialMask(mask))
        return boundingRectOtherBMixedPlainInMask(image, value, rects, second, offset, maskImage);
    if (!maskImage.isValid())
        return boundingRectOtherBMixed(image, value, mask, rects, second, offset);
    const auto search = [&](auto find, const RectList& clipped, const SIMD::Point& at) {
        return find(image, value, mask, clipped, second, at, maskImage);
    };
    return narrowedAt(rects, offset, search, findTopOtherBMixedInMask, findBottomOtherBMixedInMask, findLeftOtherBMixedInMask, findRightOtherBMixedInMask);
}

// The end of the route for a trivial channel mask with a valid mask image; without a valid one it
// goes on to boundingRectOtherBMixedPlain.
SIMD::Rect boundingRectOtherBMixedPlainInMask(ImageSource8& image, const std::uint32_t& value, const RectList& rects,
                       const ImageSource32& second, const SIMD::Point& offset, const ImageSource8& maskImage)
{
    if (!maskImage.isValid())
        return boundingRectOtherBMixedPlain(image, value, rects, second, offset);
    const auto search = [&](auto find, const RectList& clipped, const SIMD::Point& at) {
        return find(image, value, clipped, second, at, maskImage);
    };
    return narrowedAt(rects, offset, search, findTopOtherBMixedPlainInMask, findBottomOtherBMixedPlainInMask, findLeftOtherBMixedPlainInMask, findRightOtherBMixedPlainInMask);
}

// The 32-bit form of the same route: a mask of 0x00FFFFFF stays here if the mask image is valid
// and goes to boundingRectOtherB if it is not, in both cases with the mask kept.
SIMD::Rect boundingRectOtherBInMask(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask, const RectList& rects,
                       const ImageSource32& second, const SIMD::Point& offset, const ImageSource32& maskImage)
{
    if (isTrivialMask(mask))
        return boundingRectOtherBPlainInMask(image, value, rects, second, offset, maskImage);
    if (!maskImage.isValid())
        return boundingRectOtherB(image, value, mask, rects, second, offset);
    const auto search = [&](auto find, const RectList& clipped, const SIMD::Point& at) {
        return find(image, value, mask, clipped, second, at, maskImage);
    };
    return narrowedAt(rects, offset, search, findTopOtherBInMask, findBottomOtherBInMask, findLeftOtherBInMask, findRightOtherBInMask);
}

// The lambda gives the searches at before maskImage; that order has to match the parameter lists
// of the PlainInMask searches.
SIMD::Rect boundingRectOtherBPlainInMask(ImageSource32& image, const std::uint32_t& value, const RectList& rects,
                       const ImageSource32& second, const SIMD::Point& offset, const ImageSource32& maskImage)
{
    if (!maskImage.isValid())
        return boundingRectOtherBPlain(image, value, rects, second, offset);
    const auto search = [&](auto find, const RectList& clipped, const SIMD::Point& at) {
        return find(image, value, clipped, second, at, maskImage);
    };
    return narrowedAt(rects, offset, search, findTopOtherBPlainInMask, findBottomOtherBPlainInMask, findLeftOtherBPlainInMask, findRightOtherBPlainInMask);
}

// Matches against a set of values instead of a single one, with no channel mask, so there is no
// trivial case to send elsewhere. All four searches read the same map by reference, so it must not
// change during the call.
SIMD::Rect boundingRectOfColors(const ImageSource32& image, const ColorMap& colors, const RectList& rects)
{
    const auto search = [&](auto find, const RectList& clipped) { return find(image, colors, clipped); };
    return narrowed(rects, search, findTopInColors, findBottomInColors, findLeftInColors, findRightInColors);
}

SIMD::Rect boundingRectOfColorsInMask(const ImageSource32& image, const ColorMap& colors, const RectList& rects,
                                      const ImageSource32& maskImage)
{
    // Falls back with the same map and list, so the result is then that of an unrestricted search.
    if (!maskImage.isValid())
        return boundingRectOfColors(image, colors, rects);
    const auto search = [&](auto find, const RectList& clipped) { return find(image, colors, clipped, maskImage); };
    return narrowed(rects, search, findTopInColorsInMask, findBottomInColorsInMask, findLeftInColorsInMask,
                    findRightInColorsInMask);
}

} // namespace SIMD::Raster
