// The load and store entries: argument checks, clipping, and the run of the
// row kernel on the clipped rectangle or on its bands.
#include "lib/simd/image/base/raster_operation/load_store/load_store.h"

#include "lib/simd/block/streaming.h"
#include "lib/simd/coordinate/open_mp.h"
#include "lib/simd/error/raster_assert.h"
#include "lib/simd/image/base/raster_operation/band_split.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace SIMD::Raster {

namespace {

bool isEmptyRect(const SIMD::Rect& r)
{
    const std::int32_t unset = SIMD::unsetCoordinate;
    return r.left() == unset || r.top() == unset || r.right() == unset || r.bottom() == unset || r.right() < r.left() ||
           r.bottom() < r.top();
}

[[noreturn]] void refuse(const char* text) { throw std::invalid_argument(text); }

// The checks of the raw-row description (address, stride, width, height,
// pixel size, stride against the row, byte size against the rows) on raw
// rows of pixelBytes a pixel. The products are formed in 64 bits, so an
// oversized description cannot pass by overflowing.
void checkRawRows(const RawBuffer& raw, std::int32_t pixelBytes)
{
    if (!raw.posY0)
        refuse("load : !posY0");
    if (raw.stride == 0)
        refuse("load : stride == 0");
    if (raw.width == 0)
        refuse("load : !width");
    if (raw.height == 0)
        refuse("load : !height");
    if (raw.pixByte != pixelBytes)
        refuse("load : src.pixByte != sizeof(pixel_type)");
    const std::int64_t absStride = std::llabs(std::int64_t(raw.stride));
    if (absStride < std::int64_t(raw.width) * raw.pixByte)
        refuse("load : abs(stride) < width * pixByte");
    if (std::int64_t(raw.allByte) < absStride * std::int64_t(raw.height))
        refuse("load : allByte < abs(stride) * height");
}

struct Placement {
    SIMD::Rect imageRect;
    SIMD::Point rawStart;
};

// Width or height of an edge pair, formed in 64 bits and held at INT32_MAX:
// a valid rectangle reaching the end of the 32-bit range still clips to its
// true overlap with both sides, which are far smaller.
std::int32_t extentOf(std::int32_t first, std::int32_t last)
{
    const std::int64_t extent = std::int64_t(last) - first + 1;
    return extent > std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                             : std::int32_t(extent);
}

// The check of a load: false, after an assertion report, when nothing is
// left after clipping.
template <std::int32_t PixelBytes>
bool checkLoadArgs(Placement& out, const ImageSource32& dst, const SIMD::Rect& dstRect, const RawBuffer& src,
                   const SIMD::Point& srcPos, const std::uint32_t*)
{
    if (!dst.isValid())
        refuse("load : dst.isNull");
    if (isEmptyRect(dstRect))
        refuse("load : _dst_rect.isEmpty");
    checkRawRows(src, PixelBytes);
    std::int32_t dx = dstRect.left(), dy = dstRect.top();
    std::int32_t w = extentOf(dstRect.left(), dstRect.right()), h = extentOf(dstRect.top(), dstRect.bottom());
    std::int32_t sx = srcPos.x(), sy = srcPos.y();
    if (!clipCopyArea(dx, dy, w, h, sx, sy, dst.width(), dst.height(), src.width, src.height)) {
        SIMD_ASSERT(false);
        return false;
    }
    out.imageRect = SIMD::Rect(dx, dy, dx + w - 1, dy + h - 1);
    out.rawStart = SIMD::Point(sx, sy);
    return true;
}

template <std::int32_t PixelBytes>
bool checkStoreArgs(Placement& out, const RawBuffer& dst, const SIMD::Rect& dstRect, const ImageSource32& src,
                    const SIMD::Point& srcPos, const std::uint32_t*)
{
    if (!src.isValid())
        refuse("load : src.isNull");
    if (isEmptyRect(dstRect))
        refuse("load : _dst_rect.isEmpty");
    checkRawRows(dst, PixelBytes);
    std::int32_t dx = dstRect.left(), dy = dstRect.top();
    std::int32_t w = extentOf(dstRect.left(), dstRect.right()), h = extentOf(dstRect.top(), dstRect.bottom());
    std::int32_t sx = srcPos.x(), sy = srcPos.y();
    if (!clipCopyArea(dx, dy, w, h, sx, sy, dst.width, dst.height, src.width(), src.height())) {
        SIMD_ASSERT(false);
        return false;
    }
    out.imageRect = SIMD::Rect(sx, sy, sx + w - 1, sy + h - 1);
    out.rawStart = SIMD::Point(dx, dy);
    return true;
}

// Runs kernel(band, raw start of the band) on the image rectangle, in bands
// through parallelFor when the image may work in parallel.
template <class Kernel>
void runBands(const ImageSource32& image, const Placement& placement, Kernel&& kernel)
{
    if (!image.parallelFlag()) {
        kernel(placement.imageRect, placement.rawStart);
        return;
    }
    SIMD::Rect bands[SIMD::maxParts];
    const std::int32_t n = planRectBands(bands, SIMD::maxParts, placement.imageRect);
    const std::int32_t left = placement.imageRect.left(), top = placement.imageRect.top();
    SIMD::parallelFor(n, [&](std::int32_t i) {
        const SIMD::Point start(placement.rawStart.x() + bands[i].left() - left,
                                placement.rawStart.y() + bands[i].top() - top);
        kernel(bands[i], start);
    });
}

template <std::int32_t PixelBytes, class Kernel>
bool load(ImageSource32& dst, const SIMD::Rect& dstRect, const RawBuffer& src, const SIMD::Point& srcPos,
          const std::uint32_t* fillValue, Kernel kernel)
{
    Placement placement;
    if (!checkLoadArgs<PixelBytes>(placement, dst, dstRect, src, srcPos, fillValue))
        return false;
    // A load that would push out the last-level cache stores past it.
    const SIMD::Rect& r = placement.imageRect;
    const bool streaming = std::int64_t(r.width()) * r.height() * 4 >= SIMD::streamingStoreBytes();
    runBands(dst, placement,
             [&](const SIMD::Rect& band, const SIMD::Point& start) { kernel(dst, band, src, start, streaming); });
    return true;
}

} // namespace

