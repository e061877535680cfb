/*
 * Measures, places and draws a message panel over a view. SetWidth turns a width into row heights
 * and a panel height, and PlaceAt turns a corner into the three rectangles, so a change of width
 * must be followed by a placement. UpdateLayout and OnMouseMove only change this stored layout;
 * Draw paints whatever was stored last and obtains its text formats at that point.
 */
#include "d2d/d2dresource/d2dviewmessage.h"

#include "afx/d2d/render_target.h"
#include "afx/d2d/text_format.h"
#include "common/os/font.h"
#include "common/strings/string_table.h"
#include "d2d/center_text_format.h"
#include "d2d/d2dresource/d2dscaledbitmapdata.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace Kestrova {

namespace {

// Takes red from bits 16 to 23, green from 8 to 15 and blue from 0 to 7: 0xFFFF00 becomes (1, 1,
// 0), yellow.
D2D1_COLOR_F colourOf(std::uint32_t rgb, float alpha)
{
    return D2D1::ColorF(float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f,
                        float(rgb & 0xFF) / 255.0f, alpha);
}

// The font and wrapping flags of a text format made on target.
std::pair<QFont, int> fontOf(CRenderTarget* target, const QString& family, float size, DWRITE_FONT_WEIGHT weight)
{
    // A temporary format, made only to read its font and flags, so that the text is measured with
    // the family, size and weight that Draw asks for.
    const CD2DTextFormat format(target, family, size, weight, DWRITE_FONT_STYLE_NORMAL, DWRITE_FONT_STRETCH_NORMAL,
                                false);
    return {format.font(), format.textFlags()};
}

// The height text takes in font when drawn into a row of width with flags:
// every line at the font's own line height.
float drawnHeight(const QFont& font, int flags, const QString& text, float width)
{
    const QFontMetricsF metrics(font);
    // The very tall rectangle leaves the width as the only limit on wrapping. Rounding up, 30.2 to
    // 31, keeps the last line from being cut.
    return float(std::ceil(metrics.boundingRect(QRectF(0, 0, width, 1e6), flags, text).height()));
}

} // namespace

// The sizes depend on unit, which is declared and so initialised before them. A 12-point font
// gives unit 1.33, a margin of about 13.3 and a width of about 693.
D2DViewMessage::D2DViewMessage(CRenderTarget* target, D2DScaledBitmapData* zoom, unsigned titleId, unsigned textId)
    : scaledData(zoom), unit(float(OS::Font::g_regularPoint) / 9.0f), titleSize(16.0f * unit), textSize(13.0f * unit),
      margin(10.0f * unit), panelWidth(520.0f * unit), panelHeight(80.0f * unit),
      fontName(QString::fromStdWString(OS::Font::g_regularName)), title(LoadStringToWstr(titleId)),
      text(LoadStringToWstr(textId)), frameBrush(target, colourOf(0xFFFF00, 1.0f), nullptr, false),
      fillBrush(target, colourOf(0x000000, 0.7f), nullptr, false),
      textBrush(target, colourOf(0xFFFFFF, 1.0f), nullptr, false)
{
    // Kept apart from panelWidth, which UpdateLayout may reduce, so that the full width can be
    // given back.
    fullWidth = panelWidth;
    // Both fonts must be known before SetWidth measures with them, and the heights before PlaceAt
    // uses them.
    std::tie(titleFont, titleFlags) = fontOf(target, fontName, titleSize, DWRITE_FONT_WEIGHT_BOLD);
    std::tie(textFont, textFlags) = fontOf(target, fontName, textSize, DWRITE_FONT_WEIGHT_NORMAL);
    SetWidth(panelWidth);
    PlaceAt(margin, margin);
}

void D2DViewMessage::SetWidth(float width)
{
    panelWidth = width;
    const float rowWidth = panelWidth - 2.0f * margin;
    titleHeight = drawnHeight(titleFont, titleFlags, title, rowWidth);
    textHeight = drawnHeight(textFont, textFlags, text, rowWidth);
    // At unit 1, a title of 20 and a text of 34 need 74, so the panel gets the minimum of 80; a
    // text of 50 makes it 90.
    panelHeight = std::max(80.0f * unit, margin + titleHeight + textHeight + margin);
}

D2DViewMessage::~D2DViewMessage()
{
    // Both stay null until the first Draw, and deleting null does nothing.
    delete titleFormat;
    delete textFormat;
}

