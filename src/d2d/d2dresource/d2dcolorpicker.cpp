/*
 * Implements three pointing controls, a two-dimensional colour square, a one-channel bar and a
 * 256-step grey grid, each a window around a cached bitmap. The bitmap objects hold references to
 * the caller's colour or grey and a pointer to the window's size, so a change there is seen
 * without being passed on. DrawTo builds the bitmap when it is missing and draws the marker over
 * it. The shared window base turns a press and drag into applyPoint calls and posts one message to
 * the parent when the drag ends. The square and the bar take their gradient stops from Update, so
 * Refresh has to run before their first paint and after a change of colour or mode.
 */
#include "d2d/d2dresource/d2dcolorpicker.h"

#include "afx/d2d/geometry.h"
#include "afx/d2d/render_target.h"
#include "afx/res/resources.h"
#include "common/error/ladder.h"
#include "common/error/result.h"
#include "d2d/center_text_format.h"
#include "lib/simd/color/color32fx4.h"
#include "main/celvane_app.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainterPath>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace Kestrova {

namespace {
constexpr float pickerMargin = 5.0f;
constexpr int pickerRows = int(SIMD::gradientSquareRows);
constexpr float barMargin = 5.0f;
constexpr float greyMargin = 2.0f;
// The eyedropper cursor, its hot spot at the lower left tip.
constexpr unsigned idEyedropperCursor = 4102;

D2D1_COLOR_F grey(int g) { return D2D1::ColorF(float(g) / 255.0f, float(g) / 255.0f, float(g) / 255.0f, 1.0f); }
D2D1_RECT_F rectF(const CRect& r) { return D2D1::RectF(float(r.left), float(r.top), float(r.right), float(r.bottom)); }

void drawEllipse(CRenderTarget& target, const D2D1_RECT_F& box, CD2DBrush* brush, float width)
{
    // The geometry is made for this one call. The inner scope ends the sink, after Close, before
    // the geometry is drawn, since an open geometry cannot be drawn.
    CD2DPathGeometry geometry(nullptr, false);
    geometry.Create(&target);
    {
        CD2DGeometrySink sink(geometry);
        QPainterPath path;
        path.addEllipse(QRectF(box.left, box.top, box.right - box.left, box.bottom - box.top));
        sink.addPath(path);
        sink.Close();
    }
    target.DrawGeometry(&geometry, brush, width);
}
} // namespace

D2DLinearGradientBrush::D2DLinearGradientBrush(CRenderTarget* target) : CD2DBrush(target, nullptr, false) {}

void D2DLinearGradientBrush::SetGradient(D2D1_POINT_2F start, D2D1_POINT_2F end, const SIMD::GradientStop* stops,
                                         std::size_t count)
{
    QLinearGradient gradient(QPointF(start.x, start.y), QPointF(end.x, end.y));
    // Beyond the first and last stop the end colours continue, which fills the margins outside the
    // gradient line.
    gradient.setSpread(QGradient::PadSpread);
    for (std::size_t i = 0; i < count; ++i) {
        const SIMD::GradientStop& s = stops[i];
        // Positions are clamped because QGradient ignores a stop outside 0 to 1.
        gradient.setColorAt(std::clamp(double(s.position), 0.0, 1.0),
                            QColor::fromRgbF(s.red, s.green, s.blue, s.alpha));
    }
    // The state object is kept from call to call, so one brush can be given a new gradient for
    // each row it paints.
    if (!m_pBrush)
        m_pBrush = std::make_shared<D2DBrushState>();
    m_pBrush->brush = QBrush(gradient);
}

void PickerPointValue(float& xv, float& yv, int x, int y, int w, int h)
{
    // The usable span starts 7 pixels in and is 14 shorter than the side. With w = 114 and x = 57
    // the value is (57 - 5 - 2) / 100 = 0.5; points outside the span give 0 or 1. The divisor is
    // at least 1, so a tiny window cannot divide by zero.
    const float m = pickerMargin;
    yv = std::clamp(std::max(float(y) - m - 2, 0.0f) / std::max(float(h) - 2 * m - 4, 1.0f), 0.0f, 1.0f);
    xv = std::clamp(std::max(float(x) - m - 2, 0.0f) / std::max(float(w) - 2 * m - 4, 1.0f), 0.0f, 1.0f);
}

