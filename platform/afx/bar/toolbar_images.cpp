/*
 * Keeps button images side by side in one 32-bit strip and changes their colours or orientation
 * pixel by pixel. Loading converts to ARGB32, which the later loops and row copies rely on when
 * they treat a pixel as four bytes. An image is found by its index times the image width, so the
 * image size must suit the strip. Colours arrive as COLORREF with red in the low byte, while
 * pixels hold blue there, so small helpers translate between the two. Grey mapping reads one
 * palette shared by all lists, and the tone shift goes through hue, saturation and lightness.
 */
#include "afx/bar/toolbar_images.h"

#include "afx/res/resources.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

// One palette for the whole program, a default QPalette until SetPalette replaces it. Images
// already mapped do not follow a later change.
QPalette& mappedPalette()
{
    static QPalette palette;
    return palette;
}

COLORREF fromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

// A pixel's colour as COLORREF and back (ARGB32: 0xAARRGGBB).
COLORREF toColorRef(QRgb p) { return RGB(qRed(p), qGreen(p), qBlue(p)); }
// Keeps the alpha of p and takes only the colour from c: 0x0000FF, red as COLORREF, turns an
// opaque pixel into 0xFFFF0000.
QRgb withColor(QRgb p, COLORREF c) { return qRgba(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF), qAlpha(p)); }

} // namespace

bool CMFCToolBarImages::Load(unsigned resourceId) { return Load(AfxLoadBitmap(resourceId)); }

bool CMFCToolBarImages::Load(const QImage& strip)
{
    if (strip.isNull())
        return false;
    strip_ = strip.convertToFormat(QImage::Format_ARGB32);
    // An image height that is unset or taller than the strip is replaced by squares of the strip's
    // height: a 60 by 12 strip with the default 16 by 16 becomes five 12 by 12 images.
    if (size_.cy <= 0 || size_.cy > strip_.height())
        size_ = CSize{strip_.height(), strip_.height()};
    return true;
}

