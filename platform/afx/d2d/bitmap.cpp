/*
 * Keeps a bitmap's pixels in a shared surface and copies 4-byte pixels into its QImage. The
 * surface must come from Create or Attach first; until then sizes read as zero and copies fail.
 * CopyFromBitmap reduces its source rectangle to a row pointer and a pitch, then leaves the
 * copying to CopyFromMemory.
 */
#include "afx/d2d/bitmap.h"

#include <cstring>

CD2DBitmap::CD2DBitmap(CRenderTarget* target, D2D1_SIZE_U size, bool autoDestroy)
    : CD2DResource(target, autoDestroy), size_(size)
{
}

CD2DBitmap::~CD2DBitmap() = default;

HRESULT CD2DBitmap::Create(CRenderTarget* target)
{
    // An existing surface, attached or created, is kept, and this succeeds even with a null
    // target.
    if (surface_)
        return S_OK;
    if (!target)
        return E_FAIL;
    return target->CreateBitmap(size_, nullptr, 0, D2D1::BitmapProperties(), &surface_);
}

D2D1_SIZE_U CD2DBitmap::GetPixelSize() const
{
    // The size given at construction is not reported before a surface exists.
    if (!surface_)
        return {};
    return {UINT32(surface_->image.width()), UINT32(surface_->image.height())};
}

D2D1_SIZE_F CD2DBitmap::GetSize() const
{
    const D2D1_SIZE_U s = GetPixelSize();
    return {FLOAT(s.width), FLOAT(s.height)};
}

D2D1_PIXEL_FORMAT CD2DBitmap::GetPixelFormat() const
{
    if (!surface_)
        return {DXGI_FORMAT_UNKNOWN, D2D1_ALPHA_MODE_UNKNOWN};
    return {DXGI_FORMAT_B8G8R8A8_UNORM,
            surface_->image.format() == QImage::Format_RGB32 ? D2D1_ALPHA_MODE_IGNORE : D2D1_ALPHA_MODE_PREMULTIPLIED};
}

namespace {
bool inside(const D2D1_RECT_U& r, const QImage& image)
{
    // Right and bottom are exclusive, so they may equal the image's size. Requiring left <= right
    // and top <= bottom keeps the later unsigned subtractions from wrapping.
    return r.left <= r.right && r.top <= r.bottom && r.right <= UINT32(image.width()) &&
           r.bottom <= UINT32(image.height());
}
} // namespace

HRESULT CD2DBitmap::CopyFromMemory(const void* source, UINT32 pitch, const D2D1_RECT_U* dest)
{
    if (!surface_)
        return E_INVALIDARG;
    QImage& image = surface_->image;
    const D2D1_RECT_U r = dest ? *dest : D2D1::RectU(0, 0, image.width(), image.height());
    if (!inside(r, image))
        return E_INVALIDARG;
    // With left 10 and right 30 a row takes 80 bytes, so a pitch of 79 is refused below.
    const std::size_t rowBytes = std::size_t(r.right - r.left) * 4;
    // An empty rectangle succeeds before source is checked, so source may then be null.
    if (rowBytes == 0 || r.bottom == r.top)
        return S_OK;
    if (!source || pitch < rowBytes)
        return E_INVALIDARG;
    // A wrapped bitmap updated from its own rows already shows them. The
    // const view keeps Qt from detaching a copy of the caller's rows.
    const QImage& view = image;
    const auto* own = view.constScanLine(int(r.top)) + std::size_t(r.left) * 4;
    // The pitch must match as well as the start, or later rows would lie at other addresses.
    if (surface_->wrapped && own == source && qsizetype(pitch) == view.bytesPerLine())
        return S_OK;
    // Source rows count from r.top: source points at the rectangle's first row, not the image's.
    for (UINT32 y = r.top; y < r.bottom; ++y)
        std::memmove(image.scanLine(int(y)) + std::size_t(r.left) * 4,
                     static_cast<const std::uint8_t*>(source) + std::size_t(y - r.top) * pitch, rowBytes);
    return S_OK;
}

HRESULT CD2DBitmap::CopyFromBitmap(const CD2DBitmap* source, const D2D1_POINT_2U* destPoint,
                                   const D2D1_RECT_U* sourceRect)
{
    if (!surface_ || !source || !source->IsValid())
        return E_INVALIDARG;
    const QImage& from = source->Get()->image;
    const D2D1_RECT_U s = sourceRect ? *sourceRect : D2D1::RectU(0, 0, from.width(), from.height());
    if (!inside(s, from))
        return E_INVALIDARG;
    const D2D1_POINT_2U at = destPoint ? *destPoint : D2D1_POINT_2U{};
    const D2D1_RECT_U d{at.x, at.y, at.x + (s.right - s.left), at.y + (s.bottom - s.top)};
    // The first two tests catch overflow: x 4294967290 plus width 10 wraps to 4, which alone could
    // pass as inside.
    if (d.right < at.x || d.bottom < at.y || !inside(d, surface_->image))
        return E_INVALIDARG;
    // Returns before constScanLine, since an empty rectangle may start at the image's height,
    // where no row exists.
    if (s.bottom == s.top)
        return S_OK;
    return CopyFromMemory(from.constScanLine(int(s.top)) + std::size_t(s.left) * 4, UINT32(from.bytesPerLine()), &d);
}