D2D1_RECT_F PickerMarker(float xv, float yv, int w, int h)
{
    // The inverse of PickerPointValue: 0.5 in a width of 114 gives 5 + 50 + 2 = 57, so the marker
    // spans 52 to 62. The 14 here must stay equal to the two margins plus 4 used there, or the
    // marker would drift away from the pointer.
    const int cx = int(pickerMargin + xv * float(w - 14) + 2);
    const int cy = int(pickerMargin + yv * float(h - 14) + 2);
    return D2D1::RectF(float(cx - 5), float(cy - 5), float(cx + 5), float(cy + 5));
}

float BarPointValue(int p, int length)
{
    // The same mapping as the square's, along one axis: p = 57 in a length of 214 gives 50 / 200 =
    // 0.25.
    return std::clamp(std::max(float(p) - barMargin - 2, 0.0f) / std::max(float(length) - 14, 1.0f), 0.0f, 1.0f);
}

D2D1_RECT_F BarMarker(float v, int w, int h, bool horizontal)
{
    const int length = horizontal ? w : h;
    // The inverse of BarPointValue, so 0.25 in a length of 214 is centred on 57. Across the bar
    // the marker leaves 2 pixels at each edge.
    const float c = barMargin + v * float(length - 14) + 2;
    if (horizontal)
        return D2D1::RectF(float(int(c - 5)), 2, float(int(c + 5)), float(h - 2));
    return D2D1::RectF(2, float(int(c - 5)), float(w - 2), float(int(c + 5)));
}

void GrayscaleLayout::layOut(int w, int h)
{
    const float cw = (float(w) - 2 * greyMargin) / 8, ch = (float(h) - 2 * greyMargin) / 32;
    float y = greyMargin;
    for (int row = 0; row < 32; ++row, y += ch) {
        float x = greyMargin;
        for (int column = 0; column < 8; ++column, x += cw) {
            const int n = row * 8 + column;
            // White is at the top left and black at the bottom right: row 0, column 0 holds grey
            // 255. Each right or bottom edge is computed like the next cell's left or top edge and
            // truncated alike, so neighbours meet without gaps.
            cells[std::size_t(255 - n)] = CRect(int(x), int(y), int(x + cw), int(y + ch));
        }
    }
    // No valid kind is -1, so the next select places the box again even when it stays on the same
    // side.
    kind = -1;
}

int GrayscaleLayout::greyAt(int x, int y, int w, int h) const
{
    // Points beyond the grid, as a drag with the mouse captured produces, are pulled 3 pixels
    // inside and so pick an edge cell. The max keeps the upper bound from falling below the lower
    // one, which std::clamp does not allow.
    const int inset = int(greyMargin) + 1;
    x = std::clamp(x, inset, std::max(inset, w - inset));
    y = std::clamp(y, inset, std::max(inset, h - inset));
    for (int g = 0; g < 256; ++g)
        if (cells[std::size_t(g)].PtInRect(x, y))
            return g;
    // Reached when no cell contains the point, for example when the window is so small that cells
    // have no area.
    return -1;
}

