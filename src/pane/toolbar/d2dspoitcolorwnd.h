// D2DSpoitColorWnd: the picked-colour swatch, on D2DWnd. It is filled with
// the finishing colour of the tool options and carries, in black or white
// by GetContrastColor, a caption of its owner's and below it the colour's
// name or, for a colour without one, its red, green and blue values. All
// live swatches show the same colour: UpdateAll refreshes every one.
#pragma once

#include "afx/d2d/d2d_types.h"
#include "d2d/d2dwnd.h"
#include "os/types/bgr24u.h"

#include <QRectF>
#include <QString>

#include <memory>

namespace Kestrova {

class D2DSpoitColorWndPrivate;

// opaque: the packed colour (red in the low byte) at alpha 1; contrast:
// its text colour.
void ComputeSwatchColors(D2D1_COLOR_F& opaque, D2D1_COLOR_F& contrast, const SIMD::Bgr24u& colour);

// What the value rectangle of a w x h swatch shows: the name, in the large
// size when shorter than 21 characters; without a name the values, in
// three lines under "RGB" when the swatch is at least as high as wide.
struct SwatchValue {
    QString text;
    bool large = true;
};
SwatchValue ChooseSwatchValue(const QString& name, const QString& rgbText, const QString& columnText, float w, float h);

// Where a w x h swatch draws its caption and its value, given the heights
// their lines take: the caption above a third of the height, or above its
// own lines where the value keeps its lines below them, the value below; a
// value its band cannot hold takes the bottom margin and then the
// caption's room down to the caption's own lines. The bands never overlap,
// and each text is cut at its band's edges.
struct SwatchBands {
    D2D1_RECT_F caption;
    D2D1_RECT_F value;
};
SwatchBands PlaceSwatchTexts(float w, float h, float captionNeed, float valueNeed);

class D2DSpoitColorWnd : public D2DWnd {
    DECLARE_DYNAMIC(D2DSpoitColorWnd)
public:
    D2DSpoitColorWnd();
    ~D2DSpoitColorWnd() override;

    // A visible child of parent with an empty rectangle; the owner places
    // it. False on failure.
    bool Create(CWnd* parent, UINT id);
    void SetLabel(const QString& caption);
    // The height of a swatch wider than high whose caption line and value
    // line both show whole, with their margins.
    static int TextsHeight();
    // The height of a caption line.
    static float CaptionLineHeight();
    // Every live swatch takes the current finishing colour and repaints.
    static void UpdateAll();

    void Draw(CRenderTarget* target) override;
    void OnDestroy() override;

    // What the swatch shows now, for its owner's tests.
    const QString& label() const;
    const QString& valueText(bool tall) const;
    const QString& colourName() const;
    // The bands the last paint drew the caption and the value in.
    QRectF captionBand() const;
    QRectF valueBand() const;

private:
    std::unique_ptr<D2DSpoitColorWndPrivate> d_;
};

} // namespace Kestrova
