// The zoom and scroll state of a view: the table steps, the limits, the
// layout derived from scale, scroll position, client and image sizes.
#include "d2d/d2dresource/d2dscaledbitmapdata.h"

#include "common/property/main.h"

#include <algorithm>
#include <cmath>

namespace Kestrova {

namespace {

// Limits shared by all instances, as factors: 0.01 is 1 percent. UpdateZoomLimits is what changes
// them.
float globalMin = 0.01f;
float globalMax = 100.0f;

std::set<D2DScaledBitmapData*>& registry()
{
    // Built on first use inside an instance's constructor, so it exists before the first entry is
    // added, even for an instance with static storage, and outlives that instance.
    static std::set<D2DScaledBitmapData*> live;
    return live;
}

// The wheel's flag of a held Shift key.
constexpr std::uint32_t wheelShiftFlag = 0x0004;

} // namespace

// The entries must stay in ascending order, as both step functions take the first match of a
// linear scan.
const std::array<float, D2DScaledBitmapData::zoomTableSize> D2DScaledBitmapData::zoomTable = {
    0.01f, 0.013f, 0.016f, 0.02f, 0.025f, 0.032f, 0.04f, 0.05f, 0.063f, 0.08f, 0.1f,  0.126f, 0.158f, 0.2f,
    0.25f, 0.333f, 0.4f,   0.5f,  0.6f,   0.75f,  1.0f,  1.25f, 1.6f,   2.0f,  2.5f,  3.0f,   4.0f,   5.0f,
    6.0f,  7.0f,   8.0f,   10.0f, 12.0f,  16.0f,  20.0f, 25.0f, 32.0f,  40.0f, 50.0f, 63.0f,  80.0f,  100.0f};

// The right and bottom edges are inclusive, so -1 stands for an empty image, the same rectangle
// SetImageSize gives for 0 by 0.
D2DScaledBitmapData::D2DScaledBitmapData() : imageRect(0, 0, -1, -1) { registry().insert(this); }

D2DScaledBitmapData::~D2DScaledBitmapData() { registry().erase(this); }

const std::set<D2DScaledBitmapData*>& D2DScaledBitmapData::liveScaledBitmaps() { return registry(); }

float D2DScaledBitmapData::globalMinZoom() { return globalMin; }
float D2DScaledBitmapData::globalMaxZoom() { return globalMax; }

// Returns to the state without image and client but keeps ignoreMinZoom and the three matrices.
// The matrices therefore hold their old values until the next UpdateLayout, which the dirty flag
// lets through.
void D2DScaledBitmapData::Reset()
{
    const bool keepIgnore = ignoreMinZoom;
    const D2D1_MATRIX_3X2_F keepImageToClient = imageToClient;
    const D2D1_MATRIX_3X2_F keepScale = scaleTransform;
    const D2D1_MATRIX_3X2_F keepOrigin = originTransform;
    layoutDirty = true;
    marginCount = 0;
    scale = inverseScale = 1.0f;
    halfInverseScale = 0.5f;
    fitWidthScale = fitHeightScale = fitWindowScale = 1.0f;
    resampleLimitHigh = 1.5f;
    resampleLimitLow = 0.5f;
    // Zero means no limit of its own; ClampScale then falls back to the shared limits.
    minZoom = maxZoom = 0.0f;
    scrollPos = SIMD::PointF();
    clientCentre = SIMD::PointF();
    clientSize = SIMD::SizeF();
    imageRect = SIMD::Rect(0, 0, -1, -1);
    imageRectF = SIMD::RectF();
    imageSize = SIMD::SizeF();
    imageCentre = SIMD::PointF();
    sourceRect = {};
    stage1PixelSize = {};
    stage1Size = {};
    stage1Rect = {};
    stage2PixelSize = {};
    stage2Size = {};
    stage2Rect = {};
    displayRect = {};
    marginRects = {};
    clientRectF = {};
    lineStep = shiftStep = ctrlStep = 0.0f;
    pageWidth = pageHeight = 0;
    wheelRest_ = 0;
    ignoreMinZoom = keepIgnore;
    imageToClient = keepImageToClient;
    scaleTransform = keepScale;
    originTransform = keepOrigin;
}

// ignoreMinZoom lifts only the lower limit. With the default limits 200 becomes 100 in either
// case, while 0.005 becomes 0.01 only when the flag is off.
float D2DScaledBitmapData::ClampScale(float value) const
{
    const float low = minZoom != 0.0f ? minZoom : globalMin;
    const float high = maxZoom != 0.0f ? maxZoom : globalMax;
    if (!ignoreMinZoom && value < low)
        return low;
    if (value > high)
        return high;
    return value;
}

// Keeps the scale and its two inverses in step: 4 gives 0.25 and 0.125. The value must not be zero
// and is not clamped here, so callers pass it through ClampScale first where limits matter.
void D2DScaledBitmapData::SetScaleValue(float value)
{
    scale = value;
    inverseScale = 1.0f / value;
    halfInverseScale = 0.5f / value;
    layoutDirty = true;
}

void D2DScaledBitmapData::SetImageSize(std::int32_t width, std::int32_t height)
{
    // The integer rectangle has inclusive edges, the float one does not: 640 by 480 gives a right
    // edge of 639 here and 640 below, with the centre at (320, 240).
    imageRect = SIMD::Rect(0, 0, width - 1, height - 1);
    imageRectF = SIMD::RectF(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
    imageSize = SIMD::SizeF(static_cast<float>(width), static_cast<float>(height));
    imageCentre = SIMD::PointF(static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f);
    layoutDirty = true;
}

void D2DScaledBitmapData::MultiplyTransform(D2D1_MATRIX_3X2_F& out, const D2D1_MATRIX_3X2_F& a,
                                            const D2D1_MATRIX_3X2_F& b)
{
    // The product applies a first and then b. The whole result is computed before it is assigned,
    // so out may be a or b itself.
    out = D2D1_MATRIX_3X2_F{a._11 * b._11 + a._12 * b._21,         a._11 * b._12 + a._12 * b._22,
                            a._21 * b._11 + a._22 * b._21,         a._21 * b._12 + a._22 * b._22,
                            a._31 * b._11 + a._32 * b._21 + b._31, a._31 * b._12 + a._32 * b._22 + b._32};
}

float D2DScaledBitmapData::StepZoomIn(const float& s, const std::uint32_t& steps)
{
    if (steps == 0)
        return s;
    for (std::size_t i = 1; i < zoomTableSize; ++i) {
        if (zoomTable[i] > s)
            return zoomTable[std::min<std::size_t>(i + steps - 1, zoomTableSize - 1)];
    }
    return s;
}

float D2DScaledBitmapData::StepZoomOut(const float& s, const std::uint32_t& steps)
{
    if (steps == 0)
        return s;
    for (std::size_t j = zoomTableSize; j-- > 0;) {
        // The first smaller entry from the top is step one: from 1.0, one step gives 0.75 and
        // three give 0.5. Comparing before subtracting keeps the unsigned index from wrapping and
        // ends at the first entry.
        if (zoomTable[j] < s)
            return zoomTable[j + 1 > steps ? j + 1 - steps : 0];
    }
    return s;
}

// Gathers wheel turns until they make whole steps, so fine-grained wheels work too. It returns a
// new scale without storing or clamping it; only the remainder is kept between calls.
float D2DScaledBitmapData::ZoomByWheel(const float& s, const std::uint32_t& flags, const std::int16_t& delta)
{
    if (delta == 0)
        return s;
    const std::int32_t turn = delta;
    // A change of direction drops the remainder, so the new turn does not first have to work off
    // the old one.
    if ((turn < 0) != (wheelRest_ < 0) && wheelRest_ != 0)
        wheelRest_ = 0;
    wheelRest_ += turn;
    // Shift halves the turn needed for a step: 120 gives one step without it and two with it.
    const std::int32_t unit = (flags & wheelShiftFlag) != 0 ? 60 : 120;
    const std::int32_t gathered = wheelRest_ < 0 ? -wheelRest_ : wheelRest_;
    const auto steps = static_cast<std::uint32_t>(gathered / unit);
    if (steps == 0)
        return s;
    const std::int32_t used = static_cast<std::int32_t>(steps) * unit;
    // The remainder keeps its sign: three turns of -50 gather to -150, which makes one step and
    // leaves -30.
    wheelRest_ += wheelRest_ < 0 ? used : -used;
    // Negative turns zoom in and positive ones zoom out.
    return turn < 0 ? StepZoomIn(s, steps) : StepZoomOut(s, steps);
}

void D2DScaledBitmapData::UpdateZoomLimits()
{
    const auto& section = Property::theProp.mainSection;
    UpdateZoomLimits(section.zoomMinPercent.get(), section.zoomMaxPercent.get());
}

// The shared limits are settled first, since ClampScale reads them for the instances visited
// afterwards.
void D2DScaledBitmapData::UpdateZoomLimits(const std::int32_t& minPercent, const std::int32_t& maxPercent)
{
    globalMin = static_cast<float>(minPercent) * 0.01f;
    globalMax = static_cast<float>(maxPercent) * 0.01f;
    if (!(globalMin >= 0.01f))
        globalMin = 0.01f;
    if (globalMax > 100.0f)
        globalMax = 100.0f;
    // Crossed or equal limits are dropped as a pair: 400 and 50 percent give 4.0 and 0.5, so the
    // full range from 0.01 to 100 is used.
    if (!(globalMin < globalMax)) {
        globalMin = 0.01f;
        globalMax = 100.0f;
    }
    for (D2DScaledBitmapData* data : registry()) {
        // An instance without a client area is passed over; its scale and limits stay as they are.
        if (!(data->clientSize.width() > 0.0f && data->clientSize.height() > 0.0f))
            continue;
        // A minimum already set is kept and only zero takes the shared one, while the maximum is
        // replaced in every case.
        const float v = data->minZoom != 0.0f ? data->minZoom : globalMin;
        if (data->minZoom != v || data->maxZoom != globalMax) {
            data->minZoom = v;
            data->maxZoom = globalMax;
            data->SetScaleValue(data->ClampScale(data->scale));
        }
        data->SetScaleValue(data->ClampScale(data->scale));
    }
    // Called last, when the visited instances already have their new scale.
    if (zoomLimitsApplied)
        zoomLimitsApplied();
}

// Steps are in image pixels, so they shrink as the zoom grows. A client 800 wide at scale 2 gives
// a page of 399, a line step of 10, and 20 and 100 for the larger steps. Nothing here is refreshed
// by UpdateLayout, so call it after the scale or client size changes.
void D2DScaledBitmapData::UpdateScrollSteps()
{
    pageWidth = static_cast<std::int32_t>(clientSize.width() / scale) - 1;
    pageHeight = static_cast<std::int32_t>(clientSize.height() / scale) - 1;
    lineStep = 20.0f / scale;
    shiftStep = 2.0f * lineStep;
    ctrlStep = 10.0f * lineStep;
}

// Does nothing unless layoutDirty is set. SetScaleValue and SetImageSize set it; code that writes
// the scroll position or client fields directly has to set it as well.
void D2DScaledBitmapData::UpdateLayout()
{
    if (!layoutDirty)
        return;
    layoutDirty = false;

    // The scroll position is the image point shown at the client's centre, so this is the image
    // point at the client's corner: scroll 500, centre 400 and scale 2 give 300. It is negative
    // where a margin shows.
    float ox = scrollPos.x() - clientCentre.x() * inverseScale;
    float oy = scrollPos.y() - clientCentre.y() * inverseScale;
    if (ox > 0.0f && oy > 0.0f) {
        // Whole image pixels at the corner keep nearest sampling exact.
        ox = std::nearbyint(ox);
        oy = std::nearbyint(oy);
    }
    const float fx = ox + clientSize.width() * inverseScale;
    const float fy = oy + clientSize.height() * inverseScale;
    float ax = std::max(ox, 0.0f);
    float ay = std::max(oy, 0.0f);
    float bx = std::max(fx, 0.0f);
    float by = std::max(fy, 0.0f);
    // The margin is measured before the clamp to the image's far edge. A corner at -50 with scale
    // 2 gives 100 client pixels. The later clamp makes an image scrolled out of view an empty
    // rectangle, not an inverted one.
    const float dl = (ax - ox) * scale;
    const float dt = (ay - oy) * scale;
    ax = std::min(ax, imageSize.width());
    ay = std::min(ay, imageSize.height());
    bx = std::min(bx, imageSize.width());
    by = std::min(by, imageSize.height());
    sourceRect = D2D1_RECT_F{ax, ay, bx, by};
    const float dr = (bx - ax) * scale + dl;
    const float db = (by - ay) * scale + dt;

    // Sizes for the in-between bitmaps: twice the shown area, and four times below the low limit.
    // At 0.4, 800 shown pixels give 1600 and 3200. Pixel sizes are rounded up so a partial pixel
    // still fits. Outside these ranges the fields keep earlier values, so readers must test the
    // scale in the same way.
    if (scale != 1.0f && scale < resampleLimitHigh) {
        const float w = (dr - dl) * 2.0f;
        const float h = (db - dt) * 2.0f;
        stage1Rect = D2D1_RECT_F{0.0f, 0.0f, w, h};
        stage1Size = D2D1_SIZE_F{w, h};
        stage1PixelSize = D2D1_SIZE_U{static_cast<UINT32>(std::ceil(w)), static_cast<UINT32>(std::ceil(h))};
        if (scale < resampleLimitLow) {
            const float w4 = (dr - dl) * 4.0f;
            const float h4 = (db - dt) * 4.0f;
            stage2Rect = D2D1_RECT_F{0.0f, 0.0f, w4, h4};
            stage2Size = D2D1_SIZE_F{w4, h4};
            stage2PixelSize = D2D1_SIZE_U{static_cast<UINT32>(std::ceil(w4)), static_cast<UINT32>(std::ceil(h4))};
        }
    }

    displayRect = D2D1_RECT_F{dl, dt, dr, db};
    if (displayRect.left > 0.0f) {
        // Moves the whole rectangle onto a full pixel without changing its width: 100.4 to 500.4
        // becomes 100 to 500.
        const float cut = displayRect.left - std::trunc(displayRect.left);
        displayRect.left -= cut;
        displayRect.right -= cut;
    }
    if (displayRect.top > 0.0f) {
        const float cut = displayRect.top - std::trunc(displayRect.top);
        displayRect.top -= cut;
        displayRect.bottom -= cut;
    }

    const float cw = clientSize.width();
    const float ch = clientSize.height();
    const float l = displayRect.left;
    const float t = displayRect.top;
    const float r = displayRect.right;
    const float b = displayRect.bottom;
    marginCount = 0;
    marginRects = {};
    // Left and right strips take the full height, top and bottom only the width between them, so
    // they do not overlap. Client 800 by 600 with the image at 100, 50, 700, 550 gives 0 to 100
    // and 700 to 800, then two strips from 100 to 700.
    if (l > 0.0f)
        marginRects[static_cast<std::size_t>(marginCount++)] = D2D1_RECT_F{0.0f, 0.0f, l, ch};
    // An image ending exactly at the client's edge still counts here, with a strip of no width.
    // Truncating lets the strip cover a partly filled last column.
    if (cw >= r)
        marginRects[static_cast<std::size_t>(marginCount++)] = D2D1_RECT_F{std::trunc(r), 0.0f, cw, ch};
    if (t > 0.0f)
        marginRects[static_cast<std::size_t>(marginCount++)] = D2D1_RECT_F{l, 0.0f, std::trunc(r), t};
    if (ch >= b)
        marginRects[static_cast<std::size_t>(marginCount++)] = D2D1_RECT_F{l, std::trunc(b), std::trunc(r), ch};

    scaleTransform = D2D1::Scale(scale, scale);
    D2D1_MATRIX_3X2_F moved;
    // The order matters: the source corner moves to the origin, is scaled, then moves to the
    // display corner. With source left 0, scale 2 and display left 100, image x 10 lands on 120.
    MultiplyTransform(moved, D2D1::Translation(-sourceRect.left, -sourceRect.top), scaleTransform);
    MultiplyTransform(imageToClient, moved, D2D1::Translation(displayRect.left, displayRect.top));
    // The translation that, applied after scaleTransform, gives the same mapping as imageToClient.
    originTransform =
        D2D1::Translation(displayRect.left - sourceRect.left * scale, displayRect.top - sourceRect.top * scale);
}

} // namespace Kestrova
