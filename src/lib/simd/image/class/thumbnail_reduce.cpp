// Thumbnail reductions. The maps (ink coverage, white to transparent,
// non-zero to full) are instances of one rule run by the rectangle-list
// framework, the frames plain fills of its rows and columns; the block
// reductions and copies are row loops the compiler vectorises at each
// level.
#include "lib/simd/image/class/thumbnail_reduce.h"

#include "lib/simd/image/base/raster_operation/fill/fill.h"
#include "lib/simd/image/base/raster_operation/rect_kernel.h"
#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/image/class/resize.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace SIMD::Raster {

namespace {

using namespace SIMD::Block;
using P8 = std::uint8_t;
using P32 = std::uint32_t;

// Reduces pictures in place and copies them into a bitmap of the caller. The pixel maps are
// described by three constants each, which KeyClearRule applies to one pixel or one block at a
// time and runKeyClear passes to the rectangle framework as a kernel. A reduction writes its
// result into the top-left corner of the buffer it reads, so the picture keeps its old dimensions
// and a later step has to be given the same size; a picture smaller than that size goes to the
// resize filter instead. Frames and copies therefore work on the smaller of picture and size.
template <class Pixel>
struct KeyClearOperation {
    using Image = ImageSource<Pixel, 1>;
    using Binding = RasterOperation<KeyClearOperation, Image>;

    explicit KeyClearOperation(Image& dst) { operation.setTarget(*this, dst); }

    Binding operation;
};

// Per pixel: p becomes 0 where (p AND testBits) equals key, else p OR
// setBits. Map names the three constants and the pixel type.
template <class Map>
struct KeyClearRule {
    using Pixel = typename Map::Pixel;
    using Operation = KeyClearOperation<Pixel>;
    static constexpr bool readsMaskImage = false;
    static constexpr bool readsSourceImage = false;

    // The constants are spread over whole blocks once here so that block need not rebuild them;
    // the three arguments go unused.
    KeyClearRule(const Operation&, const SIMD::Rect&, std::int32_t*)
        : testBlock(broadcast<Pixel>(Map::testBits)), keyBlock(broadcast<Pixel>(Map::key)),
          setBlock(broadcast<Pixel>(Map::setBits))
    {
    }

    template <class Rows>
    void pixel(const Rows& rows, std::int32_t x) const
    {
        // With WhiteToClear, 0x80FFFFFF masks to the key 0x00FFFFFF and becomes 0, while
        // 0x80102030 misses it and becomes 0xFF102030.
        const Pixel p = rows.target[x];
        rows.target[x] = Pixel((p & Map::testBits) == Map::key ? 0 : p | Map::setBits);
    }

    // Has to give the same result as pixel in every lane, or the outcome would depend on which of
    // the two handled a position. Load and store are aligned, so x must put target + x on a block
    // boundary.
    template <class Rows>
    void block(const Rows& rows, std::int32_t x) const
    {
        Pixel* const dst = rows.target + x;
        const Block32 p = loadAligned(dst);
        // The comparison marks the lanes that match the key, and the and-not then zeroes them,
        // which takes the place of the branch in pixel.
        const Block32 keyed = equalLanes<Pixel>(bitAnd(p, testBlock), keyBlock);
        storeAligned(dst, bitAndNot(bitOr(p, setBlock), keyed));
    }

