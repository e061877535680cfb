// A processed pixel whose colour is not in keepColors becomes clearColor;
// then each of growCount passes gives a cleared pixel of a restorable colour
// its colour back where it touches, left, right, above or below, a pixel
// that is not clearColor.
//
// The colour extraction, in place on a 32-bit image: colours compare as
// whole 32-bit values (alpha included). Restorable colours are those of
// restoreColors that are not in keepColors; a pass first marks, row by row,
// the cleared restorable pixels beside a differing pixel of their row, then
// restores, column by column, the marked pixels and the cleared restorable
// pixels beside a differing pixel of their column (a marked pixel is no
// reference there: the pixel below it is compared with the one above it).
// Only pixels of the processed rectangle are read or written by the passes.
// The masked form works only where the mask image holds 0xFFFFFFFF (any
// other value selects nothing); the other pixels keep their colour and
// count only as neighbours. A mask image that is not valid runs the form
// without one. A negative growCount runs no pass.
//
// Results: the rectangle that was processed, also when no pixel changed:
// the bound of the pixels that differ from clearColor (solidExtract, and
// solidExtractInMask counting selected pixels only) or the area clipped to
// the image (solidExtractUnbounded); the empty Rect (0, 0, -1, -1) when the
// image is not valid, nothing is left to process or the masked clear met no
// mask pixel. The result never depends on the worker count. Only
// std::bad_alloc is thrown, before any pixel is written.
#pragma once

#include "lib/simd/coordinate/coordinate_i32x4.h"
#include "lib/simd/coordinate/register_types.h"
#include "lib/simd/image/base/image_source.h"
#include "lib/simd/image/base/raster_operation/raster_operation.h"
#include "lib/simd/image/base/raster_operation/rect_list.h"

#include <cstdint>
#include <set>
#include <vector>

namespace SIMD::Raster {

// The lookup cache of one part of the clear run (the run's statistics):
// lastColor and whether it is in keepColors. Each part starts from a zeroed
// one, one part uses the caller's, parts are never merged.
struct ExtractLookupCache {
    bool inKeep = false;
    bool unused = false; // a second flag that nothing reads
    std::uint32_t lastColor = 0;

    // The last-colour cache of the conditional write (one slot).
    void recall(int, std::uint32_t& color, bool& isKey, std::uint32_t&) const
    {
        color = lastColor;
        isKey = inKeep;
    }
    void keep(int, std::uint32_t color, bool isKey, std::uint32_t)
    {
        lastColor = color;
        inKeep = isKey;
    }
    ExtractLookupCache& operator+=(const ExtractLookupCache&) { return *this; }
};

// The operation object of one extraction, on the stack of one entry call.
struct SolidExtract {
    using Pixel = std::uint32_t;
    using Image = ImageSource32;
    using ColorSet = std::set<std::uint32_t>;
    using Binding = RasterOperation<SolidExtract, Image, ExtractLookupCache>;

    // Binds target; a negative count is taken as 0. Throws std::bad_alloc.
    SolidExtract(Image& target, const std::uint32_t& clear, const ColorSet& keep, const ColorSet& restore,
                 const std::int32_t& count);
    SolidExtract(const SolidExtract&) = delete;
    SolidExtract& operator=(const SolidExtract&) = delete;

    // The bounding step, then run (runInMask) on the bound.
    SIMD::Rect runBounded(const SIMD::Rect& area);
    SIMD::Rect runBoundedInMask(const SIMD::Rect& area, const Image& mask);
    // Prepare, clear, grow; the processed rectangle or the empty Rect.
    SIMD::Rect run(const SIMD::Rect& area);
    SIMD::Rect runInMask(const SIMD::Rect& area, const Image& mask);
    // restoreList and indexMap (when passes will run) for area clipped to
    // the image; answers that rectangle, or the empty Rect. mask may hold
    // no buffer (then every pixel is indexed).
    SIMD::Rect prepare(const SIMD::Rect& area, const SIMD::Point& shift, const Image& mask);
    // The clear run over a list.
    bool clear(const RectList& rectList, ExtractLookupCache* cache);
    bool clearInMask(const Image& mask, const RectList& rectList, ExtractLookupCache* cache);
    // The grow passes over the processed rectangle; releases indexMap.
    bool grow(const SIMD::Rect& rect);

    SolidExtract* self;
    Binding operation;
    Image& image;
    std::uint32_t clearColor;
    const ColorSet& keepColors;
    const ColorSet& restoreColors;
    std::int32_t growCount;
    std::uint32_t maskKey = 0xFFFFFFFFu;
    // Per pixel of the image while passes are prepared: the index in
    // restoreList of its colour before the clear, or 0xFFFFFFFF (never
    // restored). The passes mark a pixel to restore in the index's top bit,
    // so restoreList holds fewer than 0x7FFFFFFF colours.
    Image indexMap;
    // The restorable colours, ascending.
    std::vector<std::uint32_t> restoreList;
    // The grow passes' reference per column, allocated with indexMap, so
    // that nothing is allocated once pixels change.
    std::vector<std::uint32_t> columnReferences;

    // What the clear run's conditional write reads: clearColor as the
    // written value, the keep colours in ascending order as the key set,
    // maskKey as the selecting mask value.
    std::uint32_t value;
    std::int32_t channelMask = -1;
    bool singleKey = false;
    std::uint32_t key = 0;
    std::vector<std::uint32_t> orderedKeys;
    std::uint32_t maskValue;
    SIMD::TypeYmmI valueWide;       // clearColor in every lane
    SIMD::TypeYmmI keyWide;         // unused: the keys are a set
    SIMD::TypeYmmI channelMaskWide; // all ones
};

SIMD::Rect solidExtract(ImageSource32& image, const SIMD::Rect& area, const std::uint32_t& clearColor,
                        const std::set<std::uint32_t>& keepColors, const std::set<std::uint32_t>& restoreColors,
                        const std::int32_t& growCount);
SIMD::Rect solidExtractInMask(ImageSource32& image, const SIMD::Rect& area, const std::uint32_t& clearColor,
                              const std::set<std::uint32_t>& keepColors, const std::set<std::uint32_t>& restoreColors,
                              const std::int32_t& growCount, const ImageSource32& mask);
SIMD::Rect solidExtractUnbounded(ImageSource32& image, const SIMD::Rect& area, const std::uint32_t& clearColor,
                                 const std::set<std::uint32_t>& keepColors,
                                 const std::set<std::uint32_t>& restoreColors, const std::int32_t& growCount);

} // namespace SIMD::Raster
