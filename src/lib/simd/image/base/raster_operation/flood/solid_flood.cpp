// The six flood fills: one scan-line fill template, SolidFlood<Pixel, Region,
// Selection>, over where the region is found (RegionInTarget, RegionInSource)
// and whether a boundary image admits its pixels (EveryPixel, InMaskImage);
// the entries test the seed, build the parameters and run one instance.
#include "lib/simd/image/base/raster_operation/flood/solid_flood.h"

#include "lib/simd/coordinate/open_mp.h"
#include "lib/simd/image/base/raster_operation/policies.h"
#include "lib/simd/image/base/raster_operation/rect_kernel.h"

#include <atomic>
#include <vector>

namespace SIMD::Raster {

template <class Pixel>
SolidFloodParams<Pixel>::SolidFloodParams(Image& target, const Pixel& fillValue)
    : target_(target), fill_value_(fillValue), operation_(target, fillValue, allOnes, nullptr)
{
    region_vector_ = broadcastBlock<Pixel>(region_value_);
    boundary_vector_ = broadcastBlock<Pixel>(boundary_value_);
}

template <class Pixel>
void SolidFloodParams<Pixel>::setRegionValue(Pixel value)
{
    region_value_ = value;
    region_vector_ = broadcastBlock<Pixel>(value);
}

template struct SolidFloodParams<std::uint8_t>;
template struct SolidFloodParams<std::uint32_t>;

namespace {

using namespace SIMD::Block;

// Several fills of one region run at once on the same target (fillRegion)
// and read and write its pixels without a lock. Every write stores the fill
// value into a pixel that passed the test, and a pixel never changes back,
// so each read must see either the pixel's value before the call or the
// fill value. Single pixels are therefore read and written as relaxed
// atomics. The vector tests and run writes cover whole pixels at pixel
// boundaries (32-bit pixels are 4-byte aligned), and the processor performs
// a vector access as accesses of naturally aligned pieces at least a pixel
// wide, so no lane can see half of a pixel; a stale lane only makes a test
// fail early or a store write the fill value again. Boundary and source
// images that share memory with the target are read from a copy, so they
// never change during the call.
template <class Pixel>
Pixel readPixel(const Pixel* p)
{
    return std::atomic_ref<Pixel>(*const_cast<Pixel*>(p)).load(std::memory_order_relaxed);
}

template <class Pixel>
void writePixel(Pixel* p, Pixel value)
{
    std::atomic_ref<Pixel>(*p).store(value, std::memory_order_relaxed);
}

// image itself, or a copy of it taken before anything is written when it
// shares memory with target.
template <class Image>
const Image& unchanging(const Image& image, const Image& target, std::unique_ptr<Image>& copy)
{
    if (!sharesMemory(image, target))
        return image;
    copy = std::make_unique<Image>(false);
    copy->cloneImageSource(image);
    return *copy;
}

template <class Pixel, class Region, class Selection>
class SolidFlood {
public:
    using Image = ImageSource<Pixel, 1>;
    using Params = SolidFloodParams<Pixel>;
    using Queue = Private::SolidFloodScanStack<Pixel, Pixel, Pixel>;
    static constexpr bool bounded = Selection::readsMaskImage;
    static constexpr bool inSource = Region::readsSourceImage;
    // The forms that find the region in the target extend and scan runs a
    // block at a time; the into forms test pixel by pixel.
    static constexpr bool testsBlocks = !inSource;

    explicit SolidFlood(const Params& params)
        : params_(params), target_(params.target_), right_(params.target_.right()), bottom_(params.target_.bottom()),
          step_(pixelsPerBlock<Pixel>), step_limit_(right_ - step_), fill_(params.fill_value_),
          region_(params.region_value_), source_(std::uint32_t(params.source_value_)),
          fillBlock_(loadAligned(params.operation_.valueBlock.data())),
          regionBlock_(loadAligned(params.region_vector_.data())),
          boundaryBlock_(loadAligned(params.boundary_vector_.data()))
    {
    }

