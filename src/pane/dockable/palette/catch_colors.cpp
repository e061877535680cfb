/*
 * Keeps a short list of caught colours and mirrors it onto toolbar buttons as painted image cells
 * and RGB texts. The toolbar and the list are borrowed pointers, set separately, and either may be
 * null. A catch or a button command edits a copy of the list, stores it back, refreshes the
 * buttons if asked and then calls OnColorCaught. Setting a list first filters out entries that
 * CatchColor would refuse.
 */
#include "pane/dockable/palette/catch_colors.h"

#include "pane/dockable/palette/colordata.h"

#include "lib/image/img_base.h"
#include "main/celvane_app.h"
#include "resource_ids.h"

#include "afx/bar/toolbar.h"
#include "afx/cmd/cmd_ui.h"

#include <QAction>
#include <QPainter>

#include <algorithm>

namespace Kestrova {

namespace {

// Colours that never enter the list: flagged, reserved, or the
// transparent colour.
bool refused(const SIMD::Bgr24u& color)
{
    // IsReservedColor exempts the transparent colour, so that one needs its own test.
    return !color.isColor() || IsReservedColor(color.value) || color == transparentColor;
}

QString rgbText(const SIMD::Bgr24u& color)
{
    return QString::asprintf("RGB: %d, %d, %d", color.red(), color.green(), color.blue());
}

void setText(CMFCToolBarButton& button, const QString& text)
{
    button.m_strText = text;
    if (QAction* action = button.action())
        action->setText(text);
}

} // namespace

CRect ColorButtonSquare(const CRect& rect, int smallIconSize)
{
    const int cx = (rect.left + rect.right) / 2;
    const int cy = (rect.top + rect.bottom) / 2;
    // Rounded to the nearest pixel: icons of 16 give 6, icons of 20 give 8 (7.5 + 0.5).
    const int margin = int(6.0 * smallIconSize / 16 + 0.5);
    const int side = std::max(rect.Width() - margin, rect.Height() - margin);
    const int half = side / 2;
    // The centre pixel plus half on either side makes the side odd: 18 and 19 both give 19.
    return CRect(cx - half, cy - half, cx + half + 1, cy + half + 1);
}

void CatchColors::SetToolBar(CMFCToolBar* toolBar, const bool& redraw)
{
    toolBar_ = toolBar;
    if (redraw)
        UpdateColorButtons();
}

void CatchColors::SetColorList(ColorList* list, const bool& redraw)
{
    // The same pointer again does nothing, not even a redraw.
    if (list == list_)
        return;
    list_ = list;
    if (list_) {
        std::vector<SIMD::Bgr24u> kept;
        for (const SIMD::Bgr24u& color : list_->get())
            if (!refused(color))
                kept.push_back(color);
        // Stored back only when an entry was dropped, so an acceptable list is not rewritten.
        if (kept.size() != list_->size())
            list_->set(std::move(kept));
    }
    if (redraw)
        UpdateColorButtons();
}

void CatchColors::CatchColor(const SIMD::Bgr24u& color, const bool& redraw)
{
    if (!list_ || !color.isColor())
        return;
    // A copy: the colour may be an entry of the list itself.
    const SIMD::Bgr24u caught = color;
    // A reserved or transparent colour skips the list but still reaches OnColorCaught below; a
    // flagged one has already returned.
    if (!refused(caught)) {
        std::vector<SIMD::Bgr24u> colors = list_->get();
        const auto same = std::find(colors.begin(), colors.end(), caught);
        // Erasing the old entry first makes a repeated colour move to the front instead of
        // appearing twice.
        if (same != colors.end())
            colors.erase(same);
        colors.insert(colors.begin(), caught);
        // A new colour on a full list makes 17 entries; the cut drops the oldest.
        if (colors.size() > buttonCount)
            colors.resize(buttonCount);
        list_->set(std::move(colors));
        if (redraw)
            UpdateColorButtons();
    }
    OnColorCaught(caught);
}

bool CatchColors::HasColor(const unsigned& index) const { return list_ && index < list_->size(); }

QString CatchColors::GetColorText(const unsigned& index) const
{
    return HasColor(index) ? rgbText(list_->get()[index]) : QStringLiteral("---");
}

void CatchColors::OnColorCommand(const UINT& id)
{
    // Unsigned: an id below the first button wraps to a huge index, which HasColor rejects.
    const unsigned index = id - ID_CATCH_COLOR_1;
    if (HasColor(index))
        CatchColor(list_->get()[index], true);
}

void CatchColors::OnUpdateColorCommand(CCmdUI* cmdUI)
{
    if (cmdUI)
        cmdUI->Enable(HasColor(cmdUI->m_nID - ID_CATCH_COLOR_1));
}

bool CatchColors::DrawColorButton(QPainter* painter, const CMFCToolBarButton* button, const CRect& rect)
{
    if (!painter || !button || !toolBar_ || !toolBar_->widget() || !list_ || list_->empty() ||
        !HasColor(button->m_nID - ID_CATCH_COLOR_1))
        return false;
    const SIMD::Bgr24u color = list_->get()[button->m_nID - ID_CATCH_COLOR_1];
    const CRect square = ColorButtonSquare(rect, iconSizes[0]);
    painter->fillRect(QRect(square.left, square.top, square.Width(), square.Height()),
                      QColor(color.red(), color.green(), color.blue()));
    return true;
}

void CatchColors::UpdateColorButtons()
{
    if (!toolBar_ || !toolBar_->widget() || !list_)
        return;
    const std::vector<SIMD::Bgr24u> colors = list_->get();
    CMFCToolBarImages* images = toolBar_->GetLockedImages();
    if (!images || !images->IsValid())
        return;
    QImage& strip = images->strip();
    const int imageWidth = images->GetImageSize().cx;
    // The fill below writes whole QRgb values, so a strip of another depth gets only its texts
    // updated.
    const bool argb = strip.depth() == 32;
    const std::size_t shown = std::min<std::size_t>(colors.size(), buttonCount);
    for (unsigned i = 0; i < buttonCount; ++i) {
        const int at = toolBar_->CommandToIndex(ID_CATCH_COLOR_1 + i);
        CMFCToolBarButton* button = at >= 0 ? toolBar_->GetButton(at) : nullptr;
        if (!button)
            continue;
        // Buttons past the list's end get the placeholder text; their image cells keep their old
        // pixels.
        if (i >= shown) {
            setText(*button, QStringLiteral("---"));
            continue;
        }
        const int image = button->GetImage();
        if (argb && image >= 0) {
            const QRgb pixel = qRgba(colors[i].red(), colors[i].green(), colors[i].blue(), 255);
            const int x0 = image * imageWidth;
            // Clamped to the strip: with x0 320, cells of 16 and a width of 300, both fill bounds
            // become 300 and nothing is written.
            const int x1 = std::min(x0 + imageWidth, strip.width());
            for (int y = 0; y < strip.height(); ++y) {
                auto* row = reinterpret_cast<QRgb*>(strip.scanLine(y));
                std::fill(row + std::min(x0, x1), row + x1, pixel);
            }
        }
        setText(*button, rgbText(colors[i]));
        toolBar_->UpdateButton(at);
    }
    toolBar_->Invalidate(true);
}

} // namespace Kestrova
