/*
 * Draws Direct2D-style frames with a QPainter onto the QImage held in surface_, and makes the
 * bitmaps, brushes and stroke styles those frames use. BeginDraw opens the painter, brush drawing
 * goes through painterFor, and EndDraw closes the painter and answers the first failure recorded
 * for the frame. Clear and setSurface only store a colour in owedClear_, so code that touches the
 * pixels has to settle that colour first or, as DrawBitmap and FillRectangle can, work it into its
 * own drawing. Transform, antialias mode and DPI belong to the target, not the painter, and so
 * carry over from frame to frame. The derived targets differ in how they obtain pixels and where a
 * finished frame goes.
 */
#include "afx/d2d/render_target.h"

#include "afx/d2d/bitmap.h"
#include "afx/d2d/brush.h"
#include "afx/d2d/geometry.h"
#include "afx/d2d/text_format.h"
#include "afx/draw/dc.h"

#include <QPainter>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Bitmaps above this many bytes are refused as out of memory before Qt is
// asked (QImage's own limit is 2 GiB minus a margin).
constexpr std::uint64_t maxBitmapBytes = std::uint64_t(1) << 31;

// Both libraries multiply row vectors, so the six values go over in order without transposing: x'
// = x * _11 + y * _21 + _31. With _11 = 2, _21 = 0 and _31 = 5, x = 10 lands on 25.
QTransform qtTransform(const D2D1_MATRIX_3X2_F& m) { return {m._11, m._12, m._21, m._22, m._31, m._32}; }

// Direct2D gives four edges; the two-point form turns them into an origin and a size (right -
// left, bottom - top). Edges in reverse order become a negative size, they are not swapped.
QRectF qtRect(const D2D1_RECT_F& r) { return QRectF(QPointF(r.left, r.top), QPointF(r.right, r.bottom)); }

QColor qtColour(const D2D1_COLOR_F& c)
{
    // fromRgbF expects components from 0 to 1, so a red of 1.5 is cut to 1 and one of -0.2 to 0.
    return QColor::fromRgbF(std::clamp(c.r, 0.f, 1.f), std::clamp(c.g, 0.f, 1.f), std::clamp(c.b, 0.f, 1.f),
                            std::clamp(c.a, 0.f, 1.f));
}

// The QImage format of a pixel format; Invalid when the layer has none.
QImage::Format imageFormat(const D2D1_PIXEL_FORMAT& f)
{
    // An unknown format is taken as B8G8R8A8. Read as a little-endian 32-bit word those bytes are
    // 0xAARRGGBB, which is the layout of both QImage formats used below.
    if (f.format != DXGI_FORMAT_B8G8R8A8_UNORM && f.format != DXGI_FORMAT_UNKNOWN)
        return QImage::Format_Invalid;
    // Straight alpha has no case and ends in Invalid, which checkRows turns into E_INVALIDARG for
    // both bitmap creations.
    switch (f.alphaMode) {
    case D2D1_ALPHA_MODE_UNKNOWN:
    case D2D1_ALPHA_MODE_PREMULTIPLIED: return QImage::Format_ARGB32_Premultiplied;
    case D2D1_ALPHA_MODE_IGNORE: return QImage::Format_RGB32;
    default: return QImage::Format_Invalid;
    }
}

D2DBitmapCreationHook& bitmapCreationHook()
{
    // Handed out by reference so that AfxSetD2DBitmapCreationHook can swap the one stored hook in
    // place.
    static D2DBitmapCreationHook hook;
    return hook;
}

// The hook's answer for a creation of size: S_OK without a hook.
HRESULT askCreationHook(D2D1_SIZE_U size)
{
    // Both creations ask before they check size, rows or format, so a hook sees sizes not yet
    // validated and its failure wins over E_INVALIDARG.
    const D2DBitmapCreationHook& hook = bitmapCreationHook();
    return hook ? hook(size) : S_OK;
}

// The order of the tests decides the answer: format and size limits first, then the empty size,
// then the rows, and memory last.
HRESULT checkRows(D2D1_SIZE_U size, const void* rows, UINT32 pitch, QImage::Format format)
{
    // The width limit keeps width * 4, the bytes of a row, within an int; the height limit keeps
    // the later cast to int from turning negative.
    if (format == QImage::Format_Invalid || size.width > UINT32(std::numeric_limits<int>::max() / 4) ||
        size.height > UINT32(std::numeric_limits<int>::max()))
        return E_INVALIDARG;
    // An empty bitmap has no rows to read, so it passes even with null rows and a pitch of 0.
    // CreateBitmapOverRows refuses empty sizes itself before it gets here.
    if (size.width == 0 || size.height == 0)
        return S_OK;
    // The pitch may exceed the row (padding) but not fall short of it: 100 pixels need at least
    // 400 bytes.
    if (rows == nullptr || std::uint64_t(pitch) < std::uint64_t(size.width) * 4)
        return E_INVALIDARG;
    // Counted in 64 bits, since the product can pass 32. 32768 x 16384 pixels are exactly 2^31
    // bytes and pass; one more row is refused. QImage may still fail on a size that passes, which
    // CreateBitmap tests separately.
    if (std::uint64_t(size.width) * 4 * size.height > maxBitmapBytes)
        return E_OUTOFMEMORY;
    return S_OK;
}

} // namespace

