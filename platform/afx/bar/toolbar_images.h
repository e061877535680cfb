// CMFCToolBarImages: an image list of equally sized button images; stands
// on a QImage strip (ARGB32, images side by side). It adds loading a strip
// from a bitmap resource or an image, images by index, and the framework's
// image operations as plain pixel loops (OpenMP over images or rows):
// mirroring every image of a horizontal or vertical strip, mapping the
// classic button greys to the palette's colours or one colour to another
// (MapBmpTo3dColors), and the hue, saturation and lightness shift from a
// base colour towards a tone colour (AdaptColors).
#pragma once

#include "afx/wnd/rect.h"
#include "os/region/region.h"

#include <QColor>
#include <QImage>
#include <QPalette>

using COLORREF = unsigned; // 0x00BBGGRR

constexpr COLORREF RGB(int r, int g, int b)
{
    return COLORREF(r & 0xFF) | COLORREF(g & 0xFF) << 8 | COLORREF(b & 0xFF) << 16;
}

class CMFCToolBarImages {
public:
    CMFCToolBarImages() = default;

    bool Load(unsigned resourceId);
    // A strip of images of the current image size (the height of the strip
    // when none was set).
    bool Load(const QImage& strip);
    // With add, the strip's images (of the list's image size) go after the
    // present ones in one copy; without, as Load.
    bool Load(const QImage& strip, bool add);
    void SetImageSize(CSize size) { size_ = size; }
    CSize GetImageSize() const { return size_; }
    int GetCount() const;
    bool IsValid() const { return !strip_.isNull(); }
    QImage image(int index) const;
    // Appends an image (scaled to the image size); answers its index.
    int AddImage(const QImage& image);
    const QImage& strip() const { return strip_; }
    QImage& strip() { return strip_; }
    void Clear() { strip_ = QImage(); }

    // Shifts the images' colours from base towards tone (alpha kept; fully
    // transparent pixels left).
    void AdaptColors(COLORREF base, COLORREF tone);

    // The palette that MapToSysColor maps the classic greys onto.
    static void SetPalette(const QPalette& palette);
    // The classic button colours (black, dark grey, grey, light grey,
    // white) as the palette's shadow, dark, button, light and highlight
    // colours; any other colour unchanged.
    static COLORREF MapToSysColor(COLORREF color, bool useRgbQuad = true);
    static COLORREF MapToSysColorAlpha(COLORREF color);
    // Every pixel of source colour becomes destination; with no source
    // (-1), the classic greys become the palette's. False without an image,
    // or with a source and no destination.
    static bool MapBmpTo3dColors(QImage& bitmap, bool useRgbQuad = true, COLORREF source = COLORREF(-1),
                                 COLORREF destination = COLORREF(-1));
    // Each image of imageWidth columns mirrored left to right in place.
    static bool MirrorBitmap(QImage& bitmap, int imageWidth);
    // Each image of imageHeight rows mirrored top to bottom in place.
    static bool MirrorBitmapVert(QImage& bitmap, int imageHeight);

    // The region of every pixel that is not of the transparent colour (a
    // pixel of that colour whose alpha is 0, or any alpha in an image
    // without one); the caller owns it. Null for a null image.
    static HRGN CreateRegionFromImage(const QImage& bitmap, COLORREF transparent);

    // Red and blue exchanged in every pixel.
    static void swapRedBlue(QImage& bitmap);

private:
    QImage strip_;
    CSize size_{16, 16};
};

namespace ColorRules {
// Hue, saturation and lightness in 0..1, and back.
void rgbToHsl(COLORREF color, double& h, double& s, double& l);
COLORREF hslToRgb(double h, double s, double l);
// The per-pixel rule of AdaptColors.
COLORREF adapt(COLORREF color, double dh, double ds, double dl, bool shiftLightness);
} // namespace ColorRules
