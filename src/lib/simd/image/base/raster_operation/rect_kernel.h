// The generic per-rectangle kernel of the rectangle-list framework. Every
// kernel family is a rule; rectKernel<Rule> does what each family would
// repeat: the work rectangle (the framework's clipped rectangle, clipped to
// the mask image when the rule reads one, and the source placed and clipped
// when it reads one), the rows, the row walk and the statistics parameter.
//
// The contract of a rule type R:
//   using Operation = ...;                 the operation object (binding.owner)
//   static constexpr bool readsMaskImage;  the mask image bounds the work
//   static constexpr bool readsSourceImage; the source image at the offset
//   R(const Operation& op, const SIMD::Rect& work, Statistics* statistics)
//                                           once per rectangle, work not empty
//   void pixel(const Rows& rows, std::int32_t x)   the per-pixel rule
//   void block(const Rows& rows, std::int32_t x)   the same rule on the block
//       at x, lane by lane (rows.target + x is 32-byte aligned), so the result
//       never depends on where a pixel falls in its row
// and, only where a family needs them:
//   void row(const Rows& rows, std::int32_t left, std::int32_t right)
//                                           in place of the walkRow of pixel
//                                           and block
//   void finish()                           after the last row
//   void scan(const RowsAt& rowsAt)         in place of the row loop, for
//                                           rules that choose their own row
//                                           and column order (the extent
//                                           searches): rowsAt(y) gives the
//                                           rows of work row y
//   static constexpr bool emptyRectCounts   an empty work rectangle still
//                                           answers true (default false)
//
// A named kernel is then one line:
//   constexpr auto fillPlainRect = &rectKernel<FillRule<Pixel32, WholeValue, EveryPixel>>;
//
// Holds intrinsics (through row_walk.h): include it only from .cpp files of
// src/lib/simd.
#pragma once

#include "lib/simd/block/row_walk.h"
#include "lib/simd/coordinate/register_types.h"
#include "lib/simd/coordinate/wrapping.h"
#include "lib/simd/image/base/raster_operation/raster_operation.h"

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

namespace SIMD::Raster {
inline namespace CELVANE_BLOCK_LEVEL {

// A 32-byte block holding value in every lane of its width: the constant
// blocks of the operation objects.
template <class Pixel>
SIMD::TypeYmmI broadcastBlock(Pixel value)
{
    static_assert(sizeof(SIMD::TypeYmmI) % sizeof(Pixel) == 0, "lanes that divide the block");
    SIMD::TypeYmmI block;
    auto* bytes = reinterpret_cast<unsigned char*>(block.data());
    for (std::size_t i = 0; i < sizeof(SIMD::TypeYmmI); i += sizeof(Pixel))
        std::memcpy(bytes + i, &value, sizeof(Pixel));
    return block;
}

// One row of the work: target pixel x is target[x]; its mask-image pixel is
// mask[x] (rules that read a mask image) and its source pixel
// source[x + dx] (rules that read a source image).
template <class TargetPointer, class Pixel, class SourcePixel = Pixel>
struct Rows {
    TargetPointer target;
    const Pixel* mask;
    const SourcePixel* source;
    std::int32_t dx;

    const SourcePixel& sourceAt(std::int32_t x) const { return source[std::int64_t(x) + dx]; }
    const SourcePixel* sourceFrom(std::int32_t x) const { return source + (std::int64_t(x) + dx); }
};

template <class Rule>
constexpr bool emptyRectCountsFor()
{
    if constexpr (requires { Rule::emptyRectCounts; })
        return Rule::emptyRectCounts;
    else
        return false;
}

template <class Rule>
bool rectKernel(const typename Rule::Operation::Binding& binding, const SIMD::Rect& clipped,
                typename Rule::Operation::Binding::StatisticsType* statistics)
{
    using Binding = typename Rule::Operation::Binding;
    using Image = typename Binding::ImageType;
    using Pixel = typename std::remove_const_t<Image>::Pixel;
    using SourcePixel = typename std::remove_const_t<typename Binding::SourceImageType>::Pixel;
    using TargetPointer = decltype(std::declval<Image&>().row(0));

    SIMD::Rect area = clipped;
    if constexpr (Rule::readsMaskImage)
        area = clipped.intersected(binding.maskImage->rect());
    if (!area.isValid())
        return emptyRectCountsFor<Rule>();

    OffsetClip work{area.left(), area.top(), area.right(), area.bottom(), 0, 0};
    if constexpr (Rule::readsSourceImage) {
        const SIMD::Point origin(wrapAdd(area.left(), binding.sourceOffset.x()),
                                 wrapAdd(area.top(), binding.sourceOffset.y()));
        work = clipOffsetRect(area, binding.sourceImage->rect(), origin);
        if (work.left > work.right || work.top > work.bottom)
            return true;
    }

    const typename Rule::Operation& op = *binding.owner;
    Rule rule(op, SIMD::Rect(work.left, work.top, work.right, work.bottom), statistics);
    const auto rowsAt = [&](std::int32_t y) {
        Rows<TargetPointer, Pixel, SourcePixel> rows{binding.target->row(y), nullptr, nullptr, work.dx};
        if constexpr (Rule::readsMaskImage)
            rows.mask = binding.maskImage->row(y);
        if constexpr (Rule::readsSourceImage)
            rows.source = binding.sourceImage->row(y + work.dy);
        return rows;
    };
    if constexpr (requires { rule.scan(rowsAt); }) {
        rule.scan(rowsAt);
    } else {
        for (std::int32_t y = work.top; y <= work.bottom; ++y) {
            const auto rows = rowsAt(y);
            if constexpr (requires { rule.row(rows, work.left, work.right); })
                rule.row(rows, work.left, work.right);
            else
                Block::walkRow(
                    rows.target, work.left, work.right, [&](std::int32_t x) { rule.pixel(rows, x); },
                    [&](std::int32_t x) { rule.block(rows, x); });
        }
        if constexpr (requires { rule.finish(); })
            rule.finish();
    }
    return true;
}

} // namespace CELVANE_BLOCK_LEVEL
} // namespace SIMD::Raster