void D2DViewMessage::PlaceAt(float left, float top)
{
    panelRect = D2D1::RectF(left, top, left + panelWidth, top + panelHeight);
    // The text starts right where the title ends. For a panel of 520 by 80 at (10, 10) with a
    // title of 20, the title runs from 20 to 40 and the text from 40 to 80.
    const float titleBottom = top + margin + titleHeight;
    titleRect = D2D1::RectF(left + margin, top + margin, panelRect.right - margin, titleBottom);
    textRect = D2D1::RectF(left + margin, titleBottom, panelRect.right - margin, panelRect.bottom - margin);
}

void D2DViewMessage::UpdateLayout()
{
    const SIMD::SizeF& client = scaledData->clientSize;
    // With the size unchanged nothing moves, so a corner chosen by OnMouseMove is kept.
    if (client.width() == lastClientSize.width() && client.height() == lastClientSize.height())
        return;
    lastClientSize = client;
    // The panel keeps a margin to the client's right edge where it can,
    // never narrower than a quarter of its full width.
    const float width = std::clamp(client.width() - 2.0f * margin, fullWidth / 4.0f, fullWidth);
    // At unit 1, a client 400 wide gives a panel of 380, and one 100 wide gives 130, a quarter of
    // 520.
    if (width != panelWidth) {
        // Read before the panel is placed again. The exact comparison works because PlaceAt stores
        // left and top unchanged. A panel anywhere else goes to the bottom-right corner, whose
        // position depends on the new size.
        const bool topLeft = panelRect.left == margin && panelRect.top == margin;
        SetWidth(width);
        const D2D1_RECT_F& area = scaledData->clientRectF;
        if (topLeft)
            PlaceAt(margin, margin);
        else
            PlaceAt(area.right - margin - panelWidth, area.bottom - margin - panelHeight);
    }
    // The panel goes to the bottom-right corner when the client no longer
    // reaches its left edge or its top edge.
    if (client.width() < panelRect.left || client.height() < panelRect.top) {
        const D2D1_RECT_F& area = scaledData->clientRectF;
        PlaceAt(area.right - margin - panelWidth, area.bottom - margin - panelHeight);
    }
}

bool D2DViewMessage::OnMouseMove(const std::int32_t& x, const std::int32_t& y)
{
    const float px = float(x);
    const float py = float(y);
    if (!(panelRect.left < px && px < panelRect.right && panelRect.top < py && py < panelRect.bottom))
        return false;
    if (py >= scaledData->clientCentre.y()) {
        PlaceAt(margin, margin);
    } else {
        const D2D1_RECT_F& area = scaledData->clientRectF;
        PlaceAt(area.right - margin - panelWidth, area.bottom - margin - panelHeight);
    }
    return true;
}

void D2DViewMessage::Draw(CRenderTarget* target)
{
    EnsureCenterTextFormat(titleFormat, *target, fontName, titleSize, DWRITE_FONT_WEIGHT_BOLD, DWRITE_FONT_STYLE_NORMAL,
                           DWRITE_FONT_STRETCH_NORMAL, DWRITE_WORD_WRAPPING_WRAP);
    EnsureCenterTextFormat(textFormat, *target, fontName, textSize, DWRITE_FONT_WEIGHT_NORMAL, DWRITE_FONT_STYLE_NORMAL,
                           DWRITE_FONT_STRETCH_NORMAL, DWRITE_WORD_WRAPPING_WRAP);
    for (D2DCenterTextFormat* format : {titleFormat, textFormat}) {
        if (format != nullptr && format->IsValid()) {
            // The row heights were measured for text that begins at the top-left of its rectangle,
            // so the alignment is set to match. A missing or invalid format is passed over.
            format->SetTextAlignment(DWRITE_TEXT_ALIGNMENT_LEADING);
            format->SetParagraphAlignment(DWRITE_PARAGRAPH_ALIGNMENT_NEAR);
        }
    }
    // The fill goes first so that the frame and the texts lie on top of it.
    target->FillRectangle(panelRect, &fillBrush);
    target->DrawRectangle(panelRect, &frameBrush, 4.0f);
    target->DrawText(title, titleRect, &textBrush, titleFormat);
    target->DrawText(text, textRect, &textBrush, textFormat);
}

} // namespace Kestrova