bool GrayscaleLayout::select(int grey, int w, int h)
{
    // The box goes where it does not cover the chosen cell. In a tall window light greys fill the
    // upper half, so from 128 the box is at the bottom (1), otherwise at the top (0). In a low one
    // the column decides: grey 200 has remainder 0 and lies in the last column, so the box goes
    // left (2); remainders from 4 lie in the left half and send it right (3).
    const int next = h > 120 ? (grey >= 128 ? 1 : 0) : (grey % 8 >= 4 ? 3 : 2);
    if (next == kind)
        return false;
    kind = next;
    if (kind <= 1) {
        // For h = 200 the box is 80 high and each swatch 38: with the box at the top, the old one
        // spans 12 to 50 and the new one 50 to 88.
        const int bh = std::min(h / 2 - 20, 80);
        const int top = kind == 0 ? 10 : h - 10 - bh;
        const int sh = (bh - 2) / 2 - 1;
        box = CRect(20, top, w - 20, top + bh);
        oldSwatch = CRect(22, top + 2, 98, top + 2 + sh);
        newSwatch = CRect(22, top + 2 + sh, 98, top + 2 + 2 * sh);
        number = CRect(100, top + 2, w - 20, top + bh);
    } else {
        // Here the box has a fixed height of 50 and is centred vertically: for h = 100 it spans 24
        // to 74.
        const int bw = w / 2 - 20;
        const int left = kind == 2 ? 10 : w - 10 - bw;
        const int top = (h - 50) / 2 - 1;
        box = CRect(left, top, left + bw, top + 50);
        oldSwatch = CRect(left + 2, top + 2, left + 48, top + 25);
        newSwatch = CRect(left + 2, top + 25, left + 48, top + 48);
        number = CRect(left + 50, top + 2, left + bw, top + 50);
    }
    return true;
}

// ---- the picker -------------------------------------------------------

struct D2DColorPicker::Private {
    // The constructor fills the first three members by position, so their order matters.
    const int* size;
    SIMD::Color32fx4& colour;
    const std::uint32_t& mode;
    CD2DSolidColorBrush white{nullptr, D2D1::ColorF(1, 1, 1, 1), nullptr, false};
    CD2DSolidColorBrush black{nullptr, D2D1::ColorF(0, 0, 0, 1), nullptr, false};
    // Initialised from mode, which therefore has to stay declared above it.
    SIMD::ColorChannel lastChannel = SIMD::ColorChannel(mode);
    float lastValue = -1.0f;
    D2D1_RECT_F marker{};
    SIMD::SquareStops stops{};

    SIMD::ColorChannel channel() const { return SIMD::ColorChannel(mode); }
    // The marker is derived from the colour and not from the pointer, so it also follows changes
    // made elsewhere.
    void placeMarker()
    {
        float xv = 0, yv = 0;
        SIMD::squarePoint(xv, yv, colour, channel());
        marker = PickerMarker(xv, yv, size[0], size[1]);
    }
};

D2DColorPicker::D2DColorPicker(CRenderTarget* target, const int* size, SIMD::Color32fx4& colour,
                               const std::uint32_t& mode)
    : D2DBitmapBase(target, QStringLiteral("D2DColorPicker")), d_(new Private{size, colour, mode})
{
}

D2DColorPicker::~D2DColorPicker() = default;

const SIMD::SquareStops& D2DColorPicker::stops() const { return d_->stops; }

HRESULT D2DColorPicker::Create(CRenderTarget* target)
{
    HRESULT result = E_FAIL;
    RunInErrorLadderBox({"d2dcolorpicker", __LINE__, {}, {}}, [&] {
        const int w = d_->size[0], h = d_->size[1];
        // Leaving early keeps E_FAIL as the result; an empty window gets no bitmap.
        if (!PrepareTarget(target) || w < 1 || h < 1)
            return;
        // The bitmap is as wide as the window, but its height depends only on the number of rows;
        // DrawTo stretches it to the window's height. A new height alone would therefore give the
        // same picture.
        const int bitmapHeight = pickerRows + int(pickerMargin);
        d_->placeMarker();
        CBitmapRenderTarget picture;
        const D2D1_SIZE_U pixels = D2D1::SizeU(UINT32(w), UINT32(bitmapHeight));
        if (!target->CreateCompatibleRenderTarget(picture, D2D1::SizeF(float(w), float(bitmapHeight)), pixels)) {
            SetError(GetLastErrorResult());
            return;
        }
        picture.BeginDraw();
        D2DLinearGradientBrush brush(&picture);
        const int band = int(pickerMargin / 2);
        auto fill = [&](int row, float top, float bottom) {
            const float y = top;
            // The gradient runs between the side margins, and the row index selects its run of
            // stops in the flat array.
            brush.SetGradient(D2D1::Point2F(pickerMargin, y), D2D1::Point2F(float(w) - pickerMargin, y),
                              &d_->stops[std::size_t(row) * SIMD::gradientRowStops], SIMD::gradientRowStops);
            picture.FillRectangle(D2D1::RectF(0, top, float(w), bottom), &brush);
        };
        // The 5 extra pixel rows are split between the ends: the first 2 repeat row 0, then each
        // gradient row takes one pixel row, and the last gradient row fills its own and the 3 left
        // below it.
        fill(0, 0, float(band));
        for (int i = 0; i < pickerRows - 1; ++i)
            fill(i, float(band + i), float(band + i + 1));
        fill(pickerRows - 1, float(band + pickerRows - 1), float(bitmapHeight));
        result = TakePicture(picture);
    });
    return result;
}

