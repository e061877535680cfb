// D2DViewMessage: a framed panel with a bold title line and a text below
// it, drawn over a view in window pixels. It keeps out of the pointer's way:
// a pointer that enters it sends it to the opposite corner (top-left when
// the pointer is in the lower half of the view, bottom-right otherwise).
// Sizes follow the program font: at 9 points the panel is 520 pixels wide
// at a 10-pixel margin, title 16 and text 13 pixels. The title and the text
// get the height their lines take in the font drawn (wrapped to the panel's
// width), and the panel is as high as both need, at least 80 pixels. A
// client narrower than the panel and its two margins narrows the panel to
// fit, with its lines wrapped again; a wider one gives the width back.
#pragma once

#include "d2d/d2d_brush.h"
#include "lib/simd/coordinate/coordinate_f32x4.h"

#include <QFont>
#include <QString>

#include <cstdint>

class CRenderTarget;

namespace Kestrova {

class D2DCenterTextFormat;
class D2DScaledBitmapData;

class D2DViewMessage {
public:
    // Texts are the string table's titleId and textId; the panel starts at
    // the top-left corner.
    D2DViewMessage(CRenderTarget* target, D2DScaledBitmapData* zoom, unsigned titleId, unsigned textId);
    virtual ~D2DViewMessage();
    D2DViewMessage(const D2DViewMessage&) = delete;
    D2DViewMessage& operator=(const D2DViewMessage&) = delete;

    // After a change of the client size: fits the panel's width to the
    // client, then re-places it at the bottom-right corner when it no
    // longer fits where it is.
    void UpdateLayout();
    // Moves the panel out of the way of a point strictly inside it; true
    // when it moved (the caller invalidates the view).
    bool OnMouseMove(const std::int32_t& x, const std::int32_t& y);
    // Draws in the target's current transform (the caller's identity).
    void Draw(CRenderTarget* target);

    // Sets the three rectangles for a panel whose top-left corner is at
    // (left, top).
    void PlaceAt(float left, float top);

    D2DCenterTextFormat* titleFormat = nullptr;
    D2DCenterTextFormat* textFormat = nullptr;
    D2DScaledBitmapData* scaledData;
    float unit;
    float titleSize;
    float textSize;
    float margin;
    float panelWidth;
    float panelHeight;
    // The heights the title and the text take when drawn.
    float titleHeight = 0.0f;
    float textHeight = 0.0f;
    // The width the panel has when the client leaves room for it.
    float fullWidth = 0.0f;
    QString fontName;
    QString title;
    QString text;
    D2D1_RECT_F panelRect{};
    D2D1_RECT_F titleRect{};
    D2D1_RECT_F textRect{};
    D2DSolidColorBrush frameBrush;
    D2DSolidColorBrush fillBrush;
    D2DSolidColorBrush textBrush;
    // The client size this panel last laid itself out for (each panel keeps
    // its own, so every panel follows a size change).
    SIMD::SizeF lastClientSize;

private:
    // Sets the panel's width and the heights its lines take at it.
    void SetWidth(float width);

    // The fonts and wrapping flags the title and the text are drawn with.
    QFont titleFont, textFont;
    int titleFlags = 0, textFlags = 0;
};

} // namespace Kestrova
