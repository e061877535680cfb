/*
 * Shows the owner's colour as a filled swatch with text, and reports clicks on that text to the
 * parent window. UpdateColor and ChangeColor read the colour and mode through the owner's pointers
 * and store brushes and strings in D2DColorWndPrivate; Draw later paints from that stored state,
 * so a changed colour shows only after one of the two calls. Mouse moves set hover flags by
 * testing the layout's hit rectangles, and the flags select larger text formats in Draw and decide
 * what a click reports. OnDestroy frees the private state, which is why the handlers and getters
 * test d_ before using it.
 */
#include "d2d/d2dcolorwnd.h"

#include "afx/d2d/brush.h"
#include "afx/d2d/render_target.h"
#include "common/error/ladder.h"
#include "d2d/contrast_color.h"
#include "frame_window/mainframe.h"
#include "lib/simd/color/color32fx4.h"
#include "main/celvane_app.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWidget>

#include <cmath>
#include <cstdlib>

namespace Kestrova {

namespace {
const char* const sourceName = "d2dcolorwnd";
constexpr UINT_PTR hoverTimer = 10;
// Milliseconds between checks whether the pointer has left the window. Mouse moves stop arriving
// once it is outside, so OnTimer has to look for itself.
constexpr UINT hoverInterval = 100;
constexpr int clickSlop = 5;

// The Windows interface face is not on Linux: the interface's own family.
QString swatchFamily() { return QGuiApplication::font().family(); }
} // namespace

// Calls the overload without hr and judges the outcome by the slot: a missing or invalid format
// becomes E_FAIL, whatever the cause was.
bool EnsureCenterTextFormat(HRESULT& hr, D2DCenterTextFormat*& slot, CRenderTarget& target, const QString& family,
                            const FLOAT& size, const DWRITE_FONT_WEIGHT& weight, const DWRITE_FONT_STYLE& style,
                            const DWRITE_FONT_STRETCH& stretch, const DWRITE_WORD_WRAPPING& wrapping)
{
    EnsureCenterTextFormat(slot, target, family, size, weight, style, stretch, wrapping);
    if (slot && slot->IsValid())
        return true;
    hr = E_FAIL;
    return false;
}

// Builds the texts by mode: 8 to 10 give HSV, 12 to 14 HSL, 16 to 18 HSI. Any other mode returns
// early with an empty model text, which formatTexts takes as the sign to show the RGB text alone.
ColorWndTexts FormatColorWndTexts(const SIMD::Color32fx4& colour, std::uint32_t mode, bool oneLine)
{
    ColorWndTexts texts;
    // The %3d fields pad with blanks, so 7 and 255 take the same number of characters.
    const int r = colour.color.rgba.red8(), g = colour.color.rgba.green8(), b = colour.color.rgba.blue8();
    texts.rgb = oneLine ? QString::asprintf("RGB: %3d, %3d, %3d", r, g, b)
                        : QString::asprintf("R: %3d\nG: %3d\nB: %3d", r, g, b);
    float h = 0, s = 0, third = 0, a = 0;
    const char* model = nullptr;
    const char* thirdName = nullptr;
    if (mode >= 8 && mode <= 10) {
        colour.color.hsva.get(h, s, third, a);
        model = "HSV";
        thirdName = "V";
    } else if (mode >= 12 && mode <= 14) {
        colour.color.hsla.get(h, s, third, a);
        model = "HSL";
        thirdName = "L";
    } else if (mode >= 16 && mode <= 18) {
        colour.color.hsia.get(h, s, third, a);
        model = "HSI";
        thirdName = "I";
    } else {
        return texts;
    }
    // The components come as fractions of one: h = 0.5 and s = 0.25 print as 180.0° and 25.0%.
    const double hue = double(h) * 360.0, sat = double(s) * 100.0, value = double(third) * 100.0;
    texts.model = oneLine ? QString::asprintf("%s: %3.1f\u00b0, %3.1f%%, %3.1f%%", model, hue, sat, value)
                          : QString::asprintf("H: %3.1f\u00b0\nS: %3.1f%%\n%s: %3.1f%%", hue, sat, thirdName, value);
    return texts;
}

// For h = 90, t is 30: reference covers 0 to 30, current 30 to 90, rgb 0 to 60, model 60 to 87 and
// centre 15 to 75. Reference and current serve the comparison, rgb and model the two-text view,
// centre the RGB text alone.
ColorWndLayout ColorWndLayout::of(float w, float h)
{
    ColorWndLayout l;
    const float t = h / 3;
    l.whole = D2D1::RectF(0, 0, w, h);
    l.reference = D2D1::RectF(0, 0, w, t);
    l.current = D2D1::RectF(0, t, w, h);
    l.rgb = D2D1::RectF(0, 0, w, h - t);
    l.model = D2D1::RectF(0, h - t, w, h - 3);
    l.centre = D2D1::RectF(0, t / 2, w, h - t / 2);
    // Truncates to whole pixels. The rgb bottom and the model top are both h - t, so they truncate
    // to the same row and leave no gap between the hit areas: for h = 100 both become 66.
    auto hit = [](const D2D1_RECT_F& r) { return CRect(int(r.left), int(r.top), int(r.right), int(r.bottom)); };
    l.rgbHit = hit(l.rgb);
    l.modelHit = hit(l.model);
    l.centreHit = hit(l.centre);
    return l;
}

// Both comparisons are strict: from (10, 10) a release at (14, 6) is a click, one at (15, 10) is
// not.
bool IsSwatchClick(CPoint press, CPoint release)
{
    return std::abs(release.x - press.x) < clickSlop && std::abs(release.y - press.y) < clickSlop;
}

// The swatch's state. It owns the text formats and brushes but not the three pointers, which it
// reads or writes in place.
class D2DColorWndPrivate {
public:
    D2DColorWndPrivate(SIMD::Color32fx4* colour, bool* clickTarget, std::uint32_t* mode, bool oneLine)
        : colour(colour), clickTarget(clickTarget), mode(mode), oneLine(oneLine)
    {
        // Runs after the members are initialised, brushes included, so texts and colours are ready
        // before the first draw.
        fullUpdate();
    }
    // Draw has EnsureCenterTextFormat fill these slots on demand; slots still null are harmless to
    // delete.
    ~D2DColorWndPrivate()
    {
        for (D2DCenterTextFormat*& f : formats)
            delete f;
    }
    // A copy would delete the same formats a second time.
    D2DColorWndPrivate(const D2DColorWndPrivate&) = delete;
    D2DColorWndPrivate& operator=(const D2DColorWndPrivate&) = delete;