std::vector<FLOAT> d2dDashPattern(D2D1_DASH_STYLE style, const FLOAT* dashes, UINT32 count)
{
    std::vector<FLOAT> pattern;
    // Entries alternate dash and gap in units of the pen width: {2, 2, 0, 2} at width 3 is a dash
    // of 6, a gap of 6, a dash of no length and a gap of 6. An empty pattern means a solid line to
    // d2dPen.
    switch (style) {
    case D2D1_DASH_STYLE_SOLID: return {};
    case D2D1_DASH_STYLE_DASH: pattern = {2, 2}; break;
    case D2D1_DASH_STYLE_DOT: pattern = {0, 2}; break;
    case D2D1_DASH_STYLE_DASH_DOT: pattern = {2, 2, 0, 2}; break;
    case D2D1_DASH_STYLE_DASH_DOT_DOT: pattern = {2, 2, 0, 2, 0, 2}; break;
    case D2D1_DASH_STYLE_CUSTOM:
        // A custom style without dashes leaves the pattern empty and is drawn solid.
        if (dashes)
            pattern.assign(dashes, dashes + count);
        break;
    }
    if (pattern.size() % 2 == 1)
        pattern.insert(pattern.end(), pattern.begin(), pattern.end());
    return pattern;
}

QPen d2dPen(const QBrush& brush, FLOAT width, const D2DStrokeStyle* style)
{
    QPen pen(brush, width);
    if (!style) {
        // These have to be set even for the plain stroke, because a QPen starts with square caps
        // and bevel joins, which would lengthen lines and cut corners.
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        pen.setMiterLimit(10);
        return pen;
    }
    const auto& p = style->properties;
    // Decided by the pattern and not by dashStyle, so a custom style with no dashes counts as
    // solid and takes its start cap.
    const bool dashed = !style->dashes.empty();
    const D2D1_CAP_STYLE cap = dashed ? p.dashCap : p.startCap;
    // A cap that is neither square nor round, such as the triangle, is drawn flat.
    pen.setCapStyle(cap == D2D1_CAP_STYLE_SQUARE  ? Qt::SquareCap
                    : cap == D2D1_CAP_STYLE_ROUND ? Qt::RoundCap
                                                  : Qt::FlatCap);
    pen.setJoinStyle(p.lineJoin == D2D1_LINE_JOIN_ROUND   ? Qt::RoundJoin
                     : p.lineJoin == D2D1_LINE_JOIN_BEVEL ? Qt::BevelJoin
                                                          : Qt::MiterJoin);
    pen.setMiterLimit(p.miterLimit);
    if (dashed) {
        QList<qreal> pattern;
        // D2DStrokeStyle is a plain struct that can be filled without CreateStrokeStyle and its
        // check, so negative lengths are cut to 0 here as well.
        for (FLOAT d : style->dashes)
            pattern.push_back(std::max(d, 0.f));
        pen.setDashPattern(pattern);
        // Both Qt and Direct2D count dashes and their offset in widths.
        pen.setDashOffset(p.dashOffset);
    }
    return pen;
}

HRESULT D2DFactory::CreateStrokeStyle(const D2D1_STROKE_STYLE_PROPERTIES& properties, const FLOAT* dashes,
                                      UINT32 dashCount, D2DStrokeStylePtr* style) const
{
    // A custom style may have a count of 0, with or without a pointer; a count above 0 needs the
    // dashes.
    if (!style || (properties.dashStyle == D2D1_DASH_STYLE_CUSTOM && dashCount > 0 && !dashes) ||
        properties.dashStyle > D2D1_DASH_STYLE_CUSTOM)
        return E_INVALIDARG;
    // Written as a negated comparison so that NaN is refused too: NaN >= 0 is false, whereas a
    // test for dashes[i] < 0 would let it through. A null pointer with another dash style skips
    // the loop.
    for (UINT32 i = 0; i < dashCount && dashes; ++i)
        if (!(dashes[i] >= 0))
            return E_INVALIDARG;
    auto made = std::make_shared<D2DStrokeStyle>();
    made->properties = properties;
    made->dashes = d2dDashPattern(properties.dashStyle, dashes, dashCount);
    *style = std::move(made);
    return S_OK;
}

D2DBitmapCreationHook AfxSetD2DBitmapCreationHook(D2DBitmapCreationHook hook)
{
    // The previous hook is returned so that a caller can put it back when done.
    return std::exchange(bitmapCreationHook(), std::move(hook));
}

_AFX_D2D_STATE* AfxGetD2DState()
{
    static _AFX_D2D_STATE state;
    return &state;
}

// ---- resources ----

CD2DResource::CD2DResource(CRenderTarget* parentTarget, bool autoDestroy)
    : m_pParentTarget(parentTarget), m_bIsAutoDestroy(autoDestroy)
{
    // Registration lets the target clear m_pParentTarget when it goes, so the resource is not left
    // pointing at a dead target.
    if (m_pParentTarget)
        m_pParentTarget->attach(this);
}

