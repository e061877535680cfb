// The rectangle-list framework every raster operation runs on. An operation
// object binds its destination (setTarget) and runs its kernel over a
// RectList: run takes the list's rectangles and offset (and, in its other
// forms, binds a mask image and/or a source image placed at an offset),
// runSplit cuts tall rectangles into bands (or, for kernels that scan rows
// from one side, strips) when the destination may work in parallel and the
// run is large enough,
// runParts shares consecutive rectangles out in at most coreCount parts and
// runs them inline (one part) or through parallelFor, runPart runs
// one part's rectangles in order, and runRect moves one rectangle by the
// offset, clips it to the destination and calls the kernel.
//
// The kernel is a template argument of the steps, so every operation gets
// its own copy of them with its kernel inlined:
//   bool kernel(const Binding&, const SIMD::Rect& clipped, Statistics*)
// It answers whether it worked the rectangle. Kernels are written as rules
// and instantiated through rectKernel (rect_kernel.h). An exception thrown
// by a kernel on a worker is caught there and rethrown on the calling thread.
#pragma once

#include "lib/simd/coordinate/coordinate_i32x4.h"
#include "lib/simd/coordinate/open_mp.h"
#include "lib/simd/image/base/raster_operation/band_split.h"
#include "lib/simd/image/base/raster_operation/offset_of.h"
#include "lib/simd/image/base/raster_operation/rect_list.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace SIMD::Raster {

using SIMD::maxParts;

// A run whose rectangles cover fewer destination bytes than this works on
// the calling thread: starting the worker team costs more than such a run
// (a 64 x 64 rectangle takes a few microseconds on one thread). Every
// kernel gives the same result however its rectangles are shared out, so
// the threshold changes only the time.
inline constexpr std::int64_t parallelRunBytes = 256 * 1024;

// Part i covers items begin[i] .. end[i] - 1: parts - 1 parts of per items
// and a last part up to h.
std::int32_t partRanges(std::int64_t* begin, std::int64_t* end, const std::int32_t& parts, const std::int32_t& per,
                        const std::int64_t& h);

// Shares count items out over at most the smaller of coreCount and
// maxPartCount parts (partitionRows, then partRanges); answers the
// number of parts, 0 for no items.
std::int32_t partitionRange(std::int64_t* begin, std::int64_t* end, const std::int32_t& maxPartCount,
                            const std::int64_t& count);

// The part of area whose pixels have a counterpart in a second image of
// rectangle bounds, when the top-left pixel of area pairs with origin:
// destination pixel (x, y) pairs with second-image pixel (x + dx, y + dy).
// Empty (right = left - 1, bottom = top - 1) when nothing overlaps.
struct OffsetClip {
    std::int32_t left, top, right, bottom, dx, dy;
};
OffsetClip clipOffsetRect(const SIMD::Rect& area, const SIMD::Rect& bounds, const SIMD::Point& origin);

// True when the buffers of a and b overlap in memory.
template <class A, class B>
bool sharesMemory(const A& a, const B& b)
{
    const std::uint8_t* aStart = a.start();
    const std::uint8_t* bStart = b.start();
    return aStart < bStart + b.byteSize() && bStart < aStart + a.byteSize();
}

// SourceImage is the type of the source image, the destination's unless an
// operation reads a source of another pixel type.
template <class Owner, class Image, class Statistics = std::int32_t, class SourceImage = Image>
class RasterOperation {
public:
    using Rects = std::vector<SIMD::Rect>;
    using OwnerType = Owner;
    using ImageType = Image;
    using SourceImageType = SourceImage;
    using StatisticsType = Statistics;

    // Binds owner and its destination; the mask and source images are none
    // and the own rectangle list is empty. Checks nothing.
    RasterOperation& setTarget(Owner& anOwner, Image& aTarget)
    {
        owner = &anOwner;
        target = &aTarget;
        maskImage = nullptr;
        sourceImage = nullptr;
        sourceOffset = SIMD::Point(0, 0);
        targetRect = &aTarget.rect();
        rowCount = targetRect->bottom() - targetRect->top() + 1;
        rects.clear();
        return *this;
    }

    // The list's own rectangles (types 2, 3), or the own list holding a copy
    // of its one rectangle (types 0, 1).
    const Rects& rectsOf(const RectList& list)
    {
        if (list.type == RectList::Rects || list.type == RectList::RectsWithOffset)
            return list.rects;
        rects.clear();
        rects.push_back(list.rect);
        return rects;
    }

