// A selected pixel whose value is not 0 enters the set of collected colours.
//
// The distinct colour collection: the ordered set of the different 32-bit
// pixel values of an image inside a RectList, in the masked form only where
// a 32-bit mask image (same coordinates) holds all ones. The value 0 is
// never collected. No pixel is written.
#pragma once

#include "lib/simd/coordinate/register_types.h"
#include "lib/simd/image/base/image_source.h"
#include "lib/simd/image/base/raster_operation/raster_operation.h"
#include "lib/simd/image/base/raster_operation/rect_list.h"

#include <cstdint>
#include <set>
#include <vector>

namespace SIMD::Raster {

// What one collection (or one part of a parallel one) has gathered.
//
// colors is kept as a sorted vector of distinct values: entered values wait
// in pending and join it in sorted batches, and parts are merged with one
// linear pass each, so that an image of many colours costs a sort and a few
// merges instead of a tree search per pixel and per merge. The entries build
// the caller's ordered set from it at the end. The kernels flush at the end
// of every rectangle, so pending is empty between rectangles.
struct ColorCollection {
    // Ascending, without duplicates.
    std::vector<std::uint32_t> colors;
    // The value never entered.
    std::uint32_t ignored = 0;
    // The run cache of the row kernels: ignored or a value already entered.
    std::uint32_t last = 0;
    std::vector<std::uint32_t> pending;
    // The second buffer of the sort of pending.
    std::vector<std::uint32_t> scratch;

    // Enters value (which differs from ignored).
    void enter(std::uint32_t value)
    {
        pending.push_back(value);
        if (pending.size() >= flushSize())
            flush();
    }
    // Moves the pending values into colors.
    void flush();

    // Merges a flushed part's colours (a set union); ignored and last stay
    // as they are.
    ColorCollection& operator+=(const ColorCollection& part);

    // total += every part at once: pairs of parts are united side by side
    // in rounds, and each union of large parts is itself cut by value into
    // pieces united in parallel.
    static void mergeParts(ColorCollection& total, std::vector<ColorCollection>& parts);

private:
    std::size_t flushSize() const { return colors.size() > minimumBatch ? colors.size() : minimumBatch; }
    static constexpr std::size_t minimumBatch = 1 << 14;
};

// The operation object of one collection call.
struct ColorCollector {
    using Image = const ImageSource32;
    using Binding = RasterOperation<ColorCollector, Image, ColorCollection>;

    explicit ColorCollector(Image& target);
    ColorCollector(const ColorCollector&) = delete;
    ColorCollector& operator=(const ColorCollector&) = delete;

    ColorCollector* self;
    Binding operation;
    Image* image;
    std::uint32_t selectValue = 0xFFFFFFFFu; // the mask word that selects a pixel
    SIMD::TypeYmmI selectBlock;              // selectValue in every lane
};

// True when the image is valid and some rectangle of rects, moved by the
// list's offset and clipped to the image, is not empty. out is emptied
// first and on true holds the collected colours.
bool collectColors(std::set<std::uint32_t>& out, const ImageSource32& image, const RectList& rects);

// The same over the pixels whose mask word is 0xFFFFFFFF, the rectangles
// also clipped to the mask image; a mask image that is not valid collects
// as collectColors does.
bool collectColorsInMask(std::set<std::uint32_t>& out, const ImageSource32& image, const RectList& rects,
                         const ImageSource32& mask);

} // namespace SIMD::Raster