bool CMFCToolBarImages::Load(const QImage& strip, bool add)
{
    if (!add || strip_.isNull())
        return Load(strip);
    if (strip.isNull() || size_.cx <= 0)
        return false;
    const QImage more = strip.convertToFormat(QImage::Format_ARGB32);
    const int count = GetCount();
    // Whole images only: at width 16 a strip 40 wide adds two, and its last 8 columns are dropped.
    const int added = more.width() / size_.cx;
    const int height = size_.cy;
    QImage grown(size_.cx * (count + added), height, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, and rows below a shorter strip are not copied over, so
    // they must be cleared first.
    grown.fill(Qt::transparent);
    // Bytes taken by that many images in one row, at 4 bytes a pixel. With three 16-wide images
    // present, the new ones start at byte 192.
    const auto rowBytes = [&](int images) { return std::size_t(images) * std::size_t(size_.cx) * 4; };
    for (int y = 0; y < height; ++y) {
        if (y < strip_.height())
            std::memcpy(grown.scanLine(y), strip_.constScanLine(y), rowBytes(count));
        if (y < more.height())
            std::memcpy(grown.scanLine(y) + rowBytes(count), more.constScanLine(y), rowBytes(added));
    }
    strip_ = std::move(grown);
    return true;
}

int CMFCToolBarImages::GetCount() const { return strip_.isNull() || size_.cx <= 0 ? 0 : strip_.width() / size_.cx; }

// Returns a separate copy, so painting on it leaves the strip alone. An index out of range gives a
// null image.
QImage CMFCToolBarImages::image(int index) const
{
    if (index < 0 || index >= GetCount())
        return QImage();
    return strip_.copy(index * size_.cx, 0, size_.cx, std::min(size_.cy, strip_.height()));
}

int CMFCToolBarImages::AddImage(const QImage& image)
{
    const int index = GetCount();
    QImage grown(size_.cx * (index + 1), size_.cy, QImage::Format_ARGB32);
    grown.fill(Qt::transparent);
    QPainter painter(&grown);
    if (!strip_.isNull())
        painter.drawImage(0, 0, strip_);
    painter.drawImage(QRect(index * size_.cx, 0, size_.cx, size_.cy), image);
    // The painter must let go of the image before the strip takes it over.
    painter.end();
    strip_ = grown;
    return index;
}

void CMFCToolBarImages::SetPalette(const QPalette& palette) { mappedPalette() = palette; }

// A colour that is not one of the five greys comes back exactly as given, high byte included; a
// mapped one has a high byte of 0. The greys have equal channels, but the palette's colours may
// not, so the result is swapped back to the caller's layout.
COLORREF CMFCToolBarImages::MapToSysColor(COLORREF color, bool useRgbQuad)
{
    // Quad-layout values carry blue in the low byte.
    const COLORREF c = useRgbQuad ? (color & 0xFF00) | (color & 0xFF) << 16 | (color >> 16 & 0xFF) : color;
    const QPalette& p = mappedPalette();
    COLORREF mapped = c;
    switch (c & 0xFFFFFF) {
    case RGB(0, 0, 0): mapped = fromQColor(p.color(QPalette::Shadow)); break;
    case RGB(128, 128, 128): mapped = fromQColor(p.color(QPalette::Dark)); break;
    case RGB(192, 192, 192): mapped = fromQColor(p.color(QPalette::Button)); break;
    case RGB(223, 223, 223): mapped = fromQColor(p.color(QPalette::Midlight)); break;
    case RGB(255, 255, 255): mapped = fromQColor(p.color(QPalette::Light)); break;
    default: return color;
    }
    return useRgbQuad ? (mapped & 0xFF00) | (mapped & 0xFF) << 16 | (mapped >> 16 & 0xFF) : mapped;
}

// By the test below, any colour with three equal channels is scaled. With a button colour of 240,
// grey 96 gives 120, 192 gives 240 itself, and 255 gives 318, cut to 255. The high byte is kept.
COLORREF CMFCToolBarImages::MapToSysColorAlpha(COLORREF color)
{
    // Only the greys between the palette's dark and light shades move: a
    // grey of lightness l becomes the button colour scaled by l / 192.
    const int r = int(color & 0xFF), g = int(color >> 8 & 0xFF), b = int(color >> 16 & 0xFF);
    if (r != g || g != b)
        return color;
    const QColor face = mappedPalette().color(QPalette::Button);
    const auto scale = [r](int v) { return std::clamp(v * r / 192, 0, 255); };
    return RGB(scale(face.red()), scale(face.green()), scale(face.blue())) | (color & 0xFF000000);
}

// Works on the caller's image and may change its format to ARGB32. useRgbQuad matters only for the
// grey mapping, not when a source colour is given.
bool CMFCToolBarImages::MapBmpTo3dColors(QImage& bitmap, bool useRgbQuad, COLORREF source, COLORREF destination)
{
    if (bitmap.isNull() || (source != COLORREF(-1) && destination == COLORREF(-1)))
        return false;
    if (bitmap.format() != QImage::Format_ARGB32)
        bitmap = bitmap.convertToFormat(QImage::Format_ARGB32);
    QImage& copy = bitmap;
    copy.detach(); // once: scanLine would otherwise check for sharing on every row
    const int width = copy.width(), height = copy.height();
    if (source != COLORREF(-1)) {
        // One colour to another, alpha kept: a compare and a masked store.
        const QRgb from = withColor(0, source) & 0xFFFFFF, to = withColor(0, destination) & 0xFFFFFF;
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<QRgb*>(copy.scanLine(y));
            for (int x = 0; x < width; ++x)
                if ((row[x] & 0xFFFFFF) == from)
                    row[x] = (row[x] & 0xFF000000) | to;
        }
        return true;
    }
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(copy.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const COLORREF c = toColorRef(row[x]);
            // The pixel in the caller's layout, mapped, and back.
            const COLORREF asked = useRgbQuad ? (c & 0xFF00) | (c & 0xFF) << 16 | (c >> 16 & 0xFF) : c;
            const COLORREF mapped = MapToSysColor(asked, useRgbQuad);
            if (mapped != asked)
                row[x] = withColor(
                    row[x], useRgbQuad ? (mapped & 0xFF00) | (mapped & 0xFF) << 16 | (mapped >> 16 & 0xFF) : mapped);
        }
    }
    return true;
}

