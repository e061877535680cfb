// Whether an item of a list view shows the lists' focus frame: a dotted
// line one pixel inside its rectangle, text colour and base colour in
// turns. Without the frame that line is one colour (the item's background,
// its highlight or its swatch).
#pragma once

#include <QAbstractItemView>
#include <QImage>
#include <QPalette>

namespace Kestrova::Test {

inline bool showsFocusFrame(QAbstractItemView* items, int item)
{
    const QRect rect = items->visualRect(items->model()->index(item, 0));
    const QImage image = items->viewport()->grab(rect).toImage();
    const QPalette& pal = items->viewport()->palette();
    const QRgb text = pal.color(QPalette::Active, QPalette::Text).rgb();
    const QRgb base = pal.color(QPalette::Active, QPalette::Base).rgb();
    int texts = 0, bases = 0;
    const int width = image.width() - 3;
    for (int x = 1; x < image.width() - 2; ++x) {
        const QRgb pixel = image.pixel(x, 1) | 0xFF000000u;
        texts += pixel == text;
        bases += pixel == base;
    }
    return width > 0 && texts >= width / 3 && bases >= width / 3;
}

} // namespace Kestrova::Test
