// A pixel counts when it qualifies for the extent searches of its group
// (extent_search.h): the bounding rectangle of the counting pixels.
//
// The bounding rectangles of the extent searches: the smallest rectangle,
// in image coordinates and inclusive, holding the qualifying pixels of a
// RectList, at the columns the group's left and right searches report (the
// exact groups exactly, the others to the edge of a tested block); the
// empty Rect (0, 0, -1, -1) when nothing qualifies, an image is not valid or
// the list covers nothing. Pixels outside the list's rectangles never
// count. Four searches run, top, bottom, left, right, each on the caller's
// list clipped to the rectangle found so far (clipRectList).
//
// Second image: offset places it as for the searches. For lists of one
// rectangle (types 0, 1) each search is handed the offset moved with the
// narrowed rectangle's top-left corner, so every search pairs the same
// pixels; for lists of rectangles (types 2, 3) the offset is a displacement
// and every search is handed the caller's offset. A caller that moves its
// own second-image offset by the result's top-left does so only for types
// 0 and 1.
//
// Channel masks 0 and all ones give the Plain form. Only pixels are read;
// nothing but std::bad_alloc is thrown.
#pragma once

#include "lib/simd/coordinate/coordinate_i32x4.h"
#include "lib/simd/image/base/image_source.h"
#include "lib/simd/image/base/raster_operation/extent/color_set_extent.h"
#include "lib/simd/image/base/raster_operation/rect_list.h"

#include <cstdint>

namespace SIMD::Raster {

// The edge setters of the narrowing: an extent of INT_MIN answers false and
// changes nothing; any other becomes the named edge, unclamped, and the
// answer is whether rect is then valid.
bool applyTopExtent(SIMD::Rect& rect, const std::int32_t& extent);
bool applyBottomExtent(SIMD::Rect& rect, const std::int32_t& extent);
bool applyLeftExtent(SIMD::Rect& rect, const std::int32_t& extent);
bool applyRightExtent(SIMD::Rect& rect, const std::int32_t& extent);

// As above; when the changed rect is valid, at becomes its top-left corner
// plus delta.
bool applyTopExtentAt(SIMD::Rect& rect, SIMD::Point& at, const SIMD::Point& delta, const std::int32_t& extent);
bool applyBottomExtentAt(SIMD::Rect& rect, SIMD::Point& at, const SIMD::Point& delta, const std::int32_t& extent);
bool applyLeftExtentAt(SIMD::Rect& rect, SIMD::Point& at, const SIMD::Point& delta, const std::int32_t& extent);
bool applyRightExtentAt(SIMD::Rect& rect, SIMD::Point& at, const SIMD::Point& delta, const std::int32_t& extent);

// One image.

SIMD::Rect boundingRect8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                         const RectList& rects);
SIMD::Rect boundingRectPlain8(ImageSource8& image, const std::uint8_t& value, const RectList& rects);
SIMD::Rect boundingRect(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                        const RectList& rects);
SIMD::Rect boundingRectPlain(ImageSource32& image, const std::uint32_t& value, const RectList& rects);
SIMD::Rect boundingRectExact8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                              const RectList& rects);
SIMD::Rect boundingRectExactPlain8(ImageSource8& image, const std::uint8_t& value, const RectList& rects);
SIMD::Rect boundingRectOf(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                          const RectList& rects);
SIMD::Rect boundingRectExactPlain(ImageSource32& image, const std::uint32_t& value, const RectList& rects);
SIMD::Rect boundingRectEqual8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                              const RectList& rects);
SIMD::Rect boundingRectEqualPlain8(ImageSource8& image, const std::uint8_t& value, const RectList& rects);
SIMD::Rect boundingRectEqual(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                             const RectList& rects);
SIMD::Rect boundingRectEqualPlain(ImageSource32& image, const std::uint32_t& value, const RectList& rects);

// A second image placed by offset.
SIMD::Rect boundingRectOtherA8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                               const RectList& rects, const ImageSource8& second, const SIMD::Point& offset);
SIMD::Rect boundingRectOtherAPlain8(ImageSource8& image, const std::uint8_t& value, const RectList& rects,
                                    const ImageSource8& second, const SIMD::Point& offset);
SIMD::Rect boundingRectOtherA(ImageSource8& image, const std::uint32_t& value, const std::uint8_t& mask,
                              const RectList& rects, const ImageSource32& second, const SIMD::Point& offset);