// Columns left over after the last whole image stay as they are. A null image counts as done and
// gives true.
bool CMFCToolBarImages::MirrorBitmap(QImage& bitmap, int imageWidth)
{
    if (bitmap.isNull())
        return true;
    if (imageWidth <= 0)
        return false;
    if (bitmap.depth() != 32)
        bitmap = bitmap.convertToFormat(QImage::Format_ARGB32);
    const int images = bitmap.width() / imageWidth;
    const int height = bitmap.height();
    bitmap.detach();
    for (int i = 0; i < images; ++i) {
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<QRgb*>(bitmap.scanLine(y)) + i * imageWidth;
            // Half the width is enough, as each swap settles two pixels: at width 5, columns 0 and
            // 1 change with 4 and 3, and 2 stays.
            for (int k = 0; k < imageWidth / 2; ++k)
                std::swap(row[k], row[imageWidth - 1 - k]);
        }
    }
    return true;
}

// Swaps whole rows as bytes, so unlike MirrorBitmap it needs no 32-bit format. Rows after the last
// whole image stay in place.
bool CMFCToolBarImages::MirrorBitmapVert(QImage& bitmap, int imageHeight)
{
    if (bitmap.isNull())
        return true;
    if (imageHeight <= 0)
        return false;
    const int images = bitmap.height() / imageHeight;
    bitmap.detach();
    const qsizetype rowBytes = bitmap.bytesPerLine();
    for (int i = 0; i < images; ++i) {
        for (int k = 0; k < imageHeight / 2; ++k) {
            uchar* top = bitmap.scanLine(i * imageHeight + k);
            uchar* bottom = bitmap.scanLine(i * imageHeight + imageHeight - 1 - k);
            std::swap_ranges(top, top + rowBytes, bottom);
        }
    }
    return true;
}

// Doing it twice restores the colours.
void CMFCToolBarImages::swapRedBlue(QImage& bitmap)
{
    if (bitmap.isNull())
        return;
    if (bitmap.depth() != 32)
        bitmap = bitmap.convertToFormat(QImage::Format_ARGB32);
    bitmap.detach();
    const int width = bitmap.width(), height = bitmap.height();
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = qRgba(qBlue(row[x]), qGreen(row[x]), qRed(row[x]), qAlpha(row[x]));
    }
}

// The difference between the two colours is worked out once and added to each visible pixel, so
// shades within an image stay distinct unless clamping merges them.
void CMFCToolBarImages::AdaptColors(COLORREF base, COLORREF tone)
{
    if (strip_.isNull())
        return;
    double bh, bs, bl, th, ts, tl;
    ColorRules::rgbToHsl(base, bh, bs, bl);
    ColorRules::rgbToHsl(tone, th, ts, tl);
    const double dh = th - bh, ds = ts - bs, dl = tl - bl;
    // Lightness moves only for tones in the first half of the hue circle: red (0) shifts it, blue
    // (about 0.67) leaves it.
    const bool shiftLightness = th <= 0.5;
    strip_.detach();
    const int width = strip_.width(), height = strip_.height();
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(strip_.scanLine(y));
        for (int x = 0; x < width; ++x)
            if (qAlpha(row[x]) != 0)
                row[x] = withColor(row[x], ColorRules::adapt(toColorRef(row[x]), dh, ds, dl, shiftLightness));
    }
}