CD2DResource::~CD2DResource()
{
    // Null when the target went first: its destructor cleared the pointer, and there is no list
    // left to be erased from.
    if (m_pParentTarget)
        m_pParentTarget->detach(this);
}

HRESULT CD2DResource::ReCreate(CRenderTarget* target)
{
    // Destroy comes first so that Create starts from an empty resource, even when the target is a
    // different one from before.
    Destroy();
    return Create(target);
}

// ---- render target ----

CRenderTarget::CRenderTarget() = default;

CRenderTarget::~CRenderTarget()
{
    // A frame still open is dropped without EndDraw. The painter has to end here, while surface_
    // still holds the image it paints on; members are destroyed only after this body.
    if (painter_) {
        painter_->end();
        delete painter_;
    }
    // Auto-destroyed resources go with their target; the others only lose it.
    const auto resources = std::move(resources_);
    // Runs over a list moved out of the member, so resources_ is already empty while resources are
    // being deleted. Those with automatic destruction must come from new and must not be deleted
    // by their owner as well.
    for (CD2DResource* r : resources) {
        // Cleared before the delete, so that the resource's destructor does not call detach on
        // this half-destroyed target.
        r->m_pParentTarget = nullptr;
        if (r->m_bIsAutoDestroy)
            delete r;
    }
}

void CRenderTarget::attach(CD2DResource* resource) { resources_.push_back(resource); }

void CRenderTarget::detach(CD2DResource* resource) { std::erase(resources_, resource); }

void CRenderTarget::fail(HRESULT hr)
{
    // Only the first failure is kept; later ones are often just its consequences.
    if (SUCCEEDED(frameResult_))
        frameResult_ = hr;
}

void CRenderTarget::BeginDraw()
{
    // A second BeginDraw leaves the open frame running and marks it failed, which its EndDraw then
    // reports.
    if (painter_ || !surface_) {
        fail(D2DERR_WRONG_STATE);
        return;
    }
    frameResult_ = S_OK;
    painter_ = new QPainter(&surface_->image);
    // A new painter starts with an identity transform and default hints, so the kept state has to
    // be applied for each frame.
    applyState();
}

HRESULT CRenderTarget::EndDraw()
{
    if (!painter_)
        return D2DERR_WRONG_STATE;
    // Must come before the painter ends: settleClearOutside paints through painter_ whenever it is
    // not null. Without this call a frame holding nothing but a Clear would leave the old pixels.
    settleClear();
    painter_->end();
    delete painter_;
    painter_ = nullptr;
    // Hands out the result and resets it, so one frame's failure is not reported again by the
    // next.
    return std::exchange(frameResult_, S_OK);
}

void CRenderTarget::applyState()
{
    if (!painter_)
        return;
    painter_->setWorldTransform(qtTransform(transform_));
    painter_->setRenderHint(QPainter::Antialiasing, antialias_ == D2D1_ANTIALIAS_MODE_PER_PRIMITIVE);
    painter_->setRenderHint(QPainter::TextAntialiasing, true);
}

void CRenderTarget::SetTransform(const D2D1_MATRIX_3X2_F& transform)
{
    // Stored even outside a frame, where no painter exists; applyState passes it on at the next
    // BeginDraw.
    transform_ = transform;
    if (painter_)
        painter_->setWorldTransform(qtTransform(transform_));
}

void CRenderTarget::SetAntialiasMode(D2D1_ANTIALIAS_MODE mode)
{
    antialias_ = mode;
    if (painter_)
        painter_->setRenderHint(QPainter::Antialiasing, antialias_ == D2D1_ANTIALIAS_MODE_PER_PRIMITIVE);
}

D2D1_SIZE_U CRenderTarget::GetPixelSize() const
{
    if (!surface_)
        return {};
    return {UINT32(surface_->image.width()), UINT32(surface_->image.height())};
}

D2D1_SIZE_F CRenderTarget::GetSize() const
{
    const D2D1_SIZE_U px = GetPixelSize();
    // 150 pixels at 144 DPI are 100 units. A DPI of 0 or less gives 0 instead of a division by
    // zero.
    return {dpi_.width > 0 ? px.width * 96.f / dpi_.width : 0.f,
            dpi_.height > 0 ? px.height * 96.f / dpi_.height : 0.f};
}

const D2DSurfacePtr& CRenderTarget::surface() const
{
    // Callers of surface() read the image directly, so the owed colour has to be in it by then.
    settleClear();
    return surface_;
}

void CRenderTarget::setSurface(D2DSurfacePtr surface)
{
    surface_ = std::move(surface);
    // The QImage made in takeNewPixels has uninitialised memory, and this debt is what makes it
    // transparent. It also replaces a clear still owed to the previous pixels.
    owedClear_ = QColor(Qt::transparent);
}

// An empty rectangle covers nothing, so the whole image is written.
void CRenderTarget::settleClear() const { settleClearOutside(QRect()); }