    // Once an empty model text has switched modelOn off, later calls return before the model part.
    // Only fullUpdate switches it on again, so going from an RGB mode to an HSV mode shows the
    // model values after UpdateColor, not after ChangeColor.
    void formatTexts()
    {
        const ColorWndTexts texts = FormatColorWndTexts(*colour, *mode, oneLine);
        rgbText = texts.rgb;
        if (!modelOn)
            return;
        modelText = texts.model;
        if (modelText.isEmpty())
            modelOn = false;
    }
    // Sets the current fill and text brushes, and with reference also the pair that keeps the old
    // colour.
    void takeCurrent(bool reference)
    {
        D2D1_COLOR_F opaque, contrast;
        GetContrastColor(*colour, opaque, contrast);
        if (reference) {
            referenceBrush.SetColor(opaque);
            referenceTextBrush.SetColor(contrast);
        }
        currentBrush.SetColor(opaque);
        currentTextBrush.SetColor(contrast);
        // An empty whole marks the layout as stale, so the next Draw computes it again. The hit
        // rectangles stay usable meanwhile.
        layout.whole = D2D1::RectF(0, 0, 0, 0);
    }
    void fullUpdate()
    {
        takeCurrent(true);
        // Must come before formatTexts, which skips the model text while modelOn is false.
        modelOn = true;
        formatTexts();
        // Copied after formatting, so the reference text belongs to the colour just taken.
        referenceText = rgbText;
        compare = false;
    }
    // Leaves the reference brushes and referenceText as the last fullUpdate set them; they are the
    // old side of the comparison.
    void change()
    {
        takeCurrent(false);
        formatTexts();
        compare = true;
    }
    // Clears the hover flags of the shown texts; true when one was set.
    bool clearHover()
    {
        const bool was = hoverRgb || hoverModel || hoverCentre;
        hoverRgb = hoverModel = hoverCentre = false;
        return was;
    }