    Block32 testBlock, keyBlock, setBlock;
};

// 255 (no ink) becomes 0, anything else full coverage.
struct InkCoverage {
    using Pixel = P8;
    static constexpr P8 testBits = 0xFF, key = 0xFF, setBits = 0xFF;
};
// 0 stays, anything else becomes 255.
struct NonZeroToFull {
    using Pixel = P8;
    static constexpr P8 testBits = 0xFF, key = 0, setBits = 0xFF;
};
// Red, green and blue 255 at any alpha becomes 0, anything else opaque.
struct WhiteToClear {
    using Pixel = P32;
    static constexpr P32 testBits = 0x00FFFFFFu, key = 0x00FFFFFFu, setBits = 0xFF000000u;
};

constexpr auto maskNonWhite8Kernel = &rectKernel<KeyClearRule<InkCoverage>>;
constexpr auto binarizeNonZero8Kernel = &rectKernel<KeyClearRule<NonZeroToFull>>;
constexpr auto whiteToTransparentKernel = &rectKernel<KeyClearRule<WhiteToClear>>;

// Kernel has to be built for the same Pixel as the image. The rectangle is passed on unclipped, so
// callers keep it inside the picture.
template <auto Kernel, class Pixel>
void runKeyClear(ImageSource<Pixel, 1>& image, const SIMD::Rect& rect)
{
    KeyClearOperation<Pixel> op(image);
    op.operation.template run<Kernel>(RectList(rect), nullptr);
}

std::uint8_t roundedByte(float value) { return std::uint8_t(std::min(255.0f, std::nearbyint(value))); }

template <class Pixel>
bool isEmpty(const ImageSource<Pixel, 1>& image, const SIMD::Size& size)
{
    // Sizes below 1 are refused here because the reductions divide by width and height.
    return !image.isValid() || size.width() < 1 || size.height() < 1;
}

// Nearest-pixel reduction in place; the caller has ruled out enlarging.
template <class Pixel>
void subsampleInPlace(ImageSource<Pixel, 1>& image, const SIMD::Size& size)
{
    // 64 bits keep products such as W * x from overflowing. For W = 10 and w = 4 the columns read
    // are 0, 2, 5 and 7.
    const std::int64_t W = image.width(), H = image.height(), w = size.width(), h = size.height();
    for (std::int64_t y = 0; y < h; ++y) {
        // With H >= h the source row is never above the target row, and likewise for columns, so a
        // pixel is read before anything overwrites it. Enlarging would break this.
        const Pixel* const from = image.row(std::int32_t(H * y / h));
        Pixel* const to = image.row(std::int32_t(y));
        for (std::int64_t x = 0; x < w; ++x)
            to[x] = from[W * x / w];
    }
}

void resize4x4(Image8& image, const SIMD::Size& size) { resize8_4x4<ResizeType::Bicubic>(image, image, size); }

void resize4x4(ImageARGB32& image, const SIMD::Size& size) { resize_4x4<ResizeType::Bicubic>(image, image, size); }

template <class ImageT>
void subsample(ImageT& image, const SIMD::Size& size)
{
    auto& source = image.source();
    if (isEmpty(source, size))
        return;
    // One short side is enough to take the filter, which gives the picture exactly the requested
    // size; the other path leaves its dimensions alone and fills just the top-left part.
    if (source.width() < size.width() || source.height() < size.height())
        resize4x4(image, size);
    else
        subsampleInPlace(source, size);
}

// Each target pixel of size from its block of W / w by H / h source pixels
// (D: the block's pixel count times the divisor); a picture smaller than
// the size is resized to it instead.
template <class ImageT, class Reduce>
void blockReduce(ImageT& image, const SIMD::Size& size, float divisor, Reduce&& reduce)
{
    auto& source = image.source();
    if (isEmpty(source, size))
        return;
    if (source.width() < size.width() || source.height() < size.height()) {
        resize4x4(image, size);
        return;
    }
    const std::int64_t W = source.width(), H = source.height(), w = size.width(), h = size.height();
    // Both are at least 1 after the test above. The division truncates: W = 10 and w = 4 give
    // blocks 2 wide starting at 0, 2, 5 and 7, so columns 4 and 9 are not read.
    const std::int64_t bx = W / w, by = H / h;
    const float D = float(bx * by) * divisor;
    // The order matters because source and target share the buffer: a block starts at or beyond
    // its target pixel and is read whole before the store, so later blocks still find untouched
    // pixels.
    for (std::int64_t y = 0; y < h; ++y) {
        const std::int64_t top = y * H / h;
        for (std::int64_t x = 0; x < w; ++x)
            source.row(std::int32_t(y))[x] = reduce(source, x * W / w, top, bx, by, D);
    }
}

// The frame's rows and columns as rectangles: the first and last rows, and
// the first and last columns between them.
std::vector<SIMD::Rect> frameRects(std::int32_t w, std::int32_t h)
{
    // Corners are inclusive and w and h must be at least 1. A 5 x 4 frame gives (0,0,4,0),
    // (0,3,4,3), (0,1,0,2) and (4,1,4,2), with no pixel covered twice.
    std::vector<SIMD::Rect> rects{SIMD::Rect(0, 0, w - 1, 0)};
    if (h > 1)
        rects.push_back(SIMD::Rect(0, h - 1, w - 1, h - 1));
    if (h > 2) {
        rects.push_back(SIMD::Rect(0, 1, 0, h - 2));
        // At width 1 the last column is the first one, already added.
        if (w > 1)
            rects.push_back(SIMD::Rect(w - 1, 1, w - 1, h - 2));
    }
    return rects;
}

template <class Pixel, class Fill>
void drawFrame(ImageSource<Pixel, 1>& image, const SIMD::Size& size, Fill&& fill)
{
    if (!image.isValid() || size.width() < 1 || size.height() < 1)
        return;
    // Clipping keeps the frame inside the picture when the size is larger.
    const std::int32_t w = std::min(size.width(), image.width()), h = std::min(size.height(), image.height());
    fill(RectList(frameRects(w, h)));
}

// Clears the bitmap and answers the offset of the copy, or false when the
// bitmap is smaller than what is copied.
template <class Pixel>
bool placeCopy(const ImageSource<Pixel, 1>& image, const SIMD::Size& size, const BitmapRows& bitmap, std::int32_t& w,
               std::int32_t& h, std::int32_t& ox, std::int32_t& oy)
{
    // These cases return before the clearing, so the bitmap is left as it was.
    if (bitmap.bits == nullptr || bitmap.width < 1 || bitmap.height < 1 || !image.isValid())
        return false;
    // Cleared row by row over width * 4 bytes, so padding up to the pitch is not written.
    for (std::int32_t y = 0; y < bitmap.height; ++y)
        std::fill_n(bitmap.bits + std::int64_t(y) * bitmap.pitch, std::size_t(bitmap.width) * 4, std::uint8_t(0));
    w = std::min(image.width(), size.width());
    h = std::min(image.height(), size.height());
    // The bitmap is already cleared here, so a refusal leaves it blank. The offsets are set only
    // when the answer is true.
    if (w < 1 || h < 1 || bitmap.width < w || bitmap.height < h)
        return false;
    // An odd remainder goes to the right and bottom: width 101 with a copy of 50 gives offset 25
    // and 26 free columns after it.
    ox = (bitmap.width - w) / 2;
    oy = (bitmap.height - h) / 2;
    return true;
}

std::uint32_t* bitmapRow(const BitmapRows& bitmap, std::int32_t y)
{
    // The pitch counts bytes, so it is applied before the cast; bits and pitch must keep rows
    // aligned for 32-bit access.
    return reinterpret_cast<std::uint32_t*>(bitmap.bits + std::int64_t(y) * bitmap.pitch);
}

} // namespace