    // The list's offset (types 1, 3), else (0, 0).
    const SIMD::Point& rectListOffset(const RectList& list) const
    {
        if (list.type == RectList::OneRectWithOffset || list.type == RectList::RectsWithOffset)
            return list.offset;
        static const SIMD::Point zero(0, 0);
        return zero;
    }

    // False, with nothing done, when the destination is not valid. Axis is
    // the axis runSplit cuts along.
    template <auto Kernel, CutAxis Axis = CutAxis::Rows>
    bool run(const RectList& list, Statistics* statistics)
    {
        if (!target->isValid())
            return false;
        maskImage = nullptr;
        sourceImage = nullptr;
        const Rects& all = rectsOf(list);
        return runSplit<Kernel, Axis>(rectListOffset(list), all, statistics);
    }

    // The form with a mask image: false, with nothing done, when the
    // destination or the mask image is not valid. A mask image that shares
    // memory with the destination is read from a copy taken before anything
    // is written; afterwards the binding names the caller's mask again.
    template <auto Kernel, CutAxis Axis = CutAxis::Rows>
    bool run(const Image& mask, const RectList& list, Statistics* statistics)
    {
        if (!target->isValid() || !mask.isValid())
            return false;
        std::unique_ptr<Writable> maskCopy;
        maskImage = &readable(mask, maskCopy);
        sourceImage = nullptr;
        const Rects& all = rectsOf(list);
        const bool result = runSplit<Kernel, Axis>(rectListOffset(list), all, statistics);
        maskImage = &mask;
        return result;
    }

    // The form with a source image placed at an offset, and a mask image
    // when mask is not null: false, with nothing done, when the destination
    // or a given image is not valid. Destination pixel (x, y) pairs with
    // source pixel (x + s.x, y + s.y), s = offsetOf(list, at). A source or
    // mask image that shares memory with the destination is read from a
    // copy taken before anything is written. Afterwards the binding names
    // the caller's images again.
    template <auto Kernel>
    bool run(const RectList& list, const Image& source, const SIMD::Point& at, const Image* mask,
             Statistics* statistics)
    {
        if (!target->isValid() || (mask && !mask->isValid()) || !source.isValid())
            return false;
        std::unique_ptr<Writable> sourceCopy;
        std::unique_ptr<Writable> maskCopy;
        sourceImage = &readable(source, sourceCopy);
        maskImage = mask ? &readable(*mask, maskCopy) : nullptr;
        sourceOffset = offsetOf(list, at);
        const Rects& all = rectsOf(list);
        const bool result = runSplit<Kernel>(rectListOffset(list), all, statistics);
        sourceImage = &source;
        maskImage = mask;
        return result;
    }

    // Cuts along Axis: bands of rows (the default) or strips of columns,
    // when the destination may work in parallel and the run is large
    // enough to share out (parallelRunBytes); otherwise the rectangles run
    // in order on the calling thread.
    template <auto Kernel, CutAxis Axis = CutAxis::Rows>
    bool runSplit(const SIMD::Point& offset, const Rects& list, Statistics* statistics)
    {
        runBytes = coveredBytes(offset, list);
        if (!target->parallelFlag() || runBytes < parallelRunBytes)
            return runParts<Kernel>(offset, list, statistics, 1);
        const std::int32_t workers = coreCount().load();
        Rects bands;
        const Rects& split = splitRectsByCores<Axis>(bands, list, workers);
        return runParts<Kernel>(offset, split, statistics, workers);
    }

    // Shares list out in at most workers parts of consecutive rectangles.
    template <auto Kernel>
    bool runParts(const SIMD::Point& offset, const Rects& list, Statistics* statistics, const std::int32_t& workers)
    {
        if (list.empty())
            return false;
        std::int64_t first[maxParts];
        std::int64_t end[maxParts];
        const std::int32_t parts = partitionRange(first, end, workers, std::int64_t(list.size()));
        if (parts <= 1)
            return runPart<Kernel>(offset, list, statistics, first, end, 0);

        // Each part gathers its own statistics; they are merged in part
        // order once every part has finished, so the result never depends
        // on which part finishes first.
        std::vector<Statistics> own(statistics ? std::size_t(parts) : 0);
        bool partResults[maxParts] = {};
        parallelFor(parts, [&](std::int32_t part) {
            partResults[part] =
                runPart<Kernel>(offset, list, statistics ? &own[std::size_t(part)] : nullptr, first, end, part);
        });
        if (statistics)
            mergeParts(*statistics, own);
        bool result = false;
        for (std::int32_t part = 0; part < parts; ++part)
            result = result || partResults[part];
        return result;
    }