    // Filled by Draw with base sizes 8, 10, 16 and 18. Slots 0 and 1 are the model text at rest
    // and hovered, 2 and 3 the RGB text at rest and hovered; the comparison view uses 0 and 3.
    D2DCenterTextFormat* formats[4] = {nullptr, nullptr, nullptr, nullptr};
    SIMD::Color32fx4* colour;
    bool* clickTarget;
    std::uint32_t* mode;
    bool compare = false;
    bool modelOn = false;
    bool pressed = false;
    bool hoverRgb = false;
    bool hoverModel = false;
    bool hoverCentre = false;
    bool oneLine;
    CPoint pressPoint{0, 0};
    ColorWndLayout layout;
    QString rgbText, modelText, referenceText;
    CD2DSolidColorBrush referenceBrush{nullptr, D2D1::ColorF(0, 0, 0), nullptr, false};
    CD2DSolidColorBrush currentBrush{nullptr, D2D1::ColorF(0, 0, 0), nullptr, false};
    CD2DSolidColorBrush referenceTextBrush{nullptr, D2D1::ColorF(0, 0, 0), nullptr, false};
    CD2DSolidColorBrush currentTextBrush{nullptr, D2D1::ColorF(0, 0, 0), nullptr, false};
};

IMPLEMENT_DYNAMIC(D2DColorWnd, D2DWnd)

D2DColorWnd::D2DColorWnd(SIMD::Color32fx4* colour, bool* clickTarget, std::uint32_t* mode, bool oneLine)
    : d_(std::make_unique<D2DColorWndPrivate>(colour, clickTarget, mode, oneLine))
{
}

D2DColorWnd::~D2DColorWnd() = default;

bool D2DColorWnd::Create(CWnd* parent, UINT id)
{
    bool made = false;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        made = CreateChild(parent, id, QStringLiteral("D2DColorWnd"));
        if (made) {
            // Without tracking, Qt sends move events only while a button is down, and hovering
            // would go unnoticed.
            widget()->setMouseTracking(true);
            widget()->setCursor(Qt::PointingHandCursor);
        }
    });
    return made;
}

void D2DColorWnd::UpdateColor()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (d_)
            d_->fullUpdate();
    });
    // Before Create there is no window to repaint; the stored brushes and texts wait for the first
    // draw.
    if (GetSafeHwnd() != nullHwnd)
        Invalidate(true);
}

void D2DColorWnd::ChangeColor()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (d_)
            d_->change();
    });
    if (GetSafeHwnd() != nullHwnd)
        Invalidate(true);
}

void D2DColorWnd::Draw(CRenderTarget* target)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (!d_)
            return;
        D2DColorWndPrivate& d = *d_;
        const D2D1_SIZE_U pixels = target->GetPixelSize();
        const float w = float(pixels.width), h = float(pixels.height);
        // True after a resize and after takeCurrent or OnSize emptied whole.
        if (w != d.layout.whole.right || h != d.layout.whole.bottom) {
            d.layout = ColorWndLayout::of(w, h);
            // At 96 DPI one Direct2D unit is one pixel, so the layout can be used as pixel
            // coordinates.
            target->SetDpi(D2D1::SizeF(96, 96));
        }
        if (d.layout.whole.right == d.layout.whole.left)
            return;
        // Text grows with the icon size: with iconSizes[0] = 24 the scale is 1.5 and the sizes
        // become 12, 15, 24 and 27 after rounding.
        const float scale = float(iconSizes[0]) / 16.0f;
        const float sizes[4] = {8, 10, 16, 18};
        const QString family = swatchFamily();
        for (int i = 0; i < 4; ++i) {
            // The result is not looked at: a slot left null only makes the text lambda skip its
            // string.
            HRESULT hr = S_OK;
            EnsureCenterTextFormat(hr, d.formats[i], *target, family, FLOAT(int(sizes[i] * scale + 0.5f)),
                                   DWRITE_FONT_WEIGHT_BOLD, DWRITE_FONT_STYLE_NORMAL, DWRITE_FONT_STRETCH_NORMAL,
                                   DWRITE_WORD_WRAPPING_WRAP);
        }
        auto text = [&](const QString& s, const D2D1_RECT_F& band, CD2DBrush* brush, int format) {
            if (d.formats[format])
                target->DrawText(s, band, brush, d.formats[format]);
        };
        // With model values the two texts share the lower band and need the small format; the RGB
        // text alone has room for the largest.
        if (d.compare) {
            target->FillRectangle(d.layout.reference, &d.referenceBrush);
            target->FillRectangle(d.layout.current, &d.currentBrush);
            text(d.referenceText, d.layout.reference, &d.referenceTextBrush, 0);
            if (d.modelOn)
                text(d.rgbText + QLatin1Char('\n') + d.modelText, d.layout.current, &d.currentTextBrush, 0);
            else
                text(d.rgbText, d.layout.current, &d.currentTextBrush, 3);
            return;
        }
        // Outside a comparison the reference brushes hold the current colour too, because
        // fullUpdate sets both pairs.
        target->FillRectangle(d.layout.whole, &d.referenceBrush);
        if (d.modelOn) {
            text(d.rgbText, d.layout.rgb, &d.referenceTextBrush, d.hoverRgb ? 3 : 2);
            text(d.modelText, d.layout.model, &d.referenceTextBrush, d.hoverModel ? 1 : 0);
        } else {
            text(d.rgbText, d.layout.centre, &d.referenceTextBrush, d.hoverCentre ? 3 : 2);
        }
    });
}