namespace ColorRules {

void rgbToHsl(COLORREF color, double& h, double& s, double& l)
{
    const double r = (color & 0xFF) / 255.0, g = (color >> 8 & 0xFF) / 255.0, b = (color >> 16 & 0xFF) / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    l = (mx + mn) / 2;
    // Greys have no hue; returning here also avoids dividing by a zero difference below.
    if (mx == mn) {
        h = s = 0;
        return;
    }
    const double d = mx - mn;
    s = l <= 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
    if (r == mx)
        h = (g - b) / d;
    else if (g == mx)
        h = 2 + (b - r) / d;
    else
        h = 4 + (r - g) / d;
    h /= 6;
    // Hues between magenta and red come out negative: for (255, 0, 255), (0 - 1) / 6 is about
    // -0.17, which wraps to 0.83.
    if (h < 0)
        h += 1;
}

namespace {
// One channel's level along the hue circle: it rises from m1 to m2 in the first sixth, holds until
// a half, falls until two thirds, then stays at m1. The wrap is needed because hslToRgb passes
// hues a third below and above its own.
double hueToRgb(double m1, double m2, double h)
{
    if (h < 0)
        h += 1;
    if (h > 1)
        h -= 1;
    if (6 * h < 1)
        return m1 + (m2 - m1) * h * 6;
    if (2 * h < 1)
        return m2;
    if (3 * h < 2)
        return m1 + (m2 - m1) * (2.0 / 3 - h) * 6;
    return m1;
}
} // namespace

COLORREF hslToRgb(double h, double s, double l)
{
    if (s == 0) {
        const int v = int(std::lround(l * 255));
        return RGB(v, v, v);
    }
    // m2 is the highest channel level and m1 the lowest. For h = 2/3, s = 1, l = 0.5 they are 1
    // and 0, which gives pure blue.
    const double m2 = l <= 0.5 ? l * (1 + s) : l + s - l * s;
    const double m1 = 2 * l - m2;
    const auto channel = [&](double hue) {
        return int(std::lround(std::clamp(hueToRgb(m1, m2, hue), 0.0, 1.0) * 255));
    };
    return RGB(channel(h + 1.0 / 3), channel(h), channel(h - 1.0 / 3));
}

COLORREF adapt(COLORREF color, double dh, double ds, double dl, bool shiftLightness)
{
    double h, s, l;
    rgbToHsl(color, h, s, l);
    // The hue is clamped, not wrapped: 0.9 + 0.3 stops at 1. A grey pixel starts from hue and
    // saturation 0, so it takes on colour when ds is positive.
    h = std::clamp(h + dh, 0.0, 1.0);
    s = std::clamp(s + ds, 0.0, 1.0);
    if (shiftLightness)
        l = std::clamp(l + dl, 0.0, 1.0);
    return hslToRgb(h, s, l);
}

} // namespace ColorRules

HRGN CMFCToolBarImages::CreateRegionFromImage(const QImage& bitmap, COLORREF transparent)
{
    if (bitmap.isNull())
        return nullptr;
    const QImage image =
        bitmap.convertToFormat(bitmap.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const bool alpha = image.hasAlphaChannel();
    const QRgb key = withColor(0, transparent) & 0xFFFFFF;
    // Starts from the full rectangle and cuts away, so an image that is transparent throughout
    // gives an empty region, not null.
    HRGN region = CreateRectRgn(0, 0, image.width(), image.height());
    if (!region)
        return nullptr;
    // Each run of transparent pixels of a row is cut out as one rectangle.
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int x = 0;
        while (x < image.width()) {
            const auto clear = [&](int at) { return (row[at] & 0xFFFFFF) == key && (!alpha || qAlpha(row[at]) == 0); };
            if (!clear(x)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < image.width() && clear(x))
                ++x;
            // The right edge is exclusive: clear pixels 3 to 5 leave x at 6 and cut from 3 to 6.
            HRGN run = CreateRectRgn(start, y, x, y + 1);
            // CombineRgn answers 0 on failure; both regions are then released, so the caller gets
            // no partial result. On success only the run is deleted, since its area is already
            // taken out.
            if (!run || CombineRgn(region, region, run, RGN_DIFF) == 0) {
                if (run)
                    DeleteObject(run);
                DeleteObject(region);
                return nullptr;
            }
            DeleteObject(run);
        }
    }
    return region;
}