    // The seed lies inside every image and the other images' Rects equal
    // the target's: the region's fill. Otherwise the empty Rect.
    SIMD::Rect execute(const SIMD::Point& seed, const Image* boundary, const Image* source)
    {
        const SIMD::Rect& rect = target_.rect();
        if (!target_.containsPoint(seed))
            return SIMD::Rect();
        for (const Image* other : {boundary, source})
            if (other && (!other->containsPoint(seed) || !(other->rect() == rect)))
                return SIMD::Rect();
        std::unique_ptr<Image> boundaryCopy;
        std::unique_ptr<Image> sourceCopy;
        boundary_ = boundary ? &unchanging(*boundary, target_, boundaryCopy) : nullptr;
        source_image_ = source ? &unchanging(*source, target_, sourceCopy) : nullptr;
        if (boundary_) {
            boundaryStart_ = boundary_->start();
            boundaryStride_ = boundary_->strideBytes();
        }
        if (source_image_) {
            sourceStart_ = source_image_->start();
            sourceStride_ = source_image_->strideBytes();
        }
        return fillRegion(seed.x(), seed.y());
    }

    SIMD::Rect fillRegion(std::int32_t x, std::int32_t y) const
    {
        std::vector<SIMD::Point> seeds;
        if (!target_.parallelFlag() || !makeSeeds(seeds, x, y))
            return fillFromSeed(x, y, false);
        const std::int32_t n = std::int32_t(seeds.size());
        std::vector<SIMD::Rect> rects(seeds.size());
        fillSeeds(rects, n, seeds);
        // United on the calling thread after the region: no critical section.
        SIMD::Rect result;
        for (const SIMD::Rect& r : rects)
            result = result.united(r);
        return result;
    }

    // Seeds spread along the vertical run through (x, y): coreCount - 1 from
    // its top, step rows apart, and its bottom. False, with none appended,
    // when there is one worker or the seeds would lie a row or less apart.
    bool makeSeeds(std::vector<SIMD::Point>& seeds, std::int32_t x, std::int32_t y) const
    {
        const std::int32_t count = coreCount().load();
        if (count <= 1)
            return false;
        std::int32_t top = y;
        while (top > 0 && matches(rowsAt(top - 1), x))
            --top;
        std::int32_t bottom = y;
        while (bottom < bottom_ && matches(rowsAt(bottom + 1), x))
            ++bottom;
        const std::int32_t step = (bottom - top) / (count - 1);
        if (step <= 1)
            return false;
        for (std::int32_t i = 0; i < count - 1; ++i)
            seeds.emplace_back(x, top + i * step);
        seeds.emplace_back(x, bottom);
        return true;
    }

    // One fill per seed over the workers; rects[i] is the Rect of seed i. An
    // exception of one fill is rethrown here once every fill has ended.
    void fillSeeds(std::vector<SIMD::Rect>& rects, std::int32_t n, const std::vector<SIMD::Point>& seeds) const
    {
        if (n <= 0)
            return;
        parallelFor(n, [&](std::int32_t i) {
            const SIMD::Point& seed = seeds[std::size_t(i)];
            rects[std::size_t(i)] = fillFromSeed(seed.x(), seed.y(), true);
        });
    }

    // The scan-line fill from (x, y): the bounding Rect of the seed and of
    // every run written. concurrent: other fills of the region run at once.
    SIMD::Rect fillFromSeed(std::int32_t x, std::int32_t y, bool concurrent) const
    {
        Queue queue(right_ + 1);
        setRows(queue, y);
        queue.push(x, x, y, y);
        std::int32_t left = x, top = y, right = x, bottom = y;
        std::int32_t x0, x1, row, parentRow;
        while (queue.pop(x0, x1, row, parentRow)) {
            // Alone, every run written is maximal, so a span is filled whole
            // or not at all and its left end decides. With several fills at
            // once another fill may have taken only part of it: the first
            // pixel still to fill starts the run.
            std::int32_t first = x0;
            if (concurrent) {
                while (first <= x1 && !matches(queue, first))
                    ++first;
                if (first > x1)
                    continue;
            } else if (!matches(queue, x0)) {
                continue;
            }
            std::int32_t xl = first;
            if constexpr (testsBlocks)
                while (xl > step_ && matchesBlock(queue, xl - step_))
                    xl -= step_;
            while (xl >= 1 && matches(queue, xl - 1))
                --xl;
            std::int32_t xr = x1;
            if constexpr (testsBlocks)
                while (xr < step_limit_ && matchesBlock(queue, xr + 1))
                    xr += step_;
            while (xr < right_ && matches(queue, xr + 1))
                ++xr;
            writeRun(queue, xl, xr);
            left = xl < left ? xl : left;
            right = xr > right ? xr : right;
            top = row < top ? row : top;
            bottom = row > bottom ? row : bottom;
            // The popped columns of the parent row were written by the
            // parent's run; only the part beyond them is new.
            for (const std::int32_t ny : {row - 1, row + 1}) {
                if (ny < 0 || ny > bottom_)
                    continue;
                setRows(queue, ny);
                if (ny == parentRow) {
                    scanSegment(queue, xl, x0 - 1, ny, row);
                    scanSegment(queue, x1 + 1, xr, ny, row);
                } else {
                    scanSegment(queue, xl, xr, ny, row);
                }
            }
        }
        return SIMD::Rect(left, top, right, bottom);
    }

