// A pixel joins the region when it is 4-connected to the seed through pixels that pass the form's test.
//
// The exact-colour scan-line flood fill in six forms: 8-bit or 32-bit
// targets, the region found in the target (the seed's colour) or in a source
// image (the seed's source colour, bounded by target pixels that already hold
// the fill value), with or without a boundary image that admits a pixel only
// where it is all ones. Each entry writes the fill value into the region and
// answers the bounding Rect, right and bottom inclusive, of the runs it
// wrote; the empty Rect, with nothing written, when the seed is refused (it
// lies outside an image, its boundary pixel is not all ones, its colour is
// the fill value, or in the into forms its target pixel already holds it) or
// when the images' Rects differ. A boundary image without a buffer is no
// boundary. Nothing is thrown but std::bad_alloc.
//
// On a large target with several workers one fill runs from each of several
// seeds along the vertical run through the seed, at the same time on the
// same pixels; the pixels and the Rect are those of one fill.
#pragma once

#include "lib/simd/coordinate/coordinate_i32x4.h"
#include "lib/simd/coordinate/register_types.h"
#include "lib/simd/image/base/image_source.h"
#include "lib/simd/image/base/raster_operation/fill/fill.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>

namespace SIMD::Raster {

namespace Private {

// One pending span: columns left .. right of row y, found while scanning
// from row parent_y (the seed span carries its own row), with the rows of
// the images its form reads. Records are written before they are read, so
// the queue leaves new room unset.
template <class Target, class Boundary, class Source>
struct SolidFloodScan {
    Target* target_row;
    const Boundary* boundary_row;
    const Source* source_row;
    std::int32_t left;
    std::int32_t right;
    std::int32_t y;
    std::int32_t parent_y;
};

// The span queue of one fill: first in, first out, in a ring that starts
// with room for max(requested, 1000) spans and doubles, keeping the order,
// whenever a push finds it full, so no pending span is ever lost. The
// current rows are copied into every span pushed and restored by every pop.
template <class Target, class Boundary, class Source>
struct SolidFloodScanStack {
    using Scan = SolidFloodScan<Target, Boundary, Source>;
    static constexpr std::int32_t leastCapacity = 1000;

    explicit SolidFloodScanStack(std::int32_t requested)
        : capacity_(requested > leastCapacity ? requested : leastCapacity),
          scans_(std::make_unique_for_overwrite<Scan[]>(std::size_t(capacity_)))
    {
    }
    virtual ~SolidFloodScanStack() = default;
    SolidFloodScanStack(const SolidFloodScanStack&) = delete;
    SolidFloodScanStack& operator=(const SolidFloodScanStack&) = delete;

    void push(std::int32_t left, std::int32_t right, std::int32_t y, std::int32_t parentY)
    {
        std::int32_t next = tail_ + 1 == capacity_ ? 0 : tail_ + 1;
        if (next == head_) {
            grow();
            next = tail_ + 1;
        }
        scans_[std::size_t(tail_)] = Scan{target_row_, boundary_row_, source_row_, left, right, y, parentY};
        tail_ = next;
    }

    // False when nothing is pending.
    bool pop(std::int32_t& left, std::int32_t& right, std::int32_t& y, std::int32_t& parentY)
    {
        if (head_ == tail_)
            return false;
        const Scan& scan = scans_[std::size_t(head_)];
        target_row_ = scan.target_row;
        boundary_row_ = scan.boundary_row;
        source_row_ = scan.source_row;
        left = scan.left;
        right = scan.right;
        y = scan.y;
        parentY = scan.parent_y;
        head_ = head_ + 1 == capacity_ ? 0 : head_ + 1;
        return true;
    }

    std::int32_t capacity() const { return capacity_; }
    // The spans pending.
    std::int32_t size() const { return tail_ >= head_ ? tail_ - head_ : capacity_ - head_ + tail_; }

    Target* target_row_ = nullptr;
    const Boundary* boundary_row_ = nullptr;
    const Source* source_row_ = nullptr;

private:
    // Twice the room, the pending spans moved to its front oldest first.
    // A capacity that cannot double any more is an allocation that cannot
    // be had.
    void grow()
    {
        if (capacity_ > std::numeric_limits<std::int32_t>::max() / 2)
            throw std::bad_alloc();
        const std::int32_t larger = capacity_ * 2;
        auto moved = std::make_unique_for_overwrite<Scan[]>(std::size_t(larger));
        const std::int32_t pending = size();
        for (std::int32_t i = 0, at = head_; i < pending; ++i, at = at + 1 == capacity_ ? 0 : at + 1)
            moved[std::size_t(i)] = scans_[std::size_t(at)];
        scans_ = std::move(moved);
        capacity_ = larger;
        head_ = 0;
        tail_ = pending;
    }

    std::int32_t capacity_;
    std::unique_ptr<Scan[]> scans_;
    std::int32_t head_ = 0;
    std::int32_t tail_ = 0;
};

} // namespace Private

// The values of one fill. operation_ is the fill operation bound to the
// target with the fill value and the channel mask all ones: it holds the
// value and the 32-byte broadcast that the runs are written with.
template <class Pixel>
struct SolidFloodParams {
    using Image = ImageSource<Pixel, 1>;
    static constexpr Pixel allOnes = std::numeric_limits<Pixel>::max();

    SolidFloodParams(Image& target, const Pixel& fillValue);
    SolidFloodParams(const SolidFloodParams&) = delete;
    SolidFloodParams& operator=(const SolidFloodParams&) = delete;

    // Sets region_value_ and its broadcast.
    void setRegionValue(Pixel value);

    Image& target_;
    Pixel fill_value_;
    PixelOperationRecord<Pixel> operation_;
    Pixel boundary_value_ = allOnes;
    Pixel region_value_ = 0;
    std::uint32_t source_value_ = 0;
    SIMD::TypeYmmI region_vector_;
    SIMD::TypeYmmI boundary_vector_;
};

extern template struct SolidFloodParams<std::uint8_t>;
extern template struct SolidFloodParams<std::uint32_t>;

SIMD::Rect solidFill8(ImageSource8& target, const SIMD::Point& seed, const std::uint8_t& fillValue);
SIMD::Rect solidFill8Where(ImageSource8& target, const SIMD::Point& seed, const std::uint8_t& fillValue,
                           const ImageSource8& boundary);
SIMD::Rect solidFill(ImageSource32& target, const SIMD::Point& seed, const std::uint32_t& fillValue);
SIMD::Rect solidFillWhere(ImageSource32& target, const SIMD::Point& seed, const std::uint32_t& fillValue,
                          const ImageSource32& boundary);
// The region is the seed's colour in source; target is written.
SIMD::Rect solidFillInto(ImageSource32& target, const SIMD::Point& seed, const std::uint32_t& fillValue,
                         const ImageSource32& source);
SIMD::Rect solidFillIntoWhere(ImageSource32& target, const SIMD::Point& seed, const std::uint32_t& fillValue,
                              const ImageSource32& source, const ImageSource32& boundary);

} // namespace SIMD::Raster