void CRenderTarget::settleClearOutside(const QRect& covered) const
{
    if (!owedClear_)
        return;
    // Taken out before painting, so the debt is paid once; owedClear_ is mutable because const
    // readers such as surface() settle it too.
    const QColor colour = *std::exchange(owedClear_, std::nullopt);
    if (!surface_)
        return;
    QImage& image = surface_->image;
    // A fresh target read before its first frame needs no painter: premultiplied transparent is
    // all zero bits.
    if (!painter_ && colour.alpha() == 0 && covered.isEmpty()) {
        image.fill(0);
        return;
    }
    // Clear ignores the transform and blending: every pixel becomes the colour.
    QPainter own;
    QPainter* p = painter_;
    // Outside a frame a painter of its own is opened for this call. During a frame the open one
    // has to serve, since a QImage takes one active painter at a time.
    if (!p) {
        own.begin(&image);
        p = &own;
    }
    p->save();
    p->resetTransform();
    // Source mode stores the colour with its alpha; source-over would let old pixels show through
    // a translucent clear.
    p->setCompositionMode(QPainter::CompositionMode_Source);
    const QRect all(QPoint(0, 0), image.size());
    // QRect's right() and bottom() are the last pixel inside, hence the + 1 and - 1 below. For
    // (10, 20) sized 30 x 40 in a 100 x 80 image the bands are rows 0-19 and 60-79, then in rows
    // 20-59 columns 0-9 and 40-99.
    const QRect inside = covered.intersected(all);
    if (inside.isEmpty()) {
        p->fillRect(all, colour);
    } else {
        // The bands above and below, and the parts left and right of it.
        p->fillRect(QRect(0, 0, all.width(), inside.top()), colour);
        p->fillRect(QRect(0, inside.bottom() + 1, all.width(), all.height() - inside.bottom() - 1), colour);
        p->fillRect(QRect(0, inside.top(), inside.left(), inside.height()), colour);
        p->fillRect(QRect(inside.right() + 1, inside.top(), all.width() - inside.right() - 1, inside.height()), colour);
    }
    p->restore();
}

// Source-over of a premultiplied pixel s onto a clear u that is transparent
// or opaque black (no colour in u): a transparent pixel leaves u, any other
// keeps its colours and takes alpha 255 over black (s + (255 - sa) << 24),
// its own alpha over transparent.
bool CRenderTarget::copyOverOwedClear(const QImage& image, const QRect& from, const QPoint& to, FLOAT opacity)
{
    // Opacity or a transform would need Qt's own drawing. Returning false leaves owedClear_ in
    // place, so DrawBitmap can go on the ordinary way.
    if (!owedClear_ || opacity < 1 || !qtTransform(transform_).isIdentity())
        return false;
    QImage& pixels = surface_->image;
    // The loops below handle premultiplied 32-bit words only. Equal data pointers mean the target
    // is drawn onto itself, as with a bitmap from GetBitmap; filling rows with the clear would
    // destroy source pixels before they are read.
    if (pixels.format() != QImage::Format_ARGB32_Premultiplied ||
        image.format() != QImage::Format_ARGB32_Premultiplied || image.constBits() == pixels.constBits())
        return false;
    // With no colour in the clear, the blend s + (1 - sa) * u changes nothing but alpha, so an OR
    // can replace the multiplication.
    const QRgba64 owed = owedClear_->rgba64();
    if (owed.red() != 0 || owed.green() != 0 || owed.blue() != 0 || (owed.alpha() != 0 && owed.alpha() != 65535))
        return false;
    const std::uint32_t under = owed.alpha() != 0 ? 0xFF000000u : 0u;
    // Qt draws the part of from inside the image, one to one; the pixels
    // it leaves keep the clear.
    const QRect part = from.intersected(image.rect());
    // Target pixel x shows source pixel x - shift.x(). With from starting at (-2, 0), to at (5, 5)
    // and a 10 x 10 size, shift is (7, 5); the part inside the image starts at column 0 and lands
    // on target column 7.
    const QPoint shift = to - from.topLeft();
    const QRect covered = part.translated(shift).intersected(pixels.rect());
    if (covered.isEmpty())
        return false;
    // The copy is now certain to happen. The debt has to go, or the next settleClear would paint
    // the clear over the copied pixels.
    owedClear_.reset();
    const int width = pixels.width();
    const int left = covered.left(), right = covered.right() + 1;
    for (int y = 0; y < pixels.height(); ++y) {
        auto* d = reinterpret_cast<std::uint32_t*>(pixels.scanLine(y));
        if (y < covered.top() || y > covered.bottom()) {
            std::fill(d, d + width, under);
            continue;
        }
        std::fill(d, d + left, under);
        std::fill(d + right, d + width, under);
        // Shifted by the horizontal offset so that s and d take the same index x.
        const auto* s = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y - shift.y())) - shift.x();
        int x = left;
