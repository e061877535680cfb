// The image classes: creation with clean-up, copy, crop, swap, release and
// the colour cache.
#include "lib/simd/image/class/image_base.h"

#include "lib/simd/error/raster_error.h"
#include "lib/simd/image/base/raster_operation/colors/collect_colors.h"
#include "lib/simd/image/base/raster_operation/copy/offset_copy.h"
#include "lib/simd/image/class/image8.h"

namespace SIMD::Raster {

namespace {

// The offset copy of whole pixels for either pixel type.
bool copyWholeAt(ImageSource<unsigned char, 1>& dst, const RectList& rects, const ImageSource<unsigned char, 1>& src,
                 const SIMD::Point& offset)
{
    return copyAt8(dst, 0, rects, src, offset);
}

bool copyWholeAt(ImageSource<unsigned int, 1>& dst, const RectList& rects, const ImageSource<unsigned int, 1>& src,
                 const SIMD::Point& offset)
{
    return copyAt(dst, 0, rects, src, offset);
}

// True when some pixel of the image holds 0, the one value the colour set
// never holds.
bool holdsZero(const ImageSource<unsigned int, 1>& image)
{
    if (!image.isValid())
        return false;
    for (std::int32_t y = 0; y <= image.bottom(); ++y) {
        const unsigned int* row = image.row(y);
        for (std::int32_t x = 0; x <= image.right(); ++x)
            if (row[x] == 0)
                return true;
    }
    return false;
}

} // namespace

template <class T>
ImageBase<T>::ImageBase(const bool& parallel) : source_(parallel)
{
}

template <class T>
ImageBase<T>::ImageBase(std::uint8_t* start, std::uint8_t* end, const std::int32_t& stride, const SIMD::Size& size,
                        const bool& parallel) requires(sizeof(T) == 4)
    : source_(start, end, stride, size, parallel)
{
}

template <class T>
ImageBase<T>::~ImageBase() = default;

template <class T>
void ImageBase<T>::release()
{
    source_.release();
    changed_ = false;
    colorSet_.clear();
}

template <class T>
void ImageBase<T>::create(const SIMD::Size& size)
{
    try {
        source_.create(size);
        colorSet_.clear();
        changed_ = true;
    } catch (...) {
        release();
        throw;
    }
}

template <class T>
void ImageBase<T>::createInSize(const SIMD::Size& size)
{
    if (source_.isValid() && source_.width() == size.width() && source_.height() == size.height())
        return;
    // A view stays valid through release, so create must be asked even then.
    if (source_.isValid())
        release();
    create(size);
}

template <class T>
void ImageBase<T>::copyFrom(const ImageBase& other)
{
    try {
        create(other.source_.size());
        const RectList whole(source_.rect());
        if (copyWholeAt(source_, whole, other.source_, SIMD::Point(0, 0)))
            changed_ = true;
    } catch (...) {
        release();
        throw;
    }
}

template <class T>
void ImageBase<T>::crop(const SIMD::Rect& rect)
{
    if (!source_.containsRect(rect))
        throwRasterError("ImageBase", 129, "!isValid(rect)");
    ImageBase<T> part(true);
    part.create(SIMD::Size(rect.right() - rect.left() + 1, rect.bottom() - rect.top() + 1));
    const RectList whole(SIMD::Rect(0, 0, rect.right(), rect.bottom()));
    if (copyWholeAt(part.source_, whole, source_, SIMD::Point(rect.left(), rect.top())))
        part.changed_ = true;
    // Exchanging first leaves this image as it was when the exchange is
    // refused (a view); the old pixels go with part.
    source_.swap(part.source_);
    part.source_.release();
    changed_ = part.changed_;
    colorSet_ = part.colorSet_;
}

template <class T>
void ImageBase<T>::swap(ImageBase& other)
{
    source_.swap(other.source_);
    std::swap(changed_, other.changed_);
    colorSet_.swap(other.colorSet_);
}

template <class T>
std::set<std::uint32_t>& ImageBase<T>::colorSet() requires(sizeof(T) == 4)
{
    if (!source_.isValid())
        return colorSet_;
    if (changed_) {
        colorSet_.clear();
        changed_ = false;
    }
    if (colorSet_.empty()) {
        const ImageSource<unsigned int, 1> noMask(true);
        collectColorsInMask(colorSet_, source_, RectList(source_.rect()), noMask);
    }
    return colorSet_;
}

template <class T>
bool ImageBase<T>::MakeTempColor(std::uint32_t& out, const std::uint32_t& mask,
                                 const std::uint32_t& base) requires(sizeof(T) == 4)
{
    const std::set<std::uint32_t>& used = colorSet();
    // The distinct candidates base OR (i AND mask) are base OR s for the
    // subsets s of the mask bits outside base; in ascending s they come in
    // ascending order, the order in which i first reaches them. So at most
    // used.size() + 1 candidates are looked at, and a narrow mask ends after
    // its few candidates.
    const std::uint32_t free = mask & ~base;
    std::uint32_t s = 0;
    while (true) {
        const std::uint32_t candidate = base | s;
        const bool present = candidate == 0 ? holdsZero(source_) : used.count(candidate) != 0;
        if (!present) {
            out = candidate;
            return true;
        }
        if (s == free)
            return false;
        s = ((s | ~free) + 1) & free;
    }
}

RectList makeRectListOfRects(const SIMD::Point& offset, const std::vector<SIMD::Rect>& rects)
{
    return RectList(offset, rects);
}

template class ImageBase<unsigned char>;
template class ImageBase<unsigned int>;

Image8::~Image8() = default;

} // namespace SIMD::Raster