void D2DColorPicker::DrawTo(CRenderTarget& target)
{
    const int w = d_->size[0], h = d_->size[1];
    if (!IsValid() && FAILED(Create(&target)))
        return;
    const D2D1_RECT_F source = D2D1::RectF(0, 0, float(w), float(pickerRows + int(pickerMargin)));
    target.DrawBitmap(this, D2D1::RectF(0, 0, float(w), float(h)), 1.0f, D2D1_BITMAP_INTERPOLATION_MODE_LINEAR,
                      &source);
    // The wide white ring under the narrower black one leaves a white line on both sides of the
    // black, so the marker shows on light and dark colours.
    drawEllipse(target, d_->marker, &d_->white, 4);
    drawEllipse(target, d_->marker, &d_->black, 2);
}

void D2DColorPicker::ApplyPoint(int x, int y)
{
    float xv = 0, yv = 0;
    PickerPointValue(xv, yv, x, y, d_->size[0], d_->size[1]);
    SIMD::setFromSquarePoint(d_->colour, xv, yv, d_->channel());
    // Only the colour and marker change here; the stops and the bitmap wait for Update.
    d_->placeMarker();
}

bool D2DColorPicker::Update()
{
    // Built on this thread: the 2,500 stops take a fraction of a
    // millisecond, less than handing them to the workers costs.
    const bool rebuilt =
        SIMD::buildSquareStops(d_->stops, d_->lastValue, d_->lastChannel, d_->channel(), d_->colour, false);
    // The bitmap is dropped only when the stops changed. The marker is placed in either case,
    // since the colour can move within an unchanged square.
    if (rebuilt)
        Destroy();
    d_->placeMarker();
    return rebuilt;
}

// ---- the bar ----------------------------------------------------------

struct D2DColorBar::Private {
    // Refers to the window's own flag, so the layout below updates the window too.
    bool& horizontal;
    const int* size;
    SIMD::Color32fx4& colour;
    const std::uint32_t& mode;
    CD2DSolidColorBrush white{nullptr, D2D1::ColorF(1, 1, 1, 1), nullptr, false};
    CD2DSolidColorBrush black{nullptr, D2D1::ColorF(0, 0, 0, 1), nullptr, false};
    D2D1_RECT_F marker{};
    SIMD::BarStops stops{};

    SIMD::ColorChannel channel() const { return SIMD::ColorChannel(mode); }
    void layOut()
    {
        // The bar runs along its longer side; a square one counts as vertical.
        horizontal = size[1] < size[0];
        marker = BarMarker(SIMD::channelValue(colour, channel()), size[0], size[1], horizontal);
    }
};

D2DColorBar::D2DColorBar(CRenderTarget* target, const int* size, bool& horizontal, SIMD::Color32fx4& colour,
                         const std::uint32_t& mode)
    : D2DBitmapBase(target, QStringLiteral("D2DColorBar")), d_(new Private{horizontal, size, colour, mode})
{
}