bool clipCopyArea(std::int32_t& dx, std::int32_t& dy, std::int32_t& w, std::int32_t& h, std::int32_t& sx,
                  std::int32_t& sy, std::int32_t dstWidth, std::int32_t dstHeight, std::int32_t srcWidth,
                  std::int32_t srcHeight)
{
    // In 64 bits, so starts far outside either side cannot wrap around.
    std::int64_t x = dx, y = dy, cw = w, ch = h, u = sx, v = sy;
    if (cw <= 0 || ch <= 0)
        return false;
    std::int64_t m = std::min(x, u);
    if (m < 0) {
        x -= m;
        u -= m;
        cw += m;
        if (cw <= 0)
            return false;
    }
    m = std::min(y, v);
    if (m < 0) {
        y -= m;
        v -= m;
        ch += m;
        if (ch <= 0)
            return false;
    }
    m = std::min(dstWidth - x - cw, srcWidth - u - cw);
    if (m < 0) {
        cw += m;
        if (cw <= 0)
            return false;
    }
    m = std::min(dstHeight - y - ch, srcHeight - v - ch);
    if (m < 0) {
        ch += m;
        if (ch <= 0)
            return false;
    }
    dx = std::int32_t(x);
    dy = std::int32_t(y);
    w = std::int32_t(cw);
    h = std::int32_t(ch);
    sx = std::int32_t(u);
    sy = std::int32_t(v);
    return true;
}

bool load32_A000(ImageSource32& dst, const SIMD::Rect& dstRect, const RawBuffer& src, const SIMD::Point& srcPos,
                 const std::uint32_t* fillValue)
{
    return load<1>(dst, dstRect, src, srcPos, fillValue, loadRows32_A000);
}

bool load32_FRGB(ImageSource32& dst, const SIMD::Rect& dstRect, const RawBuffer& src, const SIMD::Point& srcPos,
                 const std::uint32_t* fillValue)
{
    return load<4>(dst, dstRect, src, srcPos, fillValue, loadRows32_FRGB);
}

bool load32_premultiplied(ImageSource32& dst, const SIMD::Rect& dstRect, const RawBuffer& src,
                          const SIMD::Point& srcPos, const std::uint32_t* fillValue)
{
    return load<4>(dst, dstRect, src, srcPos, fillValue, loadPremultipliedBand);
}

bool load32_ARGB(ImageSource32& dst, const SIMD::Rect& dstRect, const RawBuffer& src, const SIMD::Point& srcPos,
                 const std::uint32_t* fillValue)
{
    return load<4>(dst, dstRect, src, srcPos, fillValue, loadRows32_ARGB);
}

bool store32_0RGB(const RawBuffer& dst, const SIMD::Rect& dstRect, const ImageSource32& src, const SIMD::Point& srcPos,
                  const std::uint32_t* zeroPixelColor, const std::uint32_t* fillValue)
{
    Placement placement;
    if (!checkStoreArgs<4>(placement, dst, dstRect, src, srcPos, fillValue))
        return false;
    runBands(src, placement, [&](const SIMD::Rect& band, const SIMD::Point& start) {
        storeRows32_0RGB(dst, start, src, band, zeroPixelColor);
    });
    return true;
}

bool store8_A000(const RawBuffer& dst, const SIMD::Rect& dstRect, const ImageSource32& src, const SIMD::Point& srcPos,
                 const std::uint32_t* fillValue)
{
    Placement placement;
    if (!checkStoreArgs<1>(placement, dst, dstRect, src, srcPos, fillValue))
        return false;
    storeRows8_A000(dst, placement.rawStart, src, placement.imageRect);
    return true;
}

} // namespace SIMD::Raster