#if defined(__SSE2__)
        const __m128i alpha = _mm_set1_epi32(int(0xFF000000u)), u = _mm_set1_epi32(int(under));
        // Four pixels at a time, with unaligned access because left may be at an arbitrary column.
        // The mask marks pixels of alpha 0, andnot zeroes them, and the OR adds the clear:
        // 0x80402010 becomes 0xFF402010 over black and stays as it is over transparent.
        for (; x + 4 <= right; x += 4) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
            const __m128i clear = _mm_cmpeq_epi32(_mm_and_si128(v, alpha), _mm_setzero_si128());
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_or_si128(_mm_andnot_si128(clear, v), u));
        }
#endif
        // Takes the up to three pixels left over, or the whole row where SSE2 is not built in; it
        // must give the same result as the vector loop.
        for (; x < right; ++x)
            d[x] = ((s[x] >> 24) != 0 ? s[x] : 0u) | under;
    }
    return true;
}

// The painter set up for a brush (opacity, the brush's own transform), or
// null when nothing can be drawn.
QPainter* CRenderTarget::painterFor(CD2DBrush* brush)
{
    // Without a frame the failure is recorded and null returned, which the callers treat as
    // nothing to draw.
    if (!painter_) {
        fail(D2DERR_WRONG_STATE);
        return nullptr;
    }
    settleClear();
    if (!brush)
        return nullptr;
    // Brushes are created on first use. One that cannot be created skips the drawing and records
    // no failure for the frame.
    if (!brush->IsValid() && FAILED(brush->Create(this)))
        return nullptr;
    const D2DBrushState& state = *brush->Get();
    // Set on every call, as the painter still carries the opacity and smoothing of the previous
    // drawing, DrawBitmap's included.
    painter_->setOpacity(state.opacity);
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, state.smooth);
    return painter_;
}

namespace {
QBrush brushOf(const D2DBrushState& state)
{
    QBrush b = state.brush;
    if (!state.transform.isIdentity())
        b.setTransform(state.transform);
    return b;
}
} // namespace

void CRenderTarget::Clear(const D2D1_COLOR_F& colour)
{
    if (!painter_) {
        fail(D2DERR_WRONG_STATE);
        return;
    }
    // Only noted: a second Clear before any drawing replaces the first at no cost.
    owedClear_ = qtColour(colour);
}

void CRenderTarget::PushAxisAlignedClip(const D2D1_RECT_F& rect, D2D1_ANTIALIAS_MODE)
{
    if (!painter_) {
        fail(D2DERR_WRONG_STATE);
        return;
    }
    // Saves the painter's state for PopAxisAlignedClip to restore, so each push needs its own pop.
    // The intersect mode below means an inner clip can only narrow the outer one.
    painter_->save();
    painter_->setClipRect(qtRect(rect), Qt::IntersectClip);
}

void CRenderTarget::PopAxisAlignedClip()
{
    if (!painter_) {
        fail(D2DERR_WRONG_STATE);
        return;
    }
    painter_->restore();
}

void CRenderTarget::FillRectangle(const D2D1_RECT_F& rect, CD2DBrush* brush)
{
    // An opaque fill of whole pixels hides the clear under it: the clear is
    // written around it only.
    if (owedClear_ && brush && (brush->IsValid() || SUCCEEDED(brush->Create(this)))) {
        const D2DBrushState& state = *brush->Get();
        const QRectF area = qtRect(rect);
        // Opaque takes full opacity and either a solid colour of alpha 255 or a texture without an
        // alpha channel; otherwise the colour beneath shows through and must be the clear's.
        const bool opaque =
            state.opacity >= 1 &&
            ((state.brush.style() == Qt::SolidPattern && state.brush.color().alpha() == 255) ||
             (state.brush.style() == Qt::TexturePattern && !state.brush.textureImage().hasAlphaChannel()));
        // Whole-number edges and no transform mean that no edge pixel is partly covered. An edge
        // at 10.5 fails the comparison, and painterFor then settles the whole clear.
        if (opaque && QRectF(area.toRect()) == area && qtTransform(transform_).isIdentity())
            settleClearOutside(area.toRect());
    }
    if (QPainter* p = painterFor(brush))
        p->fillRect(qtRect(rect), brushOf(*brush->Get()));
}

void CRenderTarget::FillEllipse(const D2D1_RECT_F& box, CD2DBrush* brush)
{
    if (QPainter* p = painterFor(brush)) {
        // Without this the pen left by an earlier outline would be drawn around the fill.
        p->setPen(Qt::NoPen);
        p->setBrush(brushOf(*brush->Get()));
        p->drawEllipse(qtRect(box));
    }
}

void CRenderTarget::DrawEllipse(const D2D1_RECT_F& box, CD2DBrush* brush, FLOAT width, const D2DStrokeStyle* style)
{
    if (QPainter* p = painterFor(brush)) {
        p->setPen(d2dPen(brushOf(*brush->Get()), width, style));
        // Without this the brush left by an earlier fill would paint the inside as well.
        p->setBrush(Qt::NoBrush);
        p->drawEllipse(qtRect(box));
    }
}

void CRenderTarget::FillRoundedRectangle(const D2D1_ROUNDED_RECT& rect, CD2DBrush* brush)
{
    if (QPainter* p = painterFor(brush)) {
        p->setPen(Qt::NoPen);
        p->setBrush(brushOf(*brush->Get()));
        // The radii are in the rectangle's own units, Qt's default for this call, not percentages
        // of its size.
        p->drawRoundedRect(qtRect(rect.rect), rect.radiusX, rect.radiusY);
    }
}