    // The rows of y of every image the form reads.
    struct RowsOf {
        Pixel* target_row_;
        const Pixel* boundary_row_;
        const Pixel* source_row_;
    };

    // y lies in 0 .. bottom_ (every caller keeps to the target's rows), so
    // the rows come from the starts and strides taken once.
    RowsOf rowsAt(std::int32_t y) const
    {
        const auto at = [y](std::uint8_t* start, std::ptrdiff_t stride) { return start + stride * y; };
        return RowsOf{reinterpret_cast<Pixel*>(at(target_.start(), targetStride_)),
                      bounded ? reinterpret_cast<const Pixel*>(at(boundaryStart_, boundaryStride_)) : nullptr,
                      inSource ? reinterpret_cast<const Pixel*>(at(sourceStart_, sourceStride_)) : nullptr};
    }

    void setRows(Queue& queue, std::int32_t y) const
    {
        const RowsOf rows = rowsAt(y);
        queue.target_row_ = rows.target_row_;
        queue.boundary_row_ = rows.boundary_row_;
        queue.source_row_ = rows.source_row_;
    }

    // The form's pixel test at column x of the current rows; the boundary
    // first, and the first failing comparison ends it.
    template <class Rows>
    bool matches(const Rows& rows, std::int32_t x) const
    {
        if constexpr (bounded)
            if (rows.boundary_row_[x] != Params::allOnes)
                return false;
        if constexpr (inSource)
            return rows.source_row_[x] == source_ && readPixel(rows.target_row_ + x) != fill_;
        else
            return readPixel(rows.target_row_ + x) == region_;
    }

    // matches at each of the step_ pixels x .. x + step_ - 1.
    bool matchesBlock(const Queue& queue, std::int32_t x) const
    {
        Block32 differs = bitXor(loadUnaligned(queue.target_row_ + x), regionBlock_);
        if constexpr (bounded)
            differs = bitOr(differs, bitXor(loadUnaligned(queue.boundary_row_ + x), boundaryBlock_));
        return isAllZero(differs);
    }

    // The fill value into xl .. xr of the current target row; in the bounded
    // forms only where the boundary row is all ones (every pixel of a run
    // is, so the pixels written are the same).
    void writeRun(const Queue& queue, std::int32_t xl, std::int32_t xr) const
    {
        Pixel* const target = queue.target_row_;
        const Pixel* const boundary = queue.boundary_row_;
        walkRow(
            target, xl, xr,
            [&](std::int32_t x) {
                if (!bounded || boundary[x] == Params::allOnes)
                    writePixel(target + x, fill_);
            },
            [&](std::int32_t x) {
                if constexpr (bounded) {
                    const Block32 selector = loadUnaligned(boundary + x);
                    // No byte with its top bit set: nothing of the block is
                    // selected.
                    if (firstSelectedLane<std::uint8_t>(selector) < 0)
                        return;
                    storeAligned(target + x, blend(loadAligned(target + x), fillBlock_, selector));
                } else {
                    storeAligned(target + x, fillBlock_);
                }
            });
    }

    // Pushes the runs of pixels that pass the test within a .. b of row ny
    // (the current rows), found from row parentRow.
    void scanSegment(Queue& queue, std::int32_t a, std::int32_t b, std::int32_t ny, std::int32_t parentRow) const
    {
        // Each pixel is read once per decision: with several fills at once a
        // second read may see another fill's write, and ending the segment
        // there would lose the runs after it.
        std::int32_t cx = a;
        for (;;) {
            while (cx <= b && !matches(queue, cx))
                ++cx;
            if (cx > b)
                return;
            const std::int32_t start = cx;
            if constexpr (testsBlocks)
                while (cx < b - step_ && matchesBlock(queue, cx))
                    cx += step_;
            while (cx <= b && matches(queue, cx))
                ++cx;
            if (cx > start)
                queue.push(start, cx - 1, ny, parentRow);
        }
    }