D2DColorBar::~D2DColorBar() = default;

HRESULT D2DColorBar::Create(CRenderTarget* target)
{
    HRESULT result = E_FAIL;
    RunInErrorLadderBox({"d2dcolorbar", __LINE__, {}, {}}, [&] {
        const int w = d_->size[0], h = d_->size[1];
        if (!PrepareTarget(target) || w < 1 || h < 1)
            return;
        // The orientation has to be current before the gradient's direction is chosen from it.
        d_->layOut();
        CBitmapRenderTarget picture;
        if (!target->CreateCompatibleRenderTarget(picture, D2D1::SizeF(float(w), float(h)),
                                                  D2D1::SizeU(UINT32(w), UINT32(h)))) {
            SetError(GetLastErrorResult());
            return;
        }
        picture.BeginDraw();
        D2DLinearGradientBrush brush(&picture);
        if (d_->horizontal)
            brush.SetGradient(D2D1::Point2F(barMargin, 0), D2D1::Point2F(float(w) - barMargin, 0), d_->stops.data(),
                              d_->stops.size());
        else
            brush.SetGradient(D2D1::Point2F(0, barMargin), D2D1::Point2F(0, float(h) - barMargin), d_->stops.data(),
                              d_->stops.size());
        picture.FillRectangle(D2D1::RectF(0, 0, float(w), float(h)), &brush);
        result = TakePicture(picture);
    });
    return result;
}

void D2DColorBar::DrawTo(CRenderTarget& target)
{
    if (!IsValid() && FAILED(Create(&target)))
        return;
    target.DrawBitmap(this, D2D1::RectF(0, 0, float(d_->size[0]), float(d_->size[1])));
    target.DrawRectangle(d_->marker, &d_->white, 4);
    target.DrawRectangle(d_->marker, &d_->black, 2);
}

void D2DColorBar::ApplyPoint(int x, int y)
{
    // The first layout settles which coordinate counts for the present size, the second moves the
    // marker to the new value.
    d_->layOut();
    const float v = d_->horizontal ? BarPointValue(x, d_->size[0]) : BarPointValue(y, d_->size[1]);
    SIMD::setChannelValue(d_->colour, v, d_->channel());
    d_->layOut();
}

void D2DColorBar::Update()
{
    // Unlike the square, the bar keeps no record of its last colour, so each call drops the
    // bitmap.
    SIMD::TypeXmmF last{};
    SIMD::buildBarStops(d_->stops, last, d_->colour, d_->channel(), false);
    Destroy();
    d_->layOut();
}

// ---- the grey picker --------------------------------------------------

struct D2DGrayscalePicker::Private {
    const int* size;
    std::uint8_t& grey;
    GrayscaleLayout layout;
    // Both formats are owned here: Create passes the slots to be filled and the destructor deletes
    // them.
    D2DCenterTextFormat* smallFormat = nullptr;
    D2DCenterTextFormat* largeFormat = nullptr;
    QString number;
    CD2DSolidColorBrush highlight{nullptr, D2D1::ColorF(1, 0, 0, 1), nullptr, false};
    CD2DSolidColorBrush halo{nullptr, D2D1::ColorF(1, 1, 1, 1), nullptr, false};
    CD2DSolidColorBrush ink{nullptr, D2D1::ColorF(0, 0, 0, 1), nullptr, false};
    CD2DSolidColorBrush boxFill{nullptr, D2D1::ColorF(1, 1, 1, 0.4f), nullptr, false};
    CD2DSolidColorBrush oldGrey{nullptr, D2D1::ColorF(1, 1, 1, 1), nullptr, false};
    CD2DSolidColorBrush newGrey{nullptr, D2D1::ColorF(1, 1, 1, 1), nullptr, false};

    ~Private()
    {
        delete smallFormat;
        delete largeFormat;
    }
    // Brings the box position, the new swatch and the number into line with the grey; the old
    // swatch is left to Commit.
    void selectGrey()
    {
        layout.select(grey, size[0], size[1]);
        newGrey.SetColor(Kestrova::grey(grey));
        number = QString::asprintf("%d", int(grey));
    }
};

