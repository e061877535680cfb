// The grips drawn on a pane's splitter bars: a raised frame 50 pixels in
// from each end of a shown bar and 2 from its edges, so the user sees where
// the pane's areas can be resized.
#pragma once

#include "afx/wnd/rect.h"

#include <QPainter>
#include <QPalette>
#include <QRect>

namespace Kestrova {

template <class Bars>
void DrawSplitterGrips(QPainter& painter, const QPalette& palette, const Bars& bars)
{
    for (const CRect& bar : bars) {
        if (bar.IsRectEmpty())
            continue;
        const QRect grip(bar.left + 50, bar.top + 2, bar.Width() - 100, bar.Height() - 4);
        if (grip.width() <= 0 || grip.height() <= 0)
            continue;
        painter.setPen(palette.color(QPalette::Light));
        painter.drawLine(grip.topLeft(), grip.topRight());
        painter.drawLine(grip.topLeft(), grip.bottomLeft());
        painter.setPen(palette.color(QPalette::Dark));
        painter.drawLine(grip.bottomLeft(), grip.bottomRight());
        painter.drawLine(grip.topRight(), grip.bottomRight());
    }
}

} // namespace Kestrova
