// The whole-image bitmap (wrapped rows or the black-mask copy), the
// resampled display bitmap and the shared bitmap of a second target.
#include "d2d/d2dresource/d2dbmp32.h"

#include "afx/d2d/brush.h"
#include "common/error/ladder.h"
#include "common/error/result.h"
#include "d2d/d2dresource/d2dscaledbitmapdata.h"
#include "d2d/d2dresource/d2dviewdata.h"
#include "lib/simd/image/base/raster_operation/fill/fill.h"
#include "lib/simd/image/base/raster_operation/replace/color_replace.h"

#include <algorithm>
#include <cstring>

namespace Kestrova {

namespace {

constexpr const char* bmpSource = "src/d2d/d2dresource/d2dbmp32";

const D2D1_BITMAP_PROPERTIES premultiplied = D2D1::BitmapProperties();

// Runs body in the catch ladder; a caught failure joins the bitmap's text.
template <class Body>
HRESULT guarded(D2DBitmapBase& bitmap, int line, Body&& body)
{
    // Exceptions stop here, so callers see just an HRESULT and find the reason in the bitmap's
    // collected text. The text is appended, which keeps anything the body had added before it
    // threw.
    try {
        return body();
    } catch (...) {
        QString text;
        ErrorLadder::reportCurrent(text, ErrorSite{bmpSource, line, QString(), QString()});
        bitmap.AppendErrorText(text);
        return E_FAIL;
    }
}

// The black-mask rule over a rectangle of rows that hold the image's
// pixels: a line image turns every pixel but 0 opaque black, any other
// keeps only its alpha (its colours become black under it).
void maskRowsBlack(std::uint8_t* start, std::int32_t strideBytes, std::int32_t width, std::int32_t height,
                   const SIMD::Rect& rect, bool line)
{
    // On the calling thread: the pass is as cheap as the row copy before it,
    // and waking the raster library's threads costs more than it saves.
    SIMD::Raster::ImageSource32 rows(start, start + std::ptrdiff_t(strideBytes) * height, strideBytes,
                                     SIMD::Size(width, height), false);
    const SIMD::Raster::RectList area(rect);
    // Pixel 0x80FF4020 becomes 0xFF000000 in a line image and 0x80000000 in any other. A pixel of
    // 0 stays 0 in both, so empty areas remain transparent.
    if (line)
        SIMD::Raster::replaceOtherColors(rows, 0u, 0xFF000000u, area);
    else
        SIMD::Raster::fill(rows, 0u, 0x00FFFFFFu, area);
}

// The same over a whole bitmap's pixels.
void maskBitmapBlack(QImage& pixels, const SIMD::Rect& rect, bool line)
{
    maskRowsBlack(pixels.bits(), std::int32_t(pixels.bytesPerLine()), pixels.width(), pixels.height(), rect, line);
}

} // namespace

D2DBmp32::D2DBmp32(CRenderTarget* target, D2DViewData* viewData, const bool* blackMask, bool usePaste)
    : D2DBitmapBase(target, QStringLiteral("D2DBmp32")), viewData_(viewData), blackMask_(blackMask), usePaste_(usePaste)
{
}

const ViewBitmap* D2DBmp32::imageOf(std::uint32_t index) const
{
    // Null stands for "no such slot", and the callers treat it like a slot without a bitmap.
    if (viewData_ == nullptr || index >= viewData_->contexts.size())
        return nullptr;
    const D2DViewBitmap& set = viewData_->contexts[index]->current();
    // The paste form shows the paste layer, the floating paste as filtered.
    return usePaste_ ? &set.workImage : &set.image;
}

bool D2DBmp32::ComposeBlackMask(std::vector<std::uint32_t>& out, const std::uint32_t& index, const SIMD::Rect& rect)
{
    const ViewBitmap* image = imageOf(index);
    if (image == nullptr || !image->HasBitmap() || !rect.isValid())
        return false;
    // The source is read but not written: the mask is applied to the copy in out, so the image
    // keeps its colours.
    const auto& source = image->image.source();
    const SIMD::Rect part = rect.intersected(source.rect());
    if (!part.isValid())
        return false;
    const auto w = static_cast<std::size_t>(part.width());
    const auto h = static_cast<std::size_t>(part.height());
    // The result is packed, with no padding between rows, and its size is that of the clipped
    // part, not of the requested rectangle. Inclusive columns 10 to 13 and rows 5 to 6 inside the
    // image give 4 x 2 = 8 words.
    out.resize(w * h);
    // Copied row by row because the source advances by its own stride while out advances by w
    // words. The offsets into the source are in bytes, hence the factor 4 for the column.
    for (std::size_t y = 0; y < h; ++y)
        std::memcpy(out.data() + y * w,
                    source.start() + std::ptrdiff_t(part.top() + std::int32_t(y)) * source.strideBytes() +
                        std::ptrdiff_t(part.left()) * 4,
                    w * 4);
    // The mask rectangle is relative to out, not to the image, so it starts at 0, 0. Its edges are
    // inclusive, which is why the last column is w - 1.
    maskRowsBlack(reinterpret_cast<std::uint8_t*>(out.data()), std::int32_t(w * 4), std::int32_t(w), std::int32_t(h),
                  SIMD::Rect(0, 0, std::int32_t(w) - 1, std::int32_t(h) - 1), image->viewMode == 0);
    return true;
}

HRESULT D2DBmp32::Create(CRenderTarget* target)
{
    // Done before the guarded body: it also clears the text of an earlier attempt, so what is
    // collected below belongs to this one.
    if (!PrepareTarget(target))
        return E_FAIL;
    return guarded(*this, __LINE__, [&]() -> HRESULT {
        if (viewData_ != nullptr && viewData_->isCompose_)
            return createLayered(target);
        (void)viewData_->currentContext(); // out of range: reported by the ladder
        const ViewBitmap* image = imageOf(viewData_->currentIndex);
        if (image == nullptr || !image->HasBitmap()) {
            AppendErrorId(idPremultipliedImageInvalid);
            return E_FAIL;
        }
        const auto& source = image->image.source();
        const D2D1_SIZE_U size = D2D1::SizeU(UINT32(source.width()), UINT32(source.height()));
        D2DSurfacePtr surface;
        HRESULT hr = S_OK;
        // The mask overwrites pixels, so it needs a bitmap with rows of its own. Applied to a
        // bitmap standing on the image's rows, it would blacken the image itself.
        if (blackMask_ != nullptr && *blackMask_) {
            // The copy of the rows takes the mask in place.
            hr = target->CreateBitmap(size, source.start(), UINT32(source.strideBytes()), premultiplied, &surface);
            if (SUCCEEDED(hr))
                maskBitmapBlack(surface->image, source.rect(), image->viewMode == 0);
        } else {
            hr = target->CreateBitmapOverRows(size, source.start(), UINT32(source.strideBytes()), premultiplied,
                                              &surface);
        }
        if (FAILED(hr)) {
            SetError(hr);
            return E_FAIL;
        }
        // Attached as the last step, so a failure above leaves this bitmap without a half-prepared
        // surface.
        Attach(std::move(surface));
        return S_OK;
    });
}

// Draws the slots into one transparent canvas in index order, so a later slot lies over an earlier
// one. Slots without a bitmap are passed over, and an empty set still yields a transparent
// picture.
HRESULT D2DBmp32::createLayered(CRenderTarget* target)
{
    std::int32_t width = viewData_->composeSize.width();
    std::int32_t height = viewData_->composeSize.height();
    // Without a usable compose size the canvas takes the largest width and the largest height
    // separately. Slots of 800 x 600 and 640 x 900 give 800 x 900.
    if (!(width > 0 && height > 0)) {
        width = height = 0;
        for (std::uint32_t i = 0; i < viewData_->contexts.size(); ++i) {
            const ViewBitmap* image = imageOf(i);
            if (image == nullptr || !image->HasBitmap())
                continue;
            width = std::max(width, image->image.source().width());
            height = std::max(height, image->image.source().height());
        }
    }
    // Reached when no slot has a bitmap either; a render target needs a size of at least 1 x 1.
    if (width < 1 || height < 1) {
        width = 1920;
        height = 1080;
    }
    const D2D1_SIZE_U canvas = D2D1::SizeU(UINT32(width), UINT32(height));
    CBitmapRenderTarget layers;
    // The same numbers serve as the size in units and in pixels, which agree because PrepareTarget
    // set 96 DPI.
    if (!target->CreateCompatibleRenderTarget(layers, D2D1::SizeF(FLOAT(width), FLOAT(height)), canvas)) {
        SetError(GetLastErrorResult());
        return E_FAIL;
    }
    layers.BeginDraw();
    layers.Clear(D2D1::ColorF(0, 0, 0, 0));
    for (std::uint32_t i = 0; i < viewData_->contexts.size(); ++i) {
        const ViewBitmap* image = imageOf(i);
        if (image == nullptr || !image->HasBitmap())
            continue;
        const auto& source = image->image.source();
        const D2D1_SIZE_U size = D2D1::SizeU(UINT32(source.width()), UINT32(source.height()));
        // Declared outside the mask branch because rows may point into it until CreateBitmap has
        // read the pixels.
        std::vector<std::uint32_t> masked;
        const void* rows = source.start();
        UINT32 pitch = UINT32(source.strideBytes());
        if (blackMask_ != nullptr && *blackMask_) {
            if (!ComposeBlackMask(masked, i, source.rect()))
                continue;
            // The masked copy is packed, so its pitch is the width in bytes and not the stride of
            // the source.
            rows = masked.data();
            pitch = size.width * 4;
        }
        CD2DBitmap layer(nullptr, {}, false);
        D2DSurfacePtr surface;
        // A layer that cannot be made is left out, and the other slots are still composed.
        if (FAILED(layers.CreateBitmap(size, rows, pitch, premultiplied, &surface)))
            continue;
        layer.Attach(std::move(surface));
        // Drawn at its own size from the top left corner; where a layer is smaller than the
        // canvas, the rest keeps what lies below it.
        layers.DrawBitmap(&layer, D2D1::RectF(0, 0, FLOAT(size.width), FLOAT(size.height)), 1.0f,
                          D2D1_BITMAP_INTERPOLATION_MODE_LINEAR);
    }
    return TakePicture(layers);
}

// Refreshes part of an existing bitmap without making a new surface. It reads the slot that is
// current now, so the bitmap must have been created from that same slot for the pixels and size to
// match.
HRESULT D2DBmp32::UpdateRect(const SIMD::Rect& rect)
{
    return guarded(*this, __LINE__, [&]() -> HRESULT {
        if (!IsValid()) {
            AppendErrorId(idBitmapInvalidAtUpdate);
            return E_FAIL;
        }
        const ViewBitmap* image = imageOf(viewData_->currentIndex);
        if (image == nullptr || !image->HasBitmap()) {
            AppendErrorId(idPremultipliedImageInvalid);
            return E_FAIL;
        }
        const auto& source = image->image.source();
        // The clipping keeps both the source pointer and the destination inside the image, so a
        // caller may pass a rectangle that reaches over the edge.
        const SIMD::Rect part = rect.intersected(source.rect());
        if (!part.isValid())
            return S_OK;
        // The image rectangle includes its right and bottom edges while Direct2D's excludes them:
        // columns 10 to 19 become left 10, right 20.
        const D2D1_RECT_U dest =
            D2D1::RectU(UINT32(part.left()), UINT32(part.top()), UINT32(part.right() + 1), UINT32(part.bottom() + 1));
        // Points at the first pixel of the part; the full stride is still passed as the pitch,
        // since the following rows start one whole image row further on.
        const std::uint8_t* first =
            source.start() + std::ptrdiff_t(part.top()) * source.strideBytes() + std::ptrdiff_t(part.left()) * 4;
        HRESULT hr = CopyFromMemory(first, UINT32(source.strideBytes()), &dest);
        // The black-mask copy takes the mask in place over the copied part.
        if (SUCCEEDED(hr) && blackMask_ != nullptr && *blackMask_)
            maskBitmapBlack(Get()->image, part, image->viewMode == 0);
        if (FAILED(hr)) {
            SetError(hr);
            return E_FAIL;
        }
        return S_OK;
    });
}

D2DScaledBitmap::D2DScaledBitmap(CRenderTarget* target, const std::unique_ptr<D2DBmp32>* source,
                                 D2DScaledBitmapData* zoom)
    : D2DBitmapBase(target, QStringLiteral("D2DScaledBitmap")), source_(source), zoom_(zoom)
{
}

// Draws the visible part of the source into a picture of the target's size, shrinking in steps
// when the scale is low, then paints the margins and takes the picture as its own content. The
// rectangles and sizes come ready from the zoom data.
HRESULT D2DScaledBitmap::Create(CRenderTarget* target)
{
    if (!PrepareTarget(target))
        return E_FAIL;
    return guarded(*this, __LINE__, [&]() -> HRESULT {
        // The owner's pointer is read at each creation, so a source bitmap that was replaced in
        // the meantime is picked up.
        D2DBmp32* source = source_ != nullptr ? source_->get() : nullptr;
        if (source == nullptr) {
            AppendErrorId(idSourceBitmapNull);
            return E_FAIL;
        }
        // While a layout is pending, the rectangles and stage sizes may not fit the current scale
        // or client, so nothing is drawn from them.
        if (zoom_->layoutDirty) {
            AppendErrorId(idLayoutPending);
            return E_FAIL;
        }
        if (!source->IsValid()) {
            AppendErrorId(idSourceBitmapInvalid);
            return E_FAIL;
        }
        CBitmapRenderTarget output;
        if (!target->CreateCompatibleRenderTarget(output, target->GetSize(), target->GetPixelSize())) {
            SetError(GetLastErrorResult());
            return E_FAIL;
        }
        output.BeginDraw();
        output.Clear(D2D1::ColorF(0, 0, 0, 0));
        const float s = zoom_->scale;
        const D2D1_RECT_F& from = zoom_->sourceRect;
        const D2D1_RECT_F& to = zoom_->displayRect;
        // One intermediate pass: src (its part) into a fresh target of the
        // given size, handed back as a bitmap.
        auto pass = [&](CD2DBitmap* src, const D2D1_RECT_F* part, D2D1_SIZE_F size, D2D1_SIZE_U pixels,
                        const D2D1_RECT_F& rect, CD2DBitmap& result) -> bool {
            CBitmapRenderTarget stage;
            // The stage is a separate target, so its drawing can be ended and read back while
            // output is still between BeginDraw and EndDraw.
            if (!output.CreateCompatibleRenderTarget(stage, size, pixels)) {
                SetError(GetLastErrorResult());
                return false;
            }
            stage.BeginDraw();
            stage.Clear(D2D1::ColorF(0, 0, 0, 0));
            stage.DrawBitmap(src, rect, 1.0f, D2D1_BITMAP_INTERPOLATION_MODE_LINEAR, part);
            const HRESULT hr = stage.EndDraw();
            if (FAILED(hr)) {
                SetError(hr);
                return false;
            }
            // The result receives the stage's picture, which lets the next pass draw it after the
            // stage itself has gone out of scope.
            if (!stage.GetBitmap(result)) {
                SetError(GetLastErrorResult());
                return false;
            }
            return true;
        };
        // The output was begun, so it has to be ended on failure too. Its own result is dropped
        // because the pass has already recorded the error that matters.
        auto abandon = [&] {
            (void)output.EndDraw();
            return E_FAIL;
        };
        // Bilinear sampling reads just four neighbouring pixels, so one large reduction would skip
        // source pixels and break up thin lines. Going through the stage2 and stage1 sizes lets
        // more of them contribute to the result.
        if (s < zoom_->resampleLimitLow) {
            CD2DBitmap first(nullptr, {}, false), second(nullptr, {}, false);
            if (!pass(source, &from, zoom_->stage2Size, zoom_->stage2PixelSize, zoom_->stage2Rect, first))
                return abandon();
            if (!pass(&first, &zoom_->stage2Rect, zoom_->stage1Size, zoom_->stage1PixelSize, zoom_->stage1Rect, second))
                return abandon();
            output.DrawBitmap(&second, to, 1.0f, D2D1_BITMAP_INTERPOLATION_MODE_LINEAR, &zoom_->stage1Rect);
        } else if (s != 1.0f && s < zoom_->resampleLimitHigh) {
            CD2DBitmap first(nullptr, {}, false);
            if (!pass(source, &from, zoom_->stage1Size, zoom_->stage1PixelSize, zoom_->stage1Rect, first))
                return abandon();
            output.DrawBitmap(&first, to, 1.0f, D2D1_BITMAP_INTERPOLATION_MODE_LINEAR, &zoom_->stage1Rect);
        } else {
            // Reached at exactly 1 and from resampleLimitHigh up. Nearest neighbour copies pixels
            // unchanged at 1 and keeps their edges hard when enlarged.
            output.DrawBitmap(source, to, 1.0f, D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR, &from);
        }
        // Painted after the picture, so the margins cover anything drawn into them; without this
        // they would stay transparent from the clear.
        CD2DSolidColorBrush margin(&output, D2D1::ColorF(0, 0, 0, 1), nullptr, false);
        // The second condition keeps the index below four even if the count is larger.
        for (std::int32_t i = 0; i < zoom_->marginCount && i < 4; ++i)
            output.FillRectangle(zoom_->marginRects[std::size_t(i)], &margin);
        return TakePicture(output);
    });
}

D2DSharedBmp32::D2DSharedBmp32(CRenderTarget* target) : D2DBitmapBase(target, QStringLiteral("D2DSharedBmp32")) {}

// Wraps the source's existing surface for another target instead of drawing it again. The source
// has to be valid first, and errors are collected in this bitmap, not in the source.
HRESULT D2DSharedBmp32::CreateShared(CRenderTarget* target, const std::unique_ptr<D2DBmp32>* source)
{
    if (!PrepareTarget(target))
        return E_FAIL;
    D2DBmp32* from = source != nullptr ? source->get() : nullptr;
    if (from == nullptr) {
        AppendErrorId(idSourceBitmapNull);
        return E_FAIL;
    }
    if (!from->IsValid()) {
        AppendErrorId(idSourceBitmapInvalid);
        return E_FAIL;
    }
    D2DSurfacePtr surface;
    const HRESULT hr = target->CreateSharedBitmap(from->Get(), &surface);
    if (FAILED(hr)) {
        SetError(hr);
        return E_FAIL;
    }
    Attach(std::move(surface));
    return S_OK;
}

} // namespace Kestrova
