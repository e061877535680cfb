// The pixel buffer of the raster library: a rectangle of pixels laid out row
// by row in one block of memory, either allocated and owned by the buffer
// (creatable) or owned by someone else (a view). Rows of a creatable buffer
// start 32-byte aligned and are whole 32-byte blocks long, so kernels may
// read and write whole blocks up to the stride.
//
// Byte counts and row offsets are formed in 64 bits; a size whose stride or
// byte count the description cannot state is refused before anything is
// allocated.
#pragma once

#include "lib/simd/coordinate/coordinate_i32x4.h"
#include "lib/simd/coordinate/scan_line.h"
#include "lib/simd/error/raster_assert.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace SIMD::Raster {

// Raw pixel rows in memory: for copying rows into and out of images.
struct RawBuffer {
    RawBuffer(std::uint8_t* posY0, std::int32_t stride, std::int32_t pixByte, std::uint32_t allByte, std::int32_t width,
              std::int32_t height)
        : posY0(posY0), stride(stride), pixByte(pixByte), allByte(allByte), width(width), height(height)
    {
    }

    // (0, 0, width - 1, height - 1).
    SIMD::Rect rect() const { return SIMD::Rect(0, 0, width - 1, height - 1); }

    std::uint8_t* posY0;
    std::int32_t stride;  // negative when row 0 lies at the highest address
    std::int32_t pixByte; // bytes per pixel
    std::uint32_t allByte;
    std::int32_t width;
    std::int32_t height;
};

// The description of one buffer.
template <class T, int N>
struct ImageSourcePrivate {
    explicit ImageSourcePrivate(bool canCreate, bool parallel) : can_create_(canCreate), parallel_(parallel) {}
    virtual ~ImageSourcePrivate();
    ImageSourcePrivate(const ImageSourcePrivate&) = delete;
    ImageSourcePrivate& operator=(const ImageSourcePrivate&) = delete;

    // Frees owned memory and returns to the empty state; a view is left as
    // it is.
    void release();

    bool can_create_;
    // What create allocated; start_ is its first 32-byte boundary.
    void* block_ = nullptr;
    std::uint8_t* start_ = nullptr;
    std::uint8_t* end_ = nullptr;
    SIMD::Rect rect_;
    std::int32_t stride_bytes_ = 0;
    std::int32_t stride_pixels_ = 0;
    std::int32_t stride_xmm_ = 0;
    std::int32_t stride_ymm_ = 0;
    std::int32_t right_ = -1;
    std::int32_t bottom_ = -1;
    bool parallel_;
};

template <class T, int N>
class ImageSource {
public:
    using Pixel = T;

    // A creatable, empty buffer. The parallel request is kept as it is; the
    // parallel rule is applied when memory is created.
    explicit ImageSource(const bool& parallel);

    // A view over [start, end) with rows stride bytes apart (32-bit pixels
    // only). The parallel request is kept as it is.
    ImageSource(std::uint8_t* start, std::uint8_t* end, const std::int32_t& stride, const SIMD::Size& size,
                const bool& parallel) requires std::same_as<T, unsigned int>;

    virtual ~ImageSource();
    ImageSource(const ImageSource&) = delete;
    ImageSource& operator=(const ImageSource&) = delete;

    // Allocates rows for size; throws "create: ..." errors, std::bad_alloc
    // when the memory cannot be had, std::bad_array_new_length (a bad_alloc)
    // when its stride or byte count cannot be described.
    void create(const SIMD::Size& size);
    void release();
    // Exchanges the descriptions (and so the memory) of two buffers of the
    // same kind.
    void swap(ImageSource& other);
    // Copies the overlapping top-left part of src; the rest keeps its values.
    void copyPixelsFrom(const ImageSource& src);
    // Creates this buffer in the size of src and copies src into it.
    void cloneImageSource(const ImageSource& src);
    // Sets every pixel of every row (32-bit pixels).
    void fill(const std::uint32_t& value) requires(sizeof(T) == 4);
    RawBuffer rawBuffer() const;