    const Params& params_;
    Image& target_;
    const Image* boundary_ = nullptr;
    const Image* source_image_ = nullptr;
    std::ptrdiff_t targetStride_ = target_.strideBytes();
    std::uint8_t* boundaryStart_ = nullptr;
    std::ptrdiff_t boundaryStride_ = 0;
    std::uint8_t* sourceStart_ = nullptr;
    std::ptrdiff_t sourceStride_ = 0;
    std::int32_t right_;
    std::int32_t bottom_;
    std::int32_t step_;
    std::int32_t step_limit_;
    Pixel fill_;
    Pixel region_;
    Pixel source_;
    Block32 fillBlock_;
    Block32 regionBlock_;
    Block32 boundaryBlock_;
};

template <class Pixel>
using PlainFlood = SolidFlood<Pixel, RegionInTarget, EveryPixel>;
template <class Pixel>
using BoundedFlood = SolidFlood<Pixel, RegionInTarget, InMaskImage>;
using IntoFlood = SolidFlood<std::uint32_t, RegionInSource, EveryPixel>;
using BoundedIntoFlood = SolidFlood<std::uint32_t, RegionInSource, InMaskImage>;

// The forms that find the region in the target: the seed's colour there,
// which must differ from the fill value.
template <class Flood, class Image, class Pixel>
SIMD::Rect fillInTarget(Image& target, const SIMD::Point& seed, const Pixel& fillValue, const Image* boundary)
{
    SolidFloodParams<Pixel> params(target, fillValue);
    if (!target.isValid() || !target.containsPoint(seed))
        return SIMD::Rect();
    if (boundary && (!boundary->containsPoint(seed) || *boundary->pixelAtPoint(seed) != params.boundary_value_))
        return SIMD::Rect();
    params.setRegionValue(*target.pixelAtPoint(seed));
    if (params.region_value_ == fillValue)
        return SIMD::Rect();
    Flood flood(params);
    return flood.execute(seed, boundary, nullptr);
}

// The into forms: the seed's colour in the source; the target pixel at the
// seed must not hold the fill value yet.
template <class Flood>
SIMD::Rect fillFromSource(ImageSource32& target, const SIMD::Point& seed, const std::uint32_t& fillValue,
                          const ImageSource32& source, const ImageSource32* boundary)
{
    SolidFloodParams<std::uint32_t> params(target, fillValue);
    if (!target.isValid() || !source.isValid())
        return SIMD::Rect();
    if (boundary && (!boundary->containsPoint(seed) || *boundary->pixelAtPoint(seed) != params.boundary_value_))
        return SIMD::Rect();
    if (!source.containsPoint(seed) || !target.containsPoint(seed) || *target.pixelAtPoint(seed) == fillValue)
        return SIMD::Rect();
    params.source_value_ = *source.pixelAtPoint(seed);
    Flood flood(params);
    return flood.execute(seed, boundary, &source);
}

} // namespace

SIMD::Rect solidFill8(ImageSource8& target, const SIMD::Point& seed, const std::uint8_t& fillValue)
{
    return fillInTarget<PlainFlood<std::uint8_t>>(target, seed, fillValue, static_cast<const ImageSource8*>(nullptr));
}

SIMD::Rect solidFill8Where(ImageSource8& target, const SIMD::Point& seed, const std::uint8_t& fillValue,
                           const ImageSource8& boundary)
{
    if (!boundary.isValid())
        return solidFill8(target, seed, fillValue);
    return fillInTarget<BoundedFlood<std::uint8_t>>(target, seed, fillValue, &boundary);
}

SIMD::Rect solidFill(ImageSource32& target, const SIMD::Point& seed, const std::uint32_t& fillValue)
{
    return fillInTarget<PlainFlood<std::uint32_t>>(target, seed, fillValue, static_cast<const ImageSource32*>(nullptr));
}

SIMD::Rect solidFillWhere(ImageSource32& target, const SIMD::Point& seed, const std::uint32_t& fillValue,
                          const ImageSource32& boundary)
{
    if (!boundary.isValid())
        return solidFill(target, seed, fillValue);
    return fillInTarget<BoundedFlood<std::uint32_t>>(target, seed, fillValue, &boundary);
}

SIMD::Rect solidFillInto(ImageSource32& target, const SIMD::Point& seed, const std::uint32_t& fillValue,
                         const ImageSource32& source)
{
    return fillFromSource<IntoFlood>(target, seed, fillValue, source, nullptr);
}

SIMD::Rect solidFillIntoWhere(ImageSource32& target, const SIMD::Point& seed, const std::uint32_t& fillValue,
                              const ImageSource32& source, const ImageSource32& boundary)
{
    if (!boundary.isValid())
        return solidFillInto(target, seed, fillValue, source);
    return fillFromSource<BoundedIntoFlood>(target, seed, fillValue, source, &boundary);
}

} // namespace SIMD::Raster