void maskNonWhite8(ImageSource8& image)
{
    if (image.isValid())
        runKeyClear<maskNonWhite8Kernel>(image, image.rect());
}

void binarizeNonZero8(ImageSource8& image, const SIMD::Size& size)
{
    const std::int32_t w = std::min(size.width(), image.width()), h = std::min(size.height(), image.height());
    // The rectangle's corners are inclusive, hence the - 1 and the need for w and h above 0.
    if (image.isValid() && w > 0 && h > 0)
        runKeyClear<binarizeNonZero8Kernel>(image, SIMD::Rect(0, 0, w - 1, h - 1));
}

void whiteToTransparent(ImageSource32& image)
{
    if (image.isValid())
        runKeyClear<whiteToTransparentKernel>(image, image.rect());
}

bool isPureColourImage(const ImageSource32& image)
{
    // An invalid picture has no pixel that could break the rule, so it counts as pure.
    if (!image.isValid())
        return true;
    for (std::int32_t y = 0; y < image.height(); ++y) {
        const std::uint32_t* const row = image.row(y);
        // Differences are collected over the whole row and tested once after it, which keeps the
        // inner loop free of branches.
        std::uint32_t impure = 0;
        for (std::int32_t x = 0; x < image.width(); ++x) {
            // A channel of 0 or 255 has its seven low bits equal to its top.
            const std::uint32_t c = row[x];
            // Moves each channel's top bit to its lowest place; times 0x7F it becomes the seven
            // low bits expected. 0xFF gives 0x7F ^ 0x7F = 0, while 0x80 gives 0 ^ 0x7F and counts
            // as impure.
            const std::uint32_t top = (c >> 7) & 0x00010101u;
            impure |= (c & 0x007F7F7Fu) ^ (top * 0x7Fu);
        }
        if (impure != 0)
            return false;
    }
    return true;
}

void subsample8(Image8& image, const SIMD::Size& size) { subsample(image, size); }

void subsample32(ImageARGB32& image, const SIMD::Size& size) { subsample(image, size); }