    bool isValid() const;
    const SIMD::Rect& rect() const { return d_->rect_; }
    SIMD::Size size() const;
    std::int32_t width() const { return d_->right_ + 1; }
    std::int32_t height() const { return d_->bottom_ + 1; }
    const std::int32_t& right() const { return d_->right_; }
    const std::int32_t& bottom() const { return d_->bottom_; }
    std::uint8_t* start() const { return d_->start_; }
    std::ptrdiff_t byteSize() const { return d_->end_ - d_->start_; }
    const std::int32_t& strideBytes() const { return d_->stride_bytes_; }
    const std::int32_t& stridePixels() const { return d_->stride_pixels_; }
    const std::int32_t& strideXmm() const { return d_->stride_xmm_; }
    const std::int32_t& strideYmm() const { return d_->stride_ymm_; }
    bool& parallelFlag() { return d_->parallel_; }
    const bool& parallelFlag() const { return d_->parallel_; }

    // parallel = request AND coreCount > 1 AND at least 129 x 129 pixels;
    // answers the previous flag.
    bool setParallel(const bool& request);
    // The flag is set and the rows are more than 128.
    bool isParallelFor(const SIMD::Rect& r) const;
    bool isParallelForBand(const SIMD::ScanY& band) const;

    bool containsXY(const std::int32_t& x, const std::int32_t& y) const;
    bool containsPoint(const SIMD::Point& p) const;
    bool containsRect(const SIMD::Rect& r) const;
    bool containsBand(const SIMD::ScanY& band) const;
    // All rows of the buffer.
    SIMD::ScanY rowBand() const;

    // Address of row y; y may be one past the last row.
    T* row(const std::int32_t& y) const
    {
        const std::int32_t& bottom_ = d_->bottom_;
        SIMD_ASSERT(0 <= y && y <= bottom_ + 1);
        return reinterpret_cast<T*>(d_->start_ + std::ptrdiff_t(y) * d_->stride_bytes_);
    }

    // Address of pixel (x, y); x may be one past the last column.
    T* pixel(const std::int32_t& x, const std::int32_t& y) const
    {
        SIMD_ASSERT(0 <= x && x <= d_->right_ + 1);
        return row(y) + x;
    }

    // Address of the pixel at p; only the row is tested.
    T* pixelAtPoint(const SIMD::Point& p) const { return row(p.y()) + p.x(); }

    // The rows of r as a half-open range of row addresses.
    std::pair<T*, T*> rowRange(const SIMD::Rect& r) const { return {row(r.top()), row(r.bottom() + 1)}; }

    // From pixel x of row y, width pixels, the end clipped to the stride.
    std::pair<T*, T*> span(const std::int32_t& x, const std::int32_t& y, const std::int32_t& width) const
    {
        T* const begin = row(y);
        const std::int64_t end = std::int64_t(x) + width;
        const std::int64_t last = end < d_->stride_pixels_ ? end : d_->stride_pixels_;
        return {begin + x, begin + last};
    }
    std::pair<T*, T*> spanOfRect(const SIMD::Rect& r) const { return span(r.left(), r.top(), r.width()); }
    std::pair<T*, T*> spanOfRect(const SIMD::ScanLine& line) const
    {
        return span(line.left(), line.row(), line.right() - line.left() + 1);
    }

private:
    ImageSourcePrivate<T, N>* d_;
};

extern template struct ImageSourcePrivate<unsigned char, 1>;
extern template struct ImageSourcePrivate<unsigned int, 1>;
extern template struct ImageSourcePrivate<float, 1>;
extern template class ImageSource<unsigned char, 1>;
extern template class ImageSource<unsigned int, 1>;
extern template class ImageSource<float, 1>;

// The two pixel buffers the raster operations take.
using ImageSource8 = ImageSource<unsigned char, 1>;
using ImageSource32 = ImageSource<unsigned int, 1>;

} // namespace SIMD::Raster
