/*
 * Keeps one reduced picture, in image8 or image32 as is8 says, and renders thumbnails of different
 * sizes from it. Load, FromImage and TakeImage fill the picture, run the matching Prepare step and
 * hand back a divisor, which the caller must pass on to Render for that same picture. Render is
 * const and spends a copy, so one prepared picture can serve several sizes. Exceptions thrown
 * while preparing or rendering are caught by the error ladder, which turns them into text for the
 * caller.
 */
#include "lib/thumb_bmp.h"

#include "afx/draw/image.h"
#include "common/error/ladder.h"
#include "common/error/result.h"
#include "lib/simd/image/class/thumbnail_reduce.h"

#include <stdexcept>

namespace Kestrova {

namespace {
constexpr const char* source = "src\\lib\\ThumbBmp";
constexpr float coverageOfLines = 0.6f;
} // namespace

ThumbBmp::ThumbBmp()
{
    image32.image.source().setParallel(false);
    image8.image.source().setParallel(false);
}

SIMD::Size ThumbBmp::boxOf(const SIMD::Size& largest) { return SIMD::Size(largest.width() * 4, largest.height() * 4); }

bool ThumbBmp::Load(QString& text, int kind, const fos::wpath_class& file, const File::Bound& within,
                    const SIMD::Size& largest, float& divisor)
{
    // An unknown kind is refused before LoadFile clears anything, so the picture held so far
    // stays.
    if (kind < 0 || kind > 2) {
        text = QStringLiteral("invalidate type");
        return false;
    }
    return RunInErrorLadder(text, {source, 174, {}, file.toQString()}, [&] {
        LoadFile(file, within, kind == 0 ? 8 : 32);
        if (kind == 0)
            PrepareLine(largest, divisor);
        else if (kind == 1)
            PreparePaint(largest, divisor);
        else
            PrepareCel(largest, divisor);
    });
}

bool ThumbBmp::FromImage(QString& text, const ViewBitmap& image, const SIMD::Size& largest, float& divisor)
{
    return RunInErrorLadder(text, {source, 225, {}, {}}, [&] {
        Clear();
        image32.CopyFrom(image, true);
        PrepareCel(largest, divisor);
    });
}

bool ThumbBmp::TakeImage(QString& text, ViewBitmap& image, const SIMD::Size& largest, float& divisor)
{
    return RunInErrorLadder(text, {source, 225, {}, {}}, [&] {
        // Clear has to come before Swap, because the caller's object receives what image32 held.
        // It also resets is8, so the taken picture is read as 32-bit.
        Clear();
        image32.Swap(image);
        // The taken buffer keeps its own flag: this picture works on the
        // calling thread alone.
        image32.image.source().setParallel(false);
        PrepareCel(largest, divisor);
    });
}

bool ThumbBmp::Render(QString& text, CImage& bitmap, float divisor, const SIMD::Size& size, bool frame) const
{
    if (IsNull()) {
        text = QStringLiteral("IsNull()");
        return false;
    }
    // From here on the earlier content of bitmap is gone, even if rendering fails later; the
    // IsNull() return above leaves it alone.
    bitmap.Destroy();
    if (!bitmap.Create(size.width(), size.height(), 32, CImage::createAlphaChannel)) {
        IsSucceededFuncAddMsg(E_OUTOFMEMORY, text, source, 247);
        return false;
    }
    return RunInErrorLadder(text, {source, 274, {}, {}}, [&] {
        // The block averages work in place, so they get a copy and the prepared picture keeps its
        // size for the next call.
        ThumbBmp copy;
        copy.CopyFrom(*this);
        const SIMD::Size fit = copy.Fit(size);
        const SIMD::Raster::BitmapRows rows{static_cast<std::uint8_t*>(bitmap.GetBits()), bitmap.GetPitch(),
                                            bitmap.GetWidth(), bitmap.GetHeight()};
        if (copy.is8) {
            SIMD::Raster::blockAverage8(copy.image8.image, fit, divisor);
            if (frame)
                SIMD::Raster::drawFrame8(copy.image8.image.source(), fit);
            SIMD::Raster::copyMaskToBitmap(copy.image8.image.source(), fit, rows);
        } else {
            SIMD::Raster::blockAverage32(copy.image32.image, fit, divisor);
            if (frame)
                SIMD::Raster::drawFrame32(copy.image32.image.source(), fit);
            SIMD::Raster::copyArgbToBitmap(copy.image32.image.source(), fit, rows);
        }
    });
}

void ThumbBmp::LoadFile(const fos::wpath_class& path, const File::Bound& within, int bits)
{
    Clear();
    if (bits == 8) {
        image8.Load(path, within, nullptr, nullptr);
        // Set only once the load has returned: if it throws, is8 stays false and IsValid() asks
        // the emptied image32.
        is8 = true;
    } else {
        image32.Load(path, within, nullptr, nullptr);
    }
}

void ThumbBmp::Clear()
{
    image8.Destroy(false);
    image32.Destroy(false);
    is8 = false;
}

void ThumbBmp::CopyFrom(const ThumbBmp& other)
{
    Clear();
    is8 = other.is8;
    if (other.is8)
        image8.CopyFrom(other.image8, true);
    else if (other.image32.HasBitmap())
        image32.CopyFrom(other.image32, true);
}

std::int32_t ThumbBmp::Width() const { return is8 ? image8.image.source().width() : image32.image.source().width(); }

std::int32_t ThumbBmp::Height() const { return is8 ? image8.image.source().height() : image32.image.source().height(); }

bool ThumbBmp::IsValid() const { return is8 ? image8.HasBitmap() : image32.HasBitmap(); }

SIMD::Size ThumbBmp::Fit(const SIMD::Size& box) const
{
    // The smaller scale decides, and the other side is cut down to a whole number. A 1600x900
    // picture in a 400x400 box has the scales 0.25 and 0.44, which gives 400x225; for 4000x4 in
    // 100x100 the height works out as 0 and is raised to 1.
    const float W = float(Width()), H = float(Height());
    const float sx = float(box.width()) / W, sy = float(box.height()) / H;
    // A sliver of a picture keeps one pixel across rather than none.
    if (sx >= sy)
        return SIMD::Size(std::max(1, std::int32_t(W * sy)), box.height());
    return SIMD::Size(box.width(), std::max(1, std::int32_t(H * sx)));
}

void ThumbBmp::Trim(const SIMD::Size& size)
{
    if (IsNull())
        throw "Trim is null";
    const SIMD::Rect rect(size);
    if (is8)
        image8.image.crop(rect);
    else
        image32.image.crop(rect);
}

void ThumbBmp::PrepareLine(const SIMD::Size& largest, float& divisor)
{
    SIMD::Raster::maskNonWhite8(image8.image.source());
    divisor = coverageOfLines;
    const SIMD::Size fit = Fit(boxOf(largest));
    SIMD::Raster::subsample8(image8.image, fit);
    Trim(fit);
}

void ThumbBmp::PreparePaint(const SIMD::Size& largest, float& divisor)
{
    // White removal and the pure-colour test run at full size, before subsampling, whose filter
    // can blend neighbouring pixels into colours that are not pure.
    SIMD::Raster::whiteToTransparent(image32.image.source());
    divisor = SIMD::Raster::isPureColourImage(image32.image.source()) ? coverageOfLines : 1.0f;
    const SIMD::Size fit = Fit(boxOf(largest));
    SIMD::Raster::subsample32(image32.image, fit);
    Trim(fit);
}

void ThumbBmp::PrepareCel(const SIMD::Size& largest, float& divisor)
{
    divisor = 1.0f;
    const SIMD::Size fit = Fit(boxOf(largest));
    SIMD::Raster::subsample32(image32.image, fit);
    Trim(fit);
}

} // namespace Kestrova
