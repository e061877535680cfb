// The image classes of the raster library: one pixel buffer with creation
// that cleans up on failure, copying, cropping, swapping, and a cache of the
// ordered set of the image's distinct pixel values.
//
// Writers of pixels outside these classes set changed() after a write that
// reports a change; the colour cache is made again on the next read.
#pragma once

#include "lib/simd/coordinate/coordinate_i32x4.h"
#include "lib/simd/image/base/image_source.h"
#include "lib/simd/image/base/raster_operation/rect_list.h"

#include <cstdint>
#include <set>
#include <vector>

namespace SIMD::Raster {

template <class T>
class ImageBase {
public:
    explicit ImageBase(const bool& parallel);
    // A view over memory that the caller owns (32-bit images only); the
    // image never frees it.
    ImageBase(std::uint8_t* start, std::uint8_t* end, const std::int32_t& stride, const SIMD::Size& size,
              const bool& parallel) requires(sizeof(T) == 4);
    virtual ~ImageBase();
    ImageBase(const ImageBase&) = delete;
    ImageBase& operator=(const ImageBase&) = delete;

    // Frees the buffer (when owned), clears the changed flag, empties the
    // cache.
    virtual void release();

    // Creates the buffer, empties the cache and sets the changed flag. On
    // any failure the image is released and the exception passes on.
    void create(const SIMD::Size& size);
    // Gives the image a buffer of size for a caller that then writes every
    // pixel: a buffer of that size is kept, any other is released and
    // created anew. A view of caller memory in another size refuses in
    // create ("create: !can_create_") before any pixel changes.
    void createInSize(const SIMD::Size& size);
    // This image (which must be empty) becomes a pixel copy of other; on
    // failure it is released.
    void copyFrom(const ImageBase& other);
    // This image becomes its part inside rect (edges included); a rect not
    // inside the image throws and leaves the image as it was.
    void crop(const SIMD::Rect& rect);
    // Exchanges buffers, changed flags and caches.
    void swap(ImageBase& other);

    // The distinct pixel values (0 excepted), from the cache or collected
    // again when the pixels changed or the cache is empty.
    std::set<std::uint32_t>& colorSet() requires(sizeof(T) == 4);

    // Finds the smallest colour base OR (i AND mask) that occurs nowhere in
    // the image; false, with out unchanged, when every such colour occurs.
    bool MakeTempColor(std::uint32_t& out, const std::uint32_t& mask,
                       const std::uint32_t& base) requires(sizeof(T) == 4);

    ImageSource<T, 1>& source() { return source_; }
    const ImageSource<T, 1>& source() const { return source_; }
    bool& changed() { return changed_; }
    const bool& changed() const { return changed_; }

protected:
    ImageSource<T, 1> source_;
    bool changed_ = false;
    std::set<T> colorSet_;
};

// A list of kind 3 at offset of the valid rectangles of rects, in order.
RectList makeRectListOfRects(const SIMD::Point& offset, const std::vector<SIMD::Rect>& rects);

extern template class ImageBase<unsigned char>;
extern template class ImageBase<unsigned int>;

} // namespace SIMD::Raster