    // total += every part, in part order; statistics that merge faster all
    // at once (a static mergeParts of their own) do so.
    static void mergeParts(Statistics& total, std::vector<Statistics>& parts)
    {
        if constexpr (requires { Statistics::mergeParts(total, parts); }) {
            Statistics::mergeParts(total, parts);
        } else {
            for (Statistics& part : parts)
                total += part;
        }
    }

    template <auto Kernel>
    bool runPart(const SIMD::Point& offset, const Rects& list, Statistics* statistics, const std::int64_t* first,
                 const std::int64_t* end, const std::int32_t& part)
    {
        bool result = false;
        for (std::int64_t i = first[part]; i < end[part]; ++i)
            result = runRect<Kernel>(offset, list.at(std::size_t(i)), statistics) || result;
        return result;
    }

    template <auto Kernel>
    bool runRect(const SIMD::Point& offset, const SIMD::Rect& r, Statistics* statistics)
    {
        const SIMD::Rect moved(movedCoordinate(r.left(), offset.x()), movedCoordinate(r.top(), offset.y()),
                               movedCoordinate(r.right(), offset.x()), movedCoordinate(r.bottom(), offset.y()));
        return Kernel(*this, moved.intersected(*targetRect), statistics);
    }

    // The destination bytes the rectangles of list cover once moved by
    // offset and clipped to the destination (overlaps counted each time).
    std::int64_t coveredBytes(const SIMD::Point& offset, const Rects& list) const
    {
        std::int64_t pixels = 0;
        for (const SIMD::Rect& r : list) {
            const SIMD::Rect moved(movedCoordinate(r.left(), offset.x()), movedCoordinate(r.top(), offset.y()),
                                   movedCoordinate(r.right(), offset.x()), movedCoordinate(r.bottom(), offset.y()));
            const SIMD::Rect clipped = moved.intersected(*targetRect);
            if (clipped.isValid())
                pixels += std::int64_t(clipped.width()) * clipped.height();
        }
        return pixels * std::int64_t(sizeof(typename std::remove_const_t<Image>::Pixel));
    }

    // A coordinate moved by an offset, in 64 bits and held within the 32-bit
    // range without reaching the unset marker: a rectangle far outside the
    // destination stays outside instead of wrapping onto it. An unset
    // coordinate stays unset.
    static std::int32_t movedCoordinate(std::int32_t coordinate, std::int32_t by)
    {
        constexpr std::int64_t lowest = std::int64_t(SIMD::unsetCoordinate) + 1;
        constexpr std::int64_t highest = 0x7FFFFFFF;
        if (coordinate == SIMD::unsetCoordinate)
            return coordinate;
        const std::int64_t moved = std::int64_t(coordinate) + by;
        return std::int32_t(moved < lowest ? lowest : moved > highest ? highest : moved);
    }

    Owner* owner = nullptr;
    Image* target = nullptr;
    const Image* maskImage = nullptr;
    const SourceImage* sourceImage = nullptr;
    const SIMD::Rect* targetRect = nullptr;
    std::int32_t rowCount = 0;
    Rects rects;
    // Set by the source form of run: destination (x, y) reads source
    // (x + sourceOffset.x, y + sourceOffset.y).
    SIMD::Point sourceOffset;
    // Set by every run: the destination bytes its rectangles cover, which
    // decides whether plain stores go past the caches (streaming.h).
    std::int64_t runBytes = 0;

private:
    using Writable = std::remove_const_t<Image>;

    // image itself, or a copy of it when it shares memory with the
    // destination.
    const Image& readable(const Image& image, std::unique_ptr<Writable>& copy) const
    {
        if (!sharesMemory(image, *target))
            return image;
        copy = std::make_unique<Writable>(false);
        copy->cloneImageSource(image);
        return *copy;
    }
};

} // namespace SIMD::Raster