void D2DColorWnd::OnSize(UINT /*type*/, int cx, int cy)
{
    if (!d_)
        return;
    // The hit bands follow the size at once, before the next draw.
    d_->layout = ColorWndLayout::of(float(cx), float(cy));
    // Lets the next Draw work the layout out again from the target's own pixel size and set its
    // DPI.
    d_->layout.whole = D2D1::RectF(0, 0, 0, 0);
}

void D2DColorWnd::OnDestroy()
{
    d_.reset();
    D2DWnd::OnDestroy();
}

void D2DColorWnd::OnLButtonDown(UINT flags, CPoint point)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        // An exact test: a press with Ctrl, Shift or another button held adds further flags and is
        // ignored.
        if (!d_ || flags != MK_LBUTTON)
            return;
        d_->pressed = true;
        d_->pressPoint = point;
        // With the capture, the release arrives even when the pointer has left the window by then.
        SetCapture();
        Invalidate(false);
        UpdateWindow();
    });
}

void D2DColorWnd::OnLButtonUp(UINT flags, CPoint point)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        // A release whose press was not accepted here does not count.
        if (!d_ || !d_->pressed)
            return;
        ReleaseCapture();
        // Copied because the stored press is cleared before the click test.
        const CPoint press = d_->pressPoint;
        d_->pressed = false;
        d_->pressPoint = CPoint(0, 0);
        if (IsSwatchClick(press, point)) {
            // Written before the message is posted, so the parent finds it set. With both texts
            // shown, false covers the model band and the space outside both bands.
            if (d_->clickTarget)
                *d_->clickTarget = d_->modelOn ? d_->hoverRgb : d_->hoverCentre;
            if (CWnd* parent = GetParent())
                parent->PostMessage(WM_COLORWND_CLICKED, 0, 0);
        }
    });
    D2DWnd::OnLButtonUp(flags, point);
}

void D2DColorWnd::OnMouseMove(UINT /*flags*/, CPoint point)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (!d_)
            return;
        D2DColorWndPrivate& d = *d_;
        bool changed = false;
        if (d.modelOn) {
            if (d.layout.rgbHit.PtInRect(point.x, point.y)) {
                // Only entering or leaving a band counts as a change; moves within one cause no
                // repaint.
                changed = !d.hoverRgb;
                d.hoverRgb = true;
                d.hoverModel = false;
            } else if (d.layout.modelHit.PtInRect(point.x, point.y)) {
                changed = !d.hoverModel;
                d.hoverModel = true;
                d.hoverRgb = false;
            } else {
                changed = d.hoverRgb || d.hoverModel;
                d.hoverRgb = d.hoverModel = false;
            }
        } else {
            const bool inside = d.layout.centreHit.PtInRect(point.x, point.y);
            changed = inside != d.hoverCentre;
            d.hoverCentre = inside;
        }
        if (!changed)
            return;
        Invalidate(false);
        UpdateWindow();
        // Restarted on every change of hover. OnTimer stops it once the pointer is outside.
        KillTimer(hoverTimer);
        SetTimer(hoverTimer, hoverInterval);
    });
}

void D2DColorWnd::OnTimer(UINT_PTR id)
{
    // While a command is being routed the tick is skipped but the timer keeps running, so the
    // check comes with a later tick.
    if (MainFrame::routingCommand || id != hoverTimer)
        return;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (!d_ || !widget())
            return;
        const QPoint at = widget()->mapFromGlobal(QCursor::pos());
        // Still inside, so keep polling.
        if (widget()->rect().contains(at))
            return;
        if (d_->clearHover())
            Invalidate(false);
        KillTimer(hoverTimer);
    });
}

bool D2DColorWnd::comparing() const { return d_ && d_->compare; }
bool D2DColorWnd::modelTextShown() const { return d_ && d_->modelOn; }
const QString& D2DColorWnd::rgbText() const
{
    // Gives the returned reference something lasting to refer to after OnDestroy has freed d_.
    static const QString none;
    return d_ ? d_->rgbText : none;
}
const QString& D2DColorWnd::modelText() const
{
    static const QString none;
    return d_ ? d_->modelText : none;
}
const QString& D2DColorWnd::referenceText() const
{
    static const QString none;
    return d_ ? d_->referenceText : none;
}
bool D2DColorWnd::hovering() const { return d_ && (d_->hoverRgb || d_->hoverModel || d_->hoverCentre); }

} // namespace Kestrova