void CRenderTarget::DrawRoundedRectangle(const D2D1_ROUNDED_RECT& rect, CD2DBrush* brush, FLOAT width,
                                         const D2DStrokeStyle* style)
{
    if (QPainter* p = painterFor(brush)) {
        p->setPen(d2dPen(brushOf(*brush->Get()), width, style));
        p->setBrush(Qt::NoBrush);
        p->drawRoundedRect(qtRect(rect.rect), rect.radiusX, rect.radiusY);
    }
}

void CRenderTarget::DrawRectangle(const D2D1_RECT_F& rect, CD2DBrush* brush, FLOAT width, const D2DStrokeStyle* style)
{
    if (QPainter* p = painterFor(brush)) {
        p->setPen(d2dPen(brushOf(*brush->Get()), width, style));
        p->setBrush(Qt::NoBrush);
        p->drawRect(qtRect(rect));
    }
}

void CRenderTarget::DrawLine(const D2D1_POINT_2F& from, const D2D1_POINT_2F& to, CD2DBrush* brush, FLOAT width,
                             const D2DStrokeStyle* style)
{
    if (QPainter* p = painterFor(brush)) {
        p->setPen(d2dPen(brushOf(*brush->Get()), width, style));
        p->drawLine(QPointF(from.x, from.y), QPointF(to.x, to.y));
    }
}

void CRenderTarget::FillGeometry(CD2DGeometry* geometry, CD2DBrush* brush)
{
    // Tested ahead of painterFor, so an invalid geometry neither settles the clear nor records a
    // failure.
    if (!geometry || !geometry->IsValid())
        return;
    if (QPainter* p = painterFor(brush))
        p->fillPath(geometry->path(), brushOf(*brush->Get()));
}

void CRenderTarget::DrawGeometry(CD2DGeometry* geometry, CD2DBrush* brush, FLOAT width, const D2DStrokeStyle* style)
{
    if (!geometry || !geometry->IsValid())
        return;
    if (QPainter* p = painterFor(brush))
        p->strokePath(geometry->path(), d2dPen(brushOf(*brush->Get()), width, style));
}

void CRenderTarget::FillMesh(CD2DMesh* mesh, CD2DBrush* brush)
{
    if (!mesh || !mesh->IsValid())
        return;
    if (QPainter* p = painterFor(brush))
        p->fillPath(mesh->filledPath(), brushOf(*brush->Get()));
}

void CRenderTarget::DrawBitmap(CD2DBitmap* bitmap, const D2D1_RECT_F& dest, FLOAT opacity,
                               D2D1_BITMAP_INTERPOLATION_MODE mode, const D2D1_RECT_F* source)
{
    if (!painter_) {
        fail(D2DERR_WRONG_STATE);
        return;
    }
    if (!bitmap || !bitmap->IsValid())
        return;
    const QImage& image = bitmap->Get()->image;
    const QRectF from = source ? qtRect(*source) : QRectF(image.rect());
    const QRectF to = qtRect(dest);
    // 1:1 on whole pixels: Qt's blit of a point and a source rectangle.
    const QRect whole = to.toRect();
    // Source and destination must both lie on whole pixels and agree in size: (0, 0)-(32, 32) into
    // (10, 10)-(42, 42) qualifies, a destination 33 wide does not. The transform is not tested
    // here; copyOverOwedClear does that itself.
    const bool oneToOne = QRectF(whole) == to && from.toRect().size() == whole.size() && QRectF(from.toRect()) == from;
    // Has to be tried before settleClear, which would pay the debt this path relies on.
    if (oneToOne && copyOverOwedClear(image, from.toRect(), whole.topLeft(), opacity))
        return;
    settleClear();
    painter_->setOpacity(std::clamp(opacity, 0.f, 1.f));
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, mode == D2D1_BITMAP_INTERPOLATION_MODE_LINEAR);
    if (oneToOne) {
        painter_->drawImage(whole.topLeft(), image, from.toRect());
        return;
    }
    painter_->drawImage(to, image, from);
}