void blockAverage8(Image8& image, const SIMD::Size& size, float divisor)
{
    blockReduce(image, size, divisor,
                [&](const ImageSource8& source, std::int64_t left, std::int64_t top, std::int64_t bx, std::int64_t by,
                    float D) {
                    // Holds blocks of up to 16,843,009 pixels at 255 each.
                    std::uint32_t sum = 0;
                    for (std::int64_t j = 0; j < by; ++j) {
                        const std::uint8_t* const row = source.row(std::int32_t(top + j)) + left;
                        for (std::int64_t i = 0; i < bx; ++i)
                            sum += row[i];
                    }
                    // A divisor below 1 strengthens thin lines: a 2 x 2 block with two pixels at
                    // 255 sums to 510, giving 128 for divisor 1 and 255 for 0.5.
                    return roundedByte(float(sum) / D);
                });
}

void blockAverage32(ImageARGB32& image, const SIMD::Size& size, float divisor)
{
    blockReduce(image, size, divisor,
                [&](const ImageSource32& source, std::int64_t left, std::int64_t top, std::int64_t bx, std::int64_t by,
                    float D) {
                    std::uint32_t n = 0, sb = 0, sg = 0, sr = 0, sa = 0;
                    for (std::int64_t j = 0; j < by; ++j) {
                        const std::uint32_t* const row = source.row(std::int32_t(top + j)) + left;
                        for (std::int64_t i = 0; i < bx; ++i) {
                            const std::uint32_t p = row[i];
                            // Empty pixels would pull the colour towards black, so they stay out
                            // of the sums and of n; they still weigh on the alpha through D.
                            if (p == 0)
                                continue;
                            ++n;
                            sb += p & 0xFF;
                            sg += (p >> 8) & 0xFF;
                            sr += (p >> 16) & 0xFF;
                            sa += p >> 24;
                        }
                    }
                    // Avoids dividing zero by zero in a block of empty pixels.
                    if (n == 0)
                        return 0u;
                    const float count = float(n);
                    return std::uint32_t(roundedByte(float(sb) / count)) |
                           std::uint32_t(roundedByte(float(sg) / count)) << 8 |
                           std::uint32_t(roundedByte(float(sr) / count)) << 16 |
                           std::uint32_t(roundedByte(float(sa) / D)) << 24;
                });
}

void drawFrame8(ImageSource8& image, const SIMD::Size& size)
{
    drawFrame(image, size, [&](const RectList& frame) { fillPlain8(image, 36, frame); });
}

void drawFrame32(ImageSource32& image, const SIMD::Size& size)
{
    drawFrame(image, size, [&](const RectList& frame) { fillPlain(image, 0xFFC8C8C8u, frame); });
}

void copyMaskToBitmap(const ImageSource8& image, const SIMD::Size& size, const BitmapRows& bitmap)
{
    std::int32_t w, h, ox, oy;
    if (!placeCopy(image, size, bitmap, w, h, ox, oy))
        return;
    for (std::int32_t y = 0; y < h; ++y) {
        const std::uint8_t* const from = image.row(y);
        std::uint32_t* const to = bitmapRow(bitmap, oy + y) + ox;
        // Colour bits stay 0, which is black in premultiplied form at any alpha.
        for (std::int32_t x = 0; x < w; ++x)
            to[x] = std::uint32_t(from[x]) << 24;
    }
}

void copyArgbToBitmap(const ImageSource32& image, const SIMD::Size& size, const BitmapRows& bitmap)
{
    std::int32_t w, h, ox, oy;
    if (!placeCopy(image, size, bitmap, w, h, ox, oy))
        return;
    for (std::int32_t y = 0; y < h; ++y) {
        const std::uint32_t* const from = image.row(y);
        std::uint32_t* const to = bitmapRow(bitmap, oy + y) + ox;
        for (std::int32_t x = 0; x < w; ++x) {
            const std::uint32_t p = from[x];
            const std::uint32_t a = p >> 24;
            // Opaque pixels need no scaling, and at alpha 0 leftover colour must be dropped, since
            // premultiplied colour may not exceed alpha.
            if (a == 255 || a == 0) {
                to[x] = a == 0 ? 0 : p;
                continue;
            }
            const float scale = float(a);
            // Scales one channel and puts it back in its place: 200 at alpha 128 becomes 100.39,
            // stored as 100.
            const auto channel = [&](int shift) {
                return std::uint32_t(roundedByte(float((p >> shift) & 0xFF) * scale / 255.0f)) << shift;
            };
            to[x] = channel(0) | channel(8) | channel(16) | a << 24;
        }
    }
}

} // namespace SIMD::Raster