D2DGrayscalePicker::D2DGrayscalePicker(CRenderTarget* target, const int* size, std::uint8_t& grey)
    : D2DBitmapBase(target, QStringLiteral("D2DGrayscalePicker")), d_(new Private{size, grey, {}, nullptr, nullptr, {}})
{
}

D2DGrayscalePicker::~D2DGrayscalePicker() = default;

const GrayscaleLayout& D2DGrayscalePicker::layout() const { return d_->layout; }
const QString& D2DGrayscalePicker::numberText() const { return d_->number; }
D2D1_COLOR_F D2DGrayscalePicker::oldGrey() const { return d_->oldGrey.GetColor(); }
D2D1_COLOR_F D2DGrayscalePicker::newGrey() const { return d_->newGrey.GetColor(); }

HRESULT D2DGrayscalePicker::Create(CRenderTarget* target)
{
    HRESULT result = E_FAIL;
    RunInErrorLadderBox({"d2dgrayscalepicker", __LINE__, {}, {}}, [&] {
        const int w = d_->size[0], h = d_->size[1];
        if (!PrepareTarget(target) || w < 1 || h < 1)
            return;
        // The cells must be laid out before they are painted. This also commits, so after a
        // rebuild the old swatch shows the current grey.
        Resized();
        // Text sizes follow the first icon size, with 16 as the unit: at 24 the two formats become
        // 15 and 45.
        const float s = float(iconSizes[0]);
        const QString family = QGuiApplication::font().family();
        for (auto [slot, points] : {std::pair{&d_->smallFormat, 10.0f}, std::pair{&d_->largeFormat, 30.0f}})
            EnsureCenterTextFormat(*slot, *target, family, std::round(points * s / 16), DWRITE_FONT_WEIGHT_BOLD,
                                   DWRITE_FONT_STYLE_NORMAL, DWRITE_FONT_STRETCH_NORMAL, DWRITE_WORD_WRAPPING_WRAP);
        CBitmapRenderTarget picture;
        if (!target->CreateCompatibleRenderTarget(picture, D2D1::SizeF(float(w), float(h)),
                                                  D2D1::SizeU(UINT32(w), UINT32(h)))) {
            SetError(GetLastErrorResult());
            return;
        }
        picture.BeginDraw();
        // The pale ground shows in the margin around the cells and in whatever truncation leaves
        // at the right and bottom.
        CD2DSolidColorBrush fill(&picture, D2D1::ColorF(255 / 255.0f, 250 / 255.0f, 205 / 255.0f, 1), nullptr, false);
        picture.FillRectangle(D2D1::RectF(0, 0, float(w), float(h)), &fill);
        for (int g = 0; g < 256; ++g) {
            fill.SetColor(grey(g));
            picture.FillRectangle(rectF(d_->layout.cells[std::size_t(g)]), &fill);
        }
        result = TakePicture(picture);
    });
    return result;
}

void D2DGrayscalePicker::DrawTo(CRenderTarget& target)
{
    const int w = d_->size[0], h = d_->size[1];
    if (!IsValid() && FAILED(Create(&target)))
        return;
    // This limit must match the one in GrayscaleLayout::select, since the large digits are meant
    // for the box of a tall window.
    const bool tall = h > 120;
    // The bitmap has the window's size, so nearest-neighbour sampling keeps the cell edges sharp.
    target.DrawBitmap(this, D2D1::RectF(0, 0, float(w), float(h)), 1.0f,
                      D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR);
    const D2D1_RECT_F cell = rectF(d_->layout.cells[d_->grey]);
    if (tall) {
        target.DrawRectangle(cell, &d_->halo, 3);
        target.DrawRectangle(cell, &d_->highlight, 2);
    } else {
        target.DrawRectangle(cell, &d_->highlight, 1);
    }
    // The box is drawn after the cell frame and is partly transparent, so the greys beneath it
    // show through.
    target.FillRectangle(rectF(d_->layout.box), &d_->boxFill);
    target.DrawRectangle(rectF(d_->layout.box), &d_->ink, 1);
    target.FillRectangle(rectF(d_->layout.oldSwatch), &d_->oldGrey);
    target.FillRectangle(rectF(d_->layout.newSwatch), &d_->newGrey);
    if (D2DCenterTextFormat* format = tall ? d_->largeFormat : d_->smallFormat)
        target.DrawText(d_->number, rectF(d_->layout.number), &d_->ink, format);
}

