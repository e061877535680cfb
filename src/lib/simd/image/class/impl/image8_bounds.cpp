// The drawn-pixel bounds of Image8 (the pixels other than 255), the
// neighbourhood operations on them, and the whole-image pixel helpers.
// Points address pixels as start + x + y x stride, in 64 bits.
#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/image_argb32.h"

#include <algorithm>

namespace SIMD::Raster {

namespace {

// Points live in lanes 0 (x) and 1 (y); the other two lanes stay 0.
void setXY(TypeXmmI& v, std::int32_t x, std::int32_t y) { v = TypeXmmI(x, y, 0, 0); }

// Strides may still differ between images of equal size, so callers step through each image by its
// own row(y).
bool sameSize(const ImageSource8& a, const ImageSource8& b)
{
    return a.width() == b.width() && a.height() == b.height();
}

// visit(x, y, pixel) over every pixel, rows top to bottom.
template <class Visit>
void forEachPixel(const ImageSource8& image, Visit&& visit)
{
    // The visitor gets a reference into the pixel memory, so it can write even though the image is
    // passed as const.
    for (std::int32_t y = 0; y < image.height(); ++y) {
        std::uint8_t* row = image.row(y);
        for (std::int32_t x = 0; x < image.width(); ++x)
            visit(x, y, row[x]);
    }
}

// Whether the n bytes at p are all white; one AND over the run, which the
// compiler vectorises.
bool allWhite(const std::uint8_t* p, std::int32_t n)
{
    std::uint8_t all = 255;
    for (std::int32_t i = 0; i < n; ++i)
        all &= p[i];
    return all == 255;
}

// The first and last non-white column of a row, found a block of 64 at a
// time from each end; first > last for an all-white row.
void drawnColumns(const std::uint8_t* row, std::int32_t width, std::int32_t& first, std::int32_t& last)
{
    // With width 100 and one drawn pixel at column 70, first jumps to 64 and then steps to 70,
    // while last steps from 99 down to 70.
    constexpr std::int32_t block = 64;
    first = 0;
    while (first + block <= width && allWhite(row + first, block))
        first += block;
    while (first < width && row[first] == 255)
        ++first;
    last = width - 1;
    if (first > last)
        return;
    // Only blocks wholly to the right of first are skipped. The pixel at first is not white, so
    // the byte loop below stops there at the latest and needs no range check.
    while (last + 1 - block > first && allWhite(row + last + 1 - block, block))
        last -= block;
    while (row[last] == 255)
        --last;
}

} // namespace

// Makes the bounds cover the whole image. First and last are inclusive corners, before and after
// lie one step outside: a 10 x 6 image gets last (9, 5) and after (10, 6).
void Image8::resetBounds()
{
    const std::int32_t w = source_.width(), h = source_.height();
    boundsLeft_ = boundsTop_ = 0;
    boundsRight_ = w - 1;
    boundsBottom_ = h - 1;
    boundsWidth_ = w;
    boundsHeight_ = h;
    setXY(imageBefore_, -1, -1);
    boundsBefore_ = imageBefore_;
    setXY(imageAfter_, w, h);
    boundsAfter_ = imageAfter_;
    setXY(imageFirst_, 0, 0);
    boundsFirst_ = imageFirst_;
    setXY(imageLast_, w - 1, h - 1);
    boundsLast_ = imageLast_;
    setXY(addressStep_, 1, source_.stridePixels());
    boundsValid_ = true;
}

void Image8::computeBounds()
{
    // Run first, because it sets the image corners that the scan starts from, the address step and
    // the valid flag.
    resetBounds();
    // Starting the minimum past the image and the maximum before it leaves
    // an all-white image with bounds that contain no point and clip every
    // square away.
    std::int32_t left = imageAfter_[0], top = imageAfter_[1], right = imageBefore_[0], bottom = imageBefore_[1];
    for (std::int32_t y = 0; y < source_.height(); ++y) {
        std::int32_t first = 0, last = -1;
        drawnColumns(source_.row(y), source_.width(), first, last);
        if (first > last)
            continue;
        left = std::min(left, first), right = std::max(right, last);
        // Rows come in ascending order, so the latest drawn row is the bottom without a
        // comparison.
        top = std::min(top, y), bottom = y;
    }
    boundsLeft_ = left, boundsTop_ = top, boundsRight_ = right, boundsBottom_ = bottom;
    // In an all-white image 10 pixels wide, left is 10 and right is -1, so the width becomes -10;
    // it is a real size only when a pixel is drawn.
    boundsWidth_ = right - left + 1;
    boundsHeight_ = bottom - top + 1;
    setXY(boundsFirst_, left, top);
    setXY(boundsLast_, right, bottom);
    setXY(boundsBefore_, left - 1, top - 1);
    setXY(boundsAfter_, right + 1, bottom + 1);
}

// Copies the bounds instead of scanning when other has valid ones and an equal rectangle. The
// pixels are not compared, so the caller must know that both images have the same drawn area.
void Image8::takeBoundsFrom(const Image8& other)
{
    if (!other.boundsValid_ || !(other.source_.rect() == source_.rect())) {
        computeBounds();
        return;
    }
    boundsLeft_ = other.boundsLeft_, boundsTop_ = other.boundsTop_;
    boundsRight_ = other.boundsRight_, boundsBottom_ = other.boundsBottom_;
    boundsWidth_ = other.boundsWidth_, boundsHeight_ = other.boundsHeight_;
    imageBefore_ = other.imageBefore_, imageAfter_ = other.imageAfter_;
    boundsBefore_ = other.boundsBefore_, boundsAfter_ = other.boundsAfter_;
    imageFirst_ = other.imageFirst_, imageLast_ = other.imageLast_;
    boundsFirst_ = other.boundsFirst_, boundsLast_ = other.boundsLast_;
    // Taken from this image's own buffer, since the strides of the two may differ.
    setXY(addressStep_, 1, source_.stridePixels());
    boundsValid_ = true;
}

std::uint8_t* Image8::pixelAt(const SIMD::Point& point) const
{
    // Widened before the multiplication so that a large y x stride cannot overflow 32 bits. The
    // point is not checked against the image.
    return source_.start() + std::int64_t(point.x()) + std::int64_t(point.y()) * source_.stridePixels();
}

bool Image8::boundsContain(const SIMD::Point& point) const
{
    // Compares strictly against the corners just outside the bounds, so points on the edge count
    // as inside.
    return boundsBefore_[0] < point.x() && point.x() < boundsAfter_[0] && boundsBefore_[1] < point.y() &&
           point.y() < boundsAfter_[1];
}

bool Image8::imageContains(const SIMD::Point& point) const
{
    return imageBefore_[0] < point.x() && point.x() < imageAfter_[0] && imageBefore_[1] < point.y() &&
           point.y() < imageAfter_[1];
}

// The smallest value in the square from low to high, both inclusive. Clipping to the drawn bounds
// loses nothing while they are current, as the pixels outside them are 255; a square that misses
// them gives 255.
std::uint8_t Image8::minimumIn(const SIMD::Point& low, const SIMD::Point& high) const
{
    if (!source_.isValid())
        return 255;
    const std::int32_t left = std::max(low.x(), boundsFirst_[0]), top = std::max(low.y(), boundsFirst_[1]);
    const std::int32_t right = std::min(high.x(), boundsLast_[0]), bottom = std::min(high.y(), boundsLast_[1]);
    std::uint8_t result = 255;
    for (std::int32_t y = top; y <= bottom; ++y) {
        const std::uint8_t* row = pixelAt(SIMD::Point(0, y));
        for (std::int32_t x = left; x <= right; ++x)
            result = std::min(result, row[x]);
    }
    return result;
}

void Image8::stretchAboveMinimum(std::uint8_t* pixel, const std::uint8_t& minimum)
{
    // The callers pass m < 255 and m <= the pixel; 255 would divide by 0.
    if (minimum == 255)
        return;
    // q is the stretch factor with 8 fraction bits. Minimum 55 gives 65280 / 200 = 326, so pixel
    // 155 becomes (100 x 326) >> 8 = 127. Both steps truncate, so pixel 255 ends at 254 here.
    const std::int32_t q = 65280 / (255 - std::int32_t(minimum));
    const std::int32_t v = ((std::int32_t(*pixel) - std::int32_t(minimum)) * q) >> 8;
    *pixel = std::uint8_t(v & 0xFF);
}

void Image8::maskAroundBlack(const std::int32_t& radius)
{
    if (!source_.isValid())
        return;
    forEachPixel(source_, [&](std::int32_t x, std::int32_t y, std::uint8_t& p) {
        if (p != 0)
            return;
        // In 64 bits x + r cannot overflow for a huge radius, and clamping to the bounds comes
        // before the narrowing. A negative radius gives an empty square.
        const std::int64_t r = radius;
        const std::int32_t left = std::int32_t(std::max<std::int64_t>(x - r, boundsFirst_[0]));
        const std::int32_t top = std::int32_t(std::max<std::int64_t>(y - r, boundsFirst_[1]));
        const std::int32_t right = std::int32_t(std::min<std::int64_t>(x + r, boundsLast_[0]));
        const std::int32_t bottom = std::int32_t(std::min<std::int64_t>(y + r, boundsLast_[1]));
        for (std::int32_t yy = top; yy <= bottom; ++yy) {
            std::uint8_t* row = pixelAt(SIMD::Point(0, yy));
            for (std::int32_t xx = left; xx <= right; ++xx)
                row[xx] &= 0x0F;
        }
    });
    changed_ = true;
}

void Image8::uniteWhite(Image8& other)
{
    // other may be larger; only the area of this image is visited in it.
    if (!source_.isValid() || other.source_.width() < source_.width() || other.source_.height() < source_.height())
        return;
    // White in either image becomes white in both. Elsewhere this image keeps its value and other
    // drops to 0: 40 here and 90 there become 40 and 0.
    forEachPixel(source_, [&](std::int32_t x, std::int32_t y, std::uint8_t& p) {
        std::uint8_t& o = *other.pixelAt(SIMD::Point(x, y));
        if (o == 255)
            p = 255;
        else
            o = p == 255 ? 255 : 0;
    });
    // Like the other pixel helpers here, this leaves the stored bounds alone, so a caller that
    // needs bounds for the new pixels runs computeBounds again.
    changed_ = true;
    other.changed_ = true;
}

void Image8::copyOverlap(const Image8& other)
{
    if (!source_.isValid() || !other.source_.isValid())
        return;
    // Only the common top-left area is copied, row by row because the strides may differ; pixels
    // beyond it stay.
    const std::int32_t w = std::min(source_.width(), other.source_.width());
    const std::int32_t h = std::min(source_.height(), other.source_.height());
    for (std::int32_t y = 0; y < h; ++y)
        std::copy_n(other.source_.row(y), w, source_.row(y));
    changed_ = true;
}

void Image8::replaceValue(const std::uint8_t& newValue, const std::uint8_t& oldValue)
{
    forEachPixel(source_, [&](std::int32_t, std::int32_t, std::uint8_t& p) {
        if (p == oldValue)
            p = newValue;
    });
    changed_ = true;
}

void Image8::fillValue(const std::uint8_t& value)
{
    forEachPixel(source_, [&](std::int32_t, std::int32_t, std::uint8_t& p) { p = value; });
    changed_ = true;
}

// Keeps a pixel only where other holds value at the same place. On a size mismatch it returns
// false with the pixels and the changed flag untouched.
bool Image8::clearWhereOtherDiffers(const std::uint8_t& value, const Image8& other)
{
    if (!sameSize(source_, other.source_))
        return false;
    forEachPixel(source_, [&](std::int32_t x, std::int32_t y, std::uint8_t& p) {
        if (other.source_.row(y)[x] != value)
            p = 0;
    });
    changed_ = true;
    return true;
}

bool Image8::maxWith(const Image8& other)
{
    if (!sameSize(source_, other.source_))
        return false;
    forEachPixel(source_,
                 [&](std::int32_t x, std::int32_t y, std::uint8_t& p) { p = std::max(p, other.source_.row(y)[x]); });
    changed_ = true;
    return true;
}

// Pixels equal to value act as holes that are filled from other; the rest stay.
bool Image8::replaceValueFrom(const std::uint8_t& value, const Image8& other)
{
    if (!sameSize(source_, other.source_))
        return false;
    forEachPixel(source_, [&](std::int32_t x, std::int32_t y, std::uint8_t& p) {
        if (p == value)
            p = other.source_.row(y)[x];
    });
    changed_ = true;
    return true;
}

void Image8::maskFromARGB(const ImageARGB32& other)
{
    if (source_.width() != other.source().width() || source_.height() != other.source().height())
        return;
    // The whole 32-bit value is tested, not the alpha alone, so a transparent pixel with colour
    // bits left in it also becomes 255.
    forEachPixel(source_,
                 [&](std::int32_t x, std::int32_t y, std::uint8_t& p) { p = other.source().row(y)[x] != 0 ? 255 : 0; });
    changed_ = true;
}

// Makes a two-level mask in which even 254 turns to 0.
void Image8::keepWhite()
{
    forEachPixel(source_, [&](std::int32_t, std::int32_t, std::uint8_t& p) {
        if (p != 255)
            p = 0;
    });
    changed_ = true;
}

} // namespace SIMD::Raster