void CRenderTarget::DrawText(const QString& text, const D2D1_RECT_F& rect, CD2DBrush* brush, CD2DTextFormat* format)
{
    QPainter* p = painterFor(brush);
    if (!p)
        return;
    // Built once, on the first call, and used whenever no format is given.
    static const QFont fallback = [] {
        QFont f(CD2DTextFormat::cjkFamily());
        f.setPixelSize(12);
        return f;
    }();
    if (format && !format->IsValid())
        format->Create(this);
    p->setFont(format ? format->font() : fallback);
    // Qt paints glyphs with the pen's brush, so this is how gradients or textures reach the text.
    p->setPen(QPen(brushOf(*brush->Get()), 1));
    const int flags = format ? format->textFlags() : int(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
    p->drawText(qtRect(rect), flags, text);
}

bool CRenderTarget::CreateCompatibleRenderTarget(CBitmapRenderTarget& target, D2D1_SIZE_F desiredSize,
                                                 D2D1_SIZE_U pixelSize)
{
    D2D1_SIZE_U size = pixelSize;
    // One zero side is enough to ignore pixelSize, and likewise desiredSize below, where this
    // target's own size takes over.
    if (size.width == 0 || size.height == 0) {
        const D2D1_SIZE_F want = (desiredSize.width > 0 && desiredSize.height > 0) ? desiredSize : GetSize();
        // Rounded up so that a fractional size still fits: 100 units at 144 DPI give 150 pixels,
        // 100.5 units at 96 DPI give 101.
        size = {UINT32(std::ceil(want.width * dpi_.width / 96.f)), UINT32(std::ceil(want.height * dpi_.height / 96.f))};
    }
    // With the same DPI a unit spans the same number of pixels on both targets.
    target.SetDpi(dpi_);
    return target.createPixels(size);
}

// Without a source, this is passed to checkRows merely as a non-null pointer, which is compared
// and not read.
HRESULT CRenderTarget::CreateBitmap(D2D1_SIZE_U size, const void* source, UINT32 pitch,
                                    const D2D1_BITMAP_PROPERTIES& properties, D2DSurfacePtr* bitmap) const
{
    if (!bitmap)
        return E_POINTER;
    if (const HRESULT hr = askCreationHook(size); FAILED(hr))
        return hr;
    const QImage::Format format = imageFormat(properties.pixelFormat);
    // Without a source the bitmap is made transparent and the pitch unused.
    if (HRESULT hr = source ? checkRows(size, source, pitch, format) : checkRows(size, this, size.width * 4, format);
        FAILED(hr))
        return hr;
    auto made = std::make_shared<D2DSurface>();
    made->image = QImage(int(size.width), int(size.height), format);
    // A null image is the expected result for an empty size and counts as failure only when pixels
    // were asked for.
    if (made->image.isNull() && size.width && size.height)
        return E_OUTOFMEMORY;
    if (source) {
        const std::size_t rowBytes = std::size_t(size.width) * 4;
        // Copied row by row since the caller's pitch and QImage's own row length may differ.
        for (UINT32 y = 0; y < size.height; ++y)
            std::memcpy(made->image.scanLine(int(y)), static_cast<const std::uint8_t*>(source) + std::size_t(y) * pitch,
                        rowBytes);
    } else {
        made->image.fill(0);
    }
    *bitmap = std::move(made);
    return S_OK;
}

HRESULT CRenderTarget::CreateBitmapOverRows(D2D1_SIZE_U size, void* rows, UINT32 pitch,
                                            const D2D1_BITMAP_PROPERTIES& properties, D2DSurfacePtr* bitmap) const
{
    if (!bitmap)
        return E_POINTER;
    if (const HRESULT hr = askCreationHook(size); FAILED(hr))
        return hr;
    const QImage::Format format = imageFormat(properties.pixelFormat);
    if (size.width == 0 || size.height == 0 || !rows)
        return E_INVALIDARG;
    // Nothing is allocated for wrapped rows, so a size over the byte limit is answered as a bad
    // argument rather than as lack of memory.
    if (HRESULT hr = checkRows(size, rows, pitch, format); FAILED(hr))
        return hr == E_OUTOFMEMORY ? E_INVALIDARG : hr;
    auto made = std::make_shared<D2DSurface>();
    // The non-const pointer selects the QImage constructor that writes through to the caller's
    // rows.
    made->image = QImage(static_cast<uchar*>(rows), int(size.width), int(size.height), qsizetype(pitch), format);
    made->wrapped = true;
    *bitmap = std::move(made);
    return S_OK;
}

HRESULT CRenderTarget::CreateSharedBitmap(const D2DSurfacePtr& source, D2DSurfacePtr* bitmap) const
{
    if (!bitmap)
        return E_POINTER;
    if (!source)
        return E_INVALIDARG;
    *bitmap = source;
    return S_OK;
}

HRESULT CRenderTarget::CreateSolidColorBrush(const D2D1_COLOR_F& colour, const D2D1_BRUSH_PROPERTIES* brushProperties,
                                             std::shared_ptr<D2DBrushState>* brush) const
{
    if (!brush)
        return E_POINTER;
    auto made = std::make_shared<D2DBrushState>();
    made->brush = QBrush(qtColour(colour));
    if (brushProperties) {
        made->opacity = std::clamp(brushProperties->opacity, 0.f, 1.f);
        made->transform = qtTransform(brushProperties->transform);
    }
    *brush = std::move(made);
    return S_OK;
}

HRESULT CRenderTarget::CreateBitmapBrush(const D2DSurfacePtr& bitmap, const D2D1_BITMAP_BRUSH_PROPERTIES& properties,
                                         const D2D1_BRUSH_PROPERTIES* brushProperties,
                                         std::shared_ptr<D2DBrushState>* brush) const
{
    if (!brush)
        return E_POINTER;
    if (!bitmap || bitmap->image.isNull())
        return E_INVALIDARG;
    auto made = std::make_shared<D2DBrushState>();
    QImage tile = bitmap->image;
    // Qt repeats a texture; a mirrored repeat is the repeat of a tile twice
    // as large with the mirrored copies in it.
    const bool mirrorX = properties.extendModeX == D2D1_EXTEND_MODE_MIRROR;
    const bool mirrorY = properties.extendModeY == D2D1_EXTEND_MODE_MIRROR;
    if (mirrorX || mirrorY) {
        // Doubled only along mirrored axes: a 10 x 8 tile mirrored both ways becomes 20 x 16, with
        // the copy flipped both ways in the far corner.
        QImage big(tile.width() * (mirrorX ? 2 : 1), tile.height() * (mirrorY ? 2 : 1), tile.format());
        if (big.isNull())
            return E_OUTOFMEMORY;
        QPainter p(&big);
        // The new image is uninitialised, so the tiles must replace its pixels, not blend with
        // them.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, tile);
        if (mirrorX)
            p.drawImage(tile.width(), 0, tile.mirrored(true, false));
        if (mirrorY)
            p.drawImage(0, tile.height(), tile.mirrored(false, true));
        if (mirrorX && mirrorY)
            p.drawImage(tile.width(), tile.height(), tile.mirrored(true, true));
        p.end();
        tile = big;
    }
    made->brush = QBrush(tile);
    made->smooth = properties.interpolationMode == D2D1_BITMAP_INTERPOLATION_MODE_LINEAR;
    if (brushProperties) {
        made->opacity = std::clamp(brushProperties->opacity, 0.f, 1.f);
        made->transform = qtTransform(brushProperties->transform);
    }
    *brush = std::move(made);
    return S_OK;
}

// ---- offscreen, device-context and window targets ----

bool CRenderTarget::takeNewPixels(D2D1_SIZE_U size)
{
    if (size.width == 0 || size.height == 0 || std::uint64_t(size.width) * size.height * 4 > maxBitmapBytes)
        return false;
    auto surface = std::make_shared<D2DSurface>();
    surface->image = QImage(int(size.width), int(size.height), QImage::Format_ARGB32_Premultiplied);
    if (surface->image.isNull())
        return false;
    // Reached only once the allocation has succeeded, so a failure leaves the old pixels and the
    // clear owed to them untouched.
    setSurface(std::move(surface));
    return true;
}

bool CBitmapRenderTarget::createPixels(D2D1_SIZE_U size)
{
    // Refused during a frame, because the open painter still paints on the current image. Sizes
    // within the side limit can still exceed the byte limit in takeNewPixels.
    return !IsDrawing() && size.width <= 65536 && size.height <= 65536 && takeNewPixels(size);
}

bool CDCRenderTarget::BindDC(CDC& dc, const CRect& rect)
{
    if (IsDrawing() || rect.IsRectEmpty() || !dc.painter().isActive()) {
        errno = EINVAL;
        return false;
    }
    if (!takeNewPixels(D2D1::SizeU(UINT32(rect.Width()), UINT32(rect.Height())))) {
        errno = ENOMEM;
        return false;
    }
    // Set last, so a failed bind keeps the earlier binding. Only the pointer is kept: the CDC has
    // to live until the last EndDraw that draws into it.
    dc_ = &dc;
    rect_ = rect;
    return true;
}

// EndDraw is not virtual, so the copy into the context happens only when it is called on the
// CDCRenderTarget type.
HRESULT CDCRenderTarget::EndDraw()
{
    if (!dc_) {
        // The frame is still ended, so that an unbound target does not stay in the drawing state.
        CRenderTarget::EndDraw();
        return D2DERR_WRONG_STATE;
    }
    const HRESULT hr = CRenderTarget::EndDraw();
    if (SUCCEEDED(hr)) {
        // Alpha ignored: the stored colour channels as they stand, opaque.
        QImage frame = surface()->image.copy();
        for (int y = 0; y < frame.height(); ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(frame.scanLine(y));
            for (int x = 0; x < frame.width(); ++x)
                row[x] |= 0xFF000000u;
        }
        // Relabels the pixels without converting them. RGB32 expects an alpha byte of 255, which
        // the loop has just set: 0x80402010 became 0xFF402010.
        frame.reinterpretAsFormat(QImage::Format_RGB32);
        QPainter& painter = dc_->painter();
        // Saved and restored so that the composition mode does not leak into the context's later
        // drawing.
        painter.save();
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPoint(rect_.left, rect_.top), frame);
        painter.restore();
    }
    return hr;
}

bool CBitmapRenderTarget::GetBitmap(CD2DBitmap& bitmap) const
{
    if (!surface())
        return false;
    // surface() has settled the owed clear, so the bitmap does not start with stale or
    // uninitialised pixels.
    bitmap.Attach(surface());
    return true;
}

bool CHwndRenderTarget::resize(D2D1_SIZE_U size)
{
    // An unchanged size succeeds even during a frame and keeps the contents; a new size needs the
    // frame ended and starts out transparent.
    if (surface() && GetPixelSize().width == size.width && GetPixelSize().height == size.height)
        return true;
    return !IsDrawing() && takeNewPixels(size);
}