void D2DGrayscalePicker::ApplyPoint(int x, int y)
{
    const int g = d_->layout.greyAt(x, y, d_->size[0], d_->size[1]);
    // A point without a cell leaves the grey and the swatches as they were.
    if (g < 0)
        return;
    d_->grey = std::uint8_t(g);
    // The old swatch keeps its colour, so a drag shows the starting grey beside the new one.
    d_->selectGrey();
}

void D2DGrayscalePicker::Resized()
{
    // The layout resets the box's kind, so it has to come before Commit, which places the box.
    d_->layout.layOut(d_->size[0], d_->size[1]);
    Commit();
}

void D2DGrayscalePicker::Commit()
{
    // The new swatch must be refreshed first, because its colour is what the old one takes over.
    d_->selectGrey();
    d_->oldGrey.SetColor(d_->newGrey.GetColor());
}

// ---- the windows ------------------------------------------------------

namespace {
// The window's lost mouse grab ends its drag.
class GrabWatch : public QObject {
public:
    GrabWatch(D2DPointingWnd& wnd, QObject* parent) : QObject(parent), wnd_(wnd) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::UngrabMouse)
            wnd_.captureLost();
        // The event is only observed; returning false lets the widget handle it as usual.
        return false;
    }

private:
    D2DPointingWnd& wnd_;
};
} // namespace

D2DPointingWnd::D2DPointingWnd(const char* name, UINT doneMessage, bool takesFocus)
    : name_(name), doneMessage_(doneMessage), takesFocus_(takesFocus)
{
}

bool D2DPointingWnd::Create(CWnd* parent, UINT id)
{
    bool made = false;
    RunInErrorLadderBox({name_, __LINE__, {}, {}}, [&] {
        made = CreateChild(parent, id, QString::fromLatin1(name_));
        if (made) {
            // The widget is the filter's parent and deletes it. The filter refers to this window,
            // which must therefore outlive the widget.
            widget()->installEventFilter(new GrabWatch(*this, widget()));
            widget()->setCursor(AfxLoadCursor(idEyedropperCursor));
        }
    });
    return made;
}

void D2DPointingWnd::OnSize(UINT /*type*/, int cx, int cy)
{
    // The size is stored first because the bitmap reads it through its pointer. The old picture is
    // then dropped, and sized runs last so that overrides see the new state.
    size_[0] = cx;
    size_[1] = cy;
    if (D2DBitmapBase* b = bitmap())
        b->Destroy();
    sized();
}

void D2DPointingWnd::OnLButtonDown(UINT flags, CPoint point)
{
    if (!IsPlainLeftPress(flags))
        return;
    if (takesFocus_ && widget())
        widget()->setFocus(Qt::MouseFocusReason);
    SetCapture();
    // Set before the point is applied, since the grey picker commits in applyPoint when no drag is
    // running.
    dragging_ = true;
    applyPoint(point);
}

void D2DPointingWnd::OnMouseMove(UINT /*flags*/, CPoint point)
{
    if (dragging_)
        applyPoint(point);
}

void D2DPointingWnd::OnLButtonUp(UINT flags, CPoint point)
{
    if (dragging_) {
        // Cleared before both calls below. The grey picker then commits the final point, and the
        // loss of capture caused by endDrag finds no drag to end, so the parent gets one message
        // and not two.
        dragging_ = false;
        applyPoint(point);
        endDrag();
    }
    D2DWnd::OnLButtonUp(flags, point);
}