SIMD::Rect boundingRectOtherAPlain(ImageSource8& image, const std::uint32_t& value, const RectList& rects,
                                   const ImageSource32& second, const SIMD::Point& offset);
SIMD::Rect boundingRectOtherB8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                               const RectList& rects, const ImageSource8& second, const SIMD::Point& offset);
SIMD::Rect boundingRectOtherBPlain8(ImageSource8& image, const std::uint8_t& value, const RectList& rects,
                                    const ImageSource8& second, const SIMD::Point& offset);
SIMD::Rect boundingRectOtherBMixed(ImageSource8& image, const std::uint32_t& value, const std::uint8_t& mask,
                                   const RectList& rects, const ImageSource32& second, const SIMD::Point& offset);
SIMD::Rect boundingRectOtherBMixedPlain(ImageSource8& image, const std::uint32_t& value, const RectList& rects,
                                        const ImageSource32& second, const SIMD::Point& offset);
SIMD::Rect boundingRectOtherB(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                              const RectList& rects, const ImageSource32& second, const SIMD::Point& offset);
SIMD::Rect boundingRectOtherBPlain(ImageSource32& image, const std::uint32_t& value, const RectList& rects,
                                   const ImageSource32& second, const SIMD::Point& offset);

// Inside a mask image (extent_search_in_mask.h): only pixels whose mask
// pixel equals all ones count. A mask image that is not valid gives the
// form without it (same channel mask); a trivial channel mask the
// PlainInMask form.
SIMD::Rect boundingRectExactPlainInMask(ImageSource32& image, const std::uint32_t& value, const RectList& rects, const ImageSource32& maskImage);
SIMD::Rect boundingRectEqualInMask8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask, const RectList& rects, const ImageSource8& maskImage);
SIMD::Rect boundingRectEqualPlainInMask8(ImageSource8& image, const std::uint8_t& value, const RectList& rects, const ImageSource8& maskImage);
SIMD::Rect boundingRectEqualInMask(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask, const RectList& rects, const ImageSource32& maskImage);
SIMD::Rect boundingRectEqualPlainInMask(ImageSource32& image, const std::uint32_t& value, const RectList& rects, const ImageSource32& maskImage);
SIMD::Rect boundingRectOtherAInMask(ImageSource8& image, const std::uint32_t& value, const std::uint8_t& mask, const RectList& rects,
                       const ImageSource32& second, const SIMD::Point& offset, const ImageSource8& maskImage);
SIMD::Rect boundingRectOtherAPlainInMask(ImageSource8& image, const std::uint32_t& value, const RectList& rects,
                       const ImageSource32& second, const SIMD::Point& offset, const ImageSource8& maskImage);
SIMD::Rect boundingRectOtherBInMask8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask, const RectList& rects,
                       const ImageSource8& second, const SIMD::Point& offset, const ImageSource8& maskImage);
SIMD::Rect boundingRectOtherBPlainInMask8(ImageSource8& image, const std::uint8_t& value, const RectList& rects,
                       const ImageSource8& second, const SIMD::Point& offset, const ImageSource8& maskImage);
SIMD::Rect boundingRectOtherBMixedInMask(ImageSource8& image, const std::uint32_t& value, const std::uint8_t& mask, const RectList& rects,
                       const ImageSource32& second, const SIMD::Point& offset, const ImageSource8& maskImage);
SIMD::Rect boundingRectOtherBMixedPlainInMask(ImageSource8& image, const std::uint32_t& value, const RectList& rects,
                       const ImageSource32& second, const SIMD::Point& offset, const ImageSource8& maskImage);
SIMD::Rect boundingRectOtherBInMask(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask, const RectList& rects,
                       const ImageSource32& second, const SIMD::Point& offset, const ImageSource32& maskImage);
SIMD::Rect boundingRectOtherBPlainInMask(ImageSource32& image, const std::uint32_t& value, const RectList& rects,
                       const ImageSource32& second, const SIMD::Point& offset, const ImageSource32& maskImage);

// The pixels whose whole value is a key of colors (color_set_extent.h),
// exact columns; inside a mask image only where its pixel is 0xFFFFFFFF (a
// mask image that is not valid gives boundingRectOfColors). The empty Rect
// for a map without keys.
SIMD::Rect boundingRectOfColors(const ImageSource32& image, const ColorMap& colors, const RectList& rects);
SIMD::Rect boundingRectOfColorsInMask(const ImageSource32& image, const ColorMap& colors, const RectList& rects,
                                      const ImageSource32& maskImage);

} // namespace SIMD::Raster
