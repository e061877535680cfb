/*
 * Manages the memory and geometry of a pixel buffer through one heap-allocated description per
 * buffer. A creatable buffer starts empty, gets its block in create, and can be created again only
 * after release; a view is described once by its constructor and never frees the pixels. Copying,
 * filling and wrapping happen on top of that description, and copying and filling first ask
 * isValid whether it is consistent. The parallel flag lives in the same description and is
 * narrowed by size and core count in setParallel, then by row count for each operation.
 */
#include "lib/simd/image/base/image_source.h"

#include "lib/simd/coordinate/open_mp.h"
#include "lib/simd/error/raster_error.h"
#include "lib/simd/image/base/raw_rows.h"

#include <cstdlib>
#include <limits>
#include <new>

namespace SIMD::Raster {

namespace {

constexpr std::int64_t rowAlignment = 32;

} // namespace

template <class T, int N>
ImageSourcePrivate<T, N>::~ImageSourcePrivate()
{
    release();
}

template <class T, int N>
void ImageSourcePrivate<T, N>::release()
{
    // A view returns here, so neither release nor the destructor frees memory it does not own.
    if (!can_create_)
        return;
    // Frees block_, not start_, which may lie up to 31 bytes inside it. Both are nulled
    // afterwards, so a second release frees nothing and create accepts the buffer again. The
    // parallel flag is kept.
    std::free(block_);
    block_ = nullptr;
    start_ = nullptr;
    end_ = nullptr;
    stride_bytes_ = stride_pixels_ = stride_xmm_ = stride_ymm_ = 0;
    // With -1 here, width() and height() answer 0.
    right_ = bottom_ = -1;
    rect_ = SIMD::Rect();
}

template <class T, int N>
ImageSource<T, N>::ImageSource(const bool& parallel) : d_(new ImageSourcePrivate<T, N>(true, parallel))
{
}

template <class T, int N>
ImageSource<T, N>::ImageSource(std::uint8_t* start, std::uint8_t* end, const std::int32_t& stride,
                               const SIMD::Size& size, const bool& parallel) requires std::same_as<T, unsigned int>
    : d_(new ImageSourcePrivate<T, N>(false, parallel))
{
    // Nothing is checked or allocated: block_ stays null, and a bad stride or size shows up only
    // when isValid is asked.
    d_->start_ = start;
    d_->end_ = end;
    d_->stride_bytes_ = stride;
    d_->stride_pixels_ = stride / 4;
    d_->stride_xmm_ = stride / 16;
    d_->stride_ymm_ = stride / 32;
    d_->right_ = size.width() - 1;
    d_->bottom_ = size.height() - 1;
    d_->rect_ = SIMD::Rect(0, 0, d_->right_, d_->bottom_);
}

template <class T, int N>
ImageSource<T, N>::~ImageSource()
{
    delete d_;
}

template <class T, int N>
void ImageSource<T, N>::create(const SIMD::Size& size)
{
    if (!d_->can_create_)
        throwRasterError("ImageSource", 203, "create: !can_create_");
    // A buffer that already holds memory must be released first; overwriting its pointers would
    // leak the block.
    if (d_->start_)
        throwRasterError("ImageSource", 206, "create: start_");
    if (size.isEmpty())
        throwRasterError("ImageSource", 209, "create: size.isEmpty()");

    const std::int64_t width = size.width();
    const std::int64_t height = size.height();
    // Rounds the row up to whole 32-byte blocks. With 4-byte pixels and width 10, 40 bytes become
    // 2 blocks: a stride of 64 bytes, 16 pixels, 4 xmm or 2 ymm steps.
    const std::int64_t blocks = (width * std::int64_t(sizeof(T)) + rowAlignment - 1) / rowAlignment;
    const std::int64_t strideBytes = blocks * rowAlignment;
    const std::int64_t byteCount = strideBytes * height;
    // The stride is held in 32 bits and the byte count in RawBuffer::allByte
    // in unsigned 32 bits: a buffer they cannot state is never made. The
    // refusal is an allocation failure to callers, told apart from memory
    // running out by its own type.
    if (strideBytes > std::numeric_limits<std::int32_t>::max() ||
        byteCount > std::int64_t(std::numeric_limits<std::uint32_t>::max()))
        throw std::bad_array_new_length();
    // Plain malloc, aligned here: glibc (before 2.38) seldom reuses a freed
    // aligned_alloc block for the next aligned request of the same size, so
    // a run of same-sized images (a cut's thumbnails) kept every freed
    // buffer as heap until the run ended. A malloc block of one size is
    // reused.
    void* block = std::malloc(std::size_t(byteCount + rowAlignment));
    // The description is still untouched here, so a failed create leaves the buffer empty and
    // usable.
    if (!block)
        throw std::bad_alloc();
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    // Rounds up to the next multiple of 32: address 0x1010 becomes 0x1020, skipping 16 bytes. At
    // most 31 are skipped, which the extra 32 requested bytes cover.
    const auto aligned = (address + std::uintptr_t(rowAlignment) - 1) & ~std::uintptr_t(rowAlignment - 1);

    d_->block_ = block;
    d_->start_ = static_cast<std::uint8_t*>(block) + (aligned - address);
    d_->end_ = d_->start_ + byteCount;
    d_->rect_ = SIMD::Rect(0, 0, std::int32_t(width - 1), std::int32_t(height - 1));
    d_->stride_bytes_ = std::int32_t(strideBytes);
    d_->stride_pixels_ = std::int32_t(strideBytes / std::int64_t(sizeof(T)));
    d_->stride_xmm_ = std::int32_t(strideBytes / 16);
    d_->stride_ymm_ = std::int32_t(strideBytes / 32);
    d_->right_ = std::int32_t(width - 1);
    d_->bottom_ = std::int32_t(height - 1);
    // Must come after right_ and bottom_ are set, because setParallel reads them. The result
    // replaces the original request: once a small image has cleared the flag, a later larger
    // create stays serial unless setParallel(true) is called.
    setParallel(d_->parallel_);
}

template <class T, int N>
void ImageSource<T, N>::release()
{
    d_->release();
}

template <class T, int N>
void ImageSource<T, N>::swap(ImageSource& other)
{
    ImageSourcePrivate<T, N>* const pObj = other.d_;
    if (pObj == nullptr)
        throwRasterError("ImageSource", 256, "swap: pObj == nullptr");
    // can_create_ itself is not exchanged, and it decides whether release frees. Mixing an owner
    // with a view would leave one block unfreed.
    if (d_->can_create_ != pObj->can_create_)
        throwRasterError("ImageSource", 259, "swap: can_create_ != pObj->can_create_");
    std::swap(d_->block_, pObj->block_);
    std::swap(d_->start_, pObj->start_);
    std::swap(d_->end_, pObj->end_);
    std::swap(d_->rect_, pObj->rect_);
    std::swap(d_->stride_bytes_, pObj->stride_bytes_);
    std::swap(d_->stride_pixels_, pObj->stride_pixels_);
    std::swap(d_->stride_xmm_, pObj->stride_xmm_);
    std::swap(d_->stride_ymm_, pObj->stride_ymm_);
    std::swap(d_->right_, pObj->right_);
    std::swap(d_->bottom_, pObj->bottom_);
    std::swap(d_->parallel_, pObj->parallel_);
}

template <class T, int N>
void ImageSource<T, N>::copyPixelsFrom(const ImageSource& src)
{
    if (!isValid())
        throwRasterError("ImageSource", 825, "isNull");
    if (!src.isValid())
        throwRasterError("ImageSource", 828, "src.isNull");
    // Takes the smaller extent on each axis: a 100 x 50 source copied into an 80 x 60 buffer moves
    // 80 pixels of 50 rows. Each side steps by its own stride, so the strides may differ.
    const std::int32_t rows = height() < src.height() ? height() : src.height();
    const std::int32_t pixels = width() < src.width() ? width() : src.width();
    const std::int32_t rowBytes = pixels * std::int32_t(sizeof(T));
    RawRows::copyRowsKeepingRest(d_->start_, d_->stride_bytes_, src.d_->start_, src.d_->stride_bytes_, rowBytes, rows,
                                 d_->parallel_);
}

template <class T, int N>
void ImageSource<T, N>::cloneImageSource(const ImageSource& src)
{
    // Throws if this buffer is a view, already holds memory, or src is empty, before any pixel is
    // copied.
    create(src.size());
    copyPixelsFrom(src);
}

template <class T, int N>
void ImageSource<T, N>::fill(const std::uint32_t& value) requires(sizeof(T) == 4)
{
    if (!isValid())
        throwRasterError("ImageSource", 863, "isNull");
    fillRawRows32(d_->start_, d_->stride_bytes_, width(), height(), value, d_->parallel_);
}

template <class T, int N>
RawBuffer ImageSource<T, N>::rawBuffer() const
{
    // The byte count includes row padding. For a created buffer the narrowing loses nothing, as
    // create refuses larger counts.
    return RawBuffer(d_->start_, d_->stride_bytes_, std::int32_t(sizeof(T) == 1 ? 1 : 4),
                     static_cast<std::uint32_t>(byteSize()), width(), height());
}

template <class T, int N>
bool ImageSource<T, N>::isValid() const
{
    const ImageSourcePrivate<T, N>& d = *d_;
    // Also rejects an empty or reversed range, so the division below works on a positive length.
    if (!d.start_ || !d.end_ || !(d.start_ < d.end_))
        return false;
    if (!d.rect_.isValid() || d.stride_bytes_ == 0)
        return false;
    // A row must hold its pixels, on pixel boundaries: a view over a stride
    // narrower than its width would have operations write past its block.
    if (d.stride_bytes_ % std::int64_t(sizeof(T)) != 0 ||
        std::int64_t(d.stride_bytes_) < (std::int64_t(d.right_) + 1) * std::int64_t(sizeof(T)))
        return false;
    // The block holds bottom_ + 1 whole rows and less than one row more.
    return std::int64_t(d.bottom_) == (d.end_ - d.start_) / std::int64_t(d.stride_bytes_) - 1;
}

template <class T, int N>
SIMD::Size ImageSource<T, N>::size() const
{
    const SIMD::Rect& r = d_->rect_;
    return SIMD::Size(r.right() - r.left() + 1, r.bottom() - r.top() + 1);
}

template <class T, int N>
bool ImageSource<T, N>::setParallel(const bool& request)
{
    const bool previous = d_->parallel_;
    // Index 128 is the 129th column or row, so a 128 x 128 image stays serial. An empty buffer,
    // with both at -1, always clears the flag.
    d_->parallel_ = request && coreCount().load() > 1 && d_->right_ >= 128 && d_->bottom_ >= 128;
    return previous;
}

template <class T, int N>
bool ImageSource<T, N>::isParallelFor(const SIMD::Rect& r) const
{
    // Rows are inclusive: 0 to 128 is 129 rows and qualifies, 0 to 127 does not. Widening first
    // keeps the subtraction from overflowing.
    return d_->parallel_ && std::int64_t(r.bottom()) - r.top() + 1 > 128;
}

template <class T, int N>
bool ImageSource<T, N>::containsXY(const std::int32_t& x, const std::int32_t& y) const
{
    return d_->rect_.contains(SIMD::Point(x, y), false);
}

template <class T, int N>
bool ImageSource<T, N>::containsPoint(const SIMD::Point& p) const
{
    return d_->rect_.contains(p, false);
}

template <class T, int N>
bool ImageSource<T, N>::containsRect(const SIMD::Rect& r) const
{
    return d_->rect_.contains(r, false);
}

template <class T, int N>
bool ImageSource<T, N>::isParallelForBand(const SIMD::ScanY& band) const
{
    return d_->parallel_ && std::int64_t(band.bottom()) - band.top() + 1 > 128;
}

template <class T, int N>
bool ImageSource<T, N>::containsBand(const SIMD::ScanY& band) const
{
    return d_->rect_.containsY(band, false);
}

template <class T, int N>
SIMD::ScanY ImageSource<T, N>::rowBand() const
{
    return SIMD::ScanY(d_->rect_);
}

// The header declares these same instantiations extern, so another pixel type needs a line in both
// places. Members whose requires clause fails, such as fill for unsigned char, are left out.
template struct ImageSourcePrivate<unsigned char, 1>;
template struct ImageSourcePrivate<unsigned int, 1>;
template struct ImageSourcePrivate<float, 1>;
template class ImageSource<unsigned char, 1>;
template class ImageSource<unsigned int, 1>;
template class ImageSource<float, 1>;

} // namespace SIMD::Raster