void D2DPointingWnd::captureLost()
{
    // A grab lost in mid-drag ends it with the last applied point; after a normal release there is
    // nothing left to do.
    if (!dragging_)
        return;
    dragging_ = false;
    endDrag();
}

void D2DPointingWnd::endDrag()
{
    ReleaseCapture();
    if (CWnd* parent = GetParent())
        parent->PostMessage(doneMessage_, 0, 0);
}

void D2DPointingWnd::OnDestroy()
{
    // The bitmap is released while the window still exists, before the base class tears it down.
    if (D2DBitmapBase* b = bitmap())
        b->Destroy();
    D2DWnd::OnDestroy();
}

D2DColorPickerWnd::D2DColorPickerWnd(SIMD::Color32fx4& colour, const std::uint32_t& mode)
    : D2DPointingWnd("D2DColorPickerWnd", WM_COLORPICKER_PICKED, true),
      bitmap_(std::make_unique<D2DColorPicker>(nullptr, size_, colour, mode))
{
}

D2DColorPickerWnd::~D2DColorPickerWnd() = default;

void D2DPointingWnd::repaintNow()
{
    // Without a window there is nothing to paint, so Refresh may be called before Create;
    // otherwise the paint happens at once and does not wait for the event loop.
    if (GetSafeHwnd() != nullHwnd) {
        Invalidate(false);
        UpdateWindow();
    }
}

void D2DColorPickerWnd::Refresh()
{
    bitmap_->Update();
    repaintNow();
}

void D2DColorPickerWnd::Draw(CRenderTarget* target) { bitmap_->DrawTo(*target); }
void D2DColorPickerWnd::applyPoint(CPoint point) { bitmap_->ApplyPoint(point.x, point.y); }
void D2DColorPickerWnd::sized()
{
    if (GetSafeHwnd() != nullHwnd)
        Invalidate(true);
}

D2DColorBarWnd::D2DColorBarWnd(bool horizontal, SIMD::Color32fx4& colour, const std::uint32_t& mode)
    : D2DPointingWnd("D2DColorBarWnd", WM_COLORBAR_PICKED, false), horizontal_(horizontal),
      bitmap_(std::make_unique<D2DColorBar>(nullptr, size_, horizontal_, colour, mode))
{
}

D2DColorBarWnd::~D2DColorBarWnd() = default;

void D2DColorBarWnd::Refresh()
{
    bitmap_->Update();
    repaintNow();
}

void D2DColorBarWnd::Draw(CRenderTarget* target) { bitmap_->DrawTo(*target); }
void D2DColorBarWnd::applyPoint(CPoint point) { bitmap_->ApplyPoint(point.x, point.y); }
// Keeps the orientation right from the moment of resizing, before a paint or a click lays out the
// bar.
void D2DColorBarWnd::sized() { horizontal_ = size_[1] < size_[0]; }

D2DGrayscalePickerWnd::D2DGrayscalePickerWnd(std::uint8_t& grey)
    : D2DPointingWnd("D2DGrayscalePickerWnd", WM_GRAYSCALE_PICKED, true),
      bitmap_(std::make_unique<D2DGrayscalePicker>(nullptr, size_, grey))
{
}

D2DGrayscalePickerWnd::~D2DGrayscalePickerWnd() = default;

void D2DGrayscalePickerWnd::Refresh() { bitmap_->Commit(); }
void D2DGrayscalePickerWnd::Draw(CRenderTarget* target) { bitmap_->DrawTo(*target); }
void D2DGrayscalePickerWnd::applyPoint(CPoint point)
{
    bitmap_->ApplyPoint(point.x, point.y);
    // True on release, when the flag is already cleared: the picked grey then becomes the old one
    // as well.
    if (!dragging())
        bitmap_->Commit();
    Invalidate(false);
}
// Lays the cells out at once, so a click before the next paint already finds the right grey.
void D2DGrayscalePickerWnd::sized() { bitmap_->Resized(); }

} // namespace Kestrova
