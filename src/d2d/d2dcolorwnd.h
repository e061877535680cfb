// D2DColorWnd: the colour swatch of the colour pane and the colour dialogs,
// on D2DWnd. It shows its owner's colour with the red, green and blue
// values and, in an HSV, HSL or HSI mode, the values of that model, in the
// colour's contrast colour. After ChangeColor the top third keeps the colour
// of the last UpdateColor, so that old and new can be compared. A click on
// a text writes the owner's click target (true: the RGB text) and posts
// message WM_COLORWND_CLICKED to the parent. The texts grow while the pointer is over them.
#pragma once

#include "afx/d2d/d2d_types.h"
#include "afx/wnd/rect.h"
#include "common/product/messages.h"
#include "d2d/center_text_format.h"
#include "d2d/d2dwnd.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace SIMD {
class Color32fx4;
}

namespace Kestrova {

// EnsureCenterTextFormat with the result of making the format's resource:
// hr is left alone when the format was ready; false when making it failed.
bool EnsureCenterTextFormat(HRESULT& hr, D2DCenterTextFormat*& slot, CRenderTarget& target, const QString& family,
                            const FLOAT& size, const DWRITE_FONT_WEIGHT& weight, const DWRITE_FONT_STYLE& style,
                            const DWRITE_FONT_STRETCH& stretch, const DWRITE_WORD_WRAPPING& wrapping);

// The swatch's texts for a colour and mode: rgb always, model empty in the
// R, G and B modes.
struct ColorWndTexts {
    QString rgb;
    QString model;
};
ColorWndTexts FormatColorWndTexts(const SIMD::Color32fx4& colour, std::uint32_t mode, bool oneLine);

// The bands of a w x h swatch (t = h / 3).
struct ColorWndLayout {
    D2D1_RECT_F whole{}, reference{}, current{}, rgb{}, model{}, centre{};
    CRect rgbHit, modelHit, centreHit;
    static ColorWndLayout of(float w, float h);
};

// A release is a click when it lies less than 5 pixels from the press on
// both axes.
bool IsSwatchClick(CPoint press, CPoint release);

class D2DColorWndPrivate;

class D2DColorWnd : public D2DWnd {
    DECLARE_DYNAMIC(D2DColorWnd)
public:
    // colour, clickTarget and mode belong to the owner and outlive the
    // window.
    D2DColorWnd(SIMD::Color32fx4* colour, bool* clickTarget, std::uint32_t* mode, bool oneLine);
    ~D2DColorWnd() override;

    bool Create(CWnd* parent, UINT id);
    // Reference and current take the colour; the comparison ends.
    void UpdateColor();
    // Only the current colour follows; the comparison starts.
    void ChangeColor();

    void Draw(CRenderTarget* target) override;
    void OnDestroy() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnTimer(UINT_PTR id) override;

    // What the swatch shows now, for its owner's tests.
    bool comparing() const;
    bool modelTextShown() const;
    const QString& rgbText() const;
    const QString& modelText() const;
    const QString& referenceText() const;
    // Hover flags: RGB band, model band, centre band.
    bool hovering() const;

private:
    std::unique_ptr<D2DColorWndPrivate> d_;
};

} // namespace Kestrova
