// The 32-bit image: construction, and its walker bounds (the area a pixel
// walk may enter, narrowed on demand to the drawn pixels).
#include "lib/simd/image/class/image_argb32.h"

#include "lib/simd/error/raster_error.h"

#include <algorithm>

namespace SIMD::Raster {

namespace {

void setPair(TypeXmmI& block, std::int32_t x, std::int32_t y) { block = TypeXmmI(x, y, 0, 0); }

} // namespace

// No bounds are built here: walkBoundsValid_ stays false and the walk area empty (right -1, width
// 0) until ensureWalkBounds or a direct init, fit or copy sets them.
ImageARGB32::ImageARGB32(const bool& parallel) : ImageBase<unsigned int>(parallel) {}

ImageARGB32::ImageARGB32(std::uint8_t* start, std::uint8_t* end, const std::int32_t& stride, const SIMD::Size& size,
                         const bool& parallel)
    : ImageBase<unsigned int>(start, end, stride, size, parallel)
{
    initWalkBounds();
}

ImageARGB32::~ImageARGB32() = default;

// Resets the walk area to the whole buffer, dropping any earlier narrowing. For 4 x 3 pixels with
// a stride of 6 pixels, the exclusive bounds are (-1, -1) and (4, 3), the last pixel is (3, 2) and
// the multipliers are (1, 6).
void ImageARGB32::initWalkBounds()
{
    const std::int32_t lastColumn = source_.right();
    const std::int32_t lastRow = source_.bottom();
    walkLeft_ = 0;
    walkTop_ = 0;
    walkRight_ = lastColumn;
    walkBottom_ = lastRow;
    walkWidth_ = walkRight_ - walkLeft_ + 1;
    walkHeight_ = walkBottom_ - walkTop_ + 1;
    setPair(walkBounds_[ImageLower], -1, -1);
    setPair(walkBounds_[ImageUpper], lastColumn + 1, lastRow + 1);
    walkBounds_[WalkLower] = walkBounds_[ImageLower];
    walkBounds_[WalkUpper] = walkBounds_[ImageUpper];
    setPair(walkBounds_[ImageFirst], 0, 0);
    setPair(walkBounds_[ImageLast], lastColumn, lastRow);
    walkBounds_[ExtentFirst] = walkBounds_[ImageFirst];
    walkBounds_[ExtentLast] = walkBounds_[ImageLast];
    setPair(walkBounds_[Multipliers], 1, source_.stridePixels());
    walkBoundsValid_ = true;
}

void ImageARGB32::ensureWalkBounds()
{
    const TypeXmmI& last = walkBounds_[ImageLast];
    // The last pixel and the stride identify the buffer's layout. While they match, an area
    // narrowed by a fit survives; otherwise the area falls back to the whole image.
    const bool describesBuffer = walkBoundsValid_ && last[0] == source_.right() && last[1] == source_.bottom() &&
                                 walkBounds_[Multipliers][1] == source_.stridePixels();
    if (!describesBuffer)
        initWalkBounds();
}

// Shrinks the walk area to the box around all pixels other than 0xFFFFFFFF, widened by margin and
// cut at the image edges. The image-wide blocks keep the values set by the reset.
void ImageARGB32::fitWalkBoundsMarking(const std::int32_t& margin, bool toBlack)
{
    initWalkBounds();
    const std::int32_t lastColumn = source_.right();
    const std::int32_t lastRow = source_.bottom();
    // The box starts inverted so that the first drawn pixel sets all four sides. An entirely white
    // 10 x 8 image with margin 0 keeps minX 9 and maxX 0, giving width -8, and no point passes
    // insideWalkBounds.
    std::int32_t minX = lastColumn, minY = lastRow, maxX = 0, maxY = 0;
    for (std::int32_t y = 0; y <= lastRow; ++y) {
        std::uint32_t* row = source_.row(y);
        for (std::int32_t x = 0; x <= lastColumn; ++x) {
            if (row[x] == 0xFFFFFFFFu)
                continue;
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
            // Any value but opaque white turns opaque black, 0x00FFFFFF included, leaving a
            // two-colour image.
            if (toBlack)
                row[x] = 0xFF000000u;
        }
    }
    // Widening in 64 bits keeps a large margin from overflowing before the clamp; minX 3 with
    // margin 5 gives 0.
    const std::int64_t m = margin;
    const auto low = [&](std::int32_t v) { return std::int32_t(std::max<std::int64_t>(v - m, 0)); };
    const auto high = [&](std::int32_t v, std::int32_t last) {
        return std::int32_t(std::min<std::int64_t>(v + m, last));
    };
    minX = low(minX);
    minY = low(minY);
    maxX = high(maxX, lastColumn);
    maxY = high(maxY, lastRow);
    setPair(walkBounds_[ExtentFirst], minX, minY);
    setPair(walkBounds_[ExtentLast], maxX, maxY);
    walkLeft_ = minX;
    walkTop_ = minY;
    walkRight_ = maxX;
    walkBottom_ = maxY;
    walkWidth_ = walkRight_ - walkLeft_ + 1;
    walkHeight_ = walkBottom_ - walkTop_ + 1;
    setPair(walkBounds_[WalkLower], minX - 1, minY - 1);
    setPair(walkBounds_[WalkUpper], maxX + 1, maxY + 1);
}

void ImageARGB32::fitWalkBounds(const std::int32_t& margin) { fitWalkBoundsMarking(margin, false); }

void ImageARGB32::fitWalkBoundsToBlack(const std::int32_t& margin) { fitWalkBoundsMarking(margin, true); }

// Takes over the other image's walk area when both rectangles agree and its bounds are current.
// Otherwise this image's own pixels are scanned, the only case that uses margin.
void ImageARGB32::copyWalkBounds(const ImageARGB32& other, const std::int32_t& margin)
{
    const TypeXmmI& last = other.walkBounds_[ImageLast];
    const bool otherDescribesItsBuffer =
        other.walkBoundsValid_ && last[0] == other.source_.right() && last[1] == other.source_.bottom();
    if (!otherDescribesItsBuffer || !(other.source_.rect() == source_.rect())) {
        fitWalkBounds(margin);
        return;
    }
    walkLeft_ = other.walkLeft_;
    walkTop_ = other.walkTop_;
    walkRight_ = other.walkRight_;
    walkBottom_ = other.walkBottom_;
    walkWidth_ = other.walkWidth_;
    walkHeight_ = other.walkHeight_;
    for (int block = 0; block < WalkBlockCount; ++block)
        if (block != Multipliers)
            walkBounds_[block] = other.walkBounds_[block];
    // Equal rectangles may still have different strides, so the row multiplier must come from this
    // image's buffer.
    setPair(walkBounds_[Multipliers], 1, source_.stridePixels());
    walkBoundsValid_ = true;
}

bool ImageARGB32::insideWalkBounds(const WalkPoint& point) const
{
    const TypeXmmI& lower = walkBounds_[WalkLower];
    const TypeXmmI& upper = walkBounds_[WalkUpper];
    return lower[0] < point.x && point.x < upper[0] && lower[1] < point.y && point.y < upper[1];
}

std::uint32_t* ImageARGB32::walkPixel(const WalkPoint& point) const { return walkPixelXY(point.x, point.y); }

// Counts in pixels, not bytes: with a stride of 10 pixels, (2, 3) lies 32 pixels from the start.
// Nothing is range-checked, so test the point with insideWalkBounds first.
std::uint32_t* ImageARGB32::walkPixelXY(const std::int32_t& x, const std::int32_t& y) const
{
    const TypeXmmI& multipliers = walkBounds_[Multipliers];
    const std::int64_t offset = std::int64_t(x) * multipliers[0] + std::int64_t(y) * multipliers[1];
    return reinterpret_cast<std::uint32_t*>(source_.start()) + offset;
}

void ImageARGB32::checkWalkArguments(const std::uint32_t& mark, const std::uint32_t& key, const point_vector& buffer,
                                     const std::int32_t& line)
{
    ensureWalkBounds();
    // Walks recolour a pixel as they queue it; with mark equal to key it would still match and
    // could be queued again.
    if (mark == key)
        throwRasterError("ImageARGB32", line, "mark == key");
    // Each side is clamped before multiplying, because the inverted box of a blank image would
    // otherwise yield a positive area: -8 times -6 is 48.
    const std::int64_t area = std::int64_t(std::max(walkWidth_, 0)) * std::max(walkHeight_, 0);
    if (buffer.capacity() < std::uint64_t(area))
        throwRasterError("ImageARGB32", line, "buffer.capacity() < walk area");
}

} // namespace SIMD::Raster
